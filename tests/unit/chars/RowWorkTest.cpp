/*
 * Checks the region threshold of an image patch, the shape and overlap tests on quads, and the
 * edge points taken from a scan line. The threshold tests set up a synthetic image, run
 * RegionThreshold and read the results back from the patch and its grid. The quad tests probe both
 * sides of each limit, and the edge test refills one scan line with different run counts to reach
 * the list's capacity.
 */
#include <gtest/gtest.h>

#include <memory>

#include "chars/EdgePointList.h"
#include "geometry/OcrPatch.h"
#include "chars/QuadUtil.h"
#include "unit/geometry/TestImage.h"
#include "unit/grid/PixelBox.h"

using namespace Velmora::Ocr;
using vmrtest::PixelBox;
using vmrtest::TestImage;

namespace {

int32_t Area(const Quad& q)
{
    // The preset -1 remains if QuadArea writes no result, which the caller's check for a positive
    // area would catch.
    int32_t a = -1;
    QuadArea(q, a);
    return a;
}

// Dark print 30..50 on the left, bright ground 190..210 on the right.
uint8_t TwoTone(int32_t x, int32_t y)
{
    return static_cast<uint8_t>((x < 20 ? 30 : 190) + y % 21);
}

}  // namespace

TEST(Patch, RegionThresholdSplitsTheRegionHistogram)
{
    // The image is not passed to RegionThreshold although the expected levels come from it, so
    // this object has to live through the whole test.
    TestImage image(40, 40, TwoTone);
    struct Case {
        int32_t binWidth;
        int32_t bin;
        int32_t bright, dark;
    } cases[] = {
        {4, 13, 206, 30},  // 64 bins; the dark class ends in bin 50 * 63 / 256 = 12
        {8, 7, 204, 28},   // 32 bins; it ends in bin 50 * 31 / 256 = 6
    };
    for (const Case& c : cases) {
        OcrPatch patch(c.binWidth);
        patch.grid.densityX = patch.grid.densityY = 40;  // every pixel
        patch.grid.requestedCellsX = 5;                  // a region threshold uses one cell
        ASSERT_EQ(OcrThresholdGrid::RegionThreshold(patch, PixelBox(0, 0, 40, 40)), 0) << c.binWidth;
        EXPECT_EQ(patch.grid.cellsX, 1);
        EXPECT_EQ(patch.sampleCount, 1600);
        // The threshold bin is one past the last dark bin, 12 + 1 = 13 or 6 + 1 = 7, which gives
        // thresholds of 52 and 56, between the two tones.
        EXPECT_EQ(patch.thresholdBin, c.bin) << c.binWidth;
        // The expected levels are bin centres: 210 falls in bin 210 * 63 / 256 = 51, and 51 * 4 +
        // 2 = 206; 30 falls in bin 7, and 7 * 4 + 2 = 30.
        EXPECT_EQ(patch.brightLevel, c.bright) << c.binWidth;
        EXPECT_EQ(patch.darkLevel, c.dark) << c.binWidth;
        EXPECT_EQ(patch.grid.ThresholdAt(Point{39, 0}), c.bin * c.binWidth);
        // With a single cell, a point far outside the region gets the same threshold.
        EXPECT_EQ(patch.grid.ThresholdAt(Point{-100, 900}), c.bin * c.binWidth);
        int32_t total = 0;
        for (int32_t i = 0; i < 256 / c.binWidth; ++i)
            total += patch.binCounts[i];
        EXPECT_EQ(total, 1600);
    }
}

TEST(Patch, RegionThresholdRefusals)
{
    TestImage flat(40, 40, 128);
    struct Case {
        const char* name;
        int32_t binWidth;
        Quad region;
    } cases[] = {
        {"one occupied bin", 4, PixelBox(0, 0, 40, 40)},
        {"no bins", 0, PixelBox(0, 0, 40, 40)},
        {"negative bin width", -4, PixelBox(0, 0, 40, 40)},
        {"region too small", 4, PixelBox(0, 0, 3, 40)},
        {"region outside the image", 4, PixelBox(100, 100, 140, 140)},
    };
    for (const Case& c : cases) {
        OcrPatch patch(c.binWidth);
        EXPECT_EQ(OcrThresholdGrid::RegionThreshold(patch, c.region), 1) << c.name;
    }
    // A new patch already holds usable settings: the contrast minimum and one requested cell come
    // from construction, not from the caller.
    OcrPatch fresh(8);
    EXPECT_EQ(fresh.binWidth, 8);
    EXPECT_EQ(fresh.thresholdBin, 0);
    EXPECT_EQ(fresh.grid.minContrast, 20);
    EXPECT_EQ(fresh.grid.requestedCellsX, 1);
}

TEST(QuadUtil, ShapeOfAnUprightWellFilledBox)
{
    const Quad box = PixelBox(0, 0, 10, 15);  // left side 1.5 times the top
    const int32_t a = Area(box);
    ASSERT_GT(a, 0);
    // The given area must be more than 80 and less than 120 percent of the box's own area; both
    // limits are excluded.
    struct Case {
        int32_t percent;  // area given, as a share of the box's area
        bool shape;
    } cases[] = {{100, true}, {81, true}, {80, false}, {119, true}, {120, false}, {0, false}};
    for (const Case& c : cases) {
        // The smallest area whose 100 * area / box area reaches the percentage.
        const int32_t area = (c.percent * a + 99) / 100;
        ASSERT_EQ(100 * area / a, c.percent);
        EXPECT_EQ(ShapeOfQuad(box, area), c.shape) << c.percent;
    }
    // Each box is given its own full area, so the proportions alone decide: the height must be
    // more than once and less than twice the width.
    EXPECT_FALSE(ShapeOfQuad(PixelBox(0, 0, 10, 10), Area(PixelBox(0, 0, 10, 10))));  // not taller
    EXPECT_FALSE(ShapeOfQuad(PixelBox(0, 0, 10, 20), Area(PixelBox(0, 0, 10, 20))));  // twice as tall
    EXPECT_TRUE(ShapeOfQuad(PixelBox(0, 0, 10, 19), Area(PixelBox(0, 0, 10, 19))));
    const Quad flat = QuadFromPoints({0, 0}, {320, 0}, {0, 0}, {0, 480});  // no diagonal: area fails
    EXPECT_FALSE(ShapeOfQuad(flat, 100));
}

TEST(QuadUtil, OverlapConfirmationAndCopies)
{
    const Quad a = PixelBox(0, 0, 10, 20);
    // The test is not symmetric. A box that merely touches on the right counts, but from the left
    // a shared strip of 1 pixel in 10 is too little and 5 is enough.
    struct Case {
        const char* name;
        Quad b;
        bool overlap;
    } cases[] = {
        {"equal boxes", a, true},
        {"side by side", PixelBox(10, 0, 20, 20), true},
        {"touching on the left", PixelBox(-10, 0, 0, 20), false},
        {"overlapping from the left", PixelBox(-9, 0, 1, 20), false},
        {"overlapping from the left by half", PixelBox(-5, 0, 5, 20), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuadOverlapTest(a, c.b), c.overlap) << c.name;

    Quad d{};
    Quad s = PixelBox(1, 2, 3, 4);
    // Set by hand so that the copy proves start travels along with the corners.
    s.start = 6;
    EXPECT_EQ(&CopyQuad(d, s), &d);
    EXPECT_EQ(d.start, 6);
    EXPECT_EQ(d.corner[2], s.corner[2]);
    Quad e{};
    AssignQuad(e, s);
    EXPECT_EQ(e.corner[3], s.corner[3]);
}

TEST(EdgePoints, FirstEdgesOfAScanLine)
{
    auto scan = std::make_unique<OcrScanLine>();
    scan->start = Point{0, 0};
    scan->end = Point{200, 0};
    // Edges lie between runs, so n runs give n - 1 points, but at most 10: 11 runs just fill the
    // list and 30 are cut off. No runs give 0, not -1.
    struct Case {
        int32_t runs;
        int32_t firstColour;
        int32_t count;
    } cases[] = {{4, 1, 3}, {1, 0, 0}, {0, 1, 0}, {10, 0, 9}, {11, 1, 10}, {30, 0, 10}};
    for (const Case& c : cases) {
        scan->runs.count = c.runs;
        scan->runs.firstColour = c.firstColour;
        for (int32_t i = 0; i < c.runs; ++i)
            scan->runs.run[i] = 32 * (3 + i);
        EdgePointList list;
        // A wrong count beforehand shows that FromScanLine replaces the old contents and does not
        // add to them.
        list.count = 99;
        list.FromScanLine(*scan);
        EXPECT_EQ(list.count, c.count) << c.runs;
        EXPECT_EQ(list.firstColour, c.firstColour) << c.runs;
        if (c.count > 0) {
            Point first;
            // The first run is 3 pixels long, so the first edge lies 96 units along the line from
            // its start.
            ASSERT_EQ(PointAlongLine(scan->start, scan->end, 32 * 3, first), 0);
            EXPECT_EQ(list.points[0], first) << c.runs;
        }
        list.Clear();
        EXPECT_EQ(list.count, 0);
        // Clear also zeroes the points, checked at the last of the ten places.
        EXPECT_EQ(list.points[9], (Point{0, 0}));
    }
}
