// The scan line a decoder hands to its finder: the grey profile along a segment of the current
// image, filtered, thresholded and turned into alternating dark and bright runs measured in 1/32
// pixel with sub-pixel edges.
#pragma once

#include <cstdint>

#include "geometry/Point.h"
#include "geometry/Profile.h"

namespace Velmora::Ocr {

// Run lengths of a scan line, in 1/32 pixel along the segment's major axis; runs alternate in
// colour from firstColour (1 dark: below the threshold, 0 bright).
struct RunList {
    static constexpr int32_t kCapacity = 2048;

    int32_t firstColour = 0;
    int32_t minRun = 16;
    int32_t run[kCapacity] = {};  // 32 bits: a region may be 2048 pixels (65536 / 32) wide
    int32_t count = 0;
    int32_t capacity = kCapacity;

    // Merges every run shorter than minRun (except the first) with the run after it into the
    // run before it.
    static void MergeShortRuns(RunList& list);
    // The same, for the short runs of one colour only.
    static void MergeShortRunsOfColour(RunList& list, int32_t colour);
};

// The point at distance d (1/32 pixel along the major axis) from start on the segment
// start..end (whole pixels); 1 for a zero-length segment.
int32_t PointAlongLine(Point start, Point end, int32_t d, Point& out);

class OcrScanLine {
public:
    OcrScanLine();
    OcrScanLine(const OcrScanLine& other);
    OcrScanLine& operator=(const OcrScanLine& other);

    // Empty run list (minRun 16, firstColour 0), every switch off, the default windows and
    // thresholds, current = profile[0].
    void Init();
    // Single-line sampling with the scan line's own smoothing and sharpening, then runs.
    int32_t Sample(Point start, Point end);
    // Sampling by the options (Sample when there are none), filter chain, threshold, runs.
    int32_t Scan(Point start, Point end, const ProfileOptions* options);
    // Threshold, change marks and runs for an already sampled profile.
    int32_t MakeRuns(const Profile& p);
    // Fills the threshold by thresholdMode.
    void ChooseThreshold(const Profile& p);
    // Runs of t's sample profile (status 0).
    static int32_t ProfileToRuns(const Profile* marks, RunList& runs, ProfileThreshold& t);
    // ProfileToRuns into this scan line's runs, merging short runs of all colours or of one.
    int32_t RunsWithMerge(const Profile* marks, ProfileThreshold& t, bool selective, int32_t colour);
    // The end point of every run along start..end (whole pixels); at most capacity points.
    static int32_t RunsToPoints(const RunList& runs, Point* points, int32_t capacity, Point start, Point end);
    // Largest and smallest sample of the current profile (0 when there is none).
    int32_t MaxSample() const;
    int32_t MinSample() const;

    Profile profile[5];           // raw, smoothed, sharpened, threshold curve, change marks
    ProfileThreshold threshold;   // its curve is profile[3]
    const Profile* current = nullptr;
    RunList runs;
    bool smooth = false;
    bool sharpen = false;
    bool marks = false;
    bool selectiveMerge = false;
    int32_t mergeColour = 1;
    int32_t smoothWindow = 8;
    int32_t sharpenDistance = 4;
    int32_t curveWindow = 32;
    int32_t fixedThreshold = 128;
    int32_t thresholdMode = 0;  // 0 envelope, 1 median, 2 mid-range, 3 mean, 4 moving average, 5 fixed
    bool thresholdOnRaw = false;
    Point start, end;  // whole pixels

private:
    // Re-points the internal references after a copy.
    void Rebind(const OcrScanLine& from);
};

}  // namespace Velmora::Ocr
