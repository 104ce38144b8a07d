#include "geometry/Quad.h"

#include <cmath>

#include "geometry/Line.h"

namespace Velmora::Ocr {

namespace {

// Truncated square root of a non-negative value, in double precision.
int64_t TruncSqrt(int64_t v)
{
    return static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
}

// (a . b) / 32 toward zero, in 64 bits.
int64_t Dot32(Point a, Point b)
{
    return DivideWide(AddWrap(int64_t{a.x} * b.x, int64_t{a.y} * b.y), 32);
}

}  // namespace

/*
 * QuadFromPoints: the quad with corners p0..p3 in that order, start 0.
 */
Quad QuadFromPoints(Point p0, Point p1, Point p2, Point p3)
{
    return Quad{0, {p0, p1, p2, p3}};
}

/*
 * QuadFromCorners: the axis-parallel quad from top-left tl to bottom-right br, corners running
 * top left, top right, bottom right, bottom left; start 0.
 */
Quad QuadFromCorners(Point tl, Point br)
{
    return Quad{0, {tl, {br.x, tl.y}, br, {tl.x, br.y}}};
}

/*
 * QuadToFixed: a quad in whole pixels to 1/32 pixel: logical corner k times 32 becomes stored
 * corner k; start 0.
 */
Quad QuadToFixed(const Quad& q)
{
    Quad r{0, {}};
    for (int32_t k = 0; k < 4; ++k)
        r.corner[k] = PixelsToFixed(QuadCorner(q, k));
    return r;
}

/*
 * QuadToPixels: a quad in 1/32 pixel to whole pixels: each coordinate of logical corner k divided
 * by 32 toward zero becomes stored corner k; start 0.
 */
Quad QuadToPixels(const Quad& q)
{
    Quad r{0, {}};
    for (int32_t k = 0; k < 4; ++k) {
        r.corner[k] = FixedToPixels(QuadCorner(q, k));
    }
    return r;
}

/*
 * SwapQuads: exchanges q and r whole, start included.
 */
void SwapQuads(Quad& q, Quad& r)
{
    const Quad t = q;
    q = r;
    r = t;
}

/*
 * QuadCentre: the sum of the four corners, each coordinate divided by 4 toward zero.
 */
Point QuadCentre(const Quad& q)
{
    int64_t x = 0, y = 0;
    for (const Point& c : q.corner) {
        x += c.x;
        y += c.y;
    }
    return {static_cast<int32_t>(x / 4), static_cast<int32_t>(y / 4)};
}

/*
 * QuadArea: an area estimate in whole pixels^2 from the stored corners c0..c3 (not the logical
 * order): the diagonal c0-c2 times the summed distances of c1 and c3 from it, from truncated
 * roots: ((sqrt(b) + sqrt(a)) * sqrt(h2) * 2 + 1) / 4. Returns 1, area untouched, when c0 = c2 or
 * an intermediate is negative (an overflow).
 */
int32_t QuadArea(const Quad& q, int32_t& area)
{
    const Point& c0 = q.corner[0];
    const Point& c2 = q.corner[2];
    const int64_t dx = int64_t{c0.x} - c2.x, dy = int64_t{c0.y} - c2.y;
    const int64_t h2 = SumOfSquaresOver32(dx, dy) / 32;
    Line diagonal;
    if (Line::FromPoints(c2, c0, diagonal) != 0)
        return 1;
    const int32_t a = Line::Distance(diagonal, q.corner[1]);
    const int32_t b = Line::Distance(diagonal, q.corner[3]);
    if (h2 < 0 || a < 0 || b < 0)
        return 1;
    const int64_t v = ((TruncSqrt(b) + TruncSqrt(a)) * TruncSqrt(h2) * 2 + 1) / 4;
    area = static_cast<int32_t>(v);
    return 0;
}

/*
 * PointInQuad: true when p lies between the lines through logical corners 0-1 and 2-3, and
 * between the lines through corners 3-0 and 1-2 (Line::IsBetween). False when a pair of corners
 * coincides.
 */
bool PointInQuad(const Quad& q, Point p)
{
    static constexpr int32_t kPairs[2][4] = {{0, 1, 2, 3}, {3, 0, 1, 2}};
    for (const auto& pair : kPairs) {
        Line first, second;
        if (Line::FromPoints(QuadCorner(q, pair[0]), QuadCorner(q, pair[1]), first) != 0 ||
            Line::FromPoints(QuadCorner(q, pair[2]), QuadCorner(q, pair[3]), second) != 0)
            return false;
        if (!Line::IsBetween(first, second, p))
            return false;
    }
    return true;
}

/*
 * PointInQuadCorners: PointInTriangle(p, c0, c3, c2) or PointInTriangle(p, c2, c1, c0): the quad
 * as two triangles; corners running top left, top right, bottom right, bottom left.
 */
bool PointInQuadCorners(Point p, Point c0, Point c1, Point c2, Point c3)
{
    return PointInTriangle(p, c0, c3, c2) || PointInTriangle(p, c2, c1, c0);
}

/*
 * PointInQuadByTriangles: PointInQuadCorners with the four logical corners.
 */
bool PointInQuadByTriangles(const Quad& q, Point p)
{
    return PointInQuadCorners(p, QuadCorner(q, 0), QuadCorner(q, 1), QuadCorner(q, 2), QuadCorner(q, 3));
}

/*
 * QuadInImage: true when each of the four stored corners lies inside the current image.
 */
bool QuadInImage(const Quad& q)
{
    for (const Point& c : q.corner)
        if (!PointInImage(c))
            return false;
    return true;
}

/*
 * ScaleQuadAboutCentre: in place, logical corner k becomes c + ScalePoint(corner - c, f) about the
 * centre c = QuadCentre(q), with f = fEven for corners 0 and 2 and fOdd for corners 1 and 3.
 */
void ScaleQuadAboutCentre(Quad& q, int32_t fEven, int32_t fOdd)
{
    const Point c = QuadCentre(q);
    for (int32_t k = 0; k < 4; ++k) {
        Point& corner = QuadCorner(q, k);
        Point d = corner - c;
        ScalePoint(d, (k & 1) == 0 ? fEven : fOdd);
        corner = c + d;
    }
}

/*
 * PointQuadDistanceSquared: the squared distance in whole pixels^2 from p to the nearest stored
 * side k -> k + 1: to the foot of the perpendicular when it falls strictly between the side's
 * corners, else to the nearer corner (each square divided by 32 twice, toward zero). Returns 1,
 * distance untouched, when a side has zero length.
 */
int32_t PointQuadDistanceSquared(const Quad& q, Point p, int32_t& distance)
{
    int64_t best = 0;
    for (int32_t k = 0; k < 4; ++k) {
        const Point& a = q.corner[k];
        const Point& b = q.corner[(k + 1) & 3];
        const Point n = RotateVector(b - a, 90);
        Point f;
        if (LineIntersection(b, a, p, p + n, f) != 0)
            return 1;
        int64_t d;
        if (Dot32(f - a, f - b) < 0) {
            d = PointDistanceSquared(p, f) / 32;
        } else {
            const int64_t da = PointDistanceSquared(p, a) / 32;
            const int64_t db = PointDistanceSquared(p, b) / 32;
            d = da < db ? da : db;
        }
        if (k == 0 || d < best)
            best = d;
    }
    distance = static_cast<int32_t>(best);
    return 0;
}

/*
 * AlignQuadStart: relabels b so that its sides run the way a's do. For each shift j = 0..3 the
 * score is (sum over k of (sa_k . sb_(k+j)) / 32) / 32 with s_k the side from logical corner k to
 * k + 1; the largest score wins (the smallest j on ties) and b.start grows by it.
 */
void AlignQuadStart(const Quad& a, Quad& b)
{
    Point sa[4], sb[4];
    for (int32_t k = 0; k < 4; ++k) {
        sa[k] = QuadCorner(a, k + 1) - QuadCorner(a, k);
        sb[k] = QuadCorner(b, k + 1) - QuadCorner(b, k);
    }
    int32_t bestShift = 0;
    int64_t bestScore = 0;
    for (int32_t j = 0; j < 4; ++j) {
        int64_t score = 0;
        for (int32_t k = 0; k < 4; ++k)
            score = AddWrap(score, Dot32(sa[k], sb[(k + j) & 3]));
        score /= 32;
        if (j == 0 || score > bestScore) {
            bestScore = score;
            bestShift = j;
        }
    }
    b.start = AddWrap32(b.start, bestShift);
}

/*
 * DrawQuad, DrawQuadFixed: debug drawing hooks. Drawing is switched off in this library, so they
 * do nothing.
 */
void DrawQuad(const Quad& q)
{
    (void)q;
}

void DrawQuadFixed(const Quad& q)
{
    (void)q;
}

}  // namespace Velmora::Ocr
