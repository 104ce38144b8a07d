// Re-reading one character box against a restricted set of characters.
#pragma once

#include <cstdint>

#include "base/OcrTimeLimit.h"
#include "chars/CharCode.h"
#include "geometry/Quad.h"

namespace Velmora::Ocr {

class OcrFont;

int32_t RecognizeCharInSet(OcrFont* font, const Quad& charQuad, CharCode& out, const uint8_t* set, int32_t setLength,
                           uint8_t inverted, const OcrTimeLimit* limit);

}  // namespace Velmora::Ocr
