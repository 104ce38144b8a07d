#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "finders/GenericOutlineSearch.h"
#include "finders/OcrFinderOutline.h"
#include "geometry/OcrScanLine.h"
#include "platform/Clock.h"
#include "recognition/OcrFontMatch.h"
#include "recognition/OcrFontRequest.h"
#include "recognition/OcrFourierFont.h"
#include "recognition/OcrMatrixPatternFont.h"
#include "unit/finders/LearnedFourierFont.h"
#include "unit/finders/OutlineFinderLabels.h"
#include "unit/geometry/TestImage.h"
#include "unit/recognition/FourierTestRow.h"
#include "unit/recognition/MatrixFontBuilder.h"

using namespace Velmora::Ocr;
using vmrtest::Label;
using vmrtest::TestImage;

namespace {

std::unique_ptr<OcrFinderOutline> NewFinder(const Label& label)
{
    auto finder = std::make_unique<OcrFinderOutline>(nullptr);
    finder->Reset(QuadFromCorners({0, 0}, {label.width - 1, label.height - 1}));
    finder->UseFormatCharCount(0);
    return finder;
}

// Samples the scan line from (x0, y) to (x1, y) (whole pixels) of the current image.
OcrScanLine ScanAt(int32_t x0, int32_t x1, int32_t y)
{
    OcrScanLine scan;
    scan.Sample({x0, y}, {x1, y});
    return scan;
}

// The centre of found quad i in pixels (rounded down).
Point CentrePx(const OcrFinderOutline& f, int32_t i) { return FixedToPixels(QuadCentre(f.GetCharQuad(i))); }

void ExpectNear(Point got, Point want, int32_t tolerance, const std::string& what)
{
    EXPECT_LE(std::abs(got.x - want.x), tolerance) << what << ": x " << got.x << " want " << want.x;
    EXPECT_LE(std::abs(got.y - want.y), tolerance) << what << ": y " << got.y << " want " << want.y;
}

}  // namespace

// Rows of filled boxes of three sizes, both polarities: every box is found, in reading order,
// and its quad is the box drawn.
TEST(OutlineFinder, FindsRowsOfBoxes)
{
    struct Case {
        int32_t w, h, gap;
    };
    for (const Case c : {Case{10, 16, 5}, Case{14, 24, 8}, Case{24, 40, 10}}) {
        for (const bool light : {false, true}) {
            Label label(400, 120, light);
            label.BoxRow(6, 30, 40, c.w, c.h, c.w + c.gap);
            TestImage image(label.width, label.height, label.Pixel());
            auto finder = NewFinder(label);
            const OcrScanLine scan = ScanAt(5, 394, 40 + c.h / 2);
            const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + (light ? " light" : " dark");
            ASSERT_EQ(finder->Find(scan, 1, nullptr, nullptr), 0) << what;
            ASSERT_EQ(finder->GetCount(), 6) << what;
            EXPECT_EQ(finder->IsInverted(), light) << what;
            for (int32_t i = 0; i < 6; ++i) {
                const Quad q = finder->GetCharQuad(i);
                const int32_t x0 = 30 + i * (c.w + c.gap);
                EXPECT_EQ(QuadCorner(q, 0), PixelsToFixed({x0, 40})) << what << " " << i;
                EXPECT_EQ(QuadCorner(q, 2), PixelsToFixed({x0 + c.w - 1, 40 + c.h - 1})) << what << " " << i;
                // A walk closes only past 50 points: a boundary of fewer is walked twice round.
                const int32_t laps = 2 * (c.w - 1 + c.h - 1) + 1 > 50 ? 1 : 2;
                EXPECT_EQ(finder->GetCharArea(i), laps * (c.w - 1) * (c.h - 1)) << what << " " << i;
            }
            const OcrOutlineStore* store = finder->GetCharStore();
            ASSERT_NE(store, nullptr);
            EXPECT_EQ(store->orderCount, 6);
            EXPECT_EQ(finder->CountFlaggedChars(), 0);
        }
    }
}

// Digits drawn as blocky strokes, at two sizes and both polarities: the row is found and the
// holes of 0, 6, 8 and 9 are traced into the store.
TEST(OutlineFinder, FindsDigitRowsWithTheirHoles)
{
    const std::string text = "208619";
    const int32_t holes[] = {0, 1, 2, 1, 0, 1};
    for (const int32_t cell : {3, 5}) {
        for (const bool light : {false, true}) {
            Label label(420, 140, light);
            const std::vector<Quad> drawn = label.Text(text, 30, 40, cell, 0.0);
            TestImage image(label.width, label.height, label.Pixel());
            auto finder = NewFinder(label);
            const std::string what = "cell " + std::to_string(cell) + (light ? " light" : " dark");
            const OcrScanLine scan = ScanAt(5, 414, 40 + 7 * cell / 2);
            ASSERT_EQ(finder->Find(scan, 1, nullptr, nullptr), 0) << what;
            ASSERT_EQ(finder->GetCount(), 6) << what;
            const OcrOutlineStore* store = finder->GetCharStore();
            ASSERT_NE(store, nullptr);
            for (int32_t i = 0; i < 6; ++i) {
                ExpectNear(CentrePx(*finder, i), FixedToPixels(QuadCentre(drawn[i])), 1, what);
                OutlineInfo info;
                store->GetCharInfo(info, i);
                EXPECT_EQ(info.holeCount, holes[i]) << what << " digit " << text[i];
            }
        }
    }
}

// A row tilted by 4 degrees is found and deskewed: the quads follow the tilt.
TEST(OutlineFinder, FindsATiltedRow)
{
    for (const bool light : {false, true}) {
        Label label(420, 160, light);
        const std::vector<Quad> drawn = label.Text("380652", 40, 60, 4, 4.0);
        TestImage image(label.width, label.height, label.Pixel());
        auto finder = NewFinder(label);
        const Point first = FixedToPixels(QuadCentre(drawn[0]));
        const Point last = FixedToPixels(QuadCentre(drawn[5]));
        OcrScanLine scan;
        ASSERT_EQ(scan.Sample({first.x - 25, first.y}, {last.x + 25, last.y}), 0);
        ASSERT_EQ(finder->Find(scan, 1, nullptr, nullptr), 0) << light;
        ASSERT_EQ(finder->GetCount(), 6) << light;
        for (int32_t i = 0; i < 6; ++i)
            ExpectNear(CentrePx(*finder, i), FixedToPixels(QuadCentre(drawn[i])), 2, "tilted");
        // The deskewed row quads in the box list run along the tilt.
        const Quad q = finder->boxes.rowQuads[0];
        const Point top = QuadCorner(q, 1) - QuadCorner(q, 0);
        EXPECT_GT(top.y, 0) << light;
    }
}

// Reading backward tries the seeds from the far end and finds the same row.
TEST(OutlineFinder, FindsTheSameRowReadingBackward)
{
    Label label(400, 120, false);
    const std::vector<Quad> drawn = label.Text("43790", 60, 40, 4, 0.0);
    TestImage image(label.width, label.height, label.Pixel());
    auto finder = NewFinder(label);
    const OcrScanLine scan = ScanAt(5, 394, 54);
    ASSERT_EQ(finder->Find(scan, 0, nullptr, nullptr), 0);
    ASSERT_EQ(finder->GetCount(), 5);
    for (int32_t i = 0; i < 5; ++i)
        ExpectNear(CentrePx(*finder, i), FixedToPixels(QuadCentre(drawn[i])), 1, "backward");
}

TEST(OutlineFinder, OnlyTheEnabledPolarityIsSearched)
{
    Label label(400, 120, true);
    label.BoxRow(5, 40, 40, 14, 24, 22);
    TestImage image(label.width, label.height, label.Pixel());
    auto finder = NewFinder(label);
    finder->EnableNegative(0);
    EXPECT_EQ(finder->Find(ScanAt(5, 394, 52), 1, nullptr, nullptr), 1);
    finder->EnableNegative(1);
    finder->EnablePositive(0);
    ASSERT_EQ(finder->Find(ScanAt(5, 394, 52), 1, nullptr, nullptr), 0);
    EXPECT_TRUE(finder->IsInverted());
    EXPECT_EQ(finder->GetCount(), 5);
    // A failed search afterwards holds no characters.
    finder->EnableNegative(0);
    EXPECT_EQ(finder->Find(ScanAt(5, 394, 52), 1, nullptr, nullptr), 1);
    EXPECT_EQ(finder->GetCount(), 0);
    EXPECT_FALSE(finder->IsInverted());
}

// A row with a minimum count from the limits: a shorter row is refused, minCountPercent
// lowers the requirement.
TEST(OutlineFinder, MinimumCountAndPercent)
{
    Label label(400, 120, false);
    label.BoxRow(4, 40, 40, 14, 24, 22);
    TestImage image(label.width, label.height, label.Pixel());
    auto finder = NewFinder(label);
    finder->countLimits.minCount = 5;
    EXPECT_EQ(finder->Find(ScanAt(5, 394, 52), 1, nullptr, nullptr), 1);
    finder->Reset(QuadFromCorners({0, 0}, {399, 119}));
    finder->minCountPercent = 50;  // 5 * 50 / 100 = 2
    ASSERT_EQ(finder->Find(ScanAt(5, 394, 52), 1, nullptr, nullptr), 0);
    EXPECT_EQ(finder->GetCount(), 4);
}

// The store rule: with room for fewer characters than expected the store is emptied first.
TEST(OutlineFinder, StoreRuleEmptiesAFullStore)
{
    Label label(100, 60, false);
    TestImage image(label.width, label.height, label.Pixel());
    auto finder = NewFinder(label);
    finder->countLimits.maxCount = 8;
    const OcrScanLine empty;  // no runs: no seeds
    finder->store.count = 45;
    EXPECT_EQ(finder->Find(empty, 1, nullptr, nullptr), 1);
    EXPECT_EQ(finder->store.count, 0);
    finder->store.count = 40;
    finder->Find(empty, 1, nullptr, nullptr);
    EXPECT_EQ(finder->store.count, 40);
    finder->options.keepCharStore = 1;
    finder->store.count = 49;
    finder->Find(empty, 1, nullptr, nullptr);
    EXPECT_EQ(finder->store.count, 49);
    // UseFormatCharCount(0): the expected count is 50, so any stored character empties it.
    finder->Reset(QuadFromCorners({0, 0}, {99, 59}));
    finder->UseFormatCharCount(0);
    finder->store.count = 1;
    finder->Find(empty, 1, nullptr, nullptr);
    EXPECT_EQ(finder->store.count, 0);
}

TEST(OutlineFinder, SettersAndResetOptions)
{
    auto owned = std::make_unique<OcrFinderOutline>(nullptr);  // 200 KB: kept off the stack
    OcrFinderOutline& finder = *owned;
    const std::pair<int32_t, int32_t> factors[] = {{-3, 0}, {0, 0}, {1, 1}, {9, 9}, {10, 10}, {12, 10}};
    for (const auto& [in, out] : factors) {
        finder.SetSizeFactor(in);
        EXPECT_EQ(finder.sizeFactor, out) << in;
    }
    EXPECT_EQ(finder.row.thresholds[3], 150);
    EXPECT_TRUE(finder.UsesFormatCharCount());
    finder.countLimits.minCount = 3;
    finder.countLimits.maxCount = 9;
    finder.UseFormatCharCount(1);
    EXPECT_EQ(finder.countLimits.minCount, 3);
    finder.UseFormatCharCount(0);
    EXPECT_FALSE(finder.UsesFormatCharCount());
    EXPECT_EQ(finder.countLimits.minCount, 0);
    EXPECT_EQ(finder.countLimits.maxCount, 50);

    finder.options.keepCharStore = 1;
    finder.options.retryHint = 1;
    finder.options.nearestEdgeFirst = 1;
    finder.options.quadMode = 1;
    finder.seedIndex = 7;
    finder.minCountPercent = 25;
    EXPECT_TRUE(finder.HasRetryHint1());
    EXPECT_TRUE(finder.HasRetryHint2());
    EXPECT_EQ(finder.GetCharStore(), nullptr);  // quad mode
    EXPECT_EQ(finder.CountFlaggedChars(), 0);
    finder.Reset(QuadFromCorners({0, 0}, {10, 10}));
    EXPECT_EQ(finder.options.keepCharStore, 0);
    EXPECT_FALSE(finder.HasRetryHint1());
    EXPECT_EQ(finder.options.nearestEdgeFirst, 1);
    EXPECT_EQ(finder.seedIndex, 7);
    EXPECT_EQ(finder.minCountPercent, 25);
    EXPECT_EQ(finder.grid.requestedCellsX, 16);
    EXPECT_EQ(finder.grid.requestedCellsY, 8);
    EXPECT_EQ(finder.grid.minContrast, 30);
    EXPECT_NE(finder.GetCharStore(), nullptr);
    EXPECT_TRUE(finder.CanReadForward());
    EXPECT_TRUE(finder.CanReadBackward());
    EXPECT_FALSE(finder.IsInverted());
    // Outside the result the quad is the zero quad and the area -1.
    EXPECT_EQ(finder.GetCharQuad(0).corner[2], (Point{0, 0}));
    EXPECT_EQ(finder.GetCharArea(3), -1);
}

TEST(OutlineFinder, DominantDirection)
{
    const std::pair<Point, Point> cases[] = {
        {{5, 1}, {1, 0}}, {{-5, 1}, {-1, 0}}, {{1, 5}, {0, 1}}, {{1, -5}, {0, -1}},
        {{3, -3}, {0, -1}}, {{3, 3}, {1, 0}}, {{0, 0}, {0, 0}},
    };
    for (const auto& [v, want] : cases)
        EXPECT_EQ(DominantDirection(v), want) << v.x << "," << v.y;
}

// A seed closer than 10 pixels to the border fails at once, and the derived minimum area.
TEST(OutlineFinder, SeedWindowAndDerivedMinimumArea)
{
    Label label(200, 100, false);
    label.Box(4, 30, 14, 24);
    label.Box(100, 30, 40, 20);
    label.Box(160, 30, 20, 40);
    TestImage image(label.width, label.height, label.Pixel());
    auto finder = NewFinder(label);
    EXPECT_EQ(finder->SearchAtSeed({9, 40}, {1, 0}, 0, nullptr, nullptr), 1);
    EXPECT_EQ(finder->store.count, 0);

    // Wide box: (height * 100 * a) / (width * 100 * 9), that is a / 18 here (19 x 39 pixels).
    finder->options.deriveMinArea = 1;
    finder->row.Clear();
    ASSERT_EQ(finder->SearchAtSeed({100, 40}, {1, 0}, 0, nullptr, nullptr), 0);
    OcrFinderOutline& f = *finder;
    const int32_t wide = f.store.outlines[f.store.order[0]].outer.BoxArea();
    f.ExtendRow(f.store.order[0], 1, 2, 1, nullptr);
    EXPECT_EQ(f.store.minBoxArea, static_cast<int32_t>((int64_t{19} * 100 * wide) / (int64_t{39} * 100 * 9)));
    ASSERT_EQ(f.SearchAtSeed({160, 50}, {1, 0}, 0, nullptr, nullptr), 0);
    const int32_t tall = f.store.outlines[f.store.order[0]].outer.BoxArea();
    f.ExtendRow(f.store.order[0], 1, 2, 1, nullptr);
    EXPECT_EQ(f.store.minBoxArea, tall / 9);
}

// An expired time limit ends the search; a noisy image with many edges never writes past the
// finder's arrays (the sanitizer build checks) and keeps every count in range.
TEST(OutlineFinder, TimeOutAndNoise)
{
    Label label(838, 160, false);
    label.Noise(12345, 0.35);
    TestImage image(label.width, label.height, label.Pixel());
    auto finder = NewFinder(label);
    OcrTimeLimit expired{0.0, 0.0};
    EXPECT_EQ(finder->Find(ScanAt(2, 835, 80), 1, nullptr, &expired), 1);
    for (int32_t y = 15; y < 150; y += 7) {
        for (const uint8_t forward : {uint8_t{1}, uint8_t{0}}) {
            finder->Find(ScanAt(2, 835, y), forward, nullptr, nullptr);
            ASSERT_GE(finder->GetCount(), 0);
            ASSERT_LE(finder->GetCount(), 50);
            ASSERT_LE(finder->store.count, 50);
            ASSERT_LE(finder->store.orderCount, 50);
            ASSERT_LE(finder->visited.count, 100);
        }
    }
    finder->options.nearestEdgeFirst = 1;
    finder->options.skipVisitedBoxes = 1;
    finder->options.keepCharStore = 1;
    for (int32_t y = 15; y < 150; y += 11) {
        finder->Find(ScanAt(2, 835, y), 1, nullptr, nullptr);
        ASSERT_LE(finder->store.count, 50);
        ASSERT_LE(finder->visited.count, 100);
    }
}

// The nearest-edge-first search finds the same row.
TEST(OutlineFinder, NearestEdgeFirstFindsTheRow)
{
    Label label(400, 120, false);
    const std::vector<Quad> drawn = label.Text("52403", 40, 40, 4, 0.0);
    TestImage image(label.width, label.height, label.Pixel());
    auto finder = NewFinder(label);
    finder->options.nearestEdgeFirst = 1;
    ASSERT_EQ(finder->Find(ScanAt(5, 394, 54), 1, nullptr, nullptr), 0);
    ASSERT_EQ(finder->GetCount(), 5);
    for (int32_t i = 0; i < 5; ++i)
        ExpectNear(CentrePx(*finder, i), FixedToPixels(QuadCentre(drawn[i])), 1, "nearest edge");
}

// FindAgain traces the holes of one character into a given record.
TEST(OutlineFinder, FindAgainTracesTheHoles)
{
    Label label(200, 100, false);
    const std::vector<Quad> drawn = label.Text("8", 60, 30, 5, 0.0);
    TestImage image(label.width, label.height, label.Pixel());
    auto finder = NewFinder(label);
    auto record = std::make_unique<OcrCharOutline>();
    record->holeCount = 2;
    ASSERT_EQ(finder->FindAgain(*record, drawn[0], 0, nullptr), 0);
    EXPECT_EQ(record->holeCount, 2);
    EXPECT_GT(record->holes[0].codeCount, 20);
    // An area outside the image: the record is reset and the call fails.
    EXPECT_EQ(finder->FindAgain(*record, QuadToFixed(QuadFromCorners({150, 50}, {260, 90})), 0, nullptr), 1);
    EXPECT_EQ(record->holeCount, 0);
}

// End to end: rows drawn with the shapes of a matrix font built in memory are found by the
// outline finder and read by the font through the finder, in both polarities.
TEST(OutlineFinder, RowsItFindsReadBackThroughAMatrixFont)
{
    vmrtest::MatrixFontBuilder builder;
    const std::string fontText = builder.Build("Test font", vmrtest::SegmentChars("0123456789"));
    ASSERT_FALSE(fontText.empty());
    auto font = std::make_unique<OcrMatrixPatternFont>();
    ASSERT_EQ(font->LoadFontFromMemory(fontText.data(), static_cast<int32_t>(fontText.size())), 0);
    font->SetUseFormat(0);
    font->SetThresholdLevel(5);
    struct Case {
        const char* text;
        int32_t w, h, gap;
        bool inverted;
    };
    // The second character is looked for within half a character height of the first; each
    // text's second digit has ink at the left of its box there (a seven-segment 1 or 7 does not).
    const Case cases[] = {
        {"2026", 30, 60, 12, false},
        {"29718", 30, 60, 12, false},
        {"8675309", 24, 48, 10, true},
    };
    for (const Case& c : cases) {
        vmrtest::Canvas canvas(700, 140, c.inverted);
        canvas.DrawRow(c.text, vmrtest::SegmentShapeOf, 30, 40, c.w, c.h, c.gap);
        auto finder = std::make_unique<OcrFinderOutline>(nullptr);
        finder->Reset(QuadFromCorners({0, 0}, {699, 139}));
        finder->UseFormatCharCount(0);
        ASSERT_EQ(finder->Find(ScanAt(5, 694, 40 + c.h / 3), 1, nullptr, nullptr), 0) << c.text;
        ASSERT_EQ(finder->GetCount(), static_cast<int32_t>(std::string(c.text).size())) << c.text;
        EXPECT_EQ(finder->IsInverted(), c.inverted) << c.text;
        OcrFontRequest request;
        InitFontRequest(request, c.inverted ? 1 : 0, 3, 1, nullptr, finder.get(), nullptr, 0, nullptr);
        ASSERT_EQ(font->Decode(nullptr, &request), 0) << c.text;
        EXPECT_EQ(std::string(font->GetChosenResult()->text), c.text);
    }
}

// A frame larger than the row in both directions is set aside; the box inside it is taken and
// flagged as lying under the frame.
TEST(OutlineFinder, AnOversizedFrameIsSetAsideAndItsContentFlagged)
{
    Label label(400, 120, false);
    label.BoxRow(3, 40, 40, 14, 24, 22);
    // A frame of 3-pixel strokes, 44 x 50, and a box in it at the row's pitch.
    const int32_t fx = 40 + 3 * 22 - 6;
    label.Box(fx, 27, 44, 3);
    label.Box(fx, 74, 44, 3);
    label.Box(fx, 27, 3, 50);
    label.Box(fx + 41, 27, 3, 50);
    label.Box(fx + 6, 40, 14, 24);
    TestImage image(label.width, label.height, label.Pixel());
    auto finder = NewFinder(label);
    ASSERT_EQ(finder->Find(ScanAt(5, 394, 52), 1, nullptr, nullptr), 0);
    ASSERT_EQ(finder->GetCount(), 4);
    EXPECT_EQ(QuadCorner(finder->GetCharQuad(3), 0), PixelsToFixed({fx + 6, 40}));
    EXPECT_EQ(finder->CountFlaggedChars(), 1);
    EXPECT_EQ(finder->scratch.flags[3], 1);
}

// Rows built from the characters' extents by the row tracker, and the tracking slot.
TEST(OutlineFinder, ExtentsRowAndTrackCharRow)
{
    Label label(400, 120, false);
    label.BoxRow(6, 40, 40, 16, 28, 24);
    label.Box(20, 74, 200, 3);  // a rule under the row
    TestImage image(label.width, label.height, label.Pixel());
    auto finder = NewFinder(label);
    finder->options.buildRowFromExtents = 1;
    ASSERT_EQ(finder->Find(ScanAt(5, 394, 54), 1, nullptr, nullptr), 0);
    EXPECT_EQ(finder->GetCount(), 6);
    EXPECT_FALSE(finder->IsInverted());

    // Characters 3 pixels apart: the tracker splits a box that holds two of them.
    Label close(400, 120, false);
    close.BoxRow(6, 40, 40, 16, 28, 19);
    TestImage closeImage(close.width, close.height, close.Pixel());
    OcrCharRow row;
    for (int32_t i = 0; i < 6; ++i)
        row.AppendRect(QuadFromCorners({40 + i * 19, 40}, {55 + i * 19, 67}));
    uint8_t replaced = 7;
    EXPECT_EQ(finder->TrackCharRow(replaced, row, 0, nullptr, nullptr), 0);
    EXPECT_EQ(replaced, 0);  // nothing to split
    EXPECT_EQ(row.count, 6);
    OcrCharRow merged;
    for (int32_t i = 0; i < 6; ++i) {
        if (i == 2)
            continue;
        merged.AppendRect(QuadFromCorners({40 + i * 19, 40}, {55 + i * 19 + (i == 1 ? 19 : 0), 67}));
    }
    EXPECT_EQ(finder->TrackCharRow(replaced, merged, 0, nullptr, nullptr), 0);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(merged.count, 6);
}

// Reading backward the first n - 1 seeds are tried in reverse, the end of the scan line last.
TEST(OutlineFinder, BackwardSeedOrderAndRestart)
{
    Label blank(200, 60, false);
    TestImage image(blank.width, blank.height, blank.Pixel());
    auto finder = NewFinder(blank);
    OcrScanLine scan;
    scan.start = {10, 30};
    scan.end = {190, 30};
    for (const int32_t n : {5, 6}) {
        scan.runs.count = n;
        for (int32_t i = 0; i < n; ++i)
            scan.runs.run[i] = 20 * 32;
        EXPECT_EQ(finder->Find(scan, 0, nullptr, nullptr), 1);
        for (int32_t i = 0; i + 1 < n; ++i)
            EXPECT_EQ(finder->seeds[i].x, (10 + 20 * (n - 1 - i)) * 32) << n << " " << i;
        EXPECT_EQ(finder->seeds[n - 1].x, (10 + 20 * n) * 32) << n;
    }

    // Without restartSeeds the search goes on at seedIndex: past the last seed of a short row.
    Label label(200, 80, false);
    label.BoxRow(3, 40, 30, 14, 24, 22);
    TestImage rowImage(label.width, label.height, label.Pixel());
    auto f = NewFinder(label);
    f->options.restartSeeds = 0;
    f->seedIndex = 7;  // the row gives 7 seeds: six edges and the scan line's end
    EXPECT_EQ(f->Find(ScanAt(5, 194, 42), 1, nullptr, nullptr), 1);
    EXPECT_EQ(f->seedIndex, 7);
    f->options.restartSeeds = 1;
    ASSERT_EQ(f->Find(ScanAt(5, 194, 42), 1, nullptr, nullptr), 0);
    EXPECT_EQ(f->GetCount(), 3);
}

// The threshold mode chosen from the seed window: mode 2 on a ground of 250 or more with
// autoThresholdMode, mode 1 below it or with nufFilter, by polarity without either.
TEST(OutlineFinder, ThresholdModeFromTheSeedWindow)
{
    struct Case {
        uint8_t ground;
        uint8_t nuf, autoMode;
        int32_t method;
    };
    const Case cases[] = {
        {255, 0, 1, 2}, {250, 0, 1, 2}, {249, 0, 1, 1}, {255, 1, 1, 1}, {200, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TestImage image(200, 80, [&](int32_t x, int32_t y) {
            const bool ink = x >= 60 && x < 74 && y >= 30 && y < 54;
            return ink ? uint8_t{30} : c.ground;
        });
        auto owned = std::make_unique<OcrFinderOutline>(nullptr);
        OcrFinderOutline& finder = *owned;
        finder.Reset(QuadFromCorners({0, 0}, {199, 79}));
        finder.options.nufFilter = c.nuf;
        finder.options.autoThresholdMode = c.autoMode;
        finder.UseFormatCharCount(0);
        ASSERT_EQ(finder.SearchAtSeed({60, 42}, {1, 0}, 0, nullptr, nullptr), 0) << int(c.ground);
        EXPECT_EQ(finder.grid.method, c.method) << int(c.ground) << " nuf " << int(c.nuf);
    }
}

// The Fourier font reads rows the outline finder traced: a font learned from one traced row
// reads another row of the same print through the finder's character store.
TEST(OutlineFinder, TracedRowsReadThroughAFourierFont)
{
    // Every digit but 5, 6 and 9 (which the outer shapes alone would not tell from 2 and each
    // other), each reached from the one before within the neighbour distance.
    auto font = vmrtest::LearnedFourierFont("2034718");
    ASSERT_NE(font, nullptr);

    const std::string text = "74102";
    Label label(420, 140, false);
    label.Text(text, 90, 60, 4, 0.0);
    TestImage image(label.width, label.height, label.Pixel());
    auto finder = NewFinder(label);
    ASSERT_EQ(finder->Find(ScanAt(5, 414, 74), 1, nullptr, nullptr), 0);
    ASSERT_EQ(finder->GetCount(), static_cast<int32_t>(text.size()));
    OcrFontRequest request;
    const int32_t rowAngle = 0;
    InitFontRequest(request, 0, 3, 0, &rowAngle, finder.get(), nullptr, 0, nullptr);
    ASSERT_EQ(font->Decode(nullptr, &request), 0);
    EXPECT_EQ(std::string(font->GetChosenResult()->text), text);
}

// A tilted row is levelled before its outlines are described: read with the generic decoder's
// request and the row angle measured from the traced row, every character of a row turned either
// way matches the font learned from level print better than when the tilt is left in (turning
// the outlines the way the row leans would double the tilt instead).
TEST(OutlineFinder, TiltedRowsAreLevelledForTheFourierFont)
{
    auto font = vmrtest::LearnedFourierFont("2034718");
    ASSERT_NE(font, nullptr);
    const std::string text = "74102";
    for (const double degrees : {6.0, -6.0, 3.0, -3.0}) {
        SCOPED_TRACE(degrees);
        Label label(460, 200, false);
        const std::vector<Quad> drawn = label.Text(text, 60, 80, 4, degrees);
        TestImage image(label.width, label.height, label.Pixel());
        auto finder = NewFinder(label);
        const Point first = FixedToPixels(QuadCentre(drawn.front()));
        const Point last = FixedToPixels(QuadCentre(drawn.back()));
        OcrScanLine scan;
        ASSERT_EQ(scan.Sample({first.x - 25, first.y}, {last.x + 25, last.y}), 0);
        ASSERT_EQ(finder->Find(scan, 1, nullptr, nullptr), 0);
        ASSERT_EQ(finder->GetCount(), static_cast<int32_t>(text.size()));
        // Positive for a row that falls to the right (turned clockwise on the screen).
        const int32_t angle = GenericRowAngle(*finder);
        EXPECT_NEAR(angle, degrees * 32.0, 32.0);

        const auto readScores = [&](int32_t rowAngle, std::vector<int32_t>& scores) {
            OcrFontRequest request;
            InitFontRequest(request, 0, 0, 1, &rowAngle, finder.get(), nullptr, 0, nullptr);
            scores.assign(text.size(), 0);
            if (font->Decode(nullptr, &request) != 0)
                return std::string();
            const OcrMatchResult* r = font->GetChosenResult();
            for (size_t i = 0; i < text.size(); ++i)
                scores[i] = r->charScores[i];
            return std::string(r->text);
        };
        std::vector<int32_t> levelled, tilted;
        EXPECT_EQ(readScores(angle, levelled), text);
        readScores(0, tilted);
        for (size_t i = 0; i < text.size(); ++i)
            EXPECT_GT(levelled[i], tilted[i]) << "character " << i;
    }
}

// The final trim drops characters at the end of the row that break its pitch; without the row
// geometry check they stay.
TEST(OutlineFinder, TrimsAnIrregularTail)
{
    Label label(400, 120, false);
    label.BoxRow(5, 40, 40, 14, 24, 22);
    label.Box(40 + 4 * 22 + 36, 40, 14, 24);  // 36 pixels on: beyond 130 % of the pitch
    TestImage image(label.width, label.height, label.Pixel());
    auto finder = NewFinder(label);
    ASSERT_EQ(finder->Find(ScanAt(5, 394, 52), 1, nullptr, nullptr), 0);
    EXPECT_EQ(finder->GetCount(), 5);
    EXPECT_EQ(QuadCorner(finder->GetCharQuad(4), 0), PixelsToFixed({40 + 4 * 22, 40}));
    finder->options.checkRowGeometry = 0;
    ASSERT_EQ(finder->Find(ScanAt(5, 394, 52), 1, nullptr, nullptr), 0);
    EXPECT_EQ(finder->GetCount(), 6);

    // A character off the pitch on both sides inside the row: the whole row cannot be trimmed
    // and a shorter one is below the minimum count, so the search fails and holds no characters;
    // the clean-ups stop at 10.
    Label middle(400, 120, false);
    for (const int32_t x : {40, 62, 98, 134, 156, 178})
        middle.Box(x, 40, 14, 24);
    TestImage middleImage(middle.width, middle.height, middle.Pixel());
    auto f = NewFinder(middle);
    f->countLimits.minCount = 6;
    EXPECT_EQ(f->Find(ScanAt(5, 394, 52), 1, nullptr, nullptr), 1);
    EXPECT_EQ(f->GetCount(), 0);
    EXPECT_GE(f->retryCount, 1);
    EXPECT_LE(f->retryCount, 10);
}

// The characters the trim drops leave the store's reading order too, so that a font reading the
// store (the Fourier font) reads the row the finder reports.
TEST(OutlineFinder, TrimmedTailLeavesTheStoreOrder)
{
    Label label(400, 120, false);
    label.BoxRow(5, 40, 40, 14, 24, 22);
    label.Box(40 + 4 * 22 + 36, 40, 14, 24);
    TestImage image(label.width, label.height, label.Pixel());
    auto finder = NewFinder(label);
    ASSERT_EQ(finder->Find(ScanAt(5, 394, 52), 1, nullptr, nullptr), 0);
    ASSERT_EQ(finder->GetCount(), 5);
    const OcrOutlineStore* store = finder->GetCharStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->orderCount, 5);
    for (int32_t i = 0; i < finder->GetCount(); ++i)
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_EQ(QuadCorner(store->boxes[store->order[i]], k), QuadCorner(finder->GetCharQuad(i), k)) << i;
}

// Time limits that run out somewhere inside the search: whatever step meets the limit, the
// counts stay in range and nothing is written past the finder's arrays (the sanitizer build
// checks). An extension that meets an expired limit answers a count of 1.
TEST(OutlineFinder, LimitsRunningOutInsideTheSearch)
{
    Label label(838, 160, false);
    label.Text("2034718203", 40, 40, 5, 0.0);
    label.Text("4023817", 300, 100, 4, 2.0);
    TestImage image(label.width, label.height, label.Pixel());
    auto finder = NewFinder(label);
    ASSERT_EQ(finder->SearchAtSeed({39, 57}, {1, 0}, 0, nullptr, nullptr), 0);
    ASSERT_GE(finder->GetCount(), 2);
    const OcrTimeLimit expired{0.0, 0.0};
    EXPECT_EQ(finder->ExtendRow(finder->store.order[0], 3, 10, 1, &expired), 1);
    // One seed search at limits 0 to 1 ms in steps of 5 microseconds meets the limit in every
    // pass of the extension, and whole scan lines at a few limits.
    for (int32_t k = 0; k <= 200; ++k) {
        OcrTimeLimit limit{Velmora::Platform::RuntimeSeconds(), k * 5e-6};
        finder->SearchAtSeed({39, 57}, {1, 0}, 0, nullptr, &limit);
        ASSERT_GE(finder->row.count, 0);
        ASSERT_LE(finder->row.count, 50);
        ASSERT_LE(finder->store.count, 50);
        finder->Reset(QuadFromCorners({0, 0}, {837, 159}));
    }
    for (const double seconds : {1e-6, 2e-5, 1e-4, 5e-4, 2e-3}) {
        for (int32_t y = 50; y < 130; y += 9) {
            OcrTimeLimit limit{Velmora::Platform::RuntimeSeconds(), seconds};
            finder->Find(ScanAt(2, 835, y), y % 2 == 0 ? 1 : 0, nullptr, &limit);
            ASSERT_GE(finder->GetCount(), 0);
            ASSERT_LE(finder->GetCount(), 50);
            ASSERT_GE(finder->store.count, 0);
            ASSERT_LE(finder->store.count, 50);
            ASSERT_LE(finder->store.orderCount, 50);
        }
    }
}
