/*
 * Opens a shared library at run time and looks up its exports. Library keeps one ApiLibrary per
 * name until normal process exit, so addresses stay usable across tests. A failed load leaves a
 * null handle, for which Symbol returns nullptr.
 */
#include "ApiLoader.h"

#include <map>
#include <memory>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vmrtest {

ApiLibrary::ApiLibrary(const char* which) {
    std::string lib = which;
#if defined(_WIN32)
    // The DLLs are built beside the test executables.
    const char* file = lib == "mirelda" ? "Mirelda.dll" : "Tarsido.dll";
    handle_ = reinterpret_cast<void*>(LoadLibraryA(file));
#else
    (void)lib;
    // The build fixes this path, so the requested name has no effect here.
    handle_ = dlopen(VMR_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
#endif
}

ApiLibrary::~ApiLibrary() {
    if (!handle_) return;
#if defined(_WIN32)
    FreeLibrary(reinterpret_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
}

void* ApiLibrary::Symbol(const char* name) const {
    if (!handle_) return nullptr;
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
#else
    return dlsym(handle_, name);
#endif
}

ApiLibrary& Library(const char* which) {
    static std::map<std::string, std::unique_ptr<ApiLibrary>> libs;
    auto& slot = libs[which];
    // A failed load fills the slot too, so it is not retried.
    if (!slot) slot = std::make_unique<ApiLibrary>(which);
    return *slot;
}

std::string TarsidoName(const char* plain, int argBytes) {
#if defined(_WIN32)
    // argBytes is the arguments' total stack size: four 4-byte arguments give "@16".
    return "_" + std::string(plain) + "@" + std::to_string(argBytes);
#else
    (void)argBytes;
    return plain;
#endif
}

}  // namespace vmrtest
