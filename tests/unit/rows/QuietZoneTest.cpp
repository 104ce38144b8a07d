// Quiet zones beside a row and inked gaps inside it, on rows of ring characters drawn in code.
#include <gtest/gtest.h>

#include <algorithm>

#include "rows/OcrQuietZone.h"
#include "unit/rows/RowTrackScene.h"

using namespace Velmora::Ocr;
using vmrtest::RowScene;

namespace {

// Five ring characters 14 x 20 pixels at pitch 20, the first at u = 30, top at v = 20.
constexpr double kWidth = 14, kTop = 20, kHeight = 20;

// With no argument this draws the five default positions, which have to agree with kLefts because
// the tests build their rows from that list. InkedGaps passes its own positions to open a wider
// gap.
RowScene FiveChars(const std::vector<double>& lefts = {})
{
    RowScene scene;
    const std::vector<double> us = lefts.empty() ? std::vector<double>{30, 50, 70, 90, 110} : lefts;
    for (double u : us)
        scene.Ring(u, kTop, kWidth, kHeight);
    return scene;
}

// The boxes are appended in the order of lefts, so a reversed list gives a row held right to left.
// The scene only converts coordinates here: a box is added whether or not a ring was drawn at that
// position.
OcrCharRow RowOf(const RowScene& scene, const std::vector<double>& lefts)
{
    OcrCharRow row;
    for (double u : lefts)
        row.Append(scene.Box(u, kTop, u + kWidth, kTop + kHeight));
    return row;
}

const std::vector<double> kLefts = {30, 50, 70, 90, 110};

}  // namespace

// No image is rendered. An empty row passes while neither side is requested, and a request on
// either side alone makes it fail.
TEST(QuietZoneTest, NothingRequestedLooksAtNothing)
{
    OcrQuietZone zone;
    OcrCharRow empty;
    EXPECT_EQ(zone.Check(empty, 0, 0, false), 0);
    EXPECT_EQ(zone.Check(empty, 1, 0, false), 1);
    EXPECT_EQ(zone.Check(empty, 0, 1, true), 1);
}

TEST(QuietZoneTest, MarginsBesideTheRow)
{
    struct Case {
        const char* name;
        bool inverted;
        double barLeft;  // a 3-pixel bar of ink over the row's height, 0 for none
        int32_t imageWidth;
        int32_t left, right;
        int32_t expected;
        // Expected flags of the right side, compared only when that side is requested. The false
        // values of the "right side not requested" case are therefore never looked at.
        bool rightBlank, rightInImage;
    };
    // The last ring covers u = 110 to 124, so the box one pitch on covers 130 to 144 and the
    // second one 150 to 164. A bar at 134 lies in the first box, one at 145 lies between the two,
    // and one at 154 matters only when two steps are requested. In an image 134 pixels wide the
    // first box crosses the edge, which fails the check although the side still counts as blank.
    const Case cases[] = {
        {"clean", false, 0, 200, 1, 1, 0, true, true},
        {"ink one pitch after the row", false, 134, 200, 1, 1, 1, false, true},
        {"ink beyond the first box only", false, 145, 200, 1, 1, 0, true, true},
        {"ink two pitches out, one step", false, 154, 200, 1, 1, 0, true, true},
        {"ink two pitches out, two steps", false, 154, 200, 0, 2, 1, false, true},
        {"row ends 10 pixels before the edge", false, 0, 134, 1, 1, 1, true, false},
        {"right side not requested", false, 134, 200, 1, 0, 0, false, false},
        {"light print, clean", true, 0, 200, 1, 1, 0, true, true},
        {"light print, ink after the row", true, 134, 200, 1, 1, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowScene scene = FiveChars();
        if (c.barLeft > 0)
            scene.Bar(c.barLeft, kTop, c.barLeft + 3, kTop + kHeight);
        if (c.inverted)
            scene.Invert();
        // The image is held although it is not named again: Check takes no image argument and
        // works on the current image, which Render provides.
        auto image = scene.Render(c.imageWidth, 60);
        OcrCharRow row = RowOf(scene, kLefts);
        OcrQuietZone zone;
        EXPECT_EQ(zone.Check(row, c.left, c.right, c.inverted), c.expected);
        // The left flags need no column in the table: the bars all stand right of the row, and the
        // box one pitch before it, 10 to 24, is blank and inside the image.
        if (c.left > 0) {
            EXPECT_TRUE(zone.leftBlank);
            EXPECT_TRUE(zone.leftInImage);
        }
        if (c.right > 0) {
            EXPECT_EQ(zone.rightBlank, c.rightBlank);
            EXPECT_EQ(zone.rightInImage, c.rightInImage);
        }
    }
}

TEST(QuietZoneTest, InkBeforeTheRowFailsTheLeftSide)
{
    RowScene scene = FiveChars();
    // The bar lies inside the box one pitch before the first ring, 10 to 24.
    scene.Bar(16, kTop, 19, kTop + kHeight);
    auto image = scene.Render(200, 60);
    OcrCharRow row = RowOf(scene, kLefts);
    OcrQuietZone zone;
    EXPECT_EQ(zone.Check(row, 1, 0, false), 1);
    EXPECT_FALSE(zone.leftBlank);
    // The same zone object now passes, so the failure on the left does not carry over into a call
    // that requests the right side alone.
    EXPECT_EQ(zone.Check(row, 0, 1, false), 0);
}

TEST(QuietZoneTest, RegionComparisons)
{
    RowScene scene = FiveChars();
    scene.Bar(134, kTop, 137, kTop + kHeight);
    auto image = scene.Render(200, 60);
    OcrQuietZone zone;
    // The first ring serves as the reference, since its box holds both ink and ground.
    const Quad character = scene.Box(30, kTop, 44, kTop + kHeight);
    EXPECT_EQ(zone.CompareRegions(scene.Box(150, kTop, 164, kTop + kHeight), character, false), 0);
    EXPECT_EQ(zone.CompareRegions(scene.Box(130, kTop, 144, kTop + kHeight), character, false), 1);
    // A box less than a pixel high has no histogram and counts as inked.
    EXPECT_EQ(zone.CompareRegions(scene.Box(150, kTop, 164, kTop + 0.5), character, false), 1);
    int32_t high = 0, low = 0;
    ASSERT_EQ(zone.RegionRange(character, high, low), 0);
    // Ink is drawn at 20 and ground at 235, so both bounds leave 20 grey levels of tolerance.
    // RegionRange hands back the high value first.
    EXPECT_LT(low, 40);
    EXPECT_GT(high, 215);
}

TEST(QuietZoneTest, InkedGaps)
{
    // The third gap is two pitches wide (a character is missing at u = 90).
    const std::vector<double> wide = {30, 50, 70, 110, 130};
    struct Case {
        const char* name;
        std::vector<double> lefts;
        bool hyphen;        // a hyphen drawn in the wide gap
        bool hyphenInFormat;
        bool backward;      // the row held right to left and read backward
        bool inverted;
        int32_t patternCount;
        int32_t offset;
        int32_t expected;
    };
    // In the wide rows the step from 70 to 110 is two pitches of 20. The step from 70 to 100 is
    // exactly 1.5 pitches and its hyphen goes unreported, so a gap has to be wider than that to be
    // examined. With offset 60 the lookup falls outside the six entries, so the hyphen is
    // unexpected even though entry 3 allows one.
    const Case cases[] = {
        {"hyphen where the format has one", wide, true, true, false, false, 6, 0, 0},
        {"hyphen where the format has none", wide, true, false, false, false, 6, 0, 1},
        {"empty wide gap", wide, false, false, false, false, 6, 0, 0},
        {"backward, hyphen expected", wide, true, true, true, false, 6, 0, 0},
        {"backward, none expected", wide, true, false, true, false, 6, 0, 1},
        {"light print, none expected", wide, true, false, false, true, 6, 0, 1},
        {"light print, empty gap", wide, false, false, false, true, 6, 0, 0},
        {"gap of exactly 1.5 pitches", {30, 50, 70, 100, 120}, true, false, false, false, 6, 0, 0},
        {"row beyond the pattern", wide, true, true, false, false, 6, 60, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowScene scene = FiveChars(c.lefts);
        // The hyphen keeps 5 pixels clear of both neighbours, 89 to 105 in the wide gap, and sits
        // at mid-height of the characters.
        if (c.hyphen)
            scene.Bar(c.lefts[2] + kWidth + 5, 28, c.lefts[3] - 5, 32);
        if (c.inverted)
            scene.Invert();
        auto image = scene.Render(200, 60);
        // Only the order of the boxes changes, not the picture. The hyphen entry stays at index 3
        // for both directions, because the pattern follows the reading order.
        std::vector<double> order = c.lefts;
        if (c.backward)
            std::reverse(order.begin(), order.end());
        OcrCharRow row = RowOf(scene, order);
        OcrGapPattern pattern;
        pattern.count = c.patternCount;
        for (int32_t k = 0; k < pattern.count; ++k)
            pattern.entries[k] = kNoGapEntry;
        // With offset 0, entry 3 belongs to the gap before the fourth character read, which is the
        // wide one.
        if (c.hyphenInFormat)
            pattern.entries[3] = MakeGapEntry(1, kGapHyphen);
        OcrQuietZone zone;
        EXPECT_EQ(zone.FindInkedGap(row, c.offset, c.inverted, !c.backward, pattern), c.expected);
    }
}

TEST(QuietZoneTest, RowsOfFewerThanTwoCharactersHaveNoGap)
{
    RowScene scene = FiveChars();
    auto image = scene.Render(200, 60);
    // Five rings are drawn but the row holds one box, so there is no pair of neighbours to measure
    // a gap between.
    OcrCharRow row = RowOf(scene, {30});
    OcrGapPattern pattern;
    OcrQuietZone zone;
    EXPECT_EQ(zone.FindInkedGap(row, 0, false, true, pattern), 0);
}

TEST(QuietZoneTest, PatternKindsOutsideThePatternAreNone)
{
    OcrGapPattern pattern;
    pattern.count = 3;
    pattern.entries[0] = MakeGapEntry(1, kGapHyphen);
    // A hyphen entry with a count of zero reads as no gap.
    pattern.entries[1] = MakeGapEntry(0, kGapHyphen);
    pattern.entries[2] = MakeGapEntry(2, kGapSpace);
    // This entry is valid in itself but lies at index 3 with a count of 3, so it must not be
    // found.
    pattern.entries[3] = MakeGapEntry(1, kGapHyphen);
    EXPECT_EQ(PatternGapKindAt(pattern, 0), kGapHyphen);
    EXPECT_EQ(PatternGapKindAt(pattern, 1), kGapNone);
    EXPECT_EQ(PatternGapKindAt(pattern, 2), kGapSpace);
    EXPECT_EQ(PatternGapKindAt(pattern, 3), kGapNone);
    EXPECT_EQ(PatternGapKindAt(pattern, -1), kGapNone);
    // An oversized count does not make an index valid: 51 is below 1000 and still gives no gap.
    pattern.count = 1000;
    EXPECT_EQ(PatternGapKindAt(pattern, 51), kGapNone);
}
