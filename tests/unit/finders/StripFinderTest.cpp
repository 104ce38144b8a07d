/*
 * Runs the strip finder over drawn rows of characters and checks the count, order, polarity and
 * reading directions of what it finds, and the cases where it must find nothing. Scenes are
 * described in a StripScene and drawn by a SceneImage. The finder is not handed the image, so each
 * test builds it before searching and keeps it in scope. Searches answer 0 for success and 1 for
 * failure, and the getters and the quiet zone check work on the last search.
 */
#include <gtest/gtest.h>

#include "finders/OcrFinderStrip.h"
#include "geometry/OcrPatch.h"
#include "recognition/OcrFont.h"
#include "recognition/OcrFontMatch.h"
#include "rows/HistogramHalfReached.h"
#include "text/OcrFormatSet.h"
#include "text/OcrGapPattern.h"
#include "unit/rows/StripTestScene.h"

using namespace Velmora::Ocr;
using vmrtest::SceneImage;
using vmrtest::StripScene;

namespace {

// In whole pixels, while the character quads the finder gives back are in 1/32 pixel.
const Quad kRegion = QuadFromCorners({20, 20}, {380, 100});

// Groups of characters on one line: counts per group, with `spaces` blank pitches between them.
StripScene Groups(std::initializer_list<int32_t> counts, int32_t spaces, bool inverted = false)
{
    StripScene s;
    s.inverted = inverted;
    int32_t x = 40;
    for (const int32_t n : counts) {
        StripScene::Row r;
        r.x = x;
        r.count = n;
        s.rows.push_back(r);
        // Counts in pitches, so for {4, 3} with 3 spaces the second group starts 7 pitches after
        // the first.
        x += (n + spaces) * r.pitch;
    }
    return s;
}

}  // namespace

TEST(StripFinder, GapKindNamesTheSeparatorOfAPosition)
{
    // The enum of the format code and the finder's function live side by side.
    const uint8_t gaps[] = {MakeGapEntry(1, kGapHyphen), MakeGapEntry(0, kGapSpace), MakeGapEntry(2, kGapFullStop),
                            MakeGapEntry(1, kGapSpace), kNoGapEntry};
    // The second entry names a space but has a count of 0, so it answers 4 just as kNoGapEntry
    // does; with a count of 1 the space answers 0.
    const int32_t expected[] = {1, 4, 3, 0, 4};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(OcrFinderStrip::GapKind(gaps, i), expected[i]) << i;
    const GapKind enumValue = kGapUnderscore;
    EXPECT_EQ(enumValue, 2);
}

TEST(StripFinder, HistogramHalfReached)
{
    OcrPatch patch(8);
    patch.binCounts[0] = 10;
    patch.binCounts[1] = 10;
    patch.binCounts[2] = 20;
    // The sum of the bins, set by hand, which makes half 20 samples.
    patch.sampleCount = 40;
    struct Case {
        int32_t bin;
        bool half;
    };
    // Up to bin 0 there are 10 samples, too few; up to bin 1 there are exactly 20, which already
    // counts as half. Bin -1 covers no samples, and 400 lies far beyond the filled bins.
    const Case cases[] = {{-1, false}, {0, false}, {1, true}, {2, true}, {400, true}};
    for (const Case& c : cases) {
        patch.thresholdBin = c.bin;
        EXPECT_EQ(HistogramHalfReached(patch), c.half) << c.bin;
    }
}

TEST(StripFinder, OneStripOfFiveToFiftyWithoutFormatCounts)
{
    for (const bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "light on dark" : "dark on light");
        const StripScene scene = Groups({8}, 0, inverted);
        SceneImage image(scene);
        OcrFinderStrip finder(nullptr, nullptr);
        // Lets the finder search without formats; with the count left on, an empty format set
        // fails, as NoFormatsNoPolaritiesNoRow checks.
        finder.UseFormatCharCount(0);
        EXPECT_FALSE(finder.UsesFormatCharCount());
        ASSERT_EQ(finder.DecodeRegion(kRegion, nullptr, nullptr), 0);
        EXPECT_EQ(finder.GetCount(), 8);
        EXPECT_EQ(finder.IsInverted(), inverted);
        EXPECT_TRUE(finder.CanReadForward());
        EXPECT_TRUE(finder.CanReadBackward());
        EXPECT_FALSE(finder.HasRetryHint1());
        for (int32_t i = 0; i + 1 < finder.GetCount(); ++i)
            EXPECT_LT(QuadCentre(finder.GetCharQuad(i)).x, QuadCentre(finder.GetCharQuad(i + 1)).x);
        // One past the last character: the answer is a zero quad, not a box left in memory. No
        // real box could have this corner, as the region starts at 20.
        const Quad outside = finder.GetCharQuad(8);
        EXPECT_EQ(outside.corner[2], (Point{0, 0}));
    }
    // Four characters are too few.
    const StripScene scene = Groups({4}, 0);
    SceneImage image(scene);
    OcrFinderStrip finder(nullptr, nullptr);
    // Same settings as above, so only the number of characters can make this search fail.
    finder.UseFormatCharCount(0);
    EXPECT_EQ(finder.DecodeRegion(kRegion, nullptr, nullptr), 1);
}

TEST(StripFinder, TwoStripsOfAFormatWithAGap)
{
    // Four digits, three spaces, three digits: strips of 3 to 4 characters, two of them wanted.
    const StripScene scene = Groups({4, 3}, 3);
    SceneImage image(scene);
    OcrFormatSet formats;
    // Each space is written as the two characters 20, so the length is 4 + 3 * 2 + 3 = 13.
    ASSERT_EQ(formats.AddFormat("dddd202020ddd", 13), 0);
    OcrFinderStrip finder(nullptr, nullptr);
    ASSERT_EQ(finder.DecodeRegion(kRegion, &formats, nullptr), 0);
    EXPECT_EQ(finder.segmentCountMin, 2);
    EXPECT_EQ(finder.segmentCountMax, 2);
    EXPECT_EQ(finder.segmentMin[0], 4);
    EXPECT_EQ(finder.segmentMin[1], 3);
    EXPECT_EQ(finder.gapMin[0], 3);
    EXPECT_EQ(finder.stripCount, 2);
    EXPECT_EQ(finder.GetCount(), 7);
    EXPECT_TRUE(finder.CanReadForward());
    // Read backward the groups would be 3 and 4 characters, which the format's 4 and 3 do not
    // allow.
    EXPECT_FALSE(finder.CanReadBackward());
    for (int32_t i = 0; i + 1 < finder.GetCount(); ++i)
        EXPECT_LT(QuadCentre(finder.GetCharQuad(i)).x, QuadCentre(finder.GetCharQuad(i + 1)).x) << i;

    // One group alone is not enough.
    const StripScene alone = Groups({4}, 0);
    SceneImage other(alone);
    // The finder is reused on purpose of the check: the two strips of the search before must not
    // count towards this one.
    EXPECT_EQ(finder.DecodeRegion(kRegion, &formats, nullptr), 1);
}

TEST(StripFinder, NoFormatsNoPolaritiesNoRow)
{
    const StripScene scene = Groups({8}, 0);
    SceneImage image(scene);
    OcrFormatSet empty;
    OcrFinderStrip finder(nullptr, nullptr);
    // Counting by formats is on in a new finder, and an empty set gives it no strip lengths to
    // look for.
    EXPECT_EQ(finder.DecodeRegion(kRegion, &empty, nullptr), 1);
    finder.UseFormatCharCount(0);
    finder.EnablePositive(0);
    finder.EnableNegative(0);
    EXPECT_EQ(finder.DecodeRegion(kRegion, nullptr, nullptr), 1);
    EXPECT_EQ(finder.GetCount(), 0);
    // A format row of six segments fails every line search.
    OcrFormatSet six;
    // Six digits and five spaces of two characters each: 6 + 5 * 2 = 16.
    ASSERT_EQ(six.AddFormat("d20d20d20d20d20d", 16), 0);
    // The finder keeps its settings between searches. Without a polarity switched on again the
    // search would fail for that reason and say nothing about the six segments.
    finder.EnablePositive(1);
    finder.UseFormatCharCount(1);
    EXPECT_EQ(finder.DecodeRegion(kRegion, &six, nullptr), 1);
}

TEST(StripFinder, FindAlongAScanLineIgnoresTheDirection)
{
    const StripScene scene = Groups({8}, 0);
    SceneImage image(scene);
    OcrFinderStrip finder(nullptr, nullptr);
    finder.UseFormatCharCount(0);
    // Find takes no region, so it has to be set here first.
    finder.Reset(kRegion);
    OcrScanLine scan;
    // A vertical line through the row, inside the region.
    scan.start = {101, 25};
    scan.end = {101, 95};
    for (const uint8_t forward : {uint8_t{0}, uint8_t{1}}) {
        // The second pass searches again without a Reset; a count of 8, not 16, shows that results
        // replace each other.
        ASSERT_EQ(finder.Find(scan, forward, nullptr, nullptr), 0);
        EXPECT_EQ(finder.GetCount(), 8);
    }
    // Quiet zones: the row stands free in the image.
    EXPECT_EQ(finder.VerifyQuietZones(nullptr), 0);
}

TEST(StripFinder, ExpiredLimitFindsNothing)
{
    const StripScene scene = Groups({8}, 0);
    SceneImage image(scene);
    OcrFinderStrip finder(nullptr, nullptr);
    finder.UseFormatCharCount(0);
    const OcrTimeLimit spent{0.0, 0.0};
    EXPECT_EQ(finder.DecodeRegion(kRegion, nullptr, &spent), 1);
    const OcrTimeLimit never{0.0, -1.0};
    // Same finder and scene as the failed search, so the spent limit alone caused that failure.
    // The negative value stands for no limit.
    EXPECT_EQ(finder.DecodeRegion(kRegion, nullptr, &never), 0);
}

TEST(StripFinder, SolidPrintRowsOfSeveralSizesUprightAndTilted)
{
    struct Case {
        int32_t width, height, pitch;
        double slope;
    };
    const Case cases[] = {{14, 26, 20, 0.0}, {10, 18, 14, 0.0}, {20, 36, 28, 0.0},
                          {14, 26, 20, 0.04}, {20, 36, 28, -0.04}};
    for (const Case& c : cases) {
        for (const bool inverted : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " slope " << c.slope
                                            << (inverted ? " light on dark" : ""));
            StripScene scene;
            scene.inverted = inverted;
            StripScene::Row r;
            r.charWidth = c.width;
            r.charHeight = c.height;
            r.pitch = c.pitch;
            r.slope = c.slope;
            r.count = 8;
            // A negative slope climbs towards the top of the image: over 7 pitches of 28 pixels at
            // 0.04 the last character stands 7.84 pixels higher than the first, so this row starts
            // lower.
            r.y = c.slope < 0 ? 50 : 35;
            scene.rows.push_back(r);
            SceneImage image(scene);
            OcrFinderStrip finder(nullptr, nullptr);
            finder.UseFormatCharCount(0);
            ASSERT_EQ(finder.DecodeRegion(QuadFromCorners({20, 10}, {380, 110}), nullptr, nullptr), 0);
            EXPECT_EQ(finder.GetCount(), 8);
            EXPECT_EQ(finder.IsInverted(), inverted);
            for (int32_t i = 0; i < finder.GetCount(); ++i) {
                const Point centre = QuadCentre(finder.GetCharQuad(i));
                const int32_t x = r.x + i * r.pitch;
                // The slope applies at the character's left side. For the 14x26 row at slope 0.04
                // the last character is 140 pixels along and 5.6 lower, so its centre is expected
                // at 35 + 5.6 + 13 = 53.6.
                const double y = r.y + r.slope * (x - r.x) + r.charHeight / 2.0;
                // Three pixels is less than half of the smallest pitch, 14, so a box shifted by
                // one character cannot pass.
                EXPECT_NEAR(centre.x / 32.0, x + r.charWidth / 2.0, 3.0) << i;
                EXPECT_NEAR(centre.y / 32.0, y, 3.0) << i;
            }
        }
    }
}

namespace {

// A font whose chosen result read the row backward.
class BackwardFont : public OcrFont {
public:
    // Set in the body, after the member result has been built with its own defaults.
    BackwardFont() { result.forward = 0; }
    const OcrMatchResult* GetChosenResult() const override { return &result; }
    OcrMatchResult result;
};

}  // namespace

TEST(StripFinder, QuietZonesOfEveryStripWithOrWithoutTheFontsResult)
{
    for (const bool blot : {false, true}) {
        SCOPED_TRACE(blot ? "ink beside the last character" : "free row");
        StripScene scene = Groups({8}, 0);
        if (blot) {
            const StripScene::Row& r = scene.rows[0];
            // A spot of 6 x 6 pixels, 6 pixels past the place where a ninth character would start.
            // It must not be taken for a character: the count stays 8 and only the quiet zone
            // check fails.
            scene.marks.push_back({r.x + 8 * r.pitch + 6, r.y + 10, r.x + 8 * r.pitch + 12, r.y + 16});
        }
        SceneImage image(scene);
        BackwardFont font;
        // The casts give both list elements one type; a bare nullptr and a BackwardFont pointer
        // would not let the list's type be deduced.
        for (OcrFont* f : {static_cast<OcrFont*>(nullptr), static_cast<OcrFont*>(&font)}) {
            OcrFinderStrip finder(f, nullptr);
            finder.UseFormatCharCount(0);
            ASSERT_EQ(finder.DecodeRegion(kRegion, nullptr, nullptr), 0);
            EXPECT_EQ(finder.GetCount(), 8);
            // The expected answer does not depend on the font, so a result read backward must lead
            // to the same zones as no font at all.
            EXPECT_EQ(finder.VerifyQuietZones(nullptr), blot ? 1 : 0);
        }
    }
}
