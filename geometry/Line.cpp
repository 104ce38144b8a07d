#include "geometry/Line.h"

#include <cmath>

#include "geometry/GeometryWork.h"

namespace Velmora::Ocr {

namespace {

constexpr int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

constexpr int32_t Sign(int64_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// A double truncated toward zero to 64 bits; values beyond the range saturate, NaN gives 0.
int64_t TruncToInt64(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 9.2233720368547758e18)
        return INT64_MAX;
    if (v <= -9.2233720368547758e18)
        return INT64_MIN;
    return static_cast<int64_t>(v);
}

// The offset change of a line moved by (du, dv) along its own axes: 1024 dv - slope du / 32,
// 1024 dv formed in 32 bits (du along the free axis, dv along the dependent one).
int64_t OffsetShift(int32_t slope, int32_t du, int32_t dv)
{
    const int32_t scaled = static_cast<int32_t>(static_cast<uint32_t>(dv) * 1024u);
    return SubWrap(scaled, MulWrap(slope, du) / 32);
}

// Slope and offset of a expressed about b's reference point.
void InFrameOf(const Line& a, const Line& b, int64_t& slope, int64_t& offset)
{
    Line copy = a;
    Line::Translate(copy, a.ref - b.ref);
    slope = copy.slope;
    offset = copy.offset;
}

// The fitted line: kind, slope m * 32, offset and the reference point.
void StoreFit(int32_t kind, int64_t m, int64_t offset, Point ref, Line& out)
{
    out.kind = kind;
    out.slope = static_cast<int32_t>(MulWrap(m, 32));
    out.offset = static_cast<int32_t>(offset);
    out.ref = ref;
}

}  // namespace

/*
 * Line::FromPoints: the line through p and q about ref (0, 0). Flat (kind 0) when |dx| > |dy|,
 * steep (kind 1) otherwise; the same line whichever point comes first. Returns 1 and leaves out
 * untouched when the points coincide.
 */
int32_t Line::FromPoints(Point p, Point q, Line& out)
{
    const int64_t dx = int64_t{p.x} - q.x;
    const int64_t dy = int64_t{p.y} - q.y;
    if (Abs64(dx) > Abs64(dy)) {
        out.kind = 0;
        out.slope = static_cast<int32_t>(DivideWide(dy * 32768, dx));
        out.offset = static_cast<int32_t>(
            DivideWide(MulWrap(1024, SubWrap(MulWrap(dx, q.y), MulWrap(dy, q.x))), dx));
    } else {
        if (dy == 0)
            return 1;
        out.kind = 1;
        out.slope = static_cast<int32_t>(DivideWide(dx * 32768, dy));
        out.offset = static_cast<int32_t>(
            DivideWide(MulWrap(1024, SubWrap(MulWrap(dy, q.x), MulWrap(dx, q.y))), dy));
    }
    out.ref = Point{};
    return 0;
}

/*
 * Line::Direction: (32768, slope) for a flat line, (slope, 32768) for a steep one, (0, 0) for
 * kind 2.
 */
Point Line::Direction(const Line& line)
{
    if (line.kind == 0)
        return {32768, line.slope};
    if (line.kind == 1)
        return {line.slope, 32768};
    return {};
}

/*
 * Line::Offset: N(p) = 1024 v - offset - slope u / 32 (u, v the coordinates of p - ref along the
 * line's free and dependent axes), in 64 bits: 32768 times the vertical (flat line) or horizontal
 * (steep line) distance in pixels, positive below a flat line and right of a steep one.
 */
int64_t Line::Offset(const Line& line, Point p)
{
    const int64_t u = int64_t{p.x} - line.ref.x;
    const int64_t v = int64_t{p.y} - line.ref.y;
    if (line.kind == 0)
        return SubWrap(SubWrap(1024 * v, line.offset), MulWrap(line.slope, u) / 32);
    return SubWrap(SubWrap(1024 * u, line.offset), MulWrap(line.slope, v) / 32);
}

/*
 * Line::Distance: N(p)^2 / (slope^2 + 2^30), the squared perpendicular distance in whole
 * pixels^2, truncated and kept to 32 bits.
 */
int32_t Line::Distance(const Line& line, Point p)
{
    const int64_t d = int64_t{line.slope} * line.slope + (int64_t{1} << 30);
    const int64_t n = Offset(line, p);
    return static_cast<int32_t>(DivideWide(MulWrap(n, n), d));
}

/*
 * Line::Side: -1, 0 or 1, the sign of N(p).
 */
int32_t Line::Side(const Line& line, Point p)
{
    return Sign(Offset(line, p));
}

/*
 * Line::PointListDistance: of n points in whole pixels (each taken times 32), the first whose
 * N is smallest (signed), and its Distance. 0 for an empty list.
 */
int32_t Line::PointListDistance(const Line& line, const Point* points, int32_t n)
{
    if (points == nullptr || n < 1)
        return 0;
    Point best = PixelsToFixed(points[0]);
    int64_t bestN = Offset(line, best);
    for (int32_t i = 1; i < n; ++i) {
        const Point q = PixelsToFixed(points[i]);
        const int64_t v = Offset(line, q);
        if (v < bestN) {
            bestN = v;
            best = q;
        }
    }
    return Distance(line, best);
}

/*
 * Line::MeanDistance: ((2 S + 1) / (2 n)) * 32 with S the sum of Distance over points[0..n-1]:
 * the mean squared distance in pixels^2 as a fixed-point value. 0 when n < 1.
 */
int32_t Line::MeanDistance(const Point* points, const Line& line, int32_t n)
{
    if (points == nullptr || n < 1)
        return 0;
    int64_t s = 0;
    for (int32_t i = 0; i < n; ++i)
        s += Distance(line, points[i]);
    return static_cast<int32_t>((2 * s + 1) / (2 * int64_t{n}) * 32);
}

/*
 * Line::Intersect: the intersection of a and b, computed about b's reference point. Returns 1
 * and leaves out untouched for parallel lines, lines of a kind other than 0 and 1, or a
 * degenerate pair of crossing kinds.
 */
int32_t Line::Intersect(const Line& a, const Line& b, Point& out)
{
    if ((a.kind != 0 && a.kind != 1) || (b.kind != 0 && b.kind != 1))
        return 1;
    int64_t s1, o1;
    InFrameOf(a, b, s1, o1);
    const int64_t s2 = b.slope, o2 = b.offset;
    int64_t x, y;
    if (a.kind == b.kind) {
        if (s2 == s1)
            return 1;
        // Both flat: solve for x; both steep: solve for y. The other coordinate follows from a.
        const int64_t t = DivideWide(32 * (o1 - o2), s2 - s1);
        const int64_t w = DivideWide(MulWrap(32, AddWrap(FixedMulWide(t, s1), o1)), 32768);
        if (a.kind == 0) {
            x = t;
            y = w;
        } else {
            y = t;
            x = w;
        }
    } else {
        // 2^25 - s1 s2 / 32
        const int64_t den = SubWrap(FixedMulWide(32768, 32768), FixedMulWide(s2, s1));
        if (den == 0)
            return 1;
        if (a.kind == 0) {
            y = DivideWide(MulWrap(32, AddWrap(FixedMulWide(32768, o1), FixedMulWide(o2, s1))), den);
            x = DivideWide(MulWrap(32, AddWrap(FixedMulWide(y, s2), o2)), 32768);
        } else {
            y = DivideWide(MulWrap(32, AddWrap(FixedMulWide(32768, o2), FixedMulWide(o1, s2))), den);
            x = DivideWide(MulWrap(32, AddWrap(FixedMulWide(y, s1), o1)), 32768);
        }
    }
    out.x = static_cast<int32_t>(AddWrap(x, b.ref.x));
    out.y = static_cast<int32_t>(AddWrap(y, b.ref.y));
    return 0;
}

/*
 * Line::Translate: moves the line by d in place: offset += 1024 d.y - slope d.x / 32 for a flat
 * line, 1024 d.x - slope d.y / 32 for others.
 */
void Line::Translate(Line& line, Point d)
{
    const int64_t shift = line.kind == 0 ? OffsetShift(line.slope, d.x, d.y) : OffsetShift(line.slope, d.y, d.x);
    line.offset = static_cast<int32_t>(AddWrap(line.offset, shift));
}

/*
 * Line::SetFromPoint: keeps kind, slope and ref and sets the offset so that the line passes
 * through p.
 */
void Line::SetFromPoint(Line& line, Point p)
{
    const Point d = p - line.ref;
    line.offset = static_cast<int32_t>(line.kind == 0 ? OffsetShift(line.slope, d.x, d.y)
                                                      : OffsetShift(line.slope, d.y, d.x));
}

/*
 * Line::Perpendicular: the line through p at right angles to line: the slope negated, flat and
 * steep exchanged (any kind but 0 becomes flat), ref kept.
 */
Line Line::Perpendicular(const Line& line, Point p)
{
    Line copy = line;
    copy.slope = SubWrap32(0, copy.slope);
    copy.kind = copy.kind == 0 ? 1 : 0;
    SetFromPoint(copy, p);
    return copy;
}

/*
 * Line::ClipToImage: the line's points on the first and last pixel column (flat line) or row
 * (steep line) of the current image, clipped with ClipSegment. True when the clip succeeds; on
 * failure a and b keep the unclipped points. False, with nothing written, for kind 2.
 */
bool Line::ClipToImage(const Line& line, Point& a, Point& b)
{
    const FilteredImage& image = CurrentImage();
    Point e[2];
    if (line.kind == 0) {
        const int64_t xs[2] = {-int64_t{line.ref.x}, 32 * int64_t{image.width} - line.ref.x - 32};
        for (int32_t i = 0; i < 2; ++i) {
            const int64_t y = DivideWide(AddWrap(FixedMulWide(xs[i], line.slope), line.offset), 1024);
            e[i] = Point{static_cast<int32_t>(xs[i]), static_cast<int32_t>(y)} + line.ref;
        }
    } else if (line.kind == 1) {
        const int64_t ys[2] = {-int64_t{line.ref.y}, 32 * int64_t{image.height} - line.ref.y - 32};
        for (int32_t i = 0; i < 2; ++i) {
            const int64_t x = DivideWide(AddWrap(FixedMulWide(ys[i], line.slope), line.offset), 1024);
            e[i] = Point{static_cast<int32_t>(x), static_cast<int32_t>(ys[i])} + line.ref;
        }
    } else {
        return false;
    }
    a = e[0];
    b = e[1];
    return ClipSegment(a, b) == 0;
}

/*
 * Line::IsBetween: true when p lies between a and b. For lines of one kind: the sides of p
 * differ (a point on one line and beside the other counts, a point on both does not). For a flat
 * and a steep line: the offsets of p from both lines along a's dependent axis (vertical when a is
 * flat, horizontal otherwise), measured about b's reference point, have different signs; false
 * when b's slope is 0.
 */
bool Line::IsBetween(const Line& a, const Line& b, Point p)
{
    if (a.kind == b.kind || ((a.kind != 0) && (b.kind != 0)))
        return Side(a, p) != Side(b, p);
    if (b.slope == 0)
        return false;
    int64_t s1, o1;
    InFrameOf(a, b, s1, o1);
    const int64_t s2 = b.slope, o2 = b.offset;
    const int64_t u = int64_t{p.x} - b.ref.x;
    const int64_t v = int64_t{p.y} - b.ref.y;
    int64_t e1, e2;
    if (a.kind == 0) {
        e1 = SubWrap(v, DivideWide(AddWrap(FixedMulWide(u, s1), o1), 1024));
        e2 = SubWrap(v, DivideWide(MulWrap(32, SubWrap(1024 * u, o2)), s2));
    } else {
        e1 = SubWrap(u, DivideWide(AddWrap(FixedMulWide(v, s1), o1), 1024));
        e2 = SubWrap(u, DivideWide(MulWrap(32, SubWrap(1024 * v, o2)), s2));
    }
    return Sign(e1) != Sign(e2);
}

/*
 * Line::IsNearlyParallel: true when the directions of a and b differ by less than angle whole
 * degrees; b's direction is turned round first when the two point apart.
 */
bool Line::IsNearlyParallel(const Line& a, const Line& b, int32_t angle)
{
    const Point va = Direction(b);
    Point vb = Direction(a);
    if (DivideWide(int64_t{va.x} * vb.x + int64_t{va.y} * vb.y, 32) < 0)
        vb = Point{} - vb;
    return VectorsWithinAngle(va, vb, angle);
}

/*
 * Line::FitLeastSquares: least-squares line through points[0..n-1] about ref. y is fitted on x
 * (kind 0) when the points spread more along x, x on y (kind 1) otherwise. The sums of squares
 * and products are double-precision sums of exact 64-bit products; both quotients are truncated
 * toward zero. Returns 1, out untouched, when n < 2 or all points are equal.
 */
int32_t Line::FitLeastSquares(const Point* points, int32_t n, Point ref, Line& out)
{
    if (points == nullptr || n < 2)
        return 1;
    int64_t sx = 0, sy = 0;
    double sxx = 0, syy = 0, sxy = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int64_t dx = int64_t{points[i].x} - ref.x;
        const int64_t dy = int64_t{points[i].y} - ref.y;
        sx += dx;
        sy += dy;
        // The differences are exact doubles, so each product is the 64-bit product rounded once,
        // as its conversion would be, without overflowing for points 2^32 apart.
        const double fx = static_cast<double>(dx), fy = static_cast<double>(dy);
        sxx += fx * fx;
        syy += fy * fy;
        sxy += fx * fy;
    }
    const double dn = n;
    const double fsx = static_cast<double>(sx), fsy = static_cast<double>(sy);
    const double cxx = dn * sxx - fsx * fsx;
    const double cyy = dn * syy - fsy * fsy;
    const double cxy = dn * sxy - fsx * fsy;
    int64_t m, offset;
    int32_t kind;
    if (std::fabs(cyy) < std::fabs(cxx)) {
        kind = 0;
        m = TruncToInt64(cxy * 1024.0 / cxx);
        offset = TruncToInt64((1024.0 * static_cast<double>(sy) - static_cast<double>(m) * static_cast<double>(sx)) / dn);
    } else {
        if (cyy == 0)
            return 1;
        kind = 1;
        m = TruncToInt64(cxy * 1024.0 / cyy);
        offset = TruncToInt64((1024.0 * static_cast<double>(sx) - static_cast<double>(m) * static_cast<double>(sy)) / dn);
    }
    StoreFit(kind, m, offset, ref, out);
    return 0;
}

/*
 * Line::FitIntegerSums: the fit of FitLeastSquares with exact 64-bit integer sums and DivideWide
 * quotients; it can differ from it by one unit of slope or offset.
 */
int32_t Line::FitIntegerSums(const Point* points, int32_t n, Point ref, Line& out)
{
    if (points == nullptr || n < 2)
        return 1;
    int64_t sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int64_t dx = int64_t{points[i].x} - ref.x;
        const int64_t dy = int64_t{points[i].y} - ref.y;
        sx += dx;
        sy += dy;
        // Wrapping products: the covariances below come out exact whenever they fit, even when
        // the sums of squares of points far from ref do not.
        sxx = AddWrap(sxx, MulWrap(dx, dx));
        syy = AddWrap(syy, MulWrap(dy, dy));
        sxy = AddWrap(sxy, MulWrap(dx, dy));
    }
    const int64_t cxx = SubWrap(MulWrap(n, sxx), MulWrap(sx, sx));
    const int64_t cyy = SubWrap(MulWrap(n, syy), MulWrap(sy, sy));
    const int64_t cxy = SubWrap(MulWrap(n, sxy), MulWrap(sx, sy));
    int64_t m, offset;
    int32_t kind;
    if (Abs64(cyy) < Abs64(cxx)) {
        kind = 0;
        m = DivideWide(MulWrap(cxy, 1024), cxx);
        offset = DivideWide(SubWrap(MulWrap(1024, sy), MulWrap(m, sx)), n);
    } else {
        if (cyy == 0)
            return 1;
        kind = 1;
        m = DivideWide(MulWrap(cxy, 1024), cyy);
        offset = DivideWide(SubWrap(MulWrap(1024, sx), MulWrap(m, sy)), n);
    }
    StoreFit(kind, m, offset, ref, out);
    return 0;
}

}  // namespace Velmora::Ocr
