/*
 * Checks the point and vector helpers, whose integer coordinates count 1/32 of a pixel, so 32 is
 * one pixel and products are divided by 32 again. Many expected values pin down truncation toward
 * zero, saturation and what happens to the output on failure. The functions that read or clip
 * against an image take no image argument: constructing a TestImage supplies it for the rest of
 * the test. Functions with a status return 0 on success and 1 when there is no answer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestImage.h"
#include "geometry/Point.h"

using namespace Velmora::Ocr;
using vmrtest::TestImage;

TEST(Point, RotateExtendAndNorm)
{
    struct Rot {
        Point v;
        int32_t angle;
        Point expected;
    };
    // A positive angle turns the x axis toward the y axis, and angles past a full turn wrap, so
    // 450 acts as 90. For {-64, 0} by 30 the exact x is -55.4, which becomes -55.
    const Rot rotations[] = {
        {{32, 0}, 90, {0, 32}},   {{32, 0}, -90, {0, -32}}, {{32, 0}, 0, {32, 0}},
        {{32, 0}, 180, {-32, 0}}, {{-64, 0}, 30, {-55, -32}}, {{64, 64}, 450, {-64, 64}},
    };
    for (const Rot& r : rotations)
        EXPECT_EQ(RotateVector(r.v, r.angle), r.expected) << r.v.x << "," << r.v.y << " by " << r.angle;

    EXPECT_EQ(MaxNorm({-5, 3}), 5);
    EXPECT_EQ(MaxNorm({2, -7}), 7);

    struct Ext {
        Point v;
        int32_t len;
        Point expected;
    };
    // The length applies to the larger component, not to the Euclidean length, and the other one
    // scales along: {-10, 40} to 64 gives y = 64 and x = -10 * 64 / 40 = -16. A negative length
    // reverses the direction.
    const Ext extensions[] = {
        {{64, 32}, 320, {320, 160}}, {{64, 32}, -320, {-320, -160}}, {{32, 32}, 320, {320, 320}},
        {{-10, 40}, 64, {-16, 64}},  {{-64, -32}, 32, {-32, -16}},   {{0, -5}, 32, {0, -32}},
    };
    for (const Ext& e : extensions) {
        Point out{7, 7};
        EXPECT_EQ(ExtendAlongDirection(e.v, e.len, out), 0);
        EXPECT_EQ(out, e.expected) << e.v.x << "," << e.v.y;
    }
    Point out{7, 7};
    // A zero vector has no direction, so the call fails and sets the output to zero instead of
    // leaving the old {7, 7}.
    EXPECT_EQ(ExtendAlongDirection({0, 0}, 32, out), 1);
    EXPECT_EQ(out, (Point{0, 0}));
}

TEST(Point, LengthsAndProducts)
{
    // The squared length is kept in 1/32 units too: (320 * 320 + 240 * 240) / 32 = 5000, and the
    // root of 5000 * 32 is 400.
    EXPECT_EQ(VectorLength({320, 240}), 400);
    EXPECT_EQ(VectorLength({-320, 240}), 400);
    EXPECT_EQ(VectorLength({1, 1}), 0);  // (1 + 1) / 32 truncates to 0 before the root
    // Lengths past the 32-bit range saturate instead of wrapping to a negative length.
    EXPECT_EQ(VectorLength({INT32_MAX, 0}), INT32_MAX);  // the root lands exactly on 2^31 - 1
    // Each square is 2^62 and their sum 2^63, one more than a signed 64-bit integer holds.
    EXPECT_EQ(VectorLength({INT32_MIN, INT32_MIN}), INT32_MAX);
    EXPECT_EQ(VectorLength({INT32_MAX, -(1 << 30)}), INT32_MAX);
    EXPECT_EQ(VectorLengthSquared({-32, 64}), 160);
    EXPECT_EQ(PointDistanceSquared({0, 0}, {-40, 0}), 50);
    // The difference of the x values is 2^32 - 1, beyond 32-bit signed range, and its square needs
    // unsigned 64 bits until the division by 32.
    EXPECT_EQ(PointDistanceSquared({INT32_MIN, 0}, {INT32_MAX, 0}),
              static_cast<int64_t>((static_cast<uint64_t>(UINT32_MAX) * UINT32_MAX) / 32));
    EXPECT_EQ(CrossProduct({32, 0}, {0, 32}), 32);
    EXPECT_EQ(CrossProduct({-1, 33}, {33, 1}), -34);  // FixedMul(-1, 1) = 0, FixedMul(33, 33) = 34
    Point p{-33, 64};
    // The factor is in 1/32 units as well, so 16 halves the point: -33 * 16 / 32 = -16.5 becomes
    // -16, where rounding down would give -17.
    ScalePoint(p, 16);
    EXPECT_EQ(p, (Point{-16, 32}));
}

TEST(Point, LineIntersectionAndDirectionStep)
{
    Point out{5, 5};
    // Parallel lines have no crossing; the call fails and the output keeps its old value.
    EXPECT_EQ(LineIntersection({0, 0}, {320, 0}, {0, 32}, {320, 32}, out), 1);
    EXPECT_EQ(out, (Point{5, 5}));
    EXPECT_EQ(LineIntersection({0, 0}, {320, 320}, {0, 320}, {320, 0}, out), 0);
    EXPECT_EQ(out, (Point{160, 160}));
    // Lines meeting at a point that is not on the lattice: each coordinate truncates once.
    EXPECT_EQ(LineIntersection({0, 0}, {3, 1}, {1, 0}, {1, 5}, out), 0);
    EXPECT_EQ(out, (Point{1, 0}));
    // The mirrored case separates truncation from rounding down: y is -1/3 at the crossing and
    // must become 0, not -1.
    EXPECT_EQ(LineIntersection({0, 0}, {-3, -1}, {-1, 0}, {-1, 5}, out), 0);
    EXPECT_EQ(out, (Point{-1, 0}));

    Point step{9, 9};
    // The result is a point on the way from the first point to the second, here 16/32 of it. The
    // next cases show that 0 gives the first point and 96 of 96 the second.
    EXPECT_EQ(DirectionStep({0, 0}, {320, 640}, 16, 32, step), 0);
    EXPECT_EQ(step, (Point{160, 320}));
    EXPECT_EQ(DirectionStep({-64, 32}, {320, 640}, 0, 96, step), 0);
    EXPECT_EQ(step, (Point{-64, 32}));
    EXPECT_EQ(DirectionStep({-64, 32}, {320, 640}, 96, 96, step), 0);
    EXPECT_EQ(step, (Point{320, 640}));
    // A total of 0 would divide by zero, so the call fails and the previous result stays.
    EXPECT_EQ(DirectionStep({0, 0}, {320, 640}, 0, 0, step), 1);
    EXPECT_EQ(step, (Point{320, 640}));

    Point pts[5] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
    ReversePoints(pts, 5);
    EXPECT_EQ(pts[0], (Point{5, 5}));
    EXPECT_EQ(pts[2], (Point{3, 3}));
    EXPECT_EQ(pts[4], (Point{1, 1}));
    // A count of zero or less and a null array are accepted and change nothing.
    ReversePoints(pts, 0);
    ReversePoints(pts, -3);
    ReversePoints(nullptr, 4);
    EXPECT_EQ(pts[0], (Point{5, 5}));
}

TEST(Point, AnglesBetweenVectors)
{
    struct Case {
        Point a, b;
        int32_t angle;
    };
    // Angles are in 1/32 degree, so a right angle is 90 * 32 = 2880. A zero vector gives 0, and so
    // does {1, 1}, whose length truncates to 0.
    const Case cases[] = {
        {{320, 0}, {0, 320}, 2880},    {{320, 0}, {-320, 0}, 5760}, {{320, 0}, {320, 0}, 0},
        {{320, 0}, {320, 320}, 1440},  {{0, 0}, {320, 0}, 0},       {{1, 1}, {320, 0}, 0},
        // Truncated squares push the cosine past 1: the angle is clamped, not undefined.
        {{5, 5}, {100, 100}, 0},       {{5, 5}, {-100, -100}, 5760},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VectorAngle(c.a, c.b), c.angle) << c.a.x << "," << c.a.y << " / " << c.b.x << "," << c.b.y;

    // Angles truncated from the arc cosine, with the untruncated value: a runtime whose acos is
    // off by more than the margin shifts one of them. Exact angles land just above the integer
    // because the degree conversion divides by 3.14159265 rather than pi.
    const Case runtime[] = {
        {{320, 0}, {320, 320}, 1440},       // 1440.000002
        {{320, 0}, {-320, 320}, 4320},      // 4320.000005
        {{320, 0}, {277, 160}, 959},        // 959.979307
        {{320, 0}, {160, 277}, 1919},       // 1919.503418
        {{96, 128}, {128, 96}, 520},        // 520.326551
        {{96, 128}, {-128, 96}, 2880},      // 2880.000003
        {{3200, 0}, {3200, 57}, 32},        // 32.569615
        {{640, 0}, {640, 11}, 28},          // 28.066892
        {{-480, -640}, {640, 480}, 5239},   // 5239.673455
        {{1000, -1000}, {-999, 1001}, 5760},  // 5760.000007
        {{32, 0}, {31, 8}, 459},            // 459.568371
        {{12345, 678}, {-910, 11121}, 2929},  // 2929.098732
        {{2048, 1024}, {1024, 2048}, 1179},   // 1179.836726
        {{500, 866}, {1000, 0}, 1919},        // 1919.966127
    };
    // These values include the truncation of the squared lengths, so they can differ from the
    // exact angle. For {640, 11} the squared length 12803.78 becomes 12803, which gives 28.07
    // where the exact angle is about 31.5.
    for (const Case& c : runtime)
        EXPECT_EQ(VectorAngle(c.a, c.b), c.angle) << c.a.x << "," << c.a.y << " / " << c.b.x << "," << c.b.y;

    struct Within {
        Point a, b;
        int32_t angle;
        bool within;
    };
    // The limit is in whole degrees and is strict: a right angle passes at 91 but not at 90, and
    // equal vectors fail at 0. The sign of the limit does not matter, and a zero vector is never
    // within the limit tried here.
    const Within within[] = {
        {{32, 0}, {32, 2}, 5, true},    {{32, 0}, {32, 0}, 0, false}, {{32, 0}, {32, 0}, 1, true},
        {{32, 0}, {-32, 0}, 90, false}, {{32, 0}, {-32, 0}, 180, false}, {{32, 0}, {0, 32}, 91, true},
        {{32, 0}, {0, 32}, 90, false},  {{0, 0}, {32, 0}, 90, false},  {{32, 0}, {32, 2}, -5, true},
    };
    for (const Within& w : within)
        EXPECT_EQ(VectorsWithinAngle(w.a, w.b, w.angle), w.within) << w.angle;
}

TEST(Point, ImageTests)
{
    TestImage img(100, 50);
    struct Case {
        Point p;
        bool inside;
    };
    // The 100 x 50 image covers x 0..3199 and y 0..1599. Points such as {-31, -31} show why the
    // sign matters: dividing by 32 toward zero would turn them into pixel 0.
    const Case cases[] = {
        {{0, 0}, true},       {{3199, 1599}, true}, {{3200, 0}, false}, {{0, 1600}, false},
        {{-1, 0}, false},     {{0, -1}, false},     {{-31, -31}, false}, {{1600, 800}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointInImage(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(Point, ClipSegmentKeepsInnerEndsAndClipsTheLine)
{
    TestImage img(100, 50);
    Point a{320, 320}, b{640, 960};
    EXPECT_EQ(ClipSegment(a, b), 0);
    EXPECT_EQ(a, (Point{320, 320}));
    EXPECT_EQ(b, (Point{640, 960}));

    a = {-320, 320};
    b = {6400, 320};
    EXPECT_EQ(ClipSegment(a, b), 0);
    EXPECT_EQ(a, (Point{0, 320}));
    // The right border lies on the last pixel, 99 * 32 = 3168, not on the last coordinate 3199
    // that PointInImage still accepts. The lower border is 49 * 32 = 1568 in the same way.
    EXPECT_EQ(b, (Point{3168, 320}));

    // One end inside: only the outer end moves, to the crossing nearer to it.
    a = {320, 320};
    b = {320, 9000};
    EXPECT_EQ(ClipSegment(a, b), 0);
    EXPECT_EQ(a, (Point{320, 320}));
    EXPECT_EQ(b, (Point{320, 1568}));

    // The line, not the segment, is clipped: both ends on one side still give the chord.
    a = {-640, 100};
    b = {-320, 100};
    EXPECT_EQ(ClipSegment(a, b), 0);
    EXPECT_EQ(a, (Point{0, 100}));
    EXPECT_EQ(b, (Point{3168, 100}));

    // A diagonal through a corner region: crossings on several borders, farthest pair kept.
    a = {-32, -32};
    b = {6400, 6400};
    // On the line y = x the right border would be met at y = 3168, below the image, so that
    // crossing does not count and the lower border gives the end.
    EXPECT_EQ(ClipSegment(a, b), 0);
    EXPECT_EQ(a, (Point{0, 0}));
    EXPECT_EQ(b, (Point{1568, 1568}));

    // A line that misses the image changes nothing.
    a = {-320, -320};
    b = {320, -640};
    // This line passes x = 0 at y = -480 and falls further from there, so it meets no border
    // within the image.
    EXPECT_EQ(ClipSegment(a, b), 1);
    EXPECT_EQ(a, (Point{-320, -320}));
    EXPECT_EQ(b, (Point{320, -640}));

    // This variant takes whole pixels, so the right end becomes column 99 instead of 3168.
    Point pa{-10, 10}, pb{200, 10};
    EXPECT_EQ(ClipSegmentPixels(pa, pb), 0);
    EXPECT_EQ(pa, (Point{0, 10}));
    EXPECT_EQ(pb, (Point{99, 10}));
    pa = {-10, -10};
    pb = {-5, -20};
    EXPECT_EQ(ClipSegmentPixels(pa, pb), 1);
    EXPECT_EQ(pa, (Point{-10, -10}));
}

TEST(Point, ClipSegmentWithoutImageFails)
{
    Point a{-32, 0}, b{320, 0};
    // No TestImage exists here, so there is nothing to clip against or read from. Clipping fails,
    // no point is inside and the samples are 0.
    EXPECT_EQ(ClipSegment(a, b), 1);
    EXPECT_FALSE(PointInImage({0, 0}));
    EXPECT_EQ(SampleBilinear({0, 0}), 0);
    EXPECT_EQ(EdgeContrastAt(0, 0), 0);
}

TEST(Point, SampleBilinearInterpolatesAndReadsZeroOutside)
{
    // The pixel value holds the column in its tens and the row in its units, so a wrong neighbour
    // shows in the result.
    TestImage img(4, 3, [](int32_t x, int32_t y) { return static_cast<uint8_t>(10 * x + y); });
    struct Case {
        Point p;
        int32_t value;
    };
    // {16, 16} averages 0, 10, 1 and 11 to 5.5 and truncates to 5. {8, 24} lies at a quarter in x
    // and three quarters in y, so 2.5 + 0.75 gives 3. In the last column, x = 104 is pixel 3.25
    // and reads column 3, while 116 is 3.625, rounds to column 4 and reads 0.
    const Case cases[] = {
        {{0, 0}, 0},       {{32, 32}, 11},    {{16, 16}, 5},     {{48, 0}, 15},
        {{8, 24}, 3},
        // Less than one pixel left of or above the image is outside, not extrapolated.
        {{-16, 16}, 0},    {{-1, 0}, 0},      {{16, -16}, 0},    {{-31, -31}, 0},
        // Last column and row: the nearest pixel, 0 when rounding leaves the image.
        {{104, 32}, 31},   {{116, 32}, 0},    {{32, 72}, 12},    {{32, 80}, 0},
        {{128, 0}, 0},     {{0, 96}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SampleBilinear(c.p), c.value) << c.p.x << "," << c.p.y;
}

TEST(Point, SampleBilinearReadsThroughTheElement)
{
    TestImage img(8, 8, [](int32_t x, int32_t y) { return static_cast<uint8_t>(x == 4 && y == 4 ? 0 : 200); });
    SmallKernel k;
    SmallKernel::MakeShape(2, 0, 2, k);  // 3 x 3 minimum
    FilteredImage::SetKernel(img.image(), k);
    // The minimum spreads the one dark pixel at (4, 4) over columns and rows 3 to 5, so (3, 3)
    // reads 0. At x = 5.5 the sample lies halfway between the filtered values 0 and 200.
    EXPECT_EQ(SampleBilinear({3 * 32, 3 * 32}), 0);
    EXPECT_EQ(SampleBilinear({5 * 32 + 16, 5 * 32}), 100);
}

TEST(Point, EdgeContrastSharpensAcrossTheStrongestGradient)
{
    struct Case {
        uint8_t cells[9];
        int32_t value;
    };
    // In the first block the centre stands 100 above its left column and comes out 100 higher. A
    // flat block keeps its value, and the last two end at the byte limits 255 and 0.
    const Case cases[] = {
        {{0, 100, 100, 0, 100, 100, 0, 100, 100}, 200},
        {{50, 50, 50, 50, 50, 50, 50, 50, 50}, 50},
        {{0, 0, 0, 0, 255, 0, 0, 0, 0}, 255},
        {{255, 255, 255, 255, 0, 255, 255, 255, 255}, 0},
    };
    for (const Case& c : cases) {
        TestImage img(3, 3, [&c](int32_t x, int32_t y) { return c.cells[y * 3 + x]; });
        EXPECT_EQ(EdgeContrastAt(1, 1), c.value);
        // The outermost pixels are returned as they are.
        EXPECT_EQ(EdgeContrastAt(0, 1), c.cells[3]);
        EXPECT_EQ(EdgeContrastAt(2, 2), c.cells[8]);
        EXPECT_EQ(EdgeContrastAt(3, 1), 0);
        EXPECT_EQ(EdgeContrastAt(-1, -1), 0);
    }
}

TEST(Point, TrianglesAcceptClockwiseCornersAndTheirBoundary)
{
    const Point c0{0, 0}, c1{320, 0}, c2{320, 320}, c3{0, 320};
    struct Case {
        Point p;
        bool lower;  // in triangle c0, c3, c2
        bool upper;  // in triangle c2, c1, c0
    };
    // The two triangles split a square along the diagonal from c0 to c2. Points on that diagonal
    // belong to both, and one unit outside an edge, as in {-1, 160}, is already rejected.
    const Case cases[] = {
        {{100, 200}, true, false}, {{200, 100}, false, true}, {{0, 0}, true, true},
        {{160, 160}, true, true},  {{0, 160}, true, false},   {{320, 320}, true, true},
        {{-1, 160}, false, false}, {{160, 321}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PointInTriangle(c.p, c0, c3, c2), c.lower) << c.p.x << "," << c.p.y;
        EXPECT_EQ(PointInTriangle(c.p, c2, c1, c0), c.upper) << c.p.x << "," << c.p.y;
    }
    // Counter-clockwise corners accept no interior point.
    EXPECT_FALSE(PointInTriangle({100, 200}, c0, c2, c3));
}

TEST(Point, FloatPoints)
{
    // Conversion multiplies by 32 and truncates toward zero: -1.99 * 32 = -63.68 becomes -63.
    EXPECT_EQ(PointFToFixed({1.5f, -1.99f}), (Point{48, -63}));
    EXPECT_EQ(PointFToFixed({-0.01f, 0.0f}), (Point{0, 0}));
    // Converting a float beyond the integer range is undefined in C++, so such values must be
    // limited first. A NaN becomes 0 and leaves the other coordinate alone.
    EXPECT_EQ(PointFToFixed({1e30f, -1e30f}), (Point{INT32_MAX, INT32_MIN}));
    EXPECT_EQ(PointFToFixed({std::nanf(""), 2.0f}), (Point{0, 64}));
    const PointF r = RotatePointF({1.0f, 0.0f}, 90.0);
    // The cosine of 90 degrees is not exactly 0 in floating point, hence the tolerance.
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.y, 1.0f, 1e-6f);
    const PointF s = RotatePointF({2.0f, 1.0f}, -180.0);
    EXPECT_NEAR(s.x, -2.0f, 1e-6f);
    EXPECT_NEAR(s.y, -1.0f, 1e-6f);
}
