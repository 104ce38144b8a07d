/*
 * Runs the generic outline search's setup on finders that start in a deliberately different state,
 * then checks the fields it leaves behind. The first two tests pass a settings record, and a
 * format set where lengths are fixed, to SetGenericSearchProfile and read the finder's options,
 * limits and size factor. The last test is separate and measures the sign and scale of
 * GenericRowAngle on hand-placed characters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "finders/GenericOutlineSearch.h"
#include "finders/OcrFinderOutline.h"
#include "text/OcrFormatSet.h"
#include "unit/chars/TestFinder.h"

using namespace Velmora::Ocr;

namespace {

std::unique_ptr<OcrFinderOutline> FinderWithEveryOptionFlipped()
{
    auto f = std::make_unique<OcrFinderOutline>(nullptr);
    OcrOutlineSearchOptions& o = f->options;
    // These start at 0 and the next group at 1, the reverse of what the profile must leave, so an
    // assignment it misses shows up in the first test.
    o.traceHoles = o.checkRowGeometry = o.checkCharHeight = o.checkCharSpacing = 0;
    o.restartSeeds = o.autoThresholdMode = o.recordChainCodes = o.skipVisitedBoxes = 0;
    o.deriveMinArea = o.nearestEdgeFirst = o.keepCharStore = 1;
    f->tracer.lineMode = 1;
    f->countLimits.extraCount = 7;
    f->SetSizeFactor(9);
    f->EnablePositive(0);
    f->EnableNegative(0);
    return f;
}

// Returns void because ASSERT_EQ needs it; a failed assertion leaves only this helper, and the
// calling test goes on.
void AddFormats(OcrFormatSet& set, std::initializer_list<const char*> formats)
{
    for (const char* t : formats)
        ASSERT_EQ(set.AddFormat(t, static_cast<int32_t>(std::strlen(t))), 0) << t;
}

}  // namespace

TEST(GenericOutlineSearch, SetsTheGenericProfileWhateverCameBefore)
{
    auto f = FinderWithEveryOptionFlipped();
    GenericSearchSettings s;
    s.sizeLimit = 200;
    s.lapFilter = 1;
    s.positive = 1;
    s.negative = 0;
    SetGenericSearchProfile(*f, s, nullptr);
    const OcrOutlineSearchOptions& o = f->options;
    // With flags of 0 or 1, the sum reaches 8 only when all eight are on.
    EXPECT_EQ(o.traceHoles + o.checkRowGeometry + o.checkCharHeight + o.checkCharSpacing + o.restartSeeds +
                  o.autoThresholdMode + o.recordChainCodes + o.skipVisitedBoxes,
              8);
    EXPECT_EQ(o.deriveMinArea, 0);
    EXPECT_EQ(o.nearestEdgeFirst, 0);
    EXPECT_EQ(o.keepCharStore, 0);  // the find-only switch
    EXPECT_EQ(o.lapFilter, 1);
    EXPECT_EQ(f->tracer.lineMode, 0);
    EXPECT_EQ(f->countLimits.extraCount, 0);
    EXPECT_EQ(f->row.thresholds[3], 200);
    // Variable length: size factor 2, counts 5..50 without the formats' counts.
    EXPECT_EQ(f->sizeFactor, 2);
    EXPECT_EQ(f->countLimits.useFormatCharCount, 0);
    EXPECT_EQ(f->countLimits.minCount, 5);
    EXPECT_EQ(f->countLimits.maxCount, 50);
    EXPECT_EQ(f->enablePositive, 1);
    EXPECT_EQ(f->enableNegative, 0);
}

TEST(GenericOutlineSearch, FixedLengthTakesTheFormatsCountsAndWidestSeparatorRun)
{
    struct Case {
        std::initializer_list<const char*> formats;
        int32_t factor;
    };
    // The widest run over all formats counts, plus one: in the last case three 20 pairs give 3 + 1
    // = 4, and the format without a separator doesn't lower it.
    const Case cases[] = {
        {{"dddddd"}, 2},                    // no separator: at least 2
        {{"dddd2Ddddd"}, 2},                // a single hyphen: 1 + 1
        {{"dddd2Ddddd", "dd2020dd"}, 3},    // two spaces in a run: 2 + 1
        {{"dd202020dd", "ddddd"}, 4},
    };
    for (const Case& c : cases) {
        OcrFormatSet formats;
        AddFormats(formats, c.formats);
        // A fresh finder starts at size factor 9, which no case expects, so no result can carry
        // over.
        auto f = FinderWithEveryOptionFlipped();
        GenericSearchSettings s;
        s.variableLength = false;
        SetGenericSearchProfile(*f, s, &formats);
        EXPECT_EQ(f->sizeFactor, c.factor) << *c.formats.begin();
        EXPECT_EQ(f->countLimits.useFormatCharCount, 1);
        EXPECT_EQ(f->row.thresholds[3], 130);
    }
}

TEST(GenericOutlineSearch, RowAngleClimbsNegative)
{
    auto quadAt = [](int32_t x, int32_t y) { return QuadToFixed(QuadFromCorners({x, y}, {x + 10, y + 20})); };
    vmrtest::TestFinder finder;
    EXPECT_EQ(GenericRowAngle(finder), 0);  // no character
    finder.Add(quadAt(0, 100));
    EXPECT_EQ(GenericRowAngle(finder), 0);  // a null vector
    finder.Add(quadAt(100, 100));
    EXPECT_EQ(GenericRowAngle(finder), 0);
    // Dropping back to one character makes the next Add the last one again.
    finder.count = 1;
    finder.Add(quadAt(100, 0));  // the last character 100 pixels higher: 45 degrees, climbing
    // Angles are in 1/32 degree and y grows downwards: the vector (100, -100) gives -45 * 32 =
    // -1440.
    EXPECT_EQ(GenericRowAngle(finder), -45 * 32);
    finder.count = 1;
    finder.Add(quadAt(100, 200));
    EXPECT_EQ(GenericRowAngle(finder), 45 * 32);
}
