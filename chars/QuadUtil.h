// Small quad operations of the row analysis: copies, the upright well-filled box test and the
// overlap confirmation of two boxes.
#pragma once

#include <cstdint>

#include "geometry/Quad.h"

namespace Velmora::Ocr {

Quad& CopyQuad(Quad& destination, const Quad& source);
void AssignQuad(Quad& destination, const Quad& source);
bool ShapeOfQuad(const Quad& quad, int32_t area);
bool QuadOverlapTest(const Quad& a, const Quad& b);

}  // namespace Velmora::Ocr
