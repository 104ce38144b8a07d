#include "finders/OcrMedicineContext.h"

#include "chars/QuadFunctions.h"
#include "finders/OcrFinderMedicine.h"
#include "geometry/Line.h"
#include "geometry/OcrScanLine.h"
#include "rows/OcrSeparatorRecognizer.h"

namespace Velmora::Ocr {

namespace {

Point Midpoint(Point a, Point b)
{
    return {static_cast<int32_t>((int64_t{a.x} + b.x) / 2), static_cast<int32_t>((int64_t{a.y} + b.y) / 2)};
}

Point Negated(Point v) { return Point{} - v; }

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

void Move(OcrSegment& s, Point d)
{
    s.p = s.p + d;
    s.q = s.q + d;
}

// The ink test's threshold and contrast from a grid at a quad's centre; the contrast is half the
// grid's level spread, capped when cap is not negative.
OcrInkTest InkFromGrid(const OcrThresholdGrid& grid, const Quad& quad, int32_t cap, uint8_t polarity)
{
    OcrInkTest ink;
    ink.threshold = grid.ThresholdAt(FixedToPixels(QuadCentre(quad)));
    ink.contrast = (grid.brightest - grid.darkest) / 2;
    if (cap >= 0 && ink.contrast > cap)
        ink.contrast = cap;
    ink.polarity = polarity;
    return ink;
}

int32_t AreaOrMinusOne(const Quad& q)
{
    int32_t area = 0;
    return QuadArea(q, area) == 0 ? area : -1;
}

// The merge of two close neighbours: the edge lines of the larger (b on a tie), its far side moved
// parallel through the other's outer corner. 1 when the lines do not meet.
int32_t MergedCell(const Quad& a, const Quad& b, Quad& out)
{
    Line edges[4];
    if (AreaOrMinusOne(a) > AreaOrMinusOne(b)) {
        QuadEdges(a, edges);
        Line::SetFromPoint(edges[1], QuadCorner(b, 1));
    } else {
        QuadEdges(b, edges);
        Line::SetFromPoint(edges[3], QuadCorner(a, 0));
    }
    return QuadFromLines(edges[0], edges[1], edges[2], edges[3], out);
}

}  // namespace

/*
 * BuildMedicineGrid: the grid over the quad with 4 x 4 cells of 16 samples a side, levels from
 * each cell's histogram and thresholds midway between a cell's levels. 1 when the quad is not in
 * the image, is too small for cells, or its darkest and brightest cell levels lie closer than the
 * minimum contrast (a character's box, mostly ground in most cells, passes).
 */
int32_t BuildMedicineGrid(OcrThresholdGrid& grid, const Quad& quad)
{
    grid.clipHigh = true;
    grid.clipLow = true;
    return OcrSeparatorRecognizer::BuildGrid(grid, 1, quad);
}

/*
 * BuildContextFromQuad: a fresh context around the quad: the grid built over it when it lies in
 * the image (gridValid says whether the build succeeded), the given gap and top length, the quad's
 * Euclidean side length and the polarity.
 */
void BuildContextFromQuad(OcrMedicineContext& context, const Quad& quad, int32_t top, int32_t gap,
                          uint8_t polarity)
{
    context = OcrMedicineContext{};
    context.seedQuad = quad;
    if (QuadInImage(quad))
        context.gridValid = BuildMedicineGrid(context.grid, quad) == 0 ? 1 : 0;
    context.gap = gap;
    QuadEuclideanSideLength(quad, context.medianSide);
    context.medianTop = top;
    context.polarity = polarity;
}

/*
 * SegmentHasInk: the profile from p to q (1/32 pixel, divided to whole pixels toward zero)
 * sampled into the scan line holds ink: its darkest sample below the threshold (light print: its
 * brightest above it) with a spread above the contrast. No ink when an end lies outside the image
 * or the sampling fails.
 */
bool SegmentHasInk(OcrScanLine& scan, Point p, Point q, const OcrInkTest& ink)
{
    const Point a = FixedToPixels(p);
    const Point b = FixedToPixels(q);
    if (!PointInImage(PixelsToFixed(a)) || !PointInImage(PixelsToFixed(b)))
        return false;
    scan.Init();
    if (scan.Sample(a, b) != 0)
        return false;
    const int32_t lo = scan.MinSample();
    const int32_t hi = scan.MaxSample();
    if (hi - lo <= ink.contrast)
        return false;
    return ink.polarity != 0 ? hi > ink.threshold : lo < ink.threshold;
}

/*
 * SweepSegment: moves the segment by the coarse step (by one pixel along it while the last
 * position was in the wanted state) until runLength consecutive positions are in the wanted state,
 * an end leaves the image, or maxSteps positions were not. The segment ends at the last position
 * not in the wanted state (its start when there was none), moved one more coarse step unless keep
 * is set. 0 when the wanted run was reached or the midpoint passed through the stop quad.
 */
int32_t SweepSegment(OcrSegment& segment, const OcrSweep& sweep, const OcrInkTest& ink, const Quad* stopQuad)
{
    Point unit;
    ExtendAlongDirection(sweep.step, 32, unit);
    OcrSegment at = segment;
    OcrSegment remembered = segment;
    Point m = Midpoint(at.p, at.q);
    int32_t steps = 0;
    int32_t inkRun = 0;
    int32_t groundRun = 0;
    bool success = false;
    bool lastWanted = false;
    while (steps < sweep.maxSteps) {
        const Point d = lastWanted ? unit : sweep.step;
        Move(at, d);
        m = m + d;
        if (!PointInImage(at.p) || !PointInImage(at.q))
            break;
        if (stopQuad != nullptr && PointInQuad(*stopQuad, m))
            success = true;
        const bool hasInk = sweep.scanLine != nullptr && SegmentHasInk(*sweep.scanLine, at.p, at.q, ink);
        if (hasInk) {
            ++inkRun;
            groundRun = 0;
        } else {
            ++groundRun;
            inkRun = 0;
        }
        lastWanted = hasInk == (sweep.wantInk != 0);
        if (lastWanted) {
            if ((hasInk ? inkRun : groundRun) >= sweep.runLength) {
                success = true;
                break;
            }
        } else {
            remembered = at;
            ++steps;
        }
    }
    segment = remembered;
    if (sweep.keep == 0)
        Move(segment, sweep.step);
    return success ? 0 : 1;
}

/*
 * CentreSegment: the segment keeps its midpoint and direction and takes the given length (its
 * major coordinate), each half the length halved toward zero. 0.
 */
int32_t CentreSegment(OcrSegment& segment, int32_t length)
{
    const Point m = Midpoint(segment.p, segment.q);
    Point e;
    ExtendAlongDirection(segment.q - segment.p, length / 2, e);
    segment.p = m - e;
    segment.q = m + e;
    return 0;
}

/*
 * FitNeighbourCells: appends to the finder's row the cells met by a segment swept from the seed's
 * side behind the search along its top edge (forward: from corner 0 toward corner 1), at most 50
 * rounds; with insideOnly set it stops at the first cell whose centre lies outside the seed.
 * Answers the number appended; 0 when the seed lies outside the image, its grid cannot be built
 * or the finder has no scan line.
 */
int32_t FitNeighbourCells(OcrFinderMedicine& finder, const Quad& seed, const OcrMedicineContext& context,
                          int32_t lookAhead, uint8_t forward, uint8_t insideOnly)
{
    if (finder.scanLine == nullptr || !QuadInImage(seed))
        return 0;
    OcrThresholdGrid grid;
    if (BuildMedicineGrid(grid, seed) != 0)
        return 0;
    const OcrInkTest ink = InkFromGrid(grid, seed, 50, finder.inverted);
    OcrScanLine& scan = *finder.scanLine;

    OcrSegment segment = forward != 0 ? OcrSegment{QuadCorner(seed, 0), QuadCorner(seed, 3)}
                                      : OcrSegment{QuadCorner(seed, 1), QuadCorner(seed, 2)};
    const Point edge = forward != 0 ? QuadCorner(seed, 1) - QuadCorner(seed, 0)
                                    : QuadCorner(seed, 0) - QuadCorner(seed, 1);
    const int32_t size = context.medianTop > context.medianSide ? context.medianTop : context.medianSide;
    Point step;
    ExtendAlongDirection(edge, size / 16, step);
    const int32_t run = Clamp(context.gap / 32, 1, 10);
    const int64_t nextSteps = int64_t{finder.lookAheadNext} * 16;
    const int64_t firstSteps = int64_t{lookAhead} * 16;
    auto stepsOf = [](int64_t v) { return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v); };

    if (SegmentHasInk(scan, segment.p, segment.q, ink)) {
        const OcrSweep back{&scan, Negated(step), stepsOf(nextSteps), run, 0, 0};
        if (SweepSegment(segment, back, ink, nullptr) != 0)
            return 0;
    }
    if (!SegmentHasInk(scan, segment.p, segment.q, ink)) {
        const OcrSweep toInk{&scan, step, stepsOf(firstSteps), 1, 1, 1};
        if (SweepSegment(segment, toInk, ink, nullptr) != 0)
            return 0;
    }

    // v runs from the characters' top toward their bottom in both directions.
    Point v;
    ExtendAlongDirection(Point{-step.y, step.x}, 64, v);
    if (forward == 0)
        v = Negated(v);

    int32_t found = 0;
    for (int32_t k = 0; k < OcrCharRow::kCapacity; ++k) {
        if (k > 0) {
            const OcrSweep toInk{&scan, step, stepsOf(found > 0 ? nextSteps : firstSteps), 1, 1, 1};
            if (SweepSegment(segment, toInk, ink, nullptr) != 0)
                break;
        }
        OcrSegment leading = segment;
        OcrSegment trailing = leading;
        Move(trailing, step);
        const OcrSweep across{&scan, step, context.gap != 0 ? 32 : 48, run, 0, 0};
        if (SweepSegment(trailing, across, ink, nullptr) != 0)
            break;
        segment = trailing;
        if (finder.refineLeadingEdge != 0) {
            CentreSegment(leading, context.medianTop);
            const OcrSweep up{&scan, Negated(v), 16, 1, 0, 0};
            if (SweepSegment(leading, up, ink, &seed) != 0)
                break;
        }
        if (finder.refineTrailingEdge != 0) {
            CentreSegment(trailing, context.medianTop);
            const OcrSweep down{&scan, v, 16, 1, 0, 0};
            if (SweepSegment(trailing, down, ink, &seed) != 0)
                break;
        }
        const Quad cell = forward != 0 ? QuadFromPoints(leading.p, trailing.p, trailing.q, leading.q)
                                       : QuadFromPoints(trailing.p, leading.p, leading.q, trailing.q);
        if (insideOnly != 0 && !PointInQuad(seed, QuadCentre(cell)))
            break;
        if (OverlapsRowChar(finder.row, cell))
            continue;
        if (finder.row.Append(cell) == 0)
            ++found;
    }
    return found;
}

/*
 * SearchTwoWays: the cells of the finder's reading direction, then those of the other direction
 * (look-ahead 1) in one row running from the side of the seed's corner 0; the second direction's
 * cells are dropped when its first cell lies more than 1.5 median pitches from the first
 * direction's first cell. 0 when the row then holds at least minResultCount cells.
 */
int32_t SearchTwoWays(OcrFinderMedicine& finder, const Quad& seed, const OcrMedicineContext& context,
                      uint8_t insideOnly)
{
    OcrCharRow& row = finder.row;
    row.Clear();
    finder.pending = 0;
    const uint8_t first = finder.direction != 0 ? 1 : 0;
    const int32_t f = FitNeighbourCells(finder, seed, context, finder.lookAheadNext, first, insideOnly);
    Quad firstCell = {};
    if (f > 0)
        firstCell = row.chars[0];
    if (first == 0)
        row.Reverse(0);
    int32_t pitch = 0;
    row.MedianPitch(pitch);
    const int32_t g = FitNeighbourCells(finder, seed, context, 1, first != 0 ? 0 : 1, insideOnly);
    if (f > 0 && g > 0 && f < OcrCharRow::kCapacity) {
        const int64_t d = MaxNorm(QuadCentre(row.chars[f]) - QuadCentre(firstCell));
        if (d * 100 > int64_t{pitch} * 150) {
            row.RemoveRange(f, g);
        } else if (first != 0) {
            // The second direction's cells go in front, nearest the seed last.
            for (int32_t j = 0; j < g && f + j < row.count; ++j)
                for (int32_t k = f + j; k > 0; --k)
                    SwapQuads(row.chars[k], row.chars[k - 1]);
        }
    }
    return row.count >= finder.minResultCount ? 0 : 1;
}

/*
 * PruneByGlyphFit: every cell becomes the quad of the glyph fitted into it under the context's
 * grid; a cell whose fitted glyph is less than half as high as the cell is removed and the pass
 * starts again. A cell no glyph fits stays as it is; nothing happens without a glyph. 0.
 */
int32_t PruneByGlyphFit(OcrCharRow& row, OcrMatrixPattern* glyph, const OcrMedicineContext& context)
{
    if (glyph == nullptr)
        return 0;
    bool removed = true;
    while (removed) {
        removed = false;
        const int32_t n = row.count < OcrCharRow::kCapacity ? row.count : OcrCharRow::kCapacity;
        for (int32_t i = 0; i < n; ++i) {
            glyph->inverted = context.polarity;
            int32_t before = 0;
            QuadEuclideanSideLength(row.chars[i], before);
            if (glyph->FitQuad(row.chars[i], context.grid, 1) != 0)
                continue;
            row.chars[i] = glyph->quad;
            int32_t after = 0;
            QuadEuclideanSideLength(glyph->quad, after);
            if (int64_t{after} * 100 < int64_t{before} * 50) {
                row.RemoveAt(i);
                removed = true;
                break;
            }
        }
    }
    return 0;
}

/*
 * MergeCloseCells: neighbours whose facing corners lie within 2 pixels of each other's outline
 * and that together are less than 1.2 reference widths wide (the larger of the context's top
 * length and the widest cell) become one cell, and the search starts again. A pair whose merged
 * lines do not meet stays apart. 0.
 */
int32_t MergeCloseCells(OcrCharRow& row, const OcrMedicineContext& context)
{
    bool merged = true;
    while (merged) {
        merged = false;
        const int32_t n = row.count < OcrCharRow::kCapacity ? row.count : OcrCharRow::kCapacity;
        int32_t reference = context.medianTop;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t w = MaxNorm(QuadCorner(row.chars[i], 1) - QuadCorner(row.chars[i], 0));
            reference = w > reference ? w : reference;
        }
        for (int32_t i = 0; i + 1 < n; ++i) {
            const Quad& a = row.chars[i];
            const Quad& b = row.chars[i + 1];
            int32_t d1 = 0;
            int32_t d2 = 0;
            int32_t facing = -1;
            if (PointQuadDistanceSquared(a, QuadCorner(b, 0), d1) == 0 &&
                PointQuadDistanceSquared(b, QuadCorner(a, 1), d2) == 0)
                facing = d1 < d2 ? d1 : d2;
            const int64_t combined = MaxNorm(QuadCorner(b, 1) - QuadCorner(a, 0));
            if (facing > 4 || combined * 100 >= int64_t{reference} * 120)
                continue;
            Quad cell;
            if (MergedCell(a, b, cell) != 0)
                continue;
            row.chars[i] = cell;
            row.RemoveAt(i + 1);
            merged = true;
            break;
        }
    }
    return 0;
}

/*
 * OverlapsRowChar: the cell's centre lies in a character of the row, or a character's centre
 * lies in the cell.
 */
bool OverlapsRowChar(const OcrCharRow& row, const Quad& cell)
{
    const Point c = QuadCentre(cell);
    const int32_t n = row.count < OcrCharRow::kCapacity ? row.count : OcrCharRow::kCapacity;
    for (int32_t i = 0; i < n; ++i)
        if (PointInQuad(row.chars[i], c) || PointInQuad(cell, QuadCentre(row.chars[i])))
            return true;
    return false;
}

/*
 * EvaluateCellHeight: the cell's top edge (widened about its midpoint to 7 dot sizes when
 * shorter) swept up out of the ink and, from where it was, down across the ink to the ground below
 * under the grid's threshold at the cell's centre; the cell becomes the quad between the two
 * results. 1 (cell unchanged) when either sweep fails.
 */
int32_t EvaluateCellHeight(OcrScanLine& scan, Quad& cell, const OcrThresholdGrid& grid, int32_t size,
                           uint8_t polarity)
{
    const OcrInkTest ink = InkFromGrid(grid, cell, -1, polarity);
    OcrSegment top{QuadCorner(cell, 0), QuadCorner(cell, 1)};
    const int64_t wide = int64_t{size} * 224 / 32;
    if (MaxNorm(top.q - top.p) < wide)
        CentreSegment(top, static_cast<int32_t>(wide));
    const int32_t half = size / 2;
    Point step;
    ExtendAlongDirection(QuadCorner(cell, 3) - QuadCorner(cell, 0), half > 32 ? half : 32, step);
    const int32_t run = Clamp(static_cast<int32_t>(int64_t{size} * 48 / 32 / 32), 1, 10);
    const int32_t maxSteps = static_cast<int32_t>(int64_t{size} * 50 / 32);
    OcrSegment upper = top;
    const OcrSweep up{&scan, Negated(step), maxSteps, run, 0, 0};
    if (SweepSegment(upper, up, ink, nullptr) != 0)
        return 1;
    OcrSegment lower = top;
    const OcrSweep down{&scan, step, maxSteps, run, 0, 0};
    if (SweepSegment(lower, down, ink, nullptr) != 0)
        return 1;
    cell = QuadFromPoints(upper.p, upper.q, lower.q, lower.p);
    return 0;
}

}  // namespace Velmora::Ocr
