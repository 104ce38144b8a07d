#include <gtest/gtest.h>

#include "rows/OcrLineFinder.h"
#include "rows/OcrSeparatorRecognizer.h"
#include "rows/OcrStripScanner.h"
#include "unit/rows/StripTestScene.h"

using namespace Velmora::Ocr;
using vmrtest::SceneImage;
using vmrtest::StripScene;

namespace {

StripScene OneRow(int32_t count = 8, bool inverted = false)
{
    StripScene s;
    s.inverted = inverted;
    StripScene::Row r;
    r.count = count;
    s.rows.push_back(r);
    return s;
}

// The box of character k of a scene row, whole pixels (exclusive ends).
struct PixelBox {
    int32_t x0, y0, x1, y1;
};
PixelBox CharBox(const StripScene::Row& r, int32_t k)
{
    const int32_t x = r.x + k * r.pitch;
    const int32_t y = r.y + static_cast<int32_t>(std::lround(r.slope * (x - r.x)));
    return {x, y, x + r.charWidth, y + r.charHeight};
}

// Every found box lies on its character within the tolerance (pixels) at each side.
void ExpectBoxesOnCharacters(const OcrCharRow& row, const StripScene::Row& r, int32_t first, int32_t tolerance)
{
    for (int32_t i = 0; i < row.count; ++i) {
        SCOPED_TRACE(i);
        const PixelBox b = CharBox(r, first + i);
        const Quad q = QuadToPixels(row.chars[i]);
        int32_t x0 = q.corner[0].x, x1 = q.corner[0].x, y0 = q.corner[0].y, y1 = q.corner[0].y;
        for (const Point& c : q.corner) {
            x0 = std::min(x0, c.x);
            x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y);
            y1 = std::max(y1, c.y);
        }
        EXPECT_NEAR(x0, b.x0, tolerance);
        EXPECT_NEAR(x1, b.x1, tolerance);
        EXPECT_NEAR(y0, b.y0, tolerance);
        EXPECT_NEAR(y1, b.y1, tolerance);
    }
}

// A scanner set up as the strip finder sets it, searching across the scene's row from a seed on
// the left stroke of character k.
struct Search {
    OcrStripScanner scanner;
    Point seed;
    explicit Search(const StripScene::Row& r, int32_t k, OcrSeparatorRecognizer* recognizer = nullptr)
        : scanner(recognizer, nullptr), seed{r.x + k * r.pitch + 1, r.y + r.charHeight / 2}
    {
        scanner.searchQuad = QuadFromCorners({0, 0}, {399, 119});
        scanner.singleMiss = 0;
        scanner.heightSmoothing = 0;
        scanner.recentre = 0;
    }
    int32_t Scan(int32_t minLength, int32_t maxLength, int32_t polarity = 0)
    {
        return scanner.Scan(minLength, maxLength, seed, scanner.AcrossVector(), {0, 60 * 32}, polarity, 1, nullptr);
    }
};

}  // namespace

TEST(StripScanner, QuickSortWithPointsMovesThePointsAlong)
{
    int32_t keys[] = {3, 1, 2};
    Point points[] = {{1, 0}, {2, 0}, {3, 0}};
    QuickSortWithPoints(keys, points, 3);
    EXPECT_EQ(keys[0], 1);
    EXPECT_EQ(keys[2], 3);
    EXPECT_EQ(points[0], (Point{2, 0}));
    EXPECT_EQ(points[1], (Point{3, 0}));
    EXPECT_EQ(points[2], (Point{1, 0}));

    // Equal keys end, and the sort works without points.
    int32_t same[100];
    for (int32_t& v : same)
        v = 7;
    QuickSortWithPoints(same, nullptr, 100);
    int32_t mixed[] = {5, 9, 5, 1, 9, 0, 5};
    QuickSortWithPoints(mixed, nullptr, 7);
    for (int32_t i = 0; i + 1 < 7; ++i)
        EXPECT_LE(mixed[i], mixed[i + 1]);
}

TEST(StripScanner, SeedsAlongALine)
{
    const StripScene scene = OneRow();
    SceneImage image(scene);
    OcrStripScanner scanner(nullptr, nullptr);
    scanner.searchQuad = QuadFromCorners({0, 0}, {399, 119});
    const Point across = scanner.AcrossVector();
    EXPECT_EQ(across, (Point{800, 0}));

    // A zero-length segment has no seed position; one shorter than 8 pixels has one (t = 0).
    EXPECT_EQ(scanner.Prepare({100, 50}, {100, 50}, across), 1);
    EXPECT_EQ(scanner.seedCount, 0);
    EXPECT_EQ(scanner.Prepare({100, 50}, {100, 55}, across), 0);
    EXPECT_EQ(scanner.seedCount, 1);

    // A vertical line through the row: the darkest points lie on ink, the lightest on paper,
    // darkest first and lightest first.
    ASSERT_EQ(scanner.Prepare({101, 5}, {101, 115}, across), 0);
    EXPECT_EQ(scanner.seedCount, 14);
    Point dark[3], light[3];
    ASSERT_EQ(scanner.CopyPoints(3, dark, 0), 3);
    ASSERT_EQ(scanner.CopyPoints(3, light, 1), 3);
    Point all[OcrStripScanner::kMaxSeeds];
    EXPECT_EQ(scanner.CopyPoints(200, all, 1), 14);
    EXPECT_EQ(all[0], light[0]);
    EXPECT_EQ(scanner.CopyPoints(0, all, 1), 0);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(scene.Ink(dark[i].x / 32, dark[i].y / 32)) << i;
        EXPECT_FALSE(scene.Ink(light[i].x / 32, light[i].y / 32)) << i;
    }
    EXPECT_EQ(scanner.darkValues[0], StripScene::kInk);
    EXPECT_EQ(scanner.lightValues[0], StripScene::kPaper);
    for (int32_t i = 0; i + 1 < scanner.seedCount; ++i) {
        EXPECT_LE(scanner.darkValues[i], scanner.darkValues[i + 1]);
        EXPECT_GE(scanner.lightValues[i], scanner.lightValues[i + 1]);
    }
    // A line that leaves the image on every position finds no seed.
    EXPECT_EQ(scanner.Prepare({-100, -100}, {-100, -50}, across), 1);
}

TEST(StripScanner, ScanFindsTheRowInReadingOrderInBothPolarities)
{
    for (const bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "light on dark" : "dark on light");
        const StripScene scene = OneRow(8, inverted);
        SceneImage image(scene);
        Search search(scene.rows[0], 3);
        ASSERT_EQ(search.Scan(3, 50, inverted ? 1 : 0), 0);
        const OcrCharRow& row = search.scanner.rows[0];
        ASSERT_EQ(row.count, 8);
        ExpectBoxesOnCharacters(row, scene.rows[0], 0, 3);
        EXPECT_EQ(search.scanner.separatorBefore, 0);
        EXPECT_EQ(search.scanner.separatorAfter, 0);
    }
}

TEST(StripScanner, LengthLimits)
{
    const StripScene scene = OneRow(8);
    SceneImage image(scene);
    struct Case {
        int32_t minLength, maxLength, status, count;
    };
    // A strip of exactly the minimum length is accepted, one box fewer is not; the walks stop at
    // the maximum length.
    const Case cases[] = {{8, 50, 0, 8}, {9, 50, 1, -1}, {3, 5, 0, 5}, {1, 1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minLength << ".." << c.maxLength);
        Search search(scene.rows[0], 3);
        EXPECT_EQ(search.Scan(c.minLength, c.maxLength), c.status);
        if (c.count >= 0) {
            EXPECT_EQ(search.scanner.rows[0].count, c.count);
        }
    }
}

// Characters nearly as wide as they are tall are measured box by box: the steps that confirm a
// box's end do not count against the widest box the walk takes (its height).
TEST(StripScanner, WideCharactersAreMeasured)
{
    for (const int32_t width : {14, 20, 23}) {
        SCOPED_TRACE(width);
        StripScene scene = OneRow(8);
        scene.rows[0].charWidth = width;
        scene.rows[0].pitch = width + 6;
        SceneImage image(scene);
        Search search(scene.rows[0], 3);
        ASSERT_EQ(search.Scan(3, 50), 0);
        ASSERT_EQ(search.scanner.rows[0].count, 8);
        ExpectBoxesOnCharacters(search.scanner.rows[0], scene.rows[0], 0, 3);
    }
    // A character wider than the row is tall is still no box for the walk.
    StripScene scene = OneRow(8);
    scene.rows[0].charWidth = 34;
    scene.rows[0].pitch = 40;
    scene.width = 420;
    SceneImage image(scene);
    Search search(scene.rows[0], 3);
    EXPECT_EQ(search.Scan(2, 50), 1);
}

// A faint block one pitch past the row, a little off the ground, is no character in either
// polarity: the walk's ink threshold lies near the characters' ink, never just off the ground.
TEST(StripScanner, FaintBlockPastTheRowIsNoCharacter)
{
    for (const bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "light on dark" : "dark on light");
        StripScene scene = OneRow(8, inverted);
        const StripScene::Row& r = scene.rows[0];
        const int32_t x = r.x + 8 * r.pitch;
        scene.faint.push_back({x, r.y, x + r.charWidth, r.y + r.charHeight});
        SceneImage image(scene);
        Search search(scene.rows[0], 3);
        ASSERT_EQ(search.Scan(3, 50, inverted ? 1 : 0), 0);
        EXPECT_EQ(search.scanner.rows[0].count, 8);
    }
}

// A first box twice as long along the row as across it is refused; the walk never starts from
// ground taken for ink beside the seed.
TEST(StripScanner, FirstBoxKeepsACharactersProportion)
{
    struct Case {
        int32_t width, status;
    };
    const Case cases[] = {{30, 0}, {39, 0}, {41, 1}, {80, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        StripScene scene = OneRow(0);
        scene.marks.push_back({200 - c.width / 2, 50, 200 - c.width / 2 + c.width, 70});
        SceneImage image(scene);
        OcrStripScanner scanner(nullptr, nullptr);
        scanner.searchQuad = QuadFromCorners({0, 0}, {399, 119});
        EXPECT_EQ(scanner.Scan(1, 1, {200, 60}, scanner.AcrossVector(), {0, 60 * 32}, 0, 1, nullptr), c.status);
    }
}

TEST(StripScanner, AvoidRepeatRefusesASeedInsideAScannedBox)
{
    const StripScene scene = OneRow(8);
    SceneImage image(scene);
    Search search(scene.rows[0], 3);
    search.scanner.avoidRepeat = 1;
    ASSERT_EQ(search.Scan(3, 50), 0);
    EXPECT_EQ(search.scanner.searchedAreas.count, 8);
    search.seed = {scene.rows[0].x + 5 * scene.rows[0].pitch + 1, search.seed.y};
    EXPECT_EQ(search.Scan(3, 50), 1);
    search.scanner.avoidRepeat = 0;
    EXPECT_EQ(search.Scan(3, 50), 0);
}

TEST(StripScanner, RowFitRemovesOrRefusesACharacterOfIrregularPitch)
{
    // The last character stands 1.4 pitches after its neighbour: the walk takes it, the row's
    // pitch test does not.
    StripScene scene = OneRow(7);
    StripScene::Row far = scene.rows[0];
    far.x += 6 * far.pitch + 28;
    far.count = 1;
    scene.rows.push_back(far);
    SceneImage image(scene);
    {
        Search search(scene.rows[0], 3);
        ASSERT_EQ(search.Scan(3, 50), 0);
        EXPECT_EQ(search.scanner.rows[0].count, 8);
    }
    {
        Search search(scene.rows[0], 3);
        search.scanner.rowFit = 1;
        ASSERT_EQ(search.Scan(3, 50), 0);
        EXPECT_EQ(search.scanner.rows[0].count, 7);
        ExpectBoxesOnCharacters(search.scanner.rows[0], scene.rows[0], 0, 3);
    }
    {
        Search search(scene.rows[0], 3);
        search.scanner.rowFit = 1;
        search.scanner.strict = 1;
        EXPECT_EQ(search.Scan(3, 50), 1);
    }
}

TEST(StripScanner, HyphensAreBoxesOnlyWithARecogniserAndPeriodsNever)
{
    // A hyphen one pitch before the first character, a period one pitch after the last.
    StripScene scene = OneRow(6);
    const StripScene::Row& r = scene.rows[0];
    scene.marks.push_back({r.x - r.pitch + 2, r.y + 12, r.x - r.pitch + 12, r.y + 15});
    scene.marks.push_back({r.x + 6 * r.pitch + 5, r.y + 22, r.x + 6 * r.pitch + 9, r.y + 26});
    SceneImage image(scene);
    OcrSeparatorRecognizer recognizer;
    {
        // The hyphen's box fails across and survives as a hyphen; the period does not.
        Search with(r, 2, &recognizer);
        ASSERT_EQ(with.Scan(3, 50), 0);
        ASSERT_EQ(with.scanner.rows[0].count, 7);
        ExpectBoxesOnCharacters(with.scanner.rows[0], r, -1, 3);
    }
    {
        // Stopped at six boxes, the hyphen stands before the strip.
        Search with(r, 2, &recognizer);
        ASSERT_EQ(with.Scan(3, 6), 0);
        ASSERT_EQ(with.scanner.rows[0].count, 6);
        ExpectBoxesOnCharacters(with.scanner.rows[0], r, 0, 3);
        EXPECT_EQ(with.scanner.separatorBefore, 1);
        EXPECT_EQ(with.scanner.separatorAfter, 0);
    }
    {
        Search without(r, 2);
        ASSERT_EQ(without.Scan(3, 50), 0);
        ASSERT_EQ(without.scanner.rows[0].count, 6);
        ExpectBoxesOnCharacters(without.scanner.rows[0], r, 0, 3);
        EXPECT_EQ(without.scanner.separatorBefore, 0);
    }
}

TEST(StripScanner, SlantedRowIsLevelledByItsTilt)
{
    // About 3.4 degrees down to the right: every box is turned back by 3 degrees.
    StripScene scene = OneRow(8);
    scene.rows[0].slope = 0.06;
    SceneImage image(scene);
    Search search(scene.rows[0], 3);
    ASSERT_EQ(search.Scan(3, 50), 0);
    const OcrCharRow& row = search.scanner.rows[0];
    ASSERT_EQ(row.count, 8);
    ExpectBoxesOnCharacters(row, scene.rows[0], 0, 4);
    // The top edges of the found boxes run along the row.
    for (int32_t i = 0; i < row.count; ++i) {
        const Point top = QuadCorner(row.chars[i], 1) - QuadCorner(row.chars[i], 0);
        EXPECT_GT(top.y, 0) << i;
    }
}

TEST(StripScanner, RuledLineUnderTheRowIsSeenAndCut)
{
    // An underline 2 pixels below the characters across the whole image.
    StripScene scene = OneRow(8);
    const StripScene::Row& r = scene.rows[0];
    const int32_t ruleY = r.y + r.charHeight + 2;
    scene.marks.push_back({0, ruleY, 400, ruleY + 2});
    SceneImage image(scene);
    OcrLineFinder lines;
    ASSERT_EQ(Line::FromPoints({0, (ruleY + 1) * 32}, {399 * 32, (ruleY + 1) * 32}, lines.lines[0]), 0);
    lines.lineStart[0] = {0, (ruleY + 1) * 32};
    lines.lineEnd[0] = {399 * 32, (ruleY + 1) * 32};
    lines.count = 1;

    OcrStripScanner scanner(nullptr, &lines);
    EXPECT_EQ(scanner.lineFilter, 1);
    scanner.searchQuad = QuadFromCorners({0, 0}, {399, 119});
    scanner.singleMiss = 0;
    scanner.heightSmoothing = 0;
    scanner.recentre = 0;
    const Point seed{r.x + 3 * r.pitch + 1, r.y + r.charHeight / 2};
    ASSERT_EQ(scanner.Scan(3, 50, seed, scanner.AcrossVector(), {0, 60 * 32}, 0, 1, nullptr), 0);
    EXPECT_EQ(scanner.lineState1, 0);
    EXPECT_NE(scanner.lineState2, 0);
    EXPECT_EQ(scanner.currentLine2, 0);
    EXPECT_GE(scanner.rows[0].count, 7);
    for (int32_t i = 0; i < scanner.rows[0].count; ++i) {
        const Quad q = QuadToPixels(scanner.rows[0].chars[i]);
        EXPECT_LE(std::max(q.corner[2].y, q.corner[3].y), ruleY + 1) << i;
    }
}

TEST(StripScanner, FirstBoxNeedsTheSpanLimits)
{
    // A dot of 3 pixels with one miss ending a side: the search along the walk takes 4 steps
    // against a minimum span of 10 and the box fails; a character is measured.
    StripScene scene = OneRow(1);
    scene.marks.push_back({200, 50, 203, 53});
    SceneImage image(scene);
    OcrStripScanner scanner(nullptr, nullptr);
    scanner.searchQuad = QuadFromCorners({0, 0}, {399, 119});
    scanner.singleMiss = 1;
    const Point across = scanner.AcrossVector();
    ASSERT_EQ(scanner.Scan(1, 1, {201, 51}, across, {0, 60 * 32}, 0, 1, nullptr), 1);
    Quad box = {};
    scanner.lastDark = StripScene::kInk;
    scanner.lastLight = StripScene::kPaper;
    EXPECT_EQ(scanner.MeasureBox(box, {201, 51}, across, {0, 60 * 32}, 1, 0, true, 1), 1);
    EXPECT_EQ(scanner.MeasureBox(box, {41, 53}, across, {0, 60 * 32}, 1, 0, true, 1), 0);
    const Quad q = QuadToPixels(box);
    EXPECT_NEAR(q.corner[0].y, 40, 2);
    EXPECT_NEAR(q.corner[2].y, 66, 2);
}

TEST(StripScanner, LineFilterWithoutRuledLinesLeavesTheRowAsItIs)
{
    const StripScene scene = OneRow(8);
    SceneImage image(scene);
    OcrLineFinder noLines;
    Search plain(scene.rows[0], 3);
    Search filtered(scene.rows[0], 3);
    filtered.scanner.lineFinder = &noLines;
    filtered.scanner.lineFilter = 1;
    ASSERT_EQ(plain.Scan(3, 50), 0);
    ASSERT_EQ(filtered.Scan(3, 50), 0);
    EXPECT_EQ(filtered.scanner.lineState1, 0);
    EXPECT_EQ(filtered.scanner.lineState2, 0);
    ASSERT_EQ(filtered.scanner.rows[0].count, plain.scanner.rows[0].count);
    for (int32_t i = 0; i < plain.scanner.rows[0].count; ++i)
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_EQ(QuadCorner(filtered.scanner.rows[0].chars[i], k), QuadCorner(plain.scanner.rows[0].chars[i], k));
}
