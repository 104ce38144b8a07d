#include "symbol/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/File.h"
#include "symbol/AztecSymbol.h"
#include "symbol/SymbolBitmap.h"
#include "symbol/SymbolRaster.h"
#include "symbol/SymbolSizing.h"

namespace Tarsido {

namespace {

namespace Platform = Velmora::Platform;

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsOption(const char* argument) { return argument != nullptr && (argument[0] == '-' || argument[0] == '/'); }

enum class Tool { kBitmap, kTiff };

}  // namespace

/*
 * ParseNumber
 *   A decimal number: optional white space and sign, then digits; no digits read as 0. Values
 *   beyond 32 bits are held at the nearest 32-bit bound.
 */
int32_t ParseNumber(const char* text) {
    if (text == nullptr) return 0;
    while (IsSpace(*text)) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > int64_t{INT32_MAX} + 1) value = int64_t{INT32_MAX} + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<int32_t>(value);
}

/*
 * ParseCommandOptions
 *   Applies the options from element 2 on, up to the first element that is not an option ('-' or
 *   '/' and a letter of any case). Prints "\nUnrecognized Argument!\n" for an unknown letter.
 *   Returns 0, or 1 when an option was not recognised.
 */
int32_t ParseCommandOptions(int32_t argc, const char* const* argv, CommandSettings& s) {
    int32_t status = 0;
    for (int32_t i = 2; argv != nullptr && i < argc && IsOption(argv[i]); ++i) {
        const char* rest = argv[i] + 2;
        switch (LowerAscii(argv[i][1])) {
            case 'd': s.dotDimension = ParseNumber(rest); break;
            case 'e': s.options.ecLevel = ParseNumber(rest); break;
            case 'f': s.options.escape = 1; break;
            case 'h': s.symbolHeight = ParseNumber(rest); break;
            case 'i': {
                // A space would end the ID inside the header, so a reader would see another ID.
                const size_t n = strnlen(rest, kLongestAppendId + 1);
                s.appendIdRefused = n > static_cast<size_t>(kLongestAppendId) || std::memchr(rest, ' ', n) != nullptr;
                std::memset(s.options.appendId, 0, sizeof s.options.appendId);
                if (!s.appendIdRefused) std::memcpy(s.options.appendId, rest, n);
                break;
            }
            case 'l': s.listing = 1; break;
            case 'm': s.options.menu = 1; break;
            case 'n': s.options.symbolCount = ParseNumber(rest); break;
            case 'p': s.plot = 1; break;
            case 'r': s.options.reverse = 1; break;
            case 'u': s.undercut = ParseNumber(rest); break;
            case 'x': s.xDimension = ParseNumber(rest); break;
            default:
                std::printf("\nUnrecognized Argument!\n");
                status = 1;
                break;
        }
    }
    return status;
}

/*
 * CheckCommandSettings
 *   Makes every check and prints the message of each that fails: the FileName, the error-correction
 *   level, the X-dimension or else the undercut (against the X-dimension; with a symbol height the
 *   undercut is checked against the derived X-dimension once the size is known), the dot dimension
 *   and the structured-append count and ID (over 27 characters or holding a space). Returns 0 when
 *   all pass, else 1.
 */
int32_t CheckCommandSettings(const char* fileName, const CommandSettings& s) {
    int32_t status = 0;
    if (fileName == nullptr || fileName[0] == '\0') {
        std::printf("\nFileName is Required!\n");
        status = 1;
    }
    if (!IsLegalErrorCorrectionLevel(s.options.ecLevel)) {
        std::printf("\nIllegal Error Correction Level!\n");
        status = 1;
    }
    if (s.xDimension < 1) {
        std::printf("\nIllegal X-dimension!\n");
        status = 1;
    } else if (s.undercut < 0 || (s.symbolHeight <= 0 && s.undercut >= s.xDimension)) {
        std::printf("\nIllegal Undercut!\n");
        status = 1;
    }
    if (s.dotDimension < 1) {
        std::printf("\nIllegal dot dimension!\n");
        status = 1;
    }
    if (s.options.symbolCount < 1 || s.options.symbolCount > kMaxSymbolCount || s.appendIdRefused) {
        std::printf("\nIllegal Structured Append Value!\n");
        status = 1;
    }
    return status;
}

/*
 * EffectiveXDimension
 *   Pixels per module: with a symbol height h above 0, (h + H / 2) / H for a symbol H modules high,
 *   at least 1; otherwise the X-dimension.
 */
int32_t EffectiveXDimension(const CommandSettings& s, int32_t symbolHeightModules) {
    if (s.symbolHeight <= 0 || symbolHeightModules <= 0) return s.xDimension;
    const int64_t x = (static_cast<int64_t>(s.symbolHeight) + symbolHeightModules / 2) / symbolHeightModules;
    return x < 1 ? 1 : static_cast<int32_t>(x);
}

namespace {

void PrintUsage(Tool tool) {
    std::printf(tool == Tool::kBitmap
                    ? "\nCommand line: \"SYMBMP FileName /e# /x# /h# /u# /d# /n# /iABC /f /m /r /l /p\"\n"
                    : "\nCommand line: \"SYMTIF FileName /e# /x# /h# /u# /d# /n# /iABC /f /m /r /l /p\"\n");
    std::printf(" where: \"FileName\" is the Input Message file name (required!)\n");
    std::printf("           [alternately, \"/abcde...\" loads Message from the Command line]\n");
    std::printf("        /e# specifies Minimum EC Percentage or Symbol Type & Size:\n");
    std::printf("           0 = default of 23%%+3 codewords, 1 to 99 = fixed EC%%,\n");
    std::printf("           101 to 104 = #layers (+100) in Compact format,\n");
    std::printf("           201 to 232 = #layers (+200) in Full-Range format,\n");
    std::printf("           300 = Aztec \"Rune\" format\n");
    std::printf("        /x# specifies the X-dimension (1 to N dots, default = 1)\n");
    std::printf("        /h# specifies symbol height, adjusting X (N dots, default = 0 = Off)\n");
    std::printf("        /u# specifies bar undercut (0 to x-1 dots, default = 0)\n");
    std::printf("        /d# specifies dot dimension (in 0.001\" increments, default = 10)\n");
    std::printf("        /n# invokes Message Append across # symbols (default = 1 = OFF)\n");
    std::printf("        /iABC specifies \"ABC\" as the Message Append ID string (default = none)\n");
    std::printf("        /f  invokes \"<Esc>n\" => FLG(n), \"<Esc><Esc>\" => ASCII 27\n");
    std::printf("        /m  creates a Reader Initialization (Menuing) symbol\n");
    std::printf("        /r  creates the symbol in Reverse Video\n");
    std::printf("        /l  Lists all the Encoding Steps\n");
    std::printf("        /p  Plots the symbol on the screen\n");
    std::printf("The FileName is required, all other arguments optional.  The output will be a\n");
    std::printf(tool == Tool::kBitmap ? "BMP image file named \"AZTEC.BMP\"." : "TIFF image file named \"AZTEC.TIF\".");
}

// Reads the message: the FileName less its first character when it starts with '-' or '/', else
// up to 4000 bytes of the file of that name. Only a regular file is read: a folder (which Linux
// opens and reads as empty), a device or a FIFO cannot be opened as a message. Returns its length,
// -1 when the file cannot be opened.
int32_t LoadMessage(const char* fileName, uint8_t* buffer) {
    if (fileName[0] == '-' || fileName[0] == '/') {
        const size_t n = strnlen(fileName + 1, kMessageCapacity);
        std::memcpy(buffer, fileName + 1, n);
        return static_cast<int32_t>(n);
    }
    Platform::File file;
    if (Platform::IsRegularFile(fileName)) file = Platform::File(fileName, Platform::File::Mode::Read);
    if (!file.IsOpen()) {
        std::printf("\nCan't Open \"%s\"\n", fileName);
        return -1;
    }
    return static_cast<int32_t>(file.Read(buffer, kMessageCapacity));
}

// Work memory of one call, released on every path.
class CallMemory {
public:
    ~CallMemory() {
        std::free(message);
        std::free(bits);
    }
    uint8_t* message = nullptr;
    uint8_t* bits = nullptr;
};

// The output step of a tool. Returns 0, or 1 when it failed.
int32_t WriteOutput(Tool tool, BitmapRequest* request, const CommandSettings& s, const SymbolBitmap& bitmap,
                    int32_t x) {
    if (tool == Tool::kTiff) {
        return WriteTiffFile(x, s.undercut, s.dotDimension, bitmap) == 1 ? 0 : 1;
    }
    switch (request->output) {
        case BitmapOutput::kWidth:
            request->width = static_cast<int32_t>(static_cast<int64_t>(bitmap.width) * x);
            return 0;
        case BitmapOutput::kByteArray:
            if (request->pixels != nullptr && request->size < PixelArrayBytes(bitmap, x)) {
                std::printf("\nThe array size is not large enough for the bitmap.\n");
                return 1;
            }
            FillPixelArray(bitmap, x, request->pixels);
            return 0;
        case BitmapOutput::kSaveBitmap:
            return WriteSymbolBitmap(request->path != nullptr ? request->path : "", bitmap, x) == 1 ? 0 : 1;
    }
    return 1;
}

// Encodes and outputs once the options passed their checks. Returns 0, or 1 when it failed.
int32_t EncodeAndOutput(Tool tool, BitmapRequest* request, const char* fileName, CommandSettings& s,
                        CallMemory& memory) {
    memory.message = static_cast<uint8_t*>(std::malloc(kMessageCapacity));
    if (memory.message == nullptr) return 1;
    const int32_t length = LoadMessage(fileName, memory.message);
    if (length <= 0) return 1;
    s.options.message = memory.message;
    s.options.messageLength = length;

    SymbolBitmap bitmap;
    SizedSymbol sized;
    const int64_t bytes = EncodeAztecSymbol(s.options, bitmap, 0, 0, &sized);
    if (bytes == 0) {
        std::printf("Symbol Encoding Fails!\n");
        return 1;
    }
    const int32_t x = EffectiveXDimension(s, bitmap.height);
    if (s.symbolHeight > 0 && s.undercut >= x) {
        std::printf("\nIllegal Undercut!\n");
        return 1;
    }
    const bool output = s.plot == 0 && s.listing == 0;
    if (output && (static_cast<int64_t>(bitmap.width) * x > kLargestImageSide ||
                   static_cast<int64_t>(bitmap.height) * x > kLargestImageSide)) {
        std::printf("\nIllegal X-dimension!\n");
        return 1;
    }
    memory.bits = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(bytes), 1));
    if (memory.bits == nullptr) return 1;
    bitmap.bits = memory.bits;
    if (EncodeAztecSymbol(s.options, bitmap, 1, s.listing, &sized) == 0) {
        std::printf("Symbol Encoding Fails!\n");
        return 1;
    }
    if (s.plot != 0) {
        PlotSymbol(bitmap);
        return 0;
    }
    if (s.listing != 0) return 0;
    return WriteOutput(tool, request, s, bitmap, x);
}

// The front end of both tools. Returns 0 on success, 1 on failure.
int32_t RunCommand(Tool tool, int32_t argc, const char* const* argv, BitmapRequest* request) {
    const char* fileName = argc >= 2 && argv != nullptr && argv[1] != nullptr ? argv[1] : "";
    if (strnlen(fileName, kLongestFileName + 1) > static_cast<size_t>(kLongestFileName)) return 1;

    CommandSettings settings;
    int32_t status = ParseCommandOptions(argc, argv, settings);
    status |= CheckCommandSettings(fileName, settings);
    CallMemory memory;
    if (status == 0) status = EncodeAndOutput(tool, request, fileName, settings, memory);
    if (status != 0) PrintUsage(tool);
    std::fflush(stdout);
    return status;
}

}  // namespace

/*
 * PrintBitmapUsage, PrintTiffUsage
 *   The usage text of the bitmap tool and of the TIFF tool (the last line has no line feed).
 */
void PrintBitmapUsage() { PrintUsage(Tool::kBitmap); }

void PrintTiffUsage() { PrintUsage(Tool::kTiff); }

/*
 * RunBitmapCommand
 *   The bitmap tool on an argument vector: the answer goes to the request's output step (the width,
 *   the pixel array or the BMP file). Returns 0 on success; 1 on failure, after the step's message
 *   and the usage text (a FileName of 2000 characters or more fails without printing).
 */
int32_t RunBitmapCommand(int32_t argc, const char* const* argv, BitmapRequest& request) {
    return RunCommand(Tool::kBitmap, argc, argv, &request);
}

/*
 * RunTiffCommand
 *   The TIFF tool on an argument vector: writes "aztec.tif" in the current directory (unless /l or
 *   /p replaces the output). Returns 0 on success, 1 on failure as RunBitmapCommand.
 */
int32_t RunTiffCommand(int32_t argc, const char* const* argv) { return RunCommand(Tool::kTiff, argc, argv, nullptr); }

}  // namespace Tarsido
