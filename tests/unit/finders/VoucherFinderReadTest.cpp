// The voucher finder reading rows drawn in code with a matrix font built in memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chars/OcrCharRow.h"
#include "finders/OcrFinderDot.h"
#include "finders/OcrFinderOutline.h"
#include "finders/OcrFinderVoucher.h"
#include "geometry/OcrScanLine.h"
#include "recognition/OcrFontMatch.h"
#include "recognition/OcrMatrixPatternFont.h"
#include "text/OcrFormatSet.h"
#include "unit/recognition/MatrixFontBuilder.h"

namespace {

using Velmora::Ocr::OcrCharRow;
using Velmora::Ocr::OcrFinderDot;
using Velmora::Ocr::OcrFinderOutline;
using Velmora::Ocr::OcrFinderVoucher;
using Velmora::Ocr::OcrFormatSet;
using Velmora::Ocr::OcrMatrixPatternFont;
using Velmora::Ocr::Point;
using Velmora::Ocr::Quad;
using Velmora::Ocr::QuadFromCorners;

struct ReadCase : ::testing::Test {
    static void SetUpTestSuite()
    {
        vmrtest::MatrixFontBuilder builder;
        fontText = new std::string(builder.Build("Test font", vmrtest::SegmentChars("0123456789")));
    }
    static void TearDownTestSuite()
    {
        delete fontText;
        fontText = nullptr;
    }
    void SetUp() override
    {
        ASSERT_FALSE(fontText->empty());
        ASSERT_EQ(font->LoadFontFromMemory(fontText->data(), static_cast<int32_t>(fontText->size())), 0);
        font->SetThresholdLevel(5);
        finder->settings.minimumLength = 4;
        finder->settings.maximumLength = 20;
    }
    std::string Text() const
    {
        std::string s;
        for (int32_t i = 0; i < finder->GetTextLength(); ++i)
            s.push_back(static_cast<char>(finder->GetTextChar(i)));
        return s;
    }
    // Draws groups of digits from x = 40 (30 x 60 boxes, gap 12, 40 more between groups) and
    // answers their boxes as a row.
    OcrCharRow Draw(vmrtest::Canvas& canvas, const std::vector<std::string>& groups, int32_t x0 = 40)
    {
        OcrCharRow row;
        int32_t x = x0;
        for (const std::string& g : groups) {
            for (const Quad& q : canvas.DrawRow(g, vmrtest::SegmentShapeOf, x, 40, 30, 60, 12))
                row.Append(q);
            x += static_cast<int32_t>(g.size()) * 42 + 40;
        }
        return row;
    }

    static std::string* fontText;
    std::unique_ptr<OcrMatrixPatternFont> font = std::make_unique<OcrMatrixPatternFont>();
    OcrFinderOutline outline{nullptr};
    OcrFinderDot dot;
    std::unique_ptr<OcrFinderVoucher> finder = std::make_unique<OcrFinderVoucher>(font.get(), &dot, &outline);
};

std::string* ReadCase::fontText = nullptr;

TEST_F(ReadCase, VariableLengthRowReadsInBothPolarities)
{
    for (bool inverted : {false, true}) {
        vmrtest::Canvas canvas(700, 140, inverted);
        OcrCharRow row = Draw(canvas, {"2026815"});
        OcrFormatSet formats;
        finder->Reset(QuadFromCorners(Point{0, 0}, Point{699, 139}));
        ASSERT_EQ(finder->DecodeRow(row, &formats, inverted ? 1 : 0, 0, nullptr), 0) << inverted;
        EXPECT_EQ(Text(), "2026815");
        EXPECT_EQ(finder->GetCount(), 7);
        // Too long for a maximum of 6: the fallback's best stretch of 6 ("026815", the longest
        // end first) is only a fragment, its first digit standing at the row's own spacing, so
        // the row is refused.
        finder->settings.maximumLength = 6;
        finder->Reset(QuadFromCorners(Point{0, 0}, Point{699, 139}));
        EXPECT_EQ(finder->DecodeRow(row, &formats, inverted ? 1 : 0, 0, nullptr), 1);
        EXPECT_EQ(finder->formatSet.start, 1);
        EXPECT_EQ(finder->formatSet.charCount, 6);
        // Too short for a minimum of 8.
        finder->settings.maximumLength = 20;
        finder->settings.minimumLength = 8;
        finder->Reset(QuadFromCorners(Point{0, 0}, Point{699, 139}));
        EXPECT_EQ(finder->DecodeRow(row, &formats, inverted ? 1 : 0, 0, nullptr), 1);
        finder->settings.minimumLength = 4;
    }
}

TEST_F(ReadCase, SpaceOfAFormatIsCheckedByTheSpacing)
{
    // The separator check measures marks only: a space of the format goes unmeasured, the text
    // stays whole, and the spacing check finds the format whose gaps the row fits.
    OcrFormatSet formats;
    ASSERT_EQ(formats.AddFormat("dddd20dddd", 10), 0);
    finder->settings.variableLength = 0;
    finder->settings.spaceOption = 0;
    {
        vmrtest::Canvas canvas(700, 140);
        OcrCharRow row = Draw(canvas, {"2026", "8153"});
        finder->Reset(QuadFromCorners(Point{0, 0}, Point{699, 139}));
        ASSERT_EQ(finder->DecodeRow(row, &formats, 0, 0, nullptr), 0);
        EXPECT_EQ(Text(), "20268153");
        EXPECT_EQ(finder->GetCount(), 8);
        EXPECT_EQ(finder->spacingRow.matchedFormat, &formats.formats[0]);
        EXPECT_EQ(finder->VerifyQuietZones(nullptr), 0);
        char text[52] = "20268153";
        int32_t length = 8;
        finder->settings.checkDigitMode = 2;
        EXPECT_EQ(OcrFinderVoucher::ApplyCheckDigit(text, *finder, length), 1);
    }
    {
        // The same digits without the gap: refused in display mode 0.
        vmrtest::Canvas canvas(700, 140);
        OcrCharRow row = Draw(canvas, {"20268153"});
        finder->Reset(QuadFromCorners(Point{0, 0}, Point{699, 139}));
        EXPECT_EQ(finder->DecodeRow(row, &formats, 0, 0, nullptr), 1);
    }
}

TEST_F(ReadCase, MeasuredHyphenSplitsTheGroupsAndTakesTheDelimiter)
{
    OcrFormatSet formats;
    ASSERT_EQ(formats.AddFormat("dddd2Ddddd", 10), 0);
    finder->settings.variableLength = 0;
    finder->formatSet.SetDelimiterKind(0);
    vmrtest::Canvas canvas(700, 140);
    OcrCharRow row = Draw(canvas, {"2026-8153"});
    finder->Reset(QuadFromCorners(Point{0, 0}, Point{699, 139}));
    ASSERT_EQ(finder->DecodeRow(row, &formats, 0, 0, nullptr), 0);
    EXPECT_EQ(Text(), "2026/8153");
    EXPECT_EQ(finder->GetCount(), 8);
    EXPECT_EQ(finder->separatorCheck.search.found.count, 1);
    EXPECT_EQ(finder->separatorCheck.search.found.kind[0], Velmora::Ocr::kSeparatorHyphen);
}

// The scan-line search: the outline finder traces the row, the voucher finder reads it.
TEST_F(ReadCase, ScanLineSearchReadsTheRowTheOutlineFinderTraces)
{
    struct Case {
        const char* text;
        bool inverted;
        uint8_t positive, negative;
        int32_t expected;
    };
    const Case cases[] = {
        {"2026815", false, 1, 1, 0},
        {"8675309", true, 1, 1, 0},
        {"2026815", false, 0, 1, 1},  // dark print with the positive polarity off
    };
    for (const Case& c : cases) {
        vmrtest::Canvas canvas(700, 140, c.inverted);
        Draw(canvas, {c.text});
        OcrFormatSet formats;
        finder->settings.positive = c.positive;
        finder->settings.negative = c.negative;
        finder->Reset(QuadFromCorners(Point{0, 0}, Point{699, 139}));
        Velmora::Ocr::OcrScanLine scan;
        scan.Sample(Point{5, 60}, Point{694, 60});
        ASSERT_EQ(finder->Find(scan, 1, &formats, nullptr), c.expected) << c.text;
        if (c.expected != 0)
            continue;
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(finder->IsInverted(), c.inverted);
        // The finder's options persist in the shared outline finder.
        EXPECT_EQ(outline.options.traceHoles, 0);
        EXPECT_EQ(outline.options.skipVisitedBoxes, 1);
        EXPECT_EQ(outline.countLimits.extraCount, 12);
        EXPECT_EQ(outline.minCountPercent, 0);
        EXPECT_EQ(finder->maskPointer, &finder->mask);
    }
}

// The hole mask judges each character at the mid level between ink and ground: an 8 whose middle
// bar is printed faintly (lighter than the finder's dark-leaning threshold, darker than the mid
// level) keeps its two holes, so the mask does not rule the 8 out as it would for one hole.
TEST_F(ReadCase, FaintBarKeepsTheHolesOfTheMask)
{
    vmrtest::Canvas canvas(700, 140);
    Draw(canvas, {"2026875"});
    // The 8 (fifth box, x 208..237, y 40..99): its middle bar between the side strokes.
    canvas.Fill(215, 67, 16, 6, 112);
    OcrFormatSet formats;
    finder->Reset(QuadFromCorners(Point{0, 0}, Point{699, 139}));
    Velmora::Ocr::OcrScanLine scan;
    scan.Sample(Point{5, 60}, Point{694, 60});
    ASSERT_EQ(finder->Find(scan, 1, &formats, nullptr), 0);
    EXPECT_EQ(Text(), "2026875");
    ASSERT_EQ(finder->mask.GetCount(), 7);
    EXPECT_FALSE(Velmora::Ocr::ContainsShortEntry(*finder->mask.GetExcluded(4), "8", 1));
    EXPECT_TRUE(Velmora::Ocr::ContainsShortEntry(*finder->mask.GetExcluded(5), "8", 1));  // the 7
    EXPECT_EQ(outline.grid.method, 0);  // the finder's own choice for dark print is left in place
}

// The region search: the strip utility finds the strip and hands it to the finder's callback.
TEST_F(ReadCase, RegionSearchReadsAStripThroughTheCallback)
{
    for (bool inverted : {false, true}) {
        vmrtest::Canvas canvas(700, 140, inverted);
        Draw(canvas, {"2026815"});
        OcrFormatSet formats;
        // Seven-segment digits read turned as well ("2026815" turned is "5189202"): forward only.
        finder->settings.backward = 0;
        const Quad region = QuadFromCorners(Point{10, 10}, Point{689, 129});
        ASSERT_EQ(finder->DecodeRegion(region, &formats, nullptr), 0) << inverted;
        EXPECT_EQ(Text(), "2026815");
        EXPECT_EQ(finder->IsInverted(), inverted);
        EXPECT_EQ(finder->stripUtil.callback, nullptr);
        EXPECT_EQ(finder->maskPointer, nullptr);
    }
}

// A strip is read, its spacing and margins judged, in the strip's own polarity, before the region
// search records the strip utility's polarity: light print read first of all by a new finder,
// with a format and the quiet zone on.
TEST_F(ReadCase, StripsAreJudgedInTheirOwnPolarity)
{
    vmrtest::Canvas canvas(700, 140, true);
    OcrCharRow drawn = Draw(canvas, {"2026835"}, 150);
    OcrFormatSet formats;
    ASSERT_EQ(formats.AddFormat("ddddddd", 7), 0);
    finder->settings.variableLength = 0;
    finder->settings.backward = 0;
    finder->settings.quietZone = 1;
    finder->Reset(QuadFromCorners(Point{0, 0}, Point{699, 139}));
    ASSERT_FALSE(finder->IsInverted());
    ASSERT_EQ(finder->DecodeRow(drawn, &formats, 1, 0, nullptr), 0);
    EXPECT_TRUE(finder->IsInverted());
    EXPECT_EQ(Text(), "2026835");
    OcrFinderVoucher fresh(font.get(), &dot, &outline);
    fresh.settings = finder->settings;
    ASSERT_EQ(fresh.DecodeRegion(QuadFromCorners(Point{10, 10}, Point{689, 129}), &formats, nullptr), 0);
    EXPECT_TRUE(fresh.IsInverted());
    EXPECT_EQ(fresh.VerifyQuietZones(nullptr), 0);
}

}  // namespace
