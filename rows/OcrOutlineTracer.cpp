#include "rows/OcrOutlineTracer.h"

#include <algorithm>
#include <cstddef>

#include "geometry/FilteredImage.h"
#include "geometry/GeometryWork.h"
#include "geometry/OcrThresholdGrid.h"
#include "rows/OcrLineFinder.h"

namespace Velmora::Ocr {

namespace {

constexpr int32_t kMaxReach = 100;        // farthest a walk may go from its start, pixels
constexpr int32_t kTurnLimit = 5;         // turns in a row that end a walk
constexpr int32_t kMinClosingPoints = 50; // a walk can close only past this many points
constexpr int32_t kCheckStride = 8;       // spacing of the samples of one check
constexpr int32_t kMinSpread = 10;        // pixels the samples must span in x or in y
constexpr int32_t kClosingAngle = 90;     // degrees between the first and the last heading

}  // namespace

/*
 * OcrOutlineTracer::OcrOutlineTracer: every field and point cleared; the line finder (may be
 * null: no line is ever met) is kept for the line-cut traces.
 */
OcrOutlineTracer::OcrOutlineTracer(OcrLineFinder* finder) : lineFinder(finder) {}

/*
 * OcrOutlineTracer::Start: keeps the owner's search region and clears the state of the last
 * trace: reversed, closed, count, sinceCheck and hitLine 0, top (0, INT32_MAX), bottom (0, 0).
 */
void OcrOutlineTracer::Start(const Quad& searchRegion)
{
    region = searchRegion;
    reversed = 0;
    closed = 0;
    hitLine = 0;
    ResetCounters();
}

/*
 * OcrOutlineTracer::ResetCounters: no points held, the small-area counter 0, and the topmost and
 * bottommost sampled points back to (0, INT32_MAX) and (0, 0).
 */
void OcrOutlineTracer::ResetCounters()
{
    count = 0;
    sinceCheck = 0;
    top = {0, 2147483647};
    bottom = {0, 0};
}

/*
 * OcrOutlineTracer::Trace: traces the blob touched by the walk from start with the first heading
 * direction (a unit step, pixels); polarity 0 traces dark blobs, 1 light ones. Returns 0 when the
 * contour closed in the expected sense, or, in line mode, when a walk stopped at the chosen line
 * and the walk the other way from the start brought the two halves above 50 points; 1 otherwise.
 * The points stay in place either way until the next trace.
 */
int32_t OcrOutlineTracer::Trace(Point start, Point direction, const OcrThresholdGrid& grid, uint8_t polarity)
{
    // The other-way walk of a line-cut trace ends with reversed set; a trace that follows it
    // with lineMode switched off must not start reversed, so reversed is cleared in every mode.
    if (lineMode != 0)
        hitLine = 0;
    reversed = 0;
    ResetCounters();
    if (Walk(start, direction, grid, polarity) != 0)
        return 1;
    if (lineMode != 0 && hitLine != 0) {
        hitLine = 0;
        reversed = 1;
        ReversePoints(points, count);
        if (Walk(start, direction, grid, polarity) != 0)
            return 1;
        if (count <= kMinClosingPoints)
            return 1;
        closed = 1;
    }
    return closed == 1 ? 0 : 1;
}

/*
 * OcrOutlineTracer::Walk: one walk from S with heading D, keeping the background on the walker's
 * left (on its right while reversed) and adding every ink pixel it steps on. Returns 1 when the
 * walk reaches more than 100 pixels from S, a tested pixel leaves the image, it turns five times
 * in a row the same way, or a point cannot be added; otherwise the result of CloseContour once the
 * walk is back at its start (closed tells the sense) or, in line mode, once it meets the chosen
 * line (hitLine 1).
 */
int32_t OcrOutlineTracer::Walk(Point s, Point d, const OcrThresholdGrid& grid, uint8_t polarity)
{
    const bool singleCell = grid.cellsX == 1 && grid.cellsY == 1;
    const int32_t fixedThreshold = singleCell ? grid.ThresholdAt(s) : 0;
    const FilteredImage& image = CurrentImage();
    const bool inverted = polarity == 1;
    const SmallKernel& kernel = image.kernel;
    // Ink: the value (EdgeContrastAt with useContrast, else the pixel through the image's
    // element) below its threshold, the comparison inverted for polarity 1; a one-cell grid's
    // threshold at the start serves every pixel. Only pixels inside the image are read. The
    // common cases, plain pixels with one threshold or a grid, get walks of their own.
    if (useContrast == 0 && (kernel.shape == 0 || kernel.count <= 1)) {
        const uint8_t* pixels = image.pixels;
        const size_t stride = static_cast<size_t>(image.stride);
        auto pixel = [=](Point x) {
            return int32_t{pixels[static_cast<size_t>(x.y) * stride + static_cast<size_t>(x.x)]};
        };
        if (singleCell)
            return Steps(s, d, image, [&](Point x) { return (pixel(x) < fixedThreshold) != inverted; });
        OcrThresholdCursor cursor(grid);
        return Steps(s, d, image, [&](Point x) { return (pixel(x) < cursor.At(x)) != inverted; });
    }
    const bool contrast = useContrast != 0;
    OcrThresholdCursor cursor(grid);
    return Steps(s, d, image, [&](Point x) {
        const int32_t value = contrast ? EdgeContrastAt(x.x, x.y) : FilteredImage::GetPixel(image, x.x, x.y);
        const int32_t t = singleCell ? fixedThreshold : cursor.At(x);
        return (value < t) != inverted;
    });
}

/*
 * OcrOutlineTracer::Steps: the steps of one walk from S with heading D, isInk(x) telling ink for
 * pixels inside the image (see Walk).
 */
template <class IsInk>
int32_t OcrOutlineTracer::Steps(Point s, Point d, const FilteredImage& image, const IsInk& isInk)
{
    Point d2 = reversed != 0 ? Point{d.x - d.y, d.x + d.y} : Point{d.x + d.y, d.y - d.x};
    const bool useLine = lineMode != 0 && lineFinder != nullptr;
    // The pixels a step may reach: inside the image and at most the reach from S in x and in y.
    const int64_t reachX0 = std::max<int64_t>(0, int64_t{s.x} - kMaxReach);
    const int64_t reachX1 = std::min<int64_t>(int64_t{image.width} - 1, int64_t{s.x} + kMaxReach);
    const int64_t reachY0 = std::max<int64_t>(0, int64_t{s.y} - kMaxReach);
    const int64_t reachY1 = std::min<int64_t>(int64_t{image.height} - 1, int64_t{s.y} + kMaxReach);
    auto reachable = [&](Point a) {
        return a.x >= reachX0 && a.x <= reachX1 && a.y >= reachY0 && a.y <= reachY1;
    };
    Point p = s;
    int32_t c1 = 0;  // left turns since the last right turn
    int32_t c2 = 0;  // right turns in a row
    int32_t t1 = 0;
    int32_t t2 = 0;
    for (;;) {
        const Point a = p + d;
        const Point b = p + d2;
        if (!reachable(a) || !FilteredImage::Contains(image, b.x, b.y))
            return 1;
        if (isInk(a)) {
            c2 = 0;
            if (Append(a) != 0)
                return 1;
            if (isInk(b)) {
                if (Append(b) != 0)
                    return 1;
                p = b;
                d = reversed != 0 ? Point{-d.y, d.x} : Point{d.y, -d.x};
                d2 = reversed != 0 ? Point{-d2.y, d2.x} : Point{d2.y, -d2.x};
                ++c1;
                ++t1;
                if (c1 >= kTurnLimit)
                    return 1;
            } else {
                p = a;
            }
        } else {
            d = reversed != 0 ? Point{d.y, -d.x} : Point{-d.y, d.x};
            d2 = reversed != 0 ? Point{d2.y, -d2.x} : Point{-d2.y, d2.x};
            ++c2;
            ++t2;
            c1 = 0;
            if (c2 >= kTurnLimit)
                return 1;
        }
        if (useLine && lineFinder->IsNearChosenLine(p)) {
            hitLine = 1;
            return CloseContour();
        }
        if (count > kMinClosingPoints) {
            const int32_t dist = MaxNorm(p - points[0]);
            const bool back = dist == 0 || (dist <= 2 && (t1 >= kTurnLimit || t2 >= kTurnLimit));
            const int32_t n = count;
            if (back && VectorsWithinAngle(PixelsToFixed(points[3] - points[0]),
                                           PixelsToFixed(points[n - 1] - points[n - 4]), kClosingAngle)) {
                if (useLine)
                    lineFinder->ChooseLineAlongContour(points, count);
                closed = t1 < t2 ? 1 : 0;
                return CloseContour();
            }
        }
    }
}

/*
 * OcrOutlineTracer::AddPoint: appends p. Returns 1 when 700 points are held, or when the 16
 * points sampled every 8 over the last 128 span less than 10 pixels in both x and y (the walk is
 * circling in place); the samples also update the topmost and bottommost points. Else 0.
 * A point equal to the last one held is not added again (returns 0): the other-way walk of a
 * line-cut trace steps first onto the pixel the first walk started on, and a repeated point
 * would be a zero step that no chain-coded contour accepts.
 */
int32_t OcrOutlineTracer::AddPoint(Point p)
{
    return Append(p);
}

/*
 * OcrOutlineTracer::CheckSpread: the small-area check of AddPoint, due every 128 points:
 * sinceCheck back to 0, the topmost and bottommost points updated from the 16 samples; 1 when
 * they span less than 10 pixels in both x and y.
 */
int32_t OcrOutlineTracer::CheckSpread()
{
    sinceCheck = 0;
    int32_t minX = points[count - kCheckInterval].x;
    int32_t maxX = minX;
    int32_t minY = points[count - kCheckInterval].y;
    int32_t maxY = minY;
    for (int32_t i = count - kCheckInterval; i < count; i += kCheckStride) {
        const Point q = points[i];
        if (q.y > bottom.y)
            bottom = q;
        if (q.y < top.y)
            top = q;
        minX = q.x < minX ? q.x : minX;
        maxX = q.x > maxX ? q.x : maxX;
        minY = q.y < minY ? q.y : minY;
        maxY = q.y > maxY ? q.y : maxY;
    }
    return maxX - minX < kMinSpread && maxY - minY < kMinSpread ? 1 : 0;
}

/*
 * OcrOutlineTracer::CloseContour: repeats the first two points after the last (count unchanged).
 * Returns 0; 1 when there is no room for them.
 */
int32_t OcrOutlineTracer::CloseContour()
{
    if (count < 0 || count + 1 >= kMaxPoints + 2)
        return 1;
    points[count] = points[0];
    points[count + 1] = points[1];
    return 0;
}

/*
 * OcrOutlineTracer::Area: the area of the closed polygon of the traced points in square pixels,
 * |sum of x(i+1) * (y(i+2) - y(i)) over i = 0..count-1| / 2 (truncated), reading the two repeated
 * points after the last; 0 for fewer than 3 or more than 700 points.
 */
int32_t OcrOutlineTracer::Area() const
{
    if (count < 3 || count > kMaxPoints)
        return 0;
    int64_t sum = 0;
    for (int32_t i = 0; i < count; ++i)
        sum += int64_t{points[i + 1].x} * (int64_t{points[i + 2].y} - points[i].y);
    if (sum < 0)
        sum = -sum;
    return static_cast<int32_t>(sum / 2);
}

}  // namespace Velmora::Ocr
