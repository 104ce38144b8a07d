// A bounded list of up to 100 quads with a containment test (the boxes a finder has traced or
// the areas it has searched), and the reading order of a two-way neighbour search.
#pragma once

#include <cstdint>

#include "geometry/Quad.h"

namespace Velmora::Ocr {

struct OcrQuadList {
    static constexpr int32_t kCapacity = 100;

    int32_t count = 0;
    Quad quads[kCapacity] = {};

    int32_t Add(const Quad& q);
    int32_t AddPixelQuad(const Quad& pixelQuad);
    bool ContainsPoint(Point p) const;
    bool ContainsPixelPoint(Point p) const;
};

int32_t BuildRowOrder(int32_t before, int32_t start, int32_t after, int32_t* out);

}  // namespace Velmora::Ocr
