// Drives the symbol library's command-line forms with arbitrary options and message contents.
//
// Input: a route byte, then the argument elements separated by '\n', then a NUL and the contents
// of the message file. An element "@" stands for the message file's name. Route even: the TIFF
// export with that command line; odd: the text exports with the message contents as the text.
// X-dimensions and symbol heights are capped so that one run writes a bounded image. Every export
// must answer with one of its documented results.
//
// Inputs must grow well past a few hundred bytes to reach the binary runs longer than 2078 bytes,
// the cut of a message file at 4000 bytes and the refusal of a FileName of 2000 characters: the
// target sets -max_len and -len_control itself (a flag given on the command line still wins).
// Its files (the message file, "aztec.tif", the BMP) go to a temporary folder of its own, never
// to the working folder, which is often the corpus.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "symbol/TarsidoExports.h"

namespace {

constexpr const char* kMessageFile = "fuzz-message.bin";

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

// Keeps /x and /h small: the image grows with their square.
std::string Capped(std::string element) {
    if (element.size() < 2 || (element[0] != '/' && element[0] != '-')) return element;
    const char letter = static_cast<char>(element[1] | 0x20);
    const long cap = letter == 'x' ? 6 : letter == 'h' ? 600 : -1;
    if (cap < 0) return element;
    const long value = std::strtol(element.c_str() + 2, nullptr, 10);
    if (value > cap || value < -cap) return element.substr(0, 2) + std::to_string(cap);
    return element;
}

void RunTiff(const std::vector<std::string>& elements) {
    std::vector<std::string> args = {"tarsido"};
    for (const std::string& e : elements) args.push_back(e == "@" ? std::string(kMessageFile) : Capped(e));
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    const int32_t r = VmrAztec_MenuTiff(static_cast<int32_t>(argv.size()), argv.data());
    Require(r == 0 || r == 1);
}

// Route bit 1 asks for an array of exactly the image's size, else the bits above it say how many
// bytes too few.
void RunText(const std::string& text, uint8_t route) {
    const int32_t n = static_cast<int32_t>(text.size());
    const int32_t width = VmrAztec_MenuBitmapWidth(text.data(), n);
    Require(width == -1 || (width > 0 && width % 2 == 0));
    Require(VmrAztec_MenuBitmapHeight(text.data(), n) == width);
    const int64_t need = width > 0 ? int64_t{width} * width : 64;
    const int64_t size = (route & 2) != 0 ? need : need - (route >> 2);
    std::vector<uint8_t> pixels(static_cast<size_t>(size > 0 ? size : 1));
    const int32_t r = VmrAztec_MenuByteArray(text.data(), n, pixels.data(), static_cast<int32_t>(size));
    Require(r == 0 || r == 1);
    Require(r == (width > 0 && size >= need ? 0 : 1));
    for (int64_t i = 0; r == 0 && i < need; ++i) Require(pixels[static_cast<size_t>(i)] <= 1);
    const int32_t s = VmrAztec_SaveMenuBitmap(text.data(), n, "fuzz.bmp", 8);
    Require(s == (width > 0 ? 0 : 1));
}

// The folder the target's files go to, and the way back to the working folder after each input.
std::string g_folder;
int g_workingFolder = -1;

void RemoveFolder() {
    for (const char* name : {kMessageFile, "fuzz.bmp", "aztec.tif"}) unlink((g_folder + "/" + name).c_str());
    rmdir(g_folder.c_str());
}

// Runs one input's calls inside the target's own folder: the TIFF export writes "aztec.tif" in the
// current folder, and a message file named by an absolute path would read as a command-line text.
class InOwnFolder {
public:
    InOwnFolder() { Require(chdir(g_folder.c_str()) == 0); }
    ~InOwnFolder() { Require(fchdir(g_workingFolder) == 0); }
};

// The length settings that let inputs grow to several thousand bytes at once, placed before the
// caller's flags so that those override them.
std::vector<char*>& Arguments(int argc, char** argv) {
    static std::vector<std::string> defaults = {"-max_len=9000", "-len_control=0"};
    static std::vector<char*> args;
    args.assign(argv, argv + argc);
    for (size_t i = 0; i < defaults.size(); ++i) args.insert(args.begin() + 1 + static_cast<std::ptrdiff_t>(i), defaults[i].data());
    args.push_back(nullptr);
    return args;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The library's messages and usage texts would swamp the fuzzer's own output.
    Require(std::freopen("/dev/null", "w", stdout) != nullptr);
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/fuzz-tarsido-XXXXXX";
    Require(mkdtemp(pattern.data()) != nullptr);
    g_folder = pattern;
    g_workingFolder = open(".", O_RDONLY | O_DIRECTORY);
    Require(g_workingFolder >= 0);
    std::atexit(RemoveFolder);
    std::vector<char*>& args = Arguments(*argc, *argv);
    *argc = static_cast<int>(args.size() - 1);
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t route = data[0];
    const char* begin = reinterpret_cast<const char*>(data + 1);
    const char* end = reinterpret_cast<const char*>(data + size);
    const char* nul = static_cast<const char*>(std::memchr(begin, 0, static_cast<size_t>(end - begin)));
    const std::string command(begin, nul != nullptr ? nul : end);
    const std::string message = nul != nullptr ? std::string(nul + 1, end) : std::string();

    const InOwnFolder inOwnFolder;
    if (route % 2 == 1) {
        RunText(message.empty() ? command : message, route);
        return 0;
    }
    if (std::FILE* f = std::fopen(kMessageFile, "wb")) {
        std::fwrite(message.data(), 1, message.size(), f);
        std::fclose(f);
    }
    std::vector<std::string> elements;
    size_t start = 0;
    for (size_t i = 0; i <= command.size(); ++i) {
        if (i == command.size() || command[i] == '\n') {
            elements.push_back(command.substr(start, i - start));
            start = i + 1;
        }
    }
    RunTiff(elements);
    return 0;
}
