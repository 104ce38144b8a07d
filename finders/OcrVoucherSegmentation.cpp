#include "finders/OcrVoucherSegmentation.h"

#include <cmath>
#include <initializer_list>

#include "chars/QuadArrays.h"
#include "chars/QuadFunctions.h"
#include "finders/OcrFinderDot.h"
#include "geometry/OcrPatch.h"
#include "geometry/OcrThresholdGrid.h"
#include "geometry/Profile.h"

namespace Velmora::Ocr {

namespace {

constexpr int32_t kSideScans = 7;
constexpr int32_t kMinSidePoints = 5;
constexpr int32_t kMaxRunPoints = 10;

// The sampling of the side scans: the mean of 4 parallel lines, then the three-tap step that
// ProfileOptions::Init adds.
ProfileOptions SideScanOptions()
{
    ProfileOptions o;
    o.mode = 1;
    o.lineCount = 4;
    o.extra0 = 0;
    o.extra1 = 0;
    o.enabled = 1;
    o.stepCount = 0;
    ProfileOptions::Init(o);
    return o;
}

Point Negated(Point v) { return Point{} - v; }

Point Scaled(Point v, int32_t num, int32_t den)
{
    return {static_cast<int32_t>(int64_t{v.x} * num / den), static_cast<int32_t>(int64_t{v.y} * num / den)};
}

Point Midpoint(Point a, Point b)
{
    return {static_cast<int32_t>((int64_t{a.x} + b.x) / 2), static_cast<int32_t>((int64_t{a.y} + b.y) / 2)};
}

Quad Moved(const Quad& q, Point d)
{
    Quad out = q;
    for (Point& c : out.corner)
        c = c + d;
    return out;
}

int32_t AreaOrMinusOne(const Quad& q)
{
    int32_t area = 0;
    return QuadArea(q, area) == 0 ? area : -1;
}

bool Expired(const OcrTimeLimit* limit) { return limit != nullptr && limit->IsExpired(); }

bool Found(const Line& line) { return line.kind != 2; }

// The axis-parallel box of the outline's first hole (pixels to 1/32 pixel).
Quad FirstHoleBox(const OcrCharOutline& outline)
{
    const OcrContour& hole = outline.holes[0];
    return QuadToFixed(QuadFromCorners({hole.left.x, hole.top.y}, {hole.right.x, hole.bottom.y}));
}

// Re-traces the character in the box with the state's outline finder; true with the box of its
// first hole.
bool TraceFirstHole(const OcrSegmentState& state, const Quad& box, uint8_t inverted, const OcrTimeLimit* limit,
                    Quad& hole)
{
    if (state.outlineFinder == nullptr)
        return false;
    OcrCharOutline work;
    if (state.outlineFinder->FindAgain(work, box, static_cast<uint8_t>(1 - inverted), limit) != 0 ||
        work.holeCount < 1)
        return false;
    hole = FirstHoleBox(work);
    return true;
}

}  // namespace

/*
 * OcrSegmentState::Clear: no blocks.
 */
void OcrSegmentState::Clear()
{
    blockCount = 0;
    for (uint8_t& f : blockFlags)
        f = 0;
}

/*
 * FitInkSide: a line fitted to the ink edges met by seven short scans across the segment a-b, each
 * from S + offsetA to S + offsetB (S the k-th eighth of the segment, ends clipped to the image).
 * A scan gives its edge point nearest S (the first in scan order on ties; later points only inside
 * the limit box when one is given) where the ink begins, and the next run's length as the stroke
 * width. Points more than 2 pixels off the line are dropped one at a time and the line refitted.
 * 0 with the line and the mean stroke width of the kept points; 1 when fewer than 5 points remain
 * (the line then holds the last fit, if any). The scan line is reset and left with the last scan.
 */
int32_t FitInkSide(Line& line, int32_t& width, const Quad* limit, OcrScanLine& scan, Point a, Point b,
                   Point offsetA, Point offsetB, uint8_t polarity)
{
    scan.Init();
    scan.thresholdMode = 2;
    scan.thresholdOnRaw = true;
    const ProfileOptions options = SideScanOptions();
    Point points[kSideScans];
    int32_t widths[kSideScans];
    int32_t m = 0;
    for (int32_t k = 1; k <= kSideScans; ++k) {
        const Point s{static_cast<int32_t>((int64_t{a.x} * (8 - k) + int64_t{b.x} * k) / 8),
                      static_cast<int32_t>((int64_t{a.y} * (8 - k) + int64_t{b.y} * k) / 8)};
        Point p = s + offsetA;
        Point q = s + offsetB;
        if (ClipSegment(p, q) != 0)
            continue;
        if (scan.Scan(FixedToPixels(p), FixedToPixels(q), &options) != 0)
            continue;
        const RunList& runs = scan.runs;
        if (runs.count < 3 || scan.MaxSample() - scan.MinSample() < 20)
            continue;
        Point ends[kMaxRunPoints];
        int32_t c = OcrScanLine::RunsToPoints(runs, ends, kMaxRunPoints, scan.start, scan.end);
        if (runs.count <= c)
            c = runs.count - 1;
        const int32_t inkAfter = polarity != 0 ? 1 : 0;  // the colour of the run before the ink
        int32_t chosen = -1;
        for (int32_t j = 0; j < c; ++j) {
            const int32_t colour = (j % 2 == 0) ? runs.firstColour : 1 - runs.firstColour;
            if (colour != inkAfter)
                continue;
            if (chosen < 0) {
                chosen = j;
                continue;
            }
            if (MaxNorm(ends[j] - s) < MaxNorm(ends[chosen] - s) && (limit == nullptr || PointInQuad(*limit, ends[j])))
                chosen = j;
        }
        if (chosen < 0)
            continue;
        points[m] = ends[chosen];
        widths[m] = chosen + 1 < runs.count ? runs.run[chosen + 1] : 0;
        ++m;
    }
    auto drop = [&](int32_t i) {
        for (int32_t j = i; j + 1 < m; ++j) {
            points[j] = points[j + 1];
            widths[j] = widths[j + 1];
        }
        --m;
    };
    while (m >= kMinSidePoints) {
        Line fit;
        if (Line::FitIntegerSums(points, m, Point{}, fit) != 0) {
            drop(0);
            continue;
        }
        line = fit;
        int32_t worst = 0;
        int32_t worstDistance = -1;
        for (int32_t i = 0; i < m; ++i) {
            const int32_t d = Line::Distance(fit, points[i]);
            if (d > worstDistance) {
                worstDistance = d;
                worst = i;
            }
        }
        if (worstDistance <= 4) {
            int64_t sum = 0;
            for (int32_t i = 0; i < m; ++i)
                sum += widths[i];
            width = static_cast<int32_t>(sum / m);
            return 0;
        }
        drop(worst);
    }
    return 1;
}

/*
 * TightenCharBox: the box's four sides refitted to the ink from scans a quarter of the box inside
 * to a quarter outside, seen from corner 0 (orientation 1) or from corner 1 (0); the scans keep to
 * the box when the polarities agree. 1 with the box unchanged when a side fails or opposite sides
 * are more than 5 degrees apart; otherwise the box takes the lines' corners and the answer is 0
 * when they all lie in the image.
 */
int32_t TightenCharBox(Quad& box, OcrScanLine& scan, uint8_t inverted, uint8_t finderInverted, uint8_t orientation)
{
    const int32_t ia = orientation != 0 ? 0 : 1;
    const int32_t ib = orientation != 0 ? 1 : 0;
    const int32_t ic = orientation != 0 ? 3 : 2;
    const int32_t id = orientation != 0 ? 2 : 3;
    const Point pa = QuadCorner(box, ia);
    const Point pb = QuadCorner(box, ib);
    const Point pc = QuadCorner(box, ic);
    const Point pd = QuadCorner(box, id);
    const Point q1 = Scaled(pb - pa, 1, 4);
    const Point q2 = Scaled(pc - pa, 1, 4);
    const Quad kept = box;
    const Quad* limit = inverted == finderInverted ? &kept : nullptr;
    Line ac, ab, cd, bd;
    int32_t w = 0;
    if (FitInkSide(ac, w, limit, scan, pa, pc, q1, Negated(q1), inverted) != 0 ||
        FitInkSide(ab, w, limit, scan, pa, pb, q2, Negated(q2), inverted) != 0 ||
        FitInkSide(cd, w, limit, scan, pc, pd, Negated(q2), q2, inverted) != 0 ||
        FitInkSide(bd, w, limit, scan, pb, pd, Negated(q1), q1, inverted) != 0)
        return 1;
    if (!Line::IsNearlyParallel(ac, bd, 5) || !Line::IsNearlyParallel(ab, cd, 5))
        return 1;
    const Line& left = orientation != 0 ? ac : bd;
    const Line& right = orientation != 0 ? bd : ac;
    QuadFromLines(ab, right, cd, left, box);
    return QuadInImage(box) ? 0 : 1;
}

/*
 * FitVoucherCharBox: the sides of a character's box fitted outward from it: left and right from
 * the sides out to two box heights, then top and bottom from the widened corners (a failed one
 * tried once more a box height further out), then TightenCharBox of the result. The scans keep to
 * the box out holds on entry when the polarities agree. 1 when a side fails or opposite sides are
 * more than 10 degrees apart.
 */
int32_t FitVoucherCharBox(const Quad& box, Quad& out, OcrScanLine& scan, uint8_t inverted, uint8_t finderInverted)
{
    Point c[4];
    for (int32_t k = 0; k < 4; ++k)
        c[k] = QuadCorner(box, k);
    const int32_t h = VectorLength(c[3] - c[0]);
    Point u, w;
    ExtendAlongDirection(c[1] - c[0], h, u);
    ExtendAlongDirection(c[3] - c[0], h, w);
    const Quad entry = out;
    const Quad* limit = inverted == finderInverted ? &entry : nullptr;
    const Point zero{};
    Line left, right, top, bottom;
    int32_t width = 0;
    if (FitInkSide(left, width, limit, scan, c[0], c[3], zero, Negated(Scaled(u, 2, 1)), inverted) != 0 ||
        FitInkSide(right, width, limit, scan, c[1], c[2], zero, Scaled(u, 2, 1), inverted) != 0 ||
        !Line::IsNearlyParallel(left, right, 10))
        return 1;
    c[0] = c[0] - u;
    c[3] = c[3] - u;
    c[1] = c[1] + u;
    c[2] = c[2] + u;
    const bool topFailed = FitInkSide(top, width, limit, scan, c[0], c[1], zero, Negated(Scaled(w, 2, 1)), inverted) != 0;
    const bool bottomFailed = FitInkSide(bottom, width, limit, scan, c[3], c[2], zero, Scaled(w, 2, 1), inverted) != 0;
    if (topFailed && bottomFailed)
        return 1;
    if (topFailed) {
        c[0] = c[0] - w;
        c[1] = c[1] - w;
        if (FitInkSide(top, width, limit, scan, c[0], c[1], zero, Negated(Scaled(w, 2, 1)), inverted) != 0)
            return 1;
    } else if (bottomFailed) {
        c[3] = c[3] + w;
        c[2] = c[2] + w;
        if (FitInkSide(bottom, width, limit, scan, c[3], c[2], zero, Scaled(w, 2, 1), inverted) != 0)
            return 1;
    }
    if (!Line::IsNearlyParallel(top, bottom, 10))
        return 1;
    QuadFromLines(top, right, bottom, left, out);
    return TightenCharBox(out, scan, inverted, finderInverted, 1);
}

/*
 * FitLeadingEdge: the box's near side (left with after set, right otherwise) fitted by scans from
 * its far side back to it, the edge nearest the near side winning.
 */
int32_t FitLeadingEdge(const Quad& box, Line& line, OcrScanLine& scan, uint8_t polarity, uint8_t after)
{
    const Point a = QuadCorner(box, after != 0 ? 0 : 1);
    const Point b = QuadCorner(box, after != 0 ? 1 : 0);
    const Point c = QuadCorner(box, after != 0 ? 3 : 2);
    int32_t width = 0;
    return FitInkSide(line, width, nullptr, scan, a, c, b - a, Point{}, polarity);
}

/*
 * ExtendRowBox: the box one width beyond the base (after it with after set, before it otherwise),
 * tightened; when that fails or overlaps the base, moved a quarter width further, its near side
 * pushed onto the next ink edge and tightened again. 0 with the new box in out when it does not
 * overlap the base.
 */
int32_t ExtendRowBox(const Quad& base, Quad& out, OcrScanLine& scan, uint8_t inverted, uint8_t finderInverted,
                     uint8_t after)
{
    const Point t = after != 0 ? QuadCorner(base, 1) - QuadCorner(base, 0) : QuadCorner(base, 0) - QuadCorner(base, 1);
    out = Moved(base, t);
    auto overlaps = [&]() { return after != 0 ? QuadsOverlap(base, out) : QuadsOverlap(out, base); };
    if (TightenCharBox(out, scan, inverted, finderInverted, after) == 0 && !overlaps())
        return 0;
    out = Moved(out, Scaled(t, 1, 4));
    Line edge;
    if (FitLeadingEdge(out, edge, scan, inverted, after) != 0)
        return 1;
    const int32_t squared = Line::Distance(edge, QuadCorner(out, after != 0 ? 0 : 1));
    const int32_t d = static_cast<int32_t>(32.0 * std::sqrt(static_cast<double>(squared)));
    Point step;
    ExtendAlongDirection(t, d, step);
    out = Moved(out, step);
    if (TightenCharBox(out, scan, inverted, finderInverted, after) == 0 && !overlaps())
        return 0;
    return 1;
}

/*
 * FillRowGaps: boxes built into the first gap wider than the median width, one after the other
 * from the box before it, while each lies between the gap's neighbours; after every insertion the
 * search starts again from the first character. Ends at the first gap that takes no box, or with
 * a full row. 0.
 */
int32_t FillRowGaps(OcrCharRow& row, OcrScanLine& scan, uint8_t inverted, uint8_t finderInverted)
{
    int32_t w = 0;
    row.MedianTopLength(w);
    for (;;) {
        const int32_t n = row.count < OcrCharRow::kCapacity ? row.count : OcrCharRow::kCapacity;
        int32_t gap = -1;
        for (int32_t i = 0; i + 1 < n; ++i) {
            if (MaxNorm(QuadCorner(row.chars[i + 1], 0) - QuadCorner(row.chars[i], 1)) > w) {
                gap = i;
                break;
            }
        }
        if (gap < 0 || row.count >= OcrCharRow::kCapacity)
            return 0;
        Quad base = row.chars[gap];
        int32_t at = gap + 1;
        bool inserted = false;
        bool full = false;
        for (;;) {
            Quad m;
            if (ExtendRowBox(base, m, scan, inverted, finderInverted, 1) != 0)
                break;
            const Quad& before = row.chars[gap];
            const Quad& next = row.chars[gap + 1];
            const Point cm = QuadCentre(m);
            const Point d1 = QuadCentre(before) - cm;
            const Point d2 = QuadCentre(next) - cm;
            const int64_t dot = (int64_t{d1.x} * d2.x + int64_t{d1.y} * d2.y) / 32;
            if (PointInQuad(before, cm) || PointInQuad(next, cm) || dot > 0)
                break;
            if (row.InsertAt(at, m) != 0)
                break;
            inserted = true;
            base = m;
            ++at;
            if (row.count >= OcrCharRow::kCapacity) {
                full = true;
                break;
            }
        }
        if (!inserted && !full)
            return 0;
    }
}

/*
 * CompleteVoucherRow: every box tightened (the boxes before the first that tightens removed, and
 * from the first failure after a success to the end), boxes wider than 1.7 median widths removed,
 * the row extended at the front and at the back while boxes fit, and its gaps filled. 1 when no box
 * tightens or the time limit runs out (the row keeps what was done).
 */
int32_t CompleteVoucherRow(OcrCharRow& row, OcrScanLine& scan, uint8_t inverted, uint8_t finderInverted,
                           const OcrTimeLimit* limit)
{
    int32_t first = -1;
    for (int32_t i = 0; i < row.count && i < OcrCharRow::kCapacity;) {
        if (Expired(limit))
            return 1;
        Quad box = row.chars[i];
        if (TightenCharBox(box, scan, inverted, finderInverted, 1) == 0) {
            row.SetAt(i, box);
            if (first < 0)
                first = i;
            ++i;
        } else if (first >= 0) {
            row.RemoveRange(i, row.count - i);
            break;
        } else {
            ++i;
        }
    }
    if (first < 0)
        return 1;
    row.RemoveRange(0, first);
    int32_t w = 0;
    row.MedianTopLength(w);
    while (row.count > 1) {
        int32_t wide = -1;
        for (int32_t i = 0; i < row.count && i < OcrCharRow::kCapacity; ++i) {
            const int64_t top = MaxNorm(QuadCorner(row.chars[i], 1) - QuadCorner(row.chars[i], 0));
            if (100 * top > int64_t{170} * w) {
                wide = i;
                break;
            }
        }
        if (wide < 0)
            break;
        row.RemoveAt(wide);
    }
    for (const uint8_t after : {uint8_t{0}, uint8_t{1}}) {
        if (row.count < 1)
            break;
        Quad base = after != 0 ? row.chars[row.count - 1] : row.chars[0];
        while (row.count < OcrCharRow::kCapacity) {
            if (Expired(limit))
                return 1;
            Quad next;
            if (ExtendRowBox(base, next, scan, inverted, finderInverted, after) != 0)
                break;
            base = next;
            if (after != 0)
                row.Append(next);
            else
                row.InsertAt(0, next);
        }
    }
    FillRowGaps(row, scan, inverted, finderInverted);
    return 0;
}

/*
 * FitPatternToBox: the state's glyph fitted into the box shrunk by 5 % of its sides, under the
 * region threshold of that box. 0 with the fitted box in the glyph's quad; 1 when the threshold or
 * the fit fails.
 */
int32_t FitPatternToBox(const Quad& box, OcrSegmentState& state, uint8_t inverted)
{
    state.pattern.inverted = inverted;
    const Point c0 = QuadCorner(box, 0), c1 = QuadCorner(box, 1), c2 = QuadCorner(box, 2), c3 = QuadCorner(box, 3);
    Point p1, p2, p3, p4;
    DirectionStep(c0, c1, 5, 100, p1);
    DirectionStep(c1, c0, 5, 100, p2);
    DirectionStep(c3, c2, 5, 100, p3);
    DirectionStep(c2, c3, 5, 100, p4);
    Point w0, w1, w2, w3;
    DirectionStep(p1, p3, 5, 100, w0);
    DirectionStep(p2, p4, 5, 100, w1);
    DirectionStep(p4, p2, 5, 100, w2);
    DirectionStep(p3, p1, 5, 100, w3);
    const Quad working = QuadFromPoints(w0, w1, w2, w3);
    OcrPatch patch(4);
    if (OcrThresholdGrid::RegionThreshold(patch, working) != 0)
        return 1;
    return state.pattern.FitQuad(working, patch.grid, 1) != 0 ? 1 : 0;
}

/*
 * ReplaceCharBox: box i of the row becomes the given box (nothing for an index outside the row).
 */
void ReplaceCharBox(OcrSegmentState&, OcrCharRow& row, int32_t i, const Quad& box) { row.SetAt(i, box); }

/*
 * MarkBlockChars: flags[i] = 1 for each character of the finder whose traced area lies within
 * 20 % of its box's area (a box area that cannot be computed counts -1; one of 0 marks nothing).
 */
void MarkBlockChars(const OcrFinder& finder, uint8_t (&flags)[OcrSegmentState::kMaxChars])
{
    int32_t n = finder.GetCount();
    n = n < 0 ? 0 : (n > OcrSegmentState::kMaxChars ? OcrSegmentState::kMaxChars : n);
    for (int32_t i = 0; i < n; ++i) {
        const int64_t boxArea = AreaOrMinusOne(finder.GetCharQuad(i));
        const int64_t ratio = boxArea == 0 ? 0 : 100 * int64_t{finder.GetCharArea(i)} / boxArea;
        const int64_t off = 100 - ratio;
        flags[i] = (off < 0 ? -off : off) < 20 ? 1 : 0;
    }
}

/*
 * SegmentVoucherRow: the row rebuilt in place from the finder's characters. With fewer than half
 * of them blocks the row is refined as dot print (when a dot finder is given), seeded with one box
 * fitted at its middle character (needs a scan line; 1 when none fits, the row as refined),
 * completed along the scan line and every box fitted to its glyph or to the hole of its re-traced
 * block (others removed). Otherwise, or when there is no scan line or the completion fails, the
 * row is rebuilt from the finder: a block gives the box of its re-traced hole (dropped without
 * one; kept whole without an outline finder), another character its own box; when the holes are
 * less than half their blocks, well-filled other characters are re-traced as blocks too. 0.
 */
int32_t SegmentVoucherRow(OcrSegmentState& state, OcrCharRow& row, OcrScanLine* scan, OcrFinderDot* dotFinder,
                          uint8_t inverted, uint8_t finderInverted, const OcrTimeLimit* limit, const OcrFinder& finder)
{
    state.Clear();
    const int32_t count = finder.GetCount();
    const int32_t n = count < 0 ? 0 : (count > OcrSegmentState::kMaxChars ? OcrSegmentState::kMaxChars : count);
    MarkBlockChars(finder, state.blockFlags);
    for (int32_t i = 0; i < n; ++i)
        state.blockCount += state.blockFlags[i];

    bool rebuild = false;
    if (int64_t{50} * n > int64_t{100} * state.blockCount) {
        if (dotFinder != nullptr) {
            dotFinder->SetGridRangeOption(0);
            dotFinder->RefineRow(nullptr, limit, row, inverted);
        }
        const int32_t c = row.count < OcrCharRow::kCapacity ? row.count : OcrCharRow::kCapacity;
        bool seeded = false;
        for (const int32_t index : {c / 2, c / 2 - 1, c / 2 + 1}) {
            if (scan == nullptr || index < 0 || index >= c)
                continue;
            Quad q = {};
            if (FitVoucherCharBox(row.chars[index], q, *scan, inverted, finderInverted) != 0)
                continue;
            row.Clear();
            row.Append(q);
            seeded = true;
            break;
        }
        if (!seeded)
            return 1;
    }
    rebuild = scan == nullptr || CompleteVoucherRow(row, *scan, inverted, finderInverted, limit) != 0;
    if (!rebuild) {
        for (int32_t i = 0; i < row.count && i < OcrCharRow::kCapacity;) {
            Quad hole;
            if (FitPatternToBox(row.chars[i], state, inverted) == 0) {
                ReplaceCharBox(state, row, i, state.pattern.quad);
                ++i;
            } else if (TraceFirstHole(state, row.chars[i], inverted, limit, hole)) {
                ReplaceCharBox(state, row, i, hole);
                ++i;
            } else {
                row.RemoveAt(i);
            }
        }
        return 0;
    }

    row.Clear();
    for (int32_t i = 0; i < n; ++i) {
        if (state.blockFlags[i] != 0 && state.outlineFinder != nullptr) {
            Quad hole;
            if (TraceFirstHole(state, finder.GetCharQuad(i), inverted, limit, hole))
                row.Append(hole);
        } else if (row.count < OcrCharRow::kCapacity) {
            row.Append(finder.GetCharQuad(i));
        }
    }
    if (row.count != n)
        return 0;
    int64_t sum = 0;
    int32_t blocks = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t a = AreaOrMinusOne(finder.GetCharQuad(i));
        if (state.blockFlags[i] == 0 || a <= 0)
            continue;
        sum += 100 * int64_t{AreaOrMinusOne(row.chars[i])} / a;
        ++blocks;
    }
    if (blocks == 0 || sum / blocks >= 50)
        return 0;
    const int64_t mean = sum / blocks;
    for (int32_t i = 0; i < n; ++i) {
        if (state.blockFlags[i] != 0)
            continue;
        const int32_t a = AreaOrMinusOne(finder.GetCharQuad(i));
        const int64_t fill = a == 0 ? 0 : 100 * int64_t{finder.GetCharArea(i)} / a;
        if (fill <= 50 && fill <= 2 * mean)
            continue;
        Quad hole;
        if (TraceFirstHole(state, finder.GetCharQuad(i), inverted, limit, hole)) {
            state.blockFlags[i] = 1;
            ReplaceCharBox(state, row, i, hole);
        }
    }
    return 0;
}

/*
 * FitSeparatorLines: the two edges of the stroke separating box a from the next box b: the near
 * edge fitted by scans across the gap's middle line from 40 % of the gap on a's side to 40 % on
 * b's, the far edge that line moved one stroke width toward b. 1 (nearB untouched) when the fit
 * fails.
 */
int32_t FitSeparatorLines(Line& nearA, Line& nearB, const Quad& a, const Quad& b, OcrScanLine& scan,
                          uint8_t polarity)
{
    const Point mt = Midpoint(QuadCorner(a, 1), QuadCorner(b, 0));
    const Point mb = Midpoint(QuadCorner(a, 2), QuadCorner(b, 3));
    const Point v = Scaled(QuadCorner(a, 1) - QuadCorner(b, 0), 40, 100);
    int32_t width = 0;
    if (FitInkSide(nearA, width, nullptr, scan, mt, mb, v, Negated(v), polarity) != 0)
        return 1;
    Point d;
    ExtendAlongDirection(v, width, d);
    nearB = nearA;
    Line::Translate(nearB, Negated(d));
    return 0;
}

/*
 * HasSeparatorAtEnds: a stroke separates the row's first two boxes or, failing that, its last
 * two. False without a scan line and for rows of fewer than 2 or more than 50 boxes.
 */
bool HasSeparatorAtEnds(const OcrCharRow& row, OcrScanLine* scan, uint8_t polarity)
{
    if (scan == nullptr || row.count < 2 || row.count > OcrCharRow::kCapacity)
        return false;
    Line l, r;
    const int32_t n = row.count;
    return FitSeparatorLines(l, r, row.chars[0], row.chars[1], *scan, polarity) == 0 ||
           FitSeparatorLines(l, r, row.chars[n - 2], row.chars[n - 1], *scan, polarity) == 0;
}

/*
 * RemoveLineAt: entries i + 1 .. capacity - 1 move down one place; the last keeps its value.
 */
void RemoveLineAt(Line* lines, int32_t capacity, int32_t i)
{
    if (i < 0 || i >= capacity - 1)
        return;
    for (int32_t j = i; j + 1 < capacity; ++j)
        lines[j] = lines[j + 1];
}

/*
 * RefineVoucherRow: with the ruled strokes between the cells of the row as it was before the dot
 * refinement (before), every refined box (refined) that leaves its cell goes back to its box
 * before; a box squeezed between two neighbours with a stroke right between them is removed from
 * both rows. 1, with nothing changed, when a row is missing, the rows differ in count or no
 * stroke stands at the row's ends; 1 when the time limit runs out. The caller does not use it.
 */
int32_t RefineVoucherRow(OcrCharRow* refined, OcrCharRow* before, OcrScanLine* scan, uint8_t polarity,
                         const OcrTimeLimit* limit)
{
    if (before == nullptr || !HasSeparatorAtEnds(*before, scan, polarity) || refined == nullptr ||
        refined->count != before->count)
        return 1;
    OcrCharRow& a = *refined;
    OcrCharRow& b = *before;
    OcrScanLine& s = *scan;
    Line left[OcrCharRow::kCapacity];
    Line right[OcrCharRow::kCapacity];
    int32_t n = b.count;
    for (int32_t i = 0; i + 1 < n; ++i) {
        if (Expired(limit))
            return 1;
        FitSeparatorLines(right[i], left[i + 1], b.chars[i], b.chars[i + 1], s, polarity);
    }
    Line scratch;
    if (Found(right[0])) {
        const Quad p = Moved(b.chars[0], QuadCentre(b.chars[0]) - QuadCentre(b.chars[1]));
        FitSeparatorLines(scratch, left[0], p, b.chars[0], s, polarity);
    }
    if (Found(left[n - 1])) {
        const Quad q = Moved(b.chars[n - 1], QuadCentre(b.chars[n - 1]) - QuadCentre(b.chars[n - 2]));
        FitSeparatorLines(right[n - 1], scratch, b.chars[n - 1], q, s, polarity);
    }
    int32_t pitch = 0;
    b.MedianPitch(pitch);
    for (int32_t i = 0; i < n; ++i) {
        if (Found(left[i]) || Found(right[i]) || i == 0 || i == n - 1)
            continue;
        const int64_t span = MaxNorm(QuadCentre(b.chars[i + 1]) - QuadCentre(b.chars[i - 1]));
        Line sr, sl;
        if (100 * span >= int64_t{120} * pitch ||
            FitSeparatorLines(sr, sl, b.chars[i - 1], b.chars[i + 1], s, polarity) != 0)
            continue;
        a.RemoveAt(i);
        b.RemoveAt(i);
        right[i - 1] = sr;
        left[i + 1] = sl;
        RemoveLineAt(left, OcrCharRow::kCapacity, i);
        RemoveLineAt(right, OcrCharRow::kCapacity, i);
        --n;
        i = -1;
    }
    for (int32_t i = 0; i < n; ++i) {
        if (!Found(left[i]) || !Found(right[i]))
            continue;
        bool inside = true;
        for (int32_t k = 0; k < 4; ++k)
            inside = inside && Line::IsBetween(left[i], right[i], QuadCorner(a.chars[i], k));
        if (!inside)
            a.SetAt(i, b.chars[i]);
    }
    return 0;
}

}  // namespace Velmora::Ocr
