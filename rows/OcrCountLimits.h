// The character count limits of a finder's search and the expected count they give with a
// format set.
#pragma once

#include <cstdint>

namespace Velmora::Ocr {

class OcrFormatSet;

struct OcrCountLimits {
    uint8_t useFormatCharCount = 1;
    int32_t extraCount = 0;
    int32_t minCount = 0;
    int32_t maxCount = 50;
};

int32_t CappedCharCount(const OcrCountLimits& limits, const OcrFormatSet* formats);

}  // namespace Velmora::Ocr
