#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "finders/OcrFinderDot.h"
#include "finders/OcrFinderOutline.h"
#include "finders/OcrFinderVoucher.h"
#include "geometry/OcrScanLine.h"
#include "settings/OcrMyNumberSetting.h"
#include "settings/OcrRowsSetting.h"
#include "settings/OcrVoucherSetting.h"
#include "text/OcrFormatSet.h"
#include "text/OcrMrzSetting.h"
#include "ScriptedVoucherFont.h"
#include "unit/rows/RowTrackScene.h"
#include "unit/geometry/TestImage.h"

namespace {

using Velmora::Ocr::OcrFinderDot;
using Velmora::Ocr::OcrFinderOutline;
using Velmora::Ocr::OcrFinderVoucher;
using Velmora::Ocr::OcrFormatSet;
using Velmora::Ocr::Point;
using Velmora::Ocr::Quad;
using Velmora::Ocr::QuadFromCorners;
using Velmora::Ocr::QuadToFixed;
using vmrtest::ScriptedVoucherFont;

Quad PixelBox(int32_t x, int32_t y, int32_t w, int32_t h)
{
    return QuadToFixed(QuadFromCorners(Point{x, y}, Point{x + w, y + h}));
}

struct FinderCase : ::testing::Test {
    ScriptedVoucherFont font;
    OcrFinderOutline outline{nullptr};
    OcrFinderDot dot;
    std::unique_ptr<OcrFinderVoucher> finder = std::make_unique<OcrFinderVoucher>(&font, &dot, &outline);

    // The fallback reading of a row of six cells, one group, read "912345" with a maximum length
    // of 5, so that the stretch read is cells 1 to 5.
    int32_t RankStretchAfterFirst(const std::vector<Quad>& quads)
    {
        for (size_t i = 0; i < quads.size(); ++i)
            finder->cells[i] = quads[i];
        finder->count = 6;
        auto& search = finder->separatorCheck.search;
        search.Reset();
        search.SetCharacters(quads.data(), 6);
        if (search.AddGroup(6, 0, 0) != 0)
            return -1;
        OcrFormatSet formats;
        font.Script("912345");
        font.useFormats = false;
        Velmora::Ocr::OcrCharRow work;
        const int32_t answer = finder->RankAndCheck(work, &formats);
        EXPECT_EQ(finder->formatSet.start, 1);
        EXPECT_EQ(finder->formatSet.charCount, 5);
        return answer;
    }
};

TEST(VoucherCheckDigit, Mod11Table)
{
    struct Row {
        const char* text;
        int32_t mode, variant, position;
        int32_t expected;
        const char* after;
    };
    const Row rows[] = {
        {"1236", 2, 0, 0, 0, "1236"},   // s = 3x2 + 2x3 + 1x4 = 16, r = 5, expected 6
        {"1234", 2, 0, 0, 1, "1234"},
        {"1236", 1, 0, 0, 0, "123"},    // mode 1 drops the accepted digit
        {"1234", 1, 0, 0, 1, "1234"},   // a refused one stays
        {"1236", 0, 0, 0, 0, "1236"},   // mode 0 checks nothing
        {"1234", 0, 0, 0, 0, "1234"},
        {"ABC-", 2, 0, 0, 0, "ABC-"},   // no digit: passes
        {"12-36", 2, 0, 0, 0, "12-36"}, // non-digits are skipped
        {"12-36", 1, 0, 0, 0, "12-3"},
        {"12361", 2, 0, 1, 0, "12361"}, // position 1: the digit before the last
        {"12361X", 1, 0, 1, 0, "1231X"},
        {"7", 2, 0, 3, 0, "7"},         // no digit at that position: passes
        {"141", 2, 1, 0, 0, "141"},     // s = 4x2 + 1x3 = 11: variant 1 expects 1
        {"141", 2, 0, 0, 1, "141"},     // variant 0 expects 0
        {"140", 2, 0, 0, 0, "140"},
        {"5", 2, 0, 0, 0, "5"},         // nothing before it: s = 0 expects 0 ... refused below
        {"1236", 2, 2, 0, 1, "1236"},   // unknown variant
    };
    for (const Row& r : rows) {
        OcrFinderVoucher f(nullptr, nullptr, nullptr);
        f.settings.checkDigitMode = r.mode;
        f.settings.checkDigitVariant = r.variant;
        f.settings.checkDigitPosition = r.position;
        char text[52] = {};
        std::strcpy(text, r.text);
        int32_t length = static_cast<int32_t>(std::strlen(text));
        const int32_t expected = std::string(r.text) == "5" ? 1 : r.expected;
        EXPECT_EQ(OcrFinderVoucher::ApplyCheckDigit(text, f, length), expected) << r.text;
        const std::string after = std::string(r.text) == "5" ? "5" : r.after;
        EXPECT_EQ(std::string(text, static_cast<size_t>(length)), after) << r.text;
    }
    EXPECT_EQ(Velmora::Ocr::CheckDigitMod11(3, "1236", 0), 0);
    EXPECT_EQ(Velmora::Ocr::CheckDigitMod11(3, "1234", 0), 1);
    EXPECT_EQ(Velmora::Ocr::CheckDigitMod11(0, "0", 0), 0);
    EXPECT_EQ(Velmora::Ocr::CheckDigitMod11(0, "1", 1), 0);
}

TEST_F(FinderCase, ConstructorValues)
{
    const auto& s = finder->settings;
    EXPECT_EQ(s.scanLineSearch, 1);
    EXPECT_EQ(s.regionSearch, 1);
    EXPECT_EQ(s.variableLength, 1);
    EXPECT_EQ(s.digitsOnly, 1);
    EXPECT_EQ(s.holeMask, 1);
    EXPECT_EQ(s.sizeFloor, 4);
    EXPECT_EQ(s.contrast, 30);
    EXPECT_EQ(finder->segmentation.outlineFinder, &outline);
    EXPECT_EQ(finder->innerFinder, &outline);
    EXPECT_EQ(finder->sevenCheck.character.bytes[0], '7');
    EXPECT_EQ(finder->sevenCheck.slots[0].enabled, 0);
    EXPECT_TRUE(finder->UsesFormatCharCount());
    EXPECT_TRUE(finder->CanReadForward());
    EXPECT_TRUE(finder->CanReadBackward());
    EXPECT_EQ(finder->GetCount(), 0);
    EXPECT_EQ(finder->GetTextLength(), 0);
}

TEST_F(FinderCase, VoucherLoaderMapsTheRecord)
{
    Velmora::Menu::OcrVoucherSetting r;
    r.enableLineSearch = false;  // DCD 1
    r.enableRegionSearch = true;
    r.enablePositiveLabel = false;
    r.enableForward = true;
    r.enableBackward = false;
    r.directionWarning = true;
    r.enableVariableLength = false;
    ASSERT_EQ(r.formatSet.AddFormat("dddd2Dddd", 9), 0);
    r.batchSingle = true;  // LOTENA 1
    r.batchFactor = 2;
    r.batchLimit = 70;
    r.charHeightFree = false;
    r.algorithm = 2;
    r.displayMode = 2;
    r.delimiterKind = 6;
    r.sevenArmMax = 120;
    r.checkDigitMode = 1;
    r.checkDigitMod = 1;
    r.checkDigitPosition = 2;
    finder->LoadVoucherSettings(r);
    const auto& s = finder->settings;
    EXPECT_EQ(s.scanLineSearch, 0);
    EXPECT_EQ(s.regionSearch, 1);
    EXPECT_EQ(s.positive, 0);
    EXPECT_EQ(s.negative, 1);
    EXPECT_EQ(s.forward, 1);
    EXPECT_EQ(s.backward, 1);  // both with the direction warning
    EXPECT_EQ(s.retry, 0);
    EXPECT_EQ(s.variableLength, 0);
    EXPECT_EQ(s.digitsOnly, 1);  // every format digits only
    EXPECT_EQ(s.halfFirstArea, 1);
    EXPECT_EQ(s.sizeFloor, 2);
    EXPECT_EQ(s.contrast, 70);
    EXPECT_EQ(s.heightCheck, 1);
    EXPECT_EQ(s.mode, 2);
    EXPECT_EQ(s.spaceOption, 2);
    EXPECT_EQ(s.checkDigitMode, 1);
    EXPECT_EQ(s.checkDigitVariant, 1);
    EXPECT_EQ(s.checkDigitPosition, 2);
    EXPECT_EQ(finder->formatSet.entries[19].delimiterKind, 6);
    EXPECT_EQ(font.checkCount, 1);
    EXPECT_EQ(font.lastCheck.slots[0].enabled, 1);
    EXPECT_EQ(font.lastCheck.slots[0].value2, 120);
    // Variable length: digits only from the mode.
    r.enableVariableLength = true;
    r.algorithm = 1;
    finder->LoadVoucherSettings(r);
    EXPECT_EQ(finder->settings.digitsOnly, 0);
    r.algorithm = 3;
    finder->LoadVoucherSettings(r);
    EXPECT_EQ(finder->settings.digitsOnly, 1);
}

TEST_F(FinderCase, RowsMyNumberAndMrzLoaders)
{
    Velmora::Menu::OcrRowsSetting rows;
    rows.enableVariableLength = true;
    rows.algorithm = 1;
    finder->settings.checkDigitMode = 2;
    finder->LoadRowsSettings(rows);
    EXPECT_EQ(finder->settings.minimumLength, 5);
    EXPECT_EQ(finder->settings.maximumLength, 50);
    EXPECT_EQ(finder->settings.checkDigitMode, 0);
    EXPECT_EQ(finder->settings.retry, 0);
    EXPECT_EQ(finder->settings.digitsOnly, 0);

    Velmora::Menu::OcrMyNumberSetting my;
    my.enableBackward = true;
    my.checkDigitMode = 2;
    my.delimiterKind = 3;
    finder->LoadMyNumberSettings(my);
    const auto& s = finder->settings;
    EXPECT_EQ(s.positive, 1);
    EXPECT_EQ(s.negative, 0);
    EXPECT_EQ(s.backward, 1);
    EXPECT_EQ(s.variableLength, 0);
    EXPECT_EQ(s.digitsOnly, 1);
    EXPECT_EQ(s.quietZone, 1);
    EXPECT_EQ(s.nufFilter, 1);
    EXPECT_EQ(s.holeMask, 0);
    EXPECT_EQ(s.checkDigitMode, 2);
    EXPECT_EQ(s.spaceOption, 1);
    EXPECT_EQ(s.retry, 0);
    EXPECT_EQ(finder->formatSet.entries[0].delimiterKind, 3);
    EXPECT_EQ(font.lastCheck.slots[0].value2, 500);

    Velmora::Menu::OcrMrzSetting mrz;
    finder->LoadMrzSettings(mrz);
    EXPECT_EQ(s.regionSearch, 0);
    EXPECT_EQ(s.digitsOnly, 0);
    EXPECT_EQ(s.holeMask, 1);
    EXPECT_EQ(s.nufFilter, 0);
    EXPECT_EQ(s.backward, 0);
    EXPECT_EQ(s.retry, 0);
    EXPECT_EQ(s.checkDigitMode, 0);
}

TEST_F(FinderCase, ResetHandsTheSettingsOn)
{
    finder->settings.variableLength = 0;
    finder->settings.minimumLength = 7;
    finder->settings.maximumLength = 9;
    finder->settings.digitsOnly = 0;
    finder->settings.backward = 0;
    finder->firstReadIndex = 4;
    finder->Reset(QuadFromCorners(Point{0, 0}, Point{99, 49}));
    EXPECT_EQ(finder->formatSet.minLength, 7);
    EXPECT_EQ(finder->formatSet.maxLength, 9);
    EXPECT_EQ(finder->formatSet.variableLength, 0);
    EXPECT_EQ(finder->formatSet.groups.digitOnly, 0);
    EXPECT_EQ(finder->firstReadIndex, 0);
    EXPECT_EQ(font.useFormat, 1);
    EXPECT_EQ(font.forwardEnabled, 1);
    EXPECT_EQ(font.backwardEnabled, 0);
    EXPECT_EQ(font.retry, 0);
}

TEST_F(FinderCase, SearchesRefuseWithoutTheirSwitchOrOutsideTheRegion)
{
    vmrtest::TestImage image(200, 100, 200);
    OcrFormatSet formats;
    finder->Reset(QuadFromCorners(Point{0, 0}, Point{99, 49}));
    Velmora::Ocr::OcrScanLine scan;
    scan.start = Point{120, 70};
    scan.end = Point{180, 70};
    // Outside the region: the outline finder is not touched.
    outline.minCountPercent = 7;
    EXPECT_EQ(finder->Find(scan, 1, &formats, nullptr), 1);
    EXPECT_EQ(outline.minCountPercent, 7);
    EXPECT_EQ(outline.options.traceHoles, 1);
    finder->settings.scanLineSearch = 0;
    scan.start = Point{10, 20};
    scan.end = Point{60, 20};
    EXPECT_EQ(finder->Find(scan, 1, &formats, nullptr), 1);
    EXPECT_EQ(outline.options.traceHoles, 1);
    finder->settings.regionSearch = 0;
    EXPECT_EQ(finder->DecodeRegion(QuadFromCorners(Point{0, 0}, Point{99, 49}), &formats, nullptr), 1);
    OcrFinderVoucher fontless(nullptr, &dot, &outline);
    EXPECT_EQ(fontless.Find(scan, 1, &formats, nullptr), 1);
    EXPECT_EQ(fontless.DecodeRegion(QuadFromCorners(Point{0, 0}, Point{99, 49}), &formats, nullptr), 1);
}

TEST_F(FinderCase, SizeFactorAndMinimumRowLength)
{
    OcrFormatSet formats;
    ASSERT_EQ(formats.AddFormat("d", 1), 0);
    finder->settings.variableLength = 0;
    EXPECT_EQ(finder->SizeFactor(&formats), 1);
    EXPECT_EQ(finder->MinimumRowLength(&formats), 1);
    formats.Clear();
    ASSERT_EQ(formats.AddFormat("dd202020202020dd", 16), 0);
    EXPECT_EQ(finder->SizeFactor(&formats), 6);
    finder->settings.sizeFloor = 8;
    EXPECT_EQ(finder->SizeFactor(&formats), 8);
    finder->settings.variableLength = 1;
    finder->settings.minimumLength = 3;
    EXPECT_EQ(finder->MinimumRowLength(&formats), 3);
}

TEST_F(FinderCase, SizeAndTiltLimits)
{
    Velmora::Ocr::OcrCharRow work;
    struct Row {
        int32_t height;   // pixels
        double degrees;   // the row's tilt
        int32_t n;
        int32_t minimumSize, maximumTilt;
        int32_t expected;
    };
    const Row rows[] = {
        {9, 0, 5, 10, 0, 1}, {10, 0, 5, 10, 0, 0}, {9, 0, 5, 0, 0, 0},
        {20, 5, 5, 0, 5, 0}, {20, 6.5, 5, 0, 5, 1}, {20, 6.5, 1, 0, 5, 0}, {20, 6.5, 5, 0, 0, 0},
    };
    for (const Row& r : rows) {
        std::vector<Quad> quads;
        const double t = std::tan(r.degrees * 3.14159265358979323846 / 180.0);
        for (int32_t i = 0; i < r.n; ++i) {
            const int32_t x = 20 + 30 * i;
            quads.push_back(PixelBox(x, 100 + static_cast<int32_t>(30 * i * t), 16, r.height));
        }
        EXPECT_EQ(finder->CheckSizeAndTilt(work, quads.data(), r.n, r.minimumSize, r.maximumTilt), r.expected)
            << r.height << " " << r.degrees << " " << r.n;
    }
}

TEST_F(FinderCase, SmallCharactersAndAnEndHyphenAreFiltered)
{
    finder->settings.variableLength = 1;
    finder->settings.minimumLength = 0;
    auto& row = finder->foundRow;
    row.Clear();
    // A low hyphen before six digits of 20 x 40, and a speck between digits 3 and 4.
    row.Append(PixelBox(8, 58, 8, 4));
    for (int32_t i = 0; i < 6; ++i) {
        row.Append(PixelBox(25 + 30 * i, 40, 20, 40));
        if (i == 2)
            row.Append(PixelBox(97, 58, 5, 6));
    }
    ASSERT_EQ(row.count, 8);
    EXPECT_EQ(finder->FilterSmallChars(), 0);
    ASSERT_EQ(row.count, 6);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(Velmora::Ocr::FixedToPixels(row.chars[i].corner[0]).x, 25 + 30 * i);
    // Too short for the minimum length afterwards.
    finder->settings.minimumLength = 7;
    EXPECT_EQ(finder->FilterSmallChars(), 1);
}

struct SpaceCheckerCase : FinderCase {
    OcrFormatSet formats;
    std::vector<Quad> quads;
    void SetUp() override
    {
        for (int32_t i = 0; i < 8; ++i)
            quads.push_back(PixelBox(30 + 25 * i + (i >= 4 ? 25 : 0), 40, 20, 30));
    }
    int32_t Check(OcrFormatSet* f, uint8_t fw = 1)
    {
        OcrFinderVoucher::MySpaceChecker checker(*finder);
        return checker.CheckSpace(quads.data(), static_cast<int32_t>(quads.size()), f, fw);
    }
};

TEST_F(SpaceCheckerCase, Branches)
{
    vmrtest::TestImage image(400, 120, 210);
    ASSERT_EQ(formats.AddFormat("dddd20dddd", 10), 0);
    // Variable length with formats: accepted unseen.
    finder->settings.variableLength = 1;
    EXPECT_EQ(Check(&formats), 0);
    // Fixed length needs formats.
    finder->settings.variableLength = 0;
    EXPECT_EQ(Check(nullptr), 1);
    // No format matched in the direction read.
    EXPECT_EQ(Check(&formats), 1);
    ASSERT_EQ(formats.Match("12345678", 8, false), 0);
    font.Script("12345678");
    font.useFormats = false;
    font.DecodeRange(nullptr, 0, 8);
    finder->settings.spaceOption = 0;
    EXPECT_EQ(Check(&formats), 0);
    EXPECT_EQ(finder->spacingRow.matchedFormat, &formats.formats[0]);
    EXPECT_EQ(finder->spacingRow.displayMode, 0);
    // Read backward, matched forward only.
    EXPECT_EQ(Check(&formats, 0), 1);
    // Spacing without the space: refused in mode 0.
    for (int32_t i = 4; i < 8; ++i)
        quads[static_cast<size_t>(i)] = PixelBox(30 + 25 * i, 40, 20, 30);
    EXPECT_EQ(Check(&formats), 1);
}

TEST_F(FinderCase, FormatEdgeSpaceSetsTheMarginEvenWithTheQuietZoneOff)
{
    // Five rings 14 x 20 at a pitch of 20 from u = 30, and a bar two pitches after the row: a
    // margin of one pitch is blank, one of two is not.
    vmrtest::RowScene scene;
    std::vector<Quad> quads;
    for (double u : {30.0, 50.0, 70.0, 90.0, 110.0}) {
        scene.Ring(u, 20, 14, 20);
        quads.push_back(scene.Box(u, 20, u + 14, 40));
    }
    scene.Bar(154, 20, 157, 40);
    auto image = scene.Render(200, 60);
    OcrFormatSet formats;
    ASSERT_EQ(formats.AddFormat("ddddd2020", 9), 0);
    ASSERT_EQ(formats.AddFormat("ddddd", 5), 0);
    finder->settings.quietZone = 0;
    Velmora::Ocr::OcrCharRow work;
    EXPECT_EQ(finder->CheckQuietZones(work, quads.data(), 5, &formats.formats[0], true, false), 1);
    EXPECT_EQ(finder->CheckQuietZones(work, quads.data(), 5, &formats.formats[1], true, false), 0);
    finder->settings.quietZone = 1;
    EXPECT_EQ(finder->CheckQuietZones(work, quads.data(), 5, &formats.formats[1], true, false), 0);
    EXPECT_EQ(work.count, 5);
    // A format ending in a hyphen measures its margin beyond the last separator found, which
    // brings the bar within one pitch.
    ASSERT_EQ(formats.AddFormat("ddddd2D", 7), 0);
    finder->separatorCheck.search.found.count = 1;
    finder->separatorCheck.search.found.quad[0] = scene.Box(130, 28, 136, 31);
    EXPECT_EQ(finder->CheckQuietZones(work, quads.data(), 5, &formats.formats[2], true, false), 1);
    EXPECT_EQ(work.count, 6);
}

// The fallback reading in dot mode with variable length: a neighbour that continues the row just
// outside the read stretch (closer than 1.5 median pitches, of a like height) refuses it.
TEST_F(FinderCase, FallbackRefusesAStretchTheRowContinues)
{
    struct Row {
        int32_t gap;  // distance of the box before the stretch, in 1/10 of the 25-pixel pitch
        int32_t expected;
    };
    for (const Row& r : {Row{14, 1}, Row{15, 0}, Row{20, 0}}) {
        finder->settings.variableLength = 1;
        finder->settings.mode = 2;
        finder->settings.minimumLength = 5;
        finder->settings.maximumLength = 5;
        finder->Reset(QuadFromCorners(Point{0, 0}, Point{399, 99}));
        // One box r.gap / 10 pitches before five boxes at a pitch of 25 pixels (x in 1/32 pixel).
        const int32_t x0 = 100 * 32;
        std::vector<Quad> quads;
        quads.push_back(QuadToFixed(QuadFromCorners(Point{0, 0}, Point{20, 30})));
        for (int32_t i = 0; i < 5; ++i)
            quads.push_back(QuadToFixed(QuadFromCorners(Point{0, 0}, Point{20, 30})));
        for (size_t i = 0; i < quads.size(); ++i) {
            const int32_t x = i == 0 ? x0 - 25 * 32 * r.gap / 10 : x0 + 25 * 32 * static_cast<int32_t>(i - 1);
            for (Point& c : quads[i].corner)
                c = c + Point{x, 20 * 32};
        }
        SCOPED_TRACE(r.gap);
        EXPECT_EQ(RankStretchAfterFirst(quads), r.expected);
    }
}

// The fallback reading with variable length: a cell just before the read stretch that stands as
// close as the stretch's own cells (a gap of 5 pixels) and is as tall is part of the row, also
// when it is two touching characters traced as one box (whose centre lies too far off for the
// pitch test of dot print), so the stretch is only a fragment and refused. One farther off than
// the widest inner gap, or a low mark, is not.
TEST_F(FinderCase, FallbackRefusesAFragmentOfTheRow)
{
    struct Row {
        const char* name;
        int32_t mode;    // 1 solid print, 2 dot print
        int32_t gap;     // pixels between the cell before and the stretch
        int32_t width;   // of the cell before
        int32_t height;  // of the cell before (the stretch's are 30)
        int32_t expected;
    };
    const Row rows[] = {
        {"a character at the row's spacing", 1, 5, 20, 30, 1},
        {"two touching characters as one box", 1, 5, 45, 30, 1},
        {"two touching characters in dot print", 2, 5, 45, 30, 1},
        {"a character beyond the widest gap", 1, 6, 20, 30, 0},
        {"a low mark", 1, 5, 20, 12, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        finder->settings.variableLength = 1;
        finder->settings.mode = r.mode;
        finder->settings.minimumLength = 5;
        finder->settings.maximumLength = 5;
        finder->Reset(QuadFromCorners(Point{0, 0}, Point{399, 99}));
        // Five boxes 20 pixels wide at a pitch of 25 from x = 100, one box before them.
        std::vector<Quad> quads;
        quads.push_back(QuadToFixed(QuadFromCorners(Point{100 - r.gap - r.width, 50 - r.height}, Point{100 - r.gap, 50})));
        for (int32_t i = 0; i < 5; ++i)
            quads.push_back(QuadToFixed(QuadFromCorners(Point{100 + 25 * i, 20}, Point{120 + 25 * i, 50})));
        EXPECT_EQ(RankStretchAfterFirst(quads), r.expected);
    }
}

// A row found as one box is read at each tilt the maximum allows and once more at the best.
TEST_F(FinderCase, TiltSweepTriesTheAnglesTheMaximumAllows)
{
    // A ring of ink 40 x 60 at (100, 30), for the hole tracing of the scan path.
    vmrtest::TestImage image(300, 120, [](int32_t x, int32_t y) {
        const bool inBox = x >= 100 && x < 140 && y >= 30 && y < 90;
        const bool inHole = x >= 108 && x < 132 && y >= 38 && y < 82;
        return static_cast<uint8_t>((inBox && !inHole ? 40 : 210) + (x * 7 + y * 13) % 9 - 4);
    });
    struct Row {
        int32_t maximumTilt;
        int32_t reads;  // font readings: one per angle tried and one for the best
    };
    for (const Row& r : {Row{15, 4}, Row{0, 10}, Row{45, 10}, Row{9, 2}}) {
        finder->settings.variableLength = 1;
        finder->settings.minimumLength = 1;
        finder->settings.maximumLength = 5;
        finder->settings.digitsOnly = 0;
        finder->settings.maximumTilt = r.maximumTilt;
        finder->Reset(QuadFromCorners(Point{0, 0}, Point{299, 119}));
        outline.options.quadMode = 1;
        outline.row.Clear();
        outline.row.Append(PixelBox(100, 30, 40, 60));
        font.Script("7");
        font.useFormats = false;
        font.decodeCalls = 0;
        OcrFormatSet formats;
        EXPECT_EQ(finder->TiltSweep(&formats, nullptr), 0) << r.maximumTilt;
        EXPECT_EQ(font.decodeCalls, r.reads) << r.maximumTilt;
        EXPECT_EQ(finder->GetCount(), 1);
    }
    // No angle scores above 0: 1.
    font.Script("7", 1, 0);
    finder->settings.maximumTilt = 15;
    EXPECT_EQ(finder->TiltSweep(nullptr, nullptr), 1);
}

}  // namespace
