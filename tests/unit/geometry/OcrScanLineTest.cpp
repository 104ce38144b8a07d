#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "TestImage.h"
#include "TestProfiles.h"
#include "geometry/OcrScanLine.h"

using namespace Velmora::Ocr;
using vmrtest::MakeProfile;
using vmrtest::Samples;
using vmrtest::TestImage;

namespace {

std::vector<int32_t> Runs(const RunList& r)
{
    return std::vector<int32_t>(r.run, r.run + r.count);
}

RunList List(int32_t firstColour, const std::vector<int32_t>& runs)
{
    RunList r;
    r.firstColour = firstColour;
    r.count = static_cast<int32_t>(runs.size());
    for (size_t i = 0; i < runs.size(); ++i)
        r.run[i] = runs[i];
    return r;
}

}  // namespace

TEST(ScanLine, RunsOfAProfile)
{
    struct Case {
        std::vector<int32_t> samples;
        int32_t fixed;  // fixed threshold, or -1 for a flat curve of 100
        int32_t firstColour;
        std::vector<int32_t> runs;
    };
    const Case cases[] = {
        {{0, 0, 255, 255}, 128, 1, {48, 48}},  // R[255] = 32: the edge at 1.5 pixels
        {{255, 255, 0, 0}, 128, 0, {47, 49}},  // falling: num = 255 - 128, f = 15
        {{77}, 128, 1, {}},
        {{90, 90, 90, 90, 90}, 128, 1, {128}},
        {{200, 200, 200}, 128, 0, {64}},
        // Crossing a quarter of the way: num 32, den 128 -> f = (64 * 32) >> 8 = 8.
        {{0, 128, 128}, 32, 1, {8, 56}},
        // Curve 100: rising num 90 / den 190 -> 15, falling num 100 / den 190 -> 16.
        {{10, 10, 200, 200, 10}, -1, 1, {47, 65, 16}},
    };
    for (const Case& c : cases) {
        const Profile s = MakeProfile(c.samples);
        Profile curve = MakeProfile(std::vector<int32_t>(c.samples.size(), 100));
        ProfileThreshold t;
        t.sample = &s;
        t.curve = &curve;
        t.fixed = c.fixed >= 0;
        t.value = c.fixed;
        RunList runs;
        EXPECT_EQ(OcrScanLine::ProfileToRuns(nullptr, runs, t), 0);
        EXPECT_EQ(runs.firstColour, c.firstColour);
        EXPECT_EQ(Runs(runs), c.runs);
        if (!c.runs.empty()) {
            EXPECT_EQ(std::accumulate(c.runs.begin(), c.runs.end(), 0), 32 * (static_cast<int32_t>(c.samples.size()) - 1));
        }
    }
}

TEST(ScanLine, MarksSwitchToTheMidRangeWhereNothingChanged)
{
    const Profile s = MakeProfile({10, 10, 200, 200, 10});
    Profile curve = MakeProfile({250, 250, 250, 250, 250});
    ProfileThreshold t;
    t.sample = &s;
    t.curve = &curve;
    RunList runs;
    // Marks 64 everywhere: the mid-range (10 + 200) / 2 replaces the curve.
    const Profile quiet = MakeProfile({64, 64, 64, 64, 64});
    EXPECT_EQ(OcrScanLine::ProfileToRuns(&quiet, runs, t), 0);
    EXPECT_TRUE(t.rangeKnown);
    EXPECT_EQ(t.min, 10);
    EXPECT_EQ(t.max, 200);
    EXPECT_EQ(Runs(runs), (std::vector<int32_t>{47, 64, 17}));
    // Marked samples use the curve again: everything is below 250.
    const Profile changed = MakeProfile({192, 192, 192, 192, 192});
    EXPECT_EQ(OcrScanLine::ProfileToRuns(&changed, runs, t), 0);
    EXPECT_EQ(runs.firstColour, 1);
    EXPECT_EQ(Runs(runs), (std::vector<int32_t>{128}));
    // A flat profile has no range: the middle is 128.
    const Profile flat = MakeProfile({140, 140, 140});
    ProfileThreshold f;
    f.sample = &flat;
    f.curve = &curve;
    EXPECT_EQ(OcrScanLine::ProfileToRuns(&quiet, runs, f), 0);
    // Sample 0 is judged against the curve (dark), every later one against 128 (bright): the
    // edge sits a full step on, since num and den both fall back to 1.
    EXPECT_EQ(runs.firstColour, 1);
    EXPECT_EQ(Runs(runs), (std::vector<int32_t>{32, 32}));
}

TEST(ScanLine, MergingShortRuns)
{
    struct Case {
        int32_t firstColour;
        std::vector<int32_t> runs;
        int32_t colour;  // -1 merges every colour
        std::vector<int32_t> merged;
    };
    const Case cases[] = {
        {1, {100, 10, 80}, -1, {190}},
        {1, {100, 10, 80, 40}, -1, {190, 40}},
        {1, {5, 100, 10}, -1, {5, 110}},          // the first run always stays; a last short run merges alone
        {0, {100, 10, 12, 80}, -1, {122, 80}},    // the run after a short one goes with it
        // Dark first: odd runs are bright. Merging dark runs keeps the short bright ones.
        {1, {100, 8, 60, 40, 10, 30, 50}, 1, {100, 8, 60, 80, 50}},
        {1, {100, 8, 60, 40, 10, 30, 50}, 0, {168, 40, 10, 30, 50}},
        {1, {100, 10, 80, 8, 50}, 0, {248}},
        {0, {40, 15, 40}, 0, {40, 15, 40}},
        {1, {}, -1, {}},
    };
    for (const Case& c : cases) {
        RunList r = List(c.firstColour, c.runs);
        if (c.colour < 0)
            RunList::MergeShortRuns(r);
        else
            RunList::MergeShortRunsOfColour(r, c.colour);
        EXPECT_EQ(Runs(r), c.merged);
    }
}

TEST(ScanLine, PointsAlongTheSegment)
{
    struct Case {
        Point start, end;
        int32_t d;
        Point expected;
    };
    const Case cases[] = {
        {{0, 0}, {10, 5}, 64, {64, 32}},   {{10, 5}, {0, 0}, 64, {256, 128}},
        {{2, 2}, {2, 9}, 64, {64, 128}},   {{0, 0}, {5, -10}, 100, {50, -100}},
        {{0, 0}, {7, 7}, 33, {33, 33}},    {{0, 0}, {-3, 1}, 33, {-33, 11}},
    };
    for (const Case& c : cases) {
        Point p{1, 1};
        EXPECT_EQ(PointAlongLine(c.start, c.end, c.d, p), 0);
        EXPECT_EQ(p, c.expected) << c.start.x << "," << c.start.y;
    }
    Point p{1, 1};
    EXPECT_EQ(PointAlongLine({3, 3}, {3, 3}, 64, p), 1);
    EXPECT_EQ(p, (Point{1, 1}));

    const RunList r = List(1, {48, 48, 64});
    Point pts[4];
    EXPECT_EQ(OcrScanLine::RunsToPoints(r, pts, 4, {0, 0}, {10, 0}), 3);
    EXPECT_EQ(pts[0], (Point{48, 0}));
    EXPECT_EQ(pts[2], (Point{160, 0}));
    EXPECT_EQ(OcrScanLine::RunsToPoints(r, pts, 2, {0, 0}, {10, 0}), 2);
    EXPECT_EQ(OcrScanLine::RunsToPoints(r, pts, 0, {0, 0}, {10, 0}), 0);
    EXPECT_EQ(OcrScanLine::RunsToPoints(r, pts, -4, {0, 0}, {10, 0}), 0);
    EXPECT_EQ(OcrScanLine::RunsToPoints(r, pts, 4, {5, 5}, {5, 5}), 0);
}

TEST(ScanLine, RunsLongerThan1023PixelsKeepTheirLength)
{
    TestImage img(2048, 4, [](int32_t x, int32_t) { return static_cast<uint8_t>(x < 1500 ? 30 : 220); });
    OcrScanLine s;
    s.Init();
    s.thresholdMode = 5;
    ASSERT_EQ(s.Sample({0, 1}, {2047, 1}), 0);
    ASSERT_EQ(s.runs.count, 2);
    EXPECT_EQ(s.runs.firstColour, 1);
    EXPECT_EQ(s.runs.run[0], 1499 * 32 + 16);
    EXPECT_EQ(s.runs.run[0] + s.runs.run[1], 2047 * 32);
    Point pts[2];
    EXPECT_EQ(OcrScanLine::RunsToPoints(s.runs, pts, 2, s.start, s.end), 2);
    EXPECT_EQ(pts[1], (Point{2047 * 32, 32}));
}

TEST(ScanLine, SampleAndScan)
{
    // Dark bars 4 pixels wide every 10 pixels on a bright ground.
    TestImage img(64, 8, [](int32_t x, int32_t) { return static_cast<uint8_t>(x % 10 < 4 ? 20 : 220); });
    OcrScanLine s;
    s.Init();
    s.thresholdMode = 2;
    ASSERT_EQ(s.Sample({0, 3}, {39, 3}), 0);
    EXPECT_EQ(s.current, &s.profile[0]);
    EXPECT_EQ(s.runs.firstColour, 1);
    // Threshold 120: rising edges 100 / 200 of a step in (15), falling ones too.
    EXPECT_EQ(Runs(s.runs), (std::vector<int32_t>{111, 192, 128, 192, 128, 192, 128, 177}));
    EXPECT_EQ(s.MaxSample(), 220);
    EXPECT_EQ(s.MinSample(), 20);
    EXPECT_EQ(s.start, (Point{0, 3}));

    // Failures keep the previous runs.
    const std::vector<int32_t> before = Runs(s.runs);
    EXPECT_EQ(s.Sample({5, 3}, {5, 3}), 1);
    EXPECT_EQ(s.Sample({0, 3}, {64, 3}), 1);
    EXPECT_EQ(s.Scan({0, 3}, {0, 3}, nullptr), 1);
    ProfileOptions o;
    EXPECT_EQ(s.Scan({0, 3}, {0, 9}, &o), 1);
    EXPECT_EQ(Runs(s.runs), before);

    // Smoothing and sharpening move the current profile.
    s.Init();
    s.smooth = true;
    s.sharpen = true;
    s.smoothWindow = 3;
    s.sharpenDistance = 1;
    ASSERT_EQ(s.Sample({0, 3}, {39, 3}), 0);
    EXPECT_EQ(s.current, &s.profile[2]);
    EXPECT_EQ(s.profile[1].sample[4], (20 + 220 + 220) / 3);

    // Scan with options: mean of three lines, a three-tap step, threshold on the raw profile.
    s.Init();
    s.thresholdMode = 5;
    s.thresholdOnRaw = true;
    ProfileOptions mean;
    mean.mode = 1;
    mean.lineCount = 3;
    mean.enabled = 1;
    ProfileOptions::Init(mean);
    ASSERT_EQ(s.Scan({0, 3}, {39, 3}, &mean), 0);
    EXPECT_EQ(s.current, &s.profile[1]);
    EXPECT_EQ(s.threshold.sample, &s.profile[0]);
    EXPECT_EQ(s.runs.count, 8);
    // The same segment without options equals Sample.
    OcrScanLine t;
    t.Init();
    t.thresholdMode = 5;
    ASSERT_EQ(t.Scan({0, 3}, {39, 3}, nullptr), 0);
    // Threshold 128: rising edges 108 / 200 of a step in (16), falling ones 92 / 200 (14).
    EXPECT_EQ(Runs(t.runs), (std::vector<int32_t>{112, 190, 130, 190, 130, 190, 130, 176}));
}

TEST(ScanLine, ThresholdModes)
{
    const Profile p = MakeProfile({10, 60, 110, 160, 210, 200, 150, 100, 50, 0});
    struct Case {
        int32_t mode;
        bool fixed;
        int32_t value;
    };
    const Case cases[] = {{1, true, 110}, {2, true, 105}, {3, true, 105}, {5, true, 128}};
    for (const Case& c : cases) {
        OcrScanLine s;
        s.Init();
        s.thresholdMode = c.mode;
        s.ChooseThreshold(p);
        EXPECT_EQ(s.threshold.fixed, c.fixed) << c.mode;
        EXPECT_EQ(s.threshold.value, c.value) << c.mode;
        EXPECT_EQ(s.threshold.sample, &p);
    }
    OcrScanLine s;
    s.Init();
    s.curveWindow = 4;
    s.ChooseThreshold(p);  // envelope
    EXPECT_FALSE(s.threshold.fixed);
    EXPECT_TRUE(s.threshold.rangeKnown);
    EXPECT_EQ(s.profile[3].count, 10);
    s.thresholdMode = 4;
    s.curveWindow = 3;
    s.ChooseThreshold(p);
    EXPECT_FALSE(s.threshold.rangeKnown);
    EXPECT_EQ(s.profile[3].sample[1], 60);
    s.threshold.value = 99;
    s.thresholdMode = 17;
    s.ChooseThreshold(p);
    EXPECT_EQ(s.threshold.value, 99);

    // A profile of the caller's own leaves no current profile.
    EXPECT_EQ(s.MakeRuns(p), 0);
    EXPECT_EQ(s.current, nullptr);
    EXPECT_EQ(s.MaxSample(), 0);
}

TEST(ScanLine, CopiesPointIntoTheirOwnProfiles)
{
    TestImage img(40, 4, [](int32_t x, int32_t) { return static_cast<uint8_t>(x < 20 ? 20 : 220); });
    OcrScanLine a;
    a.Init();
    ASSERT_EQ(a.Sample({0, 1}, {39, 1}), 0);
    OcrScanLine b(a);
    EXPECT_EQ(b.threshold.curve, &b.profile[3]);
    EXPECT_EQ(b.current, &b.profile[0]);
    EXPECT_EQ(b.threshold.sample, &b.profile[0]);
    EXPECT_EQ(Runs(b.runs), Runs(a.runs));
    OcrScanLine c;
    c = a;
    EXPECT_EQ(c.threshold.curve, &c.profile[3]);
    EXPECT_EQ(c.current, &c.profile[0]);
    EXPECT_EQ(c.MaxSample(), 220);
}
