#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "geometry/OcrGlyphImage.h"

using Velmora::Ocr::BottomInkCounts;
using Velmora::Ocr::GlyphFeaturePoints;
using Velmora::Ocr::OcrGlyphImage;
using Velmora::Ocr::Point;

namespace {

constexpr int32_t W = OcrGlyphImage::kWidth;

// A picture drawn from rows of text ('#' ink) placed with its top-left character at cell (x, y).
void Draw(OcrGlyphImage& g, int32_t x, int32_t y, std::initializer_list<const char*> rows)
{
    int32_t r = 0;
    for (const char* row : rows) {
        for (int32_t i = 0; row[i] != '\0'; ++i)
            if (row[i] == '#')
                g.pixels[(y + r) * W + x + i] = 1;
        ++r;
    }
}

void Fill(OcrGlyphImage& g, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            g.pixels[y * W + x] = 1;
}

int32_t InkCount(const OcrGlyphImage& g)
{
    int32_t n = 0;
    for (uint8_t v : g.pixels)
        n += v != 0 ? 1 : 0;
    return n;
}

std::vector<Point> Points(const GlyphFeaturePoints& list)
{
    return std::vector<Point>(list.points, list.points + list.count);
}

// Rectangle outline with the given walls (inclusive cells), open on top when open is set.
void Box(OcrGlyphImage& g, int32_t left, int32_t top, int32_t right, int32_t bottom, bool open = false)
{
    for (int32_t y = top; y <= bottom; ++y) {
        g.pixels[y * W + left] = 1;
        g.pixels[y * W + right] = 1;
    }
    for (int32_t x = left; x <= right; ++x) {
        if (!open)
            g.pixels[top * W + x] = 1;
        g.pixels[bottom * W + x] = 1;
    }
}

}  // namespace

TEST(GlyphImage, EmptyPictureAnswersItsNeutralValues)
{
    OcrGlyphImage g;
    EXPECT_EQ(g.width, 18);
    EXPECT_EQ(g.height, 26);
    EXPECT_EQ(g.Thin(), 0);
    EXPECT_EQ(g.passCount, 1);
    EXPECT_EQ(g.endPoints.count + g.branchPoints.count + g.crossPoints.count, 0);
    EXPECT_TRUE(g.MeasureStrokes());
    BottomInkCounts counts;
    g.CountBottomInk(counts, 4);
    EXPECT_EQ(counts.n, 4);
    for (int32_t c : counts.counts)
        EXPECT_EQ(c, 0);
    uint8_t widths[30] = {};
    EXPECT_EQ(g.AnalyseShape(2, widths, 30, 10), 0);  // the seed run reaches both sides
    EXPECT_EQ(g.Prepare(g.pixels, 18, 26), 0);
    EXPECT_EQ(g.labelCount, 0);
}

TEST(GlyphImage, ThinningDeletesLoneCellsAndKeepsOneCellStrokes)
{
    OcrGlyphImage lone;
    lone.pixels[5 * W + 5] = 1;
    EXPECT_EQ(lone.Thin(), 0);
    EXPECT_EQ(InkCount(lone), 0);
    EXPECT_EQ(lone.passCount, 2);

    // A plus sign with arms of three cells is already a skeleton: one crossing, four ends.
    OcrGlyphImage plus;
    Draw(plus, 5, 5, {"   #   ", "   #   ", "   #   ", "#######", "   #   ", "   #   ", "   #   "});
    uint8_t before[OcrGlyphImage::kSize];
    std::memcpy(before, plus.pixels, sizeof(before));
    EXPECT_EQ(plus.Thin(), 0);
    EXPECT_EQ(std::memcmp(before, plus.pixels, sizeof(before)), 0);
    EXPECT_EQ(Points(plus.crossPoints), (std::vector<Point>{{8, 8}}));
    EXPECT_EQ(Points(plus.endPoints), (std::vector<Point>{{8, 5}, {5, 8}, {11, 8}, {8, 11}}));
    EXPECT_EQ(plus.branchPoints.count, 0);
}

TEST(GlyphImage, ThickBarThinsToOneCellLine)
{
    OcrGlyphImage g;
    Fill(g, 3, 10, 12, 12);  // 10 x 3 cells
    EXPECT_EQ(g.Thin(), 0);
    EXPECT_GT(g.passCount, 1);
    // Every column of the bar keeps exactly one cell, and no 2 x 2 block is left.
    for (int32_t x = 4; x <= 11; ++x) {
        int32_t n = 0;
        for (int32_t y = 0; y < 26; ++y)
            n += g.pixels[y * W + x];
        EXPECT_EQ(n, 1) << "column " << x;
    }
    for (int32_t y = 0; y + 1 < 26; ++y)
        for (int32_t x = 0; x + 1 < W; ++x)
            EXPECT_FALSE(g.pixels[y * W + x] && g.pixels[y * W + x + 1] && g.pixels[(y + 1) * W + x] &&
                         g.pixels[(y + 1) * W + x + 1]);
    EXPECT_EQ(g.endPoints.count, 2);
}

TEST(GlyphImage, FeatureListsHoldFivePointsAndMergeNeighbours)
{
    struct Case {
        const char* name;
        std::vector<int32_t> barRows;  // horizontal bars of three cells, one per row given
        int32_t status;
        int32_t ends;
    } cases[] = {
        {"two bars", {3, 8}, 0, 4},
        {"three bars: the sixth end overflows", {3, 8, 13}, 1, 5},
    };
    for (const Case& c : cases) {
        OcrGlyphImage g;
        for (int32_t y : c.barRows)
            Fill(g, 4, y, 6, y);
        EXPECT_EQ(g.Thin(), c.status) << c.name;
        EXPECT_EQ(g.endPoints.count, c.ends) << c.name;
    }

    // Two end points that are diagonal neighbours give one entry.
    OcrGlyphImage diagonal;
    Draw(diagonal, 5, 5, {"# ", " #"});
    EXPECT_EQ(diagonal.Thin(), 0);
    EXPECT_EQ(Points(diagonal.endPoints), (std::vector<Point>{{5, 5}}));

    GlyphFeaturePoints list;
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(OcrGlyphImage::AddFeaturePoint(list, Point{3 * i, 0}), 0);
    EXPECT_EQ(OcrGlyphImage::AddFeaturePoint(list, Point{1, 0}), 1);  // full, even next to a point
    EXPECT_EQ(list.count, 5);

    struct Near {
        Point held, cell;
        bool near;
    } nearCases[] = {
        {{4, 4}, {4, 4}, true},   {{4, 4}, {5, 3}, true},  {{4, 4}, {6, 4}, false},
        {{4, 4}, {5, 6}, false},  {{INT32_MAX, 0}, {INT32_MIN, 0}, false},
        {{0, INT32_MIN}, {1, INT32_MAX}, false},
    };
    for (const Near& c : nearCases) {
        GlyphFeaturePoints one;
        one.points[0] = c.held;
        one.count = 1;
        EXPECT_EQ(OcrGlyphImage::IsNearListedPoint(one, c.cell), c.near) << c.cell.x << "," << c.cell.y;
    }
}

TEST(GlyphImage, BranchAndBlockCrossings)
{
    // A T: the junction is a branch point.
    OcrGlyphImage t;
    Draw(t, 4, 4, {"#######", "   #   ", "   #   ", "   #   "});
    EXPECT_EQ(t.FindFeaturePoints(t.pixels), 0);
    EXPECT_EQ(Points(t.branchPoints), (std::vector<Point>{{7, 4}}));
    EXPECT_EQ(t.endPoints.count, 3);

    // A 2 x 2 block whose top-right cell has two runs around it, while its 4 x 4 ring (block on
    // the left, three separate strokes on the right) shows four: that cell is a crossing.
    OcrGlyphImage x;
    Draw(x, 6, 4, {"   ", "  #", "## #", "##", "  #"});
    EXPECT_EQ(x.FindFeaturePoints(x.pixels), 0);
    EXPECT_EQ(Points(x.crossPoints), (std::vector<Point>{{7, 6}}));
}

TEST(GlyphImage, RingReadingAndItsBounds)
{
    OcrGlyphImage g;
    // Values 1..8 around the 3 x 3 square at (15, 23), whose last column is the picture's.
    const int32_t x = 15, y = 23;
    const uint8_t v[3][3] = {{1, 8, 7}, {2, 0, 6}, {3, 4, 5}};
    for (int32_t j = 0; j < 3; ++j)
        for (int32_t i = 0; i < 3; ++i)
            g.pixels[(y + j) * W + x + i] = v[j][i];
    uint8_t ring[13];
    ASSERT_EQ(g.ReadRing(ring, 13, g.pixels, x, y, 3), 0);
    EXPECT_EQ(std::vector<uint8_t>(ring, ring + 9), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 1}));

    struct Case {
        int32_t x, y, n, capacity;
    } failing[] = {{16, 23, 3, 9}, {15, 24, 3, 9}, {-1, 0, 3, 9}, {0, 0, 4, 12}, {0, 0, 1, 9}};
    for (const Case& c : failing) {
        std::memset(ring, 0x55, sizeof(ring));
        EXPECT_EQ(g.ReadRing(ring, c.capacity, g.pixels, c.x, c.y, c.n), 1) << c.x << "," << c.y;
        for (int32_t i = 0; i < c.capacity; ++i)
            EXPECT_EQ(ring[i], 0);
        for (int32_t i = c.capacity; i < 13; ++i)
            EXPECT_EQ(ring[i], 0x55);  // nothing beyond the capacity
    }
}

TEST(GlyphImage, QTailAndClosingPocketAreTold)
{
    OcrGlyphImage o;
    Box(o, 3, 2, 14, 22);
    EXPECT_TRUE(o.MeasureStrokes());

    // The same ring with a tail running down to the right from its bottom.
    OcrGlyphImage q;
    Box(q, 3, 2, 14, 20);
    for (int32_t i = 0; i < 6; ++i)
        q.pixels[(18 + i) * W + 10 + i] = 1;
    EXPECT_FALSE(q.MeasureStrokes());

    // A V: the gap between the strokes closes row after row.
    OcrGlyphImage v;
    for (int32_t y = 1; y <= 22; ++y) {
        v.pixels[y * W + 1 + y / 3] = 1;
        v.pixels[y * W + 16 - y / 3] = 1;
    }
    EXPECT_FALSE(v.MeasureStrokes());
}

TEST(GlyphImage, BottomInkPerSlice)
{
    OcrGlyphImage g;
    Fill(g, 1, 22, 16, 24);  // the three lowest interior rows
    Fill(g, 1, 21, 16, 21);  // a row above them does not count
    struct Case {
        int32_t n;
        std::vector<int32_t> counts;
    } cases[] = {
        {1, {48}}, {2, {24, 24}}, {3, {15, 15, 18}}, {8, {6, 6, 6, 6, 6, 6, 6, 6}}, {0, {}}, {9, {}},
    };
    for (const Case& c : cases) {
        BottomInkCounts out;
        out.n = 77;
        g.CountBottomInk(out, c.n);
        EXPECT_EQ(out.n, static_cast<int32_t>(c.counts.size())) << c.n;
        for (int32_t k = 0; k < 8; ++k)
            EXPECT_EQ(out.counts[k], k < out.n ? c.counts[k] : 0) << c.n << " slice " << k;
    }
}

TEST(GlyphImage, PocketProfileFollowsThePocket)
{
    // A closed box: inner columns 4..13 (10 cells), inner rows 3..19; seed in picture row 11.
    OcrGlyphImage box;
    Box(box, 3, 2, 14, 20);
    struct Case {
        int32_t mode, capacity, count, sum;
    } cases[] = {
        {1, 30, 1 + 8, 90}, {0, 30, 1 + 8, 90}, {2, 30, 1 + 8 + 8, 170}, {2, 5, 5, 50}, {1, 1, 1, 10},
    };
    for (const Case& c : cases) {
        uint8_t out[30] = {};
        EXPECT_EQ(box.AnalyseShape(c.mode, out, c.capacity, 10), c.count) << c.mode << "/" << c.capacity;
        int32_t sum = 0;
        for (int32_t i = 0; i < 30; ++i)
            sum += out[i];
        EXPECT_EQ(sum, c.sum) << c.mode << "/" << c.capacity;
    }

    // A funnel narrowing downwards: with both directions the widths come out top to bottom.
    OcrGlyphImage funnel;
    for (int32_t r = 0; r < 5; ++r) {
        funnel.pixels[(5 + r) * W + 2 + r] = 1;
        funnel.pixels[(5 + r) * W + 15 - r] = 1;
    }
    Fill(funnel, 2, 4, 15, 4);
    Fill(funnel, 6, 10, 11, 10);
    uint8_t out[30] = {};
    ASSERT_EQ(funnel.AnalyseShape(2, out, 30, 6), 5);  // seed in picture row 7
    EXPECT_EQ(std::vector<uint8_t>(out, out + 5), (std::vector<uint8_t>{12, 10, 8, 6, 4}));

    // Seeds that give nothing: centre cell ink, a run open to the side, a row outside.
    uint8_t none[4] = {};
    EXPECT_EQ(box.AnalyseShape(1, none, 4, 1), 0);    // picture row 2 is the top wall
    EXPECT_EQ(box.AnalyseShape(1, none, 4, 22), 0);   // below the box the run is open
    EXPECT_EQ(box.AnalyseShape(1, none, 4, 24), 0);
    EXPECT_EQ(box.AnalyseShape(1, none, 0, 10), 0);
    EXPECT_EQ(box.AnalyseShape(1, none, 4, -1), 0);
}

TEST(GlyphImage, LabellingCountsPieces)
{
    OcrGlyphImage g;
    Fill(g, 2, 2, 6, 8);
    Box(g, 9, 3, 15, 12);
    Draw(g, 3, 15, {"#  #", " ## "});  // a diagonal-connected piece
    EXPECT_EQ(g.Prepare(g.pixels, 18, 26), 0);
    EXPECT_EQ(g.labelCount, 3);
    // Every ink cell of the solid block carries one label, distinct from the box's cells.
    const uint8_t block = g.work[2 * W + 2];
    EXPECT_NE(block, 0);
    for (int32_t y = 2; y <= 8; ++y)
        for (int32_t x = 2; x <= 6; ++x)
            EXPECT_EQ(g.work[y * W + x], block);
    EXPECT_NE(g.work[3 * W + 9], block);

    OcrGlyphImage other;
    EXPECT_EQ(other.Prepare(other.pixels, 17, 26), 1);
    EXPECT_EQ(other.Prepare(nullptr, 18, 26), 1);
}

TEST(GlyphImage, BoundaryWalkEndsOnACycleThatMissesItsStart)
{
    // From (3, 3) looking down-right, the walk enters the diamond (4,3) (5,4) (4,5) (3,4) and
    // would go round it for ever: it must still end, having labelled the diamond only.
    OcrGlyphImage g;
    Draw(g, 3, 3, {"##", "# #", " #"});
    uint8_t labels[OcrGlyphImage::kSize] = {};
    g.TraceLabel(1, labels, g.pixels, 3, 3, 9);
    EXPECT_EQ(labels[3 * W + 3], 0);
    for (Point p : {Point{4, 3}, Point{5, 4}, Point{4, 5}, Point{3, 4}})
        EXPECT_EQ(labels[p.y * W + p.x], 9);

    // A lone cell stays unlabelled after eight misses.
    OcrGlyphImage lone;
    lone.pixels[10 * W + 10] = 1;
    uint8_t none[OcrGlyphImage::kSize] = {};
    lone.TraceLabel(7, none, lone.pixels, 10, 10, 1);
    EXPECT_EQ(none[10 * W + 10], 0);
}
