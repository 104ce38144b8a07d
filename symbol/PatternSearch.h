// The cheapest sequence of mode latches and shifts for a message, as a compact pattern text.
#pragma once

#include <cstdint>

#include "symbol/EncoderState.h"
#include "symbol/SymbolOptions.h"

namespace Tarsido {

constexpr int32_t kUnreachableCost = 30000;
constexpr int32_t kWholeMessageLimit = 20000;  // bits: the search limit for a whole message

int32_t FindBestPattern(EncoderState& state, const SymbolOptions& options, int32_t limit);

}  // namespace Tarsido
