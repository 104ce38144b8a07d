// The characters of the row the outline finder is building: per traced outline its bounding box,
// the quad it takes in the row, its traced area and its polarity byte.
#pragma once

#include <cstdint>

#include "geometry/Quad.h"

namespace Velmora::Ocr {

struct OcrCharOutline;
class OcrCharRow;

struct OcrCharBoxList {
    static constexpr int32_t kCapacity = 50;

    Quad boxes[kCapacity] = {};     // bounding box of each outline, 1/32 pixel, first corner 0
    Quad rowQuads[kCapacity] = {};  // quad of each character in the row, 1/32 pixel
    int32_t areas[kCapacity] = {};  // traced area of each outline
    int32_t count = 0;
    uint8_t polarity[kCapacity] = {};

    void Clear();
    int32_t Add(const OcrCharOutline& outline);
    void RemoveAt(int32_t i);
    int32_t Count() const { return count; }
    Quad GetQuad(int32_t i) const;
    void CopyRowQuads(const OcrCharRow& row);
};

}  // namespace Velmora::Ocr
