// Arbitrary command strings through the command-string export, after an initialisation from a
// scratch copy of the generated data folder (a final "." writes the delivered format sets back
// into that folder, never into the generated one). Before each input every menu goes back to its
// defaults and the copy's files to what they were, so that a crash reproduces from its own
// input. After it, the menus' values are saved to a menu file and loaded back: a file the menus
// just saved must load, and give the same values.
#include <dirent.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/ProcessMenu.h"
#include "fuzz/FuzzEngine.h"

namespace {

using Files = std::map<std::string, std::vector<char>>;

Files ReadFolder(const std::string& folder) {
    Files files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::FILE* f = std::fopen(entry.path().c_str(), "rb");
        if (f == nullptr) std::abort();
        std::vector<char> bytes(static_cast<size_t>(entry.file_size()));
        const bool whole = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
        std::fclose(f);
        if (!whole) std::abort();
        files.emplace(entry.path().filename().string(), std::move(bytes));
    }
    return files;
}

struct Scratch {
    std::string folder;    // the copy the library was initialised from
    std::string menuFile;  // beside it, never inside it
    Files original;
};

// Copies the generated folder once and initialises from the copy with the generic kind, the one
// whose initialisation attaches a format file to write back to.
const Scratch& Setup() {
    static const Scratch scratch = [] {
        Scratch s;
        const std::string root = fuzzengine::ScratchFolder("command");
        s.folder = root + "/data";
        s.menuFile = root + "/menu.xml";
        std::filesystem::copy(fuzzengine::DataFolder(), s.folder, std::filesystem::copy_options::recursive);
        s.original = ReadFolder(s.folder);
        if (VmrOcr_ExecuteCommand("OCRALLDCD2") != 0 || VmrOcr_Initialize(s.folder.c_str()) != 0) std::abort();
        return s;
    }();
    return scratch;
}

// Puts the copy back as it was: files a write-back added go, files it changed are rewritten.
void RestoreFolder(const Scratch& s) {
    const Files now = ReadFolder(s.folder);
    for (const auto& [name, bytes] : now) {
        const auto it = s.original.find(name);
        if (it != s.original.end() && it->second == bytes) continue;
        const std::string path = s.folder + "/" + name;
        if (it == s.original.end()) {
            std::remove(path.c_str());
            continue;
        }
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr || std::fwrite(it->second.data(), 1, it->second.size(), f) != it->second.size()) std::abort();
        std::fclose(f);
    }
    for (const auto& [name, bytes] : s.original) {
        if (now.count(name) != 0) continue;
        const std::string path = s.folder + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
        std::fclose(f);
    }
}

std::string MenuText() {
    std::string text(64 * 1024, '\0');
    if (Velmora::ProcessMenu().GetText(text.data(), static_cast<int32_t>(text.size())) != 0) return {};
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool wroteBack = true;  // restore before the first input too
    const Scratch& s = Setup();
    if (wroteBack) RestoreFolder(s);
    fuzzengine::ResetMenus();

    const std::string text(reinterpret_cast<const char*>(data), size);  // NUL-terminated copy
    wroteBack = text.find('.') != std::string::npos;
    VmrOcr_ExecuteCommand(text.c_str());

    Velmora::Menu::OcrMultiMenu& menu = Velmora::ProcessMenu();
    const std::string before = MenuText();
    if (menu.SaveFile(s.menuFile.c_str()) != 0) return 0;
    if (menu.LoadFile(s.menuFile.c_str()) != 0) __builtin_trap();
    if (MenuText() != before) __builtin_trap();
    return 0;
}
