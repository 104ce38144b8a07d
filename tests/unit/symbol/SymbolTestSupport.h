// Small helpers of the symbol tests: requests from strings and the bit stream behind codewords.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "symbol/EncoderState.h"
#include "symbol/SymbolOptions.h"

namespace symboltest {

// A request over a message held by the caller.
inline Tarsido::SymbolOptions Options(const std::string& message, int32_t escape = 0) {
    Tarsido::SymbolOptions o;
    o.message = reinterpret_cast<const uint8_t*>(message.data());
    o.messageLength = static_cast<int32_t>(message.size());
    o.escape = escape;
    return o;
}
// The request keeps a pointer: a temporary message would dangle.
Tarsido::SymbolOptions Options(std::string&& message, int32_t escape = 0) = delete;

// "0101...": the low n bits of value, most significant first.
inline std::string Bits(int32_t value, int32_t n) {
    std::string s;
    for (int32_t b = n - 1; b >= 0; --b) s += ((value >> b) & 1) ? '1' : '0';
    return s;
}

// The message bits behind stuffed codewords of m bits: a word whose first m - 1 bits are equal
// carries only those (its last bit was stuffed).
inline std::string Unstuff(const int32_t* words, int32_t count, int32_t m) {
    std::string s;
    for (int32_t i = 0; i < count; ++i) {
        const std::string w = Bits(words[i], m);
        const std::string head = w.substr(0, static_cast<size_t>(m - 1));
        const bool stuffed = head.find('0') == std::string::npos || head.find('1') == std::string::npos;
        s += stuffed ? head : w;
    }
    return s;
}

// A state ready for encoding at a codeword size: field, capacity in codewords.
inline Tarsido::EncoderState* NewState(int32_t fieldSize, int32_t capacityWords) {
    auto* state = new Tarsido::EncoderState();
    state->fieldSize = fieldSize;
    state->capacity = capacityWords;
    return state;
}

}  // namespace symboltest
