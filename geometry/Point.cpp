#include "geometry/Point.h"

#include <cmath>
#include <cstdlib>

#include "geometry/BilinearSample.h"
#include "geometry/GeometryWork.h"
#include "geometry/SineTable.h"

namespace Velmora::Ocr {

namespace {

constexpr int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

}  // namespace

/*
 * ScalePoint: each coordinate of p becomes FixedMul(coordinate, f), in place.
 */
void ScalePoint(Point& p, int32_t f)
{
    p.x = FixedMul(p.x, f);
    p.y = FixedMul(p.y, f);
}

/*
 * CrossProduct: FixedMul(a.x, b.y) - FixedMul(a.y, b.x); each product is truncated on its own.
 */
int32_t CrossProduct(Point a, Point b)
{
    return SubWrap32(FixedMul(a.x, b.y), FixedMul(a.y, b.x));
}

/*
 * VectorLengthSquared: (x^2 + y^2) / 32 toward zero, in 64 bits.
 */
int64_t VectorLengthSquared(Point v)
{
    return SumOfSquaresOver32(v.x, v.y);
}

/*
 * PointDistanceSquared: |p - q|^2 / 32 toward zero, the differences formed in 64 bits.
 */
int64_t PointDistanceSquared(Point p, Point q)
{
    return SumOfSquaresOver32(int64_t{p.x} - q.x, int64_t{p.y} - q.y);
}

/*
 * MaxNorm: max(|x|, |y|). The magnitude of INT32_MIN wraps to itself.
 */
int32_t MaxNorm(Point v)
{
    const int64_t m = Abs64(v.x) > Abs64(v.y) ? Abs64(v.x) : Abs64(v.y);
    return static_cast<int32_t>(m);
}

/*
 * VectorLength: trunc(sqrt(((x^2 + y^2) / 32) * 0.03125) * 32) in double precision: the length
 * in 1/32 pixel, the squared length truncated once before the root. A length beyond the 32-bit
 * range (a vector near the corners of the coordinate range) saturates.
 */
int32_t VectorLength(Point v)
{
    const double q = static_cast<double>(SumOfSquaresOver32(v.x, v.y));
    const double length = std::sqrt(q * 0.03125) * 32.0;
    if (length >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(length);
}

/*
 * LineIntersection: the point where the line through a and b meets the line through c and d,
 * that is b + u * s / den with u = a - b, w = d - c, den = u x w and s = (c - b) x w, each
 * coordinate divided toward zero once. Returns 1 and leaves out untouched for parallel lines.
 */
int32_t LineIntersection(Point a, Point b, Point c, Point d, Point& out)
{
    const int64_t ux = int64_t{a.x} - b.x, uy = int64_t{a.y} - b.y;
    const int64_t wx = int64_t{d.x} - c.x, wy = int64_t{d.y} - c.y;
    const int64_t den = SubWrap(MulWrap(ux, wy), MulWrap(uy, wx));
    if (den == 0)
        return 1;
    const int64_t s = SubWrap(MulWrap(int64_t{c.x} - b.x, wy), MulWrap(int64_t{c.y} - b.y, wx));
    out.x = static_cast<int32_t>(DivideWide(AddWrap(MulWrap(b.x, den), MulWrap(s, ux)), den));
    out.y = static_cast<int32_t>(DivideWide(AddWrap(MulWrap(b.y, den), MulWrap(s, uy)), den));
    return 0;
}

/*
 * RotateVector: v turned by a whole number of degrees, a positive angle turning +x toward +y:
 * ((x C - y S) / 32768, (x S + y C) / 32768) toward zero, C and S from the sine table.
 */
Point RotateVector(Point v, int32_t angle)
{
    const int64_t c = CosDegrees(angle);
    const int64_t s = SinDegrees(angle);
    return {static_cast<int32_t>(DivideWide(int64_t{v.x} * c - int64_t{v.y} * s, 32768)),
            static_cast<int32_t>(DivideWide(int64_t{v.x} * s + int64_t{v.y} * c, 32768))};
}

/*
 * DirectionStep: per coordinate FixedDiv(FixedMul(second, t) + FixedMul(n - t, first), n), the
 * point that runs from first (t = 0) to second (t = n), t and n in fixed point. Returns 1 and
 * writes nothing when n < 1.
 */
int32_t DirectionStep(Point first, Point second, int32_t t, int32_t n, Point& out)
{
    if (n < 1)
        return 1;
    const int32_t rest = SubWrap32(n, t);
    out.x = FixedDiv(AddWrap32(FixedMul(second.x, t), FixedMul(rest, first.x)), n);
    out.y = FixedDiv(AddWrap32(FixedMul(second.y, t), FixedMul(rest, first.y)), n);
    return 0;
}

/*
 * ExtendAlongDirection: the vector along v whose major coordinate (x on a tie) has magnitude |len|
 * and the sign of v's coordinate times the sign of len; the minor coordinate follows in
 * proportion through FixedMul and FixedDiv. Returns 1 and writes (0, 0) for the zero vector.
 */
int32_t ExtendAlongDirection(Point v, int32_t len, Point& out)
{
    if (Abs64(v.x) >= Abs64(v.y)) {
        if (v.x == 0) {
            out = Point{};
            return 1;
        }
        const int32_t x = v.x > 0 ? len : SubWrap32(0, len);
        out = {x, FixedDiv(FixedMul(x, v.y), v.x)};
    } else {
        const int32_t y = v.y > 0 ? len : SubWrap32(0, len);
        out = {FixedDiv(FixedMul(v.x, y), v.y), y};
    }
    return 0;
}

/*
 * ReversePoints: reverses points[0..n-1] in place (n / 2 exchanges); nothing for n < 2.
 */
void ReversePoints(Point* points, int32_t n)
{
    if (points == nullptr)
        return;
    for (int32_t i = 0, j = n - 1; i < j; ++i, --j) {
        const Point t = points[i];
        points[i] = points[j];
        points[j] = t;
    }
}

/*
 * ClipSegment: clips the line (not the segment) through p0 and p1 to the current image.
 * Points inside the image are kept; an end outside becomes the nearer of the two border
 * crossings of the line (the second on a tie), and when both ends are outside they take one
 * crossing each. The crossings are tried on the left, right, top and bottom borders in that
 * order; when more than two lie inside, the second is the one farthest from the first.
 * Returns 1 and changes nothing when fewer than two crossings lie inside the image.
 */
int32_t ClipSegment(Point& p0, Point& p1)
{
    const bool in0 = PointInImage(p0);
    const bool in1 = PointInImage(p1);
    if (in0 && in1)
        return 0;
    const FilteredImage& image = CurrentImage();
    const int32_t X = static_cast<int32_t>(32 * int64_t{image.width} - 32);
    const int32_t Y = static_cast<int32_t>(32 * int64_t{image.height} - 32);
    const Point borders[4][2] = {
        {{0, Y}, {0, 0}},  // left
        {{X, 0}, {X, Y}},  // right
        {{0, 0}, {X, 0}},  // top
        {{X, Y}, {0, Y}},  // bottom
    };
    Point e[4];
    int32_t count = 0;
    for (const auto& border : borders) {
        Point hit{-32, -32};
        LineIntersection(p1, p0, border[0], border[1], hit);
        if (PointInImage(hit))
            e[count++] = hit;
    }
    if (count < 2)
        return 1;
    if (count > 2) {
        int64_t far = PointDistanceSquared(e[0], e[1]);
        for (int32_t i = 2; i < count; ++i) {
            const int64_t d = PointDistanceSquared(e[0], e[i]);
            if (d > far) {
                far = d;
                e[1] = e[i];
            }
        }
    }
    int32_t taken = -1;
    if (!in0) {
        taken = PointDistanceSquared(p0, e[0]) < PointDistanceSquared(p0, e[1]) ? 0 : 1;
        p0 = e[taken];
    }
    if (in1)
        return 0;
    if (taken < 0)
        p1 = PointDistanceSquared(p1, e[0]) < PointDistanceSquared(p1, e[1]) ? e[0] : e[1];
    else
        p1 = e[1 - taken];
    return 0;
}

/*
 * ClipSegmentPixels: ClipSegment for two points in whole pixels: both are scaled by 32, clipped,
 * and divided by 32 toward zero. The points are untouched on failure.
 */
int32_t ClipSegmentPixels(Point& p0, Point& p1)
{
    Point a = PixelsToFixed(p0), b = PixelsToFixed(p1);
    if (ClipSegment(a, b) != 0)
        return 1;
    p0 = FixedToPixels(a);
    p1 = FixedToPixels(b);
    return 0;
}

/*
 * VectorAngle: the angle between a and b in degrees * 32 (0..5760), truncated toward zero.
 * The squared lengths and the dot product are divided by 32 first; 0 when either vector is too
 * short for that to leave a length. For vectors a few 1/32 pixel long the truncated squares can
 * put the cosine beyond 1 in magnitude; it is clamped to [-1, 1] before the arc cosine.
 */
int32_t VectorAngle(Point a, Point b)
{
    const int64_t qa = SumOfSquaresOver32(a.x, a.y);
    const int64_t qb = SumOfSquaresOver32(b.x, b.y);
    const int64_t qd =
        DivideWide(AddWrap(int64_t{a.x} * b.x, int64_t{a.y} * b.y), 32);
    const double p = (static_cast<double>(qb) * 0.03125) * (static_cast<double>(qa) * 0.03125);
    if (!(p > 0.0))
        return 0;
    const double r = std::sqrt(p);
    if (!(r > 0.0))
        return 0;
    double c = static_cast<double>(qd) * 0.03125 / r;
    if (c > 1.0)
        c = 1.0;
    else if (c < -1.0)
        c = -1.0;
    return static_cast<int32_t>(std::acos(c) * 180.0 / 3.14159265 * 32.0);
}

/*
 * VectorsWithinAngle: true when a and b, taken with their orientation, are less than |angle|
 * whole degrees apart: cos(angle) * |a| * |b| < a . b, compared in 64 bits. Opposed vectors are
 * never within the angle; false when either vector has no length.
 */
bool VectorsWithinAngle(Point a, Point b, int32_t angle)
{
    const int64_t d = DivideWide(AddWrap(int64_t{a.x} * b.x, int64_t{a.y} * b.y), 32);
    const int32_t p = FixedMul(VectorLength(a), VectorLength(b));
    if (p == 0)
        return false;
    const int64_t c = CosDegrees(angle);
    return c * p < MulWrap(d, 32768);
}

/*
 * PointInImage: true when p (1/32 pixel) lies on a pixel of the current image.
 */
bool PointInImage(Point p)
{
    const FilteredImage& image = CurrentImage();
    return p.x >= 0 && p.y >= 0 && p.x / 32 < image.width && p.y / 32 < image.height;
}

/*
 * SampleBilinear: the grey value of the current image at p (1/32 pixel), interpolated between
 * the four pixels around it in 1/32 steps and read through the image's element. In the last row
 * or column the nearest pixel is read instead. Positions left of or above the image (including
 * those less than one pixel outside) and positions beyond it read 0.
 */
int32_t SampleBilinear(Point p)
{
    return SampleBilinear(CurrentImage(), p);
}

/*
 * EdgeContrastAt: the pixel at (x, y) sharpened across the direction in which the grey changes
 * most. Four gradients of the 3 x 3 neighbourhood (across x, across y and both diagonals) weight
 * four sharpened values 3e - (two opposite neighbours); the weighted mean is truncated toward zero
 * and clamped to 0..255. On the image's outermost pixels, and on a flat neighbourhood, the pixel
 * itself; outside the image 0. All reads go through the image's element.
 */
int32_t EdgeContrastAt(int32_t x, int32_t y)
{
    const FilteredImage& image = CurrentImage();
    if (x - 1 < 0 || x + 1 >= image.width || y - 1 < 0 || y + 1 >= image.height)
        return FilteredImage::GetPixel(image, x, y);
    auto px = [&image](int32_t u, int32_t v) { return FilteredImage::GetPixel(image, u, v); };
    const int32_t a = px(x - 1, y - 1), b = px(x, y - 1), c = px(x + 1, y - 1);
    const int32_t d = px(x - 1, y), e = px(x, y), f = px(x + 1, y);
    const int32_t g = px(x - 1, y + 1), h = px(x, y + 1), i = px(x + 1, y + 1);
    const int32_t gx = std::abs((c + f + i) - (a + d + g));
    const int32_t gy = std::abs((g + h + i) - (a + b + c));
    const int32_t gd = std::abs((a + b + d) - (e + f + h));
    const int32_t ga = std::abs((b + c + f) - (d + g + h));
    const int32_t sum = gx + gy + gd + ga;
    if (sum == 0)
        return e;
    const int32_t H = 3 * e - d - f, V = 3 * e - b - h, D = 3 * e - a - i, A = 3 * e - c - g;
    int32_t v = (H * gx + V * gy + D * gd + A * ga) / sum;
    if (v < 0)
        v = 0;
    else if (v > 255)
        v = 255;
    return v;
}

/*
 * PointInTriangle: true when p lies inside or on the triangle a, b, c: each of the cross products
 * (b - a) x (p - a), (c - b) x (p - b), (a - c) x (p - c) is at most 0. With y growing downward
 * this accepts triangles whose corners run clockwise on the screen.
 */
bool PointInTriangle(Point p, Point a, Point b, Point c)
{
    auto cross = [](Point from, Point to, Point q) {
        return SubWrap(MulWrap(int64_t{to.x} - from.x, int64_t{q.y} - from.y),
                       MulWrap(int64_t{to.y} - from.y, int64_t{q.x} - from.x));
    };
    return cross(a, b, p) <= 0 && cross(b, c, p) <= 0 && cross(c, a, p) <= 0;
}

/*
 * PointFToFixed: a point in pixels to 1/32 pixel, each coordinate times 32 truncated toward zero
 * (values beyond the 32-bit range saturate, NaN gives 0).
 */
Point PointFToFixed(PointF q)
{
    auto fix = [](float v) -> int32_t {
        const double s = static_cast<double>(v) * 32.0;
        if (!(s == s))
            return 0;
        if (s >= 2147483647.0)
            return INT32_MAX;
        if (s <= -2147483648.0)
            return INT32_MIN;
        return static_cast<int32_t>(s);
    };
    return {fix(q.x), fix(q.y)};
}

/*
 * RotatePointF: q turned about the origin by an angle in degrees (r = degrees * pi / 180):
 * (x cos r - y sin r, x sin r + y cos r), computed in double precision.
 */
PointF RotatePointF(PointF q, double degrees)
{
    const double r = degrees * 3.141592653589793 / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    return {static_cast<float>(q.x * c - q.y * s), static_cast<float>(q.x * s + q.y * c)};
}

}  // namespace Velmora::Ocr
