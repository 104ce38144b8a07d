/*
 * Checks quadrilaterals, whose corners are mostly given in 1/32 pixel: conversion, area, point
 * tests, scaling, distance and alignment. A quad stores four corners and a start that says which
 * of them is logical corner 0, so one shape can carry several labellings. Many cases change only
 * the start of a 10 by 10 pixel square, to show which functions follow the logical order and which
 * results do not depend on it.
 */
#include <gtest/gtest.h>

#include "TestImage.h"
#include "geometry/Quad.h"

using namespace Velmora::Ocr;
using vmrtest::TestImage;

namespace {

// The 10 x 10 pixel square at the origin, in 1/32 pixel.
const Quad kSquare = QuadFromCorners({0, 0}, {320, 320});

// The same corners labelled from another start.
Quad WithStart(const Quad& q, int32_t start)
{
    // The start is stored unreduced, so values such as 7 and -1 reach the functions under test.
    Quad r = q;
    r.start = start;
    return r;
}

}  // namespace

TEST(Quad, LogicalCornersAndConversions)
{
    const Quad q{1, {{32, 64}, {-31, 63}, {-33, -64}, {95, 0}}};
    EXPECT_EQ(QuadCorner(q, 0), (Point{-31, 63}));
    EXPECT_EQ(QuadCorner(q, 3), (Point{32, 64}));
    const Quad big = WithStart(q, 7);
    EXPECT_EQ(QuadCorner(big, 1), (Point{32, 64}));
    // Logical corner i is stored corner (start + i) modulo 4. A start of -1 must select corner 3,
    // whereas the plain C++ remainder would be -1.
    const Quad negative = WithStart(q, -1);
    EXPECT_EQ(QuadCorner(negative, 0), (Point{95, 0}));

    // The corners are written in logical order with start 0. Division truncates toward zero: -31
    // becomes 0 and -33 becomes -1.
    const Quad px = QuadToPixels(q);
    EXPECT_EQ(px.start, 0);
    EXPECT_EQ(px.corner[0], (Point{0, 1}));
    EXPECT_EQ(px.corner[1], (Point{-1, -2}));
    EXPECT_EQ(px.corner[2], (Point{2, 0}));
    EXPECT_EQ(px.corner[3], (Point{1, 2}));

    const Quad fx = QuadToFixed(Quad{2, {{1, 2}, {3, 4}, {5, 6}, {-7, 8}}});
    EXPECT_EQ(fx.start, 0);
    EXPECT_EQ(fx.corner[0], (Point{160, 192}));
    EXPECT_EQ(fx.corner[1], (Point{-224, 256}));
    EXPECT_EQ(fx.corner[2], (Point{32, 64}));

    const Quad c = QuadFromCorners({1, 2}, {5, 9});
    EXPECT_EQ(c.corner[1], (Point{5, 2}));
    EXPECT_EQ(c.corner[3], (Point{1, 9}));
    const Quad p = QuadFromPoints({1, 1}, {2, 2}, {3, 3}, {4, 4});
    EXPECT_EQ(p.start, 0);
    EXPECT_EQ(p.corner[3], (Point{4, 4}));

    Quad a = p, b = q;
    SwapQuads(a, b);
    EXPECT_EQ(a.start, 1);
    EXPECT_EQ(b.corner[2], (Point{3, 3}));

    EXPECT_EQ(QuadCentre(kSquare), (Point{160, 160}));
    // The sum -5 over 4 truncates to -1; the next case needs a sum wider than 32 bits.
    EXPECT_EQ(QuadCentre(Quad{0, {{-1, -1}, {-1, -1}, {-1, -1}, {-2, -2}}}), (Point{-1, -1}));
    EXPECT_EQ(QuadCentre(Quad{0, {{INT32_MAX, 0}, {INT32_MAX, 0}, {INT32_MAX, 0}, {INT32_MAX, 0}}}),
              (Point{INT32_MAX, 0}));
}

TEST(Quad, AreaFromTruncatedRoots)
{
    struct Case {
        Quad q;
        int32_t status, area;
    };
    // The square gives 98, not 100: its diagonal 14.14 is cut to 14 and the distance 7.07 of the
    // other two corners to 7, so 14 * (7 + 7) / 2 = 98. A failure leaves area at -5.
    const Case cases[] = {
        {kSquare, 0, 98},
        {WithStart(kSquare, 2), 0, 98},
        {QuadFromCorners({0, 0}, {640, 320}), 0, 176},  // roots 8, 8 and 22
        {Quad{0, {{0, 0}, {320, 0}, {0, 0}, {0, 320}}}, 1, -5},  // diagonal of no length
    };
    for (const Case& c : cases) {
        int32_t area = -5;
        EXPECT_EQ(QuadArea(c.q, area), c.status);
        EXPECT_EQ(area, c.area);
    }
}

TEST(Quad, PointInQuadBothWays)
{
    // A slanted box: the line tests and the triangle tests agree inside and outside.
    const Quad slanted{0, {{0, 0}, {640, 64}, {600, 400}, {-40, 336}}};
    struct Case {
        Point p;
        bool inside;
    };
    // (-30, 10) and (300, 390) lie inside the bounding box but outside the slanted sides, so a box
    // test alone would accept them.
    const Case cases[] = {
        {{300, 200}, true}, {{10, 10}, true},   {{600, 300}, true},   {{-30, 10}, false},
        {{700, 200}, false}, {{300, -10}, false}, {{300, 390}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PointInQuad(slanted, c.p), c.inside) << c.p.x << "," << c.p.y;
        EXPECT_EQ(PointInQuadByTriangles(slanted, c.p), c.inside) << c.p.x << "," << c.p.y;
    }
    // Corners and sides count as inside for the triangle test.
    EXPECT_TRUE(PointInQuadByTriangles(kSquare, {0, 0}));
    EXPECT_TRUE(PointInQuadByTriangles(kSquare, {320, 160}));
    EXPECT_TRUE(PointInQuadCorners({160, 0}, {0, 0}, {320, 0}, {320, 320}, {0, 320}));
    // A quad with coinciding corners contains nothing by the line test.
    EXPECT_FALSE(PointInQuad(Quad{0, {{0, 0}, {0, 0}, {320, 320}, {0, 320}}}, {10, 100}));
    // The line test is independent of the labelling start.
    const Quad relabelled = WithStart(kSquare, 3);
    EXPECT_TRUE(PointInQuad(relabelled, {100, 100}));
    EXPECT_FALSE(PointInQuad(relabelled, {100, 400}));
}

TEST(Quad, InImageScaleAndDistance)
{
    TestImage img(10, 10);
    // Ten pixels cover 0..319, so 320 is already out. So is -1, although truncating it to a pixel
    // would give 0.
    EXPECT_TRUE(QuadInImage(QuadFromCorners({0, 0}, {319, 319})));
    EXPECT_FALSE(QuadInImage(kSquare));
    EXPECT_FALSE(QuadInImage(QuadFromCorners({-1, 0}, {100, 100})));

    Quad q = kSquare;
    // Factors are in 1/32: 64 doubles the distance from the centre for logical corners 0 and 2,
    // and 32 keeps corners 1 and 3. Corner 0 moves to 160 - 2 * 160 = -160.
    ScaleQuadAboutCentre(q, 64, 32);
    EXPECT_EQ(q.corner[0], (Point{-160, -160}));
    EXPECT_EQ(q.corner[1], (Point{320, 0}));
    EXPECT_EQ(q.corner[2], (Point{480, 480}));
    EXPECT_EQ(q.corner[3], (Point{0, 320}));
    Quad r = WithStart(kSquare, 1);
    ScaleQuadAboutCentre(r, 16, 32);  // logical corners 0 and 2 are stored corners 1 and 3
    EXPECT_EQ(r.corner[0], (Point{0, 0}));
    EXPECT_EQ(r.corner[1], (Point{240, 80}));
    EXPECT_EQ(r.corner[3], (Point{80, 240}));

    struct Case {
        Point p;
        int32_t distance;
    };
    // Distances run to the nearest side, in squared pixels, from inside and outside alike. (-64,
    // -64) is nearest to a corner: 2 * 2 + 2 * 2 = 8.
    const Case cases[] = {
        {{64, 160}, 4},  {{160, 160}, 25}, {{-64, -64}, 8}, {{160, 480}, 25}, {{320, 100}, 0},
    };
    for (const Case& c : cases) {
        int32_t d = -1;
        EXPECT_EQ(PointQuadDistanceSquared(kSquare, c.p, d), 0);
        EXPECT_EQ(d, c.distance) << c.p.x << "," << c.p.y;
    }
    int32_t d = -1;
    EXPECT_EQ(PointQuadDistanceSquared(Quad{0, {{0, 0}, {0, 0}, {320, 320}, {0, 320}}}, {5, 5}, d), 1);
    EXPECT_EQ(d, -1);
}

TEST(Quad, AlignStartFollowsTheSideDirections)
{
    for (int32_t shift = 0; shift < 4; ++shift) {
        Quad copy = WithStart(kSquare, shift);
        AlignQuadStart(kSquare, copy);
        EXPECT_EQ(copy.start % 4, 0) << shift;
        // The shift is added without reduction: start 1 becomes 1 + 3 = 4, which selects the same
        // corners as 0.
        EXPECT_EQ(copy.start, shift == 0 ? 0 : 4) << shift;
    }
    // A box of the same corners labelled the other way round keeps the best matching shift.
    Quad mirrored = QuadFromPoints(kSquare.corner[0], kSquare.corner[3], kSquare.corner[2], kSquare.corner[1]);
    // At start 0 each side is at right angles to its counterpart; at start 1 two sides agree and
    // two oppose. The start stays 0.
    AlignQuadStart(kSquare, mirrored);
    EXPECT_EQ(mirrored.start, 0);
    // No expectation is attached to drawing; both calls only have to return.
    DrawQuad(kSquare);
    DrawQuadFixed(kSquare);
}
