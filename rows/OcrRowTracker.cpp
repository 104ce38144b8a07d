#include "rows/OcrRowTracker.h"

#include <cmath>

#include "geometry/FixedPoint.h"
#include "geometry/OrderStatistics.h"
#include "chars/QuadFunctions.h"
#include "geometry/ProfileSampling.h"
#include "rows/HistogramHalfReached.h"
#include "rows/OcrQuietZone.h"

namespace Velmora::Ocr {

namespace {

constexpr int32_t kMaxChars = OcrCharRow::kCapacity;

// (a * wa + b * wb) / n per coordinate, toward zero, in 64 bits.
Point Blend(Point a, int64_t wa, Point b, int64_t wb, int64_t n)
{
    return {static_cast<int32_t>((a.x * wa + b.x * wb) / n), static_cast<int32_t>((a.y * wa + b.y * wb) / n)};
}

// (v + 16) / 32 per coordinate: 1/32 pixel to whole pixels, rounded.
Point RoundToPixels(Point p)
{
    return {static_cast<int32_t>((int64_t{p.x} + 16) / 32), static_cast<int32_t>((int64_t{p.y} + 16) / 32)};
}

int32_t RowCount(const OcrCharRow& row)
{
    return row.count < 0 ? 0 : row.count > kMaxChars ? kMaxChars : row.count;
}

// The ratio a / b in 1/32 steps: DivideWide(a * 1024, b) / 32 (sign kept).
int64_t RatioSteps(int32_t a, int32_t b) { return DivideWide(int64_t{a} * 1024, b) / 32; }

}  // namespace

/*
 * RoundRatio: a / b rounded half up through 1/32 steps: q = DivideWide(a * 1024, b) / 32, then
 * (q + 16) / 32. b = 0 gives 0.
 */
int32_t RoundRatio(int32_t a, int32_t b) { return static_cast<int32_t>((RatioSteps(a, b) + 16) / 32); }

/*
 * FloorRatio: a / b truncated through 1/32 steps: DivideWide(a * 1024, b) / 32 / 32.
 */
int32_t FloorRatio(int32_t a, int32_t b) { return static_cast<int32_t>(RatioSteps(a, b) / 32); }

/*
 * HasWideChar: true when some character's top length is, rounded, more than one pitch w;
 * false for an empty row.
 */
bool HasWideChar(const OcrCharRow& row, int32_t pitch)
{
    const int32_t n = RowCount(row);
    for (int32_t i = 0; i < n; ++i)
        if (RoundRatio(QuadTopLength(row.chars[i]), pitch) > 1)
            return true;
    return false;
}

/*
 * OcrRowTracker::OcrRowTracker: both cells zero, an empty row, a patch of 8-level bins, a fresh
 * scan line, nothing split and the grey measures 0.
 */
OcrRowTracker::OcrRowTracker() : cell{}, patch(8) {}

/*
 * OcrRowTracker::SegmentInk: scans P..Q (whole pixels) at the fixed threshold midGrey and scores
 * the cut: mean grey times (darkest + 1) for dark ink, divided by the number of ink runs (at
 * least 1); for light ink mean grey times -(brightest + 1), multiplied by that number. A clear
 * cut scores higher than one through a stroke, and one through fewer strokes higher than one
 * through more, in both polarities. A failed scan scores 1, a profile without samples 0.
 */
int32_t OcrRowTracker::SegmentInk(bool inverted, Point top, Point bottom)
{
    scanLine.Init();
    scanLine.thresholdMode = 5;
    scanLine.fixedThreshold = midGrey;
    if (scanLine.Scan(top, bottom, nullptr) != 0 || scanLine.current == nullptr)
        return 1;
    const RunList& runs = scanLine.runs;
    const int32_t inkColour = inverted ? 0 : 1;
    const int32_t runCount = runs.count < 0 ? 0 : runs.count > RunList::kCapacity ? RunList::kCapacity : runs.count;
    int32_t k = 0;
    for (int32_t r = 0; r < runCount; ++r) {
        const int32_t colour = (r % 2 == 0) ? runs.firstColour : 1 - runs.firstColour;
        if (colour == inkColour)
            ++k;
    }
    if (k < 1)
        k = 1;
    const Profile& p = *scanLine.current;
    if (Profile::Readable(p) < 1)
        return 0;
    int32_t max = 0, min = 0;
    Profile::MinMax(p, max, min);
    const int64_t e = inverted ? -1 - int64_t{max} : int64_t{min} + 1;
    // Light ink scores below zero, so each further stroke crossed multiplies instead of divides:
    // divided, a cut through more strokes would come nearer zero and win.
    const int64_t v = int64_t{Profile::Mean(p)} * e;
    return static_cast<int32_t>(inverted ? v * k : v / k);
}

/*
 * OcrRowTracker::MeasureRowInk: samples the grey profile between the centres of the first and the
 * last character (whole pixels) into the scan line; maxGrey and minGrey are its extremes and
 * midGrey their mean. charInk is the median SegmentInk of vertical cuts through the middle of every
 * character that has a right neighbour and is not wide. Returns 1 when the sampling fails or no
 * character was measured.
 */
int32_t OcrRowTracker::MeasureRowInk(OcrCharRow& input, int32_t pitch, bool inverted)
{
    const int32_t n = RowCount(input);
    if (n < 1)
        return 1;
    const Point first = FixedToPixels(QuadCentre(input.chars[0]));
    const Point last = FixedToPixels(QuadCentre(input.chars[n - 1]));
    if (SampleLineProfile(first, last, scanLine.profile[0]) != 0)
        return 1;
    scanLine.current = &scanLine.profile[0];
    Profile::MinMax(scanLine.profile[0], maxGrey, minGrey);
    midGrey = (minGrey + maxGrey) / 2;
    int32_t values[kMaxChars];
    int32_t m = 0;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const Quad& a = input.chars[i];
        if (RoundRatio(QuadTopLength(a), pitch) > 1)
            continue;
        const Point top = FixedToPixels(Blend(QuadCorner(a, 0), 1, QuadCorner(a, 1), 1, 2));
        const Point bottom = FixedToPixels(Blend(QuadCorner(a, 3), 1, QuadCorner(a, 2), 1, 2));
        values[m++] = SegmentInk(inverted, top, bottom);
    }
    if (m == 0)
        return 1;
    charInk = QuickSelect(values, m, m / 2);
    return 0;
}

/*
 * OcrRowTracker::FindCut: scores 33 vertical cuts across the two-cell window, at 15/64 .. 47/64 of
 * its width, and takes the one that crosses the least ink (the highest score, the first on ties).
 * Fails when that cut lies more than 16/64 from the middle or scores below charInk. cell[0] and
 * cell[1] are the window's parts left and right of the cut.
 */
int32_t OcrRowTracker::FindCut(const Quad& window, bool inverted)
{
    const Point c0 = QuadCorner(window, 0), c1 = QuadCorner(window, 1);
    const Point c2 = QuadCorner(window, 2), c3 = QuadCorner(window, 3);
    int32_t best = 15;
    int32_t bestScore = 0;
    for (int32_t j = 15; j <= 47; ++j) {
        const int32_t i = 64 - j;
        const Point top = RoundToPixels(Blend(c1, j, c0, i, 64));
        const Point bottom = RoundToPixels(Blend(c2, j, c3, i, 64));
        const int32_t score = SegmentInk(inverted, top, bottom);
        if (j == 15 || score > bestScore) {
            best = j;
            bestScore = score;
        }
    }
    const int32_t off = best > 32 ? best - 32 : 32 - best;
    if (100 * off > 1600 || bestScore < charInk)
        return 1;
    cutStep = best;
    const Point t = Blend(c1, best, c0, 64 - best, 64);
    const Point b = Blend(c2, best, c3, 64 - best, 64);
    cell[0] = QuadFromPoints(c0, t, b, c3);
    cell[1] = QuadFromPoints(t, c1, c2, b);
    return 0;
}

/*
 * OcrRowTracker::SplitAtGaps: cuts the quad into n cells; boundary k (1..n - 1) is the best cut
 * in the window from (k - 1) / n to (k + 1) / n of the quad, and the cell left of it (from the
 * nominal boundary (k - 1) / n) is appended to row, then the part right of the last cut. Cells
 * beyond 50 are dropped. When a cut fails, or two cuts (or the last cut and the quad's right side)
 * lie less than half a nominal cell apart, the cells this call appended are removed again and the
 * answer is 1. n = 1 appends the quad whole; n < 1 or n > 50 (no row could hold the cells) gives 1.
 */
int32_t OcrRowTracker::SplitAtGaps(int32_t n, const Quad& quad, bool inverted)
{
    if (n < 1 || n > kMaxChars)
        return 1;
    if (n == 1) {
        row.Append(quad);
        return 0;
    }
    const Point c0 = QuadCorner(quad, 0), c1 = QuadCorner(quad, 1);
    const Point c2 = QuadCorner(quad, 2), c3 = QuadCorner(quad, 3);
    int32_t appended = 0;
    // Cut positions in 1/64 of a nominal cell from the quad's left side. Neighbouring windows
    // overlap by a cell, so a gap in the overlap can be taken by two boundaries; the cell between
    // them holds no character and the count is wrong.
    int32_t previous = 0;
    for (int32_t k = 1; k <= n; ++k) {
        bool failed = false;
        int32_t at = 64 * n;
        if (k < n) {
            const Quad window = QuadFromPoints(Blend(c1, k - 1, c0, n - k + 1, n), Blend(c1, k + 1, c0, n - k - 1, n),
                                               Blend(c2, k + 1, c3, n - k - 1, n), Blend(c2, k - 1, c3, n - k + 1, n));
            failed = FindCut(window, inverted) != 0;
            at = 64 * (k - 1) + 2 * cutStep;
        }
        failed = failed || at - previous < 32;
        if (failed) {
            for (; appended > 0; --appended)
                row.RemoveRange(row.count - 1, 1);
            return 1;
        }
        previous = at;
        if (k < n && row.Append(cell[0]) == 0)
            ++appended;
    }
    if (row.count < kMaxChars)
        row.Append(cell[1]);
    return 0;
}

/*
 * OcrRowTracker::SplitQuad: without a font, SplitAtGaps. With a font the cuts would have to be
 * confirmed by recognising both pieces, which the fonts' single-character recognition never does,
 * so nothing is split: 1.
 */
int32_t OcrRowTracker::SplitQuad(int32_t n, const Quad& quad, bool inverted, const OcrFont* font)
{
    if (font != nullptr)
        return 1;
    return SplitAtGaps(n, quad, inverted);
}

/*
 * OcrRowTracker::Track: rebuilds the input row in row, cutting every box more than 1.5 pitches
 * wide into as many cells as the pitch says (rounded count first, truncated count second; with a
 * font the other way round). The pitch is the median top length plus the smallest gap. A row of
 * fewer than 2 characters, with a smallest gap above 4 pixels or without a wide box is copied.
 * splitDone tells whether a box was cut. Returns 1 when the pitch is not positive, the row's ink
 * cannot be measured, the time limit runs out or the row overflows while a box is kept whole.
 */
int32_t OcrRowTracker::Track(OcrCharRow& input, bool inverted, const OcrFont* font, const OcrTimeLimit* limit)
{
    splitDone = false;
    row.Clear();
    int32_t gap = 0;
    input.MinGap(gap);
    if (input.count < 2 || gap > 128) {
        row.CopyFrom(input);
        return 0;
    }
    int32_t top = 0;
    input.MedianTopLength(top);
    const int64_t wide = int64_t{top} + gap;
    if (wide <= 0)
        return 1;
    const int32_t pitch = wide > INT32_MAX ? INT32_MAX : static_cast<int32_t>(wide);
    if (!HasWideChar(input, pitch)) {
        row.CopyFrom(input);
        return 0;
    }
    if (MeasureRowInk(input, pitch, inverted) != 0)
        return 1;
    const int32_t n = RowCount(input);
    for (int32_t i = 0; i < n; ++i) {
        if (limit != nullptr && limit->IsExpired())
            return 1;
        const Quad q = input.chars[i];
        const int32_t length = QuadTopLength(q);
        const int32_t r = RoundRatio(length, pitch);
        const int32_t f = FloorRatio(length, pitch);
        const int32_t p = font == nullptr ? r : f;
        const int32_t s = font == nullptr ? f : r;
        if (p > 1 || s > 1) {
            if (p != 1 && SplitQuad(p, q, inverted, font) == 0) {
                splitDone = true;
                continue;
            }
            if (s != 1 && s != p && SplitQuad(s, q, inverted, font) == 0) {
                splitDone = true;
                continue;
            }
        }
        if (row.Append(q) != 0)
            return 1;
    }
    return 0;
}

namespace {

constexpr int32_t kMaxCells = 50;

Point Extend(Point v, int32_t len)
{
    Point out;
    ExtendAlongDirection(v, len, out);
    return out;
}

// The normal (-D.y, D.x) of the line's direction.
Point Normal(const Line& line)
{
    const Point d = Line::Direction(line);
    return {SubWrap32(0, d.y), d.x};
}

// The patch's region threshold over the quad, sampled 32 x 16 points per cell.
int32_t PatchThreshold(OcrPatch& patch, const Quad& q)
{
    patch.grid.densityX = 32;
    patch.grid.densityY = 16;
    if (!QuadInImage(q) || OcrThresholdGrid::RegionThreshold(patch, q) != 0)
        return 1;
    return 0;
}

// Whichever of a and b lies nearer the line (b on ties).
Point Nearer(const Line& line, Point a, Point b)
{
    return Line::Distance(line, a) < Line::Distance(line, b) ? a : b;
}

}  // namespace

/*
 * OcrRowTracker::CollectEdgePoints: for each of the n points, the far edge of the first ink run
 * along the search vector (FindEdgeAlong); at most 10 are kept. Returns the number found.
 */
int32_t OcrRowTracker::CollectEdgePoints(const Point* points, int32_t n, Point search, int32_t threshold, bool dark,
                                         Point (&found)[kMaxEdgePoints])
{
    int32_t count = 0;
    for (int32_t i = 0; i < n && count < kMaxEdgePoints; ++i) {
        Point start, farEdge;
        if (FindEdgeAlong(scanLine, points[i], search, threshold, dark, 0, start, farEdge) == 0)
            found[count++] = farEdge;
    }
    return count;
}

/*
 * OcrRowTracker::FollowRow: cuts cells from the seed outward, first to the left (each cell put in
 * front), then to the right (each appended; the seed's cell is held once), closing each against
 * fit and moving fit and the row line along with the cells found. A pass ends where no cell can be
 * cut even with the wider search margin, where no ink follows within 20 steps, or after 50 cells.
 * Returns 1 when the out row stays empty.
 */
int32_t OcrRowTracker::FollowRow(OcrCharRow& out, Point seed, const RowWalk& walk)
{
    const Point dir = Line::Direction(walk.fit);
    out.Clear();
    for (int32_t pass = 0; pass < 2; ++pass) {
        RowWalk w = walk;
        Point start = seed;
        for (int32_t c = 0; c < kMaxCells; ++c) {
            RowCell found;
            if (FindCellTwice(found, w, start, dir) != 0)
                break;
            const Quad q = walk.side ? QuadFromPoints(found.corner[0], found.corner[1], found.near[1], found.near[0])
                                     : QuadFromPoints(found.near[0], found.near[1], found.corner[1], found.corner[0]);
            if (pass == 0)
                out.InsertAt(0, q);
            else if (c > 0 && out.count < kMaxChars)
                out.Append(q);
            Line::SetFromPoint(w.fit, Nearer(w.fit, found.edge[0], found.edge[1]));
            Line::SetFromPoint(w.row, Nearer(w.row, found.corner[0], found.corner[1]));
            Point scratch;
            if (StepAcross(w, start, scratch, scanLine, found, pass == 0) != 0)
                break;
        }
    }
    return out.count > 0 ? 0 : 1;
}

/*
 * OcrRowTracker::FindCellTwice: FindCell at start with a search margin of 5 %, then of 20 %.
 */
int32_t OcrRowTracker::FindCellTwice(RowCell& found, RowWalk& walk, Point start, Point direction)
{
    walk.percent = 5;
    if (FindCell(found, scanLine, walk, start, direction) == 0)
        return 0;
    walk.percent = 20;
    return FindCell(found, scanLine, walk, start, direction);
}

/*
 * OcrRowTracker::Build: builds a row from the top points and bottom points of n (5..10) traced
 * characters. The two edge lines must be fitted well, parallel within 5 degrees and more than
 * 20 pixels apart, and the row box must lie in the image with a region threshold. Just beyond
 * each edge line the first ink is looked for (in the other polarity when neither side shows any);
 * the side where more is found gives the stroke line, which must be parallel to its edge line
 * and fit well. The row is then followed from the middle seed (FollowRow); dark tells the
 * polarity used. Returns 1, the out row untouched, on every failure before the follower runs.
 */
int32_t OcrRowTracker::Build(OcrCharRow& out, bool& dark, const Point* top, const Point* bottom, int32_t n)
{
    if (top == nullptr || bottom == nullptr || n < 5)
        return 1;
    Line la, lb;
    if (Line::FitIntegerSums(top, n, Point{}, la) != 0 || Line::FitIntegerSums(bottom, n, Point{}, lb) != 0 ||
        la.kind == 2 || lb.kind == 2)
        return 1;
    if (!Line::IsNearlyParallel(la, lb, 5))
        return 1;
    if (Line::MeanDistance(top, la, n) >= 128 || Line::MeanDistance(bottom, lb, n) >= 128)
        return 1;
    const int32_t d = Line::MeanDistance(bottom, la, n);
    if (d <= 12800)
        return 1;
    Quad box;
    QuadFromLines(la, Line::Perpendicular(la, top[n - 1]), lb, Line::Perpendicular(la, top[0]), box);
    if (PatchThreshold(patch, box) != 0)
        return 1;
    bool ground = HistogramHalfReached(patch);
    const int32_t threshold = patch.grid.ThresholdAt(FixedToPixels(QuadCentre(box)));
    const int32_t h = static_cast<int32_t>(std::sqrt(static_cast<double>(d) / 32.0) * 32.0);
    Point up = Extend(Normal(la), h);
    if (up.y > 0)
        up = Point{} - up;
    Point down = Extend(Normal(lb), h);
    if (down.y < 0)
        down = Point{} - down;
    Point above[kMaxEdgePoints], below[kMaxEdgePoints];
    int32_t ca = CollectEdgePoints(top, n, up, threshold, ground, above);
    int32_t cb = CollectEdgePoints(bottom, n, down, threshold, ground, below);
    if (ca == 0 && cb == 0) {
        ground = !ground;
        ca = CollectEdgePoints(top, n, up, threshold, ground, above);
        cb = CollectEdgePoints(bottom, n, down, threshold, ground, below);
    }
    const bool side = cb < ca;
    const Point* stroke = side ? above : below;
    const int32_t count = side ? ca : cb;
    const Line& edgeLine = side ? la : lb;
    const Point search = side ? up : down;
    const Point* seeds = side ? bottom : top;
    Line fit;
    if (Line::FitIntegerSums(stroke, count, Point{}, fit) != 0)
        return 1;
    if (!Line::IsNearlyParallel(fit, edgeLine, 5) || Line::MeanDistance(stroke, fit, count) > 128)
        return 1;
    RowWalk walk;
    RowWalk::Init(walk, fit, edgeLine, Point{}, search, h, threshold, ground, side);
    dark = ground;
    return FollowRow(out, seeds[n / 2], walk);
}

/*
 * OcrRowTracker::PrepareVoucherWalk: the walk along the row's top line (first to last character in
 * walking order) with the search vector of the median character height pointing up, the region
 * threshold of the row box, no verification and a one-pixel stride. 1 when the row box leaves the
 * image or has no threshold.
 */
int32_t OcrRowTracker::PrepareVoucherWalk(OcrCharRow& row, bool inverted, bool forward, RowWalk& walk,
                                          Point& direction)
{
    const int32_t n = RowCount(row);
    const Quad& s = forward ? row.chars[0] : row.chars[n - 1];
    const Quad& e = forward ? row.chars[n - 1] : row.chars[0];
    const Quad box = QuadFromPoints(QuadCorner(s, 0), QuadCorner(e, 1), QuadCorner(e, 2), QuadCorner(s, 3));
    Line topLine;
    Line::FromPoints(QuadCorner(s, 0), QuadCorner(e, 0), topLine);
    int32_t h = 0;
    row.MedianSideLength(h);
    Point search = Extend(Normal(topLine), h);
    if (search.y > 0)
        search = Point{} - search;
    if (PatchThreshold(patch, box) != 0)
        return 1;
    const int32_t threshold = patch.grid.ThresholdAt(FixedToPixels(QuadCentre(box)));
    RowWalk::Init(walk, topLine, topLine, Point{}, search, h, threshold, inverted, true);
    walk.verify = false;
    walk.stride = 32;
    direction = Line::Direction(topLine);
    return 0;
}

/*
 * OcrRowTracker::TrackVoucher: at every gap where the pattern (offset = the pattern position of the
 * first character in walking order) expects a hyphen, cuts the cell behind the gap and then up to
 * two marks inside the gap; 1 when the marks found there disagree, some a separator and some not.
 * 0 otherwise, also for a row of fewer than 2 characters or a row box without a threshold.
 */
int32_t OcrRowTracker::TrackVoucher(OcrCharRow& row, bool inverted, bool forward, int32_t offset,
                                    const OcrGapPattern& pattern)
{
    const int32_t n = RowCount(row);
    if (n < 2)
        return 0;
    RowWalk walk;
    Point dir;
    if (PrepareVoucherWalk(row, inverted, forward, walk, dir) != 0)
        return 0;
    for (int32_t j = 1; j < n; ++j) {
        const int64_t position = int64_t{offset} + j;
        const int64_t q = forward ? position : int64_t{pattern.count} - position - 1;
        if (q < 0 || q >= kGapEntryCapacity || PatternGapKindAt(pattern, static_cast<int32_t>(q)) != kGapHyphen)
            continue;
        const Quad& prev = forward ? row.chars[j - 1] : row.chars[n - j];
        const Quad& cur = forward ? row.chars[j] : row.chars[n - 1 - j];
        const Quad gap = QuadFromPoints(QuadCorner(prev, 1), QuadCorner(cur, 0), QuadCorner(cur, 3), QuadCorner(prev, 2));
        Point start = Blend(QuadCorner(cur, 2), 1, QuadCorner(cur, 3), 1, 2);
        RowCell found;
        if (FindCellTwice(found, walk, start, dir) != 0)
            continue;
        int32_t marks = 0, others = 0;
        Point firstCentre;
        for (int32_t pass = 0; pass < 2; ++pass) {
            Point scratch;
            if (StepAcross(walk, start, scratch, scanLine, found, true) != 0 ||
                FindCellTwice(found, walk, start, dir) != 0)
                break;
            const Quad mark = QuadFromPoints(found.corner[0], found.corner[1], found.near[1], found.near[0]);
            const Point centre = QuadCentre(mark);
            if (!PointInQuad(gap, centre))
                break;
            if (pass == 1 && PointInQuad(mark, firstCentre))
                break;
            firstCentre = centre;
            if (found.gapMark)
                ++marks;
            else
                ++others;
        }
        if (marks > 0 && others > 0)
            return 1;
    }
    return 0;
}

}  // namespace Velmora::Ocr
