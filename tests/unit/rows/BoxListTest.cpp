/*
 * Checks the list of character boxes: conversion of outlines to fixed point, the limit of 50
 * entries, removal, and reads outside the list. Each entry has a box, a row quad, an area and a
 * polarity at the same index, so a removal has to shift them together. Add fills the box and the
 * row quad alike; CopyRowQuads later replaces just the row quads.
 */
#include <gtest/gtest.h>

#include "chars/OcrCharOutline.h"
#include "chars/OcrCharRow.h"
#include "rows/OcrCharBoxList.h"

using namespace Velmora::Ocr;

namespace {

// An outline whose outer contour spans x0..x1 and y0..y1 (whole pixels).
OcrCharOutline Outline(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t area, uint8_t polarity)
{
    // Two opposite corners are enough, because the box follows from the extremes of the points.
    // The area is set by hand and need not agree with it.
    OcrCharOutline o;
    o.outer.recordCodes = 0;
    o.outer.AddPoint({x0, y0});
    o.outer.AddPoint({x1, y1});
    o.outer.area = area;
    o.outer.polarity = polarity;
    return o;
}

}  // namespace

TEST(BoxList, AddConvertsTheOutlineBoxToFixedPoint)
{
    OcrCharBoxList list;
    EXPECT_EQ(list.Count(), 0);
    ASSERT_EQ(list.Add(Outline(10, 5, 19, 24, 123, 1)), 0);
    ASSERT_EQ(list.Count(), 1);
    const Quad q = list.GetQuad(0);
    EXPECT_EQ(q.start, 0);
    // Fixed point is 32 units per pixel: 10 x 32 = 320 and 5 x 32 = 160. The far corner is the
    // last pixel itself, 19 x 32 = 608, with no extra pixel added.
    EXPECT_EQ(q.corner[0], (Point{320, 160}));
    EXPECT_EQ(q.corner[1], (Point{608, 160}));
    EXPECT_EQ(q.corner[2], (Point{608, 768}));
    EXPECT_EQ(q.corner[3], (Point{320, 768}));
    EXPECT_EQ(list.rowQuads[0].corner[2], (Point{608, 768}));
    EXPECT_EQ(list.areas[0], 123);
    EXPECT_EQ(list.polarity[0], 1);
}

TEST(BoxList, HoldsFiftyAndRemovesInOrder)
{
    OcrCharBoxList list;
    // Start, area and polarity all derive from i, so an entry can be recognised after it has
    // moved.
    for (int32_t i = 0; i < OcrCharBoxList::kCapacity; ++i)
        ASSERT_EQ(list.Add(Outline(i, 0, i + 5, 9, i, static_cast<uint8_t>(i % 2))), 0);
    const OcrCharBoxList before = list;
    EXPECT_EQ(list.Add(Outline(0, 0, 1, 1, 7, 0)), 1);
    EXPECT_EQ(list.Count(), 50);
    EXPECT_EQ(list.areas[49], before.areas[49]);

    list.RemoveAt(49);  // the last: only the count drops
    EXPECT_EQ(list.Count(), 49);
    // Entry 3 moves to index 2 and entry 48 to index 47, hence the starts 3 x 32 and 48 x 32
    // below.
    list.RemoveAt(2);
    ASSERT_EQ(list.Count(), 48);
    EXPECT_EQ(list.areas[2], 3);
    EXPECT_EQ(list.polarity[2], 1);
    EXPECT_EQ(list.GetQuad(2).corner[0], (Point{3 * 32, 0}));
    EXPECT_EQ(list.rowQuads[47].corner[0], (Point{48 * 32, 0}));
    // 48 equals the count and is the first index past the end; such calls change nothing.
    for (const int32_t bad : {-1, 48, 50})
        list.RemoveAt(bad);
    EXPECT_EQ(list.Count(), 48);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

// Callers pass 0..count-1; outside the list the answer is the zero quad, never a stale entry.
TEST(BoxList, GetQuadOutsideTheListIsTheZeroQuad)
{
    OcrCharBoxList list;
    list.Add(Outline(1, 2, 30, 40, 9, 0));
    list.Add(Outline(40, 2, 60, 40, 9, 0));
    // Index 1 now equals the count, while its old box may still lie in the array.
    list.RemoveAt(1);
    for (const int32_t i : {-1, 1, 50, 1000}) {
        const Quad q = list.GetQuad(i);
        EXPECT_EQ(q.start, 0) << i;
        for (const Point& c : q.corner)
            EXPECT_EQ(c, (Point{0, 0})) << i;
    }
}

TEST(BoxList, CopyRowQuadsTakesTheRowsQuads)
{
    OcrCharBoxList list;
    list.Add(Outline(0, 0, 9, 9, 1, 0));
    list.Add(Outline(20, 0, 29, 9, 1, 0));
    OcrCharRow row;
    const Quad a = QuadFromPoints({1, 2}, {3, 4}, {5, 6}, {7, 8});
    const Quad b = QuadFromPoints({11, 12}, {13, 14}, {15, 16}, {17, 18});
    row.Append(a);
    row.Append(b);
    // A third quad makes the row longer than the list, so the copy has to stop at the list's count
    // of 2.
    row.Append(a);
    list.CopyRowQuads(row);
    EXPECT_EQ(list.rowQuads[0].corner[3], (Point{7, 8}));
    EXPECT_EQ(list.rowQuads[1].corner[0], (Point{11, 12}));
    EXPECT_EQ(list.rowQuads[2].corner[0], (Point{0, 0}));  // beyond the list: untouched
    EXPECT_EQ(list.GetQuad(1).corner[0], (Point{640, 0}));  // the boxes stay
}
