#include "chars/OcrContour.h"

namespace Velmora::Ocr {

namespace {

// Step vectors of the eight compass codes, in 1/32 pixel.
constexpr Point kDirections[8] = {{0, -32}, {32, -32}, {32, 0},  {32, 32},
                                  {0, 32},  {-32, 32}, {-32, 0}, {-32, -32}};

// The read-back step of stored code i.
Point StepOf(const OcrContour& c, int32_t i)
{
    return DirectionCodeVector(RotateDirectionCode(c.rotation, c.codes[i]));
}

// codeCount limited to what the code array holds.
int32_t StoredCodes(const OcrContour& c)
{
    return c.codeCount < 0 ? 0 : c.codeCount > OcrContour::kMaxCodes ? OcrContour::kMaxCodes : c.codeCount;
}

}  // namespace

/*
 * OcrContour::Reset: clears the point and code counts, polarity, the extreme points and their
 * count, last, step and rotation; start, the codes, recordCodes and area keep their values.
 */
void OcrContour::Reset()
{
    pointCount = 0;
    codeCount = 0;
    polarity = 0;
    extremeCount = 0;
    top = right = bottom = left = Point{};
    last = Point{};
    step = Point{};
    rotation = 0;
}

/*
 * OcrContour::AddPoint: tracks the extremes, then takes the point: the first one becomes start;
 * after that, with recordCodes 1, the step from the previous point is stored as a direction code.
 * Returns 0; returns 1, without counting the point, when that step is not a unit step or 700 codes
 * are held.
 */
int32_t OcrContour::AddPoint(Point point)
{
    UpdateExtremes(point);
    if (pointCount == 0) {
        start = point;
    } else if (recordCodes == 1) {
        const int64_t dx = int64_t{point.x} - last.x;
        const int64_t dy = int64_t{point.y} - last.y;
        uint8_t code = 0;
        if (dx < -1 || dx > 1 || dy < -1 || dy > 1)
            return 1;
        step = Point{static_cast<int32_t>(dx), static_cast<int32_t>(dy)};
        if (StepToDirectionCode(step, code) != 0 || codeCount < 0 || codeCount >= kMaxCodes)
            return 1;
        codes[codeCount++] = code;
        lastCode = code;
    }
    ++pointCount;
    last = point;
    return 0;
}

/*
 * OcrContour::CopyFrom: copies every field.
 */
void OcrContour::CopyFrom(const OcrContour& source)
{
    *this = source;
}

/*
 * OcrContour::Centroid: the mean of start and of the point reached after each stored code (the
 * codes turned by rotation), in 1/32 pixel: start times 32, each coordinate of the sum divided by
 * codeCount + 1 toward zero. Returns out.
 */
Point& OcrContour::Centroid(Point& out) const
{
    const int32_t n = StoredCodes(*this);
    int64_t px = int64_t{start.x} * 32;
    int64_t py = int64_t{start.y} * 32;
    int64_t sx = px;
    int64_t sy = py;
    for (int32_t i = 0; i < n; ++i) {
        const Point s = StepOf(*this, i);
        px += s.x;
        py += s.y;
        sx += px;
        sy += py;
    }
    out = Point{static_cast<int32_t>(sx / (n + 1)), static_cast<int32_t>(sy / (n + 1))};
    return out;
}

/*
 * OcrContour::ExtremeBox: the axis-parallel box {left.x, top.y, right.x, bottom.y} of the
 * extreme points, whole pixels, start 0.
 */
Quad OcrContour::ExtremeBox() const
{
    return QuadFromCorners(Point{left.x, top.y}, Point{right.x, bottom.y});
}

/*
 * OcrContour::BoxArea: QuadArea of the extreme-point box taken to 1/32 pixel (whole pixels^2), or
 * -1 when the area cannot be formed.
 */
int32_t OcrContour::BoxArea() const
{
    int32_t a = 0;
    return QuadArea(QuadToFixed(ExtremeBox()), a) == 0 ? a : -1;
}

/*
 * OcrContour::BoxesOverlap: true when the centre of either contour's box (1/32 pixel) lies inside
 * the other's box (PointInQuad).
 */
bool OcrContour::BoxesOverlap(const OcrContour& a, const OcrContour& b)
{
    const Quad qa = QuadToFixed(a.ExtremeBox());
    const Quad qb = QuadToFixed(b.ExtremeBox());
    return PointInQuad(qb, QuadCentre(qa)) || PointInQuad(qa, QuadCentre(qb));
}

/*
 * OcrContour::UpdateExtremes: the first point sets all four extremes; later a point left of left
 * replaces left, else one right of right replaces right; then one above top replaces top, else one
 * below bottom replaces bottom (strictly: the first of equal points stays). Counts every point.
 */
void OcrContour::UpdateExtremes(Point point)
{
    if (extremeCount == 0) {
        top = right = bottom = left = point;
    } else {
        if (point.x < left.x)
            left = point;
        else if (point.x > right.x)
            right = point;
        if (point.y < top.y)
            top = point;
        else if (point.y > bottom.y)
            bottom = point;
    }
    ++extremeCount;
}

/*
 * StepToDirectionCode: the code of one of the eight unit steps (up 0, up-right 32, ... up-left
 * 224) and 0; 1 for any other step, the zero step included (code untouched).
 */
int32_t StepToDirectionCode(Point step, uint8_t& code)
{
    // Codes by (dy + 1) * 3 + (dx + 1); the zero step has none.
    constexpr int32_t kCodes[9] = {224, 0, 32, 192, -1, 64, 160, 128, 96};
    if (step.x < -1 || step.x > 1 || step.y < -1 || step.y > 1)
        return 1;
    const int32_t c = kCodes[(step.y + 1) * 3 + step.x + 1];
    if (c < 0)
        return 1;
    code = static_cast<uint8_t>(c);
    return 0;
}

/*
 * RotateDirectionCode: code + (d * 256) / 360 modulo 256, d the degrees brought into 0..359.
 */
uint8_t RotateDirectionCode(int32_t degrees, uint8_t code)
{
    int32_t d = degrees % 360;
    if (d < 0)
        d += 360;
    return static_cast<uint8_t>((code + d * 256 / 360) & 255);
}

/*
 * DirectionCodeVector: the step vector of a code in 1/32 pixel: with k = code / 32 and
 * f = code mod 32, (table[k] * (32 - f) + table[k + 1] * f) / 32 per coordinate toward zero, the
 * compass vector at multiples of 32 and linear in between.
 */
Point DirectionCodeVector(uint8_t code)
{
    const int32_t k = code / 32;
    const int32_t f = code % 32;
    const Point a = kDirections[k];
    const Point b = kDirections[(k + 1) & 7];
    return Point{(a.x * (32 - f) + b.x * f) / 32, (a.y * (32 - f) + b.y * f) / 32};
}

/*
 * SampleContour: the contour's codeCount + 1 points as floats in pixels: start, then each point
 * moved from the previous one by its step / 32. Returns 0; returns 1 with out.count 0 when the
 * points would pass 700 (or the code count is negative).
 */
int32_t SampleContour(const OcrContour& contour, ContourPolygon& out)
{
    out.reserved = 0;
    if (contour.codeCount < 0 || contour.codeCount + 1 > OcrContour::kMaxCodes) {
        out.count = 0;
        return 1;
    }
    out.count = contour.codeCount + 1;
    out.points[0][0] = static_cast<float>(contour.start.x);
    out.points[0][1] = static_cast<float>(contour.start.y);
    for (int32_t i = 1; i < out.count; ++i) {
        const Point s = StepOf(contour, i - 1);
        out.points[i][0] = out.points[i - 1][0] + static_cast<float>(s.x) / 32.0f;
        out.points[i][1] = out.points[i - 1][1] + static_cast<float>(s.y) / 32.0f;
    }
    return 0;
}

}  // namespace Velmora::Ocr
