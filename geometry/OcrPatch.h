// A work patch: a local threshold grid with the histogram threshold of its region.
#pragma once

#include <cstdint>

#include "geometry/OcrThresholdGrid.h"

namespace Velmora::Ocr {

struct OcrPatch {
    OcrThresholdGrid grid;
    int32_t binWidth = 8;       // grey levels per histogram bin (4 or 8), set at construction
    int32_t thresholdBin = 0;   // the chosen split bin, or -1
    int32_t sampleCount = 0;    // samples counted into the histogram
    int32_t brightLevel = 0;    // grey value of the brightest occupied bin
    int32_t darkLevel = 0;      // grey value of the darkest occupied bin
    int32_t binCounts[256] = {};  // the counts of the histogram's bins in use

    explicit OcrPatch(int32_t binWidthParameter);
};

}  // namespace Velmora::Ocr
