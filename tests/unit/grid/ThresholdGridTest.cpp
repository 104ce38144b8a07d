/*
 * Checks the grid that divides a region into cells, measures dark and bright levels in each and
 * derives a threshold per cell. Tests either run Build on a quad, which lays out the cells and
 * fills the table, or set the layout by hand and call single steps such as CellRange, MeasureCells
 * or ThresholdAt. Steps that sample pixels read the image published by a live TestImage. Lookups
 * by point are compared with plain division, and the cursor with ThresholdAt. Quads are in 1/32
 * pixel, while origins, cell sizes and lookup points are in whole pixels.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "geometry/OcrThresholdGrid.h"
#include "unit/geometry/TestImage.h"
#include "unit/grid/CellGrid.h"
#include "unit/grid/PixelBox.h"

using Velmora::Ocr::EnlargeQuad;
using Velmora::Ocr::OcrGrayHistogram;
using Velmora::Ocr::OcrThresholdGrid;
using Velmora::Ocr::Point;
using Velmora::Ocr::Quad;
using vmrtest::PixelBox;
using vmrtest::TestImage;

namespace {

// An image of cells of `cell` pixels: in cell (r, c) the first sample pixel (the cell's corner)
// has low[r][c] and the rest high[r][c].
struct CellImage {
    // Both tables need an entry for each cell the image touches, since the call operator indexes
    // them without a bounds check.
    int32_t cell;
    std::vector<std::vector<uint8_t>> low, high;
    uint8_t operator()(int32_t x, int32_t y) const
    {
        const size_t r = static_cast<size_t>(y / cell), c = static_cast<size_t>(x / cell);
        return x % cell == 0 && y % cell == 0 ? low[r][c] : high[r][c];
    }
};

// Index of the cell that lies d pixels from the origin, clamped to the first and last cell.
// Truncation toward zero does no harm for negative d, as -1 / size is 0 and lower quotients are
// clamped to 0.
int32_t Reference(int64_t d, int32_t size, int32_t cells)
{
    int64_t c = d / size;  // toward zero
    return static_cast<int32_t>(c < 0 ? 0 : c >= cells ? cells - 1 : c);
}

}  // namespace

TEST(ThresholdGrid, CellLayouts)
{
    // Cells are at least 4 pixels long and at most 40 in number, which can override the request.
    // Length 30 with 10 requested would give 3 pixel cells, so the count drops to 30 / 4 = 7 and
    // the size is 30 / 7 = 4. Length 1000 with 50 requested is capped at 40 cells of 25, and the
    // step is 25 / 4 = 6. Refused layouts return zeros in all three outputs.
    struct Case {
        int32_t length, requested, density;
        int32_t status, count, size, step;
    } cases[] = {
        {100, 1, 4, 0, 1, 100, 25},  // 4 x 4 samples: just enough
        {30, 10, 4, 0, 7, 4, 1},     {1000, 50, 4, 0, 40, 25, 6}, {160, 40, 4, 0, 40, 4, 1},
        {3, 1, 4, 1, 0, 0, 0},       {100, 0, 4, 1, 0, 0, 0},     {100, 1, 0, 1, 0, 0, 0},
        {-50, 1, 4, 1, 0, 0, 0},     {39, 40, 2, 0, 9, 4, 2},
    };
    for (const Case& c : cases) {
        int32_t count = 0, size = 0, step = 0;
        EXPECT_EQ(OcrThresholdGrid::CellLayout(c.length, c.requested, c.density, count, size, step), c.status)
            << c.length << "/" << c.requested;
        EXPECT_EQ(count, c.count) << c.length << "/" << c.requested;
        EXPECT_EQ(size, c.size) << c.length << "/" << c.requested;
        EXPECT_EQ(step, c.step) << c.length << "/" << c.requested;
    }
}

TEST(ThresholdGrid, ThresholdOfOneCellByMethod)
{
    // For levels 40 and 200 the three methods place the threshold 3/8, 1/2 and 5/8 of the way up:
    // 100, 120 and 140. A threshold of -1 marks a case whose table is not checked.
    struct Case {
        uint8_t low, high;
        int32_t method;
        int32_t status;
        int32_t threshold;
    } cases[] = {
        {40, 200, 0, 0, 100}, {40, 200, 1, 0, 120}, {40, 200, 2, 0, 140},
        {40, 200, 3, 1, -1},                        // no such method
        {100, 120, 1, 0, 110},                      // no contrast: the global threshold, yet built
        {100, 115, 1, 1, 107},                      // medians too close: fails, table still filled
    };
    for (const Case& c : cases) {
        // A step of 4 takes 16 samples in the cell, and only the one at its corner has the low
        // grey.
        CellImage cells{16, {{c.low}}, {{c.high}}};
        TestImage image(16, 16, cells);
        OcrThresholdGrid grid;
        grid.method = c.method;
        EXPECT_EQ(grid.Build(PixelBox(0, 0, 16, 16)), c.status) << c.method << " " << int(c.low);
        // The layout is expected even where the build fails, so it has to be done before the
        // method or the contrast can be refused.
        EXPECT_EQ(grid.cellsX, 1);
        EXPECT_EQ(grid.stepX, 4);
        if (c.threshold >= 0) {
            EXPECT_EQ(grid.ThresholdAt(Point{5, 5}), c.threshold) << c.method << " " << int(c.low);
        }
    }
}

TEST(ThresholdGrid, CellsWithoutContrastTakeTheirNeighboursAndTheTableIsSmoothed)
{
    // Cell (1, 0) is uniformly 100 and has no contrast; the others get the middle of their levels,
    // 120, 140 and 120.
    CellImage cells{16, {{40, 60}, {100, 80}}, {{200, 220}, {100, 160}}};
    TestImage image(32, 32, cells);
    OcrThresholdGrid grid;
    grid.requestedCellsX = 2;
    grid.requestedCellsY = 2;
    ASSERT_EQ(grid.Build(PixelBox(0, 0, 32, 32)), 0);
    EXPECT_EQ(grid.cellsX, 2);
    EXPECT_EQ(grid.cellWidth, 16);
    EXPECT_EQ(grid.brightest, 220);
    EXPECT_EQ(grid.darkest, 40);
    // The flat cell counts here too. The dark levels {40, 60} and {100, 80} have upper middles 60
    // and 100, of which 100 is taken; the bright levels {200, 220} and {100, 160} give 220 and
    // 160, of which 220 is taken. The result is 160.
    EXPECT_EQ(grid.globalThreshold, (100 + 220) / 2);  // upper middles of the row medians
    // Before smoothing: 120, 140 / (120 + 140 + 120) / 3 = 126, 120; then smoothed in place.
    EXPECT_EQ(grid.threshold[0][0], 126);
    // Smoothing averages a cell with its neighbours and reads values already replaced. The first
    // cell becomes (120 + 140 + 126 + 120) / 4 = 126, and this one (126 + 140 + 126 + 120) / 4 =
    // 128. The next two are 500 / 4 = 125 and 499 / 4 = 124, so the order of the sweep is part of
    // the result.
    EXPECT_EQ(grid.threshold[0][1], 128);
    EXPECT_EQ(grid.threshold[1][0], 125);
    EXPECT_EQ(grid.threshold[1][1], 124);

    // No contrast anywhere: every cell holds the global threshold, and the build fails.
    TestImage flat(32, 32, 90);
    // The dark and bright levels are both 90, which makes the global threshold 90 as well.
    OcrThresholdGrid none;
    none.requestedCellsX = 2;
    none.requestedCellsY = 2;
    EXPECT_EQ(none.Build(PixelBox(0, 0, 32, 32)), 1);
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < 2; ++c)
            EXPECT_EQ(none.threshold[r][c], 90);
}

TEST(ThresholdGrid, ClippedLevelsComeFromTheHistogram)
{
    // 100 samples: three of 10 at the top-left, one of 255 at the bottom-right, the rest 100.
    TestImage image(10, 10, [](int32_t x, int32_t y) -> uint8_t {
        if (y == 0 && x < 3)
            return 10;
        return x == 9 && y == 9 ? 255 : 100;
    });
    // Clipping low passes over the three samples of 10, and clipping high over the single 255.
    // Once either flag is set, both levels come out one below the grey they stand for: 9, 99 and
    // 254.
    struct Case {
        bool clipLow, clipHigh;
        int32_t dark, bright;
    } cases[] = {
        {false, false, 10, 255}, {true, false, 99, 254}, {false, true, 9, 99}, {true, true, 99, 99},
    };
    for (const Case& c : cases) {
        OcrThresholdGrid grid;
        // CellRange is called without a build, so it needs the cell size and steps set here; step
        // 1 makes it read all 100 pixels.
        grid.cellWidth = grid.cellHeight = 10;
        grid.stepX = grid.stepY = 1;
        grid.clipLow = c.clipLow;
        grid.clipHigh = c.clipHigh;
        int32_t dark = -1, bright = -1, samples = 0;
        EXPECT_EQ(grid.CellRange(Point{0, 0}, dark, bright, samples), 0);
        EXPECT_EQ(samples, 100);
        EXPECT_EQ(dark, c.dark) << c.clipLow << c.clipHigh;
        EXPECT_EQ(bright, c.bright) << c.clipLow << c.clipHigh;
    }
}

TEST(ThresholdGrid, CellsReachingOutOfTheImage)
{
    // A cell half outside the image has 8 samples: no levels of its own, but it still counts
    // towards the brightest and darkest level of the sweep.
    TestImage image(40, 16, [](int32_t x, int32_t) -> uint8_t { return x < 8 ? 30 : 180; });
    OcrThresholdGrid grid;
    grid.requestedCellsX = 2;
    // CellLayout writes straight into the grid's fields, which together with the origin is the
    // setup MeasureCells gets here in place of a build.
    ASSERT_EQ(grid.CellLayout(32, 2, 4, grid.cellsX, grid.cellWidth, grid.stepX), 0);
    ASSERT_EQ(grid.CellLayout(16, 1, 4, grid.cellsY, grid.cellHeight, grid.stepY), 0);
    // Cell 0 spans x from -8 to 7 and is sampled at -8, -4, 0 and 4. Only the last two columns lie
    // in the image, which over 4 rows gives the 8 samples.
    grid.origin = Point{-8, 0};
    grid.MeasureCells();
    EXPECT_EQ(grid.cellMax[0][0], 0);
    EXPECT_EQ(grid.cellMin[0][0], 0);
    EXPECT_EQ(grid.cellMax[0][1], 180);
    EXPECT_EQ(grid.darkest, 30);

    // A region far beyond the image takes no sample at all, whatever its size.
    OcrThresholdGrid far;
    far.requestedCellsX = far.requestedCellsY = 50;
    far.densityX = far.densityY = 1000;
    // The sides are 2^31 units long, more than int32_t can hold, so their lengths need wider
    // arithmetic. The layout is still made and capped at 40 cells before the build fails.
    EXPECT_EQ(far.Build(Quad{0, {{-(1 << 30), -(1 << 30)}, {1 << 30, -(1 << 30)}, {1 << 30, 1 << 30}, {-(1 << 30), 1 << 30}}}),
              1);
    EXPECT_EQ(far.cellsX, 40);
}

TEST(ThresholdGrid, ThresholdAtClampsToTheBorderCells)
{
    // Unused entries are 0 and used ones are not, so a lookup that left the 4 x 3 cells would
    // show.
    OcrThresholdGrid grid = vmrtest::CellGrid(Point{10, 20}, 25, 10, 4, 3, [](int32_t r, int32_t c) {
        return static_cast<uint8_t>(r < 3 && c < 4 ? 16 * r + c + 1 : 0);
    });
    EXPECT_EQ(grid.ThresholdAt(Point{9, 19}), 1);
    // (60 - 10) / 25 is column 2 and (45 - 20) / 10 is row 2.
    EXPECT_EQ(grid.ThresholdAt(Point{60, 45}), 16 * 2 + 2 + 1);
    EXPECT_EQ(grid.ThresholdAt(Point{500, 500}), 16 * 2 + 3 + 1);
    // Subtracting the origin from INT32_MIN does not fit 32 bits; the point must still land in
    // column 0 of the last row.
    EXPECT_EQ(grid.ThresholdAt(Point{INT32_MIN, INT32_MAX}), 16 * 2 + 1);

    // Cell counts an owner corrupted never index outside the tables.
    grid.cellsX = 0;
    grid.cellsY = 1000;
    // A count of 0 acts as one cell and 1000 as 40, which leads to column 0 and row 39.
    EXPECT_EQ(grid.ThresholdAt(Point{500, 5000}), grid.threshold[39][0]);
}

TEST(ThresholdGrid, ThresholdAtMatchesDivisionForEveryCellSize)
{
    // After a build the cell lookup may avoid the division; it must give the same cells.
    TestImage image(8, 8, 0);
    for (int32_t size : {4, 5, 7, 25, 333, 1000, 4095, 10361, 10362, 10363, 30000, 65535}) {
        for (int32_t cells : {1, 3, 40}) {
            OcrThresholdGrid grid;
            grid.requestedCellsX = cells;
            grid.requestedCellsY = 1;
            // The longest region that still gives this cell size: the remainder is cells - 1, so 3
            // cells of 25 take 77 pixels and 77 / 3 is 25.
            const int32_t length = size * cells + cells - 1;
            // The status is ignored because a black image has no contrast to build from. Only the
            // layout is wanted, and the thresholds are overwritten below with the column number
            // plus one.
            grid.Build(PixelBox(7, 0, 7 + length, 8));
            ASSERT_EQ(grid.cellWidth, size);
            ASSERT_EQ(grid.cellsX, cells);
            for (int32_t c = 0; c < cells; ++c)
                grid.threshold[0][c] = static_cast<uint8_t>(c + 1);
            // Starts two cells before the origin and ends one cell past the last, with a stride
            // that grows with the cell size to bound the number of lookups.
            for (int64_t d = -2 * size; d < int64_t{size} * (cells + 1); d += 1 + size / 97) {
                const int32_t x = static_cast<int32_t>(7 + d);
                ASSERT_EQ(grid.ThresholdAt(Point{x, 3}), Reference(d, size, cells) + 1) << size << " " << d;
            }
            for (int32_t k = 1; k <= cells; ++k) {  // both sides of every cell border
                const int64_t d = int64_t{size} * k;
                ASSERT_EQ(grid.ThresholdAt(Point{static_cast<int32_t>(7 + d - 1), 3}), Reference(d - 1, size, cells) + 1);
                ASSERT_EQ(grid.ThresholdAt(Point{static_cast<int32_t>(7 + d), 3}), Reference(d, size, cells) + 1);
            }
        }
    }
}

// The cursor keeps the last cell's bounds; every point must still get ThresholdAt's answer, along
// a walk of unit steps that crosses every cell border and on jumps between far points.
TEST(ThresholdGrid, ThresholdCursorAgreesWithThresholdAt)
{
    struct Case {
        int32_t size, cellsX, cellsY;
        bool build;  // laid out by a build (cell lookup by reciprocal), else set by hand
    };
    // The hand-set cases include one pixel cells, a cell width of 0, and counts of 0 and 1000 that
    // lie outside the table's range.
    const Case cases[] = {{25, 4, 3, false}, {1, 40, 40, false}, {0, 3, 3, false}, {7, 1, 5, false},
                          {5, 40, 2, true},  {333, 3, 1, true},  {4, 0, 1000, false}};
    TestImage image(8, 8, 0);
    for (const Case& k : cases) {
        OcrThresholdGrid grid;
        if (k.build) {
            grid.requestedCellsX = k.cellsX;
            grid.requestedCellsY = k.cellsY;
            const int32_t w = k.size * k.cellsX + k.cellsX - 1, h = k.size * k.cellsY + k.cellsY - 1;
            grid.Build(PixelBox(7, 3, 7 + w, 3 + h));
            ASSERT_EQ(grid.cellWidth, k.size);
            ASSERT_EQ(grid.cellsX, k.cellsX);
        } else {
            grid.origin = Point{10, -20};
            grid.cellWidth = k.size;
            // Height differs from width so that swapping the two axes would give wrong cells.
            grid.cellHeight = k.size + 1;
            grid.cellsX = k.cellsX;
            grid.cellsY = k.cellsY;
        }
        // Used only to fill a table. Values step by 7 along a row and by 41 down a column, modulo
        // 251, so adjacent cells differ.
        const OcrThresholdGrid table = vmrtest::CellGrid(Point{}, 1, 1, 1, 1, [](int32_t r, int32_t c) {
            return static_cast<uint8_t>((r * 41 + c * 7) % 251 + 1);
        });
        std::memcpy(grid.threshold, table.threshold, sizeof grid.threshold);
        // The grid is laid out and filled before the cursor is made, and stays unchanged while it
        // is in use.
        Velmora::Ocr::OcrThresholdCursor cursor(grid);
        // Lines of unit steps across the whole grid and beyond its border cells, both ways, along
        // rows and columns at each cell's first and last pixel.
        const int32_t nx = OcrThresholdGrid::CellsPresent(grid.cellsX), ny = OcrThresholdGrid::CellsPresent(grid.cellsY);
        // The walk covers three pixels beyond either end: four cells of 25 give offsets -3 to 102,
        // and the backward walk visits the same points from 102 down.
        const int32_t spanX = grid.cellWidth * nx + 6, spanY = grid.cellHeight * ny + 6;
        std::vector<int32_t> across;
        for (int32_t c = -1; c <= (nx > ny ? nx : ny); ++c)
            for (int32_t e : {0, -1})
                across.push_back(c * (k.size + 1) + e);
        for (const int32_t a : across) {
            for (int32_t dir : {1, -1}) {
                for (int32_t i = 0; i < spanX; ++i) {
                    const Point p{grid.origin.x + (dir > 0 ? i - 3 : spanX - 4 - i), grid.origin.y + a};
                    ASSERT_EQ(cursor.At(p), grid.ThresholdAt(p)) << k.size << " at " << p.x << "," << p.y;
                }
                for (int32_t i = 0; i < spanY; ++i) {
                    const Point p{grid.origin.x + a, grid.origin.y + (dir > 0 ? i - 3 : spanY - 4 - i)};
                    ASSERT_EQ(cursor.At(p), grid.ThresholdAt(p)) << k.size << " at " << p.x << "," << p.y;
                }
            }
        }
        // Consecutive points lie in distant cells or at opposite ends of the int32_t range, so
        // bounds kept from one lookup must not be taken to hold for the next. The points near (10,
        // -20) sit on cell borders of the hand-set grids.
        const Point jumps[] = {{INT32_MIN, INT32_MAX}, {10, -20}, {INT32_MAX, INT32_MIN}, {9, -21}, {10 + k.size, -20},
                               {INT32_MAX, INT32_MAX}, {10 + k.size - 1, -20 + k.size}, {INT32_MIN, INT32_MIN}};
        for (const Point q : jumps)
            ASSERT_EQ(cursor.At(q), grid.ThresholdAt(q)) << k.size << " at " << q.x << "," << q.y;
    }
}

TEST(ThresholdGrid, EnlargedRegions)
{
    TestImage image(100, 100, 128);
    const Quad square = PixelBox(30, 30, 50, 50);
    // Factors are in 1/32, so 32 keeps the size.
    const Quad same = EnlargeQuad(square, 32, 32);
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(same.corner[k], square.corner[k]) << k;

    // Growth is about the centre: 20 pixels become 40, and x runs from 20 to 60 instead of 30 to
    // 50.
    const Quad wide = EnlargeQuad(square, 64, 32);  // twice as far along the first side
    const Quad expected = PixelBox(20, 30, 60, 50);
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(wide.corner[k], expected.corner[k]) << k;

    struct Case {
        const char* name;
        Quad q;
        int32_t a, b;
    } unchanged[] = {
        {"box would leave the image", PixelBox(0, 0, 20, 20), 64, 32},
        {"zero factor", square, 0, 32},
        {"negative factor", square, 32, -32},
        {"huge factor", square, INT32_MAX, 32},
    };
    for (const Case& c : unchanged) {
        Quad q = c.q;
        // A start value beyond the four corners shows that a refused quad is returned with its
        // fields untouched.
        q.start = 5;
        const Quad r = EnlargeQuad(q, c.a, c.b);
        EXPECT_EQ(r.start, 5) << c.name;
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_EQ(r.corner[k], q.corner[k]) << c.name;
    }

    OcrThresholdGrid grid;
    grid.enlarge = true;
    grid.enlargeFactorA = 64;
    // Prepare applies the enlargement before it takes origin and size, and gives them in whole
    // pixels.
    grid.Prepare(square);
    EXPECT_EQ(grid.width, 40);
    EXPECT_EQ(grid.height, 20);
    EXPECT_EQ(grid.origin, (Point{20, 30}));
}

TEST(ThresholdGrid, RegionHistogramAddsEverySampleOfEveryCell)
{
    TestImage image(64, 64, [](int32_t x, int32_t) -> uint8_t { return x < 32 ? 20 : 220; });
    OcrThresholdGrid grid;
    grid.requestedCellsX = 2;
    OcrGrayHistogram h;
    // RegionHistogram adds to the bins it is given, so the caller has to put them in use first.
    h.binCount = 64;
    ASSERT_EQ(grid.RegionHistogram(PixelBox(0, 0, 64, 16), h), 0);
    // Two cells of 32 x 16 pixels, each sampled 4 x 4 times, give 16 dark and 16 bright samples.
    EXPECT_EQ(h.total, 32);
    EXPECT_EQ(h.bins[20 * 63 / 256], 16);
    EXPECT_EQ(h.bins[220 * 63 / 256], 16);
    ASSERT_EQ(grid.RegionHistogram(PixelBox(0, 0, 64, 16), h), 0);  // not cleared
    EXPECT_EQ(h.total, 64);
    // A region 3 pixels wide is too narrow for a cell and is refused before anything is added.
    EXPECT_EQ(grid.RegionHistogram(PixelBox(0, 0, 3, 16), h), 1);
    EXPECT_EQ(h.total, 64);
}
