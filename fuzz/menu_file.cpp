// Menu files are outside input: arbitrary bytes load into a fresh root menu (so that a crash
// reproduces from its own input), the menus save what they took, and the saved file loads again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "menu/OcrMultiMenu.h"

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        char name[] = "/tmp/vmr-fuzz-menu.XXXXXX";
        const char* made = mkdtemp(name);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = Folder() + "/input.xml";
    std::FILE* f = std::fopen(input.c_str(), "wb");
    if (f == nullptr) __builtin_trap();
    const bool written = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written) __builtin_trap();

    auto menu = std::make_unique<Velmora::Menu::OcrMultiMenu>();
    if (menu->LoadFile(input.c_str()) != 0) return 0;
    menu->ApplyAll();
    const std::string saved = Folder() + "/saved.xml";
    if (menu->SaveFile(saved.c_str()) != 0) return 0;
    auto again = std::make_unique<Velmora::Menu::OcrMultiMenu>();
    if (again->LoadFile(saved.c_str()) != 0) __builtin_trap();
    return 0;
}
