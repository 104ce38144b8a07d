// The dot finder's row search: candidate columns at the ink runs of a band along the scan line,
// seed boxes grown around them, and the row grown outward from the seed nearest the middle.
#include "base/OcrTimeLimit.h"
#include "chars/QuadArrays.h"
#include "finders/OcrFinderDot.h"
#include "geometry/Line.h"
#include "geometry/OcrThresholdGrid.h"

namespace Velmora::Ocr {

namespace {

bool Expired(const OcrTimeLimit* limit)
{
    return limit != nullptr && limit->IsExpired();
}

Point Scaled(Point v, int32_t len)
{
    Point out{};
    ExtendAlongDirection(v, len, out);
    return out;
}

// The truncated aspect ratio (height over width) below 1.5.
bool WideBox(const Quad& q)
{
    int32_t aspect = 0;
    QuadAspectRatio(q, aspect);
    return aspect / 32 < 2;
}

// The quad relabelled by k corners, stored with start 0.
Quad Turned(const Quad& q, int32_t k)
{
    return QuadFromPoints(QuadCorner(q, k), QuadCorner(q, k + 1), QuadCorner(q, k + 2), QuadCorner(q, k + 3));
}

// Appends q to the list when it overlaps none of its characters and there is room.
bool AppendIfNew(DotResultList& list, const Quad& q)
{
    if (list.count >= DotResultList::kCapacity || FindOverlappingQuad(list.quads, list.count, q) >= 0)
        return false;
    list.quads[list.count++] = q;
    return true;
}

// Sorts quads (with their column segments) by key, ascending, in place (insertion order kept on
// ties).
template <class Payload>
void SortByKey(int32_t* keys, Payload* payload, int32_t n)
{
    for (int32_t i = 1; i < n; ++i) {
        const int32_t k = keys[i];
        const Payload p = payload[i];
        int32_t j = i - 1;
        while (j >= 0 && keys[j] > k) {
            keys[j + 1] = keys[j];
            payload[j + 1] = payload[j];
            --j;
        }
        keys[j + 1] = k;
        payload[j + 1] = p;
    }
}

}  // namespace

/*
 * OcrFinderDot::FilterByAspect: keeps, in order, the seeds whose QuadAspectRatio lies within
 * low..high; answers their number.
 */
int32_t OcrFinderDot::FilterByAspect(Quad* seeds, int32_t n, int32_t low, int32_t high)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t aspect = 0;
        QuadAspectRatio(seeds[i], aspect);
        if (aspect >= low && aspect <= high)
            seeds[kept++] = seeds[i];
    }
    return kept;
}

/*
 * OcrFinderDot::FilterByHeight: removes the seeds whose height (MaxNorm of the left side) lies
 * more than 10 % from the median height (rank n / 2): d = VectorLength of the one-dimensional
 * difference, removed when (d x 100 x 1024 / median) / 32 > 320. Answers the number kept (at
 * most 10 seeds are looked at).
 */
int32_t OcrFinderDot::FilterByHeight(Quad* seeds, int32_t n)
{
    if (n > kMaxSeeds)
        n = kMaxSeeds;
    if (n < 1)
        return 0;
    int32_t heights[kMaxSeeds] = {};
    int32_t work[kMaxSeeds] = {};
    for (int32_t i = 0; i < n; ++i)
        heights[i] = work[i] = MaxNorm(QuadCorner(seeds[i], 3) - QuadCorner(seeds[i], 0));
    int32_t median = 0;
    SelectKth(work, n, n / 2, median);
    if (median <= 0)
        return 0;
    int32_t kept = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int64_t d = VectorLength(Point{heights[i] - median, 0});
        if ((d * 100 * 1024 / median) / 32 > 320)
            continue;
        seeds[kept++] = seeds[i];
    }
    return kept;
}

/*
 * OcrFinderDot::OrderSeedsByCentre: sorts the seeds by the MaxNorm distance of their centres from
 * the middle of start..end (whole pixels) as a percentage of the segment's length, nearest first.
 */
void OcrFinderDot::OrderSeedsByCentre(Quad* seeds, int32_t n, Point start, Point end)
{
    if (n > kMaxSeeds)
        n = kMaxSeeds;
    const Point c = PixelsToFixed(Point{(start.x + end.x) / 2, (start.y + end.y) / 2});
    const int64_t len = int64_t{MaxNorm(end - start)} * 32;
    int32_t keys[kMaxSeeds] = {};
    for (int32_t i = 0; i < n; ++i) {
        const int64_t d = MaxNorm(QuadCentre(seeds[i]) - c);
        keys[i] = len > 0 ? static_cast<int32_t>((d * 100 * 1024 / len) / 32) : 0;
    }
    QuickSortWithQuads(keys, seeds, n);
}

/*
 * OcrFinderDot::SearchRow: the dot-print row along the scan line in one polarity into list:
 * candidate columns 5 pixels into each ink run of the band along the line, the 10 darkest
 * (polarity 0) or lightest fitted to seed boxes, the seeds filtered by shape and height, and the
 * row grown from the seed nearest the middle; then the count limits. A line whose band would
 * leave the image is shortened by the band's reach at both ends. Returns 0 with the list's
 * inverted byte set; 1 when a step finds nothing, the time runs out or the count is refused.
 */
int32_t OcrFinderDot::SearchRow(const OcrScanLine& scan, DotResultList& list, const OcrFormatSet* formats,
                                int32_t polarity, const OcrTimeLimit* limit)
{
    list.count = 0;
    Point s = scan.start, e = scan.end;
    if (SampleBandProfile(s, e, kBandSpread, polarity, 4) != 0) {
        // A scan line that runs to the image border: the band reaches 4 pixels past its ends,
        // so it is taken over the line shortened by that much at each end.
        const Point reach = FixedToPixels(Scaled(PixelsToFixed(e - s), 4 * 32));
        s = s + reach;
        e = e - reach;
        if (SampleBandProfile(s, e, kBandSpread, polarity, 4) != 0)
            return 1;
    }
    if (SampleBandRuns(work_.band, s, e, kAutoThreshold) != 0)
        return 1;
    Point edges[kMaxEdges];
    int32_t n = OcrScanLine::RunsToPoints(scan_.runs, edges, kMaxEdges, s, e);
    if (n >= scan_.runs.count)
        n = scan_.runs.count - 1;
    const int32_t firstColour = scan_.runs.firstColour;
    const Point o1 = Scaled(PixelsToFixed(Point{-(e.y - s.y), e.x - s.x}), 640);
    const Point o2 = Scaled(PixelsToFixed(e - s), 320);

    struct Column {
        Point a, b;
        DotCandidate c;
    };
    Column columns[kMaxEdges];
    int32_t keys[kMaxEdges] = {};
    int32_t nc = 0;
    for (int32_t k = 0; k <= n - 2; ++k) {
        if (Expired(limit))
            return 1;
        const int32_t colour = k % 2 == 0 ? firstColour : 1 - firstColour;
        if (colour != polarity || nc >= kMaxEdges)
            continue;
        const Point c{static_cast<int32_t>((int64_t{2} * edges[k].x + o2.x) / 2),
                      static_cast<int32_t>((int64_t{2} * edges[k].y + o2.y) / 2)};
        const Point a = FixedToPixels(c - o1), b = FixedToPixels(c + o1);
        Column col{a, b, {}};
        if (MakeCandidate(a, b, FixedToPixels(o2), 4, polarity, col.c) != 0)
            continue;
        keys[nc] = col.c.key;
        columns[nc++] = col;
    }
    if (nc == 0)
        return 1;
    SortByKey(keys, columns, nc);
    if (polarity == 1)
        for (int32_t i = 0, j = nc - 1; i < j; ++i, --j) {
            const Column t = columns[i];
            columns[i] = columns[j];
            columns[j] = t;
        }

    Quad seeds[kMaxSeeds];
    int32_t ns = 0;
    const int32_t examined = nc < kMaxCandidates ? nc : kMaxCandidates;
    for (int32_t i = 0; i < examined; ++i) {
        if (Expired(limit))
            return 1;
        const Column& col = columns[i];
        Quad q;
        if (FitCharBox(col.a, col.b, col.c, polarity, 2, 1, q) != 0)
            continue;
        const int32_t hit = FindOverlappingQuad(seeds, ns, q);
        if (hit >= 0) {
            if (!QuadContainsQuad(seeds[hit], q))
                continue;
            ns = RemoveQuadAt(seeds, ns, hit);
        }
        if (IsSplitPair(q, col.c, polarity))
            continue;
        Quad parts[2] = {q, q};
        int32_t np = 1;
        if (WideBox(q) && FindSplitColumn(q, 25, col.c, polarity, parts[0], parts[1]) == 0)
            np = 2;
        for (int32_t p = 0; p < np; ++p) {
            uint8_t found = 0;
            const Quad trimmed = TrimStrokeHalf(parts[p], col.c, polarity, found);
            const Quad refined = RefineCharBox(trimmed, polarity, 1, 1, 0);
            if (ns < kMaxSeeds && FindOverlappingQuad(seeds, ns, refined) < 0)
                seeds[ns++] = refined;
        }
    }
    if (ns == 0)
        return 1;
    Quad filtered[kMaxSeeds];
    CopyQuadArray(seeds, filtered, ns, kMaxSeeds);
    int32_t nf = FilterByAspect(filtered, ns, 32, 128);
    if (nf == 0) {
        CopyQuadArray(seeds, filtered, ns, kMaxSeeds);
        nf = FilterByAspect(filtered, ns, 16, 128);
    }
    if (nf == 0)
        return 1;
    nf = FilterByHeight(filtered, nf);
    if (nf == 0)
        return 1;
    OrderSeedsByCentre(filtered, nf, s, e);
    if (GrowRow(list, filtered, polarity, limit) != 0)
        return 1;
    if (!CountAccepted(list.count, formats))
        return 1;
    list.inverted = static_cast<uint8_t>(polarity);
    return 0;
}

/*
 * OcrFinderDot::GrowRow: the row from the first seed: its neighbours found beside it one way
 * and then, from the seed turned by two corners, the other way, each new box appended when it
 * overlaps no character (at most 50); the row sorted by the centres' x. 1 when the time runs
 * out, else 0.
 */
int32_t OcrFinderDot::GrowRow(DotResultList& list, const Quad* seeds, int32_t polarity, const OcrTimeLimit* limit)
{
    list.count = 0;
    AppendIfNew(list, seeds[0]);
    for (int32_t turn = 0; turn <= 2; turn += 2) {
        Quad current = Turned(seeds[0], turn);
        for (;;) {
            if (Expired(limit))
                return 1;
            Quad found[2];
            const int32_t nb = FindNeighbourChars(current, polarity, list, found);
            bool appended = false;
            for (int32_t k = 0; k < nb; ++k) {
                if (AppendIfNew(list, Turned(found[k], turn))) {
                    appended = true;
                    current = found[k];
                }
            }
            if (!appended)
                break;
        }
    }
    int32_t keys[DotResultList::kCapacity] = {};
    for (int32_t i = 0; i < list.count; ++i)
        keys[i] = QuadCentre(list.quads[i]).x;
    QuickSortWithQuads(keys, list.quads, list.count);
    return 0;
}

/*
 * OcrFinderDot::FindNeighbourChars: up to two character boxes beside q (1/32 pixel) on the side
 * of its corners 0 and 3: a search box as wide as q is high, one box width away, scanned up to 8
 * times, moved on by half its width each time; the search gives up after 3 tries that saw column
 * starts but fitted nothing. Answers the number of boxes (0 when q leaves the image or its grid
 * fails).
 */
int32_t OcrFinderDot::FindNeighbourChars(const Quad& q, int32_t polarity, const DotResultList& list, Quad out[2])
{
    OcrThresholdGrid grid;
    if (BuildGrid(grid, q, polarity == 0 ? 0 : 2) != 0)
        return 0;
    const Point d = QuadCorner(q, 0) - QuadCorner(q, 1);
    Quad s = QuadFromPoints(QuadCorner(q, 0) + d, QuadCorner(q, 1) + d, QuadCorner(q, 2) + d, QuadCorner(q, 3) + d);
    const int32_t height = MaxNorm(QuadCorner(q, 3) - QuadCorner(q, 0));
    const Point across = Scaled(d, height);
    s.corner[0] = s.corner[1] + across;
    s.corner[3] = s.corner[2] + across;
    const int32_t threshold = grid.ThresholdAt(FixedToPixels(QuadCentre(q)));
    int32_t seenTries = 0;
    for (int32_t t = 0; t < 8; ++t) {
        int32_t seen = 0;
        const int32_t nb = ScanNeighbourBox(s, threshold, polarity, list, out, seen);
        if (nb > 0)
            return nb;
        if (seen > 0 && ++seenTries >= 3)
            return 0;
        const Point v = s.corner[0] - s.corner[1];
        const Point step{static_cast<int32_t>(int64_t{v.x} * 50 / 100), static_cast<int32_t>(int64_t{v.y} * 50 / 100)};
        for (Point& c : s.corner)
            c = c + step;
    }
    return 0;
}

/*
 * OcrFinderDot::ScanNeighbourBox: column starts where ink begins on six lines across the search
 * box s (three each way), nearest the side next to the current character first; at most three
 * are fitted (width 4 candidate, one pass without end search). A fitted box that tightens to a
 * stroke piece is passed over; a wide one that splits at 25 % gives its right and left parts;
 * boxes over a known character, or with a top under 5 or a side under 10 pixels, are dropped.
 * Answers 1 or 2 boxes, each trimmed of a stroke half, or 0; seen is the number of starts.
 */
int32_t OcrFinderDot::ScanNeighbourBox(const Quad& s, int32_t threshold, int32_t polarity, const DotResultList& list,
                                       Quad out[2], int32_t& seen)
{
    constexpr int32_t kMaxStarts = 50;
    seen = 0;
    if (!QuadInImage(s))
        return 0;
    Point starts[kMaxStarts];
    int32_t ns = 0;
    for (int32_t pass = 0; pass < 2; ++pass) {
        const Quad b = Turned(s, pass);
        for (int32_t k = 0; k < 3 && ns < kMaxStarts; ++k) {
            auto mix = [k](Point p, Point q) {
                return Point{static_cast<int32_t>((int64_t{3 - k} * p.x + int64_t{k + 1} * q.x) / 4),
                             static_cast<int32_t>((int64_t{3 - k} * p.y + int64_t{k + 1} * q.y) / 4)};
            };
            const Point la = FixedToPixels(mix(b.corner[1], b.corner[2]));
            const Point lb = FixedToPixels(mix(b.corner[0], b.corner[3]));
            if (SampleBandProfile(la, lb, kBandSpread, polarity, 4) != 0 ||
                SampleBandRuns(work_.band, la, lb, threshold) != 0)
                continue;
            Point edges[kMaxEdges];
            int32_t ne = OcrScanLine::RunsToPoints(scan_.runs, edges, kMaxEdges, la, lb);
            if (ne >= scan_.runs.count)
                ne = scan_.runs.count - 1;
            if (ne < 1)
                continue;
            const Point start = PixelsToFixed(la);
            if (scan_.runs.firstColour == polarity) {
                starts[ns++] = edges[0];
            } else if (ne >= 2) {
                starts[ns++] = edges[1];
            } else {
                const int64_t dist = MaxNorm(edges[0] - start);
                const int64_t length = MaxNorm(PixelsToFixed(lb) - start);
                if (100 * dist > 50 * length)
                    starts[ns++] = Point{static_cast<int32_t>((int64_t{start.x} + edges[0].x) / 2),
                                         static_cast<int32_t>((int64_t{start.y} + edges[0].y) / 2)};
            }
        }
    }
    seen = ns;
    if (ns == 0)
        return 0;
    const Point c0 = s.corner[0], c1 = s.corner[1], c2 = s.corner[2], c3 = s.corner[3];
    Line near{};
    if (Line::FromPoints(c1, c2, near) != 0)
        return 0;
    int32_t keys[kMaxStarts] = {};
    for (int32_t i = 0; i < ns; ++i)
        keys[i] = Line::Distance(near, starts[i]);
    SortByKey(keys, starts, ns);
    Line top{}, bottom{};
    if (Line::FromPoints(c0, c1, top) != 0 || Line::FromPoints(c3, c2, bottom) != 0)
        return 0;
    const Point offset = Scaled(c0 - c1, 320);
    const Point half{offset.x / 2, offset.y / 2};
    const int32_t tries = ns < 3 ? ns : 3;
    for (int32_t i = 0; i < tries; ++i) {
        Line through = near;
        Line::SetFromPoint(through, starts[i]);
        Point pt, pb;
        if (Line::Intersect(through, top, pt) != 0 || Line::Intersect(through, bottom, pb) != 0)
            continue;
        const Point a = FixedToPixels(pt + half), b = FixedToPixels(pb + half);
        DotCandidate c;
        Quad f;
        if (MakeCandidate(a, b, FixedToPixels(offset), 4, polarity, c) != 0 || FitCharBox(a, b, c, polarity, 1, 0, f) != 0)
            continue;
        if (IsStrokePiece(f, RefineCharBoxPercent(f, polarity, 30)))
            continue;
        Quad boxes[2] = {f, f};
        int32_t nb = 1;
        Quad l, r;
        if (WideBox(f) && FindSplitColumn(f, 25, c, polarity, l, r) == 0) {
            boxes[0] = r;
            boxes[1] = l;
            nb = 2;
        }
        int32_t kept = 0;
        for (int32_t j = 0; j < nb; ++j) {
            const Quad& x = boxes[j];
            if (FindOverlappingQuad(list.quads, list.count, x) >= 0 ||
                MaxNorm(QuadCorner(x, 1) - QuadCorner(x, 0)) < 160 || MaxNorm(QuadCorner(x, 3) - QuadCorner(x, 0)) < 320)
                continue;
            boxes[kept++] = x;
        }
        if (kept == 0)
            continue;
        for (int32_t j = 0; j < kept; ++j) {
            uint8_t found = 0;
            out[j] = TrimStrokeHalf(boxes[j], c, polarity, found);
        }
        return kept;
    }
    return 0;
}

}  // namespace Velmora::Ocr
