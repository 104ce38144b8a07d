#include <gtest/gtest.h>

#include "chars/OcrCharRow.h"
#include "chars/QuadFunctions.h"

namespace {

using namespace Velmora::Ocr;

Quad Box(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return QuadToFixed(QuadFromCorners(Point{x0, y0}, Point{x1, y1}));
}

// A 10 x 20 pixel box centred on c (1/32 pixel).
Quad BoxAt(Point c)
{
    return QuadFromCorners(Point{c.x - 160, c.y - 320}, Point{c.x + 160, c.y + 320});
}

bool SameQuad(const Quad& a, const Quad& b)
{
    if (a.start != b.start)
        return false;
    for (int32_t k = 0; k < 4; ++k)
        if (!(a.corner[k] == b.corner[k]))
            return false;
    return true;
}

// A two-box row whose tilt (1/32 degree) lies in lo..hi, found by moving the second centre
// (the angle steps are coarser than 1/32 degree, so not every value occurs).
bool RowWithTilt(int32_t lo, int32_t hi, OcrCharRow& row, int32_t& tilt)
{
    for (int32_t length = 320; length < 6400; length += 160) {
        for (int32_t dy = -2000; dy <= 2000; ++dy) {
            row.Clear();
            row.Append(BoxAt(Point{0, 0}));
            row.Append(BoxAt(Point{length, dy}));
            if (row.TiltAngle(tilt) == 0 && tilt >= lo && tilt <= hi)
                return true;
        }
    }
    return false;
}

TEST(RowReshape, DeskewRoundsTheTiltToWholeDegrees)
{
    struct Case {
        int32_t lo, hi;   // tilt range
        int32_t degrees;  // the turn of every quad, against the tilt
    } const cases[] = {{1, 15, 0}, {16, 31, 1}, {33, 47, 1}, {48, 60, 2}, {-47, -33, -1}, {-60, -48, -2}};
    for (const Case& c : cases) {
        OcrCharRow row;
        int32_t tilt = 0;
        ASSERT_TRUE(RowWithTilt(c.lo, c.hi, row, tilt)) << c.lo;
        const Quad q0 = row.chars[0];
        const Quad q1 = row.chars[1];
        row.Deskew();
        Quad e0 = q0, e1 = q1;
        RotateQuad(e0, -c.degrees);
        RotateQuad(e1, -c.degrees);
        EXPECT_TRUE(SameQuad(e0, row.chars[0])) << tilt;
        EXPECT_TRUE(SameQuad(e1, row.chars[1])) << tilt;
    }
    OcrCharRow level;
    for (int32_t i = 0; i < 3; ++i)
        level.Append(Box(i * 14, 0, i * 14 + 10, 20));
    const OcrCharRow before = level;
    level.Deskew();
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(SameQuad(before.chars[i], level.chars[i]));
    // Turning with the row: a box of a row running down to the right gets its top edge going down.
    OcrCharRow down;
    int32_t tilt = 0;
    ASSERT_TRUE(RowWithTilt(300, 340, down, tilt));  // about 10 degrees
    down.Deskew();
    const Point top = QuadCorner(down.chars[0], 1) - QuadCorner(down.chars[0], 0);
    EXPECT_GT(top.y, 0);
}

TEST(RowReshape, RotateQuadTurnsAboutTheCentre)
{
    Quad q = Box(0, 0, 20, 10);
    const Point c = QuadCentre(q);
    RotateQuad(q, 90);
    EXPECT_EQ(c, QuadCentre(q));
    // A positive turn is counter-clockwise on the screen: the top edge now points up.
    const Point top = QuadCorner(q, 1) - QuadCorner(q, 0);
    EXPECT_EQ(0, top.x);
    EXPECT_EQ(-640, top.y);
}

TEST(RowReshape, RotateToLocalDirection)
{
    OcrCharRow two;
    two.Append(Box(0, 0, 10, 20));
    two.Append(Box(20, 10, 30, 30));
    const OcrCharRow before = two;
    two.RotateToLocalDirection();
    EXPECT_TRUE(SameQuad(before.chars[1], two.chars[1]));

    // Centres on a line rising 45 degrees to the right: every box turns by 45.
    OcrCharRow row;
    for (int32_t i = 0; i < 4; ++i)
        row.Append(BoxAt(Point{i * 640, -i * 640}));
    const OcrCharRow start = row;
    row.RotateToLocalDirection();
    for (int32_t i = 0; i < 4; ++i) {
        Quad e = start.chars[i];
        RotateQuad(e, 45);
        EXPECT_TRUE(SameQuad(e, row.chars[i])) << i;
    }
}

TEST(RowReshape, Reverse)
{
    OcrCharRow row;
    for (int32_t i = 0; i < 5; ++i) {
        row.Append(Box(i * 14, 0, i * 14 + 10, 20));
        row.lineFlagA[i] = static_cast<uint8_t>(i + 1);
    }
    const OcrCharRow before = row;
    row.Reverse(0);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(SameQuad(before.chars[4 - i], row.chars[i]));
        EXPECT_EQ(i + 1, row.lineFlagA[i]);  // the flags stay
    }
    row = before;
    row.Reverse(1);
    EXPECT_EQ(2, row.chars[0].start);
    EXPECT_EQ(QuadCorner(before.chars[4], 2), QuadCorner(row.chars[0], 0));
    row.Reverse(1);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(4, row.chars[i].start);
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_EQ(QuadCorner(before.chars[i], k), QuadCorner(row.chars[i], k));
    }
}

TEST(RowReshape, RecentreMisplaced)
{
    OcrCharRow row;
    for (int32_t i = 0; i < 3; ++i)
        row.Append(Box(i * 20, 0, i * 20 + 10, 20));
    row.UpdateGeometry();
    row.chars[1] = Box(20, 30, 30, 50);  // pushed down off its neighbours' midpoint
    row.RecentreMisplaced();
    EXPECT_TRUE(SameQuad(Box(20, 0, 30, 20), row.chars[1]));
    // A box still holding the midpoint stays.
    row.chars[1] = Box(21, 2, 31, 22);
    row.RecentreMisplaced();
    EXPECT_TRUE(SameQuad(Box(21, 2, 31, 22), row.chars[1]));
    OcrCharRow two;
    two.Append(Box(0, 0, 10, 20));
    two.Append(Box(50, 50, 60, 70));
    two.RecentreMisplaced();
    EXPECT_TRUE(SameQuad(Box(50, 50, 60, 70), two.chars[1]));
}

TEST(QuadFunctions, BetweenCellsAndInsets)
{
    const Quad previous = Box(0, 0, 10, 20);
    const Quad next = Box(14, 2, 24, 18);
    Quad gap;
    QuadBetween(next, previous, gap);
    EXPECT_EQ((Point{320, 0}), gap.corner[0]);
    EXPECT_EQ((Point{448, 64}), gap.corner[1]);
    EXPECT_EQ((Point{448, 576}), gap.corner[2]);
    EXPECT_EQ((Point{320, 640}), gap.corner[3]);

    const Quad row = Box(0, 0, 40, 20);
    Quad cell;
    ScaleQuadSide(row, cell, 1, 0, 1);
    EXPECT_TRUE(SameQuad(row, cell));
    ScaleQuadSide(row, cell, 1, 1, 4);  // second of four columns
    EXPECT_TRUE(SameQuad(Box(10, 0, 20, 20), cell));
    ScaleQuadSide(row, cell, 0, 1, 2);  // lower of two bands
    EXPECT_TRUE(SameQuad(Box(0, 10, 40, 20), cell));

    Quad inset;
    InsetQuad(1, row, inset);
    EXPECT_TRUE(SameQuad(Box(4, 0, 36, 20), inset));
    InsetQuad(0, row, inset);
    EXPECT_TRUE(SameQuad(Box(0, 2, 40, 18), inset));
}

TEST(QuadFunctions, GapTakesNextThenPrevious)
{
    // Previous 10 x 20 pixels, next 10 x 10 pixels lower and 4 pixels to the right: the gaps from
    // either side differ, so the argument order shows.
    const Quad previous = Box(0, 0, 10, 20);
    const Quad next = Box(14, 5, 24, 15);
    EXPECT_EQ(16, QuadGap(next, previous));    // next's corner 0 to previous's right side
    EXPECT_EQ(196, QuadGap(previous, next));   // the same boxes taken the other way round
    const Quad wide = Box(17, 0, 30, 20);
    EXPECT_EQ(49, QuadGap(wide, previous));
    Quad flat = Box(14, 5, 24, 15);
    flat.corner[1] = flat.corner[0];  // a side without length
    EXPECT_EQ(-1, QuadGap(flat, previous));
}

TEST(QuadFunctions, SideLengths)
{
    Quad q = QuadFromPoints(Point{0, 0}, Point{96, 128}, Point{96, 768}, Point{0, 640});
    EXPECT_EQ(640, QuadSideLength(q));
    EXPECT_EQ(128, QuadTopLength(q));
    int32_t v = 0;
    EXPECT_EQ(160, QuadEuclideanTopLength(q, v));
    EXPECT_EQ(640, QuadEuclideanSideLength(q, v));
}

TEST(QuadFunctions, EdgesAndBackToTheQuad)
{
    const Quad quads[] = {Box(3, 5, 13, 25), QuadFromPoints(Point{0, 0}, Point{320, 40}, Point{300, 700}, Point{-20, 660})};
    for (const Quad& q : quads) {
        Line edges[4];
        QuadEdges(q, edges);
        for (const Line& e : edges)
            EXPECT_NE(2, e.kind);
        Quad back;
        ASSERT_EQ(0, QuadFromLines(edges[0], edges[1], edges[2], edges[3], back));
        for (int32_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(QuadCorner(q, k).x, back.corner[k].x, 1);
            EXPECT_NEAR(QuadCorner(q, k).y, back.corner[k].y, 1);
        }
    }
    Quad degenerate = Box(0, 0, 10, 10);
    degenerate.corner[2] = degenerate.corner[1];
    Line edges[4];
    QuadEdges(degenerate, edges);
    for (const Line& e : edges)
        EXPECT_EQ(2, e.kind);
    // Parallel opposite lines meet nowhere: every coordinate -32.
    Line top, bottom, left, right;
    Line::FromPoints(Point{0, 0}, Point{320, 0}, top);
    Line::FromPoints(Point{0, 640}, Point{320, 640}, bottom);
    Line::FromPoints(Point{0, 0}, Point{0, 640}, left);
    Quad out;
    EXPECT_EQ(1, QuadFromLines(top, bottom, bottom, left, out));
    for (const Point& c : out.corner)
        EXPECT_EQ((Point{-32, -32}), c);
    (void)right;
}

TEST(QuadFunctions, SortWithIndexByWidth)
{
    OcrCharRow row;
    const int32_t widths[5] = {10, 14, 10, 8, 14};
    int32_t x = 0;
    for (int32_t w : widths) {
        row.Append(Box(x, 0, x + w, 20));
        x += 20;
    }
    int32_t out[50] = {};
    ASSERT_EQ(5, SortWithIndex(out, row, 0, 50));  // n beyond the row gives the row's count
    const int32_t expected[5] = {4, 1, 2, 0, 3};     // the later first among equal widths
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], out[i]);
    ASSERT_EQ(2, SortWithIndex(out, row, 3, 10));   // from a later first index to the row's end
    EXPECT_EQ(4, out[0]);
    EXPECT_EQ(3, out[1]);
    out[0] = -7;
    EXPECT_EQ(0, SortWithIndex(out, row, 5, 3));    // past the last character
    EXPECT_EQ(0, SortWithIndex(out, row, -1, 3));
    EXPECT_EQ(-7, out[0]);
}

}  // namespace
