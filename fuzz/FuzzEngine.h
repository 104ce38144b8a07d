// Shared by the fuzz targets that drive the whole engine through its exports: the exports they
// call, where the generated data folder is, a scratch folder, and an answer buffer with guard
// bytes on both sides.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <string>
#include <vector>

#include "platform/Export.h"

VMR_EXPORT int32_t VMR_CALL VmrOcr_Initialize(const char* folder);
VMR_EXPORT int32_t VMR_CALL VmrOcr_ExecuteCommand(const char* command);
VMR_EXPORT int32_t VMR_CALL VmrOcrErrorCode(void);
VMR_EXPORT int32_t VMR_CALL VmrOcrDecode(char* answer, int32_t size, const char* path);
VMR_EXPORT int32_t VMR_CALL VmrOcrDecodeBw(char* answer, int32_t size, const uint8_t* pixels, int32_t width,
                                           int32_t height, int32_t stride);

namespace fuzzengine {

// The decoder kinds OCRALL DCD takes.
constexpr int32_t kKinds = 7;

inline bool HasLists(const std::string& folder) {
    const std::string probe = folder + "/expiration_ocr_files.txt";
    return access(probe.c_str(), R_OK) == 0;
}

/*
 * DataFolder: VMR_FUZZ_DATA when set; else the data folder the build generated beside bin/
 * (<build>/data), else the release build's (out/release/data), which the test command builds
 * first. Stops the run when none holds the list files: a target without fonts reads nothing.
 */
inline const std::string& DataFolder() {
    static const std::string folder = [] {
        std::vector<std::string> tries;
        if (const char* env = std::getenv("VMR_FUZZ_DATA")) tries.emplace_back(env);
        char exe[4096];
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n > 0) {
            exe[n] = '\0';
            std::string bin(exe);
            bin = bin.substr(0, bin.find_last_of('/'));           // <build>/bin
            const std::string build = bin.substr(0, bin.find_last_of('/'));
            tries.push_back(build + "/data");
            tries.push_back(build + "/../release/data");
        }
        for (const std::string& t : tries)
            if (HasLists(t)) return t;
        std::fprintf(stderr, "no generated data folder found (set VMR_FUZZ_DATA)\n");
        std::abort();
    }();
    return folder;
}

// A fresh folder under /tmp for this process, removed with everything in it when the run ends.
inline std::string ScratchFolder(const char* tag) {
    static std::vector<std::string> made;
    std::string name = std::string("/tmp/vmr-fuzz-") + tag + ".XXXXXX";
    if (mkdtemp(name.data()) == nullptr) std::abort();
    if (made.empty())
        std::atexit([] {
            for (const std::string& folder : made) {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            }
        });
    made.push_back(name);
    return name;
}

// The largest side a decoded image may have: 512 unless VMR_FUZZ_MAX_SIDE asks for more (the
// long run takes 2048).
inline int32_t MaxSide() {
    static const int32_t side = [] {
        const char* env = std::getenv("VMR_FUZZ_MAX_SIDE");
        const long v = env ? std::strtol(env, nullptr, 10) : 512;
        return static_cast<int32_t>(v < 16 ? 16 : v > 8192 ? 8192 : v);
    }();
    return side;
}

// Leaves any block an input opened (one per menu that takes blocks), then every menu's defaults;
// twice, since the first reset may still run in the menu mode the last input turned on. After it
// a run depends on its own input alone.
inline void ResetMenus() {
    for (int i = 0; i < 4; ++i) VmrOcr_ExecuteCommand("MNUABT");
    VmrOcr_ExecuteCommand("OCRALLDFT");
    VmrOcr_ExecuteCommand("OCRALLDFT");
}

// Chooses the decoder kind and initialises again when it differs from the one loaded.
inline void UseKind(int32_t kind, const std::string& folder) {
    static int32_t loaded = -1;
    const std::string command = "OCRALLDCD" + std::to_string(kind);
    if (VmrOcr_ExecuteCommand(command.c_str()) != 0) std::abort();
    if (kind != loaded) {
        VmrOcr_Initialize(folder.c_str());
        loaded = kind;
    }
}

/*
 * GuardedAnswer: the answer buffer of size bytes between two guard zones. A decode must write
 * nothing outside the buffer, and nothing at all when it fails.
 */
class GuardedAnswer {
public:
    static constexpr size_t kGuard = 32;
    static constexpr uint8_t kGuardByte = 0xA5;
    static constexpr uint8_t kFillByte = 0x5A;

    explicit GuardedAnswer(int32_t size) : size_(size), bytes_(kGuard * 2 + size_t(size)) {
        std::memset(bytes_.data(), kGuardByte, kGuard);
        std::memset(bytes_.data() + kGuard, kFillByte, size_t(size));
        std::memset(bytes_.data() + kGuard + size_t(size), kGuardByte, kGuard);
    }
    char* Buffer() { return reinterpret_cast<char*>(bytes_.data() + kGuard); }
    int32_t Size() const { return size_; }

    // Traps unless the guards are whole and the buffer holds what the result says: the answer
    // and its NUL after a read, its first fill untouched after a failure.
    void Check(int32_t result) const {
        for (size_t i = 0; i < kGuard; ++i)
            if (bytes_[i] != kGuardByte || bytes_[kGuard + size_t(size_) + i] != kGuardByte) __builtin_trap();
        const uint8_t* b = bytes_.data() + kGuard;
        if (result >= 0) {
            if (result >= size_ || b[result] != 0 || std::memchr(b, 0, size_t(result)) != nullptr) __builtin_trap();
            return;
        }
        if (result != -1) __builtin_trap();
        for (int32_t i = 0; i < size_; ++i)
            if (b[i] != kFillByte) __builtin_trap();
    }

private:
    int32_t size_;
    std::vector<uint8_t> bytes_;
};

}  // namespace fuzzengine
