// Grey profiles: up to 2048 8-bit samples read along a line, their statistics, the filters that
// clean and sharpen them, the configurable filter chain and the ways of choosing a binarisation
// threshold.
#pragma once

#include <cstdint>

#include "geometry/Point.h"

namespace Velmora::Ocr {

struct ProfileOptions;
struct ProfileThreshold;

struct Profile {
    static constexpr int32_t kCapacity = 2048;

    int32_t tag = 0;  // carried along unchanged by every filter
    uint8_t sample[kCapacity] = {};
    int32_t count = 0;
    int32_t capacity = kCapacity;
    int32_t spare = 0;

    // Number of samples that may be read: min(count, capacity), within 0..2048.
    static int32_t Readable(const Profile& p);

    // Statistics over the first min(count, capacity) samples; sample 0 when there are none.
    static int32_t Max(const Profile& p);
    static int32_t Min(const Profile& p);
    static void MinMax(const Profile& p, int32_t& max, int32_t& min);
    // The k-th smallest (from 0) of the first n samples; 0 when n < 1, n > 2047 or p.count < n.
    static int32_t Median(int32_t n, const Profile& p, int32_t k);
    // (2 S + 1) / (2 count) with S the sum of the samples; 0 for an empty profile.
    static int32_t Mean(const Profile& p);

    // Filters: each copies tag, count and capacity from the source into the destination first.
    // The source and destination must be different profiles. A status of 1 means the source was
    // refused (capacity below count) and nothing was written.
    static int32_t MovingAverage(const Profile& src, Profile& dst, int32_t w);
    static int32_t MovingAverageFast(const Profile& src, Profile& dst, int32_t w);
    static int32_t ThreeTapFilter(const Profile& src, Profile& dst, const int8_t weights[3], int32_t d);
    static int32_t Sharpen(const Profile& src, Profile& dst, int32_t d);
    static int32_t ContrastStretch(int32_t hi, const Profile& src, Profile& dst, int32_t lo);
    static int32_t MarkChanges(Profile& dst, const Profile& a, const Profile& b);

    // Central differences D[i] = s[i + h] - s[i - h] (h = h2 / 2) into the shared derivative
    // buffer (DerivativeBuffer()): zero where undefined; count reports the profile's length.
    static void DerivativePadded(const Profile& p, int32_t h2, int32_t& count);
    // D[first..last] only, first = h and last = count - h - 1; 1 when first > last.
    static int32_t Derivative(const Profile& p, int32_t h2, int32_t& first, int32_t& last);

    // Threshold curve: a moving average of window w kept strictly inside the profile's range;
    // 1 when the profile is not longer than the window.
    static int32_t EnvelopeCurve(const Profile& src, Profile& curve, int32_t& max, int32_t& min, int32_t w);
    // Runs the option record's filter steps from in to out (a copy when there are none).
    static void FilterChain(const ProfileOptions& options, Profile& out, const Profile& in);

    // Thresholds: each sets t's sample profile to p and its curve's count to p.count.
    // Curve from EnvelopeCurve; the mid-range method when p is not longer than w.
    static void ThresholdEnvelope(ProfileThreshold& t, const Profile& p, int32_t w);
    // The median sample (rank count / 2).
    static void ThresholdMedian(ProfileThreshold& t, const Profile& p);
    // The fixed value Mean(p).
    static void ThresholdMean(ProfileThreshold& t, const Profile& p);
    // ((max + min) 2 + 1) / 4.
    static void ThresholdMidRange(ProfileThreshold& t, const Profile& p);
    // The given value.
    static void ThresholdFixed(ProfileThreshold& t, const Profile& p, int32_t value);
};

// Caller's sampling function (mode 2) and filter step.
using ProfileSampleFunc = int32_t (*)(Profile& profile, Point p0, Point p1);
using ProfileFilterFunc = void (*)(Profile& destination, const Profile& source);

// How a profile is sampled and filtered.
struct ProfileOptions {
    static constexpr int32_t kMaxSteps = 5;

    int32_t mode = 0;       // 0 median of parallel lines, 1 mean of parallel lines, 2 sampler
    int32_t lineCount = 0;  // lines for modes 0 and 1
    int32_t extra0 = 0;     // cleared by callers
    int32_t extra1 = 0;
    ProfileSampleFunc sampler = nullptr;
    int32_t enabled = 0;  // the mode is used only when this is above 0
    // Filter steps: 0 MovingAverageFast (window p0), 1 ThreeTapFilter (spacing p0), 2 stretch of
    // the chain input's range, 3 stretch from p1 (to 0) to p0 (to 255), other kinds the function.
    int32_t stepKind[kMaxSteps] = {};
    int32_t stepParam[kMaxSteps][3] = {};
    ProfileFilterFunc stepFunc[kMaxSteps] = {};
    int32_t stepCount = 0;
    uint8_t reserved = 0;
    int8_t weights[3] = {};

    // Sets the three-tap weights to -1, 3, -1 and appends a three-tap step of spacing 2 when
    // fewer than five steps are held.
    static void Init(ProfileOptions& options);
};

// The binarisation threshold of a profile: a fixed value, or a curve sample per sample.
struct ProfileThreshold {
    Profile* curve = nullptr;
    const Profile* sample = nullptr;
    bool fixed = false;
    int32_t value = 0;
    bool rangeKnown = false;
    int32_t max = 0;
    int32_t min = 0;
};

}  // namespace Velmora::Ocr
