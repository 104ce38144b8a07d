/*
 * Tests the tracing of character outlines, from a single pixel step up to a store of fifty
 * characters. A contour keeps one direction code per unit step together with its extreme points,
 * and reading it back replays the codes. A character outline joins an outer contour with up to two
 * holes, and the store takes one in only when its trace is long and large enough. Counts are
 * public and can be overwritten, so several tests plant bad ones to check that the array bounds
 * still hold.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "chars/OcrOutlineStore.h"

using namespace Velmora::Ocr;

namespace {

// The boundary of an axis-parallel w x h pixel box from (x, y), clockwise, as unit steps
// (2 (w + h) - 4 points, the start not repeated).
std::vector<Point> BoxOutline(int32_t x, int32_t y, int32_t w, int32_t h)
{
    // Each side stops short of its last corner, which the next side supplies, so no corner appears
    // twice. For w = 5 and h = 4 the sides give 4 + 3 + 4 + 3 = 14 points.
    std::vector<Point> p;
    for (int32_t i = 0; i < w - 1; ++i)
        p.push_back({x + i, y});
    for (int32_t j = 0; j < h - 1; ++j)
        p.push_back({x + w - 1, y + j});
    for (int32_t i = w - 1; i > 0; --i)
        p.push_back({x + i, y + h - 1});
    for (int32_t j = h - 1; j > 0; --j)
        p.push_back({x, y + j});
    return p;
}

// n points down a diagonal: a large box from few points.
std::vector<Point> Diagonal(int32_t n)
{
    std::vector<Point> p;
    for (int32_t i = 0; i < n; ++i)
        p.push_back({i, i});
    return p;
}

void Trace(OcrContour& c, const std::vector<Point>& points)
{
    c = OcrContour{};
    for (Point p : points)
        ASSERT_EQ(c.AddPoint(p), 0);
}

}  // namespace

TEST(Contour, DirectionCodes)
{
    // A full turn is 256 codes, clockwise from up with y growing downward, so each 45 degrees adds
    // 32. The 77 is planted: a rejected step must leave the code as it was. INT32_MIN is included
    // because its absolute value does not fit in 32 bits.
    struct Step {
        Point step;
        int32_t status;
        int32_t code;
    } steps[] = {{{0, -1}, 0, 0},    {{1, -1}, 0, 32},  {{1, 0}, 0, 64},   {{1, 1}, 0, 96},
                 {{0, 1}, 0, 128},   {{-1, 1}, 0, 160}, {{-1, 0}, 0, 192}, {{-1, -1}, 0, 224},
                 {{0, 0}, 1, 77},    {{2, 0}, 1, 77},   {{0, -2}, 1, 77},  {{INT32_MIN, 1}, 1, 77}};
    for (const Step& s : steps) {
        uint8_t code = 77;
        EXPECT_EQ(StepToDirectionCode(s.step, code), s.status) << s.step.x << "," << s.step.y;
        EXPECT_EQ(code, s.code) << s.step.x << "," << s.step.y;
    }

    // Degrees become codes as degrees x 256 / 360, cut to a whole number, and the sum wraps at
    // 256. One degree gives 0.71 and so no turn; 2 degrees give 1.42, so 255 becomes 256, which is
    // 0; -450 gives -320, which wraps to 192.
    struct Turn {
        int32_t degrees;
        uint8_t code, turned;
    } turns[] = {{90, 0, 64}, {-90, 0, 192}, {-450, 0, 192}, {720, 32, 32}, {1, 5, 5}, {2, 255, 0}, {359, 0, 255}};
    for (const Turn& t : turns)
        EXPECT_EQ(RotateDirectionCode(t.degrees, t.code), t.turned) << t.degrees;

    // The larger component is 32, not the length, and the other is the distance to the nearest
    // axis code: 48 is 16 short of 64, which gives (32, -16).
    struct Vector {
        uint8_t code;
        Point v;
    } vectors[] = {{0, {0, -32}}, {64, {32, 0}}, {224, {-32, -32}}, {16, {16, -32}},
                   {48, {32, -16}}, {200, {-32, -8}}, {255, {-1, -32}}};
    for (const Vector& v : vectors)
        EXPECT_EQ(DirectionCodeVector(v.code), v.v) << int(v.code);
}

TEST(Contour, PointsBecomeCodesOnlyByUnitSteps)
{
    OcrContour c;
    EXPECT_EQ(c.AddPoint({5, 5}), 0);
    EXPECT_EQ(c.AddPoint({6, 6}), 0);
    EXPECT_EQ(c.codeCount, 1);
    EXPECT_EQ(c.codes[0], 96);
    EXPECT_EQ(c.AddPoint({8, 6}), 1);  // a step of two pixels
    EXPECT_EQ(c.pointCount, 2);
    EXPECT_EQ(c.last, (Point{6, 6}));
    EXPECT_EQ(c.right, (Point{8, 6}));  // the extremes saw it all the same
    EXPECT_EQ(c.AddPoint({6, 6}), 1);   // a zero step
    EXPECT_EQ(c.AddPoint({INT32_MAX, INT32_MIN}), 1);

    // Without code recording any step is taken and nothing is stored.
    OcrContour free;
    free.recordCodes = 0;
    EXPECT_EQ(free.AddPoint({0, 0}), 0);
    EXPECT_EQ(free.AddPoint({9, 9}), 0);
    EXPECT_EQ(free.pointCount, 2);
    EXPECT_EQ(free.codeCount, 0);

    // 700 codes at most.
    OcrContour full;
    for (int32_t i = 0; i <= 700; ++i)
        ASSERT_EQ(full.AddPoint({i % 2, 0}), 0) << i;
    EXPECT_EQ(full.codeCount, 700);
    // The last point was (0, 0), so this is a valid unit step and the refusal is due to the full
    // code array.
    EXPECT_EQ(full.AddPoint({1, 0}), 1);
    EXPECT_EQ(full.pointCount, 701);
}

TEST(Contour, ExtremesKeepTheFirstOfEqualPoints)
{
    OcrContour c;
    // A later point replaces an extreme only when it lies strictly further out: (4, 7) does not
    // displace (4, 6) on the left, nor (7, 4) the top (6, 4).
    for (Point p : std::vector<Point>{{5, 5}, {4, 6}, {4, 7}, {6, 4}, {7, 4}, {6, 9}, {5, 9}})
        c.UpdateExtremes(p);
    EXPECT_EQ(c.left, (Point{4, 6}));
    EXPECT_EQ(c.right, (Point{7, 4}));
    EXPECT_EQ(c.top, (Point{6, 4}));
    EXPECT_EQ(c.bottom, (Point{6, 9}));
    EXPECT_EQ(c.extremeCount, 7);
    c.Reset();
    EXPECT_EQ(c.extremeCount, 0);
    EXPECT_EQ(c.left, (Point{0, 0}));
}

TEST(Contour, ReadingBackWithRotationAndSampling)
{
    OcrContour c;
    Trace(c, BoxOutline(10, 20, 5, 4));  // 14 points, 13 codes
    ASSERT_EQ(c.codeCount, 13);
    Point centre;
    c.Centroid(centre);
    // The 14 points: sums of x and y over them, times 32, divided by 14.
    int64_t sx = 0, sy = 0;
    // The outline is symmetric, so the centre is (12, 21.5) pixels, or (384, 688) in 1/32 pixel.
    for (Point p : BoxOutline(10, 20, 5, 4)) {
        sx += 32 * p.x;
        sy += 32 * p.y;
    }
    EXPECT_EQ(centre, (Point{static_cast<int32_t>(sx / 14), static_cast<int32_t>(sy / 14)}));

    ContourPolygon poly;
    poly.reserved = 9;
    ASSERT_EQ(SampleContour(c, poly), 0);
    EXPECT_EQ(poly.count, 14);
    EXPECT_EQ(poly.reserved, 0);
    EXPECT_FLOAT_EQ(poly.points[13][0], 10.0f);
    EXPECT_FLOAT_EQ(poly.points[13][1], 21.0f);
    EXPECT_FLOAT_EQ(poly.points[4][0], 14.0f);

    // Turned by 90 degrees every step turns right: the first step (right) reads as down.
    c.rotation = 90;
    ASSERT_EQ(SampleContour(c, poly), 0);
    EXPECT_FLOAT_EQ(poly.points[1][0], 10.0f);
    EXPECT_FLOAT_EQ(poly.points[1][1], 21.0f);

    // 699 codes give 700 points; 700 codes cannot be sampled.
    OcrContour full;
    for (int32_t i = 0; i <= 699; ++i)
        full.AddPoint({i % 2, 0});
    ASSERT_EQ(SampleContour(full, poly), 0);
    EXPECT_EQ(poly.count, 700);
    // One more unit step makes 700 codes and 701 points, one more than can be sampled; the failure
    // also sets the polygon's count to 0.
    full.AddPoint({0, 0});
    EXPECT_EQ(SampleContour(full, poly), 1);
    EXPECT_EQ(poly.count, 0);
    full.codeCount = -5;
    EXPECT_EQ(SampleContour(full, poly), 1);
    full.codeCount = 100000;  // a corrupted count reads no more codes than the contour holds
    full.Centroid(centre);
}

TEST(Contour, BoxAreaAndOverlap)
{
    OcrContour a, b, far;
    Trace(a, BoxOutline(0, 0, 11, 11));  // extremes 0..10: the 10 x 10 pixel box
    EXPECT_EQ(a.BoxArea(), 98);
    Trace(b, BoxOutline(4, 4, 11, 11));
    Trace(far, BoxOutline(30, 0, 11, 11));
    EXPECT_TRUE(OcrContour::BoxesOverlap(a, b));
    EXPECT_TRUE(OcrContour::BoxesOverlap(b, a));
    EXPECT_FALSE(OcrContour::BoxesOverlap(a, far));
    OcrContour dot;
    dot.AddPoint({3, 3});
    EXPECT_EQ(dot.BoxArea(), -1);
}

TEST(CharOutline, HolesAreLimitedToTwoSeparateOnes)
{
    OcrCharOutline o;
    Trace(o.outer, BoxOutline(0, 0, 20, 30));
    // The caller traces into holes[holeCount], and AddHole then takes that slot in. This hole
    // spans 5 to 10, so its centre is 7.5 pixels, stored as 240 in 1/32 pixel, and x = 11 lies
    // outside.
    Trace(o.holes[0], BoxOutline(5, 5, 6, 6));
    ASSERT_EQ(o.AddHole(), 0);
    EXPECT_EQ(o.holeCount, 1);
    EXPECT_EQ(o.holeCentres[0].x / 32, 7);
    EXPECT_TRUE(o.InHole({5, 10}));
    EXPECT_FALSE(o.InHole({11, 10}));

    // A second hole whose centre falls in the first hole's box is refused.
    Trace(o.holes[1], BoxOutline(6, 6, 4, 4));
    EXPECT_EQ(o.AddHole(), 1);
    EXPECT_EQ(o.holeCount, 1);
    // The refused slot is simply traced again; the new centre at y = 17.5 is clear of the first
    // hole's 5 to 10.
    Trace(o.holes[1], BoxOutline(5, 15, 6, 6));
    EXPECT_EQ(o.AddHole(), 0);
    EXPECT_EQ(o.AddHole(), 1);  // a third
    EXPECT_EQ(o.holeCount, 2);

    Quad q;
    o.BoundingQuad(q);
    EXPECT_EQ(q.start, 0);
    EXPECT_EQ(q.corner[0], (Point{0, 0}));
    EXPECT_EQ(q.corner[2], (Point{19, 29}));

    OcrCharOutline copy;
    copy.CopyFrom(o);
    EXPECT_EQ(copy.holeCount, 2);
    EXPECT_EQ(copy.holes[1].codeCount, o.holes[1].codeCount);
    copy.Reset();
    EXPECT_EQ(copy.holeCount, 0);
    EXPECT_EQ(copy.outer.codeCount, 0);
    EXPECT_FALSE(copy.InHole({5, 10}));
    copy.holeCount = 9;  // a corrupted count neither reads nor accepts beyond the two slots
    EXPECT_EQ(copy.AddHole(), 1);
    EXPECT_FALSE(copy.InHole({100, 100}));
}

TEST(OutlineStore, AcceptsCharactersLargeAndLongEnough)
{
    auto store = std::make_unique<OcrOutlineStore>();
    // A side of 12 pixels spans 11, so the accepted box covers 121, while 11 x 10 covers only 90.
    // The diagonals have ample boxes, and there the point count decides: 20 are too few, 21 are
    // enough.
    struct Case {
        const char* name;
        std::vector<Point> points;
        int32_t status;
    } cases[] = {
        {"accepted", BoxOutline(0, 0, 12, 12), 0},
        {"box area below 100", BoxOutline(0, 0, 11, 10), 1},
        {"only 20 points", Diagonal(20), 1},
        {"21 points", Diagonal(21), 0},
        {"a jump", {{0, 0}, {5, 5}}, 1},
    };
    int32_t count = 0;
    for (const Case& c : cases) {
        // AddTraced fills outlines[count], and a refusal leaves the count alone, so the next case
        // gets the same slot and must find it empty.
        store->outlines[store->count].Reset();
        EXPECT_EQ(store->AddTraced(c.points.data(), static_cast<int32_t>(c.points.size()), 1, 77), c.status) << c.name;
        count += c.status == 0 ? 1 : 0;
        EXPECT_EQ(store->count, count) << c.name;
    }
    EXPECT_EQ(store->outlines[0].outer.polarity, 1);
    EXPECT_EQ(store->outlines[0].outer.area, 77);
    EXPECT_EQ(store->AddTraced(nullptr, 3, 1, 0), 1);

    store->count = 50;
    const std::vector<Point> ok = BoxOutline(0, 0, 12, 12);
    EXPECT_EQ(store->AddTraced(ok.data(), static_cast<int32_t>(ok.size()), 0, 0), 1);
}

TEST(OutlineStore, RemoveInfoAndHits)
{
    auto store = std::make_unique<OcrOutlineStore>();
    const int32_t xs[3] = {0, 20, 40};
    for (int32_t i = 0; i < 3; ++i) {
        const std::vector<Point> p = BoxOutline(xs[i], 0, 12, 16);
        store->outlines[i].Reset();
        ASSERT_EQ(store->AddTraced(p.data(), static_cast<int32_t>(p.size()), i == 1 ? 1 : 0, i), 0);
        // Boxes and order are filled by hand here. The order runs backwards, so reading positions
        // 0 and 2 differ from the outline indices they lead to.
        store->boxes[i] = QuadToFixed(QuadFromCorners({xs[i], 0}, {xs[i] + 10, 20}));
        store->order[i] = 2 - i;
    }
    store->orderCount = 3;

    Quad q{};
    store->CharQuad(1, q);
    EXPECT_EQ(q.corner[0], (Point{20, 0}));
    q.start = 3;
    store->CharQuad(50, q);
    EXPECT_EQ(q.start, 3);  // untouched
    EXPECT_DOUBLE_EQ(store->BoxAspect(0), 2.0);
    EXPECT_DOUBLE_EQ(store->BoxAspect(49), 0.0);  // a zero box
    EXPECT_DOUBLE_EQ(store->BoxAspect(-1), 0.0);

    store->outlines[0].holes[0].codeCount = 5;
    store->outlines[0].holeCount = 1;
    OutlineInfo info;
    const OcrContour* marker = &store->outlines[9].outer;
    info.holes[1] = marker;
    store->GetCharInfo(info, 2);  // reading position 2 is outline 0
    EXPECT_EQ(info.outline, &store->outlines[0].outer);
    EXPECT_EQ(info.holeCount, 1);
    EXPECT_EQ(info.holes[0], &store->outlines[0].holes[0]);
    EXPECT_EQ(info.holes[1], marker);
    EXPECT_DOUBLE_EQ(info.aspect, 2.0);
    EXPECT_EQ(info.box.corner[1], store->boxes[0].corner[1]);
    // Position 5 lies past orderCount and leads to an outline that does not exist; info must stay
    // untouched.
    store->order[5] = 99;
    info.holeCount = -4;
    store->GetCharInfo(info, 5);
    store->GetCharInfo(info, 50);
    EXPECT_EQ(info.holeCount, -4);

    // Outline 1 has the other polarity: the offset is taken backwards for it.
    EXPECT_TRUE(store->HitsChar({3, 3}, {0, 0}, 0));
    EXPECT_TRUE(store->HitsChar({26, 3}, {5, 0}, 0));    // 26 - 5 lies in outline 1's box
    // Outlines of the given polarity are tried at the point plus the offset, the others at the
    // point minus it. Here 21 misses outline 0 (0 to 11) and outline 2 (40 to 51), and 11 misses
    // outline 1 (20 to 31).
    EXPECT_FALSE(store->HitsChar({16, 3}, {5, 0}, 0));   // 21 would, but outline 1 takes 11
    EXPECT_TRUE(store->HitsChar({16, 3}, {5, 0}, 1));
    EXPECT_FALSE(store->HitsChar({100, 100}, {0, 0}, 0));

    // The outlines close up but the boxes do not, so after a removal the same index can name
    // different characters in the two arrays.
    store->RemoveAt(0);
    EXPECT_EQ(store->count, 2);
    store->CharQuad(0, q);
    EXPECT_EQ(q.corner[0], (Point{20, 0}));
    EXPECT_EQ(store->boxes[0].corner[0], (Point{0, 0}));  // boxes stay
    store->RemoveAt(2);
    store->RemoveAt(-1);
    EXPECT_EQ(store->count, 2);

    store->SetCodeRecording(0);
    // The switch reaches unused slots and their holes too, not just the two characters still in
    // the store.
    EXPECT_EQ(store->outlines[49].holes[1].recordCodes, 0);
    EXPECT_EQ(store->outlines[0].outer.recordCodes, 0);

    OcrOutlineStore empty;
    EXPECT_FALSE(empty.HitsChar({0, 0}, {0, 0}, 0));
}
