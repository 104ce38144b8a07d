/*
 * Checks lines held as a kind, a slope, an offset and a reference point. Kind 0 gives y as a
 * function of x, kind 1 gives x as a function of y, and kind 2 is a line not yet set. Point
 * coordinates count 32 to a pixel, slopes are scaled by 32768 and offsets by 1024. The tests build
 * lines from points or fits, then measure, intersect, move and clip them, and check which outputs
 * stay untouched when a call reports failure.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestImage.h"
#include "geometry/Line.h"

using namespace Velmora::Ocr;
using vmrtest::TestImage;

namespace {

// Builds a line for the other tests and reports a failure if the two points give none; the line
// returned then is still of kind 2.
Line Through(Point p, Point q)
{
    Line l;
    EXPECT_EQ(Line::FromPoints(p, q, l), 0);
    return l;
}

}  // namespace

TEST(Line, FromPointsChoosesFlatOrSteep)
{
    struct Case {
        Point p, q;
        int32_t kind, slope, offset;
    };
    // Equal steps in x and y count as steep. In the last case the slope is -64 / 96 * 32768, cut
    // to -21845, and the offset is 32 * 1024 = 32768.
    const Case cases[] = {
        {{320, 160}, {0, 0}, 0, 16384, 0},   {{0, 0}, {320, 160}, 0, 16384, 0},
        {{0, 0}, {320, 320}, 1, 32768, 0},   {{640, 320}, {0, 320}, 0, 0, 327680},
        {{160, 0}, {160, 640}, 1, 0, 163840}, {{0, 32}, {96, -32}, 0, -21845, 32768},
    };
    for (const Case& c : cases) {
        const Line l = Through(c.p, c.q);
        EXPECT_EQ(l.kind, c.kind);
        EXPECT_EQ(l.slope, c.slope);
        EXPECT_EQ(l.offset, c.offset);
        EXPECT_EQ(l.ref, (Point{0, 0}));
        EXPECT_EQ(Line::Side(l, c.p), 0);
    }
    // Two equal points define no line: the call returns 1 and both the default kind 2 and the
    // offset survive.
    Line untouched;
    untouched.offset = 77;
    EXPECT_EQ(Line::FromPoints({5, 5}, {5, 5}, untouched), 1);
    EXPECT_EQ(untouched.kind, 2);
    EXPECT_EQ(untouched.offset, 77);

    // The direction advances 32768 along the line's main axis, whichever of the two points was
    // given first.
    EXPECT_EQ(Line::Direction(Through({320, 160}, {0, 0})), (Point{32768, 16384}));
    EXPECT_EQ(Line::Direction(Through({0, 0}, {320, 320})), (Point{32768, 32768}));
    EXPECT_EQ(Line::Direction(Line{}), (Point{0, 0}));
}

TEST(Line, DistanceSideAndLists)
{
    const Line flat = Through({0, 0}, {320, 0});
    const Line diagonal = Through({0, 0}, {320, 320});
    // 320 units are 10 pixels and the result counts tenths of a pixel, hence 100.
    EXPECT_EQ(Line::Distance(flat, {0, 320}), 100);
    EXPECT_EQ(Line::Distance(flat, {0, -320}), 100);
    EXPECT_EQ(Line::Distance(diagonal, {320, 0}), 50);
    // 31 units are just short of a pixel and give 0, not 9, so fractions of a pixel are dropped
    // before scaling to tenths.
    EXPECT_EQ(Line::Distance(flat, {0, 31}), 0);
    EXPECT_EQ(Line::Side(flat, {100, -1}), -1);
    EXPECT_EQ(Line::Side(flat, {100, 1}), 1);
    EXPECT_EQ(Line::Side(flat, {100, 0}), 0);
    EXPECT_EQ(Line::Side(Through({0, 0}, {0, 320}), {-5, 100}), -1);
    // A kind-2 line is read with the steep formula.
    Line none;
    // The steep formula compares x, where 5 is positive; comparing y would have given -1.
    EXPECT_EQ(Line::Side(none, {5, -100}), 1);

    const Point pixels[] = {{0, 10}, {3, -5}, {9, -5}, {0, 2}};
    EXPECT_EQ(Line::PointListDistance(flat, pixels, 4), 25);
    // This list is in whole pixels: {0, 10} is 10 pixels away and gives 100.
    EXPECT_EQ(Line::PointListDistance(flat, pixels, 1), 100);
    EXPECT_EQ(Line::PointListDistance(flat, pixels, 0), 0);

    const Point fixed[] = {{0, 320}, {64, -320}, {5, 0}};
    // The mean is in tenths of a pixel, held with 32 units to one: 100 * 32 = 3200. The count
    // leaves the third point out.
    EXPECT_EQ(Line::MeanDistance(fixed, flat, 2), 3200);
    EXPECT_EQ(Line::MeanDistance(fixed, flat, 3), 2112);  // (401 / 6) * 32
    EXPECT_EQ(Line::MeanDistance(fixed, flat, 0), 0);
}

TEST(Line, IntersectInEveryKindPairing)
{
    const Line horizontal = Through({640, 320}, {0, 320});
    const Line vertical = Through({160, 0}, {160, 640});
    const Line rising = Through({0, 0}, {640, 320});
    const Line steep = Through({0, 0}, {320, 640});
    struct Case {
        Line a, b;
        Point expected;
    };
    // Rising is y = x / 2 and steep is x = y / 2, so rising meets y = 320 at x = 640 and steep
    // meets it at x = 160.
    const Case cases[] = {
        {horizontal, vertical, {160, 320}}, {vertical, horizontal, {160, 320}},
        {rising, horizontal, {640, 320}},   {horizontal, rising, {640, 320}},
        {steep, vertical, {160, 320}},      {steep, rising, {0, 0}},
        {steep, horizontal, {160, 320}},
    };
    for (const Case& c : cases) {
        Point out{1, 1};
        EXPECT_EQ(Line::Intersect(c.a, c.b, out), 0);
        EXPECT_EQ(out, c.expected) << c.a.kind << "/" << c.b.kind;
    }
    Point out{1, 1};
    // Parallel lines and an unset line return 1 and leave the output point as it was.
    EXPECT_EQ(Line::Intersect(horizontal, Through({0, 0}, {640, 0}), out), 1);
    EXPECT_EQ(Line::Intersect(vertical, Through({0, 0}, {0, 64}), out), 1);
    EXPECT_EQ(Line::Intersect(horizontal, Line{}, out), 1);
    EXPECT_EQ(out, (Point{1, 1}));

    // Lines held about other reference points meet at the same place.
    Line movedH = horizontal;
    Line::Translate(movedH, {0, 0});
    Line refH = horizontal;
    // The offset is held relative to the reference point, so changing ref alone would shift the
    // line; SetFromPoint must follow to place it again.
    refH.ref = {100, 100};
    Line::SetFromPoint(refH, {0, 320});
    Line refV = vertical;
    refV.ref = {-50, 30};
    Line::SetFromPoint(refV, {160, 0});
    EXPECT_EQ(Line::Intersect(refH, refV, out), 0);
    EXPECT_EQ(out, (Point{160, 320}));
    EXPECT_EQ(Line::Intersect(refV, refH, out), 0);
    EXPECT_EQ(out, (Point{160, 320}));
}

TEST(Line, TranslateSetFromPointAndPerpendicular)
{
    Line l = Through({0, 0}, {640, 320});
    // The slope of one half is kept: from {32, 0}, 640 further right is 320 further down, at {672,
    // 320}.
    Line::Translate(l, {32, 0});
    EXPECT_EQ(Line::Side(l, {32, 0}), 0);
    EXPECT_EQ(Line::Side(l, {672, 320}), 0);
    Line::SetFromPoint(l, {0, 64});
    EXPECT_EQ(Line::Side(l, {0, 64}), 0);
    EXPECT_EQ(Line::Side(l, {640, 384}), 0);

    const Line p = Line::Perpendicular(Through({640, 320}, {0, 320}), {160, 0});
    EXPECT_EQ(p.kind, 1);
    EXPECT_EQ(p.slope, 0);
    EXPECT_EQ(p.offset, 163840);
    // A slope of 1/2 in y per x turns into -1/2 in x per y, so 320 further down the perpendicular
    // is 160 further left, at {160, 480}.
    const Line q = Line::Perpendicular(Through({0, 0}, {640, 320}), {320, 160});
    EXPECT_EQ(q.kind, 1);
    EXPECT_EQ(q.slope, -16384);
    EXPECT_EQ(Line::Side(q, {320, 160}), 0);
    EXPECT_EQ(Line::Side(q, {160, 480}), 0);
}

TEST(Line, BetweenAndParallel)
{
    const Line top = Through({0, 0}, {320, 0});
    const Line bottom = Through({0, 640}, {320, 640});
    struct Case {
        Point p;
        bool between;
    };
    // A point on a bounding line counts as between.
    const Case flatCases[] = {{{100, 320}, true}, {{100, 700}, false}, {{100, 0}, true}, {{100, -1}, false}};
    for (const Case& c : flatCases)
        EXPECT_EQ(Line::IsBetween(top, bottom, c.p), c.between) << c.p.y;
    // Two identical lines enclose nothing, not even a point on them.
    EXPECT_FALSE(Line::IsBetween(top, top, {100, 0}));

    // A flat and a steep line: the point must lie between them along the flat line's axis.
    const Line slantedRight = Through({640, 0}, {960, 640});
    // The slanted line is x = 640 + y / 2. At x = 700 it stands at y = 120, so y = 100 lies
    // between it and the top line at 0; at x = 800 the range is 0 to 320, which excludes -100.
    const Case mixed[] = {{{700, 100}, true}, {{100, 700}, false}, {{800, -100}, false}};
    for (const Case& c : mixed)
        EXPECT_EQ(Line::IsBetween(top, slantedRight, c.p), c.between) << c.p.x << "," << c.p.y;
    // A vertical line has no single y at a given x, so the answer is false.
    EXPECT_FALSE(Line::IsBetween(top, Through({640, 0}, {640, 640}), {100, 100}));

    // These two lie almost on the same diagonal but on opposite sides of the flat and steep split,
    // so their stored slopes belong to different axes.
    Line flatA;
    flatA.kind = 0;
    flatA.slope = -32767;
    Line steepB;
    steepB.kind = 1;
    steepB.slope = -32768;
    EXPECT_TRUE(Line::IsNearlyParallel(flatA, steepB, 1));
    EXPECT_TRUE(Line::IsNearlyParallel(top, bottom, 1));
    // The tolerance is in degrees: a rise of 64 over 320 is about 11.3, between 10 and 12.
    EXPECT_FALSE(Line::IsNearlyParallel(top, Through({0, 0}, {320, 64}), 10));
    EXPECT_TRUE(Line::IsNearlyParallel(top, Through({0, 0}, {320, 64}), 12));
}

TEST(Line, ClipToImage)
{
    // ClipToImage takes no image argument; it works on the current one, which TestImage publishes.
    // The last pixel is at 99 * 32 = 3168 and 49 * 32 = 1568.
    TestImage img(100, 50);
    Point a, b;
    EXPECT_TRUE(Line::ClipToImage(Through({0, 320}, {640, 320}), a, b));
    EXPECT_EQ(a, (Point{0, 320}));
    EXPECT_EQ(b, (Point{3168, 320}));
    EXPECT_TRUE(Line::ClipToImage(Through({320, 0}, {320, 640}), a, b));
    EXPECT_EQ(a, (Point{320, 0}));
    EXPECT_EQ(b, (Point{320, 1568}));
    EXPECT_FALSE(Line::ClipToImage(Through({0, -3200}, {640, -3200}), a, b));
    EXPECT_EQ(a, (Point{0, -3200}));  // the unclipped ends stay
    // Unlike a line that misses the image, an unset line leaves both end points unwritten.
    a = b = {9, 9};
    EXPECT_FALSE(Line::ClipToImage(Line{}, a, b));
    EXPECT_EQ(a, (Point{9, 9}));
    // A steep line about another reference point.
    Line steep = Through({320, 0}, {480, 640});
    steep.ref = {32, 32};
    Line::SetFromPoint(steep, {320, 0});
    EXPECT_TRUE(Line::ClipToImage(steep, a, b));
    EXPECT_EQ(a, (Point{320, 0}));
    // The line moves a quarter unit in x per unit of y, so at y = 1568 it has x = 320 + 392 = 712.
    EXPECT_EQ(b, (Point{712, 1568}));
}

TEST(Line, FitsAgreeAndRejectDegenerateInput)
{
    const Point flat[] = {{0, 0}, {32, 0}, {64, 0}};
    // Both fits share one signature, so the same checks run on each. Fewer than two points, points
    // without spread and a null list all return 1 and leave the line alone.
    for (auto fit : {&Line::FitIntegerSums, &Line::FitLeastSquares}) {
        Line l;
        EXPECT_EQ(fit(flat, 3, {0, 0}, l), 0);
        EXPECT_EQ(l.kind, 0);
        EXPECT_EQ(l.slope, 0);
        EXPECT_EQ(l.offset, 0);
        const Point same[] = {{5, 5}, {5, 5}, {5, 5}};
        Line untouched;
        untouched.offset = 3;
        EXPECT_EQ(fit(same, 3, {0, 0}, untouched), 1);
        EXPECT_EQ(fit(flat, 1, {0, 0}, untouched), 1);
        EXPECT_EQ(fit(nullptr, 3, {0, 0}, untouched), 1);
        EXPECT_EQ(untouched.offset, 3);
        EXPECT_EQ(untouched.kind, 2);
        const Point column[] = {{100, 0}, {100, 320}, {101, 640}};
        EXPECT_EQ(fit(column, 3, {100, 0}, l), 0);
        // The points spread further in y than in x, so the fit is steep, and it keeps the
        // reference point it was given.
        EXPECT_EQ(l.kind, 1);
        EXPECT_EQ(l.ref, (Point{100, 0}));
    }

    // Noisy points along y = x / 2 + 100: both fits pass within a pixel of every point and
    // differ by at most one unit of slope (times 32) and offset.
    std::vector<Point> pts;
    // The added noise runs from -2 to 2 units, far below the 32 units of a pixel.
    for (int32_t i = 0; i < 40; ++i)
        pts.push_back({i * 37, i * 37 / 2 + 100 + ((i * 7) % 5) - 2});
    Line a, b;
    ASSERT_EQ(Line::FitLeastSquares(pts.data(), 40, {300, 200}, a), 0);
    ASSERT_EQ(Line::FitIntegerSums(pts.data(), 40, {300, 200}, b), 0);
    EXPECT_EQ(a.kind, 0);
    EXPECT_EQ(b.kind, 0);
    EXPECT_LE(std::abs(a.slope - b.slope), 32);
    EXPECT_LE(std::abs(a.offset - b.offset), 1);
    EXPECT_NEAR(a.slope, 16384, 200);
    for (const Point& p : pts)
        EXPECT_EQ(Line::Distance(a, p), 0);
}

TEST(Line, FitsOfPointsFarFromTheirReference)
{
    // Points 2^32 - 1 units right of the reference: the squares of the differences leave 64
    // bits, yet the covariances stay small. Mean y 64 and no covariance: slope 0, offset
    // 1024 * 64.
    const Point ref{INT32_MIN, 0};
    // Around the mean, x differs by 48, 16, -16, -48 and y by -4, 4, 4, -4; the products -192, 64,
    // -64 and 192 add up to 0.
    const Point far[] = {{INT32_MAX, 60}, {INT32_MAX - 32, 68}, {INT32_MAX - 64, 68}, {INT32_MAX - 96, 60}};
    Line l;
    ASSERT_EQ(Line::FitIntegerSums(far, 4, ref, l), 0);
    EXPECT_EQ(l.kind, 0);
    EXPECT_EQ(l.slope, 0);
    EXPECT_EQ(l.offset, 65536);
    EXPECT_EQ(l.ref, ref);
    // The double-precision fit loses the covariances to rounding this far out, but its sums
    // stay defined.
    Line d;
    const int32_t status = Line::FitLeastSquares(far, 4, ref, d);
    // Either status is accepted, as the outcome depends on rounding.
    EXPECT_TRUE(status == 0 || status == 1);
}
