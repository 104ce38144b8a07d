// A box in whole pixels, as the 1/32-pixel quad that grids and histograms are built over.
#pragma once

#include "geometry/Quad.h"

namespace vmrtest {

inline Velmora::Ocr::Quad PixelBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    using namespace Velmora::Ocr;
    return QuadToFixed(QuadFromCorners(Point{x0, y0}, Point{x1, y1}));
}

}  // namespace vmrtest
