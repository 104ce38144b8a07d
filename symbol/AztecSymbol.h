// The encoder's driver: message, size, error correction and drawing of a symbol or sequence.
#pragma once

#include <cstdint>
#include <memory>

#include "symbol/EncoderState.h"
#include "symbol/SymbolBitmap.h"
#include "symbol/SymbolOptions.h"

namespace Tarsido {

// The work of a sizing pass that the drawing pass of the same request can take over: the search's
// bit count, the level that held and the state with the codewords of a single symbol.
struct SizedSymbol {
    std::unique_ptr<EncoderState> state;  // empty when there is nothing to take over
    int32_t bits = 0;
    int32_t level = 0;
};

int64_t EncodeAztecSymbol(SymbolOptions& options, SymbolBitmap& bitmap, int32_t draw, int32_t listing,
                          SizedSymbol* sized = nullptr);

}  // namespace Tarsido
