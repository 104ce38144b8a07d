#include "geometry/OcrScanLine.h"

#include "geometry/GeometryWork.h"
#include "geometry/ProfileSampling.h"

namespace Velmora::Ocr {

namespace {

// Rewrites the run list, folding each short run j >= 1 chosen by merge(j), together with the run
// after it, into the last run kept.
template <class Pick>
void Merge(RunList& list, Pick merge)
{
    int32_t n = list.count;
    if (n > RunList::kCapacity)
        n = RunList::kCapacity;
    if (n < 1) {
        list.count = 0;
        return;
    }
    int32_t kept = 1;
    for (int32_t j = 1; j < n;) {
        if (list.run[j] >= list.minRun || !merge(j)) {
            list.run[kept++] = list.run[j];
            ++j;
        } else {
            int64_t v = int64_t{list.run[kept - 1]} + list.run[j];
            if (j + 1 < n)
                v += list.run[j + 1];
            list.run[kept - 1] = static_cast<int32_t>(v);
            j += 2;
        }
    }
    list.count = kept;
}

// Sample i of p, 0 when p holds no buffer.
inline int32_t At(const Profile& p, int32_t i) { return p.capacity > 0 ? p.sample[i] : 0; }

}  // namespace

/*
 * RunList::MergeShortRuns: walks the runs from the first: run 0 always stays, a run of at least
 * minRun stays, and a shorter run is added, together with the run after it (if any), to the last
 * run kept, so the colours keep alternating.
 */
void RunList::MergeShortRuns(RunList& list)
{
    Merge(list, [](int32_t) { return true; });
}

/*
 * RunList::MergeShortRunsOfColour: as MergeShortRuns, merging only the short runs of the given
 * colour (run j has colour firstColour for even j, 1 - firstColour for odd j).
 */
void RunList::MergeShortRunsOfColour(RunList& list, int32_t colour)
{
    const int32_t first = list.firstColour;
    Merge(list, [first, colour](int32_t j) { return ((j % 2 == 0) ? first : 1 - first) == colour; });
}

/*
 * PointAlongLine: the point at distance d (1/32 pixel, measured along the major axis) from start
 * on the segment start..end (whole pixels): start * 32 plus d along the major axis and
 * d * |minor| / |major| (toward zero) along the minor one, each with the sign of its difference.
 * Returns 1, out untouched, for a zero-length segment.
 */
int32_t PointAlongLine(Point start, Point end, int32_t d, Point& out)
{
    const int64_t dx = int64_t{end.x} - start.x, dy = int64_t{end.y} - start.y;
    const int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    int64_t ox, oy;
    if (ay < ax) {
        ox = d;
        oy = ay == 0 ? 0 : int64_t{d} * ay / ax;
    } else {
        if (dy == 0)
            return 1;
        oy = d;
        ox = ax == 0 ? 0 : int64_t{d} * ax / ay;
    }
    if (dx < 0)
        ox = -ox;
    if (dy < 0)
        oy = -oy;
    out.x = static_cast<int32_t>(int64_t{start.x} * 32 + ox);
    out.y = static_cast<int32_t>(int64_t{start.y} * 32 + oy);
    return 0;
}

OcrScanLine::OcrScanLine()
{
    threshold.curve = &profile[3];
    current = &profile[0];
}

OcrScanLine::OcrScanLine(const OcrScanLine& other)
    : threshold(other.threshold),
      runs(other.runs),
      smooth(other.smooth),
      sharpen(other.sharpen),
      marks(other.marks),
      selectiveMerge(other.selectiveMerge),
      mergeColour(other.mergeColour),
      smoothWindow(other.smoothWindow),
      sharpenDistance(other.sharpenDistance),
      curveWindow(other.curveWindow),
      fixedThreshold(other.fixedThreshold),
      thresholdMode(other.thresholdMode),
      thresholdOnRaw(other.thresholdOnRaw),
      start(other.start),
      end(other.end)
{
    for (int32_t i = 0; i < 5; ++i)
        profile[i] = other.profile[i];
    Rebind(other);
}

OcrScanLine& OcrScanLine::operator=(const OcrScanLine& other)
{
    if (this != &other) {
        for (int32_t i = 0; i < 5; ++i)
            profile[i] = other.profile[i];
        threshold = other.threshold;
        runs = other.runs;
        smooth = other.smooth;
        sharpen = other.sharpen;
        marks = other.marks;
        selectiveMerge = other.selectiveMerge;
        mergeColour = other.mergeColour;
        smoothWindow = other.smoothWindow;
        sharpenDistance = other.sharpenDistance;
        curveWindow = other.curveWindow;
        fixedThreshold = other.fixedThreshold;
        thresholdMode = other.thresholdMode;
        thresholdOnRaw = other.thresholdOnRaw;
        start = other.start;
        end = other.end;
        Rebind(other);
    }
    return *this;
}

// References into the other scan line's profiles become references into this one's.
void OcrScanLine::Rebind(const OcrScanLine& from)
{
    auto map = [this, &from](const Profile* p) -> const Profile* {
        for (int32_t i = 0; i < 5; ++i)
            if (p == &from.profile[i])
                return &profile[i];
        return p;
    };
    threshold.curve = &profile[3];
    threshold.sample = map(from.threshold.sample);
    current = map(from.current);
}

/*
 * OcrScanLine::Init: resets the scan line for a new scan: an empty run list with minRun 16 and
 * firstColour 0, every switch off, mergeColour 1, smoothWindow 8, sharpenDistance 4,
 * curveWindow 32, fixedThreshold 128, thresholdMode 0, current = profile[0].
 */
void OcrScanLine::Init()
{
    runs.count = 0;
    runs.minRun = 16;
    runs.firstColour = 0;
    smooth = sharpen = marks = selectiveMerge = thresholdOnRaw = false;
    mergeColour = 1;
    smoothWindow = 8;
    sharpenDistance = 4;
    curveWindow = 32;
    fixedThreshold = 128;
    thresholdMode = 0;
    threshold.curve = &profile[3];
    current = &profile[0];
}

/*
 * OcrScanLine::Sample: reads profile[0] along start..end (whole pixels) with SampleLineProfile,
 * optionally smooths it into profile[1] and sharpens the current profile into profile[2], then
 * makes the runs. Returns 1 for a zero-length segment or an end outside the current image (the run
 * list keeps its previous content).
 */
int32_t OcrScanLine::Sample(Point s, Point e)
{
    start = s;
    end = e;
    if (SampleLineProfile(s, e, profile[0]) != 0)
        return 1;
    current = &profile[0];
    if (s == e)
        return 1;
    if (smooth) {
        Profile::MovingAverage(profile[0], profile[1], smoothWindow);
        current = &profile[1];
    }
    if (sharpen) {
        Profile::Sharpen(*current, profile[2], sharpenDistance);
        current = &profile[2];
    }
    return MakeRuns(*current);
}

/*
 * OcrScanLine::Scan: without options, Sample. With options: samples profile[0] by the options,
 * runs their filter chain into profile[1] (the current profile), chooses the threshold on
 * profile[0] (thresholdOnRaw) or profile[1], and makes the runs, with change marks when marks is
 * on. Returns 1 for a zero-length segment, an end outside the current image or a failed sampling.
 */
int32_t OcrScanLine::Scan(Point s, Point e, const ProfileOptions* options)
{
    const FilteredImage& image = CurrentImage();
    if (s == e || !FilteredImage::Contains(image, s.x, s.y) || !FilteredImage::Contains(image, e.x, e.y))
        return 1;
    if (options == nullptr)
        return Sample(s, e);
    start = s;
    end = e;
    if (SampleProfileByMode(*options, s, e, profile[0]) != 0)
        return 1;
    Profile::FilterChain(*options, profile[1], profile[0]);
    current = &profile[1];
    ChooseThreshold(thresholdOnRaw ? profile[0] : profile[1]);
    if (marks && threshold.sample != nullptr) {
        Profile::MarkChanges(profile[4], profile[3], *threshold.sample);
        RunsWithMerge(&profile[4], threshold, selectiveMerge, mergeColour);
    } else {
        RunsWithMerge(nullptr, threshold, selectiveMerge, mergeColour);
    }
    return 0;
}

/*
 * OcrScanLine::MakeRuns: chooses the threshold for p, marks where p departs from the threshold
 * curve into profile[4] and makes the runs with those marks. A profile other than the current one
 * leaves no current profile.
 */
int32_t OcrScanLine::MakeRuns(const Profile& p)
{
    if (&p != current)
        current = nullptr;
    ChooseThreshold(p);
    if (threshold.sample == nullptr)
        return 1;
    Profile::MarkChanges(profile[4], profile[3], *threshold.sample);
    return RunsWithMerge(&profile[4], threshold, selectiveMerge, mergeColour);
}

/*
 * OcrScanLine::ChooseThreshold: by thresholdMode: 0 envelope curve (curveWindow), 1 median,
 * 2 mid-range, 3 mean, 4 a moving-average curve (curveWindow), 5 fixedThreshold; any other mode
 * leaves the threshold as it was.
 */
void OcrScanLine::ChooseThreshold(const Profile& p)
{
    threshold.curve = &profile[3];
    switch (thresholdMode) {
    case 0:
        Profile::ThresholdEnvelope(threshold, p, curveWindow);
        break;
    case 1:
        Profile::ThresholdMedian(threshold, p);
        break;
    case 2:
        Profile::ThresholdMidRange(threshold, p);
        break;
    case 3:
        Profile::ThresholdMean(threshold, p);
        break;
    case 4:
        threshold.sample = &p;
        threshold.fixed = false;
        threshold.rangeKnown = false;
        Profile::MovingAverage(p, profile[3], curveWindow);
        break;
    case 5:
        Profile::ThresholdFixed(threshold, p, fixedThreshold);
        break;
    default:
        break;
    }
}

/*
 * OcrScanLine::ProfileToRuns: the runs of t's sample profile S against its threshold (t.value
 * when fixed, else curve sample i; with marks, the profile's mid-range wherever the marks say
 * unchanged). Each crossing between samples i - 1 and i is placed at 32 * num / den of the step
 * through the reciprocal table (num the distance of S[i - 1] from the mean of the previous and
 * current thresholds, den the step's grey change). The runs add up to (n - 1) * 32; short runs are
 * then merged. Status 0; 1 only when t has no sample profile.
 */
int32_t OcrScanLine::ProfileToRuns(const Profile* marks, RunList& runs, ProfileThreshold& t)
{
    if (t.sample == nullptr)
        return 1;
    const Profile& S = *t.sample;
    auto curveAt = [&t](int32_t i) { return t.curve != nullptr ? At(*t.curve, i) : 0; };
    const int32_t n = Profile::Readable(S);
    if (marks != nullptr && !t.rangeKnown) {
        Profile::MinMax(S, t.max, t.min);
        t.rangeKnown = true;
    }
    const int32_t mid = t.min == t.max ? 128 : (t.min + t.max) / 2;
    auto thr = [&](int32_t i) {
        if (t.fixed)
            return t.value;
        if (marks != nullptr && marks->sample[i] != 192)
            return mid;
        return curveAt(i);
    };
    const int32_t s0 = At(S, 0);
    const int32_t colourThreshold = t.fixed ? t.value : curveAt(0);
    int32_t prev = (marks != nullptr && marks->sample[0] != 192) ? mid : colourThreshold;
    runs.firstColour = s0 < colourThreshold ? 1 : 0;
    int32_t colour = runs.firstColour;
    int32_t acc = 0, k = 0;
    for (int32_t i = 1; i < n; ++i) {
        const int32_t a = S.sample[i - 1], b = S.sample[i];
        const int32_t ti = thr(i);
        int32_t num = 0, den = 0;
        bool edge = false;
        if (colour == 1 && ti <= b) {
            const int32_t h = (prev + ti) / 2;
            num = a < h ? h - a : 1;
            den = a < b ? b - a : 1;
            colour = 0;
            edge = true;
        } else if (colour == 0 && b < ti) {
            const int32_t h = (prev + ti) / 2;
            num = h < a ? a - h : 1;
            den = b < a ? a - b : 1;
            colour = 1;
            edge = true;
        }
        if (edge) {
            if (den < num)
                den = num;
            if (den > 255) {  // thresholds beyond the grey range: keep the table in bounds
                num = num * 255 / den;
                den = 255;
            }
            const int32_t f = (kReciprocalTable[den] * num) >> 8;
            if (k < RunList::kCapacity)
                runs.run[k++] = acc + f;
            acc = -f;
        }
        acc += 32;
        prev = ti;
    }
    if (acc > 0 && k < RunList::kCapacity)
        runs.run[k++] = acc;
    runs.count = k;
    RunList::MergeShortRuns(runs);
    return 0;
}

/*
 * OcrScanLine::RunsWithMerge: ProfileToRuns into this scan line's runs. With selective on, the
 * conversion merges nothing (minRun 0 meanwhile) and afterwards only the short runs of the given
 * colour are merged; otherwise the conversion merges every short run.
 */
int32_t OcrScanLine::RunsWithMerge(const Profile* marksProfile, ProfileThreshold& t, bool selective, int32_t colour)
{
    if (!selective)
        return ProfileToRuns(marksProfile, runs, t);
    const int32_t saved = runs.minRun;
    runs.minRun = 0;
    const int32_t status = ProfileToRuns(marksProfile, runs, t);
    runs.minRun = saved;
    if (status == 0)
        RunList::MergeShortRunsOfColour(runs, colour);
    return status;
}

/*
 * OcrScanLine::RunsToPoints: for each run in order (at most capacity), the point at the runs'
 * accumulated length from start along start..end: every edge, and finally the end of the last
 * run. Returns the number of points written (0 for a zero-length segment).
 */
int32_t OcrScanLine::RunsToPoints(const RunList& runs, Point* points, int32_t capacity, Point s, Point e)
{
    if (points == nullptr)
        return 0;
    int32_t n = runs.count < capacity ? runs.count : capacity;
    if (n > RunList::kCapacity)
        n = RunList::kCapacity;
    int64_t pos = 0;
    for (int32_t k = 0; k < n; ++k) {
        pos += runs.run[k];
        if (PointAlongLine(s, e, static_cast<int32_t>(pos), points[k]) != 0)
            return k;
    }
    return n < 0 ? 0 : n;
}

/*
 * OcrScanLine::MaxSample, OcrScanLine::MinSample: the largest or smallest sample of the current
 * profile (its first sample when it holds none; 0 when there is no current profile).
 */
int32_t OcrScanLine::MaxSample() const
{
    return current != nullptr ? Profile::Max(*current) : 0;
}

int32_t OcrScanLine::MinSample() const
{
    return current != nullptr ? Profile::Min(*current) : 0;
}

}  // namespace Velmora::Ocr
