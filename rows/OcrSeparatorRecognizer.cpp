#include "rows/OcrSeparatorRecognizer.h"

#include "chars/QuadFunctions.h"
#include "geometry/Point.h"

namespace Velmora::Ocr {

namespace {

// Height and width of a quad: the max-norm lengths of its left side and its top edge.
int32_t Height(const Quad& q) { return QuadSideLength(q); }
int32_t Width(const Quad& q) { return QuadTopLength(q); }

// (wa * a + wb * b) / d per coordinate, the products in 64 bits, truncated toward zero.
Point Mix(int64_t wa, Point a, int64_t wb, Point b, int64_t d)
{
    return {static_cast<int32_t>((wa * a.x + wb * b.x) / d), static_cast<int32_t>((wa * a.y + wb * b.y) / d)};
}

Point Half(Point a, Point b) { return Mix(1, a, 1, b, 2); }

Point Translate(Point p, Point d) { return p + d; }

int64_t Cross(Point o, Point a, Point b)
{
    return (int64_t{a.x} - o.x) * (int64_t{b.y} - o.y) - (int64_t{a.y} - o.y) * (int64_t{b.x} - o.x);
}

}  // namespace

/*
 * SeparatorKindText: the text of a separator kind, at most one character; the empty text for
 * none (6), any (8) and every value outside the table.
 */
const char* SeparatorKindText(int32_t kind)
{
    static constexpr const char* kTexts[] = {".", "/", "-", "_", " ", ",", "", "?", ""};
    if (kind < 0 || kind > 8)
        return "";
    return kTexts[kind];
}

/*
 * SeparatorArea: QuadArea of the quad, or -1 when it fails or when a corner lies on the wrong side
 * of the diagonal from corner 0 to corner 2 (corner 1 must lie on the one side, corner 3 on the
 * other, as in a box of a row read left to right). The gap between two overlapping boxes runs back
 * to front and so has no area.
 */
int32_t SeparatorArea(const Quad& q)
{
    const Point& c0 = q.corner[0];
    const Point& c2 = q.corner[2];
    if (Cross(c0, c2, q.corner[1]) >= 0 || Cross(c0, c2, q.corner[3]) <= 0)
        return -1;
    int32_t area = 0;
    if (QuadArea(q, area) != 0)
        return -1;
    return area;
}

/*
 * OcrSeparatorRecognizer: the glyph (32 x 48 cells, fit parameter 3) and the grid at their
 * defaults, found kind 8 (nothing seen yet), every test enabled, fit option 1, bias 1.
 */
OcrSeparatorRecognizer::OcrSeparatorRecognizer() = default;

/*
 * InnerGapQuad: the region from A's right side to B's left side, shortened by 10 % of the gap at
 * each end; first corner 0.
 */
Quad OcrSeparatorRecognizer::InnerGapQuad(const Quad& a, const Quad& b)
{
    const Point a1 = QuadCorner(a, 1), a2 = QuadCorner(a, 2);
    const Point b0 = QuadCorner(b, 0), b3 = QuadCorner(b, 3);
    return QuadFromPoints(Mix(90, a1, 10, b0, 100), Mix(10, a1, 90, b0, 100), Mix(90, b3, 10, a2, 100),
                          Mix(90, a2, 10, b3, 100));
}

/*
 * CentreSpanQuad: the area from the midpoints of A's top and bottom edges to those of B; first
 * corner 0. The grid built over it sees ink as well as background.
 */
Quad OcrSeparatorRecognizer::CentreSpanQuad(const Quad& a, const Quad& b)
{
    return QuadFromPoints(Half(QuadCorner(a, 0), QuadCorner(a, 1)), Half(QuadCorner(b, 0), QuadCorner(b, 1)),
                          Half(QuadCorner(b, 2), QuadCorner(b, 3)), Half(QuadCorner(a, 2), QuadCorner(a, 3)));
}

/*
 * PlaceQuadBetween: S moved so that its centre is the midpoint of the centres of A and B; its
 * first-corner index is kept.
 */
Quad OcrSeparatorRecognizer::PlaceQuadBetween(const Quad& shape, const Quad& a, const Quad& b)
{
    const Point m = Half(QuadCentre(a), QuadCentre(b));
    const Point d = m - QuadCentre(shape);
    Quad out = shape;
    for (Point& c : out.corner)
        c = Translate(c, d);
    return out;
}

/*
 * IsGapAreaLargeEnough: 25 x area(C) <= 100 x area(G), each area -1 when it cannot be formed.
 */
bool OcrSeparatorRecognizer::IsGapAreaLargeEnough(const Quad& character, const Quad& gap)
{
    return 25 * int64_t{SeparatorArea(character)} <= 100 * int64_t{SeparatorArea(gap)};
}

/*
 * BuildGrid: sets the grid's threshold mode from the bias (0 and 2 kept, anything else 1), 4 x 4
 * cells of 16 samples a side, and builds it over the area. 1 when the area is not wholly inside
 * the current image, the region is too small for cells, or the darkest and brightest cell levels
 * differ by less than the grid's minimum contrast.
 */
int32_t OcrSeparatorRecognizer::BuildGrid(OcrThresholdGrid& grid, int32_t bias, const Quad& area)
{
    grid.method = (bias == 0 || bias == 2) ? bias : 1;
    grid.requestedCellsX = 4;
    grid.requestedCellsY = 4;
    grid.densityX = 16;
    grid.densityY = 16;
    if (!QuadInImage(area))
        return 1;
    grid.brightest = -1;
    grid.darkest = -1;
    if (grid.Build(area) == 0)
        return 0;
    // The grid's own test compares its median cell levels, which a gap region, blank in most of
    // its cells, never passes. A gap's grid fails only when the darkest and the brightest cell
    // levels lie closer than the minimum contrast (or no cell was measured, the region being too
    // small); otherwise its thresholds are finished here.
    if (grid.darkest < 0 || grid.brightest < 0 || grid.brightest - grid.darkest < grid.minContrast)
        return 1;
    grid.SmoothThresholds();
    return 0;
}

/*
 * RecognizeBetween: names the mark in the gap between A and B with any kind accepted. 1 without a
 * fit when the gap is smaller than a quarter of either box (touching or overlapping boxes), when
 * the grid over the two boxes' middles cannot be built, or when no mark is named.
 */
int32_t OcrSeparatorRecognizer::RecognizeBetween(const Quad& a, const Quad& b)
{
    return RecognizeInGap(InnerGapQuad(a, b), a, b);
}

/*
 * RecognizeBetweenShaped: as RecognizeBetween, in the smaller of the inner gap and the shape S
 * centred between A and B (a tie takes S).
 */
int32_t OcrSeparatorRecognizer::RecognizeBetweenShaped(const Quad& shape, const Quad& a, const Quad& b)
{
    const Quad g1 = InnerGapQuad(a, b);
    const Quad g2 = PlaceQuadBetween(shape, a, b);
    return RecognizeInGap(SeparatorArea(g1) < SeparatorArea(g2) ? g1 : g2, a, b);
}

int32_t OcrSeparatorRecognizer::RecognizeInGap(const Quad& gap, const Quad& a, const Quad& b)
{
    if (!IsGapAreaLargeEnough(a, gap) || !IsGapAreaLargeEnough(b, gap))
        return 1;
    if (BuildGrid(grid, thresholdBias, CentreSpanQuad(a, b)) != 0)
        return 1;
    return Recognize(gap, grid, kSeparatorAny);
}

/*
 * Recognize: fits the glyph inside the region R (reversed fit for a requested hyphen or
 * underscore) and classifies the mark. 0 when a mark was named and it is of the requested kind k
 * (or k is 8). 1 when R is not wholly inside the image, when the fit fails (the found kind keeps
 * its value) or when the mark is not named or of another kind (the found kind tells what it was).
 */
int32_t OcrSeparatorRecognizer::Recognize(const Quad& region, OcrThresholdGrid& useGrid, int32_t kind)
{
    if (!QuadInImage(region))
        return 1;
    lastRegion = region;
    const bool reversed = kind == kSeparatorHyphen || kind == kSeparatorUnderscore;
    const int32_t fit = reversed ? glyph.FitQuadReversed(region, useGrid, fitOption)
                                 : glyph.FitQuad(region, useGrid, fitOption);
    if (fit != 0)
        return 1;
    fittedMark = glyph.quad;
    const bool hyphenAllowed = hyphenTest != 0 && kind != kSeparatorUnderscore;
    const bool wideAllowed = wideHyphen != 0 && kind != kSeparatorHyphen;
    if (Classify(region, fittedMark, &useGrid, hyphenAllowed, wideAllowed) != 0)
        return 1;
    return (kind == kSeparatorAny || kind == foundKind) ? 0 : 1;
}

/*
 * Classify: names the mark M inside the region R and sets the found kind (6 when nothing is
 * named) and, through the dot test, the low-dot flag. A dot must fill half of its glyph cells; a
 * dot that also passes the hyphen test is a hyphen when its centre is nearer R's centre than R's
 * bottom midpoint. Without a grid the recogniser's own grid is built over R for the dot's cells.
 * 0 when a mark was named, else 1.
 */
int32_t OcrSeparatorRecognizer::Classify(const Quad& region, const Quad& mark, OcrThresholdGrid* useGrid,
                                         bool hyphenAllowed, bool wideAllowed)
{
    foundKind = kSeparatorNone;
    if (dotTest != 0 && IsDotMark(region, mark, lowDot)) {
        if (useGrid == nullptr) {
            if (BuildGrid(grid, thresholdBias, region) != 0)
                return 1;
            useGrid = &grid;
        }
        if (glyph.Sample(mark, *useGrid, fitOption) != 0)
            return 1;
        if (glyph.Density() < 50)
            return 1;
        foundKind = kSeparatorPeriod;
        if (hyphenAllowed && TestGap(region, mark, wideAllowed)) {
            const Point c = QuadCentre(mark);
            const int64_t d1 = VectorLengthSquared(c - Half(QuadCorner(region, 2), QuadCorner(region, 3)));
            const int64_t d2 = VectorLengthSquared(c - QuadCentre(region));
            if (d2 < d1)
                foundKind = kSeparatorHyphen;
        }
        return 0;
    }
    if (hyphenAllowed && TestGap(region, mark, wideAllowed)) {
        foundKind = kSeparatorHyphen;
        return 0;
    }
    if (underscoreTest != 0 && IsFlatMark(region, mark) && IsCentreInLowerBand(region, mark)) {
        foundKind = kSeparatorUnderscore;
        return 0;
    }
    return 1;
}

/*
 * IsDotMark: a mark lower than half the region, neither much narrower than a quarter of its
 * height nor twice as wide, whose centre lies in the lower third (low = 1) or the upper third
 * (low = 0) of the region. A mark in the middle third is no dot and leaves low unchanged.
 */
bool IsDotMark(const Quad& region, const Quad& mark, uint8_t& low)
{
    const int32_t hR = Height(region), hM = Height(mark), wM = Width(mark);
    if (!(hM < hR / 2 && hM / 4 < wM && int64_t{wM} < 2 * int64_t{hM}))
        return false;
    const Point r0 = QuadCorner(region, 0), r1 = QuadCorner(region, 1);
    const Point r2 = QuadCorner(region, 2), r3 = QuadCorner(region, 3);
    const Point c = QuadCentre(mark);
    const Quad lower = QuadFromPoints(Mix(1, r0, 2, r3, 3), Mix(1, r1, 2, r2, 3), r2, r3);
    if (PointInQuad(lower, c)) {
        low = 1;
        return true;
    }
    const Quad upper = QuadFromPoints(r0, r1, Mix(2, r1, 1, r2, 3), Mix(2, r0, 1, r3, 3));
    if (PointInQuad(upper, c)) {
        low = 0;
        return true;
    }
    return false;
}

/*
 * TestGap: the hyphen test. A flat mark about as wide as the region centred between 25 % and 75 %
 * of its height; with the wide alternative also a mark more than twice as wide as high centred
 * between 15 % and 85 %.
 */
bool TestGap(const Quad& region, const Quad& mark, bool wideAllowed)
{
    if (IsCentreInMiddleBand(region, 25, mark))
        return IsFlatMark(region, mark);
    if (wideAllowed && IsCentreInMiddleBand(region, 15, mark))
        return 100 * int64_t{Height(mark)} < 50 * int64_t{Width(mark)};
    return false;
}

/*
 * IsCentreInMiddleBand: whether the mark's centre lies in the region's band from p % to
 * (100 - p) % of its height (each corner moved p % toward the opposite corner of its side).
 */
bool IsCentreInMiddleBand(const Quad& region, int32_t percent, const Quad& mark)
{
    const Point r0 = QuadCorner(region, 0), r1 = QuadCorner(region, 1);
    const Point r2 = QuadCorner(region, 2), r3 = QuadCorner(region, 3);
    const int64_t p = percent, q = 100 - int64_t{percent};
    const Quad band = QuadFromPoints(Mix(p, r3, q, r0, 100), Mix(p, r2, q, r1, 100), Mix(p, r1, q, r2, 100),
                                     Mix(p, r0, q, r3, 100));
    return PointInQuad(band, QuadCentre(mark));
}

/*
 * IsCentreInLowerBand: whether the mark's centre lies in the lowest 30 % of the region.
 */
bool IsCentreInLowerBand(const Quad& region, const Quad& mark)
{
    const Point r2 = QuadCorner(region, 2), r3 = QuadCorner(region, 3);
    const Quad band = QuadFromPoints(Mix(30, QuadCorner(region, 0), 70, r3, 100),
                                     Mix(30, QuadCorner(region, 1), 70, r2, 100), r2, r3);
    return PointInQuad(band, QuadCentre(mark));
}

/*
 * IsFlatMark: B is within 60 % of A's width and lower than 30 % of A's height.
 */
bool IsFlatMark(const Quad& a, const Quad& b)
{
    const int64_t wA = Width(a), wB = Width(b);
    const int64_t hA = Height(a), hB = Height(b);
    const int64_t dw = wB > wA ? wB - wA : wA - wB;
    return 100 * dw < 60 * wA && 100 * hB < 30 * hA;
}

}  // namespace Velmora::Ocr
