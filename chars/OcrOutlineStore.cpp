#include "chars/OcrOutlineStore.h"

#include <cmath>

#include "geometry/FixedPoint.h"

namespace Velmora::Ocr {

namespace {

constexpr int32_t kMinExtremePoints = 21;

bool ValidIndex(int32_t i) { return i >= 0 && i < OcrOutlineStore::kCapacity; }

// sqrt(((dx^2 + dy^2) / 32) / 32): the first division on integers, the second in double.
double SideLength(Point a, Point b)
{
    const int64_t dx = int64_t{b.x} - a.x;
    const int64_t dy = int64_t{b.y} - a.y;
    const int64_t q = AddWrap(MulWrap(dx, dx), MulWrap(dy, dy)) / 32;
    return std::sqrt(static_cast<double>(q) / 32.0);
}

}  // namespace

/*
 * OcrOutlineStore::CharQuad: out = the bounding quad of outline i (whole pixels). Returns out,
 * untouched for i outside 0..49.
 */
Quad& OcrOutlineStore::CharQuad(int32_t i, Quad& out) const
{
    if (ValidIndex(i))
        outlines[i].BoundingQuad(out);
    return out;
}

/*
 * OcrOutlineStore::BoxAspect: the length of box i's left side (corner 0 to 3) over that of its
 * top side (corner 0 to 1), each sqrt(((dx^2 + dy^2) / 32) / 32); 0.0 when the top side has
 * length 0 or i lies outside 0..49.
 */
double OcrOutlineStore::BoxAspect(int32_t i) const
{
    if (!ValidIndex(i))
        return 0.0;
    const Quad& b = boxes[i];
    const double topSide = SideLength(QuadCorner(b, 0), QuadCorner(b, 1));
    if (topSide == 0.0)
        return 0.0;
    return SideLength(QuadCorner(b, 0), QuadCorner(b, 3)) / topSide;
}

/*
 * OcrOutlineStore::RemoveAt: for 0 <= i < count, the outlines after i move down one place and
 * count drops by one; boxes and order stay. Nothing happens for any other i.
 */
void OcrOutlineStore::RemoveAt(int32_t i)
{
    const int32_t n = count < kCapacity ? count : kCapacity;
    if (i < 0 || i >= n)
        return;
    for (int32_t k = i; k + 1 < n; ++k)
        outlines[k].CopyFrom(outlines[k + 1]);
    count = n - 1;
}

/*
 * OcrOutlineStore::AddTraced: appends the n traced points to the outer contour of outline[count]
 * (which the caller has reset) and accepts it with the polarity and area given. Returns 0;
 * returns 1, count unchanged, when 50 outlines are held, a point cannot be added, the box area is
 * below minBoxArea, or the contour has 20 points or fewer. Points already added to a refused
 * outline stay there until its next reset.
 */
int32_t OcrOutlineStore::AddTraced(const Point* points, int32_t n, uint8_t polarity, int32_t area)
{
    if (count < 0 || count >= kCapacity || n < 0 || (n > 0 && points == nullptr))
        return 1;
    OcrContour& c = outlines[count].outer;
    for (int32_t i = 0; i < n; ++i)
        if (c.AddPoint(points[i]) != 0)
            return 1;
    if (c.BoxArea() < minBoxArea || c.extremeCount < kMinExtremePoints)
        return 1;
    c.polarity = polarity;
    c.area = area;
    ++count;
    return 0;
}

/*
 * OcrOutlineStore::SetCodeRecording: sets recordCodes of the outer and both hole contours of all
 * 50 outlines.
 */
void OcrOutlineStore::SetCodeRecording(uint8_t on)
{
    for (OcrCharOutline& o : outlines) {
        o.outer.recordCodes = on;
        o.holes[0].recordCodes = on;
        o.holes[1].recordCodes = on;
    }
}

/*
 * OcrOutlineStore::GetCharInfo: for k = order[i], out takes outline k's box aspect, hole count,
 * box, outer contour and its first holeCount hole contours (the other hole pointers stay as they
 * were). Returns out, untouched when i or k lies outside 0..49.
 */
OutlineInfo& OcrOutlineStore::GetCharInfo(OutlineInfo& out, int32_t i) const
{
    if (!ValidIndex(i) || !ValidIndex(order[i]))
        return out;
    const int32_t k = order[i];
    const OcrCharOutline& o = outlines[k];
    out.aspect = BoxAspect(k);
    out.holeCount = o.holeCount;
    out.box = boxes[k];
    out.outline = &o.outer;
    const int32_t holes = o.holeCount < 0 ? 0 : o.holeCount > 2 ? 2 : o.holeCount;
    for (int32_t h = 0; h < holes; ++h)
        out.holes[h] = &o.holes[h];
    return out;
}

/*
 * OcrOutlineStore::HitsChar: true when, for some stored outline, the point moved by offset (by
 * -offset when the outline's polarity differs from the one given) lies inside or on the box of
 * its outer contour; false for an empty store.
 */
bool OcrOutlineStore::HitsChar(Point point, Point offset, uint8_t polarity) const
{
    const int32_t n = count < kCapacity ? count : kCapacity;
    const Point ahead = point + offset;
    const Point behind = point - offset;
    for (int32_t i = 0; i < n; ++i) {
        const OcrContour& c = outlines[i].outer;
        if (PointInQuadByTriangles(c.ExtremeBox(), c.polarity == polarity ? ahead : behind))
            return true;
    }
    return false;
}

}  // namespace Velmora::Ocr
