#include "rows/OcrCountLimits.h"

#include "text/OcrFormatSet.h"

namespace Velmora::Ocr {

/*
 * CappedCharCount: the expected character count of a search: the format set's longest row
 * (GetMaxRowLength) when useFormatCharCount is set and a set is given, else maxCount, plus
 * extraCount, at most 50.
 */
int32_t CappedCharCount(const OcrCountLimits& limits, const OcrFormatSet* formats)
{
    constexpr int64_t kMaxChars = 50;
    const int64_t base = limits.useFormatCharCount != 0 && formats != nullptr ? formats->GetMaxRowLength()
                                                                               : limits.maxCount;
    const int64_t n = base + limits.extraCount;
    return static_cast<int32_t>(n < kMaxChars ? n : kMaxChars);
}

}  // namespace Velmora::Ocr
