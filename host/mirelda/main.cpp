// mirelda: a command-line host for the OCR library. It loads the library at run time and calls its
// exports by name, as a host application does.
//
//   mirelda version
//   mirelda command "<menu commands>"
//   mirelda decode <font folder> <image.bmp>... ["<menu commands>"]
//   mirelda verify <font folder> <image.bmp> <expected text> ["<menu commands>"]
//   mirelda capture <port> xenon1900|it4600 <font folder> <image.bmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/LoadLibrary.h"

namespace {

using TextFn = int32_t(VMR_CALL*)(char*, int32_t);
using CodeFn = int32_t(VMR_CALL*)(void);
using InitFn = int32_t(VMR_CALL*)(const char*);
using CommandFn = int32_t(VMR_CALL*)(const char*);
using DecodeFn = int32_t(VMR_CALL*)(char*, int32_t, const char*);
using VerifyFn = int32_t(VMR_CALL*)(char*, int32_t, int32_t, const char*);
using OpenFn = int32_t(VMR_CALL*)(const char*);
using CloseFn = void(VMR_CALL*)(void);

// Returns 2, so a verb can hand a wrong command line straight back as the exit status, distinct
// from the 1 used for failures at run time.
int Usage() {
    std::fputs(
        "usage: mirelda version\n"
        "       mirelda command \"<menu commands>\"\n"
        "       mirelda decode <font folder> <image.bmp>... [\"<menu commands>\"]\n"
        "       mirelda verify <font folder> <image.bmp> <expected text> [\"<menu commands>\"]\n"
        "       mirelda capture <port> xenon1900|it4600 <font folder> <image.bmp>\n",
        stderr);
    return 2;
}

// Binds the library's exports by name on each use and turns their results into exit statuses. It
// keeps only a reference, so the Library must outlive it; main ensures this by declaring the
// Library first.
class Host {
public:
    explicit Host(const vmrhost::Library& lib) : lib_(lib) {}

    // Fn must match the export's real signature and calling convention, because the looked-up
    // address is simply cast to it. A missing name is reported here and gives null, so callers
    // only have to test the pointer and stop.
    template <typename Fn>
    Fn Need(const char* name) {
        Fn fn = lib_.Get<Fn>(name);
        if (!fn) std::fprintf(stderr, "mirelda: the library has no export %s\n", name);
        return fn;
    }

    // Prints the library's current error code and message.
    int ReportError(const char* what) {
        auto code = Need<CodeFn>("VmrOcrErrorCode");
        auto message = Need<TextFn>("VmrOcrErrorMessage");
        if (!code || !message) return 1;
        char text[256];
        // The returned count limits what is printed through %.*s, so the text need not end in a
        // zero byte; a negative count prints as an empty message.
        int32_t n = message(text, static_cast<int32_t>(sizeof text));
        std::printf("%s failed: error %d: %.*s\n", what, static_cast<int>(code()), n < 0 ? 0 : static_cast<int>(n),
                    text);
        // The result is 1 on every path, which lets callers write "return ReportError(...)" as
        // their own failure status.
        return 1;
    }

    int Initialize(const char* folder) {
        auto init = Need<InitFn>("VmrOcr_Initialize");
        if (!init) return 1;
        if (init(folder) != 0) return ReportError("initialisation");
        return 0;
    }

    int Command(const char* commands) {
        auto execute = Need<CommandFn>("VmrOcr_ExecuteCommand");
        if (!execute) return 1;
        int32_t rc = execute(commands);
        std::printf("command string %s\n", rc == 0 ? "accepted" : "refused");
        return rc == 0 ? 0 : 1;
    }

private:
    const vmrhost::Library& lib_;
};

int Version(Host& host) {
    auto name = host.Need<TextFn>("VmrOcr_SoftwareName");
    auto version = host.Need<TextFn>("VmrOcr_SoftwareVersion");
    // Both exports are checked before either is called, so a missing one leaves no partial line on
    // the output.
    if (!name || !version) return 1;
    char n[64];
    char v[64];
    name(n, static_cast<int32_t>(sizeof n));
    version(v, static_cast<int32_t>(sizeof v));
    std::printf("%s %s\n", n, v);
    return 0;
}

bool IsBitmapName(const char* name) {
    const size_t n = std::strlen(name);
    if (n < 4) return false;
    const char* e = name + n - 4;
    // Setting bit 0x20 folds upper case to lower: 'B' (0x42) becomes 'b' (0x62), so "SCAN.BMP" and
    // "scan.bmp" both match.
    return e[0] == '.' && (e[1] | 0x20) == 'b' && (e[2] | 0x20) == 'm' && (e[3] | 0x20) == 'p';
}

// Decodes every image named after the folder; a last argument that names no BMP file is the
// command string, run before the initialisation (the decoder kind chooses the font lists).
int Decode(Host& host, int argc, char** argv) {
    if (argc < 4) return Usage();
    int last = argc - 1;
    // With argc 4 the only argument after the folder is taken as an image whatever its name. For
    // "decode fonts a.bmp b.bmp CMD" argc is 6, so last drops from 5 to 4 and the loop covers
    // argv[3] and argv[4].
    if (argc > 4 && !IsBitmapName(argv[last])) {
        if (host.Command(argv[last]) != 0) return 1;
        --last;
    }
    if (host.Initialize(argv[2]) != 0) {
        // Decoding still runs, so that the library's own refusal is shown.
    }
    auto decode = host.Need<DecodeFn>("VmrOcrDecode");
    if (!decode) return 1;
    int failed = 0;
    for (int i = 3; i <= last; ++i) {
        // One static buffer keeps 8 KB off the stack and is reused for each image, so an answer
        // must be printed before the next decode call.
        static char answer[8192];
        const int32_t n = decode(answer, static_cast<int32_t>(sizeof answer), argv[i]);
        if (last > 3) std::printf("%s: ", argv[i]);
        if (n < 0) {
            host.ReportError("decoding");
            // A failed image does not stop the loop; the remaining ones are still decoded and the
            // exit status becomes 1 at the end.
            failed = 1;
        } else {
            std::printf("%s\n", answer);
        }
    }
    return failed;
}

int Verify(Host& host, int argc, char** argv) {
    if (argc < 5) return Usage();
    if (argc > 5 && host.Command(argv[5]) != 0) return 1;
    // The result is not tested: a failure has already been printed, and verification is still
    // attempted.
    host.Initialize(argv[2]);
    auto verify = host.Need<VerifyFn>("VmrOcrVerify");
    if (!verify) return 1;
    std::string serial = argv[4];
    // The library gets a writable copy of the expected text followed by 256 zero bytes. For "ABC"
    // the buffer holds 259 bytes, and the call receives 3 and 256.
    serial.resize(serial.size() + 256, '\0');
    int32_t rc = verify(serial.data(), static_cast<int32_t>(std::strlen(argv[4])), 256, argv[3]);
    if (rc < 0) return host.ReportError("verification");
    std::printf("verified: %s\n", serial.c_str());
    return 0;
}

int Capture(Host& host, int argc, char** argv) {
    if (argc < 6) return Usage();
    const char* which = nullptr;
    if (std::strcmp(argv[3], "xenon1900") == 0) which = "VmrOcr_DecodeWithXenon1900";
    if (std::strcmp(argv[3], "it4600") == 0) which = "VmrOcr_DecodeWithIt4600";
    if (!which) return Usage();
    auto open = host.Need<OpenFn>("VmrOcr_OpenCommPort");
    auto close = host.Need<CloseFn>("VmrOcr_CloseCommPort");
    auto capture = host.Need<DecodeFn>(which);
    // All three exports are resolved before the port is opened, so a missing one cannot leave it
    // open.
    if (!open || !close || !capture) return 1;
    host.Initialize(argv[4]);
    if (open(argv[2]) != 0) {
        std::printf("cannot open the port %s\n", argv[2]);
        return 1;
    }
    char answer[1024];
    int32_t n = capture(answer, static_cast<int32_t>(sizeof answer), argv[5]);
    // Closing comes before the test of n, so the port is released whether or not the capture
    // succeeded.
    close();
    if (n < 0) return host.ReportError("capture and decoding");
    std::printf("%s\n", answer);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    vmrhost::Library lib("libmirelda.so", "Mirelda.dll", argv[0]);
    if (!lib.Loaded()) {
        std::fputs("mirelda: cannot load the Mirelda library\n", stderr);
        return 1;
    }
    Host host(lib);
    std::string verb = argv[1];
    if (verb == "version") return Version(host);
    // Without its argument this verb falls through to the usage text, while the other verbs with
    // arguments check argc themselves.
    if (verb == "command" && argc >= 3) return host.Command(argv[2]);
    if (verb == "decode") return Decode(host, argc, argv);
    if (verb == "verify") return Verify(host, argc, argv);
    if (verb == "capture") return Capture(host, argc, argv);
    return Usage();
}
