/*
 * Checks how grey profiles are read along image segments and how edges are then located in them.
 * The sampling calls take no image argument, so a sampling test first builds a TestImage whose
 * pixel formula makes the expected samples easy to compute. Single lines, averaged lines and band
 * medians are compared with such values, then edge searches run on profiles with known steps. An
 * edge search works on a record: SampleProfileForTrace supplies the profile, the caller sets
 * thresholds and polarity, and the search writes its result back into the same fields.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestImage.h"
#include "TestProfiles.h"
#include "geometry/EdgeSearch.h"
#include "geometry/OrderStatistics.h"
#include "geometry/ProfileSampling.h"

using namespace Velmora::Ocr;
using vmrtest::Samples;
using vmrtest::TestImage;

namespace {

// Pixel value 40 x + y: the coordinates of a sample can be read back from its value.
uint8_t Coded(int32_t x, int32_t y) { return static_cast<uint8_t>(40 * x + y); }

}  // namespace

TEST(ProfileSampling, LineSamplesStepAlongTheMajorAxis)
{
    // With x and y at most 5 the largest value is 40 * 5 + 5 = 205, so no code wraps in a byte and
    // each stands for one pixel.
    TestImage img(6, 6, Coded);
    struct Case {
        Point p0, p1;
        std::vector<int32_t> samples;
    };
    // The longer axis moves one pixel per sample, so the count is the larger of |dx| and |dy| plus
    // one. From (5, 0) to (0, 2) the y increment is 2 * 1024 / 5 = 409; five steps make 2045,
    // still below 2 * 1024, so the last sample has y = 1.
    const Case cases[] = {
        {{5, 5}, {5, 5}, {205}},
        {{0, 2}, {5, 2}, {2, 42, 82, 122, 162, 202}},
        {{3, 4}, {3, 1}, {124, 123, 122, 121}},
        // The truncated increment 3 * 1024 / 5 = 614 leaves the last sample short of x = 3.
        {{0, 0}, {3, 5}, {0, 1, 42, 43, 84, 85}},
        {{3, 5}, {0, 0}, {125, 84, 43, 42, 1, 0}},
        {{0, 0}, {5, 5}, {0, 41, 82, 123, 164, 205}},
        {{5, 0}, {0, 2}, {200, 160, 120, 81, 41, 1}},
    };
    for (const Case& c : cases) {
        Profile p;
        ASSERT_EQ(SampleLineProfile(c.p0, c.p1, p), 0);
        EXPECT_EQ(Samples(p), c.samples) << c.p0.x << "," << c.p0.y << " - " << c.p1.x << "," << c.p1.y;
    }
    Profile p;
    // The stale 9 shows that a refused segment resets the count to 0.
    p.count = 9;
    EXPECT_EQ(SampleLineProfile({0, 0}, {6, 0}, p), 1);
    EXPECT_EQ(p.count, 0);
    p.count = 9;
    EXPECT_EQ(SampleLineProfile({-1, 0}, {3, 0}, p), 1);
    EXPECT_EQ(p.count, 0);
    // x = 0..5 needs six samples and is refused; x = 0..4 needs exactly five and fits.
    p.capacity = 5;
    EXPECT_EQ(SampleLineProfile({0, 0}, {5, 0}, p), 1);
    EXPECT_EQ(SampleLineProfile({0, 0}, {4, 0}, p), 0);
    EXPECT_EQ(p.count, 5);
}

TEST(ProfileSampling, LongestLineAndElementReads)
{
    // Wide enough that the line of 2049 samples still lies inside the image, so its refusal comes
    // from the profile's limit of 2048 and not from the border.
    TestImage img(2100, 3, [](int32_t x, int32_t y) { return static_cast<uint8_t>((x + y) & 0xFF); });
    Profile p;
    EXPECT_EQ(SampleLineProfile({0, 1}, {2047, 1}, p), 0);
    EXPECT_EQ(p.count, 2048);
    EXPECT_EQ(p.sample[2047], (2047 + 1) & 0xFF);
    EXPECT_EQ(SampleLineProfile({0, 1}, {2048, 1}, p), 1);

    SmallKernel k;
    SmallKernel::MakeShape(2, 0, 2, k);  // 3 x 3 minimum
    // Once the kernel is set, samples are filtered values. At (10, 1) the minimum over x = 9..11
    // and y = 0..2 is 9 + 0 = 9, where the bare pixel holds 11.
    FilteredImage::SetKernel(img.image(), k);
    EXPECT_EQ(SampleLineProfile({10, 1}, {12, 1}, p), 0);
    EXPECT_EQ(Samples(p), (std::vector<int32_t>{9, 10, 11}));
}

TEST(ProfileSampling, MeanOfParallelLines)
{
    TestImage img(20, 12, [](int32_t x, int32_t y) { return static_cast<uint8_t>(10 * y + (x == 7 ? 3 : 0)); });
    Profile line, mean;
    ASSERT_EQ(SampleLineProfile({2, 5}, {12, 5}, line), 0);
    ASSERT_EQ(SampleProfileMean({2, 5}, {12, 5}, mean, 1), 0);
    EXPECT_EQ(Samples(mean), Samples(line));
    // Lines at y = 5, 4, 6: (40 + 50 + 60) * 21845 >> 16 = 49.
    ASSERT_EQ(SampleProfileMean({2, 5}, {12, 5}, mean, 3), 0);
    EXPECT_EQ(mean.count, 11);
    EXPECT_EQ(mean.sample[0], 49);
    // (43 + 53 + 63) * 21845 >> 16 = 52; the truncated reciprocal loses one against the exact mean
    // of 53.
    EXPECT_EQ(mean.sample[5], 52);  // x = 7 adds 3 on every line
    // A vertical segment steps across in x.
    ASSERT_EQ(SampleProfileMean({7, 2}, {7, 8}, mean, 2), 0);
    EXPECT_EQ(mean.sample[0], ((20 + 3) + 20) * 32768 >> 16);
    EXPECT_EQ(SampleProfileMean({2, 0}, {12, 0}, mean, 2), 1);  // the second line is at y = -1
    EXPECT_EQ(SampleProfileMean({2, 5}, {12, 5}, mean, 0), 1);
}

TEST(ProfileSampling, ParallelLinesAndBandMedian)
{
    TestImage img(30, 20, [](int32_t, int32_t y) { return static_cast<uint8_t>(10 * y); });
    struct Case {
        int32_t k;
        std::vector<int32_t> rows;  // the row of each line for a left-to-right segment at y = 10
    };
    const Case cases[] = {{1, {10}}, {2, {11, 10}}, {3, {11, 10, 9}}, {4, {12, 11, 10, 9}}, {5, {12, 11, 10, 9, 8}}};
    for (const Case& c : cases) {
        ASSERT_EQ(SampleParallelLines({3, 10}, {20, 10}, c.k), 0) << c.k;
        for (int32_t j = 0; j < c.k; ++j) {
            EXPECT_EQ(ParallelLineProfile(j).count, 18);
            EXPECT_EQ(ParallelLineProfile(j).sample[4], 10 * c.rows[j]) << c.k << " line " << j;
        }
    }
    EXPECT_EQ(SampleParallelLines({3, 10}, {20, 10}, 6), 1);
    EXPECT_EQ(SampleParallelLines({3, 10}, {20, 10}, 0), 1);
    EXPECT_EQ(SampleParallelLines({3, 1}, {20, 1}, 5), 1);  // the band leaves the image

    Profile median;
    ASSERT_EQ(SampleProfileMedian({3, 10}, {20, 10}, median, 1), 0);
    EXPECT_EQ(median.count, 18);
    EXPECT_EQ(median.sample[0], 100);
    // Even k takes the upper middle: rows 12, 11, 10, 9 give row 11.
    ASSERT_EQ(SampleProfileMedian({3, 10}, {20, 10}, median, 4), 0);
    EXPECT_EQ(median.sample[6], 110);
    ASSERT_EQ(SampleProfileMedian({3, 10}, {20, 10}, median, 9), 0);  // clamped to 5
    EXPECT_EQ(median.sample[6], 100);
}

TEST(ProfileSampling, BandMedianRemovesASpeck)
{
    // x = 9 is sample 6 of a line starting at x = 3, and y = 11 is one of the three rows around y
    // = 10, so one dark value is outvoted by two bright ones.
    TestImage img(30, 20, [](int32_t x, int32_t y) { return static_cast<uint8_t>(x == 9 && y == 11 ? 0 : 200); });
    Profile median;
    ASSERT_EQ(SampleProfileMedian({3, 10}, {20, 10}, median, 3), 0);
    EXPECT_EQ(Samples(median), std::vector<int32_t>(18, 200));
    // With k = 1 nothing is filtered, so a line straight through the speck still reads it.
    Profile single;
    ASSERT_EQ(SampleProfileMedian({3, 11}, {20, 11}, single, 1), 0);
    EXPECT_EQ(single.sample[6], 0);
    EXPECT_EQ(SampleProfileMedian({3, 10}, {4, 10}, median, 3), 1);  // shorter than k
}

TEST(ProfileSampling, BandMedianEqualsTheMedianOfColumnMedians)
{
    // The fixed seed repeats the same noise on every run; capturing it by reference lets the
    // sequence move on from pixel to pixel.
    uint32_t seed = 99;
    TestImage img(50, 40, [&seed](int32_t, int32_t) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint8_t>(seed >> 24);
    });
    for (int32_t k = 1; k <= 5; ++k) {
        Profile median;
        ASSERT_EQ(SampleProfileMedian({4, 10}, {45, 29}, median, k), 0);
        // Only samples with a complete window are compared here. For k = 5, h = 2 and n = 42 these
        // are i = 2..39.
        const int32_t h = k / 2, n = median.count;
        for (int32_t i = h; i < n - h; ++i) {
            int32_t medians[5];
            for (int32_t c = 0; c < k; ++c) {
                int32_t column[5];
                // Reads the lines that SampleProfileMedian left behind, so no other sampling may
                // come between that call and this loop.
                for (int32_t j = 0; j < k; ++j)
                    column[j] = ParallelLineProfile(j).sample[i - h + c];
                medians[c] = QuickSelect(column, k, h);
            }
            ASSERT_EQ(median.sample[i], QuickSelect(medians, k, h)) << "k " << k << " i " << i;
        }
        // The ends repeat the nearest complete value: for k = 5 sample 0 equals sample 2.
        EXPECT_EQ(median.sample[0], median.sample[h]);
        EXPECT_EQ(median.sample[n - 1], median.sample[n - h - 1]);
    }
}

TEST(ProfileSampling, ModeDispatch)
{
    TestImage img(20, 12, [](int32_t, int32_t y) { return static_cast<uint8_t>(10 * y); });
    struct Case {
        int32_t enabled, mode, lines;
        bool sampler;
        int32_t first;
    };
    // The first sample tells which path ran: 50 is the plain line at y = 5, 49 the truncated mean
    // of three lines, 7 the caller's sampler. The plain line is also the fallback for mode 8, for
    // mode 2 without a sampler, and for an enabled value of 0 or -1.
    const Case cases[] = {
        {0, 1, 3, false, 50},  {1, 1, 3, false, 49}, {1, 0, 3, false, 50}, {1, 2, 0, true, 7},
        {1, 2, 0, false, 50},  {1, 8, 3, false, 50}, {-1, 2, 0, true, 50},
    };
    for (const Case& c : cases) {
        ProfileOptions o;
        o.enabled = c.enabled;
        o.mode = c.mode;
        o.lineCount = c.lines;
        if (c.sampler)
            o.sampler = [](Profile& p, Point, Point) {
                p.count = 1;
                p.sample[0] = 7;
                return int32_t{0};
            };
        Profile p;
        ASSERT_EQ(SampleProfileByMode(o, {2, 5}, {12, 5}, p), 0);
        EXPECT_EQ(p.sample[0], c.first) << c.enabled << "/" << c.mode;
    }
}

namespace {

// A profile along x of a 60 x 5 image whose row holds the given samples.
class ProfileRow {
public:
    // The image is as wide as the sample list. samples_ must stay declared before img_, because
    // members are initialised in declaration order and img_ reads its size and values from
    // samples_; the parameter has been moved from by then.
    explicit ProfileRow(std::vector<int32_t> samples)
        : samples_(std::move(samples)),
          img_(static_cast<int32_t>(samples_.size()), 5,
               [this](int32_t x, int32_t) { return static_cast<uint8_t>(samples_[x]); })
    {
        search.p0 = {0, 2};
        search.p1 = {static_cast<int32_t>(samples_.size()) - 1, 2};
        search.step = 3;  // used as 2: D[i] = s[i + 1] - s[i - 1]
        ProfileOptions plain;
        // EXPECT is used because ASSERT returns from the enclosing function and cannot be used in
        // a constructor.
        EXPECT_EQ(SampleProfileForTrace(search, plain), 0);
    }
    EdgeSearch search;

private:
    std::vector<int32_t> samples_;
    TestImage img_;
};

}  // namespace

TEST(EdgeSearch, FirstEdgeNeedsTwoStrongDifferences)
{
    // Differences span two samples, so one sharp step gives two strong neighbours: D[4] = D[5] =
    // 100.
    ProfileRow step({100, 100, 100, 100, 100, 200, 200, 200, 200, 200});
    step.search.minThreshold = 50;
    step.search.indexOffset = 3;
    ASSERT_EQ(FindProfileEdge(step.search), 0);
    EXPECT_EQ(step.search.edgeIndex, 5);
    EXPECT_EQ(step.search.polarity, 1);
    EXPECT_EQ(step.search.strength, 100);
    // The direction is p1 - p0 in 1/32 pixel, 9 * 32 = 288. The offset 3 moves only the point, to
    // 5 + 3 = 8; edgeIndex stays 5.
    EXPECT_EQ(step.search.direction, (Point{288, 0}));
    EXPECT_EQ(step.search.edgePoint, (Point{8 * 32, 64}));

    ProfileRow fall({200, 200, 200, 90, 20, 20, 20});
    fall.search.minThreshold = 50;
    // This search does not filter by polarity: it overwrites the 1 with what it finds. D[2] = 90 -
    // 200 = -110 and D[3] = 20 - 200 = -180, and the edge sits on the larger magnitude.
    fall.search.polarity = 1;
    ASSERT_EQ(FindProfileEdge(fall.search), 0);
    EXPECT_EQ(fall.search.edgeIndex, 3);
    EXPECT_EQ(fall.search.polarity, 0);
    EXPECT_EQ(fall.search.strength, 180);

    // One strong difference alone is no edge, and the record stays as it was.
    ProfileRow spike({100, 100, 100, 200, 100, 100, 100});
    // The spike gives D[2] = 100, D[3] = 0 and D[4] = -100, so no two strong differences are
    // neighbours.
    spike.search.minThreshold = 50;
    spike.search.edgeIndex = -7;
    EXPECT_EQ(FindProfileEdge(spike.search), 1);
    EXPECT_EQ(spike.search.edgeIndex, -7);
}

TEST(EdgeSearch, CandidatesOfOnePolarity)
{
    // Three rising steps at samples 5, 15 and 25.
    std::vector<int32_t> s;
    for (int32_t i = 0; i < 32; ++i)
        s.push_back(20 + 60 * ((i >= 5) + (i >= 15) + (i >= 25)));
    ProfileRow row(s);
    row.search.polarity = 1;
    row.search.threshold = 20;
    row.search.minThreshold = 10;
    ASSERT_EQ(FindProfileEdges(row.search), 0);
    EXPECT_EQ(row.search.edgeIndex, 5);
    EXPECT_EQ(row.search.strength, 60);
    // The threshold is both input and output: 241 / 8 = 30 and (30 + 20) / 2 = 25 replaces the 20,
    // which is why it is set again before the next search.
    EXPECT_EQ(row.search.threshold, 25);  // ((2 * 120 + 1) / 8 + 20) / 2
    EXPECT_EQ(row.search.edgePoint, (Point{160, 64}));

    // With a prediction the nearest of the candidates wins.
    row.search.threshold = 20;
    // The prediction at 520 is 40 away from sample 15 at 480, but 360 from sample 5 and 280 from
    // sample 25.
    row.search.predicted = {15 * 32 + 40, 64};
    row.search.adaptiveOff = 1;
    ASSERT_EQ(FindProfileEdges(row.search), 0);
    EXPECT_EQ(row.search.edgeIndex, 15);
    EXPECT_EQ(row.search.threshold, 20);
    row.search.predicted = {30 * 32, 64};
    ASSERT_EQ(FindProfileEdges(row.search), 0);
    EXPECT_EQ(row.search.edgeIndex, 25);

    // The threshold never drops below the minimum; the offset shifts the index and the point.
    row.search.predicted = {-32, -32};
    row.search.adaptiveOff = 0;
    row.search.threshold = 2;
    row.search.minThreshold = 60;
    row.search.indexOffset = 2;
    ASSERT_EQ(FindProfileEdges(row.search), 0);
    // Unlike in FindProfileEdge, the offset is added to the index as well: 5 + 2 = 7.
    EXPECT_EQ(row.search.edgeIndex, 7);
    EXPECT_EQ(row.search.strength, 60);
    EXPECT_EQ(row.search.threshold, 60);
    EXPECT_EQ(row.search.edgePoint, (Point{7 * 32, 64}));

    // Falling edges do not exist in a rising profile.
    row.search.polarity = 0;
    row.search.threshold = 20;
    row.search.edgeIndex = -1;
    EXPECT_EQ(FindProfileEdges(row.search), 1);
    EXPECT_EQ(row.search.edgeIndex, -1);
    // A polarity above 1 searches either way.
    row.search.polarity = 4;
    row.search.minThreshold = 30;
    ASSERT_EQ(FindProfileEdges(row.search), 0);
    // The polarity found replaces the request of 4, so a further search either way needs it set
    // again.
    EXPECT_EQ(row.search.polarity, 1);
}

TEST(EdgeSearch, NearestCandidate)
{
    EdgeSearch s;
    s.p0 = {0, 0};
    s.p1 = {10, 0};
    s.predicted = {160, 0};
    const int32_t indexes[] = {2, 4, 6, 9};
    // The result is a position in the list, not a sample index. The prediction 160 is sample 5;
    // samples 4 and 6, at 128 and 192, are both 32 away.
    EXPECT_EQ(NearestEdgeCandidate(s, indexes, 4), 2);  // 4 and 6 are equally near: the later
    EXPECT_EQ(NearestEdgeCandidate(s, indexes, 2), 1);
    EXPECT_EQ(NearestEdgeCandidate(s, indexes, 1), 0);
    s.predicted = {0, 5000};  // farther than the segment is long from every candidate
    EXPECT_EQ(NearestEdgeCandidate(s, indexes, 4), 0);
    s.predicted = {152, 0};
    const int32_t pair[] = {4, 6};
    EXPECT_EQ(NearestEdgeCandidate(s, pair, 2), 0);
    EXPECT_EQ(NearestEdgeCandidate(s, nullptr, 2), 0);
}

TEST(EdgeSearch, TraceSamplingWithFilterStepsKeepsTheRawProfile)
{
    TestImage img(12, 3, [](int32_t x, int32_t) { return static_cast<uint8_t>(x == 5 ? 200 : 100); });
    EdgeSearch s;
    s.p0 = {0, 1};
    s.p1 = {11, 1};
    ProfileOptions o;
    ProfileOptions::Init(o);  // a three-tap step
    ASSERT_EQ(SampleProfileForTrace(s, o), 0);
    EXPECT_EQ(s.profile, &EdgeSearchFinalProfile());
    EXPECT_EQ(EdgeSearchRawProfile().sample[5], 200);
    // 3 * 200 - 100 - 100 = 400 is clamped to 255.
    EXPECT_EQ(EdgeSearchFinalProfile().sample[5], 255);
    EXPECT_EQ(EdgeSearchFinalProfile().sample[3], 0);  // -100 + 300 - 200
    int32_t length = 0;
    // The absolute differences between the raw and the filtered profile are summed: 55 at sample 5
    // and 100 each at samples 3 and 7, whose filter reaches the bright pixel two samples away.
    EXPECT_EQ(ProfileDifference(length), 55 + 100 + 100);
    EXPECT_EQ(length, 12);
    s.p1 = {12, 1};
    EXPECT_EQ(SampleProfileForTrace(s, o), 1);
}
