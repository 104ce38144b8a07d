// The outline finder's store of up to 50 traced characters, with their boxes and reading order.
#pragma once

#include <cstdint>

#include "chars/OcrCharOutline.h"

namespace Velmora::Ocr {

// What the recogniser reads of one stored character.
struct OutlineInfo {
    double aspect = 0.0;
    int32_t holeCount = 0;
    Quad box = {};
    const OcrContour* outline = nullptr;  // the outer contour
    const OcrContour* holes[2] = {};
};

struct OcrOutlineStore {
    static constexpr int32_t kCapacity = 50;

    OcrCharOutline outlines[kCapacity];
    Quad boxes[kCapacity] = {};
    int32_t count = 0;
    int32_t order[kCapacity] = {};
    int32_t minBoxArea = 100;
    int32_t orderCount = 0;

    Quad& CharQuad(int32_t i, Quad& out) const;
    double BoxAspect(int32_t i) const;
    void RemoveAt(int32_t i);
    int32_t AddTraced(const Point* points, int32_t n, uint8_t polarity, int32_t area);
    void SetCodeRecording(uint8_t on);
    OutlineInfo& GetCharInfo(OutlineInfo& out, int32_t i) const;
    bool HitsChar(Point point, Point offset, uint8_t polarity) const;
};

}  // namespace Velmora::Ocr
