// The first edge points of a scan line: where its runs end, in 1/32 pixel.
#pragma once

#include <cstdint>

#include "geometry/OcrScanLine.h"

namespace Velmora::Ocr {

struct EdgePointList {
    static constexpr int32_t kCapacity = 10;

    int32_t count = 0;
    int32_t firstColour = 0;  // 1 when the scan line's first run is dark
    Point points[kCapacity];

    void Clear();
    void FromScanLine(const OcrScanLine& scan);
};

}  // namespace Velmora::Ocr
