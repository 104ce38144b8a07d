#include "chars/OcrCharOutline.h"

namespace Velmora::Ocr {

namespace {

constexpr int32_t kHoleSlots = 2;

// Accepted holes, limited to the slots that exist.
int32_t AcceptedHoles(const OcrCharOutline& o)
{
    return o.holeCount < 0 ? 0 : o.holeCount > kHoleSlots ? kHoleSlots : o.holeCount;
}

}  // namespace

/*
 * OcrCharOutline::Reset: no holes, at most two, the outer contour reset. The hole contours are
 * reset by the tracer before it traces into them.
 */
void OcrCharOutline::Reset()
{
    holeCount = 0;
    maxHoles = 2;
    outer.Reset();
}

/*
 * OcrCharOutline::CopyFrom: the three contours, the hole centres, holeCount and maxHoles.
 */
void OcrCharOutline::CopyFrom(const OcrCharOutline& source)
{
    *this = source;
}

/*
 * OcrCharOutline::BoundingQuad: out = the outer contour's box (left.x, top.y), (right.x, top.y),
 * (right.x, bottom.y), (left.x, bottom.y) in whole pixels, start 0. Returns out.
 */
Quad& OcrCharOutline::BoundingQuad(Quad& out) const
{
    out = outer.ExtremeBox();
    return out;
}

/*
 * OcrCharOutline::AddHole: accepts holes[holeCount], the contour just traced: its centroid
 * becomes its centre and holeCount grows. Returns 0; returns 1 when two holes are held or the
 * centre (in whole pixels) lies inside or on the box of a hole already accepted.
 */
int32_t OcrCharOutline::AddHole()
{
    if (holeCount < 0 || holeCount >= kHoleSlots)
        return 1;
    holes[holeCount].Centroid(holeCentres[holeCount]);
    const Point c{holeCentres[holeCount].x / 32, holeCentres[holeCount].y / 32};
    if (InHole(c))
        return 1;
    ++holeCount;
    return 0;
}

/*
 * OcrCharOutline::InHole: true when the pixel point lies inside or on the box of an accepted
 * hole (the box split into two triangles along a diagonal).
 */
bool OcrCharOutline::InHole(Point point) const
{
    const int32_t n = AcceptedHoles(*this);
    for (int32_t i = 0; i < n; ++i)
        if (PointInQuadByTriangles(holes[i].ExtremeBox(), point))
            return true;
    return false;
}

}  // namespace Velmora::Ocr
