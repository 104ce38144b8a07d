// Symbol geometry and the choice of symbol type and size for a bit count.
#pragma once

#include <cstdint>

#include "symbol/EncoderState.h"
#include "symbol/SymbolBitmap.h"
#include "symbol/SymbolOptions.h"

namespace Tarsido {

constexpr int32_t kRuneLevel = 300;
constexpr int32_t kRuneSide = 11;
constexpr int32_t kMenuFullRangeLayers = 22;  // the largest reader-initialisation symbol

int32_t SymbolSide(int32_t fullRange, int32_t layers);
int32_t CapacityBits(int32_t fullRange, int32_t layers);
int32_t SizingWordBits(int32_t capacityBits);
int32_t UsableBits(int32_t fullRange, int32_t layers);
int32_t FieldSizeForLayers(int32_t layers);
int32_t PrimeForField(int32_t fieldSize);
bool IsLegalErrorCorrectionLevel(int32_t level);
int64_t ChooseSymbolSize(EncoderState& state, SymbolOptions& options, SymbolBitmap& bitmap, int32_t bits);

}  // namespace Tarsido
