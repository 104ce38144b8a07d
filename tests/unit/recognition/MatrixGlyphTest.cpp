#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>

#include "recognition/OcrMatrixPattern.h"
#include "unit/geometry/TestImage.h"
#include "unit/grid/CellGrid.h"

using namespace Velmora::Ocr;

namespace {

// A white image with a black box [x0, x1) x [y0, y1) (pixels).
vmrtest::TestImage* BoxImage(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return new vmrtest::TestImage(100, 100, [=](int32_t x, int32_t y) {
        return static_cast<uint8_t>(x >= x0 && x < x1 && y >= y0 && y < y1 ? 10 : 240);
    });
}

// A one-cell grid with threshold 128.
OcrThresholdGrid OneCellGrid()
{
    OcrThresholdGrid g;
    g.cellsX = 1;
    g.cellsY = 1;
    g.threshold[0][0] = 128;
    return g;
}

Quad PixelBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return QuadToFixed(QuadFromCorners(Point{x0, y0}, Point{x1, y1}));
}

int32_t InkCells(const OcrMatrixPattern& g)
{
    int32_t n = 0;
    for (int32_t i = 0; i < g.CellCount(); ++i)
        n += g.CellAt(i);
    return n;
}

}  // namespace

TEST(MatrixGlyph, ConstructionDefaults)
{
    OcrMatrixPattern g;
    EXPECT_EQ(g.length, 1);
    EXPECT_EQ(g.width, 32);
    EXPECT_EQ(g.height, 48);
    EXPECT_EQ(g.value, 1);
    EXPECT_EQ(g.fitParameter, 3);
    EXPECT_EQ(g.armLimit, 500);
    EXPECT_EQ(kPopCount[0], 0);
    EXPECT_EQ(kPopCount[0xFF], 8);
    EXPECT_EQ(kPopCount[0xA5], 4);
}

TEST(MatrixGlyph, SampleFitsTheInkAndFillsBothCellArrays)
{
    std::unique_ptr<vmrtest::TestImage> image(BoxImage(30, 20, 50, 80));
    const OcrThresholdGrid grid = OneCellGrid();
    for (const int32_t sampler : {1, 2}) {
        OcrMatrixPattern g;
        ASSERT_EQ(g.Sample(PixelBox(20, 10, 60, 90), grid, sampler), 0);
        // The fitted quad hugs the box to within a pixel.
        EXPECT_NEAR(QuadCorner(g.quad, 0).x, 30 * 32, 80) << sampler;
        EXPECT_NEAR(QuadCorner(g.quad, 0).y, 20 * 32, 80) << sampler;
        EXPECT_NEAR(QuadCorner(g.quad, 2).x, 50 * 32, 80) << sampler;
        EXPECT_NEAR(QuadCorner(g.quad, 2).y, 80 * 32, 80) << sampler;
        EXPECT_GT(g.sideHeight, 2 * g.sideWidth);
        EXPECT_GE(InkCells(g), g.CellCount() - 2 * (32 + 48)) << sampler;
        for (int32_t b = 0; b < 192; ++b) {
            uint8_t r = 0;
            for (int32_t k = 0; k < 8; ++k)
                r = static_cast<uint8_t>(r | (((g.cells[b] >> k) & 1) << (7 - k)));
            ASSERT_EQ(g.turnedCells[191 - b], r);
        }
    }
    // Columns first, then rows by their mean grey: the same box.
    OcrMatrixPattern rev;
    ASSERT_EQ(rev.FitQuadReversed(PixelBox(20, 10, 60, 90), grid, 1), 0);
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(QuadCorner(rev.quad, k).x, k == 0 || k == 3 ? 30 * 32 : 49 * 32, 80) << k;
        EXPECT_NEAR(QuadCorner(rev.quad, k).y, k < 2 ? 20 * 32 : 79 * 32, 80) << k;
    }
    // Inverted: the light ground is ink, so the fit keeps the source and the box is blank.
    OcrMatrixPattern inv;
    inv.inverted = 1;
    ASSERT_EQ(inv.Sample(PixelBox(20, 10, 60, 90), grid, 1), 0);
    EXPECT_EQ(inv.CellAt(0), 1);
    EXPECT_EQ(inv.CellAt(24 * 32 + 16), 0);
}

TEST(MatrixGlyph, QuadWithoutInkTurnsUpsideDownAndAFlatQuadFails)
{
    vmrtest::TestImage image(100, 100, 240);
    const OcrThresholdGrid grid = OneCellGrid();
    OcrMatrixPattern g;
    // The row passes end on the opposite rows, the column passes on the opposite columns: the
    // quad is turned, its area stays positive, and the fit succeeds.
    EXPECT_EQ(g.FitQuad(PixelBox(20, 10, 60, 90), grid, 1), 0);
    EXPECT_GT(QuadCorner(g.quad, 0).y, QuadCorner(g.quad, 3).y);
    EXPECT_GT(QuadCorner(g.quad, 0).x, QuadCorner(g.quad, 1).x);
    // A quad without height has no area: the sampling fails and keeps the cells.
    std::memset(g.cells, 0x5A, sizeof g.cells);
    EXPECT_EQ(g.Sample(PixelBox(20, 10, 60, 10), grid, 1), 1);
    EXPECT_EQ(g.cells[7], 0x5A);
}

TEST(MatrixGlyph, GlyphsTooSmallOrTooLargeAreNotSampled)
{
    std::unique_ptr<vmrtest::TestImage> image(BoxImage(30, 20, 50, 80));
    const OcrThresholdGrid grid = OneCellGrid();
    const struct {
        uint8_t w, h;
        int32_t status;
    } cases[] = {{1, 48, 1}, {32, 1, 1}, {2, 2, 0}, {32, 48, 0}, {40, 40, 1}, {255, 6, 0}};
    for (const auto& c : cases) {
        OcrMatrixPattern g;
        g.width = c.w;
        g.height = c.h;
        EXPECT_EQ(g.Sample(PixelBox(20, 10, 60, 90), grid, 1), c.status) << int(c.w) << "x" << int(c.h);
    }
}

TEST(MatrixGlyph, SimilarityOfItselfComplementAndWeights)
{
    OcrMatrixPattern a;
    OcrMatrixPattern b;
    std::strcpy(a.text, "A");
    std::strcpy(b.text, "A");
    for (int32_t i = 0; i < 192; ++i)
        a.cells[i] = static_cast<uint8_t>(i * 37);
    std::memcpy(b.cells, a.cells, 192);
    a.sideHeight = b.sideHeight = 300;
    a.sideWidth = b.sideWidth = 200;
    EXPECT_DOUBLE_EQ(a.Similarity(b, 0), 1.0);
    for (int32_t i = 0; i < 192; ++i)
        b.cells[i] = static_cast<uint8_t>(~a.cells[i]);
    EXPECT_DOUBLE_EQ(a.Similarity(b, 0), 0.0);
    // The turned cells are compared when asked for.
    std::memcpy(a.turnedCells, b.cells, 192);
    EXPECT_DOUBLE_EQ(a.Similarity(b, 1), 1.0);

    // Differences in the top half only: uniform weight, "1"/"7" double the top, "3" the left.
    std::memcpy(b.cells, a.cells, 192);
    for (int32_t i = 0; i < 96; i += 4)
        b.cells[i] = static_cast<uint8_t>(~a.cells[i]);  // 24 bytes, all in the left half of rows
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"A", (8.0 * 192 - 8 * 24) / (8.0 * 192)},
        {"1", (8.0 * 288 - 16 * 24) / (8.0 * 288)},
        {"3", (8.0 * 288 - 16 * 24) / (8.0 * 288)},
        {"8", (8.0 * 288 - 16 * 24) / (8.0 * 288)},
    };
    for (const auto& c : cases) {
        std::strcpy(b.text, c.text);
        EXPECT_DOUBLE_EQ(a.Similarity(b, 0), c.expected) << c.text;
    }
    // A two-byte reference text takes no weights.
    std::strcpy(b.text, "1");
    b.length = 2;
    EXPECT_DOUBLE_EQ(a.Similarity(b, 0), cases[0].expected);
}

TEST(MatrixGlyph, Vetoes)
{
    const struct {
        const char* ref;
        uint8_t density;
        int32_t armLimit, height, width;
        bool vetoed;
    } cases[] = {
        {"l", 50, 500, 150, 100, true},   // 1.5 times as tall: below 1.7
        {"l", 50, 500, 170, 100, false},
        {"7", 50, 500, 150, 100, false},
        {"7", 50, 500, 500, 100, false},  // exactly five times: allowed
        {"7", 50, 500, 501, 100, true},
        {"7", 50, 0, 150, 100, true},     // arm limit 0 vetoes every "7"
        {"7", 50, 450, 451, 100, true},
        {"7", 50, 450, 450, 100, false},
        {"I", 96, 500, 499, 100, true},
        {"I", 96, 500, 500, 100, false},
        {"I", 95, 500, 200, 100, false},
        {"A", 50, 0, 1000, 1, false},
    };
    for (const auto& c : cases) {
        OcrMatrixPattern in;
        OcrMatrixPattern ref;
        std::strcpy(ref.text, c.ref);
        ref.density = c.density;
        in.armLimit = c.armLimit;
        in.sideHeight = c.height;
        in.sideWidth = c.width;
        EXPECT_EQ(in.IsVetoedBy(ref), c.vetoed) << c.ref << " " << c.armLimit << " " << c.height;
        EXPECT_EQ(in.Similarity(ref, 0) == 0.0, c.vetoed) << c.ref;
    }
}

TEST(MatrixGlyph, DensityAndCellParsers)
{
    OcrMatrixPattern g;
    g.width = 4;
    g.height = 4;
    EXPECT_EQ(g.ParseCellsDecimal("1,0, 1,x,1", 10), 0);
    EXPECT_EQ(g.CellAt(0), 1);
    EXPECT_EQ(g.CellAt(1), 0);
    EXPECT_EQ(g.CellAt(2), 1);
    EXPECT_EQ(g.CellAt(3), 0);
    EXPECT_EQ(g.CellAt(4), 1);
    EXPECT_EQ(g.Density(), 3 * 100 / 16);
    // More values than cells: refused past the last cell.
    const char* seventeen = "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1";
    EXPECT_EQ(g.ParseCellsDecimal(seventeen, static_cast<int32_t>(std::strlen(seventeen))), 1);
    EXPECT_EQ(g.cells[2], 0);

    OcrMatrixPattern h;
    std::memset(h.cells, 0xFF, sizeof h.cells);
    EXPECT_EQ(h.ParseCellsHex("80,01", 5, 1), 0);
    EXPECT_EQ(h.CellAt(0), 1);
    for (int32_t i = 1; i < 15; ++i)
        EXPECT_EQ(h.CellAt(i), 0) << i;
    EXPECT_EQ(h.CellAt(15), 1);
    EXPECT_EQ(h.cells[2], 0xFF);  // a text that ends early leaves the rest
    EXPECT_EQ(h.ParseCellsHex("F00f", 4, 0), 0);
    EXPECT_EQ(h.cells[0], 0x0F);
    EXPECT_EQ(h.cells[1], 0xF0);
    h.width = 3;
    h.height = 4;  // 12 cells: two bytes
    EXPECT_EQ(h.ParseCellsHex("FFFF", 4, 0), 0);
    EXPECT_EQ(h.ParseCellsHex("FFFFFF", 6, 0), 1);
    EXPECT_EQ(h.cells[2], 0xFF);
}

TEST(MatrixGlyph, SimilarityMatchesTheByteDefinition)
{
    // The word-wise count against a byte-by-byte, bit-by-bit reading of the definition, over
    // glyph sizes whose rows do and do not fill whole bytes.
    uint32_t seed = 12345;
    auto next = [&]() {
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint8_t>(seed >> 16);
    };
    const struct {
        uint8_t w, h;
    } sizes[] = {{32, 48}, {24, 32}, {20, 30}, {255, 6}, {8, 3}, {3, 5}};
    for (const auto& size : sizes) {
        for (const char* ref : {"A", "1", "7", "3", "4", "8"}) {
            OcrMatrixPattern g, f;
            g.width = f.width = size.w;
            g.height = f.height = size.h;
            std::strcpy(f.text, ref);
            g.sideHeight = g.sideWidth = 100;
            for (int32_t i = 0; i < 192; ++i) {
                g.cells[i] = next();
                g.turnedCells[i] = next();
                f.cells[i] = next();
            }
            for (uint8_t turned = 0; turned < 2; ++turned) {
                const int32_t n = size.w * size.h / 8;
                const int32_t q = size.w / 8;
                int64_t agree = 0, weights = 0;
                for (int32_t b = 0; b < n; ++b) {
                    int32_t w = 1;
                    if (ref[0] == '1' || ref[0] == '7')
                        w = b < n / 2 ? 2 : 1;
                    else if (ref[0] != 'A' && q >= 2)
                        w = b % q < q / 2 ? 2 : 1;
                    const uint8_t x = (turned ? g.turnedCells[b] : g.cells[b]) ^ f.cells[b];
                    int32_t same = 0;
                    for (int32_t k = 0; k < 8; ++k)
                        same += ((x >> k) & 1) == 0 ? 1 : 0;
                    agree += int64_t{w} * same;
                    weights += w;
                }
                const double expected = weights == 0 ? 0.0 : static_cast<double>(agree) / (8.0 * weights);
                EXPECT_DOUBLE_EQ(g.Similarity(f, turned), expected) << int(size.w) << "x" << int(size.h) << " " << ref;
            }
        }
    }
}

// Every cell is the bilinear read of its point, (left (w - 1) + c (right - left)) / (w - 1) on the
// row from ((h - 1) c0 + r (c3 - c0)) / (h - 1) to the same of c1 and c2, against the threshold:
// over quads well inside, ending one 1/32 pixel short of the last pixel column or row (the last
// that reads four pixels), ending on it (read as the nearest pixel), tilted across the corner and
// reaching outside the image.
TEST(MatrixGlyph, CellsAreTheBilinearReadOfTheirPointsUpToTheImageEdges)
{
    vmrtest::TestImage image(100, 100, [](int32_t x, int32_t y) { return static_cast<uint8_t>((x * 5 + y * 3) % 200); });
    const OcrThresholdGrid grid = OneCellGrid();
    const int32_t last = 32 * 99;
    const Quad quads[] = {
        PixelBox(10, 10, 60, 90),
        QuadFromPoints({40 * 32, 5 * 32}, {last - 1, 5 * 32}, {last - 1, 95 * 32}, {40 * 32, 95 * 32}),
        QuadFromPoints({40 * 32, 5 * 32}, {last, 5 * 32}, {last, 95 * 32}, {40 * 32, 95 * 32}),
        QuadFromPoints({5 * 32, 40 * 32}, {95 * 32, 40 * 32}, {95 * 32, last - 1}, {5 * 32, last - 1}),
        QuadFromPoints({5 * 32, 40 * 32}, {95 * 32, 40 * 32}, {95 * 32, last + 31}, {5 * 32, last + 31}),
        QuadFromPoints({50 * 32 + 5, 3 * 32}, {98 * 32 + 31, 10 * 32}, {90 * 32, last + 20}, {45 * 32, 90 * 32}),
        QuadFromPoints({-40, -40}, {30 * 32, 2 * 32}, {28 * 32, 60 * 32}, {-3 * 32, 58 * 32}),
    };
    auto between = [](int32_t a, int32_t b, int64_t i, int64_t m) {
        return static_cast<int32_t>(((m - 1) * a + i * (int64_t{b} - a)) / (m - 1));
    };
    for (size_t q = 0; q < std::size(quads); ++q) {
        OcrMatrixPattern g;
        g.fitParameter = 1;
        ASSERT_EQ(g.Sample(quads[q], grid, 1), 0) << q;
        const Point c0 = QuadCorner(g.quad, 0), c1 = QuadCorner(g.quad, 1);
        const Point c2 = QuadCorner(g.quad, 2), c3 = QuadCorner(g.quad, 3);
        int32_t differing = 0;
        for (int32_t r = 0; r < g.height; ++r) {
            const Point l{between(c0.x, c3.x, r, g.height), between(c0.y, c3.y, r, g.height)};
            const Point rt{between(c1.x, c2.x, r, g.height), between(c1.y, c2.y, r, g.height)};
            for (int32_t c = 0; c < g.width; ++c) {
                const Point p{between(l.x, rt.x, c, g.width), between(l.y, rt.y, c, g.width)};
                differing += g.CellAt(r * g.width + c) != (SampleBilinear(p) < 128 ? 1 : 0) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << "quad " << q;
    }
}

// Cells are written a byte at a time: glyph sizes whose cell count is not a multiple of 8 keep the
// bits past their last cell, a value of 0 writes no ink, and with a grid of many cells every cell
// takes its own cell's threshold (the sampled grey against ThresholdAt of the point's pixel).
TEST(MatrixGlyph, CellBytesKeepTheBitsPastTheLastCellAndEachCellsThreshold)
{
    vmrtest::TestImage image(100, 100, [](int32_t x, int32_t y) { return static_cast<uint8_t>((x * 7 + y * 11) % 230); });
    const OcrThresholdGrid grid = vmrtest::CellGrid(Point{3, 5}, 6, 4, 15, 20, [](int32_t r, int32_t c) {
        return static_cast<uint8_t>(40 + (r * 37 + c * 53) % 150);
    });
    struct Case {
        uint8_t w, h, value, fill;
    };
    const Case cases[] = {{5, 3, 1, 0xFF}, {7, 9, 1, 0x00}, {8, 4, 1, 0xA5}, {13, 11, 2, 0x5A}, {9, 7, 0, 0xFF}, {32, 48, 1, 0xFF}};
    auto between = [](int32_t a, int32_t b, int64_t i, int64_t m) {
        return static_cast<int32_t>(((m - 1) * a + i * (int64_t{b} - a)) / (m - 1));
    };
    for (const Case& k : cases) {
        OcrMatrixPattern g;
        g.width = k.w;
        g.height = k.h;
        g.value = k.value;
        g.fitParameter = 1;
        std::memset(g.cells, k.fill, sizeof g.cells);
        ASSERT_EQ(g.Sample(PixelBox(10, 12, 80, 90), grid, 1), 0) << int(k.w);
        const Point c0 = QuadCorner(g.quad, 0), c1 = QuadCorner(g.quad, 1);
        const Point c2 = QuadCorner(g.quad, 2), c3 = QuadCorner(g.quad, 3);
        int32_t differing = 0, ink = 0;
        for (int32_t r = 0; r < g.height; ++r) {
            const Point l{between(c0.x, c3.x, r, g.height), between(c0.y, c3.y, r, g.height)};
            const Point rt{between(c1.x, c2.x, r, g.height), between(c1.y, c2.y, r, g.height)};
            for (int32_t c = 0; c < g.width; ++c) {
                const Point p{between(l.x, rt.x, c, g.width), between(l.y, rt.y, c, g.width)};
                const bool dark = SampleBilinear(p) < grid.ThresholdAt(Point{p.x / 32, p.y / 32});
                differing += g.CellAt(r * g.width + c) != (dark && k.value != 0 ? 1 : 0) ? 1 : 0;
                ink += dark ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << int(k.w) << "x" << int(k.h);
        EXPECT_GT(ink, 0) << int(k.w) << "x" << int(k.h);
        const int32_t n = g.CellCount();
        for (int32_t i = n; i < (n + 7) / 8 * 8; ++i)
            EXPECT_EQ(g.CellAt(i), (k.fill >> (i & 7)) & 1) << int(k.w) << "x" << int(k.h) << " bit " << i;
        if ((n + 7) / 8 < OcrMatrixPattern::kCellBytes) {
            EXPECT_EQ(g.cells[(n + 7) / 8], k.fill) << int(k.w) << "x" << int(k.h);
        }
    }
}

// Ink on one sampled row alone: the fit from the top and the one from the bottom meet on that row.
TEST(MatrixGlyph, InkOnOneRowFitsToThatRow)
{
    std::unique_ptr<vmrtest::TestImage> image(BoxImage(30, 50, 60, 51));
    const OcrThresholdGrid grid = OneCellGrid();
    OcrMatrixPattern g;
    ASSERT_EQ(g.FitQuad(PixelBox(20, 26, 70, 73), grid, 1), 1);  // a flat quad has no area
    const int32_t top = QuadCorner(g.quad, 0).y;
    EXPECT_EQ(QuadCorner(g.quad, 3).y, top);
    EXPECT_EQ(QuadCorner(g.quad, 2).y, QuadCorner(g.quad, 1).y);
    EXPECT_NEAR(top, 50 * 32, 32);
}
