// The message as a stream of input symbols, and the code of each symbol in each encodation mode.
#pragma once

#include <cstdint>

#include "symbol/EncoderState.h"
#include "symbol/SymbolOptions.h"

namespace Tarsido {

enum Mode : int32_t { kUpper = 0, kLower = 1, kMixed = 2, kPunct = 3, kDigit = 4, kBinary = 5 };
constexpr int32_t kModeCount = 6;

// Bits of one code in each mode.
constexpr int32_t kModeBits[kModeCount] = {5, 5, 5, 5, 4, 8};

// Input symbols above the byte values.
constexpr int32_t kPairCrLf = 256;
constexpr int32_t kPairPeriodSpace = 257;
constexpr int32_t kPairCommaSpace = 258;
constexpr int32_t kPairColonSpace = 259;
constexpr int32_t kFlag = 260;             // FLG(n)
constexpr int32_t kEndOfInput = -1;
constexpr int32_t kMalformedEscape = -2;

constexpr int32_t kEsc = 27;

int32_t NextMessageSymbol(const SymbolOptions& options, EncoderState& state);
int32_t ModeCode(int32_t symbol, int32_t mode);
const int32_t* ModeCodeRow(int32_t symbol);

// The two bytes of a pair symbol (256..259).
constexpr uint8_t PairFirstByte(int32_t pair) {
    constexpr uint8_t first[4] = {'\r', '.', ',', ':'};
    return first[pair - kPairCrLf];
}
constexpr uint8_t PairSecondByte(int32_t pair) { return pair == kPairCrLf ? '\n' : ' '; }

// True when the symbol is a pair that the mode codes as two codes (Mixed, Digit, Binary).
inline bool TakesTwoCodes(int32_t symbol, int32_t mode) {
    return symbol >= kPairCrLf && symbol <= kPairColonSpace && mode != kPunct && ModeCode(symbol, mode) != 0;
}

}  // namespace Tarsido
