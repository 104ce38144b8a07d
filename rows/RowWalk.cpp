#include "rows/RowWalk.h"

#include "geometry/GeometryWork.h"
#include "geometry/ProfileSampling.h"
#include "geometry/Quad.h"
#include "rows/OcrSeparatorRecognizer.h"

namespace Velmora::Ocr {

namespace {

constexpr int32_t kMaxWalkSteps = 20;

Point Negate(Point v) { return Point{} - v; }

// ExtendAlongDirection with its status dropped: (0, 0) for the zero vector.
Point Extend(Point v, int32_t len)
{
    Point out;
    ExtendAlongDirection(v, len, out);
    return out;
}

// x >= 0 and x / 32 below the width, y likewise.
bool InCurrentImage(Point p)
{
    const FilteredImage& image = CurrentImage();
    return p.x >= 0 && p.y >= 0 && p.x / 32 < image.width && p.y / 32 < image.height;
}

// The edge search at P1 of a verified walk, and whether its start lies near the walk's row line
// on P1's side.
bool EdgeNearRowLine(const RowWalk& walk, OcrScanLine& scan, Point p1)
{
    Point start, farEdge;
    if (FindEdgeAlong(scan, p1, RowWalk::SearchVector(walk), walk.threshold, walk.dark, 0, start, farEdge) != 0)
        return false;
    return EdgeNearLine(96, walk.row, start, p1);
}

}  // namespace

/*
 * RowWalk::Init: stores the lines, vectors, height, threshold and flags; stride
 * max(64, (height * 160 / 32) / 100) with the product in 64 bits, percent 5, verify on.
 */
void RowWalk::Init(RowWalk& walk, const Line& fit, const Line& row, Point step, Point search, int32_t height,
                   int32_t threshold, bool dark, bool side)
{
    walk.fit = fit;
    walk.row = row;
    walk.step = step;
    walk.search = search;
    walk.height = height;
    walk.threshold = threshold;
    walk.dark = dark;
    walk.side = side;
    const int64_t stride = int64_t{height} * 160 / 32 / 100;
    walk.stride = stride > 64 ? static_cast<int32_t>(stride) : 64;
    walk.percent = 5;
    walk.verify = true;
}

/*
 * RowWalk::SearchVector: the search vector with its major component height - max(64,
 * percent * height / 100) (product in 64 bits).
 */
Point RowWalk::SearchVector(const RowWalk& walk)
{
    const int64_t cut = int64_t{walk.percent} * walk.height / 100;
    const int64_t length = int64_t{walk.height} - (cut > 64 ? cut : 64);
    return Extend(walk.search, static_cast<int32_t>(length));
}

/*
 * EdgeNearLine: true when A lies less than d (1/32 pixel) from the line (Line::Distance * 32 <
 * d^2 / 32) and on the same side of it as B.
 */
bool EdgeNearLine(int32_t d, const Line& line, Point a, Point b)
{
    const int64_t limit = int64_t{d} * d / 32;
    return int64_t{Line::Distance(line, a)} * 32 < limit && Line::Side(line, a) == Line::Side(line, b);
}

/*
 * FirstEdges: the end points of the scan line's first two runs (RunsToPoints, capacity 2, in
 * 1/32 pixel); when the run count is not above that number the last run's end is dropped (it is
 * no edge). firstDark is the run list's first colour. Returns the count, 0..2.
 */
int32_t FirstEdges(const OcrScanLine& scan, bool& firstDark, Point (&edges)[2])
{
    int32_t c = OcrScanLine::RunsToPoints(scan.runs, edges, 2, scan.start, scan.end);
    if (scan.runs.count <= c)
        c = scan.runs.count - 1;
    firstDark = scan.runs.firstColour != 0;
    return c < 0 ? 0 : c;
}

/*
 * FindEdgeAlong: scans P..P + V (whole pixels, fixed threshold) and takes the edge that ends the
 * first run of ink (dark ink on a light ground, bright ink when dark is set). The far edge must lie
 * more than 2 pixels from P, and an ink run that does not start at P must start within 10 pixels.
 * start is P (ink at P) or the ink's start, moved by backOff pixels along V. Returns 1 for a failed
 * scan, fewer than 2 runs, a contrast below 30 or no edge that fits; the outputs are then untouched.
 */
int32_t FindEdgeAlong(OcrScanLine& scan, Point p, Point v, int32_t threshold, bool dark, int32_t backOff,
                      Point& start, Point& farEdge)
{
    scan.Init();
    scan.thresholdMode = 5;
    scan.fixedThreshold = threshold;
    const Point q = p + v;
    if (scan.Sample(FixedToPixels(p), FixedToPixels(q)) != 0 || scan.runs.count < 2 ||
        scan.MaxSample() - scan.MinSample() < 30)
        return 1;
    bool firstDark = false;
    Point edges[2];
    const int32_t c = FirstEdges(scan, firstDark, edges);
    const bool inkDark = !dark;
    const int32_t i = firstDark == inkDark ? 0 : 1;
    if (i >= c)
        return 1;
    if (MaxNorm(edges[i] - p) <= 64)
        return 1;
    if (i == 1 && MaxNorm(edges[0] - p) >= 320)
        return 1;
    farEdge = edges[i];
    start = (i == 0 ? p : edges[0]) + Extend(v, static_cast<int32_t>(int64_t{32} * backOff));
    return 0;
}

/*
 * WalkToEdge: at most 20 steps; each samples P1..P2 (whole pixels) and tests for ink (a sample
 * beyond walk.threshold on the ink side). The walk ends when ink is as wanted, except that a clear
 * segment of a verified walk goes on where an ink edge lies near the row line (a character stroke
 * touching it), and an inked segment of a verified walk that wants ink also ends there. Otherwise
 * both ends move by walk.step. On ending, P1 and P2 are written back, one step back when backUp
 * is set; status 0. Status 1 (P1 and P2 untouched) when an end leaves the image or after the 20th
 * move.
 */
int32_t WalkToEdge(const RowWalk& walk, Point& p1, Point& p2, OcrScanLine& scan, bool backUp, bool wantInk,
                   bool verify)
{
    Point a = p1, b = p2;
    for (int32_t n = 0; n < kMaxWalkSteps; ++n) {
        if (!InCurrentImage(a) || !InCurrentImage(b))
            return 1;
        if (SampleLineProfile(FixedToPixels(a), FixedToPixels(b), scan.profile[0]) != 0)
            return 1;
        scan.current = &scan.profile[0];
        const bool ink = walk.dark ? scan.MaxSample() > walk.threshold : scan.MinSample() < walk.threshold;
        bool done = false;
        if (ink == wantInk)
            done = wantInk || !verify || !EdgeNearRowLine(walk, scan, a);
        else if (wantInk && verify)
            done = EdgeNearRowLine(walk, scan, a);
        if (done) {
            if (backUp) {
                a = a - walk.step;
                b = b - walk.step;
            }
            p1 = a;
            p2 = b;
            return 0;
        }
        a = a + walk.step;
        b = b + walk.step;
    }
    return 1;
}

/*
 * CrossInk: walks the segment until it is clear of ink, then one pixel at a time back toward the
 * ink until it touches it and one step back: the last position before ink, to the pixel.
 */
int32_t CrossInk(const RowWalk& walk, Point& p1, Point& p2, OcrScanLine& scan, bool verify)
{
    if (WalkToEdge(walk, p1, p2, scan, false, false, verify) != 0)
        return 1;
    RowWalk back = walk;
    back.step = Negate(Extend(walk.step, 32));
    return WalkToEdge(back, p1, p2, scan, true, true, verify);
}

/*
 * StepAcross: from the cell's right segment (or its left one when back is set) one stride along
 * fit, then on until the cross segment touches ink. walk.step becomes that stride; P1 and P2 are
 * the segment found.
 */
int32_t StepAcross(RowWalk& walk, Point& p1, Point& p2, OcrScanLine& scan, const RowCell& cell, bool back)
{
    Point s = Extend(Line::Direction(walk.fit), walk.stride);
    if (s.x < 0)
        s = Negate(s);
    if (back)
        s = Negate(s);
    const int32_t k = back ? 0 : 1;
    p1 = cell.near[k] + s;
    p2 = cell.far[k] + s;
    walk.step = s;
    return WalkToEdge(walk, p1, p2, scan, false, true, false);
}

/*
 * FindCell: the cell of the character at start. The cross segment from start toward fit is moved
 * left and right off the ink to the nearest clear positions (near and far ends); the segment
 * between the near ends is moved away from fit to its last clear position, the far one toward
 * start until it touches ink. When the ink between them is no separator mark, the near ends take
 * the moved near segment. The cell is closed against fit: without verify at the lines' crossings,
 * with verify at the ink edge found beyond each side (a side without one follows the other along
 * fit). Returns 1 when a walk or a crossing fails or no edge is found on either side.
 */
int32_t FindCell(RowCell& cell, OcrScanLine& scan, const RowWalk& walk, Point start, Point direction)
{
    cell = RowCell{};
    RowWalk w = walk;
    Point s = Extend(direction, walk.stride);
    if (s.x < 0)
        s = Negate(s);
    const Point p = RowWalk::SearchVector(w);
    for (int32_t side = 0; side < 2; ++side) {
        cell.near[side] = start;
        cell.far[side] = start + p;
        w.step = side == 0 ? Negate(s) : s;
        if (CrossInk(w, cell.near[side], cell.far[side], scan, walk.verify) != 0)
            return 1;
    }
    Point a[2] = {cell.near[0], cell.near[1]};
    w.step = Negate(Extend(p, walk.stride));
    if (CrossInk(w, a[0], a[1], scan, false) != 0)
        return 1;
    Point b[2] = {cell.far[0], cell.far[1]};
    w.step = Negate(Extend(p, 32));
    if (WalkToEdge(w, b[0], b[1], scan, true, true, false) != 0)
        return 1;

    const Point* x = walk.side ? b : a;
    const Point* y = walk.side ? a : b;
    const Quad ink = QuadFromPoints(x[0], x[1], y[1], y[0]);
    const Point* u = walk.side ? cell.far : cell.near;
    const Point* t = walk.side ? cell.near : cell.far;
    const Quad gap = QuadFromPoints(u[0], u[1], t[1], t[0]);
    cell.gapMark = TestGap(gap, ink, true);
    cell.flatMark = IsFlatMark(gap, ink) && IsCentreInLowerBand(gap, ink);
    cell.gapQuad = IsDotMark(gap, ink, cell.gapKind);
    if (!cell.gapMark && !cell.flatMark && !cell.gapQuad) {
        cell.near[0] = a[0];
        cell.near[1] = a[1];
    }

    if (!walk.verify) {
        for (int32_t side = 0; side < 2; ++side) {
            Line across;
            Line::FromPoints(cell.near[side], cell.far[side], across);
            if (Line::Intersect(walk.fit, across, cell.corner[side]) != 0)
                return 1;
        }
        return 0;
    }
    const Point v = RowWalk::SearchVector(w);
    for (int32_t side = 0; side < 2; ++side) {
        cell.found[side] = FindEdgeAlong(scan, cell.far[side], v, walk.threshold, walk.dark, -1,
                                         cell.corner[side], cell.edge[side]) == 0;
        cell.foundAgain[side] = cell.found[side];
    }
    if (!cell.found[0] && !cell.found[1])
        return 1;
    if (cell.found[0] && cell.found[1])
        return 0;
    const int32_t f = cell.found[0] ? 0 : 1;
    const int32_t m = 1 - f;
    Line across;
    Line::FromPoints(cell.near[m], cell.far[m], across);
    Line through = walk.fit;
    Line::SetFromPoint(through, cell.corner[f]);
    if (Line::Intersect(through, across, cell.corner[m]) != 0)
        return 1;
    Line::SetFromPoint(through, cell.edge[f]);
    if (Line::Intersect(through, across, cell.edge[m]) != 0)
        return 1;
    return 0;
}

}  // namespace Velmora::Ocr
