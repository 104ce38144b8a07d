#include "rows/OcrLineDetector.h"

namespace Velmora::Ocr {

namespace {

bool Reached(const OcrTimeLimit* limit)
{
    return limit != nullptr && limit->limit >= 0.0 && limit->IsExpired();
}

// (a (N - t) + b t) / N per coordinate, truncated toward zero (the same as in 32 bits for every
// region that fits them, without their overflow).
Point Between(Point a, Point b, int32_t t, int32_t N)
{
    const int64_t u = N - t;
    return Point{static_cast<int32_t>((a.x * u + int64_t{b.x} * t) / N),
                 static_cast<int32_t>((a.y * u + int64_t{b.y} * t) / N)};
}

}  // namespace

/*
 * OcrLineDetector: region zero, four vertical and no horizontal scan lines, minimum length 300
 * pixels, no candidates (lines of kind 2, ends (0, 0)), trace filtering off; the tracer fits its
 * lines by least squares.
 */
OcrLineDetector::OcrLineDetector()
{
    scan.Init();
    tracer.useLeastSquares = 1;
}

/*
 * OcrLineDetector::Detect: Reset(region), then the verticalScanLines top-to-bottom scan lines
 * (direction 0) and the horizontalScanLines left-to-right ones (direction 1). Returns 1 when a
 * scan line cannot be sampled or the time limit (may be null) is reached.
 */
int32_t OcrLineDetector::Detect(const Quad& searchRegion, const OcrTimeLimit* limit)
{
    Reset(searchRegion);
    if (ScanAll(&OcrLineDetector::VerticalScanLine, 0, limit) != 0)
        return 1;
    return ScanAll(&OcrLineDetector::HorizontalScanLine, 1, limit);
}

/*
 * OcrLineDetector::Reset: stores the region (whole pixels), resets the tracer, empties the band
 * list, switches the tracer's band recording on and its band skipping off, and drops every
 * candidate.
 */
void OcrLineDetector::Reset(const Quad& searchRegion)
{
    region = searchRegion;
    tracer.Reset(0);
    bands.count = 0;
    tracer.recordBands = 1;
    tracer.skipCovered = 0;
    lineCount = 0;
}

/*
 * OcrLineDetector::ScanAll: for i = 0..n - 1 (n = verticalScanLines for the vertical scan-line
 * function, else horizontalScanLines), the ends from f and then ScanOne in direction d; 1 as soon
 * as either fails.
 */
int32_t OcrLineDetector::ScanAll(ScanLineFunc f, uint8_t d, const OcrTimeLimit* limit)
{
    const int32_t n = f == &OcrLineDetector::VerticalScanLine ? verticalScanLines : horizontalScanLines;
    for (int32_t i = 0; i < n; ++i) {
        Point s, e;
        if ((this->*f)(s, e, i, n) != 0 || ScanOne(s, e, i, d, limit) != 0)
            return 1;
    }
    return 0;
}

/*
 * OcrLineDetector::VerticalScanLine: with N = n + 1 and t = i + 1, from (c0 (N - t) + c1 t) / N on
 * the region's top edge to (c3 (N - t) + c2 t) / N on its bottom edge (whole pixels), so that n
 * lines divide the width into n + 1 equal parts. 1 unless n + 1 > 0 and 0 <= i < n.
 */
int32_t OcrLineDetector::VerticalScanLine(Point& scanStart, Point& scanEnd, int32_t i, int32_t n) const
{
    if (!(n + 1 > 0) || i < 0 || i >= n)
        return 1;
    scanStart = Between(QuadCorner(region, 0), QuadCorner(region, 1), i + 1, n + 1);
    scanEnd = Between(QuadCorner(region, 3), QuadCorner(region, 2), i + 1, n + 1);
    return 0;
}

/*
 * OcrLineDetector::HorizontalScanLine: as VerticalScanLine from the left side (corners 0 and 3)
 * to the right side (corners 1 and 2); these lines cross vertical rules.
 */
int32_t OcrLineDetector::HorizontalScanLine(Point& scanStart, Point& scanEnd, int32_t i, int32_t n) const
{
    if (!(n + 1 > 0) || i < 0 || i >= n)
        return 1;
    scanStart = Between(QuadCorner(region, 0), QuadCorner(region, 3), i + 1, n + 1);
    scanEnd = Between(QuadCorner(region, 1), QuadCorner(region, 2), i + 1, n + 1);
    return 0;
}

/*
 * OcrLineDetector::ScanOne: samples start..end (whole pixels) plainly into runs (minimum run 2
 * pixels), takes up to 100 edge points, and starts a trace at each of the first min(m - 1, 50)
 * of them (the last point, the end of the last run, never starts one), the polarity alternating
 * from 1 for a dark first run. A trace longer than minLength pixels becomes a candidate while
 * fewer than 20 are held. With trace filtering on the tracer samples with one extra filter step
 * and an edge threshold of 50. Returns 1 when the scan line cannot be sampled or the time limit
 * is reached (the candidates found so far stay).
 */
int32_t OcrLineDetector::ScanOne(Point scanStart, Point scanEnd, int32_t i, uint8_t d, const OcrTimeLimit* limit)
{
    scan.runs.minRun = 64;
    scanOptions.enabled = 0;
    scanOptions.stepCount = 0;
    if (scan.Scan(scanStart, scanEnd, &scanOptions) != 0)
        return 1;
    const int32_t m = OcrScanLine::RunsToPoints(scan.runs, edgePoints, kMaxEdgePoints, scanStart, scanEnd);
    int32_t edgePolarity = scan.runs.firstColour != 0 ? 1 : 0;
    tracer.Reset(0);
    tracer.scanIndex = i;
    tracer.direction = d;
    tracer.minLength2 = static_cast<int32_t>(int64_t{minLength} * minLength);
    tracer.stepLength = 6;
    tracer.initialTolerance = 4;
    tracer.initialMissBudget = 2;
    tracer.relaxedMissBudget = 2;
    tracer.recordBands = 1;
    tracer.skipCovered = 1;
    if (filterTraceProfiles != 0) {
        ProfileOptions::Init(scanOptions);
        tracer.edgeThreshold = 50;
    }
    const int32_t traces = (m - 1 < kMaxTracesPerScan) ? m - 1 : kMaxTracesPerScan;
    const int64_t shortest = 32 * int64_t{minLength} * minLength;
    for (int32_t k = 0; k < traces; ++k, edgePolarity = 1 - edgePolarity) {
        if (Reached(limit))
            return 1;
        if (tracer.Start(edgePoints[k], edgePoints[k + 1] - edgePoints[k], edgePolarity, scanOptions, &bands) != 0)
            continue;
        const Point gap = tracer.endA - tracer.endB;
        if (lineCount >= 0 && lineCount < kMaxLines && SumOfSquaresOver32(gap.x, gap.y) > shortest) {
            lines[lineCount] = tracer.line;
            lineStart[lineCount] = tracer.endA;
            lineEnd[lineCount] = tracer.endB;
            ++lineCount;
        }
    }
    return 0;
}

}  // namespace Velmora::Ocr
