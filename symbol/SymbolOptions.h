// The request of one symbol run: the message and the switches the command front end collected.
#pragma once

#include <cstdint>

namespace Tarsido {

constexpr int32_t kMessageCapacity = 4000;  // bytes of message a command may carry
constexpr int32_t kAppendIdCapacity = 28;   // 27 characters and the terminating NUL
constexpr int32_t kMaxSymbolCount = 26;     // structured-append symbols, letters A..Z

struct SymbolOptions {
    const uint8_t* message = nullptr;  // owned by the caller
    int32_t messageLength = 0;
    int32_t escape = 0;                // ESC sequences become FLG(n)
    int32_t ecLevel = 0;               // 0, 1..99, 101..104, 201..232 or 300 (rune)
    int32_t menu = 0;                  // reader-initialisation symbol
    int32_t symbolCount = 1;           // more than 1: structured-append sequence
    char appendId[kAppendIdCapacity] = {};
    int32_t reverse = 0;               // invert the finished bitmap
};

}  // namespace Tarsido
