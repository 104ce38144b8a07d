#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chars/QuadFunctions.h"
#include "finders/OcrFinderDot.h"
#include "finders/OcrFinderOutline.h"
#include "finders/OcrVoucherSegmentation.h"
#include "geometry/OcrScanLine.h"
#include "unit/chars/TestFinder.h"
#include "unit/finders/MedicineLabels.h"
#include "unit/geometry/TestImage.h"

using namespace Velmora::Ocr;
using vmrtest::BoxPx;
using vmrtest::Grown;
using vmrtest::Label;
using vmrtest::TestImage;

namespace {

// A finder serving given boxes with given traced areas (pixels squared).
class AreaFinder : public vmrtest::TestFinder {
public:
    int32_t GetCharArea(int32_t i) const override { return i >= 0 && i < count ? areas[i] : -1; }
    void Add(const Quad& q, int32_t area)
    {
        TestFinder::Add(q);
        areas[count - 1] = area;
    }
    int32_t areas[kMaxChars] = {};
};

OcrCharRow RowOf(const std::vector<Quad>& quads)
{
    OcrCharRow row;
    for (const Quad& q : quads)
        row.Append(q);
    return row;
}

std::string Describe(const OcrCharRow& row)
{
    std::string s;
    for (int32_t i = 0; i < row.count; ++i) {
        const Quad q = QuadToPixels(row.chars[i]);
        s += "[" + std::to_string(q.corner[0].x) + "," + std::to_string(q.corner[0].y) + " " +
             std::to_string(q.corner[2].x) + "," + std::to_string(q.corner[2].y) + "]";
    }
    return s;
}

// A comb of six cells (inner 24 x 34 pixels, strokes 2 pixels) with a digit (15 x 21) in each
// cell, on a label with margins. Cell k's inner box starts at x 40 + 26 k, y 30.
struct CombLabel {
    Label label{260, 100, false};
    std::vector<Quad> digits;
    std::vector<Quad> cells;
    explicit CombLabel(bool light, const char* text = "250831") : label(260, 100, light)
    {
        label.Box(38, 28, 6 * 26 + 2, 2);
        label.Box(38, 64, 6 * 26 + 2, 2);
        for (int32_t k = 0; k <= 6; ++k)
            label.Box(38 + 26 * k, 28, 2, 38);
        for (int32_t k = 0; k < 6; ++k) {
            digits.push_back(label.Text(std::string(1, text[k]), 40 + 26 * k + 5, 37, 3, 0.0)[0]);
            cells.push_back(BoxPx(40 + 26 * k, 30, 40 + 26 * k + 24, 64));
        }
    }
};


// Each box lies on a digit (its centre inside the digit's ink box), in order, without repeats.
void ExpectOnDigits(const OcrCharRow& row, const std::vector<Quad>& digits, const std::string& what)
{
    int32_t last = -1;
    for (int32_t i = 0; i < row.count; ++i) {
        int32_t on = -1;
        for (int32_t k = 0; k < static_cast<int32_t>(digits.size()); ++k)
            if (PointInQuad(Grown(digits[k], 1), QuadCentre(row.chars[i])))
                on = k;
        EXPECT_GT(on, last) << what << ": box " << i << " " << Describe(row);
        last = on;
    }
}

// Dark blocks 24 x 34 pixels with light digits cut out of them (or the other way round), on a
// ground of the digits' shade with margins around the row.
struct BlockLabel {
    std::vector<Quad> blocks, digits;
    Label label{260, 100, false};
    bool light;
    explicit BlockLabel(bool lightBlocks) : label(260, 100, !lightBlocks), light(lightBlocks)
    {
        const char* text = "250831";
        for (int32_t k = 0; k < 6; ++k) {
            blocks.push_back(BoxPx(40 + 28 * k, 30, 40 + 28 * k + 24, 64));
            digits.push_back(label.Text(std::string(1, text[k]), 40 + 28 * k + 5, 37, 3, 0.0)[0]);
        }
    }
    std::function<uint8_t(int32_t, int32_t)> Pixel() const
    {
        const auto plain = vmrtest::Rippled(label, 8);
        return [plain](int32_t x, int32_t y) -> uint8_t {
            for (int32_t k = 0; k < 6; ++k)
                if (x >= 40 + 28 * k && x < 40 + 28 * k + 24 && y >= 30 && y < 64)
                    return plain(x, y);
            return static_cast<uint8_t>(255 - plain(x, y));
        };
    }
};

}  // namespace

// A row of blocks (every outline fills its box) takes the holes of its re-traced blocks: without
// a scan line the row is rebuilt from the outline finder and each block becomes its digit's box;
// with no outline finder the blocks stay whole (step 5 never re-traces, and nothing reports it);
// with a scan line the row is completed first and each box still lands on its digit.
TEST(VoucherSegmentation, BlockRows)
{
    for (const bool lightBlocks : {false, true}) {
        BlockLabel scene(lightBlocks);
        TestImage image(scene.label.width, scene.label.height, scene.Pixel());
        AreaFinder finder;
        for (const Quad& b : scene.blocks)
            finder.Add(b, 24 * 34);
        OcrFinderOutline outline(nullptr);
        OcrSegmentState state;
        state.outlineFinder = &outline;
        OcrScanLine scan;
        // Light digits in dark blocks are light print: the blocks are re-traced as dark outlines.
        const uint8_t inverted = lightBlocks ? 0 : 1;
        const uint8_t finderInverted = lightBlocks ? 1 : 0;
        const std::string what = lightBlocks ? "light blocks" : "dark blocks";

        OcrCharRow row = RowOf(scene.blocks);
        ASSERT_EQ(SegmentVoucherRow(state, row, nullptr, nullptr, inverted, finderInverted, nullptr, finder), 0);
        EXPECT_EQ(state.blockCount, 6);
        ASSERT_EQ(row.count, 6) << what;
        for (int32_t k = 0; k < 6; ++k)
            for (int32_t c = 0; c < 4; ++c)
                EXPECT_EQ(QuadCorner(row.chars[k], c), QuadCorner(scene.digits[k], c)) << what << " " << k;

        OcrSegmentState bare;
        OcrCharRow kept = RowOf(scene.blocks);
        ASSERT_EQ(SegmentVoucherRow(bare, kept, nullptr, nullptr, inverted, finderInverted, nullptr, finder), 0);
        ASSERT_EQ(kept.count, 6) << what;
        for (int32_t k = 0; k < 6; ++k)
            EXPECT_EQ(QuadCorner(kept.chars[k], 2), QuadCorner(scene.blocks[k], 2)) << what << " " << k;

        OcrCharRow completed = RowOf(scene.blocks);
        ASSERT_EQ(SegmentVoucherRow(state, completed, &scan, nullptr, inverted, finderInverted, nullptr, finder), 0);
        EXPECT_GE(completed.count, 3) << what;
        ExpectOnDigits(completed, scene.digits, what + " with scan line");
    }
}

// A comb of printed cells, one digit in each (few blocks): with a scan line the middle box seeds a
// cell fitted to the comb's strokes, the row is completed along the strokes and each cell fitted
// to its digit. Without one (what the voucher finder passes) nothing is seeded: the answer is 1,
// the row as the dot refinement left it, and no separator is seen at the row's ends.
TEST(VoucherSegmentation, CombRows)
{
    for (const bool light : {false, true}) {
        CombLabel comb(light);
        TestImage image(comb.label.width, comb.label.height, vmrtest::Rippled(comb.label, 8));
        AreaFinder finder;
        for (const Quad& d : comb.digits)
            finder.Add(d, 100);
        OcrScanLine scan;
        OcrSegmentState state;
        const uint8_t inv = light ? 1 : 0;
        const std::string what = light ? "light" : "dark";

        Quad seed = {};
        ASSERT_EQ(FitVoucherCharBox(comb.digits[3], seed, scan, inv, inv), 0) << what;
        const Quad px = QuadToPixels(seed);
        EXPECT_NEAR(px.corner[0].x, 118, 1) << what;
        EXPECT_NEAR(px.corner[2].x, 142, 1) << what;
        EXPECT_NEAR(px.corner[0].y, 30, 1) << what;
        EXPECT_NEAR(px.corner[2].y, 64, 1) << what;

        OcrCharRow row = RowOf(comb.digits);
        ASSERT_EQ(SegmentVoucherRow(state, row, &scan, nullptr, inv, inv, nullptr, finder), 0) << what;
        EXPECT_EQ(state.blockCount, 0);
        EXPECT_GE(row.count, 3) << what;
        ExpectOnDigits(row, comb.digits, what);
        bool seedDigit = false;
        for (int32_t i = 0; i < row.count; ++i)
            seedDigit = seedDigit || PointInQuad(comb.digits[3], QuadCentre(row.chars[i]));
        EXPECT_TRUE(seedDigit) << what;
        EXPECT_TRUE(HasSeparatorAtEnds(RowOf(comb.digits), &scan, inv)) << what;

        OcrFinderDot dots;
        dots.SetGridRangeOption(1);
        OcrCharRow plain = RowOf(comb.digits);
        OcrCharRow refined = RowOf(comb.digits);
        dots.RefineRow(nullptr, nullptr, refined, inv);
        dots.SetGridRangeOption(1);
        EXPECT_EQ(SegmentVoucherRow(state, plain, nullptr, &dots, inv, inv, nullptr, finder), 1) << what;
        EXPECT_EQ(dots.GridRangeOption(), 0);
        ASSERT_EQ(plain.count, refined.count);
        for (int32_t i = 0; i < plain.count; ++i)
            for (int32_t c = 0; c < 4; ++c)
                EXPECT_EQ(QuadCorner(plain.chars[i], c), QuadCorner(refined.chars[i], c));
        OcrCharRow untouched = RowOf(comb.digits);
        EXPECT_EQ(SegmentVoucherRow(state, untouched, nullptr, nullptr, inv, inv, nullptr, finder), 1);
        EXPECT_EQ(QuadCorner(untouched.chars[5], 2), QuadCorner(comb.digits[5], 2));
        EXPECT_FALSE(HasSeparatorAtEnds(RowOf(comb.digits), nullptr, inv));
        // An expired limit ends the completion; the row is rebuilt from the finder (status 0).
        const OcrTimeLimit expired{0.0, 0.0};
        OcrCharRow timed = RowOf(comb.digits);
        EXPECT_EQ(SegmentVoucherRow(state, timed, &scan, nullptr, inv, inv, &expired, finder), 0);
        ASSERT_EQ(timed.count, 6);
        EXPECT_EQ(QuadCorner(timed.chars[4], 0), QuadCorner(comb.digits[4], 0));
    }
}

// Fewer than half of the outlines blocks (4 of 10) takes the seed path, which without a scan line
// fails; half (5 of 10) goes straight to the rebuild, which keeps every box without an outline
// finder.
TEST(VoucherSegmentation, HalfBlocksDecidesThePath)
{
    TestImage image(400, 80, 200);
    for (const int32_t blocks : {4, 5}) {
        AreaFinder finder;
        for (int32_t k = 0; k < 10; ++k)
            finder.Add(BoxPx(10 + 30 * k, 10, 30 + 30 * k, 40), k < blocks ? 600 : 100);
        OcrSegmentState state;
        OcrCharRow row = RowOf({BoxPx(10, 10, 30, 40)});
        const int32_t status = SegmentVoucherRow(state, row, nullptr, nullptr, 0, 0, nullptr, finder);
        EXPECT_EQ(state.blockCount, blocks);
        EXPECT_EQ(status, blocks == 4 ? 1 : 0);
        EXPECT_EQ(row.count, blocks == 4 ? 1 : 10);
    }
}

// The block rule: an outline filling 81 % or 119 % of its box is a block, 80 % or 120 % is not
// (the box's area as QuadArea estimates it); a box of no area marks nothing.
TEST(VoucherSegmentation, MarkBlockChars)
{
    AreaFinder finder;
    const Quad box = BoxPx(0, 0, 10, 10);
    int32_t boxArea = 0;
    ASSERT_EQ(QuadArea(box, boxArea), 0);
    for (const int32_t percent : {81, 119, 80, 120, 100, 30})
        finder.Add(box, (percent * boxArea + 99) / 100);  // the smallest area that reaches the percentage
    finder.Add(BoxPx(5, 5, 5, 5), 0);
    uint8_t flags[OcrSegmentState::kMaxChars] = {};
    MarkBlockChars(finder, flags);
    const uint8_t want[7] = {1, 1, 0, 0, 1, 0, 0};
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(flags[i], want[i]) << i;
}

TEST(VoucherSegmentation, RemoveLineAt)
{
    Line lines[50];
    for (int32_t i = 0; i < 50; ++i)
        lines[i].offset = i;
    RemoveLineAt(lines, 50, 49);
    EXPECT_EQ(lines[49].offset, 49);
    EXPECT_EQ(lines[48].offset, 48);
    RemoveLineAt(lines, 50, 10);
    EXPECT_EQ(lines[9].offset, 9);
    EXPECT_EQ(lines[10].offset, 11);
    EXPECT_EQ(lines[48].offset, 49);
    EXPECT_EQ(lines[49].offset, 49);
    RemoveLineAt(lines, 50, -1);
    EXPECT_EQ(lines[0].offset, 0);
}

// Side fits need five scans that meet an edge: a stroke met by 4 of the 7 scans fails, by 5 it
// gives its edge line.
TEST(VoucherSegmentation, FitInkSideNeedsFivePoints)
{
    for (const int32_t end : {32, 37}) {
        Label label(100, 60, false);
        label.Box(50, 10, 3, end - 10 + 1);
        TestImage image(label.width, label.height, vmrtest::Rippled(label, 8));
        OcrScanLine scan;
        Line line;
        int32_t width = 0;
        const int32_t status = FitInkSide(line, width, nullptr, scan, {40 * 32, 10 * 32}, {40 * 32, 50 * 32}, {0, 0},
                                          {20 * 32, 0}, 0);
        EXPECT_EQ(status, end == 32 ? 1 : 0) << end;
        if (status == 0) {
            Point p;
            Line across;
            Line::FromPoints({0, 20 * 32}, {99 * 32, 20 * 32}, across);
            ASSERT_EQ(Line::Intersect(line, across, p), 0);
            EXPECT_NEAR(p.x, 50 * 32, 32);
            EXPECT_NEAR(width, 3 * 32, 32);
        }
    }
}

// The comb's strokes between the cells undo a refinement that moved a box out of its cell: the
// box goes back to its box before; the other boxes keep their refined boxes. Rows of different
// counts, a missing row or no scan line answer 1 with nothing changed; 1 box or 51 are no row.
TEST(VoucherSegmentation, RefineVoucherRow)
{
    CombLabel comb(false);
    TestImage image(comb.label.width, comb.label.height, vmrtest::Rippled(comb.label, 8));
    OcrScanLine scan;
    OcrCharRow before = RowOf(comb.digits);
    OcrCharRow refined = before;
    Quad shifted = comb.digits[2];
    for (Point& c : shifted.corner)
        c.x += 14 * 32;  // across the stroke into the next cell
    refined.SetAt(2, shifted);
    Quad tightened = comb.digits[4];
    for (Point& c : tightened.corner)
        c.x += 32;
    refined.SetAt(4, tightened);
    ASSERT_EQ(RefineVoucherRow(&refined, &before, &scan, 0, nullptr), 0);
    EXPECT_EQ(QuadCorner(refined.chars[2], 1), QuadCorner(comb.digits[2], 1));
    EXPECT_EQ(QuadCorner(refined.chars[4], 1), QuadCorner(tightened, 1));
    EXPECT_EQ(refined.count, 6);

    OcrCharRow shorter = RowOf({comb.digits[0], comb.digits[1]});
    EXPECT_EQ(RefineVoucherRow(&shorter, &before, &scan, 0, nullptr), 1);
    EXPECT_EQ(RefineVoucherRow(nullptr, &before, &scan, 0, nullptr), 1);
    EXPECT_EQ(RefineVoucherRow(&refined, nullptr, &scan, 0, nullptr), 1);
    OcrCharRow again = refined;
    again.SetAt(2, shifted);
    EXPECT_EQ(RefineVoucherRow(&again, &before, nullptr, 0, nullptr), 1);
    EXPECT_EQ(QuadCorner(again.chars[2], 1), QuadCorner(shifted, 1));
    EXPECT_FALSE(HasSeparatorAtEnds(RowOf({comb.digits[0]}), &scan, 0));
    OcrCharRow many;
    for (int32_t i = 0; i < 50; ++i)
        many.Append(comb.digits[i % 6]);
    many.count = 51;  // an owner's count past the row
    EXPECT_FALSE(HasSeparatorAtEnds(many, &scan, 0));
}
