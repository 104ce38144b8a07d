#include "rows/OcrEdgeTracer.h"

#include "geometry/FilteredImage.h"
#include "geometry/GeometryWork.h"
#include "geometry/ProfileSampling.h"
#include "rows/TraceSection.h"

namespace Velmora::Ocr {

namespace {

// The three cross-section records every trace shares: A until the first point is accepted, B
// afterwards, C the copy of the last record that gave an accepted point.
TraceSection g_sectionA, g_sectionB, g_sectionC;

constexpr int32_t kRelaxedTolerance = 49;
constexpr int32_t kShortestSection = 512;  // |b - a|^2 / 32 of a 4-pixel cross-section
constexpr int32_t kPhaseSteps[3] = {5, 300, 300};

enum class PhaseEnd { Steps, Border, Misses };

Point Negate(Point p) { return Point{} - p; }

// v with its major coordinate scaled to |pixels| pixels (reversed for a negative length).
Point Scaled(Point v, int32_t pixels)
{
    Point out;
    ExtendAlongDirection(v, static_cast<int32_t>(static_cast<uint32_t>(pixels) * 32u), out);
    return out;
}

}  // namespace

/*
 * OcrEdgeTracer: the default limits (see the field list), least-squares fitting off, then
 * Reset(0).
 */
OcrEdgeTracer::OcrEdgeTracer()
{
    Reset(0);
}

/*
 * OcrEdgeTracer::Reset: the line becomes kind 2; the point count, the limits and the trace
 * state return to their defaults; band recording and skipping are switched off. The fitting
 * choice, the scan index and the pass direction are the owner's and stay.
 */
void OcrEdgeTracer::Reset(uint8_t /*unused*/)
{
    line = Line{};
    start = scanDirection = endA = endB = Point{};
    polarity = 0;
    pointCount = 0;
    minPoints = 5;
    halfLength = 10;
    searchWidth = 4;
    searchMode = 2;
    recordBands = 0;
    skipCovered = 0;
    stepLength = 4;
    profileDiffers = 0;
    maxMeanDistance = 9;
    minLength2 = 2500;
    maxLength2 = 25000000;
    initialTolerance = 16;
    initialMissBudget = 2;
    meanDistance = 0;
    missCount = 0;
    missLimit = 100;
    tolerance = initialTolerance;
    missBudget = initialMissBudget;
    consecutiveMisses = 0;
    relaxedMissBudget = 4;
    edgeThreshold = 30;
}

/*
 * OcrEdgeTracer::Start: traces the edge through p (1/32 pixel) found on a scan line of direction
 * d, with the given polarity (1 grey rising along d). Refused at once when band skipping is on and
 * p lies in a band of another scan line. Probes the sampling contrast, chooses the sense of travel
 * and runs the full trace. Returns 0 when the trace passes every check.
 */
int32_t OcrEdgeTracer::Start(Point p, Point d, int32_t edgePolarity, const ProfileOptions& options,
                             OcrTraceBandList* bandList)
{
    if (skipCovered != 0 && bandList != nullptr && bandList->Covers(scanIndex, direction, p))
        return 1;
    start = p;
    scanDirection = d;
    polarity = edgePolarity;
    missCount = 0;
    profileDiffers = ProbeProfileContrast(options) ? 1 : 0;
    int8_t sign = 1;
    if (ChooseDirection(sign, options) != 0)
        return 1;
    return TraceFull(0, options, sign, bandList);
}

/*
 * OcrEdgeTracer::ProbeProfileContrast: three segments of 2 halfLength pixels along the scan
 * direction, centred on the start and shifted across it by 0, -4 and +8 pixels, are each sampled
 * by the options' mode and plainly; true when the mean of the three mean absolute differences
 * exceeds 8 (a sampling that fails counts 0).
 */
bool OcrEdgeTracer::ProbeProfileContrast(const ProfileOptions& options) const
{
    const Point w = Scaled(scanDirection, halfLength);
    const Point across = Scaled(Point{-scanDirection.y, scanDirection.x}, 4);
    static constexpr int32_t kShift[3] = {0, -1, 2};
    Profile& byMode = g_geometryWork.traceRaw;
    Profile& plain = g_geometryWork.traceFinal;
    int32_t total = 0;
    for (int32_t shift : kShift) {
        const Point offset{static_cast<int32_t>(int64_t{shift} * across.x),
                           static_cast<int32_t>(int64_t{shift} * across.y)};
        const Point a = FixedToPixels(start - w + offset), b = FixedToPixels(start + w + offset);
        if (SampleProfileByMode(options, a, b, byMode) != 0 || SampleLineProfile(a, b, plain) != 0)
            continue;
        total += ProfileMeanDifference(byMode, plain);
    }
    return total / 3 > 8;
}

/*
 * OcrEdgeTracer::Probe: the seed phase alone in the sense sign (no band list), from the start;
 * 0 when it succeeds with at least 4 points.
 */
int32_t OcrEdgeTracer::Probe(const ProfileOptions& options, int8_t sign)
{
    Point from = start, current;
    if (TracePhases(from, current, 2, options, sign, nullptr) != 0 || pointCount < 4)
        return 1;
    return 0;
}

/*
 * OcrEdgeTracer::ChooseDirection: probes +1 and then -1. With one success its sign is chosen;
 * with two, +1 when m- - c- >= m+ - c+ (c the probe's point count, m its mean squared distance
 * MeanDistance / 32), else -1. Returns 1 when both probes fail.
 */
int32_t OcrEdgeTracer::ChooseDirection(int8_t& sign, const ProfileOptions& options)
{
    const bool plus = Probe(options, 1) == 0;
    const int32_t cPlus = pointCount;
    const int32_t mPlus = plus ? Line::MeanDistance(points, line, pointCount) / 32 : 0;
    const bool minus = Probe(options, -1) == 0;
    const int32_t cMinus = pointCount;
    const int32_t mMinus = minus ? Line::MeanDistance(points, line, pointCount) / 32 : 0;
    if (!plus && !minus)
        return 1;
    if (plus != minus)
        sign = plus ? 1 : -1;
    else
        sign = (mMinus - cMinus >= mPlus - cPlus) ? 1 : -1;
    return 0;
}

/*
 * OcrEdgeTracer::TraceFull: clears the band list's cross-sections, runs the phases of the mode
 * from the start, measures the mean squared distance of the points from the line (times 32), and
 * records the band when band recording is on (whether or not the trace worked). Returns 0 when
 * the phases worked, at least minPoints points were taken, the length passes and the mean
 * distance is at most 32 maxMeanDistance.
 */
int32_t OcrEdgeTracer::TraceFull(int32_t mode, const ProfileOptions& options, int8_t sign, OcrTraceBandList* bandList)
{
    if (bandList != nullptr)
        bandList->ClearCrossSections();
    Point current;
    const int32_t r = TracePhases(start, current, mode, options, sign, bandList);
    if (r == 0 && pointCount >= minPoints)
        meanDistance = Line::MeanDistance(points, line, pointCount);
    if (recordBands != 0 && bandList != nullptr)
        bandList->AddBand(mode == 2 ? 1 : 3, scanIndex, direction);
    if (r != 0 || pointCount < minPoints || CheckLength() != 0 || int64_t{meanDistance} > 32 * int64_t{maxMeanDistance})
        return 1;
    return 0;
}

/*
 * OcrEdgeTracer::CheckLength: L2 = |endA - endB|^2 / 32. Fails (1) when L2 <= 32 minLength2 or
 * L2 >= 32 maxLength2, unless the segment is at least 30 pixels long (L2 >= 28800) with a mean
 * distance of at most 32 and no more than two gaps after the seed phase (missCount <= 0).
 */
int32_t OcrEdgeTracer::CheckLength() const
{
    const int64_t l2 = SumOfSquaresOver32(int64_t{endA.x} - endB.x, int64_t{endA.y} - endB.y);
    if (l2 > 32 * int64_t{minLength2} && l2 < 32 * int64_t{maxLength2})
        return 0;
    if (l2 >= 28800 && meanDistance <= 32 && missCount <= 0)
        return 0;
    return 1;
}

/*
 * OcrEdgeTracer::TracePhases: the stepping loop. Cross-sections run from c - w to c + w along
 * the scan direction (w of halfLength pixels) around the current point c; travel starts along the
 * scan direction's perpendicular n. Mode 0 runs the seed (5 steps of min(stepLength, 4) pixels in
 * the sense sign), forward (300 such steps, positive) and backward (300 steps of -stepLength)
 * phases; mode 2 the seed alone. Each phase starts at the trace's start point (the first accepted
 * edge point once there is one). A found edge farther than tolerance from the current line is a
 * miss; each accepted point is stored (up to 400) and every even count from 4 on refits the line,
 * which then steers the steps. Too many misses in a row end a phase, after one relaxation of the
 * budget and tolerance in the long phases when the points still lie close to the line; so does a
 * cross-section clipped by the image border to under 4 pixels. Fails (1) when the seed phase ends
 * at the border or by misses, when no line has been fitted by a phase end, when a step does not
 * move, when the points grow too long or after more than missLimit gaps. from gets the first
 * accepted point, current the last current point.
 */
int32_t OcrEdgeTracer::TracePhases(Point& from, Point& current, int32_t mode, const ProfileOptions& options, int8_t sign,
                                   OcrTraceBandList* bandList)
{
    missBudget = initialMissBudget;
    tolerance = initialTolerance;
    const Point w = Scaled(scanDirection, halfLength);
    Point n{-scanDirection.y, scanDirection.x};
    endA = endB = from;
    pointCount = 0;
    missCount = 0;
    line = Line{};
    const uint8_t plain = profileDiffers == 0 ? 1 : 0;
    InitTraceSection(g_sectionA, edgeThreshold, polarity, searchWidth, searchMode, plain);
    InitTraceSection(g_sectionB, edgeThreshold, polarity, searchWidth, searchMode, plain);
    InitTraceSection(g_sectionC, edgeThreshold, polarity, searchWidth, searchMode, plain);
    bool accepted = false;
    const int32_t shortStep = stepLength < 4 ? stepLength : 4;
    const int32_t phaseCount = mode == 2 ? 1 : 3;
    const int64_t maxLength2Wide = maxLength2;
    Point c = from;
    for (int32_t phase = 0; phase < phaseCount; ++phase) {
        int32_t length = phase == 0 ? shortStep * sign : (phase == 1 ? shortStep : -stepLength);
        if (phase == 0)
            pointCount = 0;
        if (phase == 1) {
            missCount = -2;
            pointCount = 0;
        }
        c = from;
        consecutiveMisses = 0;
        Point step = Scaled(n, length);
        PhaseEnd end = PhaseEnd::Steps;
        Point a, b;
        for (int32_t k = 0; k < kPhaseSteps[phase]; ++k) {
            const Point before = c;
            if (k > 0)
                c = c + step;
            a = c - w;
            b = c + w;
            if (!PointInImage(a) || !PointInImage(b)) {
                if (ClipSegment(a, b) != 0 || SumOfSquaresOver32(int64_t{b.x} - a.x, int64_t{b.y} - a.y) < kShortestSection) {
                    end = PhaseEnd::Border;
                    break;
                }
            }
            TraceSection& section = accepted ? g_sectionB : g_sectionA;
            SetTraceSectionEnds(section, a, b, c);
            bool miss = SampleTraceSection(section, options) != 0 || FindTraceSectionEdge(section) != 0;
            const Point e = section.EdgePoint();
            if (!miss && line.kind != 2 && Line::Distance(line, e) > tolerance)
                miss = true;
            if (!miss) {
                consecutiveMisses = 0;
                // Not moving: the edge was found where the step began. (The stepped point itself
                // is where a straight edge is expected, so finding the edge there is progress.)
                if (k > 0 && e == before)
                    return 1;
                c = e;
                if (!accepted) {
                    accepted = true;
                    from = e;
                }
                g_sectionC = section;
                const int64_t reach = int64_t{stepLength} * pointCount;
                if (reach * reach > maxLength2Wide)
                    return 1;
                if (pointCount < kMaxPoints)
                    points[pointCount++] = e;
                if (pointCount >= 4 && pointCount % 2 == 0) {
                    Line fit;
                    const int32_t status = useLeastSquares != 0 ? Line::FitLeastSquares(points, pointCount, Point{}, fit)
                                                                : Line::FitIntegerSums(points, pointCount, Point{}, fit);
                    if (status == 0) {
                        line = fit;
                        Point dir = Line::Direction(line);
                        if (DivideWide(int64_t{dir.x} * n.x + int64_t{dir.y} * n.y, 32) < 0)
                            dir = Negate(dir);
                        n = dir;
                        step = Scaled(n, length);
                        length = length < 0 ? -stepLength : stepLength;
                    }
                }
                continue;
            }
            section = g_sectionC;
            if (consecutiveMisses == 0) {
                ++missCount;
                if (missCount > missLimit)
                    return 1;
            }
            ++consecutiveMisses;
            if (consecutiveMisses <= missBudget)
                continue;
            if (phase > 0 && pointCount >= 5 && !(missBudget == relaxedMissBudget && tolerance == kRelaxedTolerance) &&
                Line::MeanDistance(points, line, pointCount) / 32 <= 6) {
                missBudget = relaxedMissBudget;
                tolerance = kRelaxedTolerance;
                continue;
            }
            end = PhaseEnd::Misses;
            break;
        }
        if (end != PhaseEnd::Steps) {
            if (phase == 1)
                endB = c;
            else if (phase == 2)
                endA = c;
        }
        if (bandList != nullptr) {
            bandList->crossA[phase] = a;
            bandList->crossB[phase] = b;
        }
        if (line.kind == 2 || (phase == 0 && end != PhaseEnd::Steps)) {
            current = c;
            return 1;
        }
    }
    current = c;
    return 0;
}

}  // namespace Velmora::Ocr
