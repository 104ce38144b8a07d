// The encoder's driver: message, size, error correction and drawing of a symbol or sequence.
#pragma once

#include <cstdint>

#include "symbol/EncoderState.h"
#include "symbol/SymbolBitmap.h"
#include "symbol/SymbolOptions.h"

namespace Tarsido {

int64_t EncodeAztecSymbol(SymbolOptions& options, SymbolBitmap& bitmap, int32_t draw, int32_t listing);

}  // namespace Tarsido
