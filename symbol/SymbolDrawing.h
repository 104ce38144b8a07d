// Drawing one symbol (or the rune) into the module bitmap around the state's centre.
#pragma once

#include <cstdint>

#include "symbol/EncoderState.h"
#include "symbol/SymbolBitmap.h"
#include "symbol/SymbolOptions.h"

namespace Tarsido {

constexpr int32_t kModeMessageField = 16;

int32_t RuneValue(const SymbolOptions& options);
int32_t ModeMessageWords(const EncoderState& state, const SymbolOptions& options, int32_t* words);
void DrawSymbol(EncoderState& state, const SymbolOptions& options, SymbolBitmap& bitmap);

}  // namespace Tarsido
