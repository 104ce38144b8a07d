/*
 * Builds grey histograms over quads given in 1/32 pixel and compares bins, totals and read-outs
 * with values worked out by hand or by a slow reference. Each test keeps a TestImage alive while
 * it samples, since constructing one publishes the image that Build reads. Build fills the bins
 * from the range and steps set beforehand, and LowestValue and HighestValue turn the outermost
 * occupied bins back into greys. The last test replays the sampling on random quads with plain
 * divisions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "geometry/OcrGrayHistogram.h"
#include "unit/geometry/TestImage.h"
#include "unit/grid/PixelBox.h"

using Velmora::Ocr::OcrGrayHistogram;
using Velmora::Ocr::Point;
using Velmora::Ocr::Quad;
using Velmora::Ocr::QuadFromCorners;
using Velmora::Ocr::QuadToFixed;
using Velmora::Ocr::SampleBilinear;
using vmrtest::PixelBox;
using vmrtest::TestImage;

namespace {

// Leaves binCount alone: Build sets it to 64, so a histogram filled without Build needs it set by
// hand.
OcrGrayHistogram Histogram(int32_t upper, int32_t stepX, int32_t stepY)
{
    OcrGrayHistogram h;
    h.upper = upper;
    h.lower = 0;
    h.stepX = stepX;
    h.stepY = stepY;
    return h;
}

// Scans the whole array, not just the first binCount bins, so a count that strayed past the bins
// in use would show as well.
int32_t Occupied(const OcrGrayHistogram& h)
{
    int32_t n = 0;
    for (int32_t b : h.bins)
        n += b > 0 ? 1 : 0;
    return n;
}

}  // namespace

TEST(GrayHistogram, RowsAreSpreadAlongTheSides)
{
    // Grey 40 per row: row 0 is 0, row 2 is 80; a 10 x 4 pixel quad read every second row.
    TestImage image(20, 10, [](int32_t, int32_t y) { return static_cast<uint8_t>(40 * y); });
    // With upper at 256 a grey g lands in bin g * 63 / 256, so 80 goes to bin 19. A bin spans 4
    // greys and reads back as its middle: 19 * 4 + 2 = 78, and 2 for bin 0.
    OcrGrayHistogram h = Histogram(256, 1, 2);
    ASSERT_EQ(h.Build(PixelBox(0, 0, 10, 4)), 0);
    EXPECT_EQ(h.binCount, 64);
    EXPECT_EQ(h.total, 20);
    EXPECT_EQ(h.bins[0], 10);
    EXPECT_EQ(h.bins[80 * 63 / 256], 10);
    EXPECT_EQ(h.LowestValue(), 2);
    EXPECT_EQ(h.HighestValue(), 78);

    // The same quad labelled from another corner walks its sides in that order: the first side
    // now runs down the left edge (4 pixels), the rows across it every second column.
    Quad turned = PixelBox(0, 0, 10, 4);
    turned.start = 3;
    ASSERT_EQ(h.Build(turned), 0);
    EXPECT_EQ(h.total, 4 * 5);
}

TEST(GrayHistogram, BinsAndReadOutsOfUniformImages)
{
    // The scale depends on upper: 255 * 63 / 256 gives bin 62, while with upper at 255 the same
    // grey reaches the last bin, 63.
    struct Case {
        uint8_t grey;
        int32_t upper;
        int32_t bin;
        int32_t value;
    } cases[] = {
        {100, 256, 24, 98}, {255, 256, 62, 250}, {255, 255, 63, 253}, {0, 256, 0, 2},
    };
    for (const Case& c : cases) {
        TestImage image(40, 40, c.grey);
        OcrGrayHistogram h = Histogram(c.upper, 1, 2);
        ASSERT_EQ(h.Build(PixelBox(2, 2, 30, 30)), 0);
        EXPECT_EQ(Occupied(h), 1) << int(c.grey);
        EXPECT_EQ(h.bins[c.bin], h.total) << int(c.grey);
        // 28 columns, and every second one of 28 rows.
        EXPECT_EQ(h.total, 28 * 14) << int(c.grey);
        EXPECT_EQ(h.LowestValue(), c.value) << int(c.grey);
        EXPECT_EQ(h.HighestValue(), c.value) << int(c.grey);
    }
}

TEST(GrayHistogram, SamplesOutsideTheImageCountAsBlack)
{
    TestImage image(10, 10, 200);
    OcrGrayHistogram h = Histogram(256, 1, 1);
    // Columns -10 to -1 lie left of the image and give 100 zeros; columns 0 to 9 give 100 samples
    // of 200, which fall in bin 49.
    ASSERT_EQ(h.Build(PixelBox(-10, 0, 10, 10)), 0);
    EXPECT_EQ(h.total, 200);
    EXPECT_EQ(h.bins[0], 100);
    EXPECT_EQ(h.bins[200 * 63 / 256], 100);
}

TEST(GrayHistogram, DegenerateQuadsAndRangesCountNothing)
{
    TestImage image(40, 40, 120);
    // Side lengths are cut to whole pixels, so a side of 31 units counts as 0 pixels and the quad
    // is refused.
    struct Case {
        const char* name;
        Quad quad;
        int32_t stepX, stepY;
        int32_t status;
    } cases[] = {
        {"first side under a pixel", QuadToFixed(QuadFromCorners(Point{0, 0}, Point{0, 5})), 1, 2, 1},
        {"second side under a pixel", Quad{0, {{0, 0}, {320, 0}, {320, 31}, {0, 31}}}, 1, 2, 1},
        {"zero step", PixelBox(0, 0, 10, 10), 0, 2, 1},
        {"negative step", PixelBox(0, 0, 10, 10), 1, -2, 1},
    };
    for (const Case& c : cases) {
        OcrGrayHistogram h = Histogram(256, c.stepX, c.stepY);
        // Stale counts prove that a refused Build still clears the histogram. The read-outs of an
        // empty one then cross over: the lowest value is upper and the highest is lower.
        h.bins[3] = 9;
        h.total = 9;
        EXPECT_EQ(h.Build(c.quad), c.status) << c.name;
        EXPECT_EQ(h.total, 0) << c.name;
        EXPECT_EQ(h.binCount, 64) << c.name;
        EXPECT_EQ(Occupied(h), 0) << c.name;
        EXPECT_EQ(h.LowestValue(), 256) << c.name;
        EXPECT_EQ(h.HighestValue(), 0) << c.name;
    }

    // An empty value range counts nothing; no bins in use reads as empty.
    OcrGrayHistogram flat = Histogram(0, 1, 1);
    EXPECT_EQ(flat.Build(PixelBox(0, 0, 10, 10)), 0);
    EXPECT_EQ(flat.total, 0);
    OcrGrayHistogram none;
    none.bins[0] = 5;
    none.binCount = 0;
    EXPECT_EQ(none.LowestValue(), none.upper);
    EXPECT_EQ(none.HighestValue(), none.lower);
}

TEST(GrayHistogram, SlantedQuadsSampleWhereTheirSidesSay)
{
    // Noise, so that a sample taken one 1/32 pixel off shows up in the counts.
    std::mt19937 rng(11);
    std::vector<uint8_t> noise(64 * 64);
    for (uint8_t& v : noise)
        v = static_cast<uint8_t>(rng());
    TestImage image(64, 64, [&](int32_t x, int32_t y) { return noise[static_cast<size_t>(y * 64 + x)]; });
    for (int32_t trial = 0; trial < 200; ++trial) {
        Quad q{static_cast<int32_t>(rng() % 4), {}};
        // Corners range from -300 to 2099 units, about -9 to 65 pixels, so some quads reach past
        // the 64 pixel image and many are twisted or slanted.
        for (Point& c : q.corner)
            c = Point{static_cast<int32_t>(rng() % 2400) - 300, static_cast<int32_t>(rng() % 2400) - 300};
        OcrGrayHistogram h = Histogram(256, 1 + trial % 3, 1 + trial % 2);
        const int32_t status = h.Build(q);
        // The definition, division by division.
        OcrGrayHistogram expected = Histogram(256, h.stepX, h.stepY);
        // This histogram is filled through Count and never passes through Build, so its bins must
        // be put in use here.
        expected.binCount = 64;
        const Point p0 = q.corner[q.start], p1 = q.corner[(q.start + 1) % 4];
        const Point p2 = q.corner[(q.start + 2) % 4], p3 = q.corner[(q.start + 3) % 4];
        // The larger of the x and y extents, in whole pixels, sets how many positions a side has.
        // Only the two sides that meet at the start corner are measured.
        const int64_t nx = std::max(std::abs(p1.x - p0.x), std::abs(p1.y - p0.y)) / 32;
        const int64_t ny = std::max(std::abs(p3.x - p0.x), std::abs(p3.y - p0.y)) / 32;
        ASSERT_EQ(status, nx > 0 && ny > 0 ? 0 : 1);
        for (int64_t j = 0; status == 0 && j < ny; j += h.stepY) {
            // Start and offset share one numerator because division truncates toward zero: from -5
            // with offset 1 over 2 steps, (-10 + 1) / 2 is -4, while -5 + 1 / 2 would stay -5.
            const int64_t lx = (p0.x * ny + (p3.x - p0.x) * j) / ny, ly = (p0.y * ny + (p3.y - p0.y) * j) / ny;
            const int64_t rx = (p1.x * ny + (p2.x - p1.x) * j) / ny, ry = (p1.y * ny + (p2.y - p1.y) * j) / ny;
            for (int64_t i = 0; i < nx; i += h.stepX)
                expected.Count(SampleBilinear(Point{static_cast<int32_t>((lx * nx + (rx - lx) * i) / nx),
                                                    static_cast<int32_t>((ly * nx + (ry - ly) * i) / nx)}));
        }
        ASSERT_EQ(h.total, expected.total) << trial;
        for (int32_t b = 0; b < 64; ++b)
            ASSERT_EQ(h.bins[b], expected.bins[b]) << trial << " bin " << b;
    }
}
