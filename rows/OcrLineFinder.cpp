#include "rows/OcrLineFinder.h"

namespace Velmora::Ocr {

namespace {

bool Reached(const OcrTimeLimit* limit)
{
    return limit != nullptr && limit->limit >= 0.0 && limit->IsExpired();
}

// (110 s - 10 e) / 100, truncated toward zero: s moved 10 % of the segment away from e.
int32_t Stretch(int32_t s, int32_t e)
{
    return static_cast<int32_t>((110 * int64_t{s} - 10 * int64_t{e}) / 100);
}

}  // namespace

/*
 * OcrLineFinder: an empty detector, no validated line (kind 2, ends (0, 0)), none chosen.
 */
OcrLineFinder::OcrLineFinder() = default;

/*
 * OcrLineFinder::Run: Detect over region (whole pixels) and, when that worked, Validate. Returns
 * 1 when either fails (a scan line that cannot be sampled, the time limit reached); 0 otherwise,
 * with no line or some. chosen is left as it was.
 */
int32_t OcrLineFinder::Run(const Quad& searchRegion, const OcrTimeLimit* limit)
{
    if (detector.Detect(searchRegion, limit) != 0)
        return 1;
    return Validate(limit);
}

/*
 * OcrLineFinder::IsSameStroke: true when candidates i and j are the two edges of one stroke:
 * parallel within 5 degrees, the midpoint of j's traced ends within the tracer's cross-section
 * half-length of i's line (so that one cross-section held both edges).
 */
bool OcrLineFinder::IsSameStroke(int32_t i, int32_t j) const
{
    const OcrLineDetector& d = detector;
    if (!Line::IsNearlyParallel(d.lines[i], d.lines[j], 5))
        return false;
    const Point mid{static_cast<int32_t>((int64_t{d.lineStart[j].x} + d.lineEnd[j].x) / 2),
                    static_cast<int32_t>((int64_t{d.lineStart[j].y} + d.lineEnd[j].y) / 2)};
    const int64_t reach = d.tracer.halfLength;
    return Line::Distance(d.lines[i], mid) <= reach * reach;
}

/*
 * OcrLineFinder::HasParallelLine: true when another of the detector's candidates, other than the
 * second edge of the same stroke, is parallel to candidate i within 5 degrees.
 */
bool OcrLineFinder::HasParallelLine(int32_t i) const
{
    const int32_t m = detector.lineCount < kMaxLines ? detector.lineCount : kMaxLines;
    if (i < 0 || i >= m)
        return false;
    for (int32_t j = 0; j < m; ++j)
        if (j != i && Line::IsNearlyParallel(detector.lines[i], detector.lines[j], 5) && !IsSameStroke(i, j))
            return true;
    return false;
}

/*
 * OcrLineFinder::Validate: with two or more candidates, every candidate that has a near-parallel
 * partner is dropped (its partner too), and of the two edges of one stroke only the first is
 * kept; each kept one gets its ends S and E stretched to
 * (110 S - 10 E) / 100 and (110 E - 10 S) / 100 and clipped to the image, and is dropped when the
 * clip fails. Returns 1 when the time limit is reached (the lines accepted so far stay).
 */
int32_t OcrLineFinder::Validate(const OcrTimeLimit* limit)
{
    int32_t m = detector.lineCount < kMaxLines ? detector.lineCount : kMaxLines;
    if (m < 0)
        m = 0;
    // A stroke traced along both its edges is one rule: its later edge is no line of its own.
    bool keep[kMaxLines];
    for (int32_t i = 0; i < m; ++i) {
        keep[i] = !HasParallelLine(i);
        for (int32_t j = 0; j < i && keep[i]; ++j)
            keep[i] = !IsSameStroke(i, j);
    }
    count = 0;
    for (int32_t i = 0; i < m; ++i) {
        if (Reached(limit))
            return 1;
        if (m >= 2 && !keep[i])
            continue;
        const Point s = detector.lineStart[i], e = detector.lineEnd[i];
        Point a{Stretch(s.x, e.x), Stretch(s.y, e.y)};
        Point b{Stretch(e.x, s.x), Stretch(e.y, s.y)};
        if (ClipSegment(a, b) != 0)
            continue;
        lines[count] = detector.lines[i];
        lineStart[count] = a;
        lineEnd[count] = b;
        ++count;
    }
    return 0;
}

/*
 * OcrLineFinder::ChooseLineAlongContour: the first validated line that the contour (whole
 * pixels, n points) does not cross (no point on the side opposite point 0's) and comes within 5
 * pixels of (PointListDistance <= 25) becomes chosen, result 0; 1 when none does, chosen kept.
 */
int32_t OcrLineFinder::ChooseLineAlongContour(const Point* contour, int32_t n)
{
    if (contour == nullptr || n < 1)
        return 1;
    for (int32_t j = 0; j < count && j < kMaxLines; ++j) {
        const Line& l = lines[j];
        const int32_t s0 = Line::Side(l, PixelsToFixed(contour[0]));
        bool crosses = false;
        for (int32_t k = 1; k < n && !crosses; ++k) {
            const int32_t s = Line::Side(l, PixelsToFixed(contour[k]));
            crosses = s != 0 && s != s0;
        }
        if (crosses)
            continue;
        if (Line::PointListDistance(l, contour, n) <= 25) {
            chosen = j;
            return 0;
        }
    }
    return 1;
}

/*
 * OcrLineFinder::IsNearChosenLine: false when no line is chosen or p (whole pixels) lies more
 * than 3 pixels from it; otherwise true when q = 32 p lies between the line's stored ends:
 * ((q - S) . (q - E)) / 32 < 0.
 */
bool OcrLineFinder::IsNearChosenLine(Point p) const
{
    if (chosen < 0 || chosen >= count || chosen >= kMaxLines)
        return false;
    const Point q = PixelsToFixed(p);
    if (Line::Distance(lines[chosen], q) > 9)
        return false;
    const Point s = lineStart[chosen], e = lineEnd[chosen];
    const int64_t dot = MulWrap(int64_t{q.x} - s.x, int64_t{q.x} - e.x) + MulWrap(int64_t{q.y} - s.y, int64_t{q.y} - e.y);
    return DivideWide(dot, 32) < 0;
}

/*
 * OcrLineFinder::CutSegmentAtLines: each validated line within 3 pixels of an end (squared
 * distance below 9) or crossing the segment A..B (1/32 pixel) belongs to end B when dA >= dB,
 * else to end A, and is that end's choice when it has none or dA + dB is smaller. Each end with a
 * choice (A first) moves to the crossing of the line through B and A with its chosen line, unless
 * the crossing fails or lies farther from the other end than the end does. lineA and lineB get
 * the chosen indexes (-1 for none). Returns 1, both ends unchanged, when A and B coincide.
 */
int32_t OcrLineFinder::CutSegmentAtLines(Point& a, Point& b, int32_t& lineA, int32_t& lineB) const
{
    lineA = lineB = -1;
    int64_t bestA = 0, bestB = 0;
    for (int32_t j = 0; j < count && j < kMaxLines; ++j) {
        const int32_t dA = Line::Distance(lines[j], a), dB = Line::Distance(lines[j], b);
        if (!(dA < 9 || dB < 9 || Line::Side(lines[j], a) != Line::Side(lines[j], b)))
            continue;
        const int64_t sum = int64_t{dA} + dB;
        if (dA >= dB) {
            if (lineB == -1 || sum < bestB) {
                lineB = j;
                bestB = sum;
            }
        } else if (lineA == -1 || sum < bestA) {
            lineA = j;
            bestA = sum;
        }
    }
    Line segment;
    if (Line::FromPoints(b, a, segment) != 0) {
        lineA = lineB = -1;
        return 1;
    }
    const Point a0 = a, b0 = b;
    if (lineA != -1) {
        Point x;
        if (Line::Intersect(segment, lines[lineA], x) == 0 && PointDistanceSquared(x, b0) <= PointDistanceSquared(a0, b0))
            a = x;
    }
    if (lineB != -1) {
        Point x;
        if (Line::Intersect(segment, lines[lineB], x) == 0 && PointDistanceSquared(x, a0) <= PointDistanceSquared(b0, a0))
            b = x;
    }
    return 0;
}

}  // namespace Velmora::Ocr
