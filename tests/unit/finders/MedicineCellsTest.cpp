#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "finders/OcrFinderMedicine.h"
#include "finders/OcrMedicineContext.h"
#include "geometry/OcrScanLine.h"
#include "unit/finders/MedicineLabels.h"
#include "unit/geometry/TestImage.h"

using namespace Velmora::Ocr;
using vmrtest::BoxPx;
using vmrtest::Label;
using vmrtest::TestImage;

namespace {

Point Px(int32_t x, int32_t y) { return {x * 32, y * 32}; }

OcrCharRow RowOf(const std::vector<Quad>& quads)
{
    OcrCharRow row;
    for (const Quad& q : quads)
        row.Append(q);
    return row;
}

}  // namespace

// Sweeps of a vertical segment (y 0..38) across dark bars at x 40..49 and 60..69 (y 5..34) on a
// 120 x 40 image: where each ends, and its status.
TEST(MedicineCells, SweepSegment)
{
    Label label(120, 40, false);
    label.Box(40, 5, 10, 30);
    label.Box(60, 5, 10, 30);
    TestImage image(label.width, label.height, label.Pixel());
    OcrScanLine scan;
    const OcrInkTest ink{125, 50, 0};
    struct Case {
        const char* what;
        int32_t x;       // start, pixels
        int32_t step;    // coarse step along x, 1/32 pixel
        int32_t maxSteps, run;
        uint8_t wantInk, keep;
        int32_t status, endX;  // end, 1/32 pixel
    };
    const Case cases[] = {
        // To ink in 2-pixel steps, kept just before it: 38 is the last ground position.
        {"to ink, kept", 30, 64, 10, 1, 1, 1, 0, 38 * 32},
        // Not kept: one more coarse step, onto the ink.
        {"to ink, one step on", 30, 64, 10, 1, 1, 0, 0, 40 * 32},
        // Across the first bar to 3 pixels of ground: steps of 1.5 pixels from 41, the last ink
        // position 48.5, one step on.
        {"across, run 3", 41, 48, 20, 3, 0, 0, 0, 48 * 32 + 16 + 48},
        // A run of 12 pixels of ground is never met between the bars: the sweep crosses the
        // second bar too and finds it beyond.
        {"across, run 12", 41, 48, 40, 12, 0, 0, 0, 69 * 32 + 48},
        // Too few coarse steps allowed: the start stays, moved one step.
        {"steps run out", 30, 64, 3, 1, 1, 0, 1, 30 * 32 + 3 * 64 + 64},
        // Backward past the image's left border: the last position inside is 0.
        {"leaves image", 30, -64, 100, 1, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        OcrSegment s{Px(c.x, 0), Px(c.x, 38)};
        const OcrSweep sweep{&scan, {c.step, 0}, c.maxSteps, c.run, c.wantInk, c.keep};
        EXPECT_EQ(SweepSegment(s, sweep, ink, nullptr), c.status) << c.what;
        EXPECT_EQ(s.p.x, c.endX) << c.what;
        EXPECT_EQ(s.q.x, c.endX) << c.what;
        EXPECT_EQ(s.p.y, 0) << c.what;
    }
    // A stop quad that the midpoint passes through counts as success even when the steps run out.
    OcrSegment s{Px(5, 0), Px(5, 38)};
    const OcrSweep sweep{&scan, {64, 0}, 3, 1, 1, 1};
    const Quad stop = BoxPx(6, 0, 9, 39);
    EXPECT_EQ(SweepSegment(s, sweep, ink, &stop), 0);
    OcrSegment t{Px(5, 0), Px(5, 38)};
    EXPECT_EQ(SweepSegment(t, sweep, ink, nullptr), 1);
}

// The ink test: the darkest sample below the threshold (light print: the brightest above it) with
// a spread above the contrast; a segment wholly inside a stroke has no spread and no ink.
TEST(MedicineCells, SegmentHasInk)
{
    Label label(60, 40, false);
    label.Box(20, 5, 6, 30);
    TestImage image(label.width, label.height, label.Pixel());
    OcrScanLine scan;
    EXPECT_TRUE(SegmentHasInk(scan, Px(10, 20), Px(30, 20), OcrInkTest{125, 50, 0}));
    EXPECT_FALSE(SegmentHasInk(scan, Px(10, 20), Px(30, 20), OcrInkTest{30, 50, 0}));
    EXPECT_FALSE(SegmentHasInk(scan, Px(10, 20), Px(30, 20), OcrInkTest{125, 180, 0}));
    EXPECT_TRUE(SegmentHasInk(scan, Px(10, 20), Px(30, 20), OcrInkTest{125, 179, 0}));
    EXPECT_FALSE(SegmentHasInk(scan, Px(22, 8), Px(22, 30), OcrInkTest{125, 50, 0}));
    EXPECT_FALSE(SegmentHasInk(scan, Px(10, 20), Px(70, 20), OcrInkTest{125, 50, 0}));
    // Light print reads the same bar as ground on ink: the brightest sample must exceed the
    // threshold, which the ground does.
    EXPECT_TRUE(SegmentHasInk(scan, Px(10, 20), Px(30, 20), OcrInkTest{125, 50, 1}));
    EXPECT_FALSE(SegmentHasInk(scan, Px(10, 20), Px(30, 20), OcrInkTest{220, 50, 1}));
}

TEST(MedicineCells, CentreSegment)
{
    struct Case {
        Point p, q;
        int32_t length;
        Point wantP, wantQ;
    };
    const Case cases[] = {
        {{0, 0}, {0, 640}, 320, {0, 160}, {0, 480}},
        {{0, 0}, {0, 640}, 960, {0, -160}, {0, 800}},
        {{100, 100}, {421, 100}, 101, {210, 100}, {310, 100}},  // midpoint 260 (halved down), half 50
        {{0, 0}, {640, 320}, 320, {160, 80}, {480, 240}},
    };
    for (const Case& c : cases) {
        OcrSegment s{c.p, c.q};
        EXPECT_EQ(CentreSegment(s, c.length), 0);
        EXPECT_EQ(s.p, c.wantP);
        EXPECT_EQ(s.q, c.wantQ);
    }
}

// Close neighbours: facing corners 2 pixels apart (squared distance 4) with a combined width below
// 1.2 reference widths merge; 3 pixels apart (9) they stay; a merged pair is tested again with its
// new right-hand neighbour; too wide together they stay. The reference width is the larger of
// the context's top length and the widest cell.
TEST(MedicineCells, MergeCloseCells)
{
    OcrMedicineContext context;
    context.medianTop = 20 * 32;
    struct Case {
        const char* what;
        std::vector<Quad> cells;
        std::vector<Quad> want;
    };
    const Case cases[] = {
        {"2 px apart", {BoxPx(10, 10, 19, 40), BoxPx(21, 10, 30, 40)}, {BoxPx(10, 10, 30, 40)}},
        {"3 px apart", {BoxPx(10, 10, 19, 40), BoxPx(22, 10, 31, 40)},
         {BoxPx(10, 10, 19, 40), BoxPx(22, 10, 31, 40)}},
        {"chain", {BoxPx(10, 10, 14, 40), BoxPx(16, 10, 20, 40), BoxPx(22, 10, 30, 40)}, {BoxPx(10, 10, 30, 40)}},
        {"wide together", {BoxPx(10, 10, 21, 40), BoxPx(23, 10, 35, 40)},
         {BoxPx(10, 10, 21, 40), BoxPx(23, 10, 35, 40)}},
        // The larger cell gives the lines: the smaller, lower one only stretches it sideways.
        {"larger first", {BoxPx(10, 10, 19, 40), BoxPx(21, 30, 25, 38)}, {BoxPx(10, 10, 25, 40)}},
        {"larger second", {BoxPx(10, 30, 14, 38), BoxPx(16, 10, 25, 40)}, {BoxPx(10, 10, 25, 40)}},
    };
    for (const Case& c : cases) {
        OcrCharRow row = RowOf(c.cells);
        EXPECT_EQ(MergeCloseCells(row, context), 0);
        ASSERT_EQ(row.count, static_cast<int32_t>(c.want.size())) << c.what;
        for (int32_t i = 0; i < row.count; ++i)
            for (int32_t k = 0; k < 4; ++k)
                EXPECT_EQ(QuadCorner(row.chars[i], k), QuadCorner(c.want[i], k)) << c.what << " cell " << i;
    }
    // A wide cell raises the reference: two cells 24 wide together beside one of 29 merge
    // (24 < 1.2 x 29, though not below 1.2 x 20).
    OcrCharRow row = RowOf({BoxPx(0, 10, 29, 40), BoxPx(40, 10, 51, 40), BoxPx(53, 10, 64, 40)});
    MergeCloseCells(row, context);
    EXPECT_EQ(row.count, 2);
}

TEST(MedicineCells, OverlapsRowChar)
{
    const OcrCharRow row = RowOf({BoxPx(10, 10, 20, 30), BoxPx(40, 10, 50, 30)});
    EXPECT_TRUE(OverlapsRowChar(row, BoxPx(14, 12, 30, 28)));   // its centre in the first
    EXPECT_TRUE(OverlapsRowChar(row, BoxPx(30, 0, 60, 40)));    // holds the second's centre
    EXPECT_FALSE(OverlapsRowChar(row, BoxPx(21, 10, 30, 30)));
    EXPECT_FALSE(OverlapsRowChar(OcrCharRow{}, BoxPx(21, 10, 30, 30)));
}

// A cell whose fitted glyph is less than half as high as the cell goes; a digit's cell is
// tightened to its ink; nothing changes without a glyph.
TEST(MedicineCells, PruneByGlyphFit)
{
    Label label(120, 60, false);
    label.Box(12, 12, 10, 30);  // a full-height stroke in the first cell
    label.Box(42, 12, 10, 8);   // a short mark at the top of the second
    TestImage image(label.width, label.height, label.Pixel());
    OcrMedicineContext context;
    BuildContextFromQuad(context, BoxPx(5, 5, 60, 50), 0, 0, 0);
    ASSERT_EQ(context.gridValid, 1);
    OcrMatrixPattern glyph;
    OcrCharRow row = RowOf({BoxPx(8, 8, 26, 46), BoxPx(38, 8, 56, 46)});
    OcrCharRow unchanged = row;
    EXPECT_EQ(PruneByGlyphFit(unchanged, nullptr, context), 0);
    EXPECT_EQ(unchanged.count, 2);
    EXPECT_EQ(PruneByGlyphFit(row, &glyph, context), 0);
    ASSERT_EQ(row.count, 1);
    const Quad px = QuadToPixels(row.chars[0]);
    EXPECT_NEAR(px.corner[0].x, 12, 1);
    EXPECT_NEAR(px.corner[0].y, 12, 1);
    EXPECT_NEAR(px.corner[2].x, 21, 1);
    EXPECT_NEAR(px.corner[2].y, 41, 1);
}

// The run of ground that ends a character comes from the context's gap (divided by 32, held to
// 1..10): characters made of two bars 4 pixels apart, 14 pixels from the next, split into bars
// with gap 0 (run 1) and stay whole with gap 320 (run 10) and gap 1000 (still 10).
TEST(MedicineCells, GapSetsTheRunOfGround)
{
    Label label(200, 50, false);
    for (int32_t k = 0; k < 4; ++k) {
        label.Box(20 + k * 26, 10, 4, 24);
        label.Box(28 + k * 26, 10, 4, 24);
    }
    TestImage image(label.width, label.height, label.Pixel());
    OcrScanLine scan;
    OcrFinderMedicine finder(&scan, nullptr);
    finder.refineLeadingEdge = 0;
    finder.refineTrailingEdge = 0;
    finder.direction = 1;
    const Quad seed = BoxPx(17, 8, 34, 36);
    struct Case {
        int32_t gap, cells;
    };
    for (const Case c : {Case{0, 8}, Case{320, 4}, Case{1000, 4}}) {
        OcrMedicineContext context;
        BuildContextFromQuad(context, seed, 16 * 32, c.gap, 0);
        finder.row.Clear();
        EXPECT_EQ(FitNeighbourCells(finder, seed, context, 2, 1, 0), c.cells) << "gap " << c.gap;
    }
}

// The second direction's first cell more than 1.5 median pitches from the first direction's first
// cell is not part of the row: a digit 18 pixels before the seed (centres 33 apart, pitch 24) joins
// the row, one 22 pixels before it (37 apart) does not.
TEST(MedicineCells, SecondDirectionTooFarIsDropped)
{
    for (const int32_t gap : {18, 22}) {
        Label label(260, 70, false);
        const auto row = vmrtest::DrawDigits(label, "2508", 80, 20, 3, 24);
        vmrtest::DrawDigits(label, "7", 80 - 15 - gap, 20, 3, 24);
        TestImage image(label.width, label.height, label.Pixel());
        OcrScanLine scan;
        OcrFinderMedicine finder(&scan, nullptr);
        finder.refineLeadingEdge = 0;
        finder.refineTrailingEdge = 0;
        finder.direction = 1;
        finder.minResultCount = 1;
        const Quad seed = vmrtest::Grown(row[0], 2);
        OcrMedicineContext context;
        BuildContextFromQuad(context, seed, 19 * 32, 6 * 32, 0);
        ASSERT_EQ(SearchTwoWays(finder, seed, context, 0), 0) << gap;
        EXPECT_EQ(finder.row.count, gap == 18 ? 5 : 4) << gap;
        EXPECT_TRUE(PointInQuad(row[0], QuadCentre(finder.row.chars[gap == 18 ? 1 : 0]))) << gap;
    }
}
