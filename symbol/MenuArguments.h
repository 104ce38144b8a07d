// The argument vector the text exports hand to the bitmap tool: "", "/" text ".", "/x2", "/m".
#pragma once

#include <cstdint>

namespace Tarsido {

class MenuArguments {
public:
    MenuArguments() = default;
    ~MenuArguments();
    MenuArguments(const MenuArguments&) = delete;
    MenuArguments& operator=(const MenuArguments&) = delete;

    bool Build(const char* text, int32_t length);
    int32_t Count() const { return 4; }
    const char* const* Vector() const { return vector_; }

private:
    char* message_ = nullptr;
    const char* vector_[4] = {"", "", "/x2", "/m"};
};

}  // namespace Tarsido
