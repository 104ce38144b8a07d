// Reading grey profiles out of the current image: along one line, as the mean of parallel lines,
// or as the median over a band of parallel lines.
#pragma once

#include <cstdint>

#include "geometry/Point.h"
#include "geometry/Profile.h"

namespace Velmora::Ocr {

// The grey values along p0..p1 (whole pixels), max(|dx|, |dy|) + 1 samples; 1 and count 0 when
// an end lies outside the current image or the profile cannot hold the samples.
int32_t SampleLineProfile(Point p0, Point p1, Profile& profile);
// The sample-by-sample mean of L lines parallel to p0..p1, one pixel apart.
int32_t SampleProfileMean(Point p0, Point p1, Profile& profile, int32_t L);
// k (1..5) parallel lines across a band centred on p0..p1 into the shared line profiles.
int32_t SampleParallelLines(Point p0, Point p1, int32_t k);
// The k-th line profile (0..4) that SampleParallelLines filled.
const Profile& ParallelLineProfile(int32_t k);
// Per position, the median of the column medians of a k x k window of the band (k clamped to 1..5).
int32_t SampleProfileMedian(Point p0, Point p1, Profile& profile, int32_t k);
// The sampling that options choose.
int32_t SampleProfileByMode(const ProfileOptions& options, Point p0, Point p1, Profile& profile);

}  // namespace Velmora::Ocr
