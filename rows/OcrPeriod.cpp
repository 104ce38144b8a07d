#include "rows/OcrPeriod.h"

#include <initializer_list>

#include "chars/EdgePointList.h"
#include "chars/QuadFunctions.h"
#include "geometry/FixedPoint.h"
#include "geometry/Point.h"

namespace Velmora::Ocr {

namespace {

constexpr int32_t kDirections = 18;

// (wa * a + wb * b) / 100 per coordinate, toward zero, in 64 bits.
Point Mix(Point a, int64_t wa, Point b, int64_t wb)
{
    return {static_cast<int32_t>((wa * a.x + wb * b.x) / 100), static_cast<int32_t>((wa * a.y + wb * b.y) / 100)};
}

Point Midpoint(Point a, Point b)
{
    return {static_cast<int32_t>((int64_t{a.x} + b.x) / 2), static_cast<int32_t>((int64_t{a.y} + b.y) / 2)};
}

Point Scale(Point v, int64_t num, int64_t den)
{
    return {static_cast<int32_t>(v.x * num / den), static_cast<int32_t>(v.y * num / den)};
}

Point Extend(Point v, int32_t len)
{
    Point out;
    ExtendAlongDirection(v, len, out);
    return out;
}

int32_t RowCount(const OcrCharRow& row)
{
    return row.count < 0 ? 0 : row.count > OcrCharRow::kCapacity ? OcrCharRow::kCapacity : row.count;
}

// k0 of an edge-point list: 0 when its first run has the ink colour (0 for dark ink, 1 for light
// ink), so that the pairs (k, k + 1) from k0 on in steps of 2 span the ink runs.
int32_t FirstInkPair(const EdgePointList& list, bool inverted)
{
    return list.firstColour == (inverted ? 1 : 0) ? 0 : 1;
}

// The search between two fitted boxes.
OcrPeriod::GapSearch SearchBetween(int32_t a, int32_t b, const Quad& left, const Quad& right, bool forward,
                                   bool inverted, bool dispersionTest)
{
    OcrPeriod::GapSearch search;
    search.a = a;
    search.b = b;
    search.left = &left;
    search.right = &right;
    search.forward = forward;
    search.inverted = inverted;
    search.insideTest = true;
    search.dispersionTest = dispersionTest;
    return search;
}

}  // namespace

bool OcrPeriod::CheckerColon::Check(const Entry& entry) { return entry.colon; }

bool OcrPeriod::CheckerPoorQuality::Check(const Entry& entry) { return entry.ScoreMean() < threshold; }

/*
 * CheckerInCharRegion::Check: true (remove) for a mark whose centre lies in character charIndex or
 * charIndex + 1 when the column of that box above the mark is not free of ink (blank with its grid
 * built); not strict, only when the mark was also not measured in every direction. A mark in
 * neither box, or an index outside the row, stays.
 */
bool OcrPeriod::CheckerInCharRegion::Check(const Entry& entry)
{
    const int32_t k = entry.charIndex;
    if (row == nullptr || period == nullptr || k < 0 || k + 1 >= RowCount(*row))
        return false;
    const Point c = QuadCentre(entry.box);
    const Quad* holder = PointInQuad(row->chars[k], c) ? &row->chars[k]
                         : PointInQuad(row->chars[k + 1], c) ? &row->chars[k + 1]
                                                             : nullptr;
    if (holder == nullptr)
        return false;
    Line edges[4];
    QuadEdges(*holder, edges);
    bool blank = false, built = false;
    period->IsBlank(BoxAboveMark(edges, entry.box), *holder, entry.inverted, blank, built);
    const bool free = blank && built;
    return strict ? !free : (!free && entry.ScoreMean() < 100);
}

/*
 * OcrPeriod::OcrPeriod: no scan line, a fresh grid, a patch of 4-level bins, a fresh glyph, zeroed
 * entries, count 0, reading forward.
 */
OcrPeriod::OcrPeriod() : patch(4) {}

/*
 * OcrPeriod::Clear: no entries; every entry's points, polarity, scores, index, clearance, colon
 * and insideChar flags 0 and its standalone flag 1. The boxes keep their values.
 */
void OcrPeriod::Clear()
{
    count = 0;
    for (Entry& e : entries) {
        const Quad box = e.box;
        e = Entry{};
        e.box = box;
    }
}

/*
 * OcrPeriod::RemoveFirst: drops entry 0, the later entries moving down. Nothing without entries.
 */
void OcrPeriod::RemoveFirst()
{
    if (count < 1)
        return;
    const int32_t n = count > kMaxEntries ? kMaxEntries : count;
    for (int32_t i = 1; i < n; ++i)
        CopyEntry(entries[i - 1], entries[i]);
    count = n - 1;
}

void OcrPeriod::CopyEntry(Entry& destination, const Entry& source) { destination = source; }

void OcrPeriod::SetEntryPoints(Entry& entry, Point top, Point right, Point bottom, Point left, Point centre,
                               bool inverted)
{
    entry.top = top;
    entry.right = right;
    entry.bottom = bottom;
    entry.left = left;
    entry.centre = centre;
    entry.inverted = inverted;
}

/*
 * OcrPeriod::RemoveAccepted: removes every one of the n entries that the checker accepts, the
 * others keeping their order; returns the new count.
 */
int32_t OcrPeriod::RemoveAccepted(Entry* list, int32_t n, IChecker& checker)
{
    if (list == nullptr)
        return 0;
    for (int32_t i = 0; i < n;) {
        if (!checker.Check(list[i])) {
            ++i;
            continue;
        }
        for (int32_t j = i + 1; j < n; ++j)
            CopyEntry(list[j - 1], list[j]);
        --n;
        i = 0;
    }
    return n;
}

/*
 * OcrPeriod::Variance: the mean of (value - mean)^2 / 32 over the n values (squares in 64 bits);
 * 0 when n < 1.
 */
int32_t OcrPeriod::Variance(const int32_t* values, int32_t n, int32_t mean)
{
    if (values == nullptr || n < 1)
        return 0;
    int64_t sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int64_t d = int64_t{values[i]} - mean;
        sum += d * d / 32;
    }
    return static_cast<int32_t>(sum / n);
}

/*
 * OcrPeriod::Dispersion: 3200 variance / mean, as DivideWide(variance * 100 * 1024, mean) / 32;
 * 0 for a mean of 0.
 */
int32_t OcrPeriod::Dispersion(int32_t mean, int32_t variance)
{
    if (mean == 0)
        return 0;
    return static_cast<int32_t>(DivideWide(int64_t{variance} * 100 * 1024, mean) / 32);
}

/*
 * OcrPeriod::DotProfileOptions: a record without filter steps after ProfileOptions::Init, sampling
 * the mean of r parallel lines (r = half the dot's length L in whole pixels, 1..4).
 */
void OcrPeriod::DotProfileOptions(ProfileOptions& options, int32_t length)
{
    options = ProfileOptions{};
    ProfileOptions::Init(options);
    int32_t r = length / 2 / 32;
    r = r < 1 ? 1 : r > 4 ? 4 : r;
    options.mode = 1;
    options.lineCount = r;
    options.extra0 = 0;
    options.extra1 = 0;
    options.sampler = nullptr;
    options.enabled = 1;
}

/*
 * OcrPeriod::AnyCornerInQuad: some corner of the first quad lies in the region.
 */
bool OcrPeriod::AnyCornerInQuad(const Quad& corners, const Quad& region)
{
    for (int32_t k = 0; k < 4; ++k)
        if (PointInQuad(region, QuadCorner(corners, k)))
            return true;
    return false;
}

/*
 * OcrPeriod::Clearance: 0 when a corner of the mark lies in either neighbour; otherwise the smaller
 * of the mark's gap to the right box and the left box's gap to the mark (QuadGap, whole
 * pixels^2, -1 when one cannot be measured).
 */
int32_t OcrPeriod::Clearance(const Entry& entry, const Quad& left, const Quad& right)
{
    if (AnyCornerInQuad(entry.box, left) || AnyCornerInQuad(entry.box, right))
        return 0;
    const int32_t toRight = QuadGap(right, entry.box);
    const int32_t toLeft = QuadGap(entry.box, left);
    return toRight < toLeft ? toRight : toLeft;
}

/*
 * OcrPeriod::BoxAboveMark: the column of the character box (given by its edge lines) above the
 * mark and as wide as the mark, from the box's top line down to the mark's top, shrunk by an eighth
 * about its centre. Parallel lines give the quad with every coordinate -32.
 */
Quad OcrPeriod::BoxAboveMark(const Line (&edges)[4], const Quad& mark)
{
    Line top = edges[0], right = edges[1], left = edges[3];
    Line::SetFromPoint(top, Midpoint(QuadCorner(mark, 0), QuadCorner(mark, 1)));
    Line::SetFromPoint(right, Midpoint(QuadCorner(mark, 0), QuadCorner(mark, 3)));
    Line::SetFromPoint(left, Midpoint(QuadCorner(mark, 1), QuadCorner(mark, 2)));
    Quad out{};
    QuadFromLines(edges[0], left, top, right, out);
    ScaleQuadAboutCentre(out, 28, 28);
    return out;
}

/*
 * OcrPeriod::FitCharBox: the box shrunk to the ink it holds (a fresh grid of 8 x 8 samples per cell
 * and the glyph's fit), or the box itself when the grid or the fit fails.
 */
Quad OcrPeriod::FitCharBox(const Quad& box)
{
    grid = OcrThresholdGrid{};
    grid.densityX = 8;
    grid.densityY = 8;
    if (grid.Build(box) == 0 && glyph.FitQuad(box, grid, 1) == 0)
        return glyph.quad;
    return box;
}

/*
 * OcrPeriod::IsBlank: blank when nothing in region A is as dark as the region threshold T of
 * reference B (light print: nothing as bright); built tells whether the work grid over A (histogram
 * levels, 16 x 16 samples per cell, no minimum contrast) was built. A reference without a region
 * threshold reports the grid as not built.
 */
void OcrPeriod::IsBlank(const Quad& region, const Quad& reference, bool inverted, bool& blank, bool& built)
{
    blank = false;
    built = false;
    patch.grid.densityX = 16;
    patch.grid.densityY = 16;
    const bool hasThreshold = OcrThresholdGrid::RegionThreshold(patch, reference) == 0;
    const int32_t t = patch.grid.ThresholdAt(FixedToPixels(QuadCentre(reference)));
    grid = OcrThresholdGrid{};
    grid.clipHigh = true;
    grid.clipLow = true;
    grid.densityX = 16;
    grid.densityY = 16;
    grid.minContrast = 0;
    built = grid.Build(region) == 0 && hasThreshold;
    blank = inverted ? grid.brightest < t : t < grid.darkest;
}

/*
 * OcrPeriod::IsFreeStanding: false only when the candidate's centre lies in box A or B and the
 * half box one box-height above the candidate (toward the box's far side) is reported not blank
 * with its grid built.
 */
bool OcrPeriod::IsFreeStanding(const Entry& candidate, const Quad& a, const Quad& b)
{
    const Point c = QuadCentre(candidate.box);
    const bool inA = PointInQuad(a, c);
    if (!inA && !PointInQuad(b, c))
        return true;
    const Quad& target = inA ? a : b;
    Quad l = candidate.box;
    const Point up = QuadCorner(l, 0) - QuadCorner(l, 3);
    for (Point& p : l.corner)
        p = p + up;
    Point& c0 = QuadCorner(l, 0);
    Point& c1 = QuadCorner(l, 1);
    Point& c2 = QuadCorner(l, 2);
    Point& c3 = QuadCorner(l, 3);
    if (inA) {
        c0 = c1 + Scale(c0 - c1, 50, 100);
        c3 = c2 + Scale(c3 - c2, 50, 100);
    } else {
        c1 = c0 + Scale(c1 - c0, 50, 100);
        c2 = c3 + Scale(c2 - c3, 50, 100);
    }
    bool blank = false, built = false;
    IsBlank(l, target, candidate.inverted, blank, built);
    return blank || !built;
}

/*
 * OcrPeriod::FindOverlapping: the first entry whose box holds the given box's centre or whose
 * centre the box holds; -1 when none.
 */
int32_t OcrPeriod::FindOverlapping(const Quad& box) const
{
    const int32_t n = count > kMaxEntries ? kMaxEntries : count;
    const Point c = QuadCentre(box);
    for (int32_t j = 0; j < n; ++j)
        if (PointInQuad(entries[j].box, c) || PointInQuad(box, QuadCentre(entries[j].box)))
            return j;
    return -1;
}

/*
 * OcrPeriod::ScanSegment: scans P..Q (1/32 pixel, taken to whole pixels and clipped to the image)
 * at the fixed threshold t with minimum run m, merging the short runs of one colour when cleanUp
 * is set. 1 when the clip or the scan fails or there is no scan line.
 */
int32_t OcrPeriod::ScanSegment(Point p, Point q, int32_t minRun, int32_t threshold, const ProfileOptions& options,
                               bool cleanUp, int32_t colour)
{
    if (scanLine == nullptr)
        return 1;
    OcrScanLine& scan = *scanLine;
    scan.Init();
    scan.runs.minRun = minRun;
    scan.fixedThreshold = threshold;
    scan.thresholdMode = 5;
    scan.selectiveMerge = cleanUp;
    scan.mergeColour = colour;
    Point a = FixedToPixels(p), b = FixedToPixels(q);
    if (ClipSegmentPixels(a, b) != 0)
        return 1;
    return scan.Scan(a, b, &options) != 0 ? 1 : 0;
}

/*
 * OcrPeriod::MeasureRun: scans the probe at the grid's mid level and takes the first ink run that
 * contains the probe's centre and whose length lies within the probe's percentages of its
 * reference length (and, for an inside probe, is the last ink run). end1 lies toward the probe's
 * first end. 1 when no run passes.
 */
int32_t OcrPeriod::MeasureRun(const RunProbe& probe, const ProfileOptions& options, bool cleanUp, int32_t colour,
                              Point& end1, Point& end2)
{
    if (scanLine == nullptr)
        return 1;
    const int32_t t = static_cast<int32_t>((int64_t{grid.brightest} + grid.darkest) * 2 / 4);
    if (ScanSegment(probe.first, probe.second, probe.length / 4, t, options, cleanUp, colour) != 0)
        return 1;
    EdgePointList list;
    list.FromScanLine(*scanLine);
    const Point c = probe.centre;
    for (int32_t k = FirstInkPair(list, probe.inverted); k + 1 < list.count; k += 2) {
        const Point e1 = list.points[k], e2 = list.points[k + 1];
        const int64_t dot = int64_t{e1.x - c.x} * (e2.x - c.x) + int64_t{e1.y - c.y} * (e2.y - c.y);
        if (DivideWide(dot, 32) >= 0)
            continue;
        const int64_t r = MaxNorm(e2 - e1);
        if (probe.minimum > 0 && !(100 * r > int64_t{probe.minimum} * probe.length))
            continue;
        if (probe.maximum > 0 && !(100 * r < int64_t{probe.maximum} * probe.length))
            continue;
        if (probe.inside && k != list.count - 2)
            continue;
        end1 = e1;
        end2 = e2;
        return 0;
    }
    return 1;
}

/*
 * OcrPeriod::MeasureDot: probes the entry's mark through its centre in 18 directions, 10 degrees
 * apart, and scores how many of the near-vertical and near-horizontal probes found it; sets the
 * mean extent, its dispersion, the two scores and the box of everything measured. Rejects a mark
 * flatter than 70 %, one measured nowhere, an imperfect one that is too dispersed (when tested) or
 * found in fewer than 7 near-vertical directions, and an imperfect one whose box is below 100
 * pixels^2.
 */
bool OcrPeriod::MeasureDot(Entry& entry, const ProfileOptions& options, bool dispersionTest)
{
    const int32_t w = MaxNorm(entry.right - entry.left);
    const int32_t v = MaxNorm(entry.top - entry.bottom);
    if (100 * int64_t{v} < 70 * int64_t{w})
        return false;
    const int32_t d = w > v ? w : v;
    const Point e = Extend(entry.bottom - entry.top, static_cast<int32_t>(int64_t{d} * 150 / 100));
    int32_t minX = entry.left.x < entry.right.x ? entry.left.x : entry.right.x;
    int32_t maxX = entry.left.x < entry.right.x ? entry.right.x : entry.left.x;
    int32_t minY = entry.left.y < entry.right.y ? entry.left.y : entry.right.y;
    int32_t maxY = entry.left.y < entry.right.y ? entry.right.y : entry.left.y;
    int32_t extents[kDirections];
    int32_t n = 0, nearVertical = 0, nearHorizontal = 0;
    for (int32_t i = 0; i < kDirections; ++i) {
        const int32_t angle = -90 + 10 * i;
        const Point q = RotateVector(e, angle);
        const bool vertical = angle > -45 && angle < 45;
        RunProbe probe;
        probe.first = entry.centre - q;
        probe.second = entry.centre + q;
        probe.centre = entry.centre;
        probe.length = vertical ? v : w;
        probe.minimum = 40;
        probe.maximum = 150;
        probe.inside = false;
        probe.inverted = entry.inverted;
        Point e1, e2;
        if (MeasureRun(probe, options, true, entry.inverted ? 1 : 0, e1, e2) != 0)
            continue;
        extents[n++] = MaxNorm(e2 - e1);
        for (const Point p : {e1, e2}) {
            minX = p.x < minX ? p.x : minX;
            maxX = p.x > maxX ? p.x : maxX;
            minY = p.y < minY ? p.y : minY;
            maxY = p.y > maxY ? p.y : maxY;
        }
        ++(vertical ? nearVertical : nearHorizontal);
    }
    if (n == 0)
        return false;
    int64_t sum = 0;
    for (int32_t i = 0; i < n; ++i)
        sum += extents[i];
    const int32_t mean = static_cast<int32_t>(sum / n);
    entry.meanExtent = mean;
    entry.dispersion = Dispersion(mean, Variance(extents, n, mean));
    entry.horizontalScore = nearHorizontal * 200 / kDirections;
    entry.verticalScore = nearVertical * 200 / kDirections;
    const bool perfect = entry.ScoreMean() == 100;
    if (!perfect && ((dispersionTest && entry.dispersion > 1600) || entry.verticalScore < 70))
        return false;
    entry.box = QuadFromPoints(Point{minX, minY}, Point{maxX, minY}, Point{maxX, maxY}, Point{minX, maxY});
    int32_t area = 0;
    if (QuadArea(entry.box, area) == 0 && area >= 100)
        return true;
    return perfect;
}

/*
 * OcrPeriod::ScanForDots: scans P..Q (threshold a quarter of the way from the grid's ink level to
 * its ground level) and, for each ink run between 5 % and 40 % of the character height h, probes
 * it across and along and measures it (MeasureDot); the accepted marks are written to out, at most
 * max. Returns the number written; 0 without a scan line or room.
 */
int32_t OcrPeriod::ScanForDots(Point p, Point q, Entry* out, int32_t max, int32_t h, const GapSearch& search)
{
    if (scanLine == nullptr || out == nullptr || max <= 0)
        return 0;
    const int64_t high = grid.brightest, low = grid.darkest;
    const int32_t t = static_cast<int32_t>(search.inverted ? (low + 3 * high) / 4 : (high + 3 * low) / 4);
    ProfileOptions options{};
    ProfileOptions::Init(options);
    if (ScanSegment(p, q, static_cast<int32_t>(3 * int64_t{h} / 100), t, options, false, 1) != 0)
        return 0;
    EdgePointList list;
    list.FromScanLine(*scanLine);
    int32_t written = 0;
    for (int32_t k = FirstInkPair(list, search.inverted); k + 1 < list.count && written < max; k += 2) {
        const Point a = list.points[k], b = list.points[k + 1];
        const Point v = b - a;
        const int64_t length = MaxNorm(v);
        if (!(5 * int64_t{h} < 100 * length && 100 * length < 40 * int64_t{h}))
            continue;
        const int32_t l = static_cast<int32_t>(length);
        const Point m = Midpoint(a, b);
        const Point across = search.forward ? Point{SubWrap32(0, v.y), v.x} : Point{v.y, SubWrap32(0, v.x)};
        const bool inside = search.insideTest && ((search.left != nullptr && PointInQuad(*search.left, m)) ||
                                                  (search.right != nullptr && PointInQuad(*search.right, m)));
        const Point u = Extend(across, h / 2);
        ProfileOptions dotOptions;
        DotProfileOptions(dotOptions, l);
        RunProbe vertical;
        vertical.first = m + across + across;
        vertical.second = m - u;
        vertical.centre = m;
        vertical.length = l;
        vertical.minimum = 50;
        vertical.maximum = -1;
        vertical.inside = inside;
        vertical.inverted = search.inverted;
        Point bottom, top;
        if (MeasureRun(vertical, dotOptions, false, 1, bottom, top) != 0)
            continue;
        const Point e = top - bottom;
        const Point c = Midpoint(bottom, top);
        const Point w = search.forward ? Point{e.y, SubWrap32(0, e.x)} : Point{SubWrap32(0, e.y), e.x};
        RunProbe horizontal;
        horizontal.first = c + w;
        horizontal.second = c - w;
        horizontal.centre = c;
        horizontal.length = MaxNorm(e);
        horizontal.minimum = 50;
        horizontal.maximum = -1;
        horizontal.inside = false;
        horizontal.inverted = search.inverted;
        Point left, right;
        if (MeasureRun(horizontal, dotOptions, false, 1, left, right) != 0) {
            left = a + (c - m);
            right = b + (c - m);
        }
        if (!search.forward) {
            const Point s = left;
            left = right;
            right = s;
        }
        SetEntryPoints(out[written], top, right, bottom, left, c, search.inverted);
        if (MeasureDot(out[written], dotOptions, search.dispersionTest))
            ++written;
    }
    return written;
}

/*
 * OcrPeriod::SearchGap: the baseline segment from a % into the left box to b % into the right box
 * (bottom edges forward, top edges backward), raised by 5 % of the left box's height (lowered when
 * lower is set) and, when it finds nothing, by 10 %; the marks found (at most max) go to out.
 */
int32_t OcrPeriod::SearchGap(const GapSearch& search, Entry* out, int32_t max, bool lower)
{
    const Quad zero{};
    const Quad& a = search.left != nullptr ? *search.left : zero;
    const Quad& b = search.right != nullptr ? *search.right : zero;
    Point p, q, d;
    if (search.forward) {
        p = Mix(QuadCorner(a, 3), search.a, QuadCorner(a, 2), 100 - search.a);
        q = Mix(QuadCorner(b, 2), search.b, QuadCorner(b, 3), 100 - search.b);
        d = QuadCorner(a, 1) - QuadCorner(a, 2);
    } else {
        p = Mix(QuadCorner(a, 0), search.a, QuadCorner(a, 1), 100 - search.a);
        q = Mix(QuadCorner(b, 1), search.b, QuadCorner(b, 0), 100 - search.b);
        d = QuadCorner(a, 2) - QuadCorner(a, 1);
    }
    const int32_t h = MaxNorm(d);
    Point s = Scale(d, 5, 100);
    if (lower)
        s = Point{} - s;
    int32_t n = 0;
    for (int32_t t = 0; t < 2; ++t) {
        p = p + s;
        q = q + s;
        n = ScanForDots(p, q, out, max, h, search);
        if (n > 0)
            return n;
    }
    return n;
}

/*
 * OcrPeriod::IsColon: whether a second dot lies within one character height above the mark
 * (toward the left box's up side); above a mark measured in every direction the second dot must
 * score above 90.
 */
bool OcrPeriod::IsColon(const Quad& left, const Entry& entry, bool forward)
{
    const Point v = forward ? QuadCorner(left, 1) - QuadCorner(left, 2) : QuadCorner(left, 2) - QuadCorner(left, 1);
    GapSearch search;
    search.forward = forward;
    search.inverted = entry.inverted;
    search.insideTest = false;
    search.dispersionTest = true;
    Entry second;
    if (ScanForDots(entry.centre, entry.centre + v, &second, 1, MaxNorm(v), search) == 0)
        return false;
    return entry.ScoreMean() != 100 || second.ScoreMean() > 90;
}

/*
 * OcrPeriod::RecoverMissedMark: with a single mark E after character c. With a font, c = 1 and at
 * least 5 characters, a copy of E's box placed at the foot of character 4 (70 % of its width) is
 * added after character 3 when the column above it is blank. Otherwise, for c = 2 or 3, a mark
 * after character 1 found with looser positions (and no colon) is put before E.
 */
void OcrPeriod::RecoverMissedMark(const OcrCharRow& row, const OcrFont* font, bool inverted, bool forwardRead)
{
    const Entry e = entries[0];
    const int32_t c = e.charIndex;
    const int32_t n = RowCount(row);
    if (font != nullptr && c == 1 && n >= 5) {
        const Quad& q4 = row.chars[4];
        Quad p = e.box;
        const Point shift = QuadCorner(q4, 3) - QuadCorner(p, 3);
        for (Point& corner : p.corner)
            corner = corner + shift;
        QuadCorner(p, 1) = QuadCorner(p, 0) + Scale(QuadCorner(p, 1) - QuadCorner(p, 0), 70, 100);
        QuadCorner(p, 2) = QuadCorner(p, 3) + Scale(QuadCorner(p, 2) - QuadCorner(p, 3), 70, 100);
        Line edges[4];
        QuadEdges(q4, edges);
        const Quad r = BoxAboveMark(edges, p);
        if (!QuadInImage(r))
            return;
        bool blank = false, built = false;
        IsBlank(r, q4, e.inverted, blank, built);
        if (blank && built && count < kMaxEntries) {
            CopyEntry(entries[count], e);
            entries[count].charIndex = c + 2;
            entries[count].box = p;
            ++count;
        }
        return;
    }
    if (c < 2 || c > 3 || n < 3)
        return;
    const Quad b1 = FitCharBox(row.chars[1]);
    const Quad b2 = FitCharBox(row.chars[2]);
    const GapSearch search = SearchBetween(50, 10, b1, b2, forwardRead, inverted, false);
    if (SearchGap(search, &entries[2], 1, false) == 0 || IsColon(b1, entries[2], forwardRead))
        return;
    Entry found = entries[2];
    found.colon = false;
    found.charIndex = 1;
    entries[0] = found;
    entries[1] = e;
    count = 2;
}

/*
 * OcrPeriod::FindBetweenChars: clears the entries and searches every gap between neighbouring
 * characters for marks (at most 5 in all): a candidate that overlaps an entry, or whose column
 * above holds ink inside a character box, is dropped; the others get their character index,
 * colon flag, clearance and inside flag. Then the poor marks (when some mark is perfect), the
 * colons and, where marks lie both inside and outside boxes, the marks inside inked columns are
 * removed, and a single remaining mark may gain a missed partner. Returns 0 when a mark remains;
 * 1 without a scan line, for an empty row, when none remains or when the time limit runs out
 * (then without the clean-up; the entries so far stay).
 */
int32_t OcrPeriod::FindBetweenChars(const OcrCharRow& row, const OcrFont* font, bool inverted, bool forwardRead,
                                    bool lower, const OcrTimeLimit* limit)
{
    Clear();
    forward = forwardRead;
    const int32_t n = RowCount(row);
    if (scanLine == nullptr || n < 1)
        return 1;
    Quad left = FitCharBox(row.chars[0]);
    for (int32_t i = 1; i < n; ++i) {
        if (limit != nullptr && limit->IsExpired())
            return 1;
        if (count >= kMaxEntries)
            break;
        const Quad right = FitCharBox(row.chars[i]);
        const GapSearch search = SearchBetween(70, 70, left, right, forwardRead, inverted, true);
        const int32_t base = count;
        const int32_t found = SearchGap(search, &entries[base], kMaxEntries - base, lower);
        for (int32_t c = 0; c < found; ++c) {
            Entry& candidate = entries[base + c];
            if (FindOverlapping(candidate.box) >= 0 || count >= kMaxEntries ||
                !IsFreeStanding(candidate, row.chars[i - 1], row.chars[i]))
                continue;
            candidate.charIndex = i - 1;
            candidate.colon = IsColon(left, candidate, forwardRead);
            candidate.clearance = Clearance(candidate, left, right);
            const Point centre = QuadCentre(candidate.box);
            candidate.insideChar = PointInQuad(left, centre) || PointInQuad(right, centre);
            if (&entries[count] != &candidate)
                CopyEntry(entries[count], candidate);
            ++count;
        }
        left = right;
    }
    int32_t best = 0;
    for (int32_t j = 0; j < count; ++j)
        best = entries[j].ScoreMean() > best ? entries[j].ScoreMean() : best;
    if (best == 100) {
        CheckerPoorQuality poor(80);
        count = RemoveAccepted(entries, count, poor);
    }
    CheckerColon colon;
    count = RemoveAccepted(entries, count, colon);
    int32_t outside = 0, widest = 0;
    for (int32_t j = 0; j < count; ++j) {
        outside += entries[j].insideChar ? 0 : 1;
        widest = entries[j].clearance > widest ? entries[j].clearance : widest;
    }
    if (outside >= 1 && outside < count) {
        CheckerInCharRegion inChar(this, &row, widest > 100);
        count = RemoveAccepted(entries, count, inChar);
    }
    if (count == 1)
        RecoverMissedMark(row, font, inverted, forwardRead);
    return count >= 1 ? 0 : 1;
}

}  // namespace Velmora::Ocr
