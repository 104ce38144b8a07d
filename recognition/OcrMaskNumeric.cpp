#include "recognition/OcrMaskNumeric.h"

#include <initializer_list>

#include "chars/ScoreSort.h"

namespace Velmora::Ocr {

namespace {

Point Half(Point a, Point b)
{
    return {static_cast<int32_t>((int64_t{a.x} + b.x) / 2), static_cast<int32_t>((int64_t{a.y} + b.y) / 2)};
}

// (3 a + b) / 4 per coordinate.
Point Quarter(Point a, Point b)
{
    return {static_cast<int32_t>((3 * int64_t{a.x} + b.x) / 4),
            static_cast<int32_t>((3 * int64_t{a.y} + b.y) / 4)};
}

// A point inside or on the triangle a, b, c, whichever way its corners run.
bool InTriangleEitherWay(Point p, Point a, Point b, Point c)
{
    return PointInTriangle(p, a, b, c) || PointInTriangle(p, a, c, b);
}

// A point in the quad of whole-pixel corners r0..r3, counted by its two triangles r0 r3 r2 and
// r0 r1 r2 whatever the winding of each.
bool InQuadEitherWay(const Quad& r, Point p)
{
    const Point r0 = QuadCorner(r, 0), r1 = QuadCorner(r, 1);
    const Point r2 = QuadCorner(r, 2), r3 = QuadCorner(r, 3);
    return InTriangleEitherWay(p, r0, r3, r2) || InTriangleEitherWay(p, r0, r1, r2);
}

void AddAll(ShortEntryList& list, std::initializer_list<const char*> texts)
{
    for (const char* t : texts)
        AddShortEntry(list, t);
}

}  // namespace

/*
 * OcrMaskNumeric::Clear: no positions; every list emptied.
 */
void OcrMaskNumeric::Clear()
{
    positionCount = 0;
    for (int32_t i = 0; i < kMaxPositions; ++i) {
        forward[i].count = 0;
        backward[i].count = 0;
    }
}

/*
 * OcrMaskNumeric::UpperHalf, MiddleBand, LowerHalf: the regions of a character box with corners
 * P0..P3: P0, P1, (P1 + P2) / 2, (P3 + P0) / 2; (3 P0 + P3) / 4, (P2 + 3 P1) / 4,
 * (3 P2 + P1) / 4, (3 P3 + P0) / 4; (P3 + P0) / 2, (P1 + P2) / 2, P2, P3 (start 0).
 */
Quad OcrMaskNumeric::UpperHalf(const Quad& box)
{
    const Point p0 = QuadCorner(box, 0), p1 = QuadCorner(box, 1);
    const Point p2 = QuadCorner(box, 2), p3 = QuadCorner(box, 3);
    return QuadFromPoints(p0, p1, Half(p1, p2), Half(p3, p0));
}

Quad OcrMaskNumeric::MiddleBand(const Quad& box)
{
    const Point p0 = QuadCorner(box, 0), p1 = QuadCorner(box, 1);
    const Point p2 = QuadCorner(box, 2), p3 = QuadCorner(box, 3);
    return QuadFromPoints(Quarter(p0, p3), Quarter(p1, p2), Quarter(p2, p1), Quarter(p3, p0));
}

Quad OcrMaskNumeric::LowerHalf(const Quad& box)
{
    const Point p0 = QuadCorner(box, 0), p1 = QuadCorner(box, 1);
    const Point p2 = QuadCorner(box, 2), p3 = QuadCorner(box, 3);
    return QuadFromPoints(Half(p3, p0), Half(p1, p2), p2, p3);
}

/*
 * OcrMaskNumeric::Coverage: the share in percent of hole 0's chain points that lie in the region
 * (taken to whole pixels): its start point and the point after each of its n steps (walked in
 * 1/32 pixel, each tested in whole pixels), counted over n + 1. A point counts when it lies in
 * the region's quad, whichever way its corners run.
 */
int32_t OcrMaskNumeric::Coverage(const Quad& region, const OcrCharOutline& outline)
{
    const OcrContour& hole = outline.holes[0];
    const Quad r = QuadToPixels(region);
    int32_t n = hole.codeCount;
    n = n < 0 ? 0 : n > OcrContour::kMaxCodes ? OcrContour::kMaxCodes : n;
    int64_t inside = InQuadEitherWay(r, hole.start) ? 1 : 0;
    Point p = PixelsToFixed(hole.start);
    for (int32_t i = 0; i < n; ++i) {
        p = p + DirectionCodeVector(RotateDirectionCode(hole.rotation, hole.codes[i]));
        if (InQuadEitherWay(r, FixedToPixels(p)))
            ++inside;
    }
    return static_cast<int32_t>(inside * 100 / (int64_t{n} + 1));
}

/*
 * OcrMaskNumeric::HolePosition: the region (upper half, middle band, lower half) whose centre is
 * nearest, in max-norm, to hole 0's centroid, ranked by the shared payload sort; a hole nearest
 * the middle band is placed by how much of its outline lies in each half.
 */
OcrMaskNumeric::HolePlace OcrMaskNumeric::HolePosition(const OcrCharOutline& outline, const Quad& box)
{
    Point c;
    outline.holes[0].Centroid(c);
    const Quad upper = UpperHalf(box);
    const Quad lower = LowerHalf(box);
    int32_t keys[3] = {MaxNorm(c - QuadCentre(upper)), MaxNorm(c - QuadCentre(MiddleBand(box))),
                       MaxNorm(c - QuadCentre(lower))};
    int32_t payload[3] = {0, 1, 2};
    QuickSortWithPayload(keys, payload, 3);
    if (payload[0] == 0)
        return HolePlace::Upper;
    if (payload[0] == 2)
        return HolePlace::Lower;
    const int64_t a = Coverage(upper, outline);
    const int64_t b = Coverage(lower, outline);
    if (100 * b <= 25 * a)
        return HolePlace::Upper;
    if (100 * a <= 25 * b)
        return HolePlace::Lower;
    return HolePlace::Centre;
}

/*
 * IsSmallHole: a traced area of at most 49 that is at most 5 % of the box's area (a box whose
 * area cannot be formed counts as -1, so that no hole is small).
 */
bool OcrMaskNumeric::IsSmallHole(const OcrContour& hole, int32_t boxArea)
{
    return hole.area <= 49 && int64_t{100} * hole.area <= int64_t{5} * boxArea;
}

/*
 * FillLists: the exclusions of a class (and, for one hole, of its place) into both lists.
 */
void OcrMaskNumeric::FillLists(ShortEntryList& fwd, ShortEntryList& bwd, HoleClass kind, HolePlace place)
{
    fwd.count = 0;
    bwd.count = 0;
    switch (kind) {
    case HoleClass::NoHole:
        for (ShortEntryList* l : {&fwd, &bwd})
            AddAll(*l, {"B", "D", "O", "Q", "P", "R", "0", "6", "8", "9", "b", "o"});
        break;
    case HoleClass::OneHole:
        for (ShortEntryList* l : {&fwd, &bwd})
            AddAll(*l, {"F", "r", "U", "C", "G", "1", "2", "3", "5", "7", "8", "u"});
        if (place == HolePlace::Upper) {
            AddAll(fwd, {"0", "6"});
            AddAll(bwd, {"0", "9"});
        } else if (place == HolePlace::Centre) {
            AddAll(fwd, {"6", "9"});
            AddAll(bwd, {"6", "9"});
        } else if (place == HolePlace::Lower) {
            AddAll(fwd, {"0", "9"});
            AddAll(bwd, {"0", "6"});
        }
        break;
    case HoleClass::TwoHoles:
        for (ShortEntryList* l : {&fwd, &bwd})
            AddAll(*l, {"R", "I", "0", "1", "2", "3", "4", "5", "6", "7", "9", "G"});
        break;
    case HoleClass::None:
        break;
    }
}

/*
 * OcrMaskNumeric::AddPosition: appends the exclusions of the outline's holes in the box (1/32
 * pixel): no hole, one hole (placed in the box), two holes one above the other, or none (a small
 * hole, holes elsewhere, another hole count). Nothing happens when 50 positions are held.
 */
void OcrMaskNumeric::AddPosition(const OcrCharOutline& o, const Quad& box)
{
    if (positionCount >= kMaxPositions || positionCount < 0)
        return;
    int32_t area = 0;
    if (QuadArea(box, area) != 0)
        area = -1;
    HoleClass kind = HoleClass::None;
    HolePlace place = HolePlace::Undecided;
    if (o.holeCount == 0) {
        kind = HoleClass::NoHole;
    } else if (o.holeCount == 1) {
        if (!IsSmallHole(o.holes[0], area)) {
            kind = HoleClass::OneHole;
            place = HolePosition(o, box);
        }
    } else if (o.holeCount == 2) {
        const Quad upper = UpperHalf(box);
        const Quad lower = LowerHalf(box);
        int32_t u = 0;
        int32_t l = 0;
        for (const OcrContour& hole : o.holes) {
            if (IsSmallHole(hole, area))
                continue;
            Point c;
            hole.Centroid(c);
            if (PointInQuad(upper, c))
                ++u;
            else if (PointInQuad(lower, c))
                ++l;
        }
        if (u == 1 && l == 1) {
            kind = HoleClass::TwoHoles;
        } else if (u == 1) {
            kind = HoleClass::OneHole;
            place = HolePlace::Upper;
        } else if (l == 1) {
            kind = HoleClass::OneHole;
            place = HolePlace::Lower;
        }
    }
    FillLists(forward[positionCount], backward[positionCount], kind, place);
    ++positionCount;
}

/*
 * OcrMaskNumeric::AddEmptyPosition: appends a position that excludes nothing; nothing when 50
 * positions are held.
 */
void OcrMaskNumeric::AddEmptyPosition()
{
    if (positionCount >= kMaxPositions || positionCount < 0)
        return;
    forward[positionCount].count = 0;
    backward[positionCount].count = 0;
    ++positionCount;
}

/*
 * OcrMaskNumeric::GetExcluded, GetExcludedBackward: the list of a position for reading as found
 * or turned; null for a position outside 0..49.
 */
const ShortEntryList* OcrMaskNumeric::GetExcluded(int32_t position) const
{
    return position >= 0 && position < kMaxPositions ? &forward[position] : nullptr;
}

const ShortEntryList* OcrMaskNumeric::GetExcludedBackward(int32_t position) const
{
    return position >= 0 && position < kMaxPositions ? &backward[position] : nullptr;
}

int32_t OcrMaskNumeric::GetCount() const
{
    return positionCount;
}

}  // namespace Velmora::Ocr
