#include <gtest/gtest.h>

#include <cstring>

#include "unit/geometry/TestImage.h"
#include "rows/OcrSeparatorRecognizer.h"

using namespace Velmora::Ocr;
using vmrtest::TestImage;

namespace {

constexpr uint8_t kPaper = 220;
constexpr uint8_t kInk = 30;

struct Rect {
    int32_t x0, y0, x1, y1;  // whole pixels, x1 and y1 exclusive
};

bool Inside(Rect r, int32_t x, int32_t y) { return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1; }

// A character drawn as the outline of its box with strokes 3 pixels wide, so that the cells of a
// threshold grid over it hold both ink and paper.
bool InCharacter(Rect r, int32_t x, int32_t y)
{
    return Inside(r, x, y) && !Inside({r.x0 + 3, r.y0 + 3, r.x1 - 3, r.y1 - 3}, x, y);
}

Quad Box(Rect r) { return QuadToFixed(QuadFromCorners({r.x0, r.y0}, {r.x1, r.y1})); }

// Two character blocks at x 10..30 and 50..70, y 10..50, and one mark in the gap between them.
struct GapScene {
    Rect mark;
    bool inverted;
    uint8_t Pixel(int32_t x, int32_t y) const
    {
        const bool ink = InCharacter({10, 10, 30, 50}, x, y) || InCharacter({50, 10, 70, 50}, x, y) ||
                         Inside(mark, x, y);
        return (ink != inverted) ? kInk : kPaper;
    }
};

const Quad kLeft = Box({10, 10, 30, 50});
const Quad kRight = Box({50, 10, 70, 50});

struct MarkCase {
    const char* name;
    Rect mark;
    uint8_t wide;
    int32_t status;
    int32_t kind;
    int32_t low;  // -1: not tested
};

}  // namespace

TEST(SeparatorRecogniser, NamesTheMarkBetweenTwoBoxesInBothPolarities)
{
    // The inner gap runs from x 32 to 48 and y 10 to 50: lower third below y 36.7, upper third
    // above y 23.3, the 25 % band y 20..40, the 15 % band y 16..44, the lowest 30 % below y 38.
    const MarkCase cases[] = {
        {"low dot", {38, 44, 42, 48}, 1, 0, kSeparatorPeriod, 1},
        {"raised dot", {38, 12, 42, 16}, 1, 0, kSeparatorPeriod, 0},
        {"dot in the middle third", {38, 28, 42, 32}, 1, 1, kSeparatorNone, -1},
        {"hyphen", {34, 28, 46, 32}, 1, 0, kSeparatorHyphen, -1},
        {"underscore", {34, 44, 46, 48}, 1, 0, kSeparatorUnderscore, -1},
        {"short bar, wide hyphen on", {36, 41, 44, 44}, 1, 0, kSeparatorHyphen, -1},
        {"short bar, wide hyphen off", {36, 41, 44, 44}, 0, 0, kSeparatorUnderscore, -1},
        {"dot-sized bar nearer the centre", {36, 36, 44, 41}, 1, 0, kSeparatorHyphen, 1},
        {"no mark", {0, 0, 0, 0}, 1, 1, kSeparatorNone, -1},
    };
    for (const bool inverted : {false, true}) {
        for (const MarkCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (inverted ? " (light on dark)" : ""));
            const GapScene scene{c.mark, inverted};
            TestImage image(100, 60, [&scene](int32_t x, int32_t y) { return scene.Pixel(x, y); });
            OcrSeparatorRecognizer r;
            r.glyph.inverted = inverted ? 1 : 0;
            r.wideHyphen = c.wide;
            r.lowDot = 7;
            EXPECT_EQ(r.RecognizeBetween(kLeft, kRight), c.status);
            if (c.mark.x1 > 0 || c.status == 0) {
                EXPECT_EQ(r.foundKind, c.kind);
            }
            if (c.low >= 0) {
                EXPECT_EQ(r.lowDot, c.low);
            }
        }
    }
}

TEST(SeparatorRecogniser, TouchingAndOverlappingBoxesFailWithoutAFit)
{
    const GapScene scene{{38, 44, 42, 48}, false};
    TestImage image(100, 60, [&scene](int32_t x, int32_t y) { return scene.Pixel(x, y); });
    OcrSeparatorRecognizer r;
    r.foundKind = 5;
    // Right box flush with the left one, and overlapping it by 4 pixels: the gap quad of the
    // overlap runs back to front, which must not count as area.
    EXPECT_EQ(r.RecognizeBetween(kLeft, Box({30, 10, 50, 50})), 1);
    EXPECT_EQ(r.RecognizeBetween(kLeft, Box({26, 10, 46, 50})), 1);
    EXPECT_EQ(r.foundKind, 5);
    EXPECT_EQ(SeparatorArea(OcrSeparatorRecognizer::InnerGapQuad(kLeft, Box({26, 10, 46, 50}))), -1);
    EXPECT_GT(SeparatorArea(OcrSeparatorRecognizer::InnerGapQuad(kLeft, kRight)), 0);
    // The same region from the right place succeeds.
    EXPECT_EQ(r.RecognizeBetween(kLeft, kRight), 0);
    EXPECT_EQ(r.foundKind, kSeparatorPeriod);
}

TEST(SeparatorRecogniser, RequestedKindLimitsTheTestsButTheFoundKindTellsWhatWasSeen)
{
    const GapScene underscore{{34, 44, 46, 48}, false};
    TestImage image(100, 60, [&underscore](int32_t x, int32_t y) { return underscore.Pixel(x, y); });
    OcrSeparatorRecognizer r;
    const Quad gap = OcrSeparatorRecognizer::InnerGapQuad(kLeft, kRight);
    ASSERT_EQ(OcrSeparatorRecognizer::BuildGrid(r.grid, 1, OcrSeparatorRecognizer::CentreSpanQuad(kLeft, kRight)), 0);
    EXPECT_EQ(r.grid.cellsX, 4);
    EXPECT_EQ(r.grid.cellsY, 4);
    EXPECT_EQ(r.Recognize(gap, r.grid, kSeparatorHyphen), 1);
    EXPECT_EQ(r.foundKind, kSeparatorUnderscore);
    EXPECT_EQ(r.Recognize(gap, r.grid, kSeparatorUnderscore), 0);
    EXPECT_EQ(r.Recognize(gap, r.grid, kSeparatorAny), 0);
    // A region reaching outside the image is refused before any fit.
    r.foundKind = 4;
    Quad outside = gap;
    outside.corner[1].x = 200 * 32;
    EXPECT_EQ(r.Recognize(outside, r.grid, kSeparatorAny), 1);
    EXPECT_EQ(r.foundKind, 4);
}

TEST(SeparatorRecogniser, ShapedRegionTakesTheSmallerOfGapAndShape)
{
    // A wide gap (x 30..90) with a dot low in its middle: the shape of one character centred in
    // the gap finds it.
    TestImage image(140, 60, [](int32_t x, int32_t y) {
        const bool ink = InCharacter({10, 10, 30, 50}, x, y) || InCharacter({90, 10, 110, 50}, x, y) ||
                         Inside({58, 44, 62, 48}, x, y);
        return ink ? kInk : kPaper;
    });
    OcrSeparatorRecognizer r;
    const Quad shape = Box({0, 0, 20, 40});
    EXPECT_EQ(r.RecognizeBetweenShaped(shape, kLeft, Box({90, 10, 110, 50})), 0);
    EXPECT_EQ(r.foundKind, kSeparatorPeriod);
    EXPECT_EQ(r.lowDot, 1);
    const Quad placed = OcrSeparatorRecognizer::PlaceQuadBetween(shape, kLeft, Box({90, 10, 110, 50}));
    EXPECT_EQ(r.lastRegion.corner[0], placed.corner[0]);
}

TEST(SeparatorRecogniser, RegionBuildersAndShapeTests)
{
    const Quad a = Box({0, 0, 10, 20});
    const Quad b = Box({30, 0, 40, 20});
    const Quad g = OcrSeparatorRecognizer::InnerGapQuad(a, b);
    EXPECT_EQ(g.corner[0], (Point{12 * 32, 0}));
    EXPECT_EQ(g.corner[1], (Point{28 * 32, 0}));
    EXPECT_EQ(g.corner[2], (Point{28 * 32, 20 * 32}));
    EXPECT_EQ(g.corner[3], (Point{12 * 32, 20 * 32}));
    const Quad s = OcrSeparatorRecognizer::CentreSpanQuad(a, b);
    EXPECT_EQ(s.corner[0], (Point{5 * 32, 0}));
    EXPECT_EQ(s.corner[2], (Point{35 * 32, 20 * 32}));
    // A gap of a quarter of the character's area is large enough, a smaller one not.
    EXPECT_TRUE(OcrSeparatorRecognizer::IsGapAreaLargeEnough(Box({0, 0, 20, 20}), Box({0, 0, 10, 10})));
    EXPECT_FALSE(OcrSeparatorRecognizer::IsGapAreaLargeEnough(Box({0, 0, 20, 20}), Box({0, 0, 9, 10})));

    const Quad region = Box({0, 0, 20, 40});
    uint8_t low = 9;
    EXPECT_FALSE(IsDotMark(region, Box({8, 30, 12, 50}), low));  // 20 high: not below half
    EXPECT_FALSE(IsDotMark(region, Box({4, 34, 16, 40}), low));  // twice as wide as high
    EXPECT_EQ(low, 9);
    EXPECT_TRUE(IsCentreInMiddleBand(region, 25, Box({8, 8, 12, 12})));   // centre y 10
    EXPECT_FALSE(IsCentreInMiddleBand(region, 25, Box({8, 6, 12, 10})));  // centre y 8
    EXPECT_TRUE(IsCentreInLowerBand(region, Box({8, 28, 12, 30})));       // centre y 29 > 28
    EXPECT_FALSE(IsCentreInLowerBand(region, Box({8, 26, 12, 28})));
    EXPECT_TRUE(IsFlatMark(region, Box({0, 0, 9, 11})));
    EXPECT_FALSE(IsFlatMark(region, Box({0, 0, 8, 11})));   // 12 narrower: 60 %
    EXPECT_FALSE(IsFlatMark(region, Box({0, 0, 20, 12})));  // 30 % of the height
}

TEST(SeparatorRecogniser, KindTexts)
{
    const char* expected[] = {".", "/", "-", "_", " ", ",", "", "?", ""};
    for (int32_t k = 0; k <= 8; ++k)
        EXPECT_STREQ(SeparatorKindText(k), expected[k]) << k;
    EXPECT_STREQ(SeparatorKindText(-1), "");
    EXPECT_STREQ(SeparatorKindText(9), "");
}

TEST(SeparatorRecogniser, RequestedKindSwitchesTheHyphenTestsOff)
{
    struct Case {
        const char* name;
        Rect mark;
        int32_t kind;
        int32_t status;
        int32_t found;
    };
    const Case cases[] = {
        // An underscore is asked for: the hyphen test does not run, so a hyphen is no mark.
        {"hyphen, underscore asked", {34, 28, 46, 32}, kSeparatorUnderscore, 1, kSeparatorNone},
        // A hyphen is asked for: the wide alternative is off, so the short low bar is an underscore.
        {"short bar, hyphen asked", {36, 41, 44, 44}, kSeparatorHyphen, 1, kSeparatorUnderscore},
        {"short bar, any asked", {36, 41, 44, 44}, kSeparatorAny, 0, kSeparatorHyphen},
        {"hyphen, hyphen asked", {34, 28, 46, 32}, kSeparatorHyphen, 0, kSeparatorHyphen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GapScene scene{c.mark, false};
        TestImage image(100, 60, [&scene](int32_t x, int32_t y) { return scene.Pixel(x, y); });
        OcrSeparatorRecognizer r;
        ASSERT_EQ(OcrSeparatorRecognizer::BuildGrid(r.grid, 1, OcrSeparatorRecognizer::CentreSpanQuad(kLeft, kRight)), 0);
        EXPECT_EQ(r.Recognize(OcrSeparatorRecognizer::InnerGapQuad(kLeft, kRight), r.grid, c.kind), c.status);
        EXPECT_EQ(r.foundKind, c.found);
    }
}
