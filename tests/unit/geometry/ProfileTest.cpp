/*
 * Pins down the arithmetic of the Profile operations on short sample lists: statistics, smoothing,
 * sharpening, stretching, change marking, derivatives, envelope curves and thresholds. MakeProfile
 * builds an input, an operation writes to a destination profile, a record or a shared buffer, and
 * the result is compared with values worked out by hand. Recurring concerns are integer
 * truncation, the samples near both ends where no full window fits, and inputs that are too short
 * or refused, where the status and the untouched data matter too. The last test runs several
 * operations in sequence through ProfileOptions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestProfiles.h"
#include "geometry/GeometryWork.h"
#include "geometry/Profile.h"

using namespace Velmora::Ocr;
using vmrtest::MakeProfile;
using vmrtest::Samples;


TEST(Profile, Statistics)
{
    const Profile p = MakeProfile({20, 200, 90, 5, 130});
    EXPECT_EQ(Profile::Max(p), 200);
    EXPECT_EQ(Profile::Min(p), 5);
    int32_t max = 0, min = 0;
    Profile::MinMax(p, max, min);
    EXPECT_EQ(max, 200);
    EXPECT_EQ(min, 5);
    EXPECT_EQ(Profile::Mean(p), 89);  // (2 * 445 + 1) / 10
    // Doubling the sum and adding 1 never lifts the quotient to the next integer, so the mean is
    // truncated: 5 / 3 gives 1.
    EXPECT_EQ(Profile::Mean(MakeProfile({1, 2})), 1);
    EXPECT_EQ(Profile::Mean(MakeProfile({1, 2, 2})), 1);  // 11 / 6
    EXPECT_EQ(Profile::Mean(MakeProfile({2, 2, 3})), 2);
    // The arguments are the number of leading samples, the profile and the ascending rank from 0.
    // The first three samples 20, 200, 90 have 90 at rank 1.
    EXPECT_EQ(Profile::Median(5, p, 2), 90);
    EXPECT_EQ(Profile::Median(5, p, 0), 5);
    EXPECT_EQ(Profile::Median(3, p, 1), 90);
    EXPECT_EQ(Profile::Median(6, p, 1), 0);   // more than the profile holds
    EXPECT_EQ(Profile::Median(0, p, 0), 0);

    // With a count of 0, Max and Min still return sample 0, so a caller has to check the count
    // itself; Mean gives 0.
    Profile empty = MakeProfile({});
    empty.sample[0] = 42;
    EXPECT_EQ(Profile::Max(empty), 42);
    EXPECT_EQ(Profile::Min(empty), 42);
    EXPECT_EQ(Profile::Mean(empty), 0);

    Profile full;
    full.count = 2048;
    for (int32_t i = 0; i < 2048; ++i)
        full.sample[i] = static_cast<uint8_t>(i % 200 + 1);
    // Every sample is at least 1, so the 0 can only mean refusal: 2048 samples are too many to
    // rank, 2047 are not.
    EXPECT_EQ(Profile::Median(2048, full, 1024), 0);
    EXPECT_EQ(Profile::Median(2047, full, 0), 1);
    // A count beyond the capacity is read only up to the capacity.
    Profile liar = MakeProfile({9, 3, 6});
    liar.capacity = 2;
    EXPECT_EQ(Profile::Max(liar), 9);
    EXPECT_EQ(Profile::Min(liar), 3);
    liar.capacity = 100000;
    liar.count = 100000;
    // When count and capacity both claim more, reading still stops at 2048.
    EXPECT_EQ(Profile::Readable(liar), 2048);
}

TEST(Profile, MovingAverages)
{
    Profile dst;
    const Profile ramp = MakeProfile({0, 30, 60, 90, 120});
    EXPECT_EQ(Profile::MovingAverage(ramp, dst, 3), 0);
    // Samples 0..2 average 30, which lands at sample 1 and is repeated at sample 0; the last
    // sample repeats the 90 in the same way.
    EXPECT_EQ(Samples(dst), (std::vector<int32_t>{30, 30, 60, 90, 90}));
    // MakeProfile sets the tag 7 by default, and the filter carries the tag of its source over.
    EXPECT_EQ(dst.tag, 7);
    // The fast variant may fall one short of the exact 10, as a truncated reciprocal does: 30 *
    // 21845 >> 16 = 9.
    EXPECT_EQ(Profile::MovingAverageFast(MakeProfile({10, 10, 10}), dst, 3), 0);
    EXPECT_EQ(Samples(dst), (std::vector<int32_t>{9, 9, 9}));
    // Even window: the average of samples i..i + w - 1 lands at i + w / 2; the last h samples
    // repeat sample count - h - 1.
    EXPECT_EQ(Profile::MovingAverage(MakeProfile({0, 40, 80, 120, 160, 200}), dst, 4), 0);
    // Samples 0..3 average 60 and land at 2, samples 1..4 average 100 and land at 3. The 140 of
    // samples 2..5 does not appear, because samples 4 and 5 repeat sample 3.
    EXPECT_EQ(Samples(dst), (std::vector<int32_t>{60, 60, 60, 100, 100, 100}));
    EXPECT_EQ(Profile::MovingAverage(ramp, dst, 0), 0);  // window 1 copies
    EXPECT_EQ(Samples(dst), Samples(ramp));

    Profile refused = ramp;
    refused.capacity = 4;
    Profile untouched = MakeProfile({1, 1}, 3);
    // Five samples in a capacity of 4 are refused before the destination is changed.
    EXPECT_EQ(Profile::MovingAverage(refused, untouched, 3), 1);
    EXPECT_EQ(untouched.tag, 3);
    EXPECT_EQ(untouched.count, 2);
}

TEST(Profile, MovingAveragesOfProfilesShorterThanTheWindowCopyTheSource)
{
    using Filter = int32_t (*)(const Profile&, Profile&, int32_t);
    for (Filter f : {Filter{&Profile::MovingAverage}, Filter{&Profile::MovingAverageFast}}) {
        // The windows run from just above the two samples to far beyond the 2048 a profile can
        // hold.
        for (int32_t w : {3, 8, 40, 5000}) {
            const Profile src = MakeProfile({90, 20}, 11);
            Profile dst = MakeProfile({1, 2, 3, 4, 5, 6, 7, 8}, 99);
            EXPECT_EQ(f(src, dst, w), 0);
            EXPECT_EQ(dst.tag, 11);  // nothing written below sample 0
            EXPECT_EQ(dst.count, 2);
            EXPECT_EQ(Samples(dst), (std::vector<int32_t>{90, 20}));
            EXPECT_EQ(dst.sample[2], 3);  // nothing written past the count
        }
    }
}

TEST(Profile, ThreeTapSharpenAndStretch)
{
    const int8_t weights[3] = {-1, 3, -1};
    Profile dst;
    EXPECT_EQ(Profile::ThreeTapFilter(MakeProfile({100, 100, 200, 100, 100}), dst, weights, 2), 0);
    // At distance 2 the middle sample becomes 3 * 200 - 100 - 100 = 400, clamped to 255. The two
    // samples at each end lack a neighbour and are copied.
    EXPECT_EQ(Samples(dst), (std::vector<int32_t>{100, 100, 255, 100, 100}));
    EXPECT_EQ(Profile::ThreeTapFilter(MakeProfile({100, 50, 100, 100}), dst, weights, 0), 0);  // d becomes 1
    // 3 * 50 - 100 - 100 = -50 is clamped to 0, and 3 * 100 - 50 - 100 = 150.
    EXPECT_EQ(Samples(dst), (std::vector<int32_t>{100, 0, 150, 100}));
    EXPECT_EQ(Profile::ThreeTapFilter(MakeProfile({1, 2, 3, 4}), dst, weights, 2), 0);  // too short: copy
    EXPECT_EQ(Samples(dst), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(Profile::ThreeTapFilter(MakeProfile({1, 2, 3}), dst, nullptr, 1), 1);

    EXPECT_EQ(Profile::Sharpen(MakeProfile({10, 10, 50, 10, 10, 10}), dst, 1), 0);
    EXPECT_EQ(Samples(dst), (std::vector<int32_t>{10, 0, 130, 0, 10, 10}));
    Profile refused = MakeProfile({1, 2, 3});
    refused.capacity = 1;
    EXPECT_EQ(Profile::Sharpen(refused, dst, 1), 1);

    // The upper limit comes first and the lower one last. 75 is halfway and gives 127; 100 reaches
    // only 254 because the scaling truncates, while 120 is clamped to 255.
    EXPECT_EQ(Profile::ContrastStretch(100, MakeProfile({50, 75, 100, 40, 120}), dst, 50), 0);
    EXPECT_EQ(Samples(dst), (std::vector<int32_t>{0, 127, 254, 0, 255}));
    EXPECT_EQ(Profile::ContrastStretch(255, MakeProfile({0, 77, 255}), dst, 0), 0);
    EXPECT_EQ(Samples(dst), (std::vector<int32_t>{0, 77, 255}));
    // An empty range offers nothing to scale by, so the samples are copied.
    EXPECT_EQ(Profile::ContrastStretch(60, MakeProfile({0, 60, 200}), dst, 60), 0);
    EXPECT_EQ(Samples(dst), (std::vector<int32_t>{0, 60, 200}));
    // An inverted range turns the profile over.
    EXPECT_EQ(Profile::ContrastStretch(0, MakeProfile({0, 255}), dst, 255), 0);
    EXPECT_EQ(Samples(dst), (std::vector<int32_t>{255, 0}));
}

TEST(Profile, MarkChangesRunRule)
{
    struct Case {
        std::vector<int32_t> diffs;  // b = a + diff
        std::vector<int32_t> marks;
    };
    // 64 marks a quiet sample, 192 a changed one. A difference of 15 counts in either direction
    // and 14 does not. The first differing sample stays 64 and the second starts the run, so a
    // lone one is not marked.
    std::vector<int32_t> longRun(26, 0), longMarks(26, 192);
    longRun[0] = longRun[1] = 20;  // the run starts at sample 1
    longMarks[0] = 64;
    // Samples 2 to 22 are the 21 quiet ones; the first 20 of them still carry 192.
    longMarks[22] = 64;  // the 21st quiet sample after sample 1 ends it
    longMarks[23] = longMarks[24] = longMarks[25] = 64;
    std::vector<int32_t> restart = longRun, restartMarks = longMarks;
    restart[23] = 20;  // hits were not cleared by the run's end: one differing sample starts again
    restartMarks[23] = restartMarks[24] = restartMarks[25] = 192;
    const Case cases[] = {
        {{0, 0, 0, 0}, {64, 64, 64, 64}},
        {{0, 20, 0, 0}, {64, 64, 64, 64}},
        {{0, 20, 20, 0}, {64, 64, 192, 192}},
        {{14, 14, 14}, {64, 64, 64}},
        {{-15, 15, 0}, {64, 192, 192}},
        {longRun, longMarks},
        {restart, restartMarks},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> a(c.diffs.size()), b(c.diffs.size());
        for (size_t i = 0; i < a.size(); ++i) {
            a[i] = 100;
            b[i] = 100 + c.diffs[i];
        }
        Profile dst;
        Profile::MarkChanges(dst, MakeProfile(a), MakeProfile(b));
        EXPECT_EQ(Samples(dst), c.marks);
    }
}

TEST(Profile, Derivatives)
{
    const Profile p = MakeProfile({0, 10, 30, 60, 100, 150});
    int32_t count = -1;
    // Each value is s[i + h] - s[i - h] with h = w / 2, and the h samples at either end become 0.
    // Sample 1 gets 30 - 0 = 30.
    Profile::DerivativePadded(p, 3, count);  // h = 1
    EXPECT_EQ(count, 6);
    // The buffer is shared, so this pointer shows the newest result after each call and the
    // earlier derivatives are gone.
    const int16_t* d = DerivativeBuffer();
    EXPECT_EQ(std::vector<int32_t>(d, d + 6), (std::vector<int32_t>{0, 30, 50, 70, 90, 0}));
    Profile::DerivativePadded(MakeProfile({200, 100, 0}), 2, count);
    EXPECT_EQ(std::vector<int32_t>(d, d + 3), (std::vector<int32_t>{0, -200, 0}));
    // h = 4 leaves no sample with both neighbours, so the result is all zero.
    Profile::DerivativePadded(MakeProfile({1, 2}), 8, count);
    EXPECT_EQ(std::vector<int32_t>(d, d + 2), (std::vector<int32_t>{0, 0}));

    int32_t first = 0, last = 0;
    // A marker below the valid range: DerivativePadded would set it to 0, Derivative has to leave
    // it alone.
    DerivativeBuffer()[0] = 555;
    EXPECT_EQ(Profile::Derivative(p, 4, first, last), 0);  // h = 2
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 3);
    EXPECT_EQ(d[2], 100);
    EXPECT_EQ(d[3], 140);
    EXPECT_EQ(d[0], 555);  // only first..last written
    // Four samples with h = 2 give first = 2 above last = 1, an empty range that is reported as
    // failure.
    EXPECT_EQ(Profile::Derivative(MakeProfile({1, 2, 3, 4}), 4, first, last), 1);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 1);
}

TEST(Profile, EnvelopeCurveStaysInsideTheRangeAndEndsOnTheLastWindow)
{
    std::vector<int32_t> s;
    for (int32_t i = 0; i < 40; ++i)
        s.push_back(i < 20 ? 10 + i : 250 - i);
    for (int32_t w : {4, 5}) {
        Profile p = MakeProfile(s);
        p.sample[40] = 255;  // stale data past the count must not enter the last window
        Profile curve;
        int32_t max = 0, min = 0;
        ASSERT_EQ(Profile::EnvelopeCurve(p, curve, max, min, w), 0);
        EXPECT_EQ(curve.count, 40);
        EXPECT_EQ(max, 230);
        EXPECT_EQ(min, 10);
        const int32_t h = w / 2;
        // The truncated reciprocal can cost one: for w = 5 the first window 10..14 sums to 60, and
        // 60 * 13107 >> 16 = 11, not 12.
        const int64_t r = 65536 / w;
        int64_t lastSum = 0, firstSum = 0;
        for (int32_t i = 40 - w; i < 40; ++i)
            lastSum += s[i];
        for (int32_t i = 0; i < w; ++i)
            firstSum += s[i];
        // The first h samples repeat the average of the first window, the last h that of the last
        // window.
        for (int32_t i = 0; i < h; ++i)
            EXPECT_EQ(curve.sample[i], (firstSum * r) >> 16);
        for (int32_t i = h; i < 40 - h; ++i) {
            EXPECT_GT(curve.sample[i], min);
            EXPECT_LT(curve.sample[i], max);
        }
        for (int32_t i = 40 - h; i < 40; ++i)
            EXPECT_EQ(curve.sample[i], (lastSum * r) >> 16) << "w " << w << " i " << i;
    }
    // A profile filling the whole buffer: the window never reads past it.
    Profile full;
    full.count = 2048;
    for (int32_t i = 0; i < 2048; ++i)
        full.sample[i] = static_cast<uint8_t>(i & 0x7F);
    Profile curve;
    int32_t max = 0, min = 0;
    EXPECT_EQ(Profile::EnvelopeCurve(full, curve, max, min, 31), 0);
    int64_t tail = 0;
    for (int32_t i = 2048 - 31; i < 2048; ++i)
        tail += full.sample[i];
    EXPECT_EQ(curve.sample[2047], (tail * (65536 / 31)) >> 16);

    Profile shortOne = MakeProfile({1, 2, 3});
    // The window has to be shorter than the profile; on this failure the count is set all the
    // same.
    EXPECT_EQ(Profile::EnvelopeCurve(shortOne, curve, max, min, 3), 1);
    EXPECT_EQ(curve.count, 3);
    EXPECT_EQ(Profile::EnvelopeCurve(MakeProfile({1, 2, 3}), curve, max, min, 0), 1);
}

TEST(Profile, ThresholdMethods)
{
    const Profile p = MakeProfile({20, 200, 90, 110, 50, 60});
    Profile curve;
    ProfileThreshold t;
    t.curve = &curve;

    // One record is reused below, so each method must set fixed and rangeKnown itself and not rely
    // on their former values.
    Profile::ThresholdMidRange(t, p);
    EXPECT_EQ(t.value, 110);
    EXPECT_TRUE(t.fixed);
    EXPECT_TRUE(t.rangeKnown);
    EXPECT_EQ(t.max, 200);
    EXPECT_EQ(t.min, 20);
    // The record holds the address of the profile, not a copy, so the profile has to outlive any
    // use of it.
    EXPECT_EQ(t.sample, &p);
    EXPECT_EQ(curve.count, 6);

    Profile::ThresholdMean(t, MakeProfile({1, 2}));
    EXPECT_EQ(t.value, 1);
    // A mean finds no maximum or minimum, so the flag is cleared and the 200 and 20 from before no
    // longer count.
    EXPECT_FALSE(t.rangeKnown);

    Profile::ThresholdMedian(t, p);
    EXPECT_EQ(t.value, 90);  // rank 3 of 20, 50, 60, 90, 110, 200
    EXPECT_TRUE(t.fixed);

    Profile::ThresholdFixed(t, p, 128);
    EXPECT_EQ(t.value, 128);
    EXPECT_TRUE(t.fixed);
    EXPECT_FALSE(t.rangeKnown);

    // The envelope falls back to mid-range for a profile not longer than its window.
    Profile::ThresholdEnvelope(t, p, 6);
    EXPECT_TRUE(t.fixed);
    EXPECT_EQ(t.value, 110);
    Profile::ThresholdEnvelope(t, p, 2);
    EXPECT_FALSE(t.fixed);
    EXPECT_TRUE(t.rangeKnown);
    EXPECT_EQ(t.max, 200);
    EXPECT_EQ(curve.count, 6);
    // Without a curve to write to, the envelope falls back to mid-range even though the window of
    // 2 would fit.
    ProfileThreshold noCurve;
    Profile::ThresholdEnvelope(noCurve, p, 2);
    EXPECT_TRUE(noCurve.fixed);
    EXPECT_EQ(noCurve.value, 110);
}

TEST(Profile, FilterChainRunsTheSteps)
{
    ProfileOptions options;
    ProfileOptions::Init(options);
    EXPECT_EQ(options.stepCount, 1);
    EXPECT_EQ(options.stepKind[0], 1);
    EXPECT_EQ(options.stepParam[0][0], 2);
    EXPECT_EQ(options.weights[0], -1);
    EXPECT_EQ(options.weights[1], 3);

    const Profile in = MakeProfile({100, 100, 200, 100, 100});
    Profile out;
    Profile::FilterChain(options, out, in);
    EXPECT_EQ(Samples(out), (std::vector<int32_t>{100, 100, 255, 100, 100}));

    ProfileOptions none;
    Profile::FilterChain(none, out, MakeProfile({4, 5}));
    EXPECT_EQ(Samples(out), (std::vector<int32_t>{4, 5}));

    // Average, then stretch of the input's own range 50..150, then a fixed stretch.
    ProfileOptions chain;
    chain.stepCount = 3;
    chain.stepKind[0] = 0;
    chain.stepParam[0][0] = 1;
    chain.stepKind[1] = 2;
    chain.stepKind[2] = 3;
    chain.stepParam[2][0] = 255;
    chain.stepParam[2][1] = 0;
    Profile::FilterChain(chain, out, MakeProfile({50, 100, 150}));
    // Window 1 copies the input, the own range maps 100 to 127 and 150 to 254, and the fixed range
    // 0..255 then changes nothing.
    EXPECT_EQ(Samples(out), (std::vector<int32_t>{0, 127, 254}));

    // A caller's step, and a step that has nothing to do passes its input on.
    ProfileOptions custom;
    custom.stepCount = 3;
    custom.stepKind[0] = 7;
    custom.stepFunc[0] = [](Profile& d, const Profile& s) {
        d = s;
        for (int32_t i = 0; i < d.count; ++i)
            d.sample[i] = static_cast<uint8_t>(255 - d.sample[i]);
    };
    custom.stepKind[1] = 9;
    custom.stepKind[2] = 3;
    custom.stepParam[2][0] = 205;
    custom.stepParam[2][1] = 55;
    Profile::FilterChain(custom, out, MakeProfile({200, 50, 150}));
    // The caller's step gives 55, 205, 105, kind 9 passes them on, and the stretch of 55..205 maps
    // 105 to 84 and 205 to 254.
    EXPECT_EQ(Samples(out), (std::vector<int32_t>{0, 254, 84}));

    ProfileOptions full;
    // All five slots are taken, so Init adds nothing and leaves the last step as it was.
    full.stepCount = 5;
    ProfileOptions::Init(full);
    EXPECT_EQ(full.stepCount, 5);
    EXPECT_EQ(full.stepKind[4], 0);
    full.stepCount = 40;  // never more than five steps run
    Profile::FilterChain(full, out, MakeProfile({3, 3, 3}));
    EXPECT_EQ(out.count, 3);
}
