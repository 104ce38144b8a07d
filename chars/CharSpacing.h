// The median step between neighbouring characters of a row and the gaps that are wide against
// it.
#pragma once

#include <cstdint>

#include "geometry/Quad.h"

namespace Velmora::Ocr {

// Positions i of the gaps after character i that count as wide.
struct WideGapList {
    static constexpr int32_t kCapacity = 50;
    int32_t positions[kCapacity] = {};
    int32_t count = 0;
};

int32_t& MedianCentreStep(const Quad* quads, int32_t n, int32_t& out);
int32_t FindWideGaps(const Quad* quads, int32_t n, WideGapList& out, int32_t factor);

}  // namespace Velmora::Ocr
