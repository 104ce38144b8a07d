#include "chars/QuadUtil.h"

namespace Velmora::Ocr {

namespace {

// QuadArea, or -1 when it cannot be formed.
int32_t AreaOr(const Quad& q)
{
    int32_t a = 0;
    return QuadArea(q, a) == 0 ? a : -1;
}

}  // namespace

/*
 * CopyQuad: copies the start corner index and the four corners; returns the destination.
 */
Quad& CopyQuad(Quad& destination, const Quad& source)
{
    destination = source;
    return destination;
}

/*
 * AssignQuad: copies the start corner index and the four corners.
 */
void AssignQuad(Quad& destination, const Quad& source)
{
    destination = source;
}

/*
 * ShapeOfQuad: true for an upright, well-filled box: |100 - 100 area / QuadArea| < 20 (a failed
 * QuadArea counts -1, a zero one gives the ratio 0), and the left side (corner 0 to 3) longer than
 * the top side (corner 0 to 1) but less than twice as long (VectorLength).
 */
bool ShapeOfQuad(const Quad& quad, int32_t area)
{
    const int32_t boxArea = AreaOr(quad);
    const int64_t ratio = boxArea == 0 ? 0 : int64_t{100} * area / boxArea;
    if (ratio <= 80 || ratio >= 120)
        return false;
    const int64_t top = VectorLength(QuadCorner(quad, 1) - QuadCorner(quad, 0));
    const int64_t side = VectorLength(QuadCorner(quad, 3) - QuadCorner(quad, 0));
    return side > top && side < 2 * top;
}

/*
 * QuadOverlapTest: true when the quad {a's corner 0, b's corner 1, b's corner 2, a's corner 3}
 * (start 0) has an area C with 100 C > 10 max(area of a, area of b), each failed area counting -1.
 */
bool QuadOverlapTest(const Quad& a, const Quad& b)
{
    const Quad span = QuadFromPoints(QuadCorner(a, 0), QuadCorner(b, 1), QuadCorner(b, 2), QuadCorner(a, 3));
    const int64_t c = AreaOr(span);
    const int32_t areaA = AreaOr(a);
    const int32_t areaB = AreaOr(b);
    const int64_t larger = areaA > areaB ? areaA : areaB;
    return 100 * c > 10 * larger;
}

}  // namespace Velmora::Ocr
