// Loads a built shared library at run time and looks its exports up by name, as a host does.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/Export.h"

namespace vmrtest {

class ApiLibrary {
public:
    // Loads the library under test: "mirelda" or "tarsido".
    explicit ApiLibrary(const char* which);
    ~ApiLibrary();
    ApiLibrary(const ApiLibrary&) = delete;
    ApiLibrary& operator=(const ApiLibrary&) = delete;

    bool Loaded() const { return handle_ != nullptr; }
    // Address of an export, or nullptr. On Windows `name` is the name in the export table.
    void* Symbol(const char* name) const;

    template <typename Fn>
    Fn Get(const char* name) const {
        return reinterpret_cast<Fn>(Symbol(name));
    }

private:
    void* handle_ = nullptr;
};

// The library shared by all cases of one test binary (loaded once, like a host).
ApiLibrary& Library(const char* which);

// An export of Mirelda by name; a missing library or export fails the current test.
template <typename Fn>
Fn MireldaExport(const char* name) {
    auto& lib = Library("mirelda");
    EXPECT_TRUE(lib.Loaded());
    Fn f = lib.Get<Fn>(name);
    EXPECT_NE(f, nullptr) << name;
    return f;
}

// The export name of a Tarsido function on this platform: the decorated stdcall name on Windows
// ("_VmrAztec_MenuByteArray@16"), the plain one elsewhere.
std::string TarsidoName(const char* plain, int argBytes);

}  // namespace vmrtest
