// Run-time loading of a shared library and lookup of its exports, as a host application does it.
#pragma once

#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "platform/Export.h"

namespace vmrhost {

class Library {
public:
    // Loads the library file, first beside the program, then through the system's search path.
    Library(const char* linuxFile, const char* windowsFile, const char* argv0) {
#if defined(_WIN32)
        (void)linuxFile;
        handle_ = reinterpret_cast<void*>(LoadLibraryA(BesideProgram(argv0, windowsFile).c_str()));
        if (!handle_) handle_ = reinterpret_cast<void*>(LoadLibraryA(windowsFile));
#else
        (void)windowsFile;
        handle_ = dlopen(BesideProgram(argv0, linuxFile).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) handle_ = dlopen(linuxFile, RTLD_NOW | RTLD_LOCAL);
#endif
    }
    ~Library() {
        if (!handle_) return;
#if defined(_WIN32)
        FreeLibrary(reinterpret_cast<HMODULE>(handle_));
#else
        dlclose(handle_);
#endif
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool Loaded() const { return handle_ != nullptr; }

    template <typename Fn>
    Fn Get(const char* name) const {
        if (!handle_) return nullptr;
#if defined(_WIN32)
        return reinterpret_cast<Fn>(
            reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name)));
#else
        return reinterpret_cast<Fn>(dlsym(handle_, name));
#endif
    }

private:
    // The hosts are built into bin/ and the Linux libraries into lib/ beside it.
    static std::string BesideProgram(const char* argv0, const char* file) {
        std::string dir = argv0 ? argv0 : "";
        size_t cut = dir.find_last_of("/\\");
        dir = cut == std::string::npos ? std::string(".") : dir.substr(0, cut);
#if defined(_WIN32)
        return dir + "\\" + file;
#else
        return dir + "/../lib/" + file;
#endif
    }

    void* handle_ = nullptr;
};

}  // namespace vmrhost
