#include "geometry/Profile.h"

#include <cstring>

#include "geometry/GeometryWork.h"
#include "geometry/OrderStatistics.h"

namespace Velmora::Ocr {

namespace {

constexpr uint8_t Clamp255(int64_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// A profile whose count its buffer cannot hold; the copying filters refuse it.
bool Refused(const Profile& p)
{
    return p.capacity < p.count || p.count > Profile::kCapacity;
}

// Tag, count and capacity from src.
void CopyHeader(const Profile& src, Profile& dst)
{
    dst.tag = src.tag;
    dst.count = src.count;
    dst.capacity = src.capacity;
}

// Header and every readable sample.
void CopyProfile(const Profile& src, Profile& dst)
{
    CopyHeader(src, dst);
    const int32_t n = Profile::Readable(src);
    if (&src != &dst && n > 0)
        std::memcpy(dst.sample, src.sample, static_cast<size_t>(n));
}

// The moving average of both variants; average(sum) turns a window sum into a sample.
template <class Average>
int32_t RunningAverage(const Profile& src, Profile& dst, int32_t w, Average average)
{
    if (Refused(src))
        return 1;
    CopyHeader(src, dst);
    const int32_t n = src.count > 0 ? src.count : 0;
    if (w < 1)
        w = 1;
    const int32_t h = w / 2;
    if (n < w) {
        // No full window: the border copies below would have nothing to copy from.
        if (n > 0)
            std::memcpy(dst.sample, src.sample, static_cast<size_t>(n));
        return 0;
    }
    const uint8_t* s = src.sample;
    int64_t sum = 0;
    for (int32_t i = 0; i < w - 1; ++i)
        sum += s[i];
    for (int32_t i = w - 1; i < n; ++i) {
        sum += s[i];
        dst.sample[i - w + 1 + h] = static_cast<uint8_t>(average(sum));
        sum -= s[i - w + 1];
    }
    for (int32_t i = 0; i < h; ++i)
        dst.sample[i] = dst.sample[h];
    for (int32_t i = n - h; i < n; ++i)
        dst.sample[i] = dst.sample[n - h - 1];
    return 0;
}

}  // namespace

/*
 * Profile::Readable: how many samples may be read: min(count, capacity), within 0..2048.
 */
int32_t Profile::Readable(const Profile& p)
{
    int32_t n = p.count < p.capacity ? p.count : p.capacity;
    if (n > kCapacity)
        n = kCapacity;
    return n < 0 ? 0 : n;
}

/*
 * Profile::Max, Profile::Min: the largest or smallest of the readable samples; sample 0 when
 * there are none.
 */
int32_t Profile::Max(const Profile& p)
{
    int32_t max, min;
    MinMax(p, max, min);
    return max;
}

int32_t Profile::Min(const Profile& p)
{
    int32_t max, min;
    MinMax(p, max, min);
    return min;
}

/*
 * Profile::MinMax: the largest and smallest readable sample in one pass; both sample 0 when there
 * are none.
 */
void Profile::MinMax(const Profile& p, int32_t& max, int32_t& min)
{
    const int32_t n = Readable(p);
    uint8_t hi = p.sample[0], lo = p.sample[0];
    for (int32_t i = 1; i < n; ++i) {
        const uint8_t v = p.sample[i];
        hi = v > hi ? v : hi;
        lo = v < lo ? v : lo;
    }
    max = hi;
    min = lo;
}

/*
 * Profile::Median: the k-th smallest (from 0) of the first n samples, by QuickSelect on the
 * shared integer buffer. 0 when n < 1, n > 2047, p.count < n, or k outside 0..n-1.
 */
int32_t Profile::Median(int32_t n, const Profile& p, int32_t k)
{
    if (n < 1 || n > kCapacity - 1 || p.count < n)
        return 0;
    int32_t* work = g_geometryWork.profileMedian;
    for (int32_t i = 0; i < n; ++i)
        work[i] = p.sample[i];
    return QuickSelect(work, n, k);
}

/*
 * Profile::Mean: (2 S + 1) / (2 count), S the sum of the samples.
 * 0 for an empty profile.
 */
int32_t Profile::Mean(const Profile& p)
{
    const int32_t n = Readable(p);
    if (n < 1)
        return 0;
    int64_t s = 0;
    for (int32_t i = 0; i < n; ++i)
        s += p.sample[i];
    return static_cast<int32_t>((2 * s + 1) / (2 * int64_t{n}));
}

/*
 * Profile::MovingAverage: dst sample i + h = sum of src samples i..i + w - 1 divided by w
 * (h = w / 2, w at least 1); the first h samples repeat sample h and the last h repeat sample
 * count - h - 1. A profile shorter than the window is copied as it is. Returns 1, writing
 * nothing, when src's capacity is below its count.
 */
int32_t Profile::MovingAverage(const Profile& src, Profile& dst, int32_t w)
{
    const int32_t div = w < 1 ? 1 : w;
    return RunningAverage(src, dst, w, [div](int64_t sum) { return sum / div; });
}

/*
 * Profile::MovingAverageFast: as MovingAverage, each average formed as (sum * (65536 / w)) >> 16,
 * which can be one below the exact quotient.
 */
int32_t Profile::MovingAverageFast(const Profile& src, Profile& dst, int32_t w)
{
    const int64_t r = 65536 / (w < 1 ? 1 : w);
    return RunningAverage(src, dst, w, [r](int64_t sum) { return (sum * r) >> 16; });
}

/*
 * Profile::ThreeTapFilter: dst[i] = w0 s[i - d] + w1 s[i] + w2 s[i + d] clamped to 0..255 (signed
 * weights, d at least 1); the first and last d samples are copied, and a profile of no more than
 * 2 d samples is copied whole. Returns 1, writing nothing, for a refused source or no weights.
 */
int32_t Profile::ThreeTapFilter(const Profile& src, Profile& dst, const int8_t weights[3], int32_t d)
{
    if (Refused(src) || weights == nullptr)
        return 1;
    CopyHeader(src, dst);
    const int32_t n = src.count > 0 ? src.count : 0;
    if (d < 1)
        d = 1;
    const uint8_t* s = src.sample;
    if (d >= n - d) {
        if (n > 0)
            std::memcpy(dst.sample, s, static_cast<size_t>(n));
        return 0;
    }
    std::memcpy(dst.sample, s, static_cast<size_t>(d));
    const int32_t w0 = weights[0], w1 = weights[1], w2 = weights[2];
    for (int32_t i = d; i < n - d; ++i)
        dst.sample[i] = Clamp255(w0 * s[i - d] + w1 * s[i] + w2 * s[i + d]);
    std::memcpy(dst.sample + (n - d), s + (n - d), static_cast<size_t>(d));
    return 0;
}

/*
 * Profile::Sharpen: dst[i] = 3 s[i] - s[i - d] - s[i + d] clamped to 0..255 for i = d..count-d-1
 * (d at least 1); the other samples are copied. Returns 1, writing nothing, for a refused source.
 */
int32_t Profile::Sharpen(const Profile& src, Profile& dst, int32_t d)
{
    if (Refused(src))
        return 1;
    CopyProfile(src, dst);
    const int32_t n = src.count;
    if (d < 1)
        d = 1;
    const uint8_t* s = src.sample;
    for (int32_t i = d; i < n - d; ++i)
        dst.sample[i] = Clamp255(3 * s[i] - s[i + d] - s[i - d]);
    return 0;
}

/*
 * Profile::ContrastStretch: maps lo..hi linearly onto 0..255: each sample becomes
 * ((s - lo) * k) / 65536 toward zero with k = 16711680 / (hi - lo), clamped to 0..255; a copy when
 * hi = lo. Returns 1, writing nothing, for a refused source.
 */
int32_t Profile::ContrastStretch(int32_t hi, const Profile& src, Profile& dst, int32_t lo)
{
    if (Refused(src))
        return 1;
    CopyProfile(src, dst);
    if (hi == lo)
        return 0;
    const int64_t k = 16711680 / (int64_t{hi} - lo);
    const int32_t n = src.count;
    for (int32_t i = 0; i < n; ++i)
        dst.sample[i] = Clamp255((int64_t{src.sample[i]} - lo) * k / 65536);
    return 0;
}

/*
 * Profile::MarkChanges: marks where a and b differ: 192 inside a run of change, 64 elsewhere.
 * A run starts at the second of two consecutive samples that differ by 15 or more and ends at the
 * 21st quiet sample after its last differing one. The count of hits is not cleared when a run
 * ends, so one differing sample right after a run starts a new one. dst takes a's tag, count and
 * capacity.
 */
int32_t Profile::MarkChanges(Profile& dst, const Profile& a, const Profile& b)
{
    const int32_t n = Readable(a);
    CopyHeader(a, dst);
    bool inRun = false;
    int32_t quiet = 0, hits = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t diff = a.sample[i] > b.sample[i] ? a.sample[i] - b.sample[i] : b.sample[i] - a.sample[i];
        uint8_t mark = 64;
        if (inRun) {
            if (quiet >= 20) {
                inRun = false;
                quiet = 0;
            } else {
                quiet = diff >= 15 ? 0 : quiet + 1;
                mark = 192;
            }
        } else if (diff >= 15) {
            if (++hits >= 2) {
                mark = 192;
                inRun = true;
            }
        } else {
            hits = 0;
        }
        dst.sample[i] = mark;
    }
    return 0;
}

/*
 * Profile::DerivativePadded: D[i] = s[i + h] - s[i - h] with h = h2 / 2 into the shared derivative
 * buffer, 0 where i - h or i + h leaves the profile; count reports the number of entries written.
 */
void Profile::DerivativePadded(const Profile& p, int32_t h2, int32_t& count)
{
    const int32_t h = h2 > 0 ? h2 / 2 : 0;
    const int32_t n = Readable(p);
    int16_t* d = DerivativeBuffer();
    for (int32_t i = 0; i < n; ++i)
        d[i] = (i >= h && i < n - h) ? static_cast<int16_t>(p.sample[i + h] - p.sample[i - h]) : int16_t{0};
    count = n;
}

/*
 * Profile::Derivative: D[first..last] only, first = h2 / 2 and last = count - h - 1. Returns 1
 * (nothing written) when first > last.
 */
int32_t Profile::Derivative(const Profile& p, int32_t h2, int32_t& first, int32_t& last)
{
    const int32_t h = h2 > 0 ? h2 / 2 : 0;
    const int32_t n = Readable(p);
    first = h;
    last = n - h - 1;
    if (first > last)
        return 1;
    int16_t* d = DerivativeBuffer();
    for (int32_t i = first; i <= last; ++i)
        d[i] = static_cast<int16_t>(p.sample[i + h] - p.sample[i - h]);
    return 0;
}

/*
 * Profile::EnvelopeCurve: a threshold curve for src: the moving average of window w, with the
 * middle values kept within min + 1..max - 1 of the profile's range (reported through max and
 * min); the first and last h = w / 2 curve samples take the unclamped averages of the first and
 * last w samples. curve.count = src.count. Returns 1 when the profile is not longer than the
 * window (or w < 1, or src cannot be read whole).
 */
int32_t Profile::EnvelopeCurve(const Profile& src, Profile& curve, int32_t& max, int32_t& min, int32_t w)
{
    curve.count = src.count;
    const int32_t n = src.count;
    if (n <= w || w < 1 || Readable(src) != n)
        return 1;
    const int64_t r = 65536 / w;
    MinMax(src, max, min);
    const uint8_t* s = src.sample;
    int64_t sum = 0;
    for (int32_t i = 0; i < w; ++i)
        sum += s[i];
    const int32_t h = w / 2;
    for (int32_t i = 0; i < h; ++i)
        curve.sample[i] = static_cast<uint8_t>((sum * r) >> 16);
    for (int32_t i = h; i < n - h; ++i) {
        int64_t v = (sum * r) >> 16;
        if (v < min + 1)
            v = min + 1;
        if (v >= max - 1)
            v = max - 1;
        curve.sample[i] = static_cast<uint8_t>(v);
        // The window slides on, except past the last sample (odd windows end one step early).
        if (i - h + w < n)
            sum += s[i - h + w] - s[i - h];
    }
    for (int32_t i = n - h; i < n; ++i)
        curve.sample[i] = static_cast<uint8_t>((sum * r) >> 16);
    return 0;
}

/*
 * Profile::FilterChain: runs options' filter steps (at most five) from in to out, each step
 * reading the previous result and writing one of the two shared scratch profiles in turn, the last
 * writing out; a copy when there are no steps. Step kind 2 stretches the range of the chain's
 * input in, whatever step it is. A step of another kind calls its function (destination, source),
 * and without a function passes its input on unchanged.
 */
void Profile::FilterChain(const ProfileOptions& options, Profile& out, const Profile& in)
{
    int32_t steps = options.stepCount;
    if (steps > ProfileOptions::kMaxSteps)
        steps = ProfileOptions::kMaxSteps;
    if (steps < 1) {
        CopyProfile(in, out);
        return;
    }
    Profile* scratch = g_geometryWork.chainScratch;
    const Profile* src = &in;
    for (int32_t s = 0; s < steps; ++s) {
        Profile& dst = s == steps - 1 ? out : scratch[s % 2];
        const int32_t* p = options.stepParam[s];
        switch (options.stepKind[s]) {
        case 0:
            MovingAverageFast(*src, dst, p[0]);
            break;
        case 1:
            ThreeTapFilter(*src, dst, options.weights, p[0]);
            break;
        case 2: {
            int32_t max, min;
            MinMax(in, max, min);
            ContrastStretch(max, *src, dst, min);
            break;
        }
        case 3:
            ContrastStretch(p[0], *src, dst, p[1]);
            break;
        default:
            if (options.stepFunc[s] != nullptr)
                options.stepFunc[s](dst, *src);
            else
                CopyProfile(*src, dst);
            break;
        }
        src = &dst;
    }
}

/*
 * ProfileOptions::Init: the three-tap weights -1, 3, -1, and, when fewer than five steps are held,
 * one more step: three-tap with spacing 2.
 */
void ProfileOptions::Init(ProfileOptions& options)
{
    options.weights[0] = -1;
    options.weights[1] = 3;
    options.weights[2] = -1;
    if (options.stepCount < 0)
        options.stepCount = 0;
    if (options.stepCount < kMaxSteps) {
        const int32_t s = options.stepCount++;
        options.stepKind[s] = 1;
        options.stepParam[s][0] = 2;
        options.stepParam[s][1] = 0;
        options.stepParam[s][2] = 0;
        options.stepFunc[s] = nullptr;
    }
}

namespace {

// Points the threshold at p and gives its curve p's length.
void Bind(ProfileThreshold& t, const Profile& p)
{
    t.sample = &p;
    if (t.curve != nullptr)
        t.curve->count = p.count;
}

}  // namespace

/*
 * Profile::ThresholdEnvelope: sample i is compared with curve sample i of EnvelopeCurve(p, w);
 * the range is known. When p is not longer than the window (or there is no curve) the mid-range
 * method is used instead.
 */
void Profile::ThresholdEnvelope(ProfileThreshold& t, const Profile& p, int32_t w)
{
    Bind(t, p);
    int32_t max = 0, min = 0;
    if (t.curve == nullptr || EnvelopeCurve(p, *t.curve, max, min, w) != 0) {
        ThresholdMidRange(t, p);
        return;
    }
    t.fixed = false;
    t.rangeKnown = true;
    t.max = max;
    t.min = min;
}

/*
 * Profile::ThresholdMedian: the fixed value Median(count, p, count / 2) (the upper middle for an
 * even count; 0 for profiles of more than 2047 samples).
 */
void Profile::ThresholdMedian(ProfileThreshold& t, const Profile& p)
{
    Bind(t, p);
    t.value = Median(p.count, p, p.count / 2) & 0xFF;
    t.fixed = true;
    t.rangeKnown = false;
}

/*
 * Profile::ThresholdMean: the fixed value Mean(p).
 */
void Profile::ThresholdMean(ProfileThreshold& t, const Profile& p)
{
    Bind(t, p);
    t.value = Mean(p) & 0xFF;
    t.fixed = true;
    t.rangeKnown = false;
}

/*
 * Profile::ThresholdMidRange: the fixed value ((max + min) 2 + 1) / 4 of the profile's range,
 * which is recorded.
 */
void Profile::ThresholdMidRange(ProfileThreshold& t, const Profile& p)
{
    Bind(t, p);
    MinMax(p, t.max, t.min);
    t.value = (((t.max + t.min) * 2 + 1) / 4) & 0xFF;
    t.fixed = true;
    t.rangeKnown = true;
}

/*
 * Profile::ThresholdFixed: the given value.
 */
void Profile::ThresholdFixed(ProfileThreshold& t, const Profile& p, int32_t value)
{
    Bind(t, p);
    t.value = value;
    t.fixed = true;
    t.rangeKnown = false;
}

}  // namespace Velmora::Ocr
