#include "rows/EdgeFit.h"

#include "chars/ScoreSort.h"

namespace Velmora::Ocr {

namespace {

constexpr int32_t kMaxChars = OcrCharRow::kCapacity;
constexpr int32_t kMaxEdgePointsPerBoundary = 10;

// The sampling of the edge refinement: the mean of 4 parallel lines, no filter steps.
constexpr ProfileOptions MakeRefineOptions()
{
    ProfileOptions o;
    o.mode = 1;
    o.lineCount = 4;
    o.extra0 = 0;
    o.extra1 = 0;
    o.enabled = 1;
    o.stepCount = 0;
    return o;
}
constexpr ProfileOptions kRefineOptions = MakeRefineOptions();

Point Midpoint(Point a, Point b)
{
    return Point{static_cast<int32_t>((int64_t{a.x} + b.x) / 2), static_cast<int32_t>((int64_t{a.y} + b.y) / 2)};
}

// The midpoint of the top edge (corners 0 and 1) or of the bottom edge (corners 3 and 2).
Point EdgeMidpoint(const Quad& q, uint8_t top)
{
    return top != 0 ? Midpoint(QuadCorner(q, 0), QuadCorner(q, 1)) : Midpoint(QuadCorner(q, 3), QuadCorner(q, 2));
}

// |a - b|^2 / 32, toward zero.
int64_t DistanceOver32(Point a, Point b)
{
    return SumOfSquaresOver32(int64_t{a.x} - b.x, int64_t{a.y} - b.y);
}

Point Extended(Point v, int32_t length)
{
    Point out;
    ExtendAlongDirection(v, length, out);
    return out;
}

}  // namespace

/*
 * Resegment: ResegmentPass over the top edges, then over the bottom edges of quads[0..n-1].
 * Returns 1 for n <= 0 or as soon as a pass fails (the quads it changed stay changed), 0 for
 * n = 1 (nothing to do) and after both passes.
 */
int32_t Resegment(Quad* quads, int32_t n)
{
    if (quads == nullptr || n <= 0)
        return 1;
    if (n == 1)
        return 0;
    if (ResegmentPass(quads, n, 1) != 0)
        return 1;
    return ResegmentPass(quads, n, 0) != 0 ? 1 : 0;
}

/*
 * ResegmentPass: n is capped at 50. The heights MaxNorm(corner 3 - corner 0) are sorted
 * ascending with their indexes (QuickSortWithPayload); M is the height at n / 2 (the upper middle
 * for even n). In the sorted order, every quad with 100 h > 70 M gives the midpoint of its top
 * (top set) or bottom edge; FitEdgeLine through those midpoints gives L, and the short quads are
 * stretched to L (ExtendShortQuadsToLine). Returns 1 when no line can be fitted (nothing changed)
 * or a stretch fails.
 */
int32_t ResegmentPass(Quad* quads, int32_t n, uint8_t top)
{
    if (quads == nullptr || n <= 0)
        return 1;
    if (n > kMaxChars)
        n = kMaxChars;
    int32_t heights[kMaxChars];
    int32_t index[kMaxChars];
    for (int32_t i = 0; i < n; ++i) {
        heights[i] = MaxNorm(QuadCorner(quads[i], 3) - QuadCorner(quads[i], 0));
        index[i] = i;
    }
    QuickSortWithPayload(heights, index, n);
    const int64_t limit = int64_t{heights[n / 2]} * 2240 / 32;
    Point mids[kMaxChars];
    int32_t m = 0;
    for (int32_t j = 0; j < n; ++j)
        if (int64_t{heights[j]} * 3200 / 32 > limit)
            mids[m++] = EdgeMidpoint(quads[index[j]], top);
    Line L;
    FitEdgeLine(L, mids, m);
    return ExtendShortQuadsToLine(quads, L, n, top);
}

/*
 * FitEdgeLine: out is kind 2 unless a least-squares line (about the origin) can be fitted
 * through the n points (at most 50). The point farthest from that first fit (the first of equals)
 * is then dropped and the line refitted through the other n - 1; out is the second fit, or the
 * first when the second fails.
 */
void FitEdgeLine(Line& out, const Point* points, int32_t n)
{
    out = Line{};
    if (points == nullptr || n > kMaxChars)
        return;
    Line first;
    if (Line::FitLeastSquares(points, n, Point{}, first) != 0)
        return;
    int32_t far = 0, farDistance = -1;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t d = Line::Distance(first, points[i]);
        if (d > farDistance) {
            farDistance = d;
            far = i;
        }
    }
    Point rest[kMaxChars];
    int32_t m = 0;
    for (int32_t i = 0; i < n; ++i)
        if (i != far)
            rest[m++] = points[i];
    Line second;
    out = Line::FitLeastSquares(rest, m, Point{}, second) == 0 ? second : first;
}

/*
 * MeanSquaredSideLength: the mean over the n quads of (dx^2 + dy^2) / 32 with (dx, dy) = corner 0
 * - corner 3 (64-bit products, the sum divided by n toward zero): the squared height in 1/32
 * pixel divided by 32. 0 for n <= 0.
 */
void MeanSquaredSideLength(int32_t& out, const Quad* quads, int32_t n)
{
    out = 0;
    if (quads == nullptr || n <= 0)
        return;
    int64_t sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        const Point d = QuadCorner(quads[i], 0) - QuadCorner(quads[i], 3);
        sum += DivideWide(int64_t{d.x} * d.x + int64_t{d.y} * d.y, 32);
    }
    out = static_cast<int32_t>(sum / n);
}

/*
 * ExtendShortQuadsToLine: with T the mean squared side length, each quad in order whose edge
 * midpoint e (top or bottom) lies more than an eighth of the height from L (Line::Distance(L, e)
 * 2048 > T) on the same side of L as the quad's centre (the box stops short of the line) is
 * stretched onto L (ExtendQuadToLine). Returns 1 when L is kind 2 (nothing changes) or at the
 * first stretch that fails (the quads before it stay changed).
 */
int32_t ExtendShortQuadsToLine(Quad* quads, const Line& L, int32_t n, uint8_t top)
{
    if (L.kind == 2 || quads == nullptr)
        return 1;
    if (n > kMaxChars)
        n = kMaxChars;
    int32_t T = 0;
    MeanSquaredSideLength(T, quads, n);
    for (int32_t i = 0; i < n; ++i) {
        const Point e = EdgeMidpoint(quads[i], top);
        if (int64_t{Line::Distance(L, e)} * 2048 > T && Line::Side(L, QuadCentre(quads[i])) == Line::Side(L, e) &&
            ExtendQuadToLine(quads[i], L, top) != 0)
            return 1;
    }
    return 0;
}

/*
 * ExtendQuadToLine: where the left side (corners 0, 3) and the right side (corners 1, 2) cross
 * L: with top set the quad becomes (pL, pR, corner 2, corner 3), otherwise (corner 0, corner 1,
 * pR, pL), first corner 0. Returns 1, q unchanged, when L is kind 2 or a side or a crossing fails.
 */
int32_t ExtendQuadToLine(Quad& q, const Line& L, uint8_t top)
{
    if (L.kind == 2)
        return 1;
    const Point c0 = QuadCorner(q, 0), c1 = QuadCorner(q, 1), c2 = QuadCorner(q, 2), c3 = QuadCorner(q, 3);
    Line left, right;
    Point pL, pR;
    if (Line::FromPoints(c0, c3, left) != 0 || Line::FromPoints(c1, c2, right) != 0 ||
        Line::Intersect(left, L, pL) != 0 || Line::Intersect(right, L, pR) != 0)
        return 1;
    q = top != 0 ? QuadFromPoints(pL, pR, c2, c3) : QuadFromPoints(c0, c1, pR, pL);
    return 0;
}

/*
 * OuterPointBefore: on the top edge A = corner 1 and B = corner 0, on the bottom edge A = corner
 * 2 and B = corner 3; the point A + v extended to MaxNorm(v) + 64 with v = B - A: 2 pixels beyond
 * B along the edge.
 */
Point OuterPointBefore(const Quad& q, uint8_t top)
{
    const Point a = QuadCorner(q, top != 0 ? 1 : 2), b = QuadCorner(q, top != 0 ? 0 : 3);
    const Point v = b - a;
    return a + Extended(v, MaxNorm(v) + 64);
}

/*
 * OuterPointAfter: the mirror of OuterPointBefore: 2 pixels beyond corner 1 (top) or corner 2
 * (bottom) along the edge from corner 0 or corner 3.
 */
Point OuterPointAfter(const Quad& q, uint8_t top)
{
    const Point a = QuadCorner(q, top != 0 ? 0 : 3), b = QuadCorner(q, top != 0 ? 1 : 2);
    const Point v = b - a;
    return a + Extended(v, MaxNorm(v) + 64);
}

/*
 * FindBoundaryEdge: samples m..E (both divided by 32 toward zero) into the scan line as the mean
 * of 4 parallel lines and takes up to 10 run ends from m toward E. The candidates are every second
 * edge from s (s = 1 when the first run's colour differs from the polarity's, else 0), the last
 * run end excepted. Starting from best = |X - m|^2 / 32, a candidate p is chosen when |X - p|^2 /
 * 32 is smaller and it is the first candidate or lies less than 2 pixels farther from m than X
 * (MaxNorm). Returns 0 with the chosen point, 1 when sampling fails or nothing is chosen.
 */
int32_t FindBoundaryEdge(OcrScanLine& scan, Point X, Point E, Point m, uint8_t polarity, Point& out)
{
    const Point from = FixedToPixels(m), to = FixedToPixels(E);
    if (scan.Scan(from, to, &kRefineOptions) != 0)
        return 1;
    Point edges[kMaxEdgePointsPerBoundary];
    const int32_t n = OcrScanLine::RunsToPoints(scan.runs, edges, kMaxEdgePointsPerBoundary, from, to);
    const int32_t wanted = polarity != 0 ? 1 : 0;
    const int32_t s = scan.runs.firstColour != wanted ? 1 : 0;
    int64_t best = DistanceOver32(X, m);
    const int32_t r0 = MaxNorm(m - X);
    bool chosen = false;
    for (int32_t p = s; p < n - 1; p += 2) {
        const int64_t D = DistanceOver32(X, edges[p]);
        if (D < best && (p == s || int64_t{MaxNorm(m - edges[p])} - r0 < 64)) {
            out = edges[p];
            best = D;
            chosen = true;
        }
    }
    return chosen ? 0 : 1;
}

/*
 * BoundaryPoints: boundary 0 lies 2 pixels before the first character (OuterPointBefore on its
 * top and bottom edges), boundary count 2 pixels after the last (OuterPointAfter), boundary k
 * between characters k - 1 and k: the midpoints of corner 1 of k - 1 and corner 0 of k (top) and
 * of corner 2 of k - 1 and corner 3 of k (bottom). Callers pass 0 <= k <= count with count >= 1.
 */
void BoundaryPoints(const OcrCharRow& row, int32_t k, Point& top, Point& bottom)
{
    const int32_t count = row.count < kMaxChars ? row.count : kMaxChars;
    if (count < 1) {
        top = bottom = Point{};
        return;
    }
    if (k <= 0) {
        top = OuterPointBefore(row.chars[0], 1);
        bottom = OuterPointBefore(row.chars[0], 0);
    } else if (k >= count) {
        top = OuterPointAfter(row.chars[count - 1], 1);
        bottom = OuterPointAfter(row.chars[count - 1], 0);
    } else {
        const Quad& a = row.chars[k - 1];
        const Quad& b = row.chars[k];
        top = Midpoint(QuadCorner(a, 1), QuadCorner(b, 0));
        bottom = Midpoint(QuadCorner(a, 2), QuadCorner(b, 3));
    }
}

/*
 * Refine: nothing (0) when the guide is kind 2 or the row is empty. Otherwise, at each boundary
 * k = 0..count: the boundary line through its bottom point Q and top point P, its crossing X with
 * the guide, and the edge point F that FindBoundaryEdge finds from the midpoint m toward E = m +
 * d (d = P - Q when refining the top, Q - P for the bottom: half a height beyond the edge) is kept
 * when it lies beyond the current edge (MaxNorm(d) < MaxNorm(base - F), base = Q or P). With more
 * than count / 2 points a least-squares line through them (about the origin) receives the edge
 * (MoveEdgeToLine); with fewer, or a failed fit, nothing changes (0). Returns 1 when a boundary
 * line or its crossing with the guide fails, or the move fails (the row then partly moved).
 */
int32_t Refine(OcrCharRow& row, OcrScanLine& scan, const Line& guide, uint8_t polarity, uint8_t top)
{
    if (guide.kind == 2 || row.count <= 0)
        return 0;
    const int32_t count = row.count < kMaxChars ? row.count : kMaxChars;
    Line boundaries[kMaxChars + 1];
    Point edgePoints[kMaxChars + 1];
    int32_t kept = 0;
    for (int32_t k = 0; k <= count; ++k) {
        Point P, Q;
        BoundaryPoints(row, k, P, Q);
        Point X;
        if (Line::FromPoints(Q, P, boundaries[k]) != 0 || Line::Intersect(boundaries[k], guide, X) != 0)
            return 1;
        const Point m = Midpoint(P, Q);
        const Point d = top != 0 ? P - Q : Q - P;
        const Point base = top != 0 ? Q : P;
        Point F;
        if (FindBoundaryEdge(scan, X, m + d, m, polarity, F) == 0 && MaxNorm(d) < MaxNorm(base - F))
            edgePoints[kept++] = F;
    }
    if (kept <= count / 2)
        return 0;
    Line fit;
    if (Line::FitLeastSquares(edgePoints, kept, Point{}, fit) != 0)
        return 0;
    return MoveEdgeToLine(row, fit, boundaries, top);
}

/*
 * MoveEdgeToLine: for each character i in order, the kept edge A..B (corners 3 and 2 when the
 * top moves, 0 and 1 otherwise) gives the line O; Y1, Y2 are where boundaries i and i + 1 cross L,
 * Z1, Z2 where they cross O; the moving corners become A + (Y1 - Z1) and B + (Y2 - Z2) each
 * shortened by one pixel (ExtendAlongDirection to MaxNorm - 32): corners 0 and 1 when the top
 * moves, 3 and 2 otherwise. Flags stay. Returns 1 at the first line or crossing that fails.
 */
int32_t MoveEdgeToLine(OcrCharRow& row, const Line& L, const Line* boundaries, uint8_t top)
{
    if (boundaries == nullptr)
        return 1;
    const int32_t count = row.count < kMaxChars ? row.count : kMaxChars;
    for (int32_t i = 0; i < count; ++i) {
        Quad& q = row.chars[i];
        const Point A = QuadCorner(q, top != 0 ? 3 : 0), B = QuadCorner(q, top != 0 ? 2 : 1);
        Line O;
        Point Y1, Y2, Z1, Z2;
        if (Line::FromPoints(B, A, O) != 0 || Line::Intersect(boundaries[i], L, Y1) != 0 ||
            Line::Intersect(boundaries[i + 1], L, Y2) != 0 || Line::Intersect(boundaries[i], O, Z1) != 0 ||
            Line::Intersect(boundaries[i + 1], O, Z2) != 0)
            return 1;
        const Point e1 = Y1 - Z1, e2 = Y2 - Z2;
        const Point A2 = A + Extended(e1, MaxNorm(e1) - 32), B2 = B + Extended(e2, MaxNorm(e2) - 32);
        QuadCorner(q, top != 0 ? 0 : 3) = A2;
        QuadCorner(q, top != 0 ? 1 : 2) = B2;
    }
    return 0;
}

}  // namespace Velmora::Ocr
