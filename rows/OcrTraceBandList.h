// The bands already covered by edge traces of one line search: each band is the quadrilateral
// between the last cross-sections of two trace phases, so that an edge met again on a later scan
// line is not traced twice.
#pragma once

#include <cstdint>

#include "geometry/Line.h"
#include "geometry/Point.h"

namespace Velmora::Ocr {

struct TraceBand {
    Line edge[4];  // 0 and 2 run along the edge, 1 and 3 across it
    int32_t scanIndex = 0;
    uint8_t direction = 0;
};

class OcrTraceBandList {
public:
    static constexpr int32_t kCapacity = 100;
    static constexpr int32_t kPhases = 3;

    OcrTraceBandList();

    // Marks every phase's cross-section ends as not run, (-32, -32).
    void ClearCrossSections();
    // Adds the band between the last two of the first n phases that ran; nothing when fewer ran,
    // the list is full or a band line cannot be formed.
    void AddBand(int32_t n, int32_t scanIndex, uint8_t direction);
    // True when the list is full, or p lies in a band of another scan index and this direction.
    bool Covers(int32_t scanIndex, uint8_t direction, Point p) const;

    TraceBand bands[kCapacity];
    int32_t count = 0;
    Point crossA[kPhases];  // ends of each phase's last cross-section, 1/32 pixel
    Point crossB[kPhases];
};

}  // namespace Velmora::Ocr
