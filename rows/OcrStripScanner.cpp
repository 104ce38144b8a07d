#include "rows/OcrStripScanner.h"

#include <initializer_list>

#include "chars/QuadFunctions.h"
#include "chars/QuickSortCore.h"
#include "geometry/ProfileSampling.h"
#include "rows/OcrLineFinder.h"
#include "rows/OcrSeparatorRecognizer.h"
#include "rows/EdgeFit.h"

namespace Velmora::Ocr {

namespace {

constexpr int32_t kMaxTries = 20;

int32_t Abs32(int32_t v) { return v < 0 ? -v : v; }
int32_t Max32(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t Min32(int32_t a, int32_t b) { return a < b ? a : b; }

// a * f / d per coordinate, in 64 bits, truncated toward zero.
Point Scale(Point a, int64_t f, int64_t d)
{
    return {static_cast<int32_t>(a.x * f / d), static_cast<int32_t>(a.y * f / d)};
}

Point Midpoint(Point a, Point b)
{
    return {static_cast<int32_t>((int64_t{a.x} + b.x) / 2), static_cast<int32_t>((int64_t{a.y} + b.y) / 2)};
}

int64_t Dot(Point a, Point b) { return int64_t{a.x} * b.x + int64_t{a.y} * b.y; }

// The axis-aligned rectangle around four points (whole pixels), corner 0 top left, in 1/32 pixel.
Quad RectangleAround(Point a, Point b, Point c, Point d)
{
    const Point tl{Min32(Min32(a.x, b.x), Min32(c.x, d.x)), Min32(Min32(a.y, b.y), Min32(c.y, d.y))};
    const Point br{Max32(Max32(a.x, b.x), Max32(c.x, d.x)), Max32(Max32(a.y, b.y), Max32(c.y, d.y))};
    return QuadToFixed(QuadFromCorners(tl, br));
}

Quad MovedTo(const Quad& q, Point centre)
{
    const Point d = centre - QuadCentre(q);
    Quad out = q;
    for (Point& c : out.corner)
        c = c + d;
    return out;
}

void SwapValues(int32_t* values, Point* points, int32_t i, int32_t j)
{
    const int32_t t = values[i];
    values[i] = values[j];
    values[j] = t;
    if (points != nullptr) {
        const Point p = points[i];
        points[i] = points[j];
        points[j] = p;
    }
}

// The recogniser set up for a mark in box: the search's polarity and fit option, the dot test on,
// the wide hyphen off, its grid built over the box. false without a recogniser or a grid.
bool ReadyToRecognize(OcrSeparatorRecognizer* recognizer, const Quad& box, int32_t polarity, int32_t fitOption)
{
    if (recognizer == nullptr)
        return false;
    recognizer->glyph.inverted = polarity != 0 ? 1 : 0;
    recognizer->fitOption = fitOption;
    recognizer->dotTest = 1;
    recognizer->wideHyphen = 0;
    return OcrSeparatorRecognizer::BuildGrid(recognizer->grid, recognizer->thresholdBias, box) == 0;
}

}  // namespace

/*
 * QuickSortWithPoints: sorts values[0..n-1] ascending with the shared quicksort (an explicit stack
 * of 30 ranges, the pivot of a range its last value, the smaller part first); every exchange of two
 * values exchanges their points too when points is given.
 */
void QuickSortWithPoints(int32_t* values, Point* points, int32_t n)
{
    SortCore::Sort(values, n, SortCore::StopTest::AfterPop,
                   [values, points](int32_t i, int32_t j) { SwapValues(values, points, i, j); });
}

/*
 * OcrStripScanner: the fields at their defaults; the line filter is on exactly when a line finder
 * is given. The box histogram covers grey values 0..255.
 */
OcrStripScanner::OcrStripScanner(OcrSeparatorRecognizer* separatorRecognizer, OcrLineFinder* finder)
    : recognizer(separatorRecognizer), lineFilter(finder != nullptr ? 1 : 0), lineFinder(finder)
{
    histogram.lower = 0;
    histogram.upper = 255;
    for (int32_t i = 0; i < kMaxBoxes; ++i) {
        lineIndex1[i] = -1;
        lineIndex2[i] = -1;
    }
}

/*
 * AcrossVector: the search quad's first edge (corner 1 minus corner 0, times 32) with its major
 * component scaled to half the profile length (800: 25 pixels); (0, 0) for an empty edge.
 */
Point OcrStripScanner::AcrossVector() const
{
    const Point edge = PixelsToFixed(QuadCorner(searchQuad, 1) - QuadCorner(searchQuad, 0));
    Point out;
    ExtendAlongDirection(edge, profileLength / 2 * 32, out);
    return out;
}

/*
 * SampleSegment: plain line sampling of the work profile from a to b (whole pixels) with its
 * darkest and lightest sample; 1 when an end lies outside the image or nothing was sampled.
 */
int32_t OcrStripScanner::SampleSegment(Point a, Point b, int32_t& darkest, int32_t& lightest)
{
    if (SampleLineProfile(a, b, profile) != 0 || profile.count < 1)
        return 1;
    Profile::MinMax(profile, lightest, darkest);
    return 0;
}

/*
 * Prepare: the seed points along the segment from start to end (whole pixels): every 8 pixels
 * the profile across the segment (the across vector either way) gives its first darkest and first
 * lightest sample and their points (1/32 pixel). At most 100 seeds; the darkest are sorted
 * darkest first and the lightest lightest first. 1 when no seed was found.
 */
int32_t OcrStripScanner::Prepare(Point start, Point end, Point across)
{
    seedCount = 0;
    sampleCount = 0;
    const int32_t n = Max32(Abs32(end.x - start.x), Abs32(end.y - start.y));
    for (int32_t t = 0; t < n && seedCount < kMaxSeeds; t += 8) {
        const Point p{static_cast<int32_t>((int64_t{end.x} * t + int64_t{start.x} * (n - t)) / n * 32),
                      static_cast<int32_t>((int64_t{end.y} * t + int64_t{start.y} * (n - t)) / n * 32)};
        const Point a = FixedToPixels(p - across);
        const Point b = FixedToPixels(p + across);
        int32_t darkest = 0, lightest = 0;
        if (SampleSegment(a, b, darkest, lightest) != 0)
            continue;
        int32_t i = 0, j = 0;
        const int32_t samples = Profile::Readable(profile);
        for (int32_t k = 1; k < samples; ++k) {
            if (profile.sample[k] < profile.sample[i])
                i = k;
            if (profile.sample[k] > profile.sample[j])
                j = k;
        }
        const int32_t m = Max32(Abs32(b.x - a.x), Abs32(b.y - a.y));
        const auto along = [a, b, m](int32_t k) {
            if (m == 0)
                return PixelsToFixed(a);
            return PixelsToFixed({static_cast<int32_t>((int64_t{m - k} * a.x + int64_t{k} * b.x) / m),
                                  static_cast<int32_t>((int64_t{m - k} * a.y + int64_t{k} * b.y) / m)});
        };
        darkValues[seedCount] = darkest;
        darkPoints[seedCount] = along(i);
        lightValues[seedCount] = lightest;
        lightPoints[seedCount] = along(j);
        ++seedCount;
    }
    if (seedCount == 0)
        return 1;
    QuickSortWithPoints(darkValues, darkPoints, seedCount);
    QuickSortWithPoints(lightValues, lightPoints, seedCount);
    for (int32_t i = 0, j = seedCount - 1; i < j; ++i, --j)
        SwapValues(lightValues, lightPoints, i, j);
    return 0;
}

/*
 * CopyPoints: the first min(n, seed count) points of the darkest list (polarity 0) or of the
 * lightest list (polarity 1), in 1/32 pixel; returns their number (0 for n below 1).
 */
int32_t OcrStripScanner::CopyPoints(int32_t n, Point* out, int32_t polarity) const
{
    if (out == nullptr || n < 1)
        return 0;
    const int32_t k = Min32(n, seedCount);
    const Point* source = polarity == 0 ? darkPoints : lightPoints;
    for (int32_t i = 0; i < k; ++i)
        out[i] = source[i];
    return k;
}

/*
 * EdgeSearch: from the centre (whole pixels) steps of 2 pixels along the walk vector, first
 * forward then back, sampling the profile across (the cross vector either way, 1/32 pixel) at
 * every step. A step holds ink when its darkest sample is darker than the stored darkest level,
 * or (without resetting the misses) close to the side's darkest so far and well below the stored
 * lightest level; mirrored for polarity 1. A side ends at the confirm count of consecutive steps
 * without ink, its end being the first of them. 0 when the two sides together took at least
 * minSpan pixels and the two ends lie at most maxSpan pixels apart (a side that never ended
 * counting all its steps); 1 when not, or when a profile leaves the image.
 */
int32_t OcrStripScanner::EdgeSearch(Point centre, Point walk, Point cross, int32_t polarity, int32_t minSpan,
                                    int32_t maxSpan, int32_t confirm, EdgeEnds& ends)
{
    spanMin = minSpan;
    spanMax = maxSpan;
    ends = EdgeEnds{};
    Point unit;
    ExtendAlongDirection(walk, 64, unit);
    const int32_t d0 = lastDark, l0 = lastLight;
    const int32_t h = Max32((l0 - d0) / 2, 20);
    int32_t steps = 0;
    int32_t extentSteps = 0;  // steps between the two ends, without those that confirm an end
    for (const int32_t s : {1, -1}) {
        const Point step = s > 0 ? unit : Point{} - unit;
        Point p = PixelsToFixed(centre);
        Point firstMiss = p;
        int32_t firstMissStep = 0;
        int32_t sideSteps = 0;
        int32_t misses = 0;
        int32_t runDark = 0, runLight = 0;
        for (int32_t i = 0; i < maxSpan; i += 2) {
            int32_t mn = 0, mx = 0;
            if (SampleSegment(FixedToPixels(p - cross), FixedToPixels(p + cross), mn, mx) != 0) {
                ends.sampled = false;
                return 1;
            }
            if (i == 0) {
                runDark = mn;
                runLight = mx;
            } else {
                runDark = Min32(runDark, mn);
                runLight = Max32(runLight, mx);
            }
            bool ink = false;
            bool resets = false;
            if (polarity == 0) {
                ink = mn < d0;
                if (!ink && mn - runDark <= h && l0 - mn >= 20)
                    ink = resets = true;
            } else {
                ink = mx > l0;
                if (!ink && runLight - mx <= h && mx - d0 >= 20)
                    ink = resets = true;
            }
            if (resets)
                misses = 0;
            bool ended = false;
            if (!ink) {
                if (misses == 0) {
                    firstMiss = p;
                    firstMissStep = sideSteps;
                }
                ++misses;
                ended = misses >= confirm;
            }
            p = p + step;
            ++steps;
            ++sideSteps;
            if (ended)
                break;
        }
        const bool sideEnded = misses >= confirm;
        extentSteps += sideEnded ? firstMissStep : sideSteps;
        (s > 0 ? ends.second : ends.first) = FixedToPixels(firstMiss);
        (s > 0 ? ends.secondEnded : ends.firstEnded) = sideEnded;
    }
    // The maximum bounds the extent found; the steps that only confirm an end lie beyond it and
    // would make a character wider than its height less 8 pixels (4 with one miss) unmeasurable.
    return (minSpan <= 2 * steps && 2 * extentSteps <= maxSpan) ? 0 : 1;
}

/*
 * UpdateThreshold: the box threshold from the 64-bin histogram of the box: the first peak from
 * the ink's end (dark for polarity 0, light for 1; the scan ends at the second consecutive drop),
 * two bins toward the ground, as a grey value at that bin's far edge; 65 when no histogram can be
 * built; averaged with a held threshold. Light print scans from the light end: from the dark end
 * its first peak is the ground, and a threshold just above the ground takes every noisy step
 * beside the characters for ink.
 */
void OcrStripScanner::UpdateThreshold(const Quad& box, int32_t polarity)
{
    int32_t t = 65;
    if (histogram.Build(box) == 0) {
        const int32_t bins = Min32(histogram.binCount, 64);
        const bool light = polarity != 0;
        int32_t peak = light ? bins - 1 : 0, best = -1, drops = 0;
        for (int32_t n = 0; n < bins; ++n) {
            const int32_t k = light ? bins - 1 - n : n;
            if (histogram.bins[k] >= best) {
                best = histogram.bins[k];
                peak = k;
                drops = 0;
            } else if (++drops >= 2) {
                break;
            }
        }
        const int32_t range = histogram.upper - histogram.lower;
        t = light ? range * Max32(peak - 2, 0) / 64 + histogram.lower
                  : range * (Min32(peak + 2, 63) + 1) / 64 + histogram.lower;
    }
    threshold = threshold != 0 ? (t + threshold) / 2 : t;
}

/*
 * AdjustToLines: moves the ends U (side 1) and V (side 2) of a box, whole pixels, onto the ruled
 * lines that cut the segment between them or lie within 3 pixels of it, each pulled back by 10 %
 * toward the other end, and keeps the line indices for the box's record. Without a line finder
 * the ends stay and the indices are -1. 1 when the two ends coincide.
 */
int32_t OcrStripScanner::AdjustToLines(Point& side1, Point& side2)
{
    pendingLine1 = -1;
    pendingLine2 = -1;
    if (lineFinder == nullptr)
        return 0;
    Point u = PixelsToFixed(side1), v = PixelsToFixed(side2);
    int32_t iu = -1, iv = -1;
    if (lineFinder->CutSegmentAtLines(u, v, iu, iv) != 0)
        return 1;
    const Point u0 = u;
    if (iu != -1)
        u = v + Scale(u - v, 90, 100);
    if (iv != -1)
        v = u0 + Scale(v - u0, 90, 100);
    side1 = FixedToPixels(u);
    side2 = FixedToPixels(v);
    pendingLine1 = iu;
    pendingLine2 = iv;
    return 0;
}

/*
 * RecordLines: records a box's two line indices (while fewer than 50 boxes are recorded) and
 * updates each side's current line by majority.
 */
void OcrStripScanner::RecordLines(int32_t index1, int32_t index2)
{
    if (lineBoxCount >= kMaxBoxes)
        return;
    lineIndex1[lineBoxCount] = static_cast<int8_t>(index1);
    lineIndex2[lineBoxCount] = static_cast<int8_t>(index2);
    ++lineBoxCount;
    const auto update = [this](const int8_t* record, int32_t index, int32_t& current, int32_t& state) {
        if (index == -1)
            return;
        if (state == 0) {
            current = index;
            state = 1;
            return;
        }
        if (index == current)
            return;
        int32_t seenIndex = 0, seenCurrent = 0;
        for (int32_t i = 0; i < lineBoxCount; ++i) {
            seenIndex += record[i] == index ? 1 : 0;
            seenCurrent += record[i] == current ? 1 : 0;
        }
        if (seenIndex > seenCurrent) {
            current = index;
            state = 2;
        }
    };
    update(lineIndex1, index1, currentLine1, lineState1);
    update(lineIndex2, index2, currentLine2, lineState2);
}

/*
 * WalkAngle: the angle in whole degrees between the current ruled line (side 2's, or side 1's
 * when side 2 has none) and the image's x axis, signed like RotateVector's turn; 0 without one.
 */
int32_t OcrStripScanner::WalkAngle() const
{
    if (lineFinder == nullptr || (lineState1 == 0 && lineState2 == 0))
        return 0;
    const int32_t j = lineState2 != 0 ? currentLine2 : currentLine1;
    if (j < 0 || j >= lineFinder->count || j >= OcrLineFinder::kMaxLines)
        return 0;
    Point d = lineFinder->lineEnd[j] - lineFinder->lineStart[j];
    if (d.x < 0)
        d = Point{} - d;
    const Point axis{32, 0};
    int32_t a = VectorAngle(d, axis);
    if (CrossProduct(axis, d) < 0)
        a = -a;
    return a / 32;
}

/*
 * ProbeSide: three probes, at the centre and one and two steps beyond it, across the half
 * vector (1/32 pixel); true when each finds its first ink sample within 4 pixels of its centre.
 */
bool OcrStripScanner::ProbeSide(Point centre, Point half, Point step, int32_t polarity)
{
    Point c = centre;
    for (int32_t k = 0; k < 3; ++k, c = c + step) {
        const Point a = c - half, b = c + half;
        if (SampleLineProfile(FixedToPixels(a), FixedToPixels(b), profile) != 0 || profile.count < 2)
            return false;
        const int32_t n = Min32(profile.count, Profile::kCapacity);
        int32_t i = 0;
        while (i < n && (polarity == 0 ? profile.sample[i] >= threshold : profile.sample[i] < threshold))
            ++i;
        if (i >= n)
            return false;
        const Point p{static_cast<int32_t>((int64_t{b.x} * i + int64_t{a.x} * (n - 1 - i)) / (n - 1)),
                      static_cast<int32_t>((int64_t{b.y} * i + int64_t{a.y} * (n - 1 - i)) / (n - 1))};
        if (VectorLengthSquared(p - c) >= 512)
            return false;
    }
    return true;
}

bool OcrStripScanner::IsHyphenAt(const Quad& box, int32_t polarity, int32_t fitOption)
{
    return ReadyToRecognize(recognizer, box, polarity, fitOption) &&
           recognizer->Recognize(box, recognizer->grid, kSeparatorHyphen) == 0;
}

bool OcrStripScanner::IsPeriodAt(const Quad& box, int32_t polarity, int32_t fitOption)
{
    return ReadyToRecognize(recognizer, box, polarity, fitOption) &&
           recognizer->Recognize(box, recognizer->grid, kSeparatorAny) == 0 &&
           recognizer->foundKind == kSeparatorPeriod;
}

/*
 * MeasureBox: one character box around the centre (whole pixels): the extent along the walk
 * vector (cross vector X across it), then across from the middle of that extent. With the line
 * filter the ends on ruled lines are pulled onto them (along the walk for a first box, across it
 * otherwise). When the second search fails, the input box moved onto the middle survives only as
 * a hyphen the recogniser names; otherwise the box is the axis-aligned rectangle of the four ends,
 * refused when the recogniser names a period in it or, for a first box, when it has no area.
 * The box is in 1/32 pixel; 0 when a box was measured.
 */
int32_t OcrStripScanner::MeasureBox(Quad& box, Point centre, Point cross, Point walk, uint8_t /*direction*/,
                                    int32_t polarity, bool firstBox, int32_t fitOption)
{
    const int32_t confirmAlong = (dotEdgeSearch != 0 && firstBox) ? 2 : ConfirmCount();
    const int32_t confirmAcross = (dotEdgeSearch != 0 && !firstBox) ? 2 : ConfirmCount();
    int32_t line1 = -1, line2 = -1;
    EdgeEnds e;
    if (EdgeSearch(centre, walk, cross, polarity, walkMin, walkMax, confirmAlong, e) != 0)
        return 1;
    bool failed = false;
    if (lineFilter != 0 && firstBox) {
        failed = AdjustToLines(e.first, e.second) != 0;
        line1 = pendingLine1;
        line2 = pendingLine2;
    }
    const Point middle = Midpoint(e.first, e.second);
    EdgeEnds f{};
    if (!failed) {
        const Point perpendicular{-walk.y, walk.x};
        const Point half = PixelsToFixed(Scale(e.second - e.first, 1, 2));
        failed = EdgeSearch(middle, perpendicular, half, polarity, acrossMin, acrossMax, confirmAcross, f) != 0;
        if (!failed && lineFilter != 0 && !firstBox) {
            // Side 1 is the side of the walk's first point, against the cross vector.
            const bool firstIsSide1 = Dot(perpendicular, cross) >= 0;
            Point& s1 = firstIsSide1 ? f.first : f.second;
            Point& s2 = firstIsSide1 ? f.second : f.first;
            failed = AdjustToLines(s1, s2) != 0;
            line1 = pendingLine1;
            line2 = pendingLine2;
        }
    }
    if (failed) {
        const Quad moved = MovedTo(box, PixelsToFixed(middle));
        if (!IsHyphenAt(moved, polarity, fitOption))
            return 1;
        box = moved;
        measuredLine1 = line1;
        measuredLine2 = line2;
        return 0;
    }
    const Quad rect = RectangleAround(e.first, e.second, f.first, f.second);
    if (IsPeriodAt(rect, polarity, fitOption))
        return 1;
    if (firstBox) {
        int32_t area = 0;
        if (QuadArea(rect, area) != 0 || area <= 0)
            return 1;
        // A first box twice as long along the row as across it is no character: ground taken
        // for ink beside the seed, which would hide the characters it covers from the walk.
        if (MaxNorm(f.second - f.first) >= 2 * MaxNorm(e.second - e.first))
            return 1;
    }
    box = rect;
    measuredLine1 = line1;
    measuredLine2 = line2;
    return 0;
}

/*
 * MeasureAtLines: the box measured beside ruled lines met during a walk: along the walk with 80 %
 * of the cross vector and a confirm count of 2; across, a side with a line takes the walk
 * segment's end, the other must find its end within the across limits. The period and area tests
 * of MeasureBox apply. 0 when a box was measured.
 */
int32_t OcrStripScanner::MeasureAtLines(Quad& box, Point centre, Point cross, Point walk, int32_t polarity,
                                        bool line1, bool line2, int32_t fitOption)
{
    EdgeEnds e;
    if (EdgeSearch(centre, walk, Scale(cross, 80, 100), polarity, walkMin, walkMax, 2, e) != 0)
        return 1;
    const Point m = Midpoint(e.first, e.second);
    const Point reach = FixedToPixels(cross);
    Point end1 = m - reach;  // side 1 lies against the cross vector
    Point end2 = m + reach;
    if (!line1 || !line2) {
        EdgeEnds f;
        const Point perpendicular{-walk.y, walk.x};
        const Point half = PixelsToFixed(Scale(e.second - e.first, 1, 2));
        // Only the free side's extent counts, so the span test of the search is not used.
        EdgeSearch(m, perpendicular, half, polarity, 0, acrossMax + 2, ConfirmCount(), f);
        if (!f.sampled)
            return 1;
        // The perpendicular's negative side lies against the cross vector when the walk runs
        // forward along the row's top edge; decide by the vector itself.
        const bool firstIsSide1 = Dot(perpendicular, cross) >= 0;
        const bool wantFirst = line1 ? !firstIsSide1 : firstIsSide1;
        const Point free = wantFirst ? f.first : f.second;
        if (!(wantFirst ? f.firstEnded : f.secondEnded))
            return 1;
        const int32_t extent = 2 * MaxNorm(free - m);
        if (extent < acrossMin || extent > acrossMax)
            return 1;
        (line1 ? end2 : end1) = free;
    }
    const Quad rect = RectangleAround(e.first, e.second, end1, end2);
    if (IsPeriodAt(rect, polarity, fitOption))
        return 1;
    int32_t area = 0;
    if (QuadArea(rect, area) != 0 || area <= 0)
        return 1;
    box = rect;
    measuredLine1 = -1;
    measuredLine2 = -1;
    return 0;
}

/*
 * IsConsistent: neither box's centre lies inside the other, and the new box's height is within
 * half of the reference height (the smoothed previous height with height smoothing, else the old
 * box's height).
 */
bool OcrStripScanner::IsConsistent(const Quad& previous, const Quad& next) const
{
    if (PointInQuad(previous, QuadCentre(next)) || PointInQuad(next, QuadCentre(previous)))
        return false;
    const int64_t hNew = MaxNorm(QuadCorner(next, 3) - QuadCorner(next, 0));
    const int64_t hRef = heightSmoothing != 0 ? int64_t{previousHeight} * 32
                                              : MaxNorm(QuadCorner(previous, 3) - QuadCorner(previous, 0));
    const int64_t d = hNew > hRef ? hNew - hRef : hRef - hNew;
    return d * 100 < 50 * hRef;
}

/*
 * FindNextBox: walks from the current box's leading side (forward along its top edge, or back)
 * in steps of 2 pixels, sampling across at every step; a step with ink measures a candidate box
 * there (re-measured from its own centre with re-centre on), accepted when it is consistent with
 * the current box. Beside ruled lines the walk turns with them and probes for them. 1 at the 20th
 * rejected candidate, at the gap limit (gap factor box heights) or when a profile leaves the
 * image.
 */
int32_t OcrStripScanner::FindNextBox(const Quad& current, Quad& next, uint8_t forward, int32_t polarity,
                                     bool firstStep, int32_t fitOption)
{
    UpdateThreshold(current, polarity);
    const bool ahead = forward != 0;
    int32_t h = MaxNorm(ahead ? QuadCorner(current, 3) - QuadCorner(current, 0)
                              : QuadCorner(current, 2) - QuadCorner(current, 1)) / 32;
    const int64_t gapLimit = int64_t{gapFactor} * h;
    walkMin = Max32(h / 6, 4);
    walkMax = Max32(h, 4);
    acrossMin = Max32(h * 50 / 100, 4);
    if (!firstStep && heightSmoothing != 0)
        h = (h + 2 * previousHeight) / 3;
    previousHeight = h;
    acrossMax = Max32(h * 150 / 100, 4);

    Point v = ahead ? QuadCorner(current, 1) - QuadCorner(current, 0) : QuadCorner(current, 0) - QuadCorner(current, 1);
    const bool lineSeen = lineFilter != 0 && (lineState1 != 0 || lineState2 != 0);
    if (lineSeen)
        v = RotateVector(v, WalkAngle());
    Point step;
    ExtendAlongDirection(v, 64, step);
    Point w1 = ahead ? QuadCorner(current, 1) : QuadCorner(current, 0);  // side 1
    Point w2 = ahead ? QuadCorner(current, 2) : QuadCorner(current, 3);  // side 2
    const Point trailing = ahead ? QuadCorner(current, 0) : QuadCorner(current, 1);
    const bool probing = lineFilter != 0 && lineFinder != nullptr;
    bool detected1 = false, detected2 = false;
    int32_t tries = 0;
    for (int64_t walked = 0; walked < gapLimit; walked += 2) {
        w1 = w1 + step;
        w2 = w2 + step;
        int32_t darkest = 0, lightest = 0;
        if (SampleSegment(FixedToPixels(w1), FixedToPixels(w2), darkest, lightest) != 0)
            return 1;
        const int32_t previousDark = lastDark, previousLight = lastLight;
        lastDark = darkest;
        lastLight = lightest;
        const bool ink = polarity == 0 ? (darkest < threshold || darkest - previousDark < -50)
                                       : (lightest > threshold || lightest - previousLight > 50);
        if (!ink)
            continue;
        const Point centre = FixedToPixels(Midpoint(w1, w2));
        const Point cross = Scale(w2 - w1, 1, 2);
        Quad candidate = current;
        int32_t status = (detected1 || detected2)
                             ? MeasureAtLines(candidate, centre, cross, v, polarity, detected1, detected2, fitOption)
                             : MeasureBox(candidate, centre, cross, v, forward, polarity, false, fitOption);
        if (status == 0 && recentre != 0) {
            const Point recross = Scale(QuadCorner(candidate, 3) - QuadCorner(candidate, 0), 1, 2);
            status = MeasureBox(candidate, FixedToPixels(QuadCentre(candidate)), recross, v, forward, polarity,
                                false, fitOption);
        }
        if (status == 0 && IsConsistent(current, candidate)) {
            next = candidate;
            return 0;
        }
        if (++tries >= kMaxTries)
            return 1;
        if (probing) {
            const Point e = w1 - trailing;
            const Point d = w1 - w2;
            const Point reach = Scale(e, 120, 100);
            const Point s = Scale(e, 10, 100);
            if (lineState1 == 0 && !detected1)
                detected1 = ProbeSide(w1 + reach, Scale(d, 1, 4), s, polarity);
            if (lineState2 == 0 && !detected2)
                detected2 = ProbeSide(w2 + reach, Point{} - Scale(d, 1, 4), s, polarity);
        }
    }
    return 1;
}

}  // namespace Velmora::Ocr

namespace Velmora::Ocr {

/*
 * Scan: one strip from a seed (whole pixels): the first box at the seed (measured along the walk
 * direction, the across vector across it), then box after box in the direction byte's direction
 * and back the other way from the first box, until the maximum length is held. With at least the
 * minimum length L of boxes the first row receives them in reading order and is cleaned: row
 * tracking, the geometry clean-up (row-fit byte), refitting and levelling to ruled lines (line
 * filter), turning every box by the row's tilt; the separator bytes tell whether a hyphen stands
 * one box before the first or after the last character. 0 when the cleaned row holds a strip; 1
 * otherwise (the row is then not to be read). The limit is tested between boxes.
 */
int32_t OcrStripScanner::Scan(int32_t minLength, int32_t maxLength, Point seed, Point across, Point walk,
                              int32_t polarity, int32_t fitOption, const OcrTimeLimit* limit)
{
    walkMin = 10;
    walkMax = 150;
    acrossMin = 10;
    acrossMax = 150;
    previousHeight = 50;
    threshold = 0;
    sampleCount = 0;
    lineBoxCount = 0;
    currentLine1 = currentLine2 = -1;
    lineState1 = lineState2 = 0;
    separatorBefore = separatorAfter = 0;
    const Point reach = FixedToPixels(across);
    if (SampleSegment(seed - reach, seed + reach, lastDark, lastLight) != 0)
        lastDark = lastLight = 0;

    const int32_t capacity = Min32(maxLength, kMaxBoxes);
    Quad first = {};
    if (capacity < 1 || MeasureBox(first, seed, across, walk, direction, polarity, true, fitOption) != 0)
        return 1;
    if (avoidRepeat != 0) {
        const Point c = QuadCentre(first);
        if (searchedAreas.ContainsPoint(c) || searchedAreas.count >= 100)
            return 1;
        searchedAreas.Add(first);
    }
    boxes[0] = first;
    RecordLines(measuredLine1, measuredLine2);
    int32_t held = 1;
    int32_t ahead = 0;  // boxes found in the direction byte's direction
    for (const bool firstWay : {true, false}) {
        const uint8_t way = firstWay ? direction : static_cast<uint8_t>(direction != 0 ? 0 : 1);
        Quad last = first;
        threshold = 0;
        bool firstStep = firstWay;
        while (held < capacity) {
            if (limit != nullptr && limit->IsExpired())
                return 1;
            Quad next = {};
            if (FindNextBox(last, next, way, polarity, firstStep, fitOption) != 0)
                break;
            firstStep = false;
            if (avoidRepeat != 0 && !searchedAreas.ContainsPoint(QuadCentre(next)))
                searchedAreas.Add(next);
            RecordLines(measuredLine1, measuredLine2);
            boxes[held++] = next;
            last = next;
        }
        if (firstWay)
            ahead = held - 1;
    }
    if (held < minLength)
        return 1;

    // Reading order: the boxes found walking backward from the farthest, the first box, then the
    // boxes found walking forward.
    // The first walk's boxes are at 1..ahead, the second walk's after them.
    const bool firstForward = direction != 0;
    const int32_t backFirst = firstForward ? ahead + 1 : 1, backLast = firstForward ? held - 1 : ahead;
    const int32_t fwdFirst = firstForward ? 1 : ahead + 1, fwdLast = firstForward ? ahead : held - 1;
    OcrCharRow& row = rows[rowIndex];
    row.Clear();
    for (int32_t k = backLast; k >= backFirst; --k)
        row.Append(boxes[k]);
    row.Append(boxes[0]);
    for (int32_t k = fwdFirst; k <= fwdLast; ++k)
        row.Append(boxes[k]);
    for (int32_t i = 0; i < row.count && i < lineBoxCount; ++i) {
        row.lineFlagA[i] = lineIndex1[i] != -1 ? 1 : 0;
        row.lineFlagB[i] = lineIndex2[i] != -1 ? 1 : 0;
    }
    if (rowTracking != 0 && rowTracker.Track(row, polarity != 0, nullptr, limit) == 0 && rowTracker.splitDone &&
        rowTracker.row.count >= minLength)
        row.CopyFrom(rowTracker.row);

    if (rowFit != 0 && CleanRow(minLength) != 0)
        return 1;
    if (lineFilter != 0) {
        if (row.count < minLength)
            return 1;
        const Line none{};
        const auto guide = [this, &none](int32_t state, int32_t index) -> const Line& {
            if (state == 0 || lineFinder == nullptr || index < 0 || index >= OcrLineFinder::kMaxLines)
                return none;
            return lineFinder->lines[index];
        };
        if (Refine(row, scanLine, guide(lineState1, currentLine1), static_cast<uint8_t>(polarity), 1) != 0 ||
            Refine(row, scanLine, guide(lineState2, currentLine2), static_cast<uint8_t>(polarity), 0) != 0)
            return 1;
    }
    if (rowFit != 0)
        row.RecentreMisplaced();
    if (lineFilter != 0 && LevelToLines() != 0)
        return 1;
    int32_t tilt = 0;
    if (row.count >= 2 && row.TiltAngle(tilt) == 0) {
        const int32_t a = tilt < 0 ? -((-tilt + 16) / 32) : (tilt + 16) / 32;
        for (int32_t i = 0; i < row.count; ++i)
            RotateQuad(row.chars[i], -a);
    }
    FindSeparatorsBeyond(polarity, fitOption);
    return 0;
}

/*
 * CleanRow: rounds of geometry updates that remove the characters the row geometry rejects, the
 * removal of characters of irregular pitch, and the same rounds again, which must end with every
 * character fitting. With the strict byte a rejected character fails the strip instead. 1 when the
 * strip fails.
 */
int32_t OcrStripScanner::CleanRow(int32_t minLength)
{
    OcrCharRow& row = rows[rowIndex];
    for (int32_t r = 0, rounds = row.count - minLength; r <= rounds; ++r) {
        row.UpdateGeometry();
        if (row.CountUnmarked() == 0 || strict != 0)
            break;
        row.RemoveUnmarked();
    }
    if (RemoveIrregularPitch(minLength) != 0)
        return 1;
    for (int32_t r = 0, rounds = row.count - minLength; r <= rounds; ++r) {
        row.UpdateGeometry();
        if (row.CountUnmarked() == 0)
            return 0;
        if (strict != 0)
            return 1;
        row.RemoveUnmarked();
    }
    return 1;
}

/*
 * RemoveIrregularPitch: while a pair of neighbours lies outside the row's pitch limits around the
 * median pitch of the last geometry update, removes the first character whose pitch to its
 * successor is irregular. 1 when fewer than L characters are held or none can be removed.
 */
int32_t OcrStripScanner::RemoveIrregularPitch(int32_t minLength)
{
    OcrCharRow& row = rows[rowIndex];
    for (;;) {
        if (row.count < minLength)
            return 1;
        const int64_t pitch = row.medianPitch;
        bool regular = true;
        for (int32_t i = 0; i + 1 < row.count && regular; ++i) {
            const int64_t d = MaxNorm(QuadCentre(row.chars[i + 1]) - QuadCentre(row.chars[i]));
            regular = int64_t{row.thresholds[1]} * pitch <= 100 * d && 100 * d <= int64_t{row.thresholds[0]} * pitch;
        }
        if (regular)
            return 0;
        int32_t removed = -1;
        for (int32_t i = 0; i + 1 < row.count && removed < 0; ++i)
            if (!row.IsRegularPitchAt(i))
                removed = i;
        if (removed < 0)
            return 1;
        row.RemoveAt(removed);
    }
}

/*
 * LevelToLines: with a ruled line on side 1 the top corners of every character slide along its
 * sides to the horizontal through their midpoint, with one on side 2 the bottom corners likewise.
 * 1 when a side of a character has no length.
 */
int32_t OcrStripScanner::LevelToLines()
{
    OcrCharRow& row = rows[rowIndex];
    for (int32_t i = 0; i < row.count; ++i) {
        const Quad& q = row.chars[i];
        Point c[4] = {QuadCorner(q, 0), QuadCorner(q, 1), QuadCorner(q, 2), QuadCorner(q, 3)};
        const auto level = [&c](int32_t a, int32_t b, int32_t farA, int32_t farB) {
            if (c[a] == c[farA] || c[b] == c[farB])
                return 1;
            const int32_t y = static_cast<int32_t>((int64_t{c[a].y} + c[b].y) / 2);
            const Point h0{0, y}, h1{32, y};
            Point na, nb;
            if (LineIntersection(c[a], c[farA], h0, h1, na) != 0 || LineIntersection(c[b], c[farB], h0, h1, nb) != 0)
                return 1;
            c[a] = na;
            c[b] = nb;
            return 0;
        };
        if (lineState1 != 0 && level(0, 1, 3, 2) != 0)
            return 1;
        if (lineState2 != 0 && level(3, 2, 0, 1) != 0)
            return 1;
        row.chars[i] = QuadFromPoints(c[0], c[1], c[2], c[3]);
    }
    return 0;
}

/*
 * FindSeparatorsBeyond: whether the recogniser names a hyphen in the box one character width
 * before the first character and after the last one (each shrunk by 10 % at both ends along the
 * row); both false without a recogniser or a row.
 */
void OcrStripScanner::FindSeparatorsBeyond(int32_t polarity, int32_t fitOption)
{
    separatorBefore = separatorAfter = 0;
    const OcrCharRow& row = rows[rowIndex];
    if (recognizer == nullptr || row.count < 1)
        return;
    const auto shifted = [](const Quad& q, int32_t sign) {
        const Point top = QuadCorner(q, 1) - QuadCorner(q, 0);
        const Point d = sign > 0 ? top : Point{} - top;
        Quad moved = q;
        for (Point& c : moved.corner)
            c = c + d;
        Quad out;
        InsetQuad(1, moved, out);
        return out;
    };
    separatorBefore = IsHyphenAt(shifted(row.chars[0], -1), polarity, fitOption) ? 1 : 0;
    separatorAfter = IsHyphenAt(shifted(row.chars[row.count - 1], 1), polarity, fitOption) ? 1 : 0;
}

}  // namespace Velmora::Ocr
