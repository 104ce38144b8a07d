// The outline finder's work at one seed: trace the character the seed touches, walk to its
// neighbours in both reading directions under a threshold computed for each, accept or refuse
// each by size, shape and row geometry, and put the row in reading order.
#include <climits>
#include <initializer_list>

#include "chars/QuadUtil.h"
#include "finders/OcrFinderOutline.h"
#include "geometry/FilteredImage.h"
#include "geometry/GeometryWork.h"
#include "recognition/OcrMatrixPatternSet.h"
#include "rows/OcrLineFinder.h"

namespace Velmora::Ocr {

namespace {

constexpr int32_t kSeedWindow = 10;       // pixels on each side of the seed
constexpr int32_t kFirstWalk = 10;        // pixels walked to the first character's edge
constexpr int32_t kFirstMinBoxArea = 100;
constexpr int32_t kNeighbourMinBoxArea = 9;
constexpr int32_t kAttempts = 6;          // edges tried per start point
constexpr int32_t kNearestSteps = 7;      // edges per start point, nearest edge first
constexpr int32_t kHoleWalk = 10;
constexpr int32_t kOversizePercent = 120;
constexpr int32_t kBrightLevel = 250;     // a seed window this bright gets threshold mode 2

// A null limit is never tested; a negative one never expires.
bool LimitReached(const OcrTimeLimit* limit) { return limit != nullptr && limit->IsExpired(); }

bool IsZero(Point p) { return p.x == 0 && p.y == 0; }

uint8_t Opposite(uint8_t polarity) { return polarity != 0 ? 0 : 1; }

int32_t TopLength(const Quad& q) { return MaxNorm(QuadCorner(q, 1) - QuadCorner(q, 0)); }
int32_t SideLength(const Quad& q) { return MaxNorm(QuadCorner(q, 3) - QuadCorner(q, 0)); }

// (a * wa + b * wb) / 4 per coordinate, toward zero.
Point QuarterPoint(Point a, int32_t wa, Point b, int32_t wb)
{
    return {static_cast<int32_t>((int64_t{a.x} * wa + int64_t{b.x} * wb) / 4),
            static_cast<int32_t>((int64_t{a.y} * wa + int64_t{b.y} * wb) / 4)};
}

Quad PixelBox(const OcrCharOutline& outline)
{
    Quad q;
    return outline.BoundingQuad(q);
}

// false only when the new box is at most half as wide and at most half as high as the current.
bool IsComparableSize(const Quad& fresh, const Quad& current)
{
    const bool narrow = int64_t{TopLength(fresh)} * 100 <= int64_t{TopLength(current)} * 50;
    const bool low = int64_t{SideLength(fresh)} * 100 <= int64_t{SideLength(current)} * 50;
    return !(narrow && low);
}

// 0 when the grid area and either box hold each other's centres; else 1 when the new box is
// 1.5 times as tall as the current one or three times as tall as it is wide (Euclidean sides).
int32_t CheckNeighbourShape(const Quad& fresh, const Quad& current, const Quad& area)
{
    const Point ca = QuadCentre(area);
    if (PointInQuad(fresh, ca) || PointInQuad(current, ca) || PointInQuad(area, QuadCentre(fresh)) ||
        PointInQuad(area, QuadCentre(current)))
        return 0;
    const int64_t sideNew = VectorLength(QuadCorner(fresh, 3) - QuadCorner(fresh, 0));
    const int64_t sideCur = VectorLength(QuadCorner(current, 3) - QuadCorner(current, 0));
    const int64_t topNew = VectorLength(QuadCorner(fresh, 1) - QuadCorner(fresh, 0));
    if (sideNew * 100 >= sideCur * 150 || sideNew >= 3 * topNew)
        return 1;
    return 0;
}

}  // namespace

/*
 * DominantDirection: of up, right, down and left in this order, the unit vector with the largest
 * dot product with v (the earlier one on ties); (0, 0) when that product is 0.
 */
Point DominantDirection(Point v)
{
    const Point dirs[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    int64_t best = 0;
    Point out{0, 0};
    for (const Point& d : dirs) {
        const int64_t dot = int64_t{d.x} * v.x + int64_t{d.y} * v.y;
        if (dot > best) {
            best = dot;
            out = d;
        }
    }
    return out;
}

/*
 * IsInkAt: the pixel p (through the current image's element) lies below the grid threshold of
 * the cell holding it; inverted for light print (polarity 1).
 */
bool OcrFinderOutline::IsInkAt(Point p, uint8_t polarity) const
{
    const bool below = FilteredImage::GetPixel(CurrentImage(), p.x, p.y) < grid.ThresholdAt(p);
    return polarity != 0 ? !below : below;
}

/*
 * OcrFinderOutline::WalkToEdge: walks from p along d (negated with reverse) at most steps
 * pixels and answers the last pixel before the ink state changes: from the background the last
 * background pixel before ink; with reverse, from ink, the last ink pixel. (0, 0) when d is zero,
 * the walk leaves the image or no change is met.
 */
Point OcrFinderOutline::WalkToEdge(Point p, Point d, int32_t steps, uint8_t polarity, uint8_t reverse) const
{
    if (IsZero(d))
        return {0, 0};
    if (reverse != 0)
        d = Point{0, 0} - d;
    const FilteredImage& image = CurrentImage();
    for (int32_t i = 0; i < steps; ++i) {
        const Point next = p + d;
        if (!FilteredImage::Contains(image, next.x, next.y))
            return {0, 0};
        if (IsInkAt(next, polarity) != (reverse != 0))
            return p;
        p = next;
    }
    return {0, 0};
}

/*
 * RemoveLastChar: takes the last stored character out of the store and the last quad out of the
 * row, with its flag.
 */
void OcrFinderOutline::RemoveLastChar()
{
    if (store.count > 0)
        store.RemoveAt(store.count - 1);
    if (row.count > 0) {
        if (row.count <= OcrCharRow::kCapacity)
            scratch.flags[row.count - 1] = 0;
        row.RemoveAt(row.count - 1);
    }
}

/*
 * OcrFinderOutline::SearchAtSeed: the row search at one seed (whole pixels) with the given
 * polarity. Returns 0 with the row in row, the box list and the store's order; 1 when the seed
 * window leaves the image, no grid or first character can be had, the row is too short, its
 * tail cannot be trimmed, or an extension ran out of time.
 */
int32_t OcrFinderOutline::SearchAtSeed(Point seed, Point direction, uint8_t polarity, const OcrFormatSet* formats,
                                       const OcrTimeLimit* limit)
{
    if (tracer.lineFinder != nullptr)
        tracer.lineFinder->chosen = -1;
    row.Clear();
    lastGridAreaValid = 0;
    store.minBoxArea = kFirstMinBoxArea;
    store.SetCodeRecording(options.recordChainCodes);

    grid.requestedCellsX = 1;
    grid.requestedCellsY = 1;
    grid.enlarge = false;
    grid.enlargeFactorA = 64;
    grid.enlargeFactorB = 64;
    grid.method = 1;
    const FilteredImage& image = CurrentImage();
    if (seed.x - kSeedWindow < 0 || seed.y - kSeedWindow < 0 || seed.x + kSeedWindow >= image.width ||
        seed.y + kSeedWindow >= image.height)
        return 1;
    const Quad window = QuadFromCorners({seed.x - kSeedWindow, seed.y - kSeedWindow},
                                        {seed.x + kSeedWindow, seed.y + kSeedWindow});
    if (grid.Build(QuadToFixed(window)) != 0)
        return 1;
    if (options.nufFilter != 0)
        grid.method = 1;
    else if (options.autoThresholdMode != 0) {
        if (grid.brightest >= kBrightLevel)
            grid.method = 2;
    } else {
        grid.method = polarity != 0 ? 2 : 0;
    }

    if (TraceFirstChar(seed, direction, polarity) != 0)
        return 1;
    store.minBoxArea = kNeighbourMinBoxArea;
    readDir_ = DominantDirection(direction);
    const int32_t base = store.count - 1;
    if (options.halfFirstCharArea != 0)
        store.minBoxArea = store.outlines[base].outer.BoxArea() / 2;
    const int32_t expected = CappedCharCount(countLimits, formats);
    if (options.skipVisitedBoxes != 0 && visited.ContainsPixelPoint(QuadCentre(PixelBox(store.outlines[base]))))
        return 1;

    // Forward from the seed's character; when a neighbour was found it becomes the start, and
    // the backward pass traces the seed's character again under its neighbour's threshold. An
    // extension answering fewer characters than it started with has run out of time.
    int32_t f = ExtendRow(base, 1, expected, 1, limit);
    if (f >= 2) {
        store.RemoveAt(base);
        row.RemoveAt(0);
        for (int32_t i = 0; i + 1 < OcrCharRow::kCapacity; ++i)
            scratch.flags[i] = scratch.flags[i + 1];
        scratch.flags[OcrCharRow::kCapacity - 1] = 0;
        f -= 1;
    }
    const int32_t b = ExtendRow(base, f, expected, 0, limit);
    if (b < f)
        return 1;
    int32_t g = b;
    if (f <= 1) {
        g = ExtendRow(base, b, expected, 1, limit);
        if (g < b)
            return 1;
    }
    int32_t order[OcrCharRow::kCapacity] = {};
    const int32_t total = BuildRowOrder(b - f, f, g - b, order);
    if (total < 0 || total > OcrCharRow::kCapacity)
        return 1;

    row.Clear();
    uint8_t flags[OcrCharRow::kCapacity] = {};
    for (int32_t i = 0; i < total; ++i) {
        const int32_t k = base + order[i];
        if (order[i] < 0 || order[i] >= OcrCharRow::kCapacity || k >= OcrOutlineStore::kCapacity ||
            k >= store.count)
            return 1;
        row.Append(QuadToFixed(PixelBox(store.outlines[k])));
        flags[i] = scratch.flags[order[i]];
    }
    for (int32_t i = 0; i < OcrCharRow::kCapacity; ++i)
        scratch.flags[i] = flags[i];

    const int32_t percent = minCountPercent <= 0 ? 100 : minCountPercent;
    int64_t min = int64_t{MinimumCharCount(store.outlines[base].outer.polarity, formats, limit)} * percent / 100;
    if (min < 1)
        min = 1;
    if (row.count < min)
        return 1;

    for (int32_t i = 0; i < total; ++i)
        store.order[i] = base + order[i];
    store.orderCount = total;
    boxes.Clear();
    for (int32_t i = 0; i < total; ++i)
        boxes.Add(store.outlines[store.order[i]]);

    if (!TrimUnfitTail(static_cast<int32_t>(min))) {
        if (retryCount < kMaxRetries) {
            store.count = store.count > boxes.Count() ? store.count - boxes.Count() : 0;
            ++retryCount;
        }
        return 1;
    }
    if (options.checkRowGeometry != 0 && row.count >= 2)
        row.Deskew();
    for (int32_t i = 0; i < row.count && i < total; ++i)
        store.boxes[store.order[i]] = row.chars[i];
    boxes.CopyRowQuads(row);
    return 0;
}

/*
 * OcrFinderOutline::TraceFirstChar: walks from the seed to the edge of the ink it touches (back
 * out of the ink when the seed lies on it) and traces that character. Returns 0 with the
 * character stored and appended to row.
 */
int32_t OcrFinderOutline::TraceFirstChar(Point seed, Point direction, uint8_t polarity)
{
    lastGridAreaValid = 0;
    const Point dir = DominantDirection(direction);
    const uint8_t onInk = IsInkAt(seed, polarity) ? 1 : 0;
    const Point start = WalkToEdge(seed, dir, kFirstWalk, polarity, onInk);
    return TraceCharAt(start, dir, polarity, 1);
}

/*
 * OcrFinderOutline::ExtendRow: adds neighbours one by one from record current, reading forward
 * or backward, while fewer than limit characters are held (n so far). Each neighbour is probed
 * under the current threshold mode, then under the mode nearer the print's own level (0 for dark
 * print, 2 for light) and, for a well-filled box, the mode nearer the ground, and accepted for
 * real under a grid built over its own box. Returns the new count; 1 when the time limit is
 * reached.
 */
int32_t OcrFinderOutline::ExtendRow(int32_t current, int32_t n, int32_t limit, uint8_t forward,
                                    const OcrTimeLimit* timeLimit)
{
    if (current < 0 || current >= store.count)
        return n;
    if (options.deriveMinArea != 0) {
        const int64_t a = store.outlines[current].outer.BoxArea();
        const Quad box = PixelBox(store.outlines[current]);
        const int64_t w = TopLength(box);
        const int64_t h = SideLength(box);
        store.minBoxArea = static_cast<int32_t>(h >= w ? a / 9 : (h * 100 * a) / (w * 100 * 9));
    }
    if (forward != 0)
        endAreaValid = 0;

    while (n < limit) {
        if (LimitReached(timeLimit))
            return 1;
        const OcrCharOutline& cur = store.outlines[current];
        Quad area = QuadToFixed(PixelBox(cur));
        const bool shapeOk = ShapeOfQuad(area, cur.outer.area);
        const uint8_t polarity = cur.outer.polarity;

        // A probe that finds the neighbour takes it back; area becomes its box.
        auto probe = [&](int32_t mode, bool setMode) {
            const int32_t saved = grid.method;
            if (setMode)
                grid.method = mode;
            const bool ok = AcceptNextChar(area, current, n, forward) == 0;
            grid.method = saved;
            if (!ok)
                return false;
            area = QuadToFixed(PixelBox(store.outlines[store.count - 1]));
            RemoveLastChar();
            return true;
        };
        bool found = probe(0, false);
        if (!found)
            found = probe(polarity != 0 ? 2 : 0, true);
        if (!found) {
            if (!shapeOk)
                return n;
            if (!probe(polarity != 0 ? 0 : 2, true))
                return n;
        }
        if (AcceptNextChar(area, current, n, forward) != 0) {
            if (forward != 0) {
                endArea = area;
                endAreaValid = 1;
            }
            return n;
        }
        if (options.skipVisitedBoxes != 0) {
            // A full visited list ends the extension; the accepted character goes back so that
            // the store holds only the characters counted.
            if (visited.count >= OcrQuadList::kCapacity) {
                RemoveLastChar();
                return n;
            }
            visited.AddPixelQuad(PixelBox(store.outlines[store.count - 1]));
        }
        ++n;
        current = store.count - 1;
    }
    return n;
}

/*
 * OcrFinderOutline::AcceptNextChar: builds a one-cell grid over area (or the last good area),
 * finds the next character and keeps it when its shape, overlap, row geometry, size and pitch
 * allow. Returns 0 with the character stored and in row; 1 with nothing added.
 */
int32_t OcrFinderOutline::AcceptNextChar(Quad& area, int32_t current, int32_t n, uint8_t forward)
{
    grid.requestedCellsX = 1;
    grid.requestedCellsY = 1;
    if (BuildGridOver(area) != 0) {
        const Quad last = lastGridArea;
        if (lastGridAreaValid == 0 || BuildGridOver(last) != 0)
            return 1;
    }
    if (FindNextChar(current, n, forward) != 0)
        return 1;
    const int32_t fresh = store.count - 1;
    const Quad freshBox = PixelBox(store.outlines[fresh]);
    const Quad curBox = PixelBox(store.outlines[current]);
    bool ok = CheckNeighbourShape(QuadToFixed(freshBox), QuadToFixed(curBox), area) == 0 &&
              !OcrContour::BoxesOverlap(store.outlines[fresh].outer, store.outlines[current].outer);
    if (ok) {
        row.Configure(options.checkRowGeometry, options.checkCharHeight);
        ok = row.count > 0 && row.fitsRow[row.count - 1] != 0;
    }
    ok = ok && IsComparableSize(freshBox, curBox);
    if (ok && options.checkCharSpacing != 0 && countLimits.useFormatCharCount != 0) {
        int32_t median = 0;
        row.MedianSideLength(median);
        const int64_t pitch = MaxNorm(QuadCentre(freshBox) - QuadCentre(curBox));
        ok = pitch * 32 < int64_t{sizeFactor} * median;
    }
    if (!ok) {
        RemoveLastChar();
        return 1;
    }
    return 0;
}

/*
 * OcrFinderOutline::FindNextChar: looks for the neighbour of record current beside its reference
 * cell, from three start points on the cell's side facing the reading direction, walking from
 * edge to edge at most the neighbour distance. Returns 0 with a new character stored and
 * appended to row (a set-aside fallback when nothing better was met); 1 otherwise.
 */
int32_t OcrFinderOutline::FindNextChar(int32_t current, int32_t n, uint8_t forward)
{
    const Quad box = PixelBox(store.outlines[current]);
    const int32_t w = TopLength(box);
    const int32_t h = SideLength(box);
    Quad ref = box;
    if (int64_t{h} * 100 < int64_t{w} * 50 && row.count >= 1) {
        Quad mean;
        MeanQuadShape(row.chars, row.count, mean);
        const Point shift = QuadCentre(QuadToFixed(box)) - QuadCentre(mean);
        for (Point& c : mean.corner)
            c = c + shift;
        ref = QuadToPixels(mean);
    }
    const int32_t m = w > h ? w : h;
    const int32_t d = sizeFactor > 1 ? sizeFactor * m : (n < 2 ? m / 2 : 3 * m / 2);
    const Point dir = forward != 0 ? readDir_ : Point{0, 0} - readDir_;
    const Point e0 = QuadCorner(ref, forward != 0 ? 1 : 0);
    const Point e1 = QuadCorner(ref, forward != 0 ? 2 : 3);
    const int32_t ks[3] = {2, 3, 1};
    Point starts[3];
    for (int32_t i = 0; i < 3; ++i)
        starts[i] = QuarterPoint(e0, ks[i], e1, 4 - ks[i]);
    const uint8_t polarity = store.outlines[current].outer.polarity;

    if (options.nearestEdgeFirst == 0) {
        for (const Point& start : starts) {
            scratch.fallbackCount = 0;
            scratch.oversizedCount = 0;
            scratch.oversizedTest = 1;
            Point p = start + dir;
            for (int32_t j = 0; j < kAttempts; ++j) {
                const Point q = WalkToEdge(p, dir, d, polarity, 0);
                if (IsZero(q))
                    break;  // no edge within reach: nothing further along this start point
                uint8_t setAside = 0;
                if (TryCharAt(current, q, d, j, forward, setAside) == 0)
                    return 0;
                if (setAside != 0)
                    break;
                const Point past = WalkToEdge(q, dir, d, Opposite(polarity), 0);
                if (IsZero(past))
                    break;  // ink longer than the reach
                p = past + dir;
            }
        }
    } else if (StepNearestEdgeFirst(current, starts, d, polarity, forward) == 0) {
        return 0;
    }

    if (scratch.fallbackCount > 0 && store.count < OcrOutlineStore::kCapacity && row.count < OcrCharRow::kCapacity) {
        store.outlines[store.count].CopyFrom(scratch.fallback[0]);
        ++store.count;
        row.Append(QuadToFixed(PixelBox(scratch.fallback[0])));
        return 0;
    }
    scratch.oversizedTest = 0;
    return 1;
}

/*
 * StepNearestEdgeFirst: the three start points advance edge by edge (at most 7 each), and the
 * edge nearest its own start point is tried next (the lower index on ties). Returns 0 when a
 * character was accepted.
 */
int32_t OcrFinderOutline::StepNearestEdgeFirst(int32_t current, const Point (&starts)[3], int32_t d, uint8_t polarity,
                                               uint8_t forward)
{
    struct Stepper {
        Point origin, edge, next;
        int32_t distance = INT32_MAX;
        int32_t steps = 0;
        bool exhausted = false;
    };
    const Point dir = forward != 0 ? readDir_ : Point{0, 0} - readDir_;
    auto advance = [&](Stepper& s) {
        if (s.steps >= kNearestSteps || IsZero(s.next + dir) || IsZero(s.next)) {
            s.exhausted = true;
            s.distance = INT32_MAX;
            s.steps = kNearestSteps;
            return;
        }
        const Point e = WalkToEdge(s.next, dir, d, polarity, 0);
        if (IsZero(e)) {
            s.exhausted = true;
            s.distance = INT32_MAX;
            s.steps = kNearestSteps;
            return;
        }
        s.edge = e;
        s.distance = MaxNorm(e - s.origin);
        s.next = WalkToEdge(e, dir, d, Opposite(polarity), 0);
        ++s.steps;
    };
    scratch.fallbackCount = 0;
    scratch.oversizedCount = 0;
    scratch.oversizedTest = 1;
    Stepper st[3];
    for (int32_t i = 0; i < 3; ++i) {
        st[i].origin = starts[i];
        st[i].next = starts[i];
        advance(st[i]);
    }
    for (;;) {
        int32_t best = -1;
        for (int32_t i = 0; i < 3; ++i)
            if (!st[i].exhausted && (best < 0 || st[i].distance < st[best].distance))
                best = i;
        if (best < 0)
            return 1;
        const Point q = st[best].edge;
        const int32_t attempt = st[best].steps - 1;
        advance(st[best]);
        uint8_t setAside = 0;
        if (TryCharAt(current, q, d, attempt, forward, setAside) == 0)
            return 0;
    }
}

/*
 * OcrFinderOutline::TryCharAt: traces the character at q. Under a set-aside oversized blob the
 * new character is kept (flagged) when a row character's centre lies in the blob, else the blob
 * replaces it. Otherwise a first attempt of comparable size is kept; any other character goes to
 * the fallback list and setAside is 1. Returns 0 when a character was kept.
 */
int32_t OcrFinderOutline::TryCharAt(int32_t current, Point q, int32_t d, int32_t j, uint8_t forward, uint8_t& setAside)
{
    (void)d;
    setAside = 0;
    const Point dir = forward != 0 ? readDir_ : Point{0, 0} - readDir_;
    const uint8_t polarity = store.outlines[current].outer.polarity;
    if (TraceCharAt(q, dir, polarity, forward) != 0)
        return 1;
    const int32_t fresh = store.count - 1;
    if (scratch.oversizedCount > 0) {
        const Quad blob = QuadToFixed(PixelBox(scratch.oversized[scratch.oversizedCount - 1]));
        for (int32_t i = 0; i < row.count; ++i) {
            if (PointInQuad(blob, QuadCentre(row.chars[i]))) {
                scratch.flags[row.count - 1] = 1;
                return 0;
            }
        }
        RemoveLastChar();
        if (store.count >= OcrOutlineStore::kCapacity || row.count >= OcrCharRow::kCapacity)
            return 1;
        store.outlines[store.count].CopyFrom(scratch.oversized[0]);
        ++store.count;
        row.Append(blob);
        return 0;
    }
    if (j == 0 && IsComparableSize(PixelBox(store.outlines[fresh]), PixelBox(store.outlines[current])))
        return 0;
    if (scratch.fallbackCount < OcrOutlineScratch::kMaxFallback)
        scratch.fallback[scratch.fallbackCount++].CopyFrom(store.outlines[fresh]);
    RemoveLastChar();
    setAside = 1;
    return 1;
}

/*
 * OcrFinderOutline::TraceCharAt: traces the outline at q with the walk direction dir and, with
 * traceHoles, its holes. Returns 0 with the character stored and appended to row.
 */
int32_t OcrFinderOutline::TraceCharAt(Point q, Point dir, uint8_t polarity, uint8_t hitTest)
{
    if (IsZero(q) || IsZero(dir))
        return 1;
    if (TraceOutline(q, dir, polarity, hitTest) != 0)
        return 1;
    if (options.traceHoles != 0) {
        OcrCharOutline& record = store.outlines[store.count - 1];
        TraceHoles(record, QuadToFixed(PixelBox(record)), polarity);
    }
    return 0;
}

/*
 * OcrFinderOutline::TraceOutline: traces the blob at q into the next store record and appends
 * its box to row. Fails (1, nothing kept) when the hit test finds q in a stored character, the
 * store is full, the trace fails or the store refuses it, or, while the oversize test is on, the
 * blob is more than 1.2 times the row's largest width and height (it is then set aside).
 */
int32_t OcrFinderOutline::TraceOutline(Point q, Point dir, uint8_t polarity, uint8_t hitTest)
{
    tracer.useContrast = options.lapFilter;
    if (hitTest != 0 && store.HitsChar(q, dir, polarity))
        return 1;
    if (store.count < 0 || store.count >= OcrOutlineStore::kCapacity)
        return 1;
    store.outlines[store.count].Reset();
    if (tracer.Trace(q, dir, grid, polarity) != 0)
        return 1;
    if (store.AddTraced(tracer.points, tracer.count, polarity, tracer.Area()) != 0)
        return 1;
    if (tracer.hitLine != 0)
        options.retryHint = 1;
    const int32_t index = store.count - 1;
    const Quad box = QuadToFixed(PixelBox(store.outlines[index]));
    if (scratch.oversizedTest == 0 || row.count == 0) {
        if (row.Append(box) != 0) {
            store.RemoveAt(index);
            return 1;
        }
        return 0;
    }
    int32_t maxTop = 0;
    int32_t maxSide = 0;
    row.MaxTopLength(maxTop);
    row.MaxSideLength(maxSide);
    if (row.Append(box) != 0) {
        store.RemoveAt(index);
        return 1;
    }
    if (int64_t{TopLength(box)} * 100 > int64_t{maxTop} * kOversizePercent &&
        int64_t{SideLength(box)} * 100 > int64_t{maxSide} * kOversizePercent) {
        if (scratch.oversizedCount < OcrOutlineScratch::kMaxOversized)
            scratch.oversized[scratch.oversizedCount++].CopyFrom(store.outlines[index]);
        RemoveLastChar();
        return 1;
    }
    return 0;
}

/*
 * OcrFinderOutline::TraceHoles: looks for holes of record on three vertical and three
 * horizontal lines across its box (1/32 pixel) and traces up to two into it. Returns 0.
 */
int32_t OcrFinderOutline::TraceHoles(OcrCharOutline& record, const Quad& box, uint8_t polarity)
{
    tracer.useContrast = options.lapFilter;
    workLine.Init();
    const Quad px = QuadToPixels(box);
    const Point c0 = QuadCorner(px, 0), c1 = QuadCorner(px, 1), c2 = QuadCorner(px, 2), c3 = QuadCorner(px, 3);
    for (int32_t k = 1; k <= 3; ++k)
        TraceHolesOnLine(record, box, polarity, QuarterPoint(c0, 4 - k, c1, k), QuarterPoint(c3, 4 - k, c2, k), {0, 1});
    for (int32_t k = 1; k <= 3; ++k)
        TraceHolesOnLine(record, box, polarity, QuarterPoint(c0, 4 - k, c3, k), QuarterPoint(c1, 4 - k, c2, k), {1, 0});
    return 0;
}

/*
 * TraceHolesOnLine: along the line a..b (whole pixels), every run of the hole's colour bounded
 * by the character's ink is walked round; a closed walk that stays in the box becomes a hole.
 */
void OcrFinderOutline::TraceHolesOnLine(OcrCharOutline& record, const Quad& box, uint8_t polarity, Point a, Point b,
                                        Point lineDir)
{
    if (workLine.Sample(a, b) != 0)
        return;
    const int32_t m = OcrScanLine::RunsToPoints(workLine.runs, holePoints, kMaxHolePoints, a, b);
    const int32_t inkColour = polarity != 0 ? 0 : 1;
    const int32_t i0 = workLine.runs.firstColour == inkColour ? 0 : 1;
    const Quad pixelBox = QuadToPixels(box);
    const uint8_t holePolarity = Opposite(polarity);
    for (int32_t i = i0; i + 1 < m; i += 2) {
        if (record.holeCount >= 2)
            return;
        OcrContour& hole = record.holes[record.holeCount];
        hole.Reset();
        tracer.ResetCounters();
        tracer.closed = 0;
        tracer.reversed = 0;
        const Point mid{(holePoints[i].x + holePoints[i + 1].x) / 2, (holePoints[i].y + holePoints[i + 1].y) / 2};
        if (!PointInQuad(box, mid) || record.InHole(FixedToPixels(mid)))
            continue;
        const Point from = FixedToPixels(holePoints[i]);
        const uint8_t reverse = IsInkAt(from, holePolarity) ? 1 : 0;
        const Point start = WalkToEdge(from, lineDir, kHoleWalk, holePolarity, reverse);
        if (IsZero(start) || tracer.Walk(start, lineDir, grid, holePolarity) != 0)
            continue;
        hole.area = tracer.Area();
        if (tracer.closed == 0)
            continue;
        bool inside = true;
        for (int32_t k = 0; k < tracer.count && inside; ++k)
            inside = PointInQuadByTriangles(pixelBox, tracer.points[k]);
        for (int32_t k = 0; k < tracer.count && inside; ++k)
            inside = hole.AddPoint(tracer.points[k]) == 0;
        if (inside && record.AddHole() != 0)
            return;
    }
}

/*
 * OcrFinderOutline::BuildGridOver: builds the grid over area (1/32 pixel, wholly inside the
 * image) with 8, then 16 samples per cell side and the region enlarged by factors 64 and 32; the
 * cell count is the caller's. Returns 0 and remembers the area when a build succeeds.
 */
int32_t OcrFinderOutline::BuildGridOver(const Quad& area)
{
    if (!QuadInImage(area))
        return 1;
    // The cell count stays the caller's; the sampling is the matrix glyphs' own.
    for (const int32_t density : {MatrixSamplingGrid::kFirstDensity, MatrixSamplingGrid::kRetryDensity}) {
        MatrixSamplingGrid::SetDensity(grid, density);
        grid.enlarge = true;
        grid.enlargeFactorA = MatrixSamplingGrid::kEnlargeA;
        grid.enlargeFactorB = MatrixSamplingGrid::kEnlargeB;
        if (grid.Build(area) == 0) {
            lastGridAreaValid = 1;
            lastGridArea = area;
            return 0;
        }
    }
    return 1;
}

/*
 * OcrFinderOutline::TrimUnfitTail: with row geometry checked (and the store not kept, the row
 * not of one character) tests spacing, width, line distance and height over the row; failing
 * characters at its end are removed from row, the box list and the store's reading order.
 * false when fewer than min would stay or a failing character stands before the kept ones.
 */
bool OcrFinderOutline::TrimUnfitTail(int32_t min)
{
    if (options.checkRowGeometry == 0 || options.keepCharStore != 0 || row.count == 1)
        return true;
    row.options[0] = options.checkCharSpacing;
    row.options[1] = 1;
    row.options[2] = options.checkCharHeight;
    row.options[3] = options.checkCharSpacing;
    const int32_t status = row.UpdateGeometry();
    const int32_t unfit = row.CountUnmarked();
    if (status == 0 && unfit == 0)
        return true;
    const int32_t kept = row.count - unfit;
    if (kept < min)
        return false;
    for (int32_t i = 0; i < kept; ++i)
        if (row.fitsRow[i] == 0)
            return false;
    row.RemoveRange(kept, unfit);
    for (int32_t i = 0; i < unfit; ++i)
        boxes.RemoveAt(boxes.Count() - 1);
    // The store's reading order is the row that the store's readers take.
    store.orderCount = store.orderCount > unfit ? store.orderCount - unfit : 0;
    return true;
}

}  // namespace Velmora::Ocr
