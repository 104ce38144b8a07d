/*
 * Checks the fixed-capacity quad list, the order built for a row's entries, and the free functions
 * that measure, compare, search, copy and select in plain arrays. Quads come mostly from Box,
 * which takes pixels and yields 1/32 pixel, so expected coordinates are 32 times the numbers
 * written in the calls. Status results use 0 for success and 1 for refusal, while searches give an
 * index or -1 and BuildRowOrder gives a length, with 0 for refusal.
 */
#include <gtest/gtest.h>

#include <vector>

#include "chars/OcrQuadList.h"
#include "chars/QuadArrays.h"

namespace {

using namespace Velmora::Ocr;

Quad Box(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // Box(3, 4, 4, 5) therefore has its first corner at (96, 128).
    return QuadToFixed(QuadFromCorners(Point{x0, y0}, Point{x1, y1}));
}

TEST(QuadList, HoldsAHundred)
{
    OcrQuadList list;
    EXPECT_EQ(0, list.count);
    EXPECT_FALSE(list.ContainsPoint(Point{0, 0}));
    for (int32_t i = 0; i < 99; ++i)
        ASSERT_EQ(0, list.Add(Box(i, 0, i + 1, 1)));
    // AddPixelQuad converts from pixels itself, while Add expects 1/32 pixel. The containment
    // check at the end of the test finds this box only if that conversion took place.
    EXPECT_EQ(0, list.AddPixelQuad(QuadFromCorners(Point{500, 500}, Point{510, 520})));  // the 100th
    EXPECT_EQ(1, list.Add(Box(0, 0, 5, 5)));                                              // the 101st
    EXPECT_EQ(1, list.AddPixelQuad(Box(0, 0, 5, 5)));
    EXPECT_EQ(100, list.count);
    EXPECT_TRUE(list.ContainsPixelPoint(Point{505, 510}));
}

TEST(QuadList, Containment)
{
    OcrQuadList list;
    list.Add(Box(3, 4, 4, 5));  // one pixel with its corner at (3, 4)
    list.Add(Box(10, 10, 20, 20));
    EXPECT_TRUE(list.ContainsPixelPoint(Point{3, 4}));   // asks about (96, 128)
    EXPECT_TRUE(list.ContainsPoint(Point{96, 128}));
    // One unit, 1/32 pixel, left of the box is already outside, while points on a side or corner
    // count as inside.
    EXPECT_FALSE(list.ContainsPoint(Point{95, 128}));
    EXPECT_FALSE(list.ContainsPixelPoint(Point{2, 4}));
    EXPECT_TRUE(list.ContainsPoint(Point{320, 400}));   // on a side
    EXPECT_TRUE(list.ContainsPoint(Point{640, 640}));   // a corner
    EXPECT_FALSE(list.ContainsPoint(Point{641, 400}));
}

TEST(BuildRowOrder, Layouts)
{
    // The order is the before entries counted down, then 0 to start - 1, then the rest upwards.
    // With before 1, start 2 and after 2 that is 2, then 0, 1, then 3, 4. A sum above 50 or a
    // negative count gives 0; the full case of 50 is traced separately below.
    struct Case {
        int32_t before, start, after;
        std::vector<int32_t> order;
        int32_t result;
    } const cases[] = {
        {2, 1, 1, {2, 1, 0, 3}, 4},
        {0, 3, 0, {0, 1, 2}, 3},
        {1, 2, 2, {2, 0, 1, 3, 4}, 5},
        {0, 0, 0, {}, 0},
        {20, 20, 11, {}, 0},
        {20, 20, 10, {}, 50},
        {-1, 3, 0, {}, 0},
        {3, -5, 0, {}, 0},
        {0, 1, -2, {}, 0},
    };
    for (const Case& c : cases) {
        // Ten places more than the 50 that may be used, all preset to -99, so a write past the
        // limit shows up.
        int32_t out[60];
        for (int32_t& v : out)
            v = -99;
        EXPECT_EQ(c.result, BuildRowOrder(c.before, c.start, c.after, out)) << c.before << c.start << c.after;
        for (size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(c.order[i], out[i]);
        if (c.result == 0) {
            EXPECT_EQ(-99, out[0]);  // nothing written
        }
        for (int32_t i = 50; i < 60; ++i)
            EXPECT_EQ(-99, out[i]);
    }
    int32_t out[50];
    ASSERT_EQ(50, BuildRowOrder(20, 20, 10, out));
    // The 20 before entries run from 39 down to 20, then 0 to 19 follow, and 40 to 49 close the
    // row.
    EXPECT_EQ(39, out[0]);
    EXPECT_EQ(20, out[19]);
    EXPECT_EQ(0, out[20]);
    EXPECT_EQ(49, out[49]);
}

TEST(QuadArrays, AspectRatio)
{
    // The ratio is 32 * height / width, cut to a whole number: 3 by 10 gives 320 / 3 = 106. A top
    // side without length gives 0 instead of a division by zero.
    struct Case {
        Quad q;
        int32_t ratio;
    } const cases[] = {
        {Box(0, 0, 10, 20), 64},
        {Box(0, 0, 10, 10), 32},
        {Box(0, 0, 20, 10), 16},
        {QuadFromPoints(Point{5, 5}, Point{5, 5}, Point{5, 700}, Point{5, 700}), 0},
        {Box(0, 0, 3, 10), 106},
    };
    for (const Case& c : cases) {
        int32_t out = -1;
        // The function returns its own output argument, so a call can be used directly as a value.
        EXPECT_EQ(&out, &QuadAspectRatio(c.q, out));
        EXPECT_EQ(c.ratio, out);
    }
}

TEST(QuadArrays, OverlapTakesTheRightHandBoxFirst)
{
    // Two 100 x 100 pixel boxes side by side: 9 % overlap is not enough, 11 % is.
    const Quad a = Box(0, 0, 100, 100);
    // The shared strip is 100 - 91 = 9 pixels wide here and 11 in the next check, which puts the
    // limit between them. Swapping the arguments changes the answer for the same pair, so callers
    // must keep the order.
    EXPECT_FALSE(QuadsOverlap(a, Box(91, 0, 191, 100)));
    EXPECT_TRUE(QuadsOverlap(a, Box(89, 0, 189, 100)));
    // The order matters: the same boxes the other way round span both.
    EXPECT_TRUE(QuadsOverlap(Box(91, 0, 191, 100), a));
    // Disjoint boxes.
    EXPECT_FALSE(QuadsOverlap(a, Box(200, 0, 300, 100)));
    // A small box wholly inside a large one.
    EXPECT_TRUE(QuadsOverlap(a, Box(40, 40, 60, 60)));
    // A plus sign: no corner inside the other box, but the centres are.
    EXPECT_TRUE(QuadsOverlap(Box(0, 100, 300, 200), Box(100, 0, 200, 300)));
}

TEST(QuadArrays, ContainmentAndSearch)
{
    const Quad outer = Box(0, 0, 100, 100);
    EXPECT_TRUE(QuadContainsQuad(outer, Box(10, 10, 20, 20)));
    EXPECT_TRUE(QuadContainsQuad(outer, outer));
    EXPECT_FALSE(QuadContainsQuad(outer, Box(90, 90, 110, 95)));
    const Quad list[3] = {Box(200, 0, 210, 10), Box(40, 40, 60, 60), Box(95, 95, 130, 130)};
    // Only the middle box lies wholly inside; the last one starts inside but reaches out to 130
    // and is not counted.
    EXPECT_EQ(1, CountQuadsInside(outer, list, 3));
    EXPECT_EQ(0, CountQuadsInside(outer, list, 0));
    EXPECT_EQ(1, FindOverlappingQuad(list, 3, Box(45, 45, 55, 55)));
    EXPECT_EQ(-1, FindOverlappingQuad(list, 3, Box(300, 300, 310, 310)));
    EXPECT_EQ(-1, FindOverlappingQuad(list, 0, Box(45, 45, 55, 55)));
}

TEST(QuadArrays, CopyAndRemove)
{
    Quad a[6];
    for (int32_t i = 0; i < 6; ++i)
        a[i] = Box(i, 0, i + 1, 1);
    Quad b[3] = {};
    EXPECT_EQ(0, CopyQuadArray(a, b, 0, 3));
    // More quads than the capacity of 3, or a negative number, are refused as a whole, and zero
    // quads count as success.
    EXPECT_EQ(1, CopyQuadArray(a, b, 4, 3));
    EXPECT_EQ(1, CopyQuadArray(a, b, -1, 3));
    // Corner 1 is tested because its x would be 32 after a copy; corner 0 of the first quad is
    // zero either way.
    EXPECT_EQ(0, b[0].corner[1].x);
    EXPECT_EQ(0, CopyQuadArray(a, b, 3, 3));
    EXPECT_EQ(a[2].corner[1], b[2].corner[1]);
    // Shifted copies onto the same array, either way.
    Quad up[6], down[6];
    for (int32_t i = 0; i < 6; ++i)
        up[i] = down[i] = a[i];
    // Moving up by one must copy from the end, or the first quad would be spread over the rest;
    // moving down must copy from the front.
    EXPECT_EQ(0, CopyQuadArray(up, up + 1, 5, 5));
    EXPECT_EQ(0, CopyQuadArray(down + 1, down, 5, 5));
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(a[i].corner[0], up[i + 1].corner[0]);
        EXPECT_EQ(a[i + 1].corner[0], down[i].corner[0]);
    }
    Quad r[4] = {Box(0, 0, 1, 1), Box(1, 0, 2, 1), Box(2, 0, 3, 1), Box(3, 0, 4, 1)};
    // The result is the new count; the later quads close up by one place, and the slot beyond the
    // new end is not cleared.
    EXPECT_EQ(3, RemoveQuadAt(r, 4, 1));
    EXPECT_EQ(Box(2, 0, 3, 1).corner[0], r[1].corner[0]);
    EXPECT_EQ(Box(3, 0, 4, 1).corner[0], r[2].corner[0]);
    EXPECT_EQ(2, RemoveQuadAt(r, 3, 2));  // the last entry: nothing moves
    EXPECT_EQ(Box(3, 0, 4, 1).corner[0], r[2].corner[0]);
}

TEST(QuadArrays, SelectKth)
{
    struct Case {
        std::vector<int32_t> values;
        int32_t k;
        int32_t result;
    } const cases[] = {
        {{5, 1, 4, 2, 3}, 2, 3}, {{5, 1, 4, 2, 3}, 0, 1}, {{5, 1, 4, 2, 3}, 4, 5}, {{7}, 0, 7},
        {{2, 1}, 0, 1}, {{2, 1}, 1, 2}, {{3, 3, 3, 1, 3}, 1, 3}, {{9, -4, 9, 0, -4, 6, 2}, 3, 2},
    };
    for (const Case& c : cases) {
        // SelectKth reorders the array it is given, so it works on a copy of the constant case.
        // Afterwards nothing before place k is larger than the result and nothing behind it is
        // smaller, though neither side need be sorted.
        std::vector<int32_t> v = c.values;
        int32_t out = -1;
        SelectKth(v.data(), static_cast<int32_t>(v.size()), c.k, out);
        EXPECT_EQ(c.result, out);
        for (int32_t i = 0; i < c.k; ++i)
            EXPECT_LE(v[i], out);
        for (size_t i = static_cast<size_t>(c.k) + 1; i < v.size(); ++i)
            EXPECT_GE(v[i], out);
    }
}

TEST(QuadArrays, CharCodeTests)
{
    CharCode one{1, {'7', 0, 0}};
    CharCode two{2, {'7', '7', 0}};
    EXPECT_EQ(1, CharCodeEquals(one, '7'));
    EXPECT_EQ(0, CharCodeEquals(one, '1'));
    // Both bytes are '7', yet the length of 2 makes the code differ from a single '7'.
    EXPECT_EQ(0, CharCodeEquals(two, '7'));
    EXPECT_EQ(0, CharCodeDiffers(one, '7'));
    EXPECT_EQ(1, CharCodeDiffers(two, '7'));
}

}  // namespace
