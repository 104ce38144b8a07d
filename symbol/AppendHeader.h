// The header of each symbol of a structured-append sequence, and what it costs.
#pragma once

#include <cstdint>

#include "symbol/EncoderState.h"
#include "symbol/SymbolOptions.h"

namespace Tarsido {

void BuildAppendHeader(EncoderState& state, const SymbolOptions& options, char position);
void AdvanceAppendHeader(EncoderState& state);
int32_t AppendHeaderBits(EncoderState& state, const SymbolOptions& options);

}  // namespace Tarsido
