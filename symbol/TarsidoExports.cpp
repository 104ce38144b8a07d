// The exported functions of the symbol library. Each builds its argument vector, runs the command
// front end and frees its work memory before it returns; nothing persists between calls.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "symbol/CommandLine.h"
#include "symbol/MenuArguments.h"
#include "symbol/TarsidoExports.h"

#if defined(_WIN32)
#include <windows.h>
#endif

using Tarsido::BitmapOutput;
using Tarsido::BitmapRequest;
using Tarsido::MenuArguments;

/*
 * VmrAztec_MenuBitmapWidth (also exported as VmrAztec_MenuBitmapHeight)
 *   The side in pixels of the menu symbol of the text (length bytes, not NUL-terminated; "." is
 *   appended) at 2 pixels per module, or -1 on failure.
 */
VMR_EXPORT int32_t VMR_CALL VmrAztec_MenuBitmapWidth(const char* text, int32_t length) {
    MenuArguments arguments;
    if (!arguments.Build(text, length)) return -1;
    BitmapRequest request;
    request.output = BitmapOutput::kWidth;
    if (Tarsido::RunBitmapCommand(arguments.Count(), arguments.Vector(), request) != 0) return -1;
    return request.width;
}

// One function under two names: the height export is an alias of the width export. The alias
// names the target's assembler name, which on 32-bit Windows carries the stdcall decoration.
#if defined(_WIN32)
#define VMR_WIDTH_SYMBOL "VmrAztec_MenuBitmapWidth@8"
#else
#define VMR_WIDTH_SYMBOL "VmrAztec_MenuBitmapWidth"
#endif
VMR_EXPORT __attribute__((alias(VMR_WIDTH_SYMBOL))) int32_t VMR_CALL VmrAztec_MenuBitmapHeight(const char* text,
                                                                                           int32_t length);
#undef VMR_WIDTH_SYMBOL

/*
 * VmrAztec_MenuByteArray
 *   Fills pixels (size bytes available; may be null) with the menu symbol of the text, one byte per
 *   pixel (0 dark, 1 light), bottom pixel row first. Fails with a message when the array is smaller
 *   than the image. Returns 0 on success, 1 on failure.
 */
VMR_EXPORT int32_t VMR_CALL VmrAztec_MenuByteArray(const char* text, int32_t length, uint8_t* pixels, int32_t size) {
    MenuArguments arguments;
    if (!arguments.Build(text, length)) return 1;
    BitmapRequest request;
    request.output = BitmapOutput::kByteArray;
    request.pixels = pixels;
    request.size = size;
    return Tarsido::RunBitmapCommand(arguments.Count(), arguments.Vector(), request) == 0 ? 0 : 1;
}

/*
 * VmrAztec_SaveMenuBitmap
 *   Writes the menu symbol of the text as a 1-bit BMP file at the path (pathLength characters, not
 *   NUL-terminated). Returns 0 on success, 1 on failure.
 */
VMR_EXPORT int32_t VMR_CALL VmrAztec_SaveMenuBitmap(const char* text, int32_t length, const char* path,
                                                     int32_t pathLength) {
    MenuArguments arguments;
    if (!arguments.Build(text, length)) return 1;
    const size_t n = path != nullptr && pathLength > 0 ? static_cast<size_t>(pathLength) : 0;
    char* file = static_cast<char*>(std::malloc(n + 1));
    if (file == nullptr) {
        Tarsido::PrintBitmapUsage();
        std::fflush(stdout);
        return 1;
    }
    if (n > 0) std::memcpy(file, path, n);
    file[n] = '\0';
    BitmapRequest request;
    request.output = BitmapOutput::kSaveBitmap;
    request.path = file;
    const int32_t status = Tarsido::RunBitmapCommand(arguments.Count(), arguments.Vector(), request);
    std::free(file);
    return status == 0 ? 0 : 1;
}

/*
 * VmrAztec_MenuTiff
 *   Runs the TIFF tool on the caller's argument vector (element 0 ignored, element 1 the FileName,
 *   then options) and writes "aztec.tif" in the current directory. Returns 1 on success, 0 on
 *   failure.
 */
VMR_EXPORT int32_t VMR_CALL VmrAztec_MenuTiff(int32_t argc, char** argv) {
    return Tarsido::RunTiffCommand(argc, argv) == 0 ? 1 : 0;
}

#if defined(_WIN32)
// The library's entry routine: nothing to set up or tear down.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
#endif
