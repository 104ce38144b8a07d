#include "chars/QuadFunctions.h"

#include <cmath>

#include "chars/OcrCharRow.h"
#include "chars/ScoreSort.h"
#include "geometry/FixedPoint.h"

namespace Velmora::Ocr {

namespace {

// (a x wa + b x wb) / n per coordinate, 32-bit products, truncated toward zero.
Point Mix(Point a, int32_t wa, Point b, int32_t wb, int32_t n)
{
    return Point{(a.x * wa + b.x * wb) / n, (a.y * wa + b.y * wb) / n};
}

}  // namespace

/*
 * RotateQuad: turns the four corners about the quad's centre by whole degrees; in image
 * coordinates (y down) a positive angle turns counter-clockwise on the screen. The first-corner
 * index is kept.
 */
void RotateQuad(Quad& q, int32_t degrees)
{
    const Point c = QuadCentre(q);
    for (Point& p : q.corner)
        p = c + RotateVector(p - c, -degrees);
}

/*
 * QuadBetween: the box of the gap between two neighbours in reading order: corner 0 = corner 1
 * of previous, corner 1 = corner 0 of next, corner 2 = corner 3 of next, corner 3 = corner 2 of
 * previous, first corner 0.
 */
void QuadBetween(const Quad& next, const Quad& previous, Quad& out)
{
    out = QuadFromPoints(QuadCorner(previous, 1), QuadCorner(next, 0), QuadCorner(next, 3),
                         QuadCorner(previous, 2));
}

/*
 * ScaleQuadSide: cell t of n equal cells of the quad, first corner 0: along the top and bottom
 * edges with across set (columns), along the left and right sides otherwise (bands). 32-bit
 * products, divisions toward zero; callers pass n >= 1 (out is the quad's copy otherwise).
 */
void ScaleQuadSide(const Quad& q, Quad& out, uint8_t across, int32_t t, int32_t n)
{
    if (n < 1) {
        out = QuadFromPoints(QuadCorner(q, 0), QuadCorner(q, 1), QuadCorner(q, 2), QuadCorner(q, 3));
        return;
    }
    const int32_t a = across != 0 ? 1 : 3;
    const int32_t b = across != 0 ? 3 : 1;
    const Point c0 = QuadCorner(q, 0);
    const Point ca = QuadCorner(q, a);
    const Point cb = QuadCorner(q, b);
    const Point c2 = QuadCorner(q, 2);
    out.start = 0;
    out.corner[0] = Mix(c0, n - t, ca, t, n);
    out.corner[a] = Mix(c0, n - t - 1, ca, t + 1, n);
    out.corner[2] = Mix(cb, n - t - 1, c2, t + 1, n);
    out.corner[b] = Mix(c2, t, cb, n - t, n);
}

/*
 * InsetQuad: each corner mixed 90/10 with its neighbour, first corner 0: with across set along
 * the top and bottom edges (10 % of the width off each end), otherwise along the sides (10 % of
 * the height off the top and the bottom).
 */
void InsetQuad(uint8_t across, const Quad& q, Quad& out)
{
    const Point c[4] = {QuadCorner(q, 0), QuadCorner(q, 1), QuadCorner(q, 2), QuadCorner(q, 3)};
    static constexpr int32_t kAcross[4] = {1, 0, 3, 2};
    static constexpr int32_t kAlong[4] = {3, 2, 1, 0};
    const int32_t* neighbour = across != 0 ? kAcross : kAlong;
    out.start = 0;
    for (int32_t k = 0; k < 4; ++k)
        out.corner[k] = Mix(c[k], 90, c[neighbour[k]], 10, 100);
}

/*
 * QuadGap: for next and previous characters in reading order, the smaller of the squared
 * distance (whole pixels^2) from next's corner 0 to previous's outline and from previous's
 * corner 1 to next's outline; -1 when either cannot be measured.
 */
int32_t QuadGap(const Quad& next, const Quad& previous)
{
    int32_t d1 = 0;
    int32_t d2 = 0;
    if (PointQuadDistanceSquared(previous, QuadCorner(next, 0), d1) != 0)
        return -1;
    if (PointQuadDistanceSquared(next, QuadCorner(previous, 1), d2) != 0)
        return -1;
    return d1 < d2 ? d1 : d2;
}

/*
 * QuadSideLength, QuadTopLength: MaxNorm of corner 3 - corner 0 (height) and of corner 1 -
 * corner 0 (width).
 */
int32_t QuadSideLength(const Quad& q)
{
    return MaxNorm(QuadCorner(q, 3) - QuadCorner(q, 0));
}

int32_t QuadTopLength(const Quad& q)
{
    return MaxNorm(QuadCorner(q, 1) - QuadCorner(q, 0));
}

/*
 * QuadEuclideanSideLength, QuadEuclideanTopLength: out = VectorLength of corner 3 - corner 0
 * (corner 1 - corner 0); answer out.
 */
int32_t& QuadEuclideanSideLength(const Quad& q, int32_t& out)
{
    out = VectorLength(QuadCorner(q, 3) - QuadCorner(q, 0));
    return out;
}

int32_t& QuadEuclideanTopLength(const Quad& q, int32_t& out)
{
    out = VectorLength(QuadCorner(q, 1) - QuadCorner(q, 0));
    return out;
}

/*
 * QuadEdges: out[k] = the line through corners k and k + 1 (top, right, bottom, left); when any
 * side has coinciding corners all four lines are kind 2.
 */
void QuadEdges(const Quad& q, Line out[4])
{
    for (int32_t k = 0; k < 4; ++k) {
        if (Line::FromPoints(QuadCorner(q, k), QuadCorner(q, k + 1), out[k]) != 0) {
            for (int32_t j = 0; j < 4; ++j)
                out[j] = Line{};
            return;
        }
    }
}

/*
 * QuadFromLines: corner 0 = top x left, 1 = top x right, 2 = bottom x right, 3 = bottom x left,
 * first corner 0. When any pair does not meet every coordinate is -32 and the answer is 1, else
 * 0.
 */
int32_t QuadFromLines(const Line& top, const Line& right, const Line& bottom, const Line& left, Quad& out)
{
    const Line* pairs[4][2] = {{&top, &left}, {&top, &right}, {&bottom, &right}, {&bottom, &left}};
    Quad q{};
    for (int32_t k = 0; k < 4; ++k) {
        if (Line::Intersect(*pairs[k][0], *pairs[k][1], q.corner[k]) != 0) {
            out = QuadFromPoints(Point{-32, -32}, Point{-32, -32}, Point{-32, -32}, Point{-32, -32});
            return 1;
        }
    }
    out = q;
    return 0;
}

/*
 * SortWithIndex: the indices first .. first + m - 1 of the row's characters, m = min(n,
 * characters from first to the row's end, 50), by decreasing width (the integer square root of
 * (dx^2 + dy^2) / 32 of the top edge), the later character first among equal widths. Answers m;
 * 0 with nothing written when first lies outside the row.
 */
int32_t SortWithIndex(int32_t* out, const OcrCharRow& row, int32_t first, int32_t n)
{
    if (out == nullptr || first < 0 || first >= row.count)
        return 0;
    int32_t m = n < row.count - first ? n : row.count - first;
    m = m < OcrCharRow::kCapacity ? m : OcrCharRow::kCapacity;
    if (m < 1)
        return 0;
    int32_t keys[OcrCharRow::kCapacity];
    for (int32_t j = 0; j < m; ++j) {
        const Point d = QuadCorner(row.chars[first + j], 1) - QuadCorner(row.chars[first + j], 0);
        keys[j] = static_cast<int32_t>(std::sqrt(static_cast<double>(SumOfSquaresOver32(d.x, d.y))));
        out[j] = first + j;
    }
    if (m > 1) {
        InsertionSortWithPayload(keys, m, out);
        for (int32_t j = 0; j < m / 2; ++j) {
            const int32_t t = out[j];
            out[j] = out[m - 1 - j];
            out[m - 1 - j] = t;
        }
    }
    return m;
}

}  // namespace Velmora::Ocr
