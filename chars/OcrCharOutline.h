// One traced character: its outer contour and up to two holes with their centres.
#pragma once

#include <cstdint>

#include "chars/OcrContour.h"

namespace Velmora::Ocr {

struct OcrCharOutline {
    OcrContour outer;
    OcrContour holes[2];
    Point holeCentres[2];  // 1/32 pixel
    int32_t holeCount = 0;
    int32_t maxHoles = 2;

    void Reset();
    void CopyFrom(const OcrCharOutline& source);
    Quad& BoundingQuad(Quad& out) const;
    int32_t AddHole();
    bool InHole(Point point) const;
};

}  // namespace Velmora::Ocr
