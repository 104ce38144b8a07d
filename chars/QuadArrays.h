// Free functions over quads, arrays of quads and arrays of integers that the finders share: an
// aspect ratio, overlap and containment tests, copying, removing and sorting quads, a k-th
// smallest selection and two tests on character codes.
#pragma once

#include <cstdint>

#include "chars/CharCode.h"
#include "geometry/Quad.h"

namespace Velmora::Ocr {

int32_t& QuadAspectRatio(const Quad& q, int32_t& out);
bool QuadsOverlap(const Quad& a, const Quad& b);
bool QuadContainsQuad(const Quad& outer, const Quad& inner);
int32_t FindOverlappingQuad(const Quad* quads, int32_t n, const Quad& q);
int32_t CountQuadsInside(const Quad& q, const Quad* quads, int32_t n);
int32_t CopyQuadArray(const Quad* source, Quad* destination, int32_t n, int32_t capacity);
int32_t RemoveQuadAt(Quad* quads, int32_t n, int32_t i);
void QuickSortWithQuads(int32_t* keys, Quad* quads, int32_t n);
int32_t& SelectKth(int32_t* values, int32_t n, int32_t k, int32_t& out);
int32_t CharCodeEquals(const CharCode& code, char c);
uint8_t CharCodeDiffers(const CharCode& code, char c);

}  // namespace Velmora::Ocr
