#include <gtest/gtest.h>

#include <string>

#include "recognition/OcrMaskNumeric.h"

using namespace Velmora::Ocr;

namespace {

// A rectangular chain contour from (x0, y0) over w x h pixels, clockwise on the screen.
OcrContour RectContour(int32_t x0, int32_t y0, int32_t w, int32_t h, int32_t area)
{
    OcrContour c;
    c.start = Point{x0, y0};
    c.codeCount = 0;
    auto steps = [&](uint8_t code, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            c.codes[c.codeCount++] = code;
    };
    steps(64, w);   // right
    steps(128, h);  // down
    steps(192, w);  // left
    steps(0, h);    // up
    c.area = area;
    return c;
}

// A chain that stays on the points listed (each a unit step from the one before).
OcrContour PathContour(std::initializer_list<Point> points)
{
    OcrContour c;
    auto it = points.begin();
    c.start = *it;
    Point at = *it;
    for (++it; it != points.end(); ++it) {
        const Point d = *it - at;
        uint8_t code = 0;
        EXPECT_EQ(StepToDirectionCode(d, code), 0);
        c.codes[c.codeCount++] = code;
        at = *it;
    }
    c.area = 60;
    return c;
}

// The character box (0, 0) .. (20, 40) pixels in 1/32 pixel.
Quad Box()
{
    return QuadToFixed(QuadFromCorners(Point{0, 0}, Point{20, 40}));
}

OcrCharOutline WithHoles(std::initializer_list<OcrContour> holes)
{
    OcrCharOutline o;
    o.holeCount = 0;
    for (const OcrContour& h : holes)
        o.holes[o.holeCount++] = h;
    return o;
}

std::string Listed(const ShortEntryList* list)
{
    std::string s;
    for (int32_t i = 0; list != nullptr && i < list->count; ++i)
        s += std::string(list->entries[i]) + " ";
    return s;
}

bool Excludes(const ShortEntryList* list, const char* text)
{
    return list != nullptr && ContainsShortEntry(*list, text, 1);
}

}  // namespace

TEST(MaskNumeric, CoverageCountsBothHalvesOfTheRegion)
{
    const Quad region = QuadToFixed(QuadFromCorners(Point{0, 0}, Point{10, 10}));
    OcrCharOutline o;
    o.holeCount = 1;
    // Above the diagonal from corner 0 to corner 2 (the half of triangle 0, 1, 2).
    o.holes[0] = PathContour({{8, 2}, {9, 2}, {9, 3}, {8, 3}, {8, 2}});
    EXPECT_EQ(OcrMaskNumeric::Coverage(region, o), 100);
    // Below it (triangle 0, 3, 2).
    o.holes[0] = PathContour({{2, 8}, {3, 8}, {3, 9}, {2, 9}, {2, 8}});
    EXPECT_EQ(OcrMaskNumeric::Coverage(region, o), 100);
    // Partly outside: the start and the last point lie on the edge x = 10, the others beyond it.
    o.holes[0] = PathContour({{10, 5}, {11, 5}, {12, 5}, {11, 5}, {10, 5}});
    EXPECT_EQ(OcrMaskNumeric::Coverage(region, o), 2 * 100 / 5);
}

TEST(MaskNumeric, ExclusionsByHoleCountAndPlace)
{
    const struct {
        const char* name;
        OcrCharOutline outline;
        const char* forwardYes;
        const char* forwardNo;
        const char* backwardYes;
        const char* backwardNo;
    } cases[] = {
        {"no hole", WithHoles({}), "8", "A", "8", "A"},
        {"upper hole", WithHoles({RectContour(6, 5, 8, 8, 64)}), "6", "9", "9", "6"},
        {"lower hole", WithHoles({RectContour(6, 27, 8, 8, 64)}), "9", "6", "6", "9"},
        {"centre hole", WithHoles({RectContour(6, 14, 8, 12, 96)}), "6", "0", "9", "0"},
        {"two holes stacked", WithHoles({RectContour(6, 5, 8, 8, 64), RectContour(6, 27, 8, 8, 64)}), "0",
         "8", "9", "B"},
        {"second hole small", WithHoles({RectContour(6, 27, 8, 8, 64), RectContour(6, 5, 2, 2, 4)}), "9",
         "6", "6", "9"},
    };
    for (const auto& c : cases) {
        OcrMaskNumeric mask;
        mask.AddPosition(c.outline, Box());
        ASSERT_EQ(mask.GetCount(), 1) << c.name;
        const ShortEntryList* f = mask.GetExcluded(0);
        const ShortEntryList* b = mask.GetExcludedBackward(0);
        EXPECT_TRUE(Excludes(f, c.forwardYes)) << c.name << ": " << Listed(f);
        EXPECT_FALSE(Excludes(f, c.forwardNo)) << c.name << ": " << Listed(f);
        EXPECT_TRUE(Excludes(b, c.backwardYes)) << c.name << ": " << Listed(b);
        EXPECT_FALSE(Excludes(b, c.backwardNo)) << c.name << ": " << Listed(b);
    }
}

TEST(MaskNumeric, HolePlaceIsFoundInEachHalfOfABox)
{
    // A hole in the upper left and one in the upper right quarter both count as upper; likewise
    // for the lower half (the tests of the regions hold on both sides of every diagonal).
    const struct {
        int32_t x, y;
        OcrMaskNumeric::HolePlace place;
    } cases[] = {
        {2, 3, OcrMaskNumeric::HolePlace::Upper},  {12, 3, OcrMaskNumeric::HolePlace::Upper},
        {2, 30, OcrMaskNumeric::HolePlace::Lower}, {12, 30, OcrMaskNumeric::HolePlace::Lower},
    };
    for (const auto& c : cases) {
        const OcrCharOutline o = WithHoles({RectContour(c.x, c.y, 6, 6, 36 + 20)});
        EXPECT_EQ(OcrMaskNumeric::HolePosition(o, Box()), c.place) << c.x << "," << c.y;
    }
}

TEST(MaskNumeric, SmallHoleGivesNoExclusionAtAll)
{
    // Area 40 in a box of area 1000: 100 x 40 <= 5 x 1000, so the hole is small and the glyph
    // counts as class none (not as a glyph without a hole).
    const Quad box = QuadToFixed(QuadFromCorners(Point{0, 0}, Point{25, 40}));
    OcrMaskNumeric mask;
    mask.AddPosition(WithHoles({RectContour(6, 5, 6, 6, 40)}), box);
    EXPECT_EQ(mask.GetExcluded(0)->count, 0);
    EXPECT_EQ(mask.GetExcludedBackward(0)->count, 0);
    // Area 50 is not small.
    mask.AddPosition(WithHoles({RectContour(6, 5, 6, 6, 50)}), box);
    EXPECT_GT(mask.GetExcluded(1)->count, 0);
}

TEST(MaskNumeric, PositionsStopAtFiftyAndClearEmptiesThem)
{
    OcrMaskNumeric mask;
    for (int32_t i = 0; i < 49; ++i)
        mask.AddPosition(WithHoles({}), Box());
    mask.AddEmptyPosition();
    EXPECT_EQ(mask.GetCount(), 50);
    EXPECT_EQ(mask.GetExcluded(49)->count, 0);
    mask.AddEmptyPosition();
    mask.AddPosition(WithHoles({}), Box());
    EXPECT_EQ(mask.GetCount(), 50);
    EXPECT_EQ(mask.GetExcluded(50), nullptr);
    mask.Clear();
    EXPECT_EQ(mask.GetCount(), 0);
    EXPECT_EQ(mask.GetExcluded(0)->count, 0);
    // Another hole count gives class none.
    OcrCharOutline three = WithHoles({});
    three.holeCount = 3;
    mask.AddPosition(three, Box());
    EXPECT_EQ(mask.GetExcluded(0)->count, 0);
}
