// Following a row between its edge line and a ruled line beside it, and the hyphen gaps of a
// voucher row: ring characters 16 x 30 pixels at pitch 22 drawn in code, upright and slanted, in
// both polarities.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "rows/HistogramHalfReached.h"
#include "rows/OcrRowTracker.h"
#include "unit/rows/RowTrackScene.h"

using namespace Velmora::Ocr;
using vmrtest::RowScene;

namespace {

constexpr double kTop = 40, kHeight = 30, kWidth = 16, kPitch = 22, kFirst = 60;
constexpr int32_t kChars = 7;
constexpr int32_t kMaxScene = 12;

double LeftAt(int32_t i) { return kFirst + kPitch * i; }

struct FollowScene {
    RowScene scene;
    Point top[kMaxScene];
    Point bottom[kMaxScene];
};

// Seven rings with a 3-pixel rule 5 pixels above them (or below them), the top points one pixel
// above each ring and the bottom points one pixel below it.
FollowScene Framed(double angle, bool inverted, bool ruleAbove, bool rule = true, int32_t chars = kChars)
{
    FollowScene f;
    f.scene.angle = angle;
    f.scene.ripple = 12;
    for (int32_t i = 0; i < chars; ++i) {
        f.scene.Ring(LeftAt(i), kTop, kWidth, kHeight);
        f.top[i] = f.scene.ToImage(LeftAt(i) + kWidth / 2, kTop - 1);
        f.bottom[i] = f.scene.ToImage(LeftAt(i) + kWidth / 2, kTop + kHeight + 1);
    }
    if (rule) {
        const double v = ruleAbove ? kTop - 8 : kTop + kHeight + 5;
        f.scene.Bar(kFirst - 20, v, LeftAt(chars) + 20, v + 3);
    }
    if (inverted)
        f.scene.Invert();
    return f;
}

}  // namespace

TEST(RowTrackerFollowTest, BuildsTheRowBetweenItsEdgeAndARule)
{
    struct Case {
        const char* name;
        double angle;
        bool inverted;
        bool ruleAbove;
    };
    const Case cases[] = {
        {"upright", 0, false, true},
        {"slanted down", 3, false, true},
        {"slanted up", -3, false, true},
        {"light print", 0, true, true},
        {"light print slanted", 3, true, true},
        {"rule below the row", 0, false, false},
        {"rule below, light print slanted", -2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FollowScene f = Framed(c.angle, c.inverted, c.ruleAbove);
        auto image = f.scene.Render(300, 140);
        OcrRowTracker tracker;
        OcrCharRow out;
        bool dark = !c.inverted;
        ASSERT_EQ(tracker.Build(out, dark, f.top, f.bottom, kChars), 0);
        EXPECT_EQ(dark, c.inverted);
        ASSERT_EQ(out.count, kChars);  // the seed's cell is held once
        for (int32_t i = 0; i < kChars; ++i) {
            SCOPED_TRACE(i);
            const Point centre = f.scene.ToImage(LeftAt(i) + kWidth / 2, kTop + kHeight / 2);
            EXPECT_TRUE(PointInQuad(out.chars[i], centre));
            // The cell reaches from the rule's side to the row's other edge, not into the next ring.
            const Point beyond = f.scene.ToImage(LeftAt(i) + kWidth + 3, kTop + kHeight / 2);
            EXPECT_FALSE(PointInQuad(out.chars[i], beyond));
        }
    }
}

TEST(RowTrackerFollowTest, TheOtherPolarityWhenNeitherSideShowsAStroke)
{
    // Bold rings fill most of the row box, so its histogram takes the ground for dark; in that
    // polarity the one-pixel clearance under the rule is too short to count, and nothing lies
    // below the row. Dark ink on a light ground then finds the rule.
    FollowScene f;
    f.scene.ripple = 12;
    for (int32_t i = 0; i < kChars; ++i) {
        f.scene.Ring(LeftAt(i), kTop, kWidth, kHeight, 6);
        f.top[i] = f.scene.ToImage(LeftAt(i) + kWidth / 2, kTop - 1);
        f.bottom[i] = f.scene.ToImage(LeftAt(i) + kWidth / 2, kTop + kHeight + 1);
    }
    f.scene.Bar(kFirst - 20, kTop - 4, LeftAt(kChars) + 20, kTop - 1);
    auto image = f.scene.Render(300, 140);
    OcrRowTracker tracker;
    OcrCharRow out;
    bool dark = true;
    ASSERT_EQ(tracker.Build(out, dark, f.top, f.bottom, kChars), 0);
    EXPECT_TRUE(HistogramHalfReached(tracker.patch));
    EXPECT_FALSE(dark);
    EXPECT_EQ(out.count, kChars);
}

TEST(RowTrackerFollowTest, MorePointPairsThanTheEdgeListsHold)
{
    // Twelve pairs: the edge search keeps ten points per side, the row still has every character.
    FollowScene f = Framed(1, false, true, true, kMaxScene);
    auto image = f.scene.Render(400, 140);
    OcrRowTracker tracker;
    OcrCharRow out;
    bool dark = true;
    ASSERT_EQ(tracker.Build(out, dark, f.top, f.bottom, kMaxScene), 0);
    EXPECT_FALSE(dark);
    EXPECT_EQ(out.count, kMaxScene);
}

TEST(RowTrackerFollowTest, BuildRefusesPointsThatDoNotMakeARow)
{
    FollowScene f = Framed(0, false, true);
    auto image = f.scene.Render(300, 140);
    Point tilted[kChars], close[kChars];
    for (int32_t i = 0; i < kChars; ++i) {
        const double du = LeftAt(i) - kFirst;
        tilted[i] = f.scene.ToImage(LeftAt(i) + kWidth / 2, kTop + kHeight + 1 + du * std::tan(6.0 * 3.14159265358979 / 180));
        close[i] = f.scene.ToImage(LeftAt(i) + kWidth / 2, kTop + 14);
    }
    FollowScene bare = Framed(0, false, true, false);
    struct Case {
        const char* name;
        const Point* top;
        const Point* bottom;
        int32_t n;
        bool bareImage;
    };
    const Case cases[] = {
        {"four pairs", f.top, f.bottom, 4, false},
        {"edge lines 6 degrees apart", f.top, tilted, kChars, false},
        {"edge lines 15 pixels apart", f.top, close, kChars, false},
        {"no stroke on either side in either polarity", bare.top, bare.bottom, kChars, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto other = c.bareImage ? bare.scene.Render(300, 140) : nullptr;
        OcrRowTracker tracker;
        OcrCharRow out;
        out.Append(QuadFromCorners(Point{1, 2}, Point{3, 4}));
        bool dark = true;
        EXPECT_EQ(tracker.Build(out, dark, c.top, c.bottom, c.n), 1);
        EXPECT_EQ(out.count, 1);
        EXPECT_TRUE(dark);
    }
}

TEST(RowTrackerFollowTest, WalkRecord)
{
    RowWalk walk;
    Line line;
    ASSERT_EQ(Line::FromPoints(Point{0, 0}, Point{3200, 0}, line), 0);
    RowWalk::Init(walk, line, line, Point{}, Point{0, -960}, 960, 128, false, true);
    EXPECT_EQ(walk.stride, 64);  // 960 * 5 / 100 = 48 is below two pixels
    EXPECT_EQ(walk.percent, 5);
    EXPECT_TRUE(walk.verify);
    EXPECT_EQ(RowWalk::SearchVector(walk), (Point{0, -896}));
    walk.percent = 20;
    EXPECT_EQ(RowWalk::SearchVector(walk), (Point{0, -768}));
    RowWalk::Init(walk, line, line, Point{}, Point{0, 3200}, 3200, 128, false, false);
    EXPECT_EQ(walk.stride, 160);
    // 3 pixels: a squared distance of 8 pixels^2 is near, 9 is not; the side must agree.
    EXPECT_TRUE(EdgeNearLine(96, line, Point{100, 90}, Point{100, 500}));
    EXPECT_FALSE(EdgeNearLine(96, line, Point{100, 96}, Point{100, 500}));
    EXPECT_FALSE(EdgeNearLine(96, line, Point{100, 90}, Point{100, -500}));
}

TEST(RowTrackerFollowTest, EdgeSearchTakesOnlyNearbyInkRuns)
{
    // A bar of ink 4 pixels thick across the search, starting at a given distance from P.
    struct Case {
        const char* name;
        double start;  // where the ink begins, pixels from P along the search (below 0: at P)
        double thickness;
        int32_t expected;
    };
    const Case cases[] = {
        {"ink begins 5 pixels away", 5, 4, 0},
        {"ink at P, 5 pixels thick", -1, 5, 0},
        {"ink at P ends within 2 pixels", -1, 2, 1},
        {"ink begins 10 pixels away", 10.5, 4, 1},
        {"no ink", 50, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowScene scene;
        scene.Bar(10, 60 - c.start - c.thickness, 40, 60 - c.start);
        auto image = scene.Render(60, 80);
        OcrScanLine scan;
        const Point p{20 * 32, 60 * 32};
        Point start{-1, -1}, farEdge{-1, -1};
        ASSERT_EQ(FindEdgeAlong(scan, p, Point{0, -30 * 32}, 128, false, 0, start, farEdge), c.expected);
        if (c.expected == 0) {
            EXPECT_NEAR(farEdge.y / 32.0, 60 - c.start - c.thickness, 1.0);
            EXPECT_NEAR(start.y / 32.0, c.start < 0 ? 60 : 60 - c.start, 1.0);
        }
    }
}

TEST(RowTrackerFollowTest, VoucherHyphenGaps)
{
    // Six rings; between the third and the fourth a 30-pixel gap with a hyphen and, optionally,
    // a vertical stroke.
    const std::vector<double> lefts = {40, 62, 84, 130, 152, 174};
    struct Case {
        const char* name;
        bool stroke;
        int32_t hyphenEntry;  // pattern entry that holds a hyphen, -1 for none
        int32_t offset;
        int32_t rowLength;
        bool inverted;
        int32_t expected;
    };
    const Case cases[] = {
        {"a hyphen alone", false, 3, 0, 6, false, 0},
        {"a hyphen and a stroke", true, 3, 0, 6, false, 1},
        {"a hyphen and a stroke, light print", true, 3, 0, 6, true, 1},
        {"the pattern offset moves the gap", true, 5, 2, 6, false, 1},
        {"the format expects no hyphen there", true, 4, 0, 6, false, 0},
        {"no hyphen in the pattern", true, -1, 0, 6, false, 0},
        {"one character", true, 3, 0, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowScene scene;
        scene.ripple = 12;
        for (double u : lefts)
            scene.Ring(u, kTop, kWidth, kHeight);
        scene.Bar(108, kTop + 13, 118, kTop + 17);
        if (c.stroke)
            scene.Bar(103, kTop, 105, kTop + kHeight);
        if (c.inverted)
            scene.Invert();
        auto image = scene.Render(220, 110);
        OcrCharRow row;
        for (int32_t i = 0; i < c.rowLength; ++i)
            row.Append(scene.Box(lefts[i], kTop, lefts[i] + kWidth, kTop + kHeight));
        OcrGapPattern pattern;
        pattern.count = 10;
        for (int32_t k = 0; k < pattern.count; ++k)
            pattern.entries[k] = kNoGapEntry;
        if (c.hyphenEntry >= 0)
            pattern.entries[c.hyphenEntry] = MakeGapEntry(1, kGapHyphen);
        OcrRowTracker tracker;
        EXPECT_EQ(tracker.TrackVoucher(row, c.inverted, true, c.offset, pattern), c.expected);
    }
}
