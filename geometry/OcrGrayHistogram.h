// A 64-bin grey histogram of the current image inside a quad, with the grey value of its darkest
// and brightest occupied bin.
#pragma once

#include <cstdint>

#include "geometry/Quad.h"

namespace Velmora::Ocr {

struct OcrGrayHistogram {
    static constexpr int32_t kMaxBins = 256;

    int32_t total = 0;          // samples counted by the last build
    int32_t upper = 256;        // upper end of the value range (owners set 256 or 255)
    int32_t lower = 0;          // lower end of the value range
    int32_t bins[kMaxBins] = {};  // sample counts (32-bit, so that no bin can wrap)
    int32_t binCount = 256;     // bins in use; every build sets 64
    int32_t stepX = 1;          // sampling step along the first side, in samples
    int32_t stepY = 2;          // sampling step across the rows

    int32_t Build(const Quad& quad);
    int32_t LowestValue() const;
    int32_t HighestValue() const;
    // Adds one value by the histogram's rule: bin (v - lower) * (binCount - 1) / (upper - lower).
    void Count(int32_t value);
    // The grey value at the centre of bin i's value range.
    int32_t BinValue(int32_t i) const;
};

}  // namespace Velmora::Ocr
