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
using vmrtest::DrawDigits;
using vmrtest::Grown;
using vmrtest::Label;
using vmrtest::TestImage;

namespace {

// Each found cell's centre lies in the matching ink box, in order.
void ExpectCellsOnBoxes(const OcrFinderMedicine& f, const std::vector<Quad>& boxes, const std::string& what)
{
    ASSERT_EQ(f.GetCount(), static_cast<int32_t>(boxes.size())) << what;
    for (int32_t i = 0; i < f.GetCount(); ++i)
        EXPECT_TRUE(PointInQuad(boxes[i], QuadCentre(f.GetCharQuad(i)))) << what << ": cell " << i;
}

}  // namespace

// A row of six digits on a medicine label grows from the box of its third digit (with a margin),
// in both polarities, with and without the edge refinement: one cell per digit, in reading order,
// and with the refinement off each cell spans its digit's ink within a pixel or two (the digits
// stand 9 pixels apart; the search is told 6, so its run of ground fits the gap).
TEST(MedicineFinder, FindFromSeedGrowsTheRow)
{
    for (const bool light : {false, true}) {
        for (const uint8_t refine : {uint8_t{0}, uint8_t{1}}) {
            Label label(300, 80, light);
            const auto boxes = DrawDigits(label, "250831", 20, 20, 3, 24);
            TestImage image(label.width, label.height, label.Pixel());
            OcrScanLine scan;
            OcrMatrixPattern glyph;
            OcrFinderMedicine finder(&scan, &glyph);
            finder.refineLeadingEdge = refine;
            finder.refineTrailingEdge = refine;
            const int32_t gap = 6 * 32;
            const std::string what = std::string(light ? "light" : "dark") + (refine ? " refined" : "");
            ASSERT_EQ(finder.FindFromSeed(Grown(boxes[2], 2), &gap, light ? 1 : 0), 0) << what;
            ExpectCellsOnBoxes(finder, boxes, what);
            EXPECT_EQ(finder.IsInverted(), light);
            if (refine != 0)
                continue;
            for (int32_t i = 0; i < finder.GetCount(); ++i) {
                const Quad got = QuadToPixels(finder.GetCharQuad(i));
                const Quad want = QuadToPixels(boxes[i]);
                EXPECT_NEAR(got.corner[0].x, want.corner[0].x, 2) << what << " cell " << i;
                EXPECT_NEAR(got.corner[1].x, want.corner[1].x, 2) << what << " cell " << i;
            }
        }
    }
}

// Find hands out one result a search found: 1 on a new finder, 0 once after a successful search,
// then 1. Reset restores the parameters and leaves the row and the pending result; the reading
// direction of a search is forward.
TEST(MedicineFinder, FindHandsOutOneResultAndResetKeepsIt)
{
    Label label(300, 80, false);
    const auto boxes = DrawDigits(label, "250831", 20, 20, 3, 24);
    TestImage image(label.width, label.height, label.Pixel());
    OcrScanLine scan;
    OcrMatrixPattern glyph;
    OcrFinderMedicine finder(&scan, &glyph);
    EXPECT_EQ(finder.Find(scan, 1, nullptr, nullptr), 1);
    // A new finder's direction is 0 (backward) until a search sets it.
    EXPECT_FALSE(finder.CanReadForward());
    EXPECT_TRUE(finder.CanReadBackward());
    EXPECT_TRUE(finder.HasFittedGeometry());

    finder.minResultCount = 1;
    finder.lookAheadNext = 5;
    finder.refineLeadingEdge = 0;
    finder.enablePositive = 0;
    const int32_t gap = 6 * 32;
    ASSERT_EQ(finder.FindFromSeed(Grown(boxes[2], 2), &gap, 0), 0);
    const int32_t found = finder.GetCount();
    finder.Reset(Quad{});
    EXPECT_EQ(finder.minResultCount, 3);
    EXPECT_EQ(finder.lookAheadNext, 2);
    EXPECT_EQ(finder.refineLeadingEdge, 1);
    EXPECT_EQ(finder.enablePositive, 1);
    EXPECT_EQ(finder.GetCount(), found);
    EXPECT_EQ(finder.pending, 1);
    EXPECT_TRUE(finder.CanReadForward());
    EXPECT_FALSE(finder.CanReadBackward());
    EXPECT_EQ(finder.Find(scan, 1, nullptr, nullptr), 0);
    EXPECT_EQ(finder.Find(scan, 1, nullptr, nullptr), 1);
    EXPECT_EQ(finder.GetCount(), found);
    finder.canReadForward = 0;
    EXPECT_FALSE(finder.CanReadForward());
    // An index outside the row answers the zero quad.
    const Quad none = finder.GetCharQuad(found);
    EXPECT_EQ(none.corner[2], Point{});
}

// The count limits: on keeps the others, off opens them to 0..50; Reset restores them.
TEST(MedicineFinder, CountLimits)
{
    OcrFinderMedicine finder(nullptr, nullptr);
    EXPECT_TRUE(finder.UsesFormatCharCount());
    finder.limits.minCount = 4;
    finder.limits.maxCount = 9;
    finder.UseFormatCharCount(1);
    EXPECT_EQ(finder.limits.minCount, 4);
    EXPECT_EQ(finder.limits.maxCount, 9);
    finder.UseFormatCharCount(0);
    EXPECT_FALSE(finder.UsesFormatCharCount());
    EXPECT_EQ(finder.limits.minCount, 0);
    EXPECT_EQ(finder.limits.maxCount, 50);
    finder.Reset(Quad{});
    EXPECT_TRUE(finder.UsesFormatCharCount());
}

// With the inside-only byte the search splits the seed into the characters it holds: every cell's
// centre lies in the seed. One character with minResultCount 1 gives one cell; with the value of
// Reset (3) the same search fails.
TEST(MedicineFinder, InsideOnlySplitsTheSeed)
{
    for (const bool light : {false, true}) {
        Label label(300, 80, light);
        const auto boxes = DrawDigits(label, "250831", 20, 20, 3, 24);
        TestImage image(label.width, label.height, label.Pixel());
        OcrScanLine scan;
        OcrMatrixPattern glyph;
        OcrFinderMedicine finder(&scan, &glyph);
        finder.minResultCount = 1;
        finder.refineLeadingEdge = 0;
        finder.refineTrailingEdge = 0;
        const int32_t top = 15 * 32;
        const int32_t gap = 6 * 32;
        const Quad three = BoxPx(40, 18, 109, 42);  // digits 1..3 ("508")
        ASSERT_EQ(finder.SearchFromQuad(three, &top, &gap, light ? 1 : 0, 1), 0);
        ExpectCellsOnBoxes(finder, {boxes[1], boxes[2], boxes[3]}, light ? "light" : "dark");
        for (int32_t i = 0; i < finder.GetCount(); ++i)
            EXPECT_TRUE(PointInQuad(three, QuadCentre(finder.GetCharQuad(i))));

        const Quad one = Grown(boxes[4], 2);
        ASSERT_EQ(finder.SearchFromQuad(one, &top, &gap, light ? 1 : 0, 1), 0);
        ExpectCellsOnBoxes(finder, {boxes[4]}, "one");
        finder.Reset(Quad{});
        finder.refineLeadingEdge = 0;
        finder.refineTrailingEdge = 0;
        EXPECT_EQ(finder.SearchFromQuad(one, &top, &gap, light ? 1 : 0, 1), 1);
        EXPECT_EQ(finder.pending, 0);
    }
}

// A seed outside the image, over a blank area, or a finder without scan line fails the search.
TEST(MedicineFinder, SearchFailures)
{
    Label label(300, 80, false);
    const auto boxes = DrawDigits(label, "250831", 20, 20, 3, 24);
    TestImage image(label.width, label.height, label.Pixel());
    OcrScanLine scan;
    OcrMatrixPattern glyph;
    OcrFinderMedicine finder(&scan, &glyph);
    const int32_t gap = 6 * 32;
    EXPECT_EQ(finder.FindFromSeed(BoxPx(280, 60, 320, 90), &gap, 0), 1);
    EXPECT_EQ(finder.FindFromSeed(BoxPx(200, 10, 240, 60), &gap, 0), 1);
    EXPECT_EQ(finder.FindFromSeed(Grown(boxes[2], 2), nullptr, 0), 0) << "a null gap reads as 0";
    OcrFinderMedicine blind(nullptr, &glyph);
    EXPECT_EQ(blind.FindFromSeed(Grown(boxes[2], 2), &gap, 0), 1);
    EXPECT_EQ(blind.GetCount(), 0);
}

// EvaluateCandidate fits the top and bottom of a dot-printed digit's cell to its dots: a cell
// whose top edge is shorter than 7 dot sizes is widened first, so a cell one column wide still
// finds the digit's full height; the cell moves one coarse step past the ink at each end. A cell
// at the image's top border fails (the upward sweep leaves the image); no size fails.
TEST(MedicineFinder, EvaluateCandidateFitsDotPrint)
{
    for (const bool light : {false, true}) {
        Label label(200, 90, light);
        // Dots of 3 pixels every 5: the digit's dots span x 40..62 and y 30..62.
        vmrtest::DrawDotDigit(label, '8', 40, 30, 3, 5);
        vmrtest::DrawDotDigit(label, '0', 10, 0, 3, 5);
        TestImage image(label.width, label.height, label.Pixel());
        OcrScanLine scan;
        OcrMatrixPattern glyph;
        OcrFinderMedicine finder(&scan, &glyph);
        OcrThresholdGrid grid;
        ASSERT_EQ(BuildMedicineGrid(grid, BoxPx(36, 26, 66, 66)), 0);
        const int32_t size = 3 * 32;
        const std::string what = light ? "light" : "dark";
        for (const Quad start : {BoxPx(38, 40, 64, 50), BoxPx(49, 44, 53, 48)}) {
            Quad cell = start;
            ASSERT_EQ(finder.EvaluateCandidate(cell, grid, &size, light ? 1 : 0), 0) << what;
            const Quad px = QuadToPixels(cell);
            // Top: one step of 48/32 pixel above the top dot row (y 30), bottom one below y 32 + 30.
            EXPECT_NEAR(px.corner[0].y, 28, 1) << what;
            EXPECT_NEAR(px.corner[3].y, 64, 1) << what;
            EXPECT_GE(MaxNorm(QuadCorner(cell, 1) - QuadCorner(cell, 0)), 21 * 32 - 32) << what;
        }
        Quad edge = BoxPx(12, 2, 30, 10);
        EXPECT_EQ(finder.EvaluateCandidate(edge, grid, &size, light ? 1 : 0), 1) << what;
        EXPECT_EQ(finder.EvaluateCandidate(edge, grid, nullptr, 0), 1);
        EXPECT_EQ(finder.GetCount(), 0);
        EXPECT_EQ(finder.pending, 0);
    }
}
