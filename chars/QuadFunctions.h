// Small functions over single quads that the finders, the row checks and the separator code
// share: turning, the box between two neighbours, cells and insets, the gap between two quads,
// side lengths, the four edge lines and the quad rebuilt from them, and the order of a row's
// characters by width.
#pragma once

#include <cstdint>

#include "geometry/Line.h"
#include "geometry/Quad.h"

namespace Velmora::Ocr {

class OcrCharRow;

void RotateQuad(Quad& q, int32_t degrees);
void QuadBetween(const Quad& next, const Quad& previous, Quad& out);
void ScaleQuadSide(const Quad& q, Quad& out, uint8_t across, int32_t t, int32_t n);
void InsetQuad(uint8_t across, const Quad& q, Quad& out);
int32_t QuadGap(const Quad& next, const Quad& previous);
int32_t QuadSideLength(const Quad& q);
int32_t QuadTopLength(const Quad& q);
int32_t& QuadEuclideanSideLength(const Quad& q, int32_t& out);
int32_t& QuadEuclideanTopLength(const Quad& q, int32_t& out);
void QuadEdges(const Quad& q, Line out[4]);
int32_t QuadFromLines(const Line& top, const Line& right, const Line& bottom, const Line& left, Quad& out);
int32_t SortWithIndex(int32_t* out, const OcrCharRow& row, int32_t first, int32_t n);

}  // namespace Velmora::Ocr
