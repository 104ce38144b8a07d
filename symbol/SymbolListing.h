// The encoding-step listing printed on standard output (the /l switch).
#pragma once

#include <cstdint>

#include "symbol/EncoderState.h"
#include "symbol/SymbolOptions.h"

namespace Tarsido {

void ListInputMessage(const SymbolOptions& options);
void ListBestPattern(const EncoderState& state);
void ListSymbolSize(const EncoderState& state, const SymbolOptions& options, int32_t width, int32_t height,
                    int64_t bytes);
void ListErrorCorrection(const EncoderState& state);
void ListCodewords(const EncoderState& state);
void ListModeMessage(const EncoderState& state);

}  // namespace Tarsido
