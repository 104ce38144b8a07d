// Quiet-zone and inked-gap checks of a character row: is the space beyond the row's first and
// last characters empty, and does a gap too wide for ordinary spacing hold ink? Both questions
// compare grey histograms of a test region with those of the row's own characters.
#pragma once

#include <cstdint>

#include "chars/OcrCharRow.h"
#include "geometry/OcrGrayHistogram.h"
#include "geometry/Quad.h"
#include "text/OcrGapPattern.h"

namespace Velmora::Ocr {

class OcrQuietZone {
public:
    OcrQuietZone();

    // 0 when every requested side (a step count above 0) is blank and inside the image.
    int32_t Check(const OcrCharRow& row, int32_t leftSteps, int32_t rightSteps, bool inverted);
    // 1 when a gap wider than 1.5 pitches holds ink where the pattern expects no hyphen.
    int32_t FindInkedGap(OcrCharRow& row, int32_t offset, bool inverted, bool forward,
                         const OcrGapPattern& pattern);
    // Fills blank and inImage for one side of the row.
    void CheckSide(const OcrCharRow& row, int32_t steps, bool left, bool inverted);
    // 1 when the test region holds ink like the reference (or a histogram fails), 0 when empty.
    int32_t CompareRegions(const Quad& test, const Quad& reference, bool inverted);
    // The brightest and darkest level of the middle half of the region's height.
    int32_t RegionRange(const Quad& region, int32_t& high, int32_t& low);

    bool blank = false;
    bool inImage = false;
    OcrGrayHistogram histogram;
    bool leftInImage = false;
    bool rightInImage = false;
    bool leftBlank = false;
    bool rightBlank = false;
};

// The kind of the pattern's gap entry at q (the entry's high four bits when its count is not 0);
// 4 (none) for a position outside the pattern.
int32_t PatternGapKindAt(const OcrGapPattern& pattern, int32_t q);

}  // namespace Velmora::Ocr
