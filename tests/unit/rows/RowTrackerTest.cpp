// Splitting merged character boxes: rows of ring characters 16 x 24 pixels at pitch 20 (gaps of
// 4 pixels), some of them covered by one box, drawn in code in both polarities.
#include <gtest/gtest.h>

#include <vector>

#include "recognition/OcrFont.h"
#include "rows/OcrRowTracker.h"
#include "unit/rows/RowTrackScene.h"

using namespace Velmora::Ocr;
using vmrtest::RowScene;

namespace {

constexpr double kTop = 20, kHeight = 24, kWidth = 16;

struct Span {
    double u0, u1;
};

// Rings at the given left edges; the row's boxes are the given spans.
struct SplitScene {
    RowScene scene;
    std::vector<Span> boxes;

    OcrCharRow Row() const
    {
        OcrCharRow row;
        for (const Span& s : boxes)
            row.Append(scene.Box(s.u0, kTop, s.u1, kTop + kHeight));
        return row;
    }
};

SplitScene Rings(const std::vector<double>& lefts)
{
    SplitScene s;
    for (double u : lefts)
        s.scene.Ring(u, kTop, kWidth, kHeight);
    return s;
}

// The scene's row tracked: true when the tracker succeeds, splits a box and holds count cells.
bool SplitsInto(OcrRowTracker& tracker, const SplitScene& s, bool inverted, int32_t count)
{
    auto image = s.scene.Render(200, 64);
    OcrCharRow input = s.Row();
    return tracker.Track(input, inverted, nullptr, nullptr) == 0 && tracker.splitDone && tracker.row.count == count;
}

double LeftOf(const Quad& q) { return QuadCorner(q, 0).x / 32.0; }
double RightOf(const Quad& q) { return QuadCorner(q, 1).x / 32.0; }

}  // namespace

TEST(RowTrackerTest, RatiosThroughThirtySecondSteps)
{
    struct Case {
        int32_t a, b, round, floor;
    };
    const Case cases[] = {
        {48, 32, 2, 1}, {47, 32, 1, 1}, {1152, 640, 2, 1}, {1792, 640, 3, 2}, {640, 640, 1, 1},
        {-48, 32, -1, -1}, {100, 0, 0, 0}, {0, 640, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        EXPECT_EQ(RoundRatio(c.a, c.b), c.round);
        EXPECT_EQ(FloorRatio(c.a, c.b), c.floor);
    }
    OcrCharRow empty;
    EXPECT_FALSE(HasWideChar(empty, 640));
}

TEST(RowTrackerTest, RowsWithNothingToSplitAreCopied)
{
    struct Case {
        const char* name;
        std::vector<double> rings;
        std::vector<Span> boxes;
    };
    const Case cases[] = {
        {"single characters", {20, 40, 60, 80, 100}, {{20, 36}, {40, 56}, {60, 76}, {80, 96}, {100, 116}}},
        {"gap of 5 pixels", {20, 41, 61}, {{20, 36}, {41, 77}}},
        {"one character", {20, 40}, {{20, 56}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplitScene s = Rings(c.rings);
        s.boxes = c.boxes;
        auto image = s.scene.Render(200, 64);
        OcrCharRow input = s.Row();
        OcrRowTracker tracker;
        ASSERT_EQ(tracker.Track(input, false, nullptr, nullptr), 0);
        EXPECT_FALSE(tracker.splitDone);
        ASSERT_EQ(tracker.row.count, input.count);
        for (int32_t i = 0; i < input.count; ++i)
            for (int32_t k = 0; k < 4; ++k)
                EXPECT_EQ(QuadCorner(tracker.row.chars[i], k), QuadCorner(input.chars[i], k));
    }
}

TEST(RowTrackerTest, MergedBoxesAreCutAtTheirGaps)
{
    struct Case {
        const char* name;
        bool inverted;
        bool solidBar;            // the merged box holds a solid bar instead of rings
        std::vector<double> rings;
        std::vector<Span> boxes;
        int32_t count;
        std::vector<double> cuts;  // expected cut positions (u), each within the 4-pixel gap
        bool split;
    };
    const Case cases[] = {
        {"two touching characters", false, false, {20, 40, 60, 80, 100, 120},
         {{20, 36}, {40, 56}, {60, 96}, {100, 116}, {120, 136}}, 6, {76}, true},
        {"three touching characters", false, false, {20, 40, 60, 80, 100, 120, 140},
         {{20, 36}, {40, 56}, {60, 116}, {120, 136}, {140, 156}}, 7, {76, 96}, true},
        {"light print", true, false, {20, 40, 60, 80, 100, 120},
         {{20, 36}, {40, 56}, {60, 96}, {100, 116}, {120, 136}}, 6, {76}, true},
        {"no clean cut", false, true, {20, 40, 100, 120},
         {{20, 36}, {40, 56}, {60, 96}, {100, 116}, {120, 136}}, 5, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplitScene s = Rings(c.rings);
        if (c.solidBar)
            s.scene.Bar(60, kTop, 96, kTop + kHeight);
        s.boxes = c.boxes;
        if (c.inverted)
            s.scene.Invert();
        auto image = s.scene.Render(200, 64);
        OcrCharRow input = s.Row();
        OcrRowTracker tracker;
        ASSERT_EQ(tracker.Track(input, c.inverted, nullptr, nullptr), 0);
        EXPECT_EQ(tracker.splitDone, c.split);
        ASSERT_EQ(tracker.row.count, c.count);
        for (size_t k = 0; k < c.cuts.size(); ++k) {
            const Quad& left = tracker.row.chars[2 + k];
            const Quad& right = tracker.row.chars[3 + k];
            EXPECT_GE(RightOf(left), c.cuts[k] - 0.5);
            EXPECT_LE(RightOf(left), c.cuts[k] + 4);
            if (k + 1 == c.cuts.size()) {  // earlier cells end at their cut, the next starts at its nominal side
                EXPECT_EQ(QuadCorner(left, 1), QuadCorner(right, 0));
            }
        }
        if (c.split) {
            // Each cell's left side is the nominal boundary, the last one ends at the box's side.
            EXPECT_DOUBLE_EQ(LeftOf(tracker.row.chars[2]), 60);
            EXPECT_DOUBLE_EQ(RightOf(tracker.row.chars[2 + c.cuts.size()]), c.boxes[2].u1);
        }
    }
}

TEST(RowTrackerTest, FailuresKeepTheCallersRow)
{
    SplitScene s = Rings({20, 40, 60, 80, 100, 120});
    s.boxes = {{20, 36}, {40, 56}, {60, 96}, {100, 116}, {120, 136}};
    auto image = s.scene.Render(200, 64);
    OcrCharRow input = s.Row();
    OcrRowTracker tracker;
    const OcrTimeLimit expired{0.0, 0.0};
    EXPECT_EQ(tracker.Track(input, false, nullptr, &expired), 1);
    const OcrTimeLimit none{0.0, -1.0};
    EXPECT_EQ(tracker.Track(input, false, nullptr, &none), 0);
    EXPECT_TRUE(tracker.splitDone);
    // Only the last character is single, and it has no right neighbour to be measured by.
    SplitScene all = Rings({20, 40, 60});
    all.boxes = {{20, 56}, {60, 76}};
    OcrCharRow merged = all.Row();
    EXPECT_EQ(tracker.Track(merged, false, nullptr, nullptr), 1);
}

TEST(RowTrackerTest, AFullRowDropsCellsButKeepsWhatItHeld)
{
    // 48 single characters, then A (two touching characters) and B (a character touching a solid
    // bar, 2.8 pitches wide). B's three-cell split fails at its second cut after its first cell
    // was dropped for want of room; the two-cell split then succeeds with nothing left to store.
    SplitScene s;
    for (int32_t i = 0; i < 48; ++i) {
        s.scene.Ring(20 + 20 * i, kTop, kWidth, kHeight);
        s.boxes.push_back({20.0 + 20 * i, 36.0 + 20 * i});
    }
    const double a = 20 + 20 * 48;
    s.scene.Ring(a, kTop, kWidth, kHeight);
    s.scene.Ring(a + 20, kTop, kWidth, kHeight);
    s.boxes.push_back({a, a + 36});
    const double b = a + 40;
    s.scene.Ring(b, kTop, kWidth, kHeight);
    s.scene.Bar(b + 20, kTop, b + 56, kTop + kHeight);
    s.boxes.push_back({b, b + 56});
    auto image = s.scene.Render(static_cast<int32_t>(b) + 80, 64);
    OcrCharRow input = s.Row();
    ASSERT_EQ(input.count, 50);
    OcrRowTracker tracker;
    ASSERT_EQ(tracker.Track(input, false, nullptr, nullptr), 0);
    EXPECT_TRUE(tracker.splitDone);
    ASSERT_EQ(tracker.row.count, 50);
    EXPECT_DOUBLE_EQ(LeftOf(tracker.row.chars[48]), a);
    EXPECT_GE(LeftOf(tracker.row.chars[49]), a + 15.5);
    EXPECT_DOUBLE_EQ(RightOf(tracker.row.chars[49]), a + 36);
}

TEST(RowTrackerTest, CellCountsBeyondARowAreRefused)
{
    SplitScene s = Rings({20, 40, 60, 80});
    auto image = s.scene.Render(200, 64);
    OcrRowTracker tracker;
    const Quad box = s.scene.Box(20, kTop, 96, kTop + kHeight);
    EXPECT_EQ(tracker.SplitQuad(51, box, false, nullptr), 1);
    EXPECT_EQ(tracker.SplitQuad(0, box, false, nullptr), 1);
    EXPECT_EQ(tracker.row.count, 0);
    EXPECT_EQ(tracker.SplitQuad(1, box, false, nullptr), 0);
    EXPECT_EQ(tracker.row.count, 1);
}

TEST(RowTrackerTest, WithAFontNothingIsSplit)
{
    SplitScene s = Rings({20, 40, 60, 80, 100, 120});
    s.boxes = {{20, 36}, {40, 56}, {60, 96}, {100, 116}, {120, 136}};
    auto image = s.scene.Render(200, 64);
    OcrCharRow input = s.Row();
    struct PlainFont : OcrFont {
    } font;
    OcrRowTracker tracker;
    ASSERT_EQ(tracker.Track(input, false, &font, nullptr), 0);
    EXPECT_FALSE(tracker.splitDone);
    ASSERT_EQ(tracker.row.count, 5);
    EXPECT_EQ(QuadCorner(tracker.row.chars[2], 1), QuadCorner(input.chars[2], 1));
}

// Two characters joined by a bar along their foot (touching serifs): every cut crosses a stroke,
// the one through the gap the fewest. Light print scores below zero, where dividing by the
// strokes crossed would favour the cuts through the characters.
TEST(RowTrackerTest, CharactersJoinedAtTheFootAreCutAtTheirGapInBothPolarities)
{
    for (const bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "light print" : "dark print");
        SplitScene s = Rings({20, 40, 60, 80, 100, 120});
        s.scene.Bar(60, kTop + kHeight - 3, 96, kTop + kHeight);
        s.boxes = {{20, 36}, {40, 56}, {60, 96}, {100, 116}, {120, 136}};
        if (inverted)
            s.scene.Invert();
        OcrRowTracker tracker;
        ASSERT_TRUE(SplitsInto(tracker, s, inverted, 6));
        EXPECT_GE(RightOf(tracker.row.chars[2]), 75.5);
        EXPECT_LE(RightOf(tracker.row.chars[2]), 80);
    }
}

// Narrow characters at a small gap give a short pitch, so two wide touching characters measure
// 2.6 pitches. Their gap lies in the middle of the box, where the windows of both boundaries of a
// three-cell split reach; taken twice, it would leave a sliver cell between them. Wherever the gap
// falls, the box is cut once.
TEST(RowTrackerTest, OneGapIsNeverCutTwice)
{
    for (const double shift : {-1.0, -0.75, -0.5, -0.25, 0.0, 0.25, 0.5, 0.75, 1.0}) {
        SCOPED_TRACE(shift);
        const double gap = 101.5 + shift;
        SplitScene s = Rings({20, 39, 58, 131, 150});
        s.scene.Ring(77, kTop, gap - 77, kHeight);
        s.scene.Ring(gap + 1, kTop, 126 - gap, kHeight);
        s.boxes = {{20, 36}, {39, 55}, {58, 74}, {77, 127}, {131, 147}, {150, 166}};
        OcrRowTracker tracker;
        ASSERT_TRUE(SplitsInto(tracker, s, false, 7));
        EXPECT_DOUBLE_EQ(LeftOf(tracker.row.chars[3]), 77);
        EXPECT_GE(RightOf(tracker.row.chars[3]), gap - 1.5);
        EXPECT_LE(RightOf(tracker.row.chars[3]), gap + 1.5);
        EXPECT_DOUBLE_EQ(RightOf(tracker.row.chars[4]), 127);
    }
}
