// tarsido: a command-line host for the symbol library. It loads the library at run time and hands
// its own command line to the TIFF export, which writes "aztec.tif" in the current directory:
//
//   tarsido FileName|/message [/e# /x# /h# /u# /d# /n# /iABC /f /m /r /l /p]
#include <cstdint>
#include <cstdio>

#include "common/LoadLibrary.h"

namespace {

using TiffFn = int32_t(VMR_CALL*)(int32_t, char**);

#if defined(_WIN32)
constexpr const char* kTiffExport = "_VmrAztec_MenuTiff@8";
#else
constexpr const char* kTiffExport = "VmrAztec_MenuTiff";
#endif

}  // namespace

int main(int argc, char** argv) {
    vmrhost::Library lib("libtarsido.so", "Tarsido.dll", argc > 0 ? argv[0] : nullptr);
    if (!lib.Loaded()) {
        std::fprintf(stderr, "tarsido: cannot load the symbol library\n");
        return 2;
    }
    auto tiff = lib.Get<TiffFn>(kTiffExport);
    if (!tiff) {
        std::fprintf(stderr, "tarsido: the library has no export %s\n", kTiffExport);
        return 2;
    }
    return tiff(static_cast<int32_t>(argc), argv) == 1 ? 0 : 1;
}
