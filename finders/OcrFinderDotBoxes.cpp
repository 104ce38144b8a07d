// The column and box operations of the dot finder: band profiles, candidate columns, character
// ends, side walks, box fits and tightening, splits and the stroke-piece tests.
#include <cstring>

#include "chars/QuadArrays.h"
#include "finders/OcrFinderDot.h"
#include "geometry/FilteredImage.h"
#include "geometry/GeometryWork.h"
#include "geometry/OcrThresholdGrid.h"
#include "geometry/ProfileSampling.h"

namespace Velmora::Ocr {

namespace {

bool InImage(Point p)
{
    return FilteredImage::Contains(CurrentImage(), p.x, p.y);
}

// a + (b - a) t / n per coordinate, toward zero (64-bit).
Point Lerp(Point a, Point b, int32_t t, int32_t n)
{
    if (n == 0)
        return a;
    return {static_cast<int32_t>(a.x + (int64_t{b.x} - a.x) * t / n),
            static_cast<int32_t>(a.y + (int64_t{b.y} - a.y) * t / n)};
}

Point Mid(Point a, Point b)
{
    return {static_cast<int32_t>((int64_t{a.x} + b.x) / 2), static_cast<int32_t>((int64_t{a.y} + b.y) / 2)};
}

Point Scaled(Point v, int32_t len)
{
    Point out{};
    ExtendAlongDirection(v, len, out);
    return out;
}

Point Negated(Point v)
{
    return Point{} - v;
}

// The four logical corners of a quad, as a quad with start 0.
Quad Plain(const Quad& q)
{
    return QuadFromPoints(QuadCorner(q, 0), QuadCorner(q, 1), QuadCorner(q, 2), QuadCorner(q, 3));
}

// Ranks k and n - k - 1 of a profile's n samples (0 when they cannot be taken).
void Ranks(const Profile& p, int32_t k, int32_t& lo, int32_t& hi)
{
    const int32_t n = Profile::Readable(p);
    lo = Profile::Median(n, p, k);
    hi = Profile::Median(n, p, n - k - 1);
}

// The grey erosion (polarity 0) or dilation of MorphErode / MorphDilate with a line element of
// the given size, computed directly: for lines longer than the running filter's buffers hold
// (about 990 samples). Window (size / 2) x 2 + 1 centred on the sample, border 255 or 0.
void SpreadDirect(const Profile& in, int32_t polarity, int32_t size, Profile& out)
{
    const int32_t n = Profile::Readable(in);
    const int32_t h = size / 2;
    const int32_t border = polarity == 0 ? 255 : 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t v = border;
        for (int32_t j = i - h; j <= i + h; ++j) {
            const int32_t s = (j >= 0 && j < n) ? in.sample[j] : border;
            v = polarity == 0 ? (s < v ? s : v) : (s > v ? s : v);
        }
        out.sample[i] = static_cast<uint8_t>(v);
    }
}

}  // namespace

/*
 * OcrFinderDot::SampleBandProfile: the band profile along p0..p1 (whole pixels): width parallel
 * lines over the segment extended by width pixels at both ends, merged by minimum (polarity 0) or
 * maximum (polarity 1), spread by a grey erosion or dilation of a line element of length width
 * for kind 2 (kind 4: not spread), and cut to L - 2 width samples starting at sample
 * width + width / 2 (lines too long for the running filter are spread directly, with the same
 * result). Returns 1 for another kind, a width outside 1..8, a line end outside the image, a line
 * longer than a profile, lines that do not fit the sample buffer or no band sample left.
 */
int32_t OcrFinderDot::SampleBandProfile(Point p0, Point p1, int32_t kind, int32_t polarity, int32_t width)
{
    if ((kind != kBandSpread && kind != kBandPlain) || width < 1 || width > DotBandWork::kMaxLines)
        return 1;
    const Point ext = Scaled(PixelsToFixed(p1 - p0), width * 32);
    const Point e{ext.x / 32, ext.y / 32};
    const Point a = p0 - e, b = p1 + e;
    const int32_t length = MaxNorm(b - a);
    const int32_t samples = length + 1;
    if (samples > Profile::kCapacity || int64_t{samples} * width > DotBandWork::kBufferSize)
        return 1;
    const Point v = Scaled(PixelsToFixed(Point{-(p1.y - p0.y), p1.x - p0.x}), (width / 2) * 32);
    int32_t d = width;
    if (width % 2 == 1)
        d -= 1;
    if (d < 1)
        d = 1;
    Profile& line = workProfile_;
    for (int32_t j = 0; j < width; ++j) {
        const Point off{static_cast<int32_t>(v.x - int64_t{2} * v.x * j / d),
                        static_cast<int32_t>(v.y - int64_t{2} * v.y * j / d)};
        const Point o{off.x / 32, off.y / 32};
        const Point la = a + o, lb = b + o;
        if (!InImage(la) || !InImage(lb))
            return 1;
        if (SampleLineProfile(la, lb, line) != 0 || line.count != samples)
            return 1;
        std::memcpy(work_.buffer + static_cast<size_t>(j) * samples, line.sample, static_cast<size_t>(samples));
    }
    Profile& merged = work_.merged;
    merged.count = samples;
    for (int32_t i = 0; i < samples; ++i) {
        int32_t m = work_.buffer[i];
        for (int32_t j = 1; j < width; ++j) {
            const int32_t s = work_.buffer[static_cast<size_t>(j) * samples + i];
            m = polarity == 0 ? (s < m ? s : m) : (s > m ? s : m);
        }
        merged.sample[i] = static_cast<uint8_t>(m);
    }
    const Profile* source = &merged;
    if (kind == kBandSpread) {
        Kernel::MakeShape(width, polarity == 0 ? 0 : 1, 3, work_.element);
        work_.morph.kernel = work_.element;
        const int32_t status = polarity == 0
                                   ? MorphErode(work_.morph, samples, merged.sample, work_.filtered.sample)
                                   : MorphDilate(work_.morph, samples, merged.sample, work_.filtered.sample);
        if (status != 0)
            SpreadDirect(merged, polarity, work_.element.size, work_.filtered);
        work_.filtered.count = samples;
        source = &work_.filtered;
    }
    const int32_t count = length - 2 * width;
    const int32_t first = width + width / 2;
    if (count < 1 || first + count > samples)
        return 1;
    work_.band.count = count;
    std::memcpy(work_.band.sample, source->sample + first, static_cast<size_t>(count));
    return 0;
}

/*
 * OcrFinderDot::SampleBandRuns: the runs of a band profile on the finder's scan line, placed
 * along p0..p1, minimum run half a pixel, at the scan line's automatic threshold (threshold
 * kAutoThreshold) or at the given fixed grey. Returns 1 when an end lies outside the image or no
 * runs can be made.
 */
int32_t OcrFinderDot::SampleBandRuns(const Profile& band, Point p0, Point p1, int32_t threshold)
{
    if (!InImage(p0) || !InImage(p1))
        return 1;
    scan_.Init();
    scan_.runs.minRun = 16;
    scan_.start = p0;
    scan_.end = p1;
    if (threshold == kAutoThreshold) {
        scan_.thresholdMode = 0;
        scan_.fixedThreshold = 128;
    } else {
        scan_.thresholdMode = 5;
        scan_.fixedThreshold = threshold;
    }
    scan_.current = &band;
    return scan_.MakeRuns(band);
}

/*
 * OcrFinderDot::BuildGrid: the finder's threshold grid over the axis-parallel bounds of a box
 * (1/32 pixel, any first corner): 16 x 16 cells of
 * at least 4 pixels, every pixel sampled, cell levels from the histogram when the grid range
 * option is set, the threshold at the given position between a cell's levels. 1 when the box
 * leaves the image, is too small for cells, or its darkest and brightest cell levels differ by
 * less than the minimum contrast.
 */
int32_t OcrFinderDot::BuildGrid(OcrThresholdGrid& grid, const Quad& box, int32_t method)
{
    if (!QuadInImage(box))
        return 1;
    // The grid's cells run right and down from its region's corner 0: boxes seen in a turned
    // frame (the row growth, the turned splits) are laid out by their axis-parallel bounds.
    Point lo = box.corner[0], hi = box.corner[0];
    for (const Point& p : box.corner) {
        lo = {p.x < lo.x ? p.x : lo.x, p.y < lo.y ? p.y : lo.y};
        hi = {p.x > hi.x ? p.x : hi.x, p.y > hi.y ? p.y : hi.y};
    }
    grid.requestedCellsX = 16;
    grid.requestedCellsY = 16;
    grid.densityX = Profile::kCapacity;
    grid.densityY = Profile::kCapacity;
    grid.clipHigh = gridRange_ != 0;
    grid.clipLow = gridRange_ != 0;
    grid.method = method;
    grid.brightest = -1;
    grid.darkest = -1;
    if (grid.Build(QuadFromCorners(lo, hi)) == 0)
        return 0;
    // The grid's own test compares its median cell levels, which a box over sparse dots, blank
    // in most of its cells, never passes: here it fails only when the darkest and the brightest
    // cell levels lie closer than the minimum contrast (or no cell was measured).
    if (grid.darkest < 0 || grid.brightest < 0 || grid.brightest - grid.darkest < grid.minContrast)
        return 1;
    grid.SmoothThresholds();
    return 0;
}

/*
 * OcrFinderDot::MakeCandidate: the candidate column A..B (whole pixels) with the offset v turned
 * to the side away from the column's left: the axis-parallel box A - v .. B + v must lie in the
 * image and its grid gives the region's grey range; the band profile (kind 2) along the column
 * at that mid grey gives the key and MeanGapRun the mean gap. 1 when a step fails.
 */
int32_t OcrFinderDot::MakeCandidate(Point a, Point b, Point v, int32_t width, int32_t polarity, DotCandidate& out)
{
    if (CrossProduct(PixelsToFixed(b - a), PixelsToFixed(v)) > 0)
        v = Negated(v);
    const Quad box = QuadToFixed(QuadFromPoints(Point{a.x - v.x, a.y - v.y}, Point{b.x + v.x, a.y - v.y},
                                                Point{b.x + v.x, b.y + v.y}, Point{a.x - v.x, b.y + v.y}));
    OcrThresholdGrid grid;
    if (BuildGrid(grid, box, 1) != 0)
        return 1;
    DotCandidate c;
    c.maxGrey = grid.brightest;
    c.minGrey = grid.darkest;
    if (SampleBandProfile(a, b, kBandSpread, polarity, width) != 0 ||
        SampleBandRuns(work_.band, a, b, c.Mid()) != 0)
        return 1;
    int64_t sum = 0;
    const int32_t n = Profile::Readable(work_.band);
    for (int32_t i = 0; i < n; ++i)
        sum += work_.band.sample[i];
    c.key = n > 0 ? static_cast<int32_t>((sum / n) & 0xff) : 0;
    c.meanGap = MeanGapRun(a, b, c.Mid(), width, polarity);
    c.meanRule = 1;
    c.strictRule = 0;
    out = c;
    return 0;
}

/*
 * OcrFinderDot::MeanGapRun: the mean length (1/32 pixel) of the complete ground runs along a..b:
 * the plain band profile sharpened by a three-tap filter (-1, 3, -1, spacing 2), its runs at the
 * fixed threshold, and of the ground-coloured runs (colour = polarity) every second one from the
 * first complete one, never the last run. 0 when there is none, more than 50 qualify, or the
 * profile or its runs fail.
 */
int32_t OcrFinderDot::MeanGapRun(Point a, Point b, int32_t threshold, int32_t width, int32_t polarity)
{
    if (SampleBandProfile(a, b, kBandPlain, polarity, width) != 0)
        return 0;
    static constexpr int8_t kWeights[3] = {-1, 3, -1};
    if (Profile::ThreeTapFilter(work_.band, workProfile_, kWeights, 2) != 0)
        return 0;
    if (SampleBandRuns(workProfile_, a, b, threshold) != 0)
        return 0;
    const RunList& runs = scan_.runs;
    int32_t n = runs.count;
    if (n > RunList::kCapacity)
        n = RunList::kCapacity;
    const int32_t start = runs.firstColour == polarity ? 2 : 1;
    int64_t sum = 0;
    int32_t counted = 0;
    for (int32_t k = start; k < n - 1; k += 2) {
        sum += runs.run[k];
        ++counted;
    }
    if (counted == 0 || counted > 50)
        return 0;
    return static_cast<int32_t>(sum / counted);
}

/*
 * OcrFinderDot::IsGround: whether a band profile is free of ink by the candidate's grey range,
 * percentage p of its samples ignored at either end: lo and hi the samples of rank n p / 100 and
 * n - k - 1; ground when lo (polarity 0) is at least mid grey or hi (polarity 1) at most; ink when
 * hi - lo reaches the half range; then the mean rule, the strict rule or ground.
 */
bool OcrFinderDot::IsGround(const Profile& band, int32_t percent, const DotCandidate& c, int32_t polarity)
{
    const int32_t n = Profile::Readable(band);
    const int32_t k = static_cast<int32_t>(int64_t{n} * percent / 100);
    int32_t lo = 0, hi = 0;
    Ranks(band, k, lo, hi);
    const int32_t mid = c.Mid();
    if (polarity == 0 ? lo >= mid : hi <= mid)
        return true;
    if (hi - lo >= c.HalfRange())
        return false;
    if (c.meanRule != 0) {
        int64_t sum = 0;
        for (int32_t i = 0; i < n; ++i)
            sum += band.sample[i];
        const int64_t m = n > 0 ? (2 * sum + 1) / (2 * int64_t{n}) : 0;
        return polarity == 0 ? m > mid : m < mid;
    }
    if (c.strictRule != 0)
        return polarity == 0 ? lo > mid : hi < mid;
    return true;
}

/*
 * OcrFinderDot::FindCharEnd: walks from the middle of a..b toward a (end 0) or b (end 1) in
 * half-segment steps, at most 100, and answers the first band sample (kind 2, width by the
 * candidate's mean gap) on the ground side of mid grey. 1 when the gaps are 6 pixels or more, a
 * step leaves the image or no ground is met.
 */
int32_t OcrFinderDot::FindCharEnd(Point a, Point b, const DotCandidate& c, int32_t polarity, int32_t end, Point& out)
{
    const int32_t width = DotCellSize(c.meanGap);
    if (c.meanGap >= 192 || width < 1)
        return 1;
    const Point half = end == 0 ? Point{(a.x - b.x) / 2, (a.y - b.y) / 2} : Point{(b.x - a.x) / 2, (b.y - a.y) / 2};
    if (half.x == 0 && half.y == 0)
        return 1;
    Point cur = Mid(a, b);
    const int32_t mid = c.Mid();
    for (int32_t step = 0; step < 100; ++step) {
        const Point next = cur + half;
        if (!InImage(cur) || !InImage(next))
            return 1;
        if (SampleBandProfile(cur, next, kBandSpread, polarity, width) != 0)
            return 1;
        const Profile& band = work_.band;
        const int32_t n = Profile::Readable(band);
        for (int32_t j = 0; j < n; ++j) {
            const int32_t s = band.sample[j];
            if (polarity == 0 ? s > mid : s <= mid) {
                out = {static_cast<int32_t>(cur.x + int64_t{half.x} * (j + 1) / n),
                       static_cast<int32_t>(cur.y + int64_t{half.y} * (j + 1) / n)};
                return 0;
            }
        }
        cur = next;
    }
    return 1;
}

/*
 * OcrFinderDot::WalkSideToGround: moves the side s0..s1 along its normal (direction 1 the
 * normal (-dy, dx), 0 the other way) in steps of max(cell size / 2, L / 32, 1) pixels until the
 * band along it (kind 2, width 2) is ground at 5 %; when a step jumped over a ground line (the
 * single line half a step back is ground at 0 %), the walk retraces that step pixel by pixel.
 * Mend: a ground position ends the walk only when the side one step further on is ground too
 * (or cannot be sampled), so the paper between the dots of one character is crossed.
 * At most 2 L / step steps. 1 when the side leaves the image, a band cannot be sampled or no
 * ground is met.
 */
int32_t OcrFinderDot::WalkSideToGround(Point s0, Point s1, const DotCandidate& c, int32_t direction,
                                       int32_t polarity, Point& out0, Point& out1)
{
    const int32_t length = MaxNorm(s1 - s0);
    int32_t step = DotCellSize(c.meanGap) / 2;
    if (length / 32 > step)
        step = length / 32;
    if (step < 1)
        step = 1;
    Point normal = PixelsToFixed(Point{-(s1.y - s0.y), s1.x - s0.x});
    if (direction == 0)
        normal = Negated(normal);
    if (normal.x == 0 && normal.y == 0)
        return 1;
    const Point n = Scaled(normal, step * 32);
    const Point u = Scaled(normal, 32);
    const Point s0f = PixelsToFixed(s0), s1f = PixelsToFixed(s1);
    // The side moved by off (1/32 pixel), taken to whole pixels; false when it leaves the image.
    auto at = [&](Point off, Point& a, Point& b) {
        a = FixedToPixels(s0f + off);
        b = FixedToPixels(s1f + off);
        return InImage(a) && InImage(b);
    };
    auto bandGround = [&](Point a, Point b, bool& ground) {
        if (SampleBandProfile(a, b, kBandSpread, polarity, 2) != 0)
            return false;
        ground = IsGround(work_.band, 5, c, polarity);
        return true;
    };
    // Mend: ground narrower than a step is the paper between two dots (a step is half a dot
    // cell), not the end of the character: a ground position is taken only when the side one
    // step further on is ground as well, or cannot be sampled there.
    auto beyondGround = [&](Point pos) {
        Point a, b;
        bool ground = true;
        if (!at(pos + n, a, b) || !bandGround(a, b, ground))
            return true;
        return ground;
    };
    const int64_t steps = int64_t{2} * length / step;
    Point off{};
    for (int64_t k = 0; k < steps; ++k) {
        Point a, b;
        if (!at(off, a, b))
            return 1;
        bool ground = false;
        if (!bandGround(a, b, ground))
            return 1;
        if (ground && beyondGround(off)) {
            out0 = a;
            out1 = b;
            return 0;
        }
        if (k > 0) {
            const Point back{off.x - n.x / 2, off.y - n.y / 2};
            Point ha, hb;
            if (at(back, ha, hb) && SampleLineProfile(ha, hb, workProfile_) == 0 &&
                IsGround(workProfile_, 0, c, polarity)) {
                Point fine = off - n;
                for (int32_t t = 0; t < 2 * step - 1; ++t) {
                    fine = fine + u;
                    Point fa, fb;
                    bool g = false;
                    if (at(fine, fa, fb) && bandGround(fa, fb, g) && g && beyondGround(fine)) {
                        out0 = fa;
                        out1 = fb;
                        return 0;
                    }
                }
            }
        }
        off = off + n;
    }
    return 1;
}

/*
 * OcrFinderDot::FitCharWidth: the box (pixels) with its left side (corner 0 to corner 3) walked
 * out to ground to the left and its right side (corner 1 to corner 2) to the right; for a
 * zero-width box both walks start from its one column. 1 when a walk fails or both positions
 * coincide.
 */
int32_t OcrFinderDot::FitCharWidth(const Quad& box, const DotCandidate& c, int32_t polarity, Quad& out)
{
    Point l0, l1, r0, r1;
    if (WalkSideToGround(QuadCorner(box, 0), QuadCorner(box, 3), c, 1, polarity, l0, l1) != 0 ||
        WalkSideToGround(QuadCorner(box, 1), QuadCorner(box, 2), c, 0, polarity, r0, r1) != 0)
        return 1;
    if (l0 == r0 && l1 == r1)
        return 1;
    out = QuadFromPoints(l0, r0, r1, l1);
    return 0;
}

/*
 * OcrFinderDot::FitCharHeight: the box (pixels) with its top edge (corner 0 to corner 1) walked
 * up to ground and its bottom edge (corner 3 to corner 2) down. 1 when a walk fails or both
 * positions coincide.
 */
int32_t OcrFinderDot::FitCharHeight(const Quad& box, const DotCandidate& c, int32_t polarity, Quad& out)
{
    Point t0, t1, b0, b1;
    if (WalkSideToGround(QuadCorner(box, 0), QuadCorner(box, 1), c, 0, polarity, t0, t1) != 0 ||
        WalkSideToGround(QuadCorner(box, 3), QuadCorner(box, 2), c, 1, polarity, b0, b1) != 0)
        return 1;
    if (t0 == b0 && t1 == b1)
        return 1;
    out = QuadFromPoints(t0, t1, b1, b0);
    return 0;
}

/*
 * OcrFinderDot::FitCharBox: the character box (1/32 pixel) around the column a..b: its ends
 * (FindCharEnd, with the end search) or the column's own ends, then passes of width and height
 * fits. Without the end search one more width fit decides: when it fails, or the box would grow
 * by more than 10 % in both height (against the column) and width, the last width fit before
 * its height fit is the answer. 1 when a fit fails.
 */
int32_t OcrFinderDot::FitCharBox(Point a, Point b, const DotCandidate& c, int32_t polarity, int32_t passes,
                                 uint8_t endSearch, Quad& out)
{
    Point t = a, d = b;
    if (endSearch != 0 && (FindCharEnd(a, b, c, polarity, 0, t) != 0 || FindCharEnd(a, b, c, polarity, 1, d) != 0))
        return 1;
    Quad box = QuadFromPoints(t, t, d, d);
    Quad widthFit = box;
    for (int32_t p = 0; p < passes; ++p) {
        if (FitCharWidth(box, c, polarity, widthFit) != 0 || FitCharHeight(widthFit, c, polarity, box) != 0)
            return 1;
    }
    if (endSearch != 0) {
        out = QuadToFixed(box);
        return 0;
    }
    Quad bx;
    const bool failed = FitCharWidth(box, c, polarity, bx) != 0;
    const int64_t column = MaxNorm(d - t);
    const bool grown = !failed && int64_t{MaxNorm(QuadCorner(bx, 3) - QuadCorner(bx, 0))} * 100 > column * 110 &&
                       int64_t{MaxNorm(QuadCorner(bx, 1) - QuadCorner(bx, 0))} * 100 >
                           int64_t{MaxNorm(QuadCorner(box, 1) - QuadCorner(box, 0))} * 110;
    out = QuadToFixed(failed || grown ? widthFit : box);
    return 0;
}

/*
 * OcrFinderDot::TightenSides: moves the two sides of box (1/32 pixel) that run from its top edge
 * to its bottom edge inward to the first of 32 lines across it that holds ink by the grid:
 * ranks k = (2 percent n + 1) / 200 of each line's n samples against the threshold of the cell at
 * the line's middle. keepLastGround stops one line short of the ink (not on the first line);
 * countExtremes also stops a side at its fifth line without ink whose extreme sample passes the
 * threshold. A side that meets no ink goes to the far end, so the sides exchange.
 */
Quad OcrFinderDot::TightenSides(const OcrThresholdGrid& grid, const Quad& box, int32_t polarity, int32_t percent,
                                uint8_t keepLastGround, bool countExtremes)
{
    const Point c0 = QuadCorner(box, 0), c1 = QuadCorner(box, 1), c2 = QuadCorner(box, 2), c3 = QuadCorner(box, 3);
    int32_t found[2] = {31, 0};
    for (int32_t side = 0; side < 2; ++side) {
        int32_t extremes = 0;
        int32_t previous = -1;
        for (int32_t i = 0; i < 32; ++i) {
            const int32_t t = side == 0 ? i : 31 - i;
            const Point top = Lerp(c0, c1, t, 31), bottom = Lerp(c3, c2, t, 31);
            const Point pa = FixedToPixels(top), pb = FixedToPixels(bottom);
            bool ink = false, extreme = false;
            if (SampleLineProfile(pa, pb, workProfile_) == 0) {
                const int32_t threshold = grid.ThresholdAt(FixedToPixels(Mid(top, bottom)));
                const int32_t n = Profile::Readable(workProfile_);
                const int32_t k = static_cast<int32_t>((int64_t{2} * percent * n + 1) / 200);
                int32_t lo = 0, hi = 0;
                Ranks(workProfile_, k, lo, hi);
                ink = polarity == 0 ? lo < threshold : hi > threshold;
                if (!ink && countExtremes) {
                    int32_t mx = 0, mn = 0;
                    Profile::MinMax(workProfile_, mx, mn);
                    extreme = polarity == 0 ? mn < threshold : mx > threshold;
                }
            }
            if (ink) {
                found[side] = keepLastGround != 0 && previous >= 0 ? previous : t;
                break;
            }
            if (extreme && ++extremes >= 5) {
                found[side] = t;
                break;
            }
            previous = t;
        }
    }
    const int32_t l = found[0], r = found[1];
    return QuadFromPoints(Lerp(c0, c1, l, 31), Lerp(c0, c1, r, 31), Lerp(c3, c2, r, 31), Lerp(c3, c2, l, 31));
}

/*
 * OcrFinderDot::RefineCharBox: tightens the box (1/32 pixel) to its ink by a threshold grid
 * midway between the cell levels: across, its left and right sides (10 % ranks); along, its top
 * and bottom (the same on the box turned by one corner). The box unchanged when the grid fails.
 */
Quad OcrFinderDot::RefineCharBox(const Quad& box, int32_t polarity, uint8_t across, uint8_t along,
                                 uint8_t keepLastGround)
{
    OcrThresholdGrid grid;
    if (BuildGrid(grid, box, 1) != 0)
        return box;
    Quad q = Plain(box);
    if (across != 0)
        q = TightenSides(grid, q, polarity, 5, keepLastGround, false);
    if (along != 0) {
        const Quad turned = QuadFromPoints(q.corner[1], q.corner[2], q.corner[3], q.corner[0]);
        const Quad t = TightenSides(grid, turned, polarity, 5, keepLastGround, false);
        q = QuadFromPoints(t.corner[3], t.corner[0], t.corner[1], t.corner[2]);
    }
    return q;
}

/*
 * OcrFinderDot::RefineCharBoxPercent: the tightening of TrimStrokeHalf and the row growth: the
 * grid's thresholds 3/8 of each cell's range from the ink side; the sides across at 10 % ranks,
 * then top and bottom at percent ranks, also stopped at the fifth line whose extreme sample
 * passes the threshold. Lines that leave the image are neither ink nor counted.
 */
Quad OcrFinderDot::RefineCharBoxPercent(const Quad& box, int32_t polarity, int32_t percent)
{
    OcrThresholdGrid grid;
    if (BuildGrid(grid, box, polarity == 0 ? 0 : 2) != 0)
        return box;
    Quad q = TightenSides(grid, Plain(box), polarity, 5, 0, false);
    const Quad turned = QuadFromPoints(q.corner[1], q.corner[2], q.corner[3], q.corner[0]);
    const Quad t = TightenSides(grid, turned, polarity, percent, 0, true);
    return QuadFromPoints(t.corner[3], t.corner[0], t.corner[1], t.corner[2]);
}

/*
 * OcrFinderDot::FindSplitColumn: looks in the middle percent of the box's width (up to 32 column
 * lines) for a blank column reaching from the top through the upper, middle and lower thirds, and
 * splits the box there into a left and a right part (1/32 pixel). The column is the one whose
 * ground samples are lightest (polarity 0) or darkest (polarity 1) over the three thirds, the
 * first on ties. 1 when a third has no such ground column or a line leaves the image.
 * Mend: each column is judged on its band (kind 4, merged over the candidate's cell size across,
 * 8 when the mean gap gives none) rather than on the single line, so the paper between two dot
 * columns of one character (1-2 pixels, whose rims lie at mid grey) is no blank column; the single
 * line is taken where the band cannot be.
 */
int32_t OcrFinderDot::FindSplitColumn(const Quad& box, int32_t percent, const DotCandidate& c, int32_t polarity,
                                      Quad& left, Quad& right)
{
    constexpr int32_t kColumns = 32;
    const Point c0 = QuadCorner(box, 0), c1 = QuadCorner(box, 1), c2 = QuadCorner(box, 2), c3 = QuadCorner(box, 3);
    const int32_t widthPx = MaxNorm(c1 - c0) / 32;
    int32_t count = static_cast<int32_t>(int64_t{widthPx} * percent / 100);
    if (count > kColumns)
        count = kColumns;
    if (count < 1)
        return 1;
    // Fractions across the box, in 1/10000: the middle percent, column j at j / count of it.
    const int32_t from = 5000 - percent * 50;
    const int32_t span = percent * 100;
    auto across = [&](int32_t j) { return from + static_cast<int32_t>(int64_t{span} * j / count); };
    uint8_t ground[3][kColumns] = {};
    int32_t mean[3][kColumns] = {};
    for (int32_t band = 0; band < 3; ++band) {
        const Point ul = Lerp(c0, c3, band, 3), ur = Lerp(c1, c2, band, 3);
        const Point ll = Lerp(c0, c3, band + 1, 3), lr = Lerp(c1, c2, band + 1, 3);
        for (int32_t j = 0; j < count; ++j) {
            const int32_t f = across(j);
            const Point pa = FixedToPixels(Lerp(ul, ur, f, 10000)), pb = FixedToPixels(Lerp(ll, lr, f, 10000));
            const int32_t cell = DotCellSize(c.meanGap) > 0 ? DotCellSize(c.meanGap) : 8;
            if (cell > 0 && InImage(pa) && InImage(pb) && SampleBandProfile(pa, pb, kBandPlain, polarity, cell) == 0) {
                ground[band][j] = IsGround(work_.band, 5, c, polarity) ? 1 : 0;
                mean[band][j] = Profile::Mean(work_.band);
                continue;
            }
            if (SampleLineProfile(pa, pb, workProfile_) != 0)
                return 1;
            ground[band][j] = IsGround(workProfile_, 5, c, polarity) ? 1 : 0;
            mean[band][j] = Profile::Mean(workProfile_);
        }
    }
    // Ground runs below the top third survive only where the third above holds ground beside them.
    for (int32_t band = 1; band < 3; ++band) {
        for (int32_t j = 0; j < count;) {
            if (ground[band][j] == 0) {
                ++j;
                continue;
            }
            int32_t e = j;
            while (e + 1 < count && ground[band][e + 1] != 0)
                ++e;
            const int32_t lo = j > 0 ? j - 1 : 0, hi = e + 1 < count ? e + 1 : count - 1;
            bool linked = false;
            for (int32_t k = lo; k <= hi; ++k)
                linked = linked || ground[band - 1][k] != 0;
            if (!linked)
                for (int32_t k = j; k <= e; ++k)
                    ground[band][k] = 0;
            j = e + 1;
        }
    }
    for (int32_t band = 0; band < 3; ++band) {
        bool any = false;
        for (int32_t j = 0; j < count; ++j)
            any = any || ground[band][j] != 0;
        if (!any)
            return 1;
    }
    int32_t best = -1;
    int32_t bestScore = 0;
    for (int32_t j = 0; j < count; ++j) {
        int32_t score = 0;
        for (int32_t band = 0; band < 3; ++band) {
            const bool g = ground[band][j] != 0 || (j > 0 && ground[band][j - 1] != 0) ||
                           (j + 1 < count && ground[band][j + 1] != 0);
            score += g ? mean[band][j] : (polarity == 0 ? 0 : 255);
        }
        if (best < 0 || (polarity == 0 ? score > bestScore : score < bestScore)) {
            best = j;
            bestScore = score;
        }
    }
    const int32_t f = across(best);
    const Point st = Lerp(c0, c1, f, 10000), sb = Lerp(c3, c2, f, 10000);
    left = QuadFromPoints(c0, st, sb, c3);
    right = QuadFromPoints(st, c1, c2, sb);
    return 0;
}

/*
 * OcrFinderDot::TrimStrokeHalf: cuts a stray stroke piece off one side of box (1/32 pixel): the
 * right half first, then the left half, each split at 50 %; when the outer part of a split
 * tightens to a stroke piece of itself, the box is cut at the split line and found is set.
 * Otherwise the box unchanged, found clear.
 */
Quad OcrFinderDot::TrimStrokeHalf(const Quad& box, const DotCandidate& c, int32_t polarity, uint8_t& found)
{
    found = 0;
    const Point c0 = QuadCorner(box, 0), c1 = QuadCorner(box, 1), c2 = QuadCorner(box, 2), c3 = QuadCorner(box, 3);
    const Point mt = Mid(c0, c1), mb = Mid(c3, c2);
    Quad pl, pr;
    if (FindSplitColumn(QuadFromPoints(mt, c1, c2, mb), 50, c, polarity, pl, pr) == 0 &&
        IsStrokePiece(pr, RefineCharBoxPercent(pr, polarity, 50))) {
        found = 1;
        return QuadFromPoints(c0, pr.corner[0], pr.corner[3], c3);
    }
    if (FindSplitColumn(QuadFromPoints(c0, mt, mb, c3), 50, c, polarity, pl, pr) == 0 &&
        IsStrokePiece(pr, RefineCharBoxPercent(pr, polarity, 50))) {
        found = 1;
        return QuadFromPoints(pr.corner[0], c1, c2, pr.corner[3]);
    }
    return box;
}

/*
 * OcrFinderDot::IsSplitPair: whether the box (1/32 pixel) holds an upper and a lower part: the
 * box turned by one corner must split at 25 %, and the gap between the two tightened parts must
 * exceed a fifth of the larger part.
 */
bool OcrFinderDot::IsSplitPair(const Quad& box, const DotCandidate& c, int32_t polarity)
{
    Quad turned = box;
    turned.start += 1;
    Quad first, second;
    if (FindSplitColumn(turned, 25, c, polarity, first, second) != 0)
        return false;
    first = RefineCharBox(first, polarity, 1, 0, 0);
    second = RefineCharBox(second, polarity, 1, 0, 0);
    const int64_t g = MaxNorm(Mid(QuadCorner(first, 1), QuadCorner(first, 2)) -
                              Mid(QuadCorner(second, 0), QuadCorner(second, 3)));
    const int32_t m1 = MaxNorm(QuadCorner(first, 1) - QuadCorner(first, 0));
    const int32_t m2 = MaxNorm(QuadCorner(second, 1) - QuadCorner(second, 0));
    const int64_t m = m1 > m2 ? m1 : m2;
    return m * 20 < g * 100;
}

/*
 * OcrFinderDot::IsTwoChars: whether the box (1/32 pixel) holds two characters side by side: a
 * candidate for its middle column (offset 6 pixels, width 2, strict ground rule), a height below
 * 2 widths by the truncated aspect ratio, and a split at 40 %.
 */
bool OcrFinderDot::IsTwoChars(const Quad& box, int32_t polarity)
{
    const Point top = FixedToPixels(Mid(QuadCorner(box, 0), QuadCorner(box, 1)));
    const Point bottom = FixedToPixels(Mid(QuadCorner(box, 3), QuadCorner(box, 2)));
    const Point v = FixedToPixels(Scaled(QuadCorner(box, 1) - QuadCorner(box, 0), 192));
    DotCandidate c;
    if (MakeCandidate(top, bottom, v, 2, polarity, c) != 0)
        return false;
    c.meanRule = 0;
    c.strictRule = 1;
    int32_t aspect = 0;
    QuadAspectRatio(box, aspect);
    Quad l, r;
    return aspect / 32 < 2 && FindSplitColumn(box, 40, c, polarity, l, r) == 0;
}

}  // namespace Velmora::Ocr
