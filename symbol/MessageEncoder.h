// Replays a pattern text into the stuffed, padded data codewords of one symbol.
#pragma once

#include <cstdint>

#include "symbol/EncoderState.h"
#include "symbol/SymbolOptions.h"

namespace Tarsido {

constexpr int32_t kLongestBinaryRun = 2078;  // 31 + the largest 11-bit count

int32_t CodewordBits(int32_t fieldSize);
void PutBits(EncoderState& state, int32_t n, int32_t value);
int32_t EncodeSymbolChar(EncoderState& state, int32_t mode, const SymbolOptions& options);
void EncodeMessage(EncoderState& state, const SymbolOptions& options);

}  // namespace Tarsido
