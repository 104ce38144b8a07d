#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "chars/OcrOutlineStore.h"
#include "geometry/Line.h"
#include "geometry/OcrThresholdGrid.h"
#include "rows/OcrLineFinder.h"
#include "rows/OcrOutlineTracer.h"
#include "unit/geometry/TestImage.h"
#include "unit/grid/CellGrid.h"

using namespace Velmora::Ocr;
using vmrtest::TestImage;

namespace {

struct Rect {
    int32_t x0, y0, x1, y1;  // inclusive
    bool Contains(int32_t x, int32_t y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// A grid of one cell whose threshold is 128 everywhere.
OcrThresholdGrid FixedGrid()
{
    OcrThresholdGrid grid;
    grid.threshold[0][0] = 128;
    return grid;
}

uint8_t Ink(bool ink, bool dark) { return ink == dark ? 30 : 220; }

}  // namespace

// Filled rectangles of both polarities, traced clockwise from a pixel of the left edge.
TEST(OutlineTracer, TracesFilledRectangles)
{
    const Rect r{40, 30, 59, 59};  // 20 x 30 pixels
    for (const uint8_t polarity : {uint8_t{0}, uint8_t{1}}) {
        TestImage image(120, 100, [&](int32_t x, int32_t y) { return Ink(r.Contains(x, y), polarity == 0); });
        const OcrThresholdGrid grid = FixedGrid();
        OcrOutlineTracer tracer(nullptr);
        tracer.Start(QuadFromCorners({0, 0}, {119, 99}));
        // Heading up from the left edge: four right turns, no left turn.
        ASSERT_EQ(tracer.Trace({40, 45}, {0, -1}, grid, polarity), 0) << int(polarity);
        EXPECT_EQ(tracer.closed, 1);
        EXPECT_EQ(tracer.count, 2 * (19 + 29) + 1);  // every boundary pixel, the first twice
        ASSERT_EQ(tracer.points[0], (Point{40, 44}));
        EXPECT_EQ(tracer.points[tracer.count], tracer.points[0]);
        EXPECT_EQ(tracer.points[tracer.count + 1], tracer.points[1]);
        for (int32_t i = 0; i < tracer.count; ++i) {
            const Point p = tracer.points[i];
            EXPECT_TRUE(r.Contains(p.x, p.y));
            EXPECT_TRUE(p.x == r.x0 || p.x == r.x1 || p.y == r.y0 || p.y == r.y1);
        }
        EXPECT_EQ(tracer.Area(), 19 * 29);  // the polygon through the boundary pixel centres
        // From the background pixel before the left edge, heading right.
        ASSERT_EQ(tracer.Trace({39, 45}, {1, 0}, grid, polarity), 0);
        EXPECT_EQ(tracer.count, 2 * (19 + 29) + 1);
    }
}

// A grey rectangle over a grid of many cells is ink only where its cell's threshold lies above the
// grey: the trace follows the cell borders that cut it (cells 8 x 6 pixels from (4, 2); the
// columns from 44 on and the rows from 56 on have thresholds below the grey), read plainly and
// through an element.
TEST(OutlineTracer, EachPixelTakesItsOwnCellsThreshold)
{
    const Rect r{30, 20, 69, 79};
    TestImage image(120, 100, [&](int32_t x, int32_t y) { return static_cast<uint8_t>(r.Contains(x, y) ? 100 : 220); });
    const OcrThresholdGrid grid = vmrtest::CellGrid(Point{4, 2}, 8, 6, 14, 16, [](int32_t row, int32_t c) {
        return static_cast<uint8_t>(c >= 5 || row >= 9 ? 60 : 150 + (row + c) % 7);
    });
    for (const bool plainImage : {true, false}) {
        // Through a 3 x 3 minimum the ink grows by a pixel into the cells that take it.
        if (!plainImage) {
            SmallKernel k;
            SmallKernel::MakeShape(3, 0, 2, k);
            ASSERT_GT(k.count, 1);
            FilteredImage::SetKernel(image.image(), k);
        }
        // The ink pixels, read the long way: a rectangle cut by the cell borders.
        Rect ink{1000, 1000, -1, -1};
        int32_t inkPixels = 0;
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 120; ++x)
                if (FilteredImage::GetPixel(image.image(), x, y) < grid.ThresholdAt(Point{x, y})) {
                    ++inkPixels;
                    ink = Rect{std::min(ink.x0, x), std::min(ink.y0, y), std::max(ink.x1, x), std::max(ink.y1, y)};
                }
        ASSERT_EQ(ink.x1, 43);  // the first cell column of low thresholds starts at 4 + 5 * 8
        ASSERT_EQ(ink.y1, 55);  // the first such row at 2 + 9 * 6
        ASSERT_EQ(inkPixels, (ink.x1 - ink.x0 + 1) * (ink.y1 - ink.y0 + 1));
        OcrOutlineTracer tracer(nullptr);
        tracer.Start(QuadFromCorners({0, 0}, {119, 99}));
        ASSERT_EQ(tracer.Trace({ink.x0, 40}, {0, -1}, grid, 0), 0) << plainImage;
        EXPECT_EQ(tracer.count, 2 * (ink.x1 - ink.x0 + ink.y1 - ink.y0) + 1) << plainImage;
        for (int32_t k = 0; k < tracer.count; ++k) {
            const Point p = tracer.points[k];
            EXPECT_TRUE(ink.Contains(p.x, p.y)) << p.x << "," << p.y;
            EXPECT_TRUE(p.x == ink.x0 || p.x == ink.x1 || p.y == ink.y0 || p.y == ink.y1) << p.x << "," << p.y;
        }
        EXPECT_EQ(tracer.Area(), (ink.x1 - ink.x0) * (ink.y1 - ink.y0)) << plainImage;
    }
}

// With useContrast the walk compares sharpened values: a light grey rectangle (above the
// threshold, so no plain pixel of it is ink) has its edge pixels sharpened dark, and the trace
// follows that ring; every traced point is ink by EdgeContrastAt.
TEST(OutlineTracer, ContrastReadsTraceTheSharpenedEdge)
{
    const Rect r{30, 20, 69, 79};
    TestImage image(120, 100, [&](int32_t x, int32_t y) { return static_cast<uint8_t>(r.Contains(x, y) ? 140 : 220); });
    for (const bool manyCells : {false, true}) {
        const OcrThresholdGrid grid = manyCells ? vmrtest::CellGrid(Point{0, 0}, 8, 8, 15, 13, [](int32_t, int32_t) {
            return uint8_t{128};
        })
                                                : FixedGrid();
        OcrOutlineTracer tracer(nullptr);
        tracer.Start(QuadFromCorners({0, 0}, {119, 99}));
        EXPECT_EQ(tracer.Trace({30, 40}, {0, -1}, grid, 0), 1) << manyCells;  // plain reads: no ink
        tracer.useContrast = 1;
        ASSERT_EQ(tracer.Trace({30, 40}, {0, -1}, grid, 0), 0) << manyCells;
        EXPECT_GT(tracer.count, 2 * (39 + 59) - 8) << manyCells;
        for (int32_t k = 0; k < tracer.count; ++k) {
            const Point p = tracer.points[k];
            EXPECT_TRUE(r.Contains(p.x, p.y) && (p.x == r.x0 || p.x == r.x1 || p.y == r.y0 || p.y == r.y1))
                << p.x << "," << p.y;
            EXPECT_LT(EdgeContrastAt(p.x, p.y), 128) << p.x << "," << p.y;
        }
    }
}

// A rectangle taller than 128 boundary points samples its topmost and bottommost points.
TEST(OutlineTracer, SamplesTopAndBottomEvery128Points)
{
    const Rect r{20, 10, 39, 89};  // perimeter 2 * (19 + 79) = 196 points
    TestImage image(80, 100, [&](int32_t x, int32_t y) { return Ink(r.Contains(x, y), true); });
    const OcrThresholdGrid grid = FixedGrid();
    OcrOutlineTracer tracer(nullptr);
    tracer.Start(QuadFromCorners({0, 0}, {79, 99}));
    ASSERT_EQ(tracer.Trace({19, 50}, {1, 0}, grid, 0), 0);
    // One check, at 128 points, over the samples 0, 8, .., 120: up the left side from (20, 50),
    // along the top, and down the right side as far as (39, 71).
    EXPECT_EQ(tracer.top, (Point{20, 10}));
    EXPECT_EQ(tracer.bottom, (Point{39, 71}));
}

// The failing walks: a single pixel, a blob past the 100-pixel reach, a blob on the border, and
// no blob at all.
TEST(OutlineTracer, FailingWalks)
{
    struct Case {
        const char* name;
        Rect blob;
        Point start;
        Point dir;
    };
    const Case cases[] = {
        {"single pixel", {50, 50, 50, 50}, {49, 50}, {1, 0}},
        {"wider than 100", {10, 40, 180, 60}, {9, 50}, {1, 0}},
        {"on the border", {0, 40, 30, 70}, {0, 50}, {0, -1}},
        {"open ground", {300, 300, 300, 300}, {50, 50}, {1, 0}},
    };
    for (const Case& c : cases) {
        TestImage image(200, 120, [&](int32_t x, int32_t y) { return Ink(c.blob.Contains(x, y), true); });
        const OcrThresholdGrid grid = FixedGrid();
        OcrOutlineTracer tracer(nullptr);
        tracer.Start(QuadFromCorners({0, 0}, {199, 119}));
        EXPECT_EQ(tracer.Trace(c.start, c.dir, grid, 0), 1) << c.name;
        EXPECT_LE(tracer.count, OcrOutlineTracer::kMaxPoints) << c.name;
    }
}

// The hole of a ring is a light blob: traced with the other polarity from inside it.
TEST(OutlineTracer, TracesTheHoleOfARing)
{
    const Rect outer{30, 30, 69, 79};
    const Rect hole{40, 40, 59, 69};
    TestImage image(100, 110, [&](int32_t x, int32_t y) {
        return Ink(outer.Contains(x, y) && !hole.Contains(x, y), true);
    });
    const OcrThresholdGrid grid = FixedGrid();
    OcrOutlineTracer tracer(nullptr);
    tracer.Start(QuadFromCorners({0, 0}, {99, 109}));
    ASSERT_EQ(tracer.Trace({29, 55}, {1, 0}, grid, 0), 0);
    EXPECT_EQ(tracer.Area(), 39 * 49);
    // The walk alone, from the last ink pixel before the hole, as the hole search runs it.
    tracer.ResetCounters();
    tracer.closed = 0;
    ASSERT_EQ(tracer.Walk({39, 55}, {1, 0}, grid, 1), 0);
    EXPECT_EQ(tracer.closed, 1);
    EXPECT_EQ(tracer.Area(), 19 * 29);
    for (int32_t i = 0; i < tracer.count; ++i)
        EXPECT_TRUE(hole.Contains(tracer.points[i].x, tracer.points[i].y));
}

TEST(OutlineTracer, AreaNeedsThreePoints)
{
    OcrOutlineTracer tracer(nullptr);
    tracer.count = 2;
    tracer.points[0] = {0, 0};
    tracer.points[1] = {5, 5};
    EXPECT_EQ(tracer.Area(), 0);
    tracer.count = 3;
    tracer.points[2] = {5, 0};
    ASSERT_EQ(tracer.CloseContour(), 0);
    EXPECT_EQ(tracer.Area(), 12);  // 25 / 2 truncated
}

TEST(OutlineTracer, AddPointStopsAt700AndCirclingInPlace)
{
    OcrOutlineTracer tracer(nullptr);
    for (int32_t i = 0; i < OcrOutlineTracer::kMaxPoints; ++i)
        ASSERT_EQ(tracer.AddPoint({i, i % 3}), 0) << i;  // spreads far in x: never circling
    EXPECT_EQ(tracer.AddPoint({0, 0}), 1);
    EXPECT_EQ(tracer.count, OcrOutlineTracer::kMaxPoints);
    EXPECT_EQ(tracer.CloseContour(), 0);

    OcrOutlineTracer circling(nullptr);
    for (int32_t i = 0; i < 128; ++i)
        ASSERT_EQ(circling.AddPoint({i % 9, i % 7}), 0);
    EXPECT_EQ(circling.AddPoint({0, 0}), 1);  // 16 samples within 9 x 7 pixels
}

// A blob standing on a ruled line: with lineMode the walk stops at the chosen line, walks the
// other way from its start, and the two halves make the contour.
TEST(OutlineTracer, LineModeCutsTheBlobAtTheChosenLine)
{
    const Rect blob{40, 20, 59, 49};
    const Rect rule{0, 50, 199, 51};
    TestImage image(200, 80, [&](int32_t x, int32_t y) {
        return Ink(blob.Contains(x, y) || rule.Contains(x, y), true);
    });
    OcrLineFinder lines;
    ASSERT_EQ(Line::FromPoints(PixelsToFixed({0, 50}), PixelsToFixed({199, 50}), lines.lines[0]), 0);
    lines.lineStart[0] = PixelsToFixed({0, 50});
    lines.lineEnd[0] = PixelsToFixed({199, 50});
    lines.count = 1;
    lines.chosen = 0;
    const OcrThresholdGrid grid = FixedGrid();

    OcrOutlineTracer tracer(&lines);
    tracer.Start(QuadFromCorners({0, 0}, {199, 79}));
    // Without lineMode the walk follows the rule and leaves the 100-pixel reach.
    EXPECT_EQ(tracer.Trace({39, 30}, {1, 0}, grid, 0), 1);

    tracer.lineMode = 1;
    ASSERT_EQ(tracer.Trace({39, 30}, {1, 0}, grid, 0), 0);
    EXPECT_EQ(tracer.hitLine, 1);
    EXPECT_EQ(tracer.reversed, 1);
    EXPECT_EQ(tracer.closed, 1);
    EXPECT_GT(tracer.count, 50);
    for (int32_t i = 0; i < tracer.count; ++i) {
        EXPECT_TRUE(blob.Contains(tracer.points[i].x, tracer.points[i].y)) << i;
    }
    // The two halves join without a repeated point, so the chain-coded store takes the contour.
    for (int32_t i = 0; i + 1 < tracer.count; ++i)
        EXPECT_NE(tracer.points[i], tracer.points[i + 1]) << i;
    auto store = std::make_unique<OcrOutlineStore>();
    store->outlines[0].Reset();
    EXPECT_EQ(store->AddTraced(tracer.points, tracer.count, 0, tracer.Area()), 0);

    // The next trace with lineMode off walks the usual way round again.
    tracer.lineMode = 0;
    const Rect lone{120, 10, 139, 39};
    TestImage loneImage(200, 80, [&](int32_t x, int32_t y) { return Ink(lone.Contains(x, y), true); });
    EXPECT_EQ(tracer.Trace({119, 20}, {1, 0}, grid, 0), 0);
    EXPECT_EQ(tracer.reversed, 0);
    tracer.lineMode = 1;

    // A chosen line that cuts off all but a small piece: the halves hold 50 points or fewer.
    const Rect small{40, 40, 49, 49};
    TestImage smallImage(200, 80, [&](int32_t x, int32_t y) {
        return Ink(small.Contains(x, y) || rule.Contains(x, y), true);
    });
    EXPECT_EQ(tracer.Trace({39, 44}, {1, 0}, grid, 0), 1);
}
