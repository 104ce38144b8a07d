// The expiration finder along a scan line of a drawn label: the outline finder's row, its holes
// traced again for the mask, read by a scripted font as a date.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "finders/OcrFinderExpiration.h"
#include "finders/OcrFinderOutline.h"
#include "geometry/OcrScanLine.h"
#include "text/OcrExpirationSetting.h"
#include "text/OcrFormatSet.h"
#include "finders/OcrFinderDot.h"
#include "finders/OcrFinderMedicine.h"
#include "unit/finders/MedicineLabels.h"
#include "unit/finders/DotPrintScene.h"
#include "unit/finders/OutlineFinderLabels.h"
#include "unit/finders/ScriptedDateFont.h"
#include "unit/geometry/TestImage.h"
#include "unit/recognition/MatrixFontBuilder.h"
#include "recognition/OcrMatrixPatternFont.h"

using namespace Velmora::Ocr;
using Velmora::Menu::OcrExpirationSetting;

TEST(ExpirationFinderFind, OutlineRowReadAsADate)
{
    for (const bool light : {false, true}) {
        SCOPED_TRACE(light ? "light print" : "dark print");
        const int32_t cell = 4;
        vmrtest::Label label(360, 120, light);
        // "25.12.31": three groups of two blocky digits, a square dot after the first two.
        const std::string groups[3] = {"25", "12", "31"};
        std::vector<Quad> boxes;
        std::string codes;
        int32_t x = 30;
        for (int32_t g = 0; g < 3; ++g) {
            const std::vector<Quad> drawn = label.Text(groups[g], x, 40, cell, 0.0);
            boxes.insert(boxes.end(), drawn.begin(), drawn.end());
            codes += groups[g];
            x += 2 * 6 * cell;
            if (g < 2) {
                label.Box(x, 40 + 7 * cell - cell, cell, cell);
                x += 3 * cell;
            }
        }
        vmrtest::TestImage image(label.width, label.height, label.Pixel());

        OcrExpirationSetting settings;
        vmrtest::ScriptedDateFont font;
        for (size_t i = 0; i < boxes.size(); ++i) {
            // A little room around each drawn box: the finder's boxes are traced, not drawn.
            Quad q = boxes[i];
            q.corner[0] = q.corner[0] - Point{64, 64};
            q.corner[1] = q.corner[1] + Point{64, -64};
            q.corner[2] = q.corner[2] + Point{64, 64};
            q.corner[3] = q.corner[3] + Point{-64, 64};
            font.label.push_back({q, codes[i], '8', 90000});
        }
        OcrFinderOutline outline(nullptr);
        OcrFinderExpiration finder(&font, &settings, &outline, nullptr);
        finder.Reset(QuadFromCorners({0, 0}, {label.width - 1, label.height - 1}));
        OcrScanLine scan;
        scan.Sample({5, 40 + 7 * cell / 2}, {354, 40 + 7 * cell / 2});
        ASSERT_EQ(finder.Find(scan, 1, nullptr, nullptr), 0);
        EXPECT_STREQ(finder.dateRecord.dateText, "2025-12-31");
        EXPECT_EQ(finder.dateRecord.inverted, light ? 1 : 0);
        EXPECT_EQ(finder.GetCount(), finder.dateRecord.charCount);
        EXPECT_GE(finder.triedRows.count, 1);
    }
}

// Dates drawn in code read with a matrix-pattern font built from the same seven-segment digits:
// the period search on the drawn dots, then the font's reading through the finder.
TEST(ExpirationFinderFind, DrawnDatesReadWithAMatrixFont)
{
    vmrtest::MatrixFontBuilder builder;
    const std::string fontText = builder.Build("Test digits", vmrtest::SegmentChars("0123456789"));
    ASSERT_FALSE(fontText.empty());
    struct Case {
        std::vector<std::string> groups;
        int32_t order;
        const char* date;
    } const cases[] = {
        {{"25", "12", "31"}, 1, "2025-12-31"},
        {{"2026", "01", "15"}, 1, "2026-01-15"},
        {{"31", "12", "2025"}, 2, "2025-12-31"},
        {{"2027", "06"}, 1, "2027-06"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        OcrMatrixPatternFont font;
        ASSERT_EQ(font.LoadFontFromMemory(fontText.data(), static_cast<int32_t>(fontText.size())), 0);
        vmrtest::Canvas canvas(560, 130);
        OcrCharRow row;
        int32_t x = 20;
        for (size_t g = 0; g < c.groups.size(); ++g) {
            for (const Quad& q : canvas.DrawRow(c.groups[g], vmrtest::SegmentShapeOf, x, 30, 30, 60, 12))
                row.Append(q);
            x += static_cast<int32_t>(c.groups[g].size()) * 42;
            if (g + 1 < c.groups.size()) {
                canvas.Draw(vmrtest::FullShape(), x, 82, 8, 8);
                x += 24;
            }
        }
        OcrExpirationSetting settings;
        settings.inputFormat = c.order;
        OcrFinderExpiration finder(&font, &settings, nullptr, nullptr);
        finder.Reset(QuadFromCorners({0, 0}, {canvas.width() - 1, canvas.height() - 1}));
        ASSERT_EQ(finder.DecodeRow(row, nullptr, 0, 0, 1, nullptr), 0);
        EXPECT_STREQ(finder.dateRecord.dateText, c.date);
        EXPECT_EQ(finder.dateRecord.separatorKind, kSeparatorPeriod);
    }
}

namespace {

// "2025.12.31" in segment digits 30 x 60 with square periods at the foot of the gaps.
void DrawSegmentPeriodDate(vmrtest::Canvas& canvas)
{
    int32_t x = 20;
    const std::string groups[3] = {"2025", "12", "31"};
    for (int32_t g = 0; g < 3; ++g) {
        canvas.DrawRow(groups[g], vmrtest::SegmentShapeOf, x, 30, 30, 60, 12);
        x += static_cast<int32_t>(groups[g].size()) * 42;
        if (g < 2) {
            canvas.Draw(vmrtest::FullShape(), x, 82, 8, 8);
            x += 24;
        }
    }
}

}  // namespace

// A region read: the strip utility's rows of the region handed to the date decoding.
TEST(ExpirationFinderFind, RegionReadThroughTheStripUtility)
{
    vmrtest::MatrixFontBuilder builder;
    const std::string fontText = builder.Build("Test digits", vmrtest::SegmentChars("0123456789"));
    OcrMatrixPatternFont font;
    ASSERT_EQ(font.LoadFontFromMemory(fontText.data(), static_cast<int32_t>(fontText.size())), 0);
    vmrtest::Canvas canvas(560, 130);
    DrawSegmentPeriodDate(canvas);
    // Four-digit years and two-digit months and days only, so that no strip of part of the date
    // (its month and day, say) reads as a date first.
    OcrExpirationSetting settings;
    settings.enableTwoDigitYear = false;
    settings.enableSingleDigitMonthDate = false;
    OcrFinderExpiration finder(&font, &settings, nullptr, nullptr);
    const Quad region = QuadFromCorners({0, 0}, {canvas.width() - 1, canvas.height() - 1});
    finder.Reset(region);
    // The region's strips are as long as the formats allow: the date's eight digits.
    OcrFormatSet formats;
    ASSERT_EQ(formats.AddFormat("dddddddd", 8), 0);
    ASSERT_EQ(finder.DecodeRegion(region, &formats, nullptr), 0);
    EXPECT_STREQ(finder.dateRecord.dateText, "2025-12-31");
    EXPECT_EQ(finder.dateRecord.separatorKind, kSeparatorPeriod);
    settings.algorithm = 2;  // no dot finder: still not dot-print mode
    finder.dateRecord.Clear();
    EXPECT_EQ(finder.DecodeRegion(region, &formats, nullptr), 0);
}

// The every-gap search records no kind itself; the layout check judges by the kind the search
// found (its first separator's), not by what the recogniser named in the row's last gap: a
// period date read from the strip of a region is accepted with the space and none kinds off.
TEST(ExpirationFinderFind, PeriodDateWithSpaceAndNoneOff)
{
    vmrtest::MatrixFontBuilder builder;
    const std::string fontText = builder.Build("Test digits", vmrtest::SegmentChars("0123456789"));
    OcrMatrixPatternFont font;
    ASSERT_EQ(font.LoadFontFromMemory(fontText.data(), static_cast<int32_t>(fontText.size())), 0);
    vmrtest::Canvas canvas(560, 130);
    DrawSegmentPeriodDate(canvas);
    OcrExpirationSetting settings;
    settings.enableTwoDigitYear = false;
    settings.enableSingleDigitMonthDate = false;
    settings.enableSeparatorSpace = false;
    settings.enableSeparatorNon = false;
    OcrFinderExpiration finder(&font, &settings, nullptr, nullptr);
    OcrSeparatorList& found = finder.separators.search.found;
    found.enables[kSeparatorSpace] = 0;
    found.enables[5] = 0;  // none
    const Quad region = QuadFromCorners({0, 0}, {canvas.width() - 1, canvas.height() - 1});
    finder.Reset(region);
    OcrFormatSet formats;
    ASSERT_EQ(formats.AddFormat("dddddddd", 8), 0);
    ASSERT_EQ(finder.DecodeRegion(region, &formats, nullptr), 0);
    EXPECT_STREQ(finder.dateRecord.dateText, "2025-12-31");
    EXPECT_EQ(finder.dateRecord.separatorKind, kSeparatorPeriod);
}

// Dot print (ALG 2 with the dot finder): the dot finder's row, refined as dot print, read as a
// date without separators (through the final space search); a later scan line crossing that row in the same region fails at once,
// and after Reset it is searched again.
TEST(ExpirationFinderFind, DotPrintRowAndTriedRows)
{
    vmrtest::DotScene scene;
    vmrtest::DotPrint p;
    p.text = "20251231";
    p.x = 30;
    p.y = 40;
    scene.width = static_cast<int32_t>(p.x + p.text.size() * p.CharPitch() + 40);
    scene.height = 120;
    scene.prints.push_back(p);
    vmrtest::DotImage image(scene);

    OcrExpirationSetting settings;
    settings.algorithm = 2;
    vmrtest::ScriptedDateFont font;
    for (size_t k = 0; k < p.text.size(); ++k) {
        const double x0 = p.x + k * p.CharPitch() - p.pitch, y0 = p.y - p.pitch;
        const Quad q = QuadFromCorners({static_cast<int32_t>(x0 * 32), static_cast<int32_t>(y0 * 32)},
                                       {static_cast<int32_t>((x0 + p.CharWidth() + 2 * p.pitch) * 32),
                                        static_cast<int32_t>((y0 + p.CharHeight() + 2 * p.pitch) * 32)});
        font.label.push_back({q, p.text[k], '8', 90000});
    }
    OcrFinderOutline outline(nullptr);
    OcrFinderDot dot;
    OcrFinderExpiration finder(&font, &settings, &outline, &dot);
    const Quad region = QuadFromCorners({0, 0}, {scene.width - 1, scene.height - 1});
    finder.Reset(region);
    OcrFormatSet formats;
    ASSERT_EQ(formats.AddFormat("dddddddd", 8), 0);
    const int32_t y = static_cast<int32_t>(p.y + 3 * p.pitch);
    OcrScanLine scan;
    scan.Sample({5, y}, {scene.width - 6, y});
    ASSERT_EQ(finder.Find(scan, 1, &formats, nullptr), 0);
    EXPECT_STREQ(finder.dateRecord.dateText, "2025-12-31");
    EXPECT_EQ(finder.dateRecord.separatorKind, kSeparatorSpace);  // the final space search's kind
    ASSERT_GE(finder.triedRows.count, 1);

    font.decodeCalls = 0;
    EXPECT_EQ(finder.Find(scan, 1, &formats, nullptr), 1);
    EXPECT_EQ(font.decodeCalls, 0);
    finder.Reset(region);
    EXPECT_EQ(finder.Find(scan, 1, &formats, nullptr), 0);
}

// The gap probe: the medicine finder's search from a quad over a drawn digit; the first
// character found must be less than three times as high as wide (a '0' is, a thin bar is not).
TEST(ExpirationFinderFind, GapProbeWantsAWideEnoughCharacter)
{
    for (const bool light : {false, true}) {
        SCOPED_TRACE(light ? "light print" : "dark print");
        vmrtest::Label label(300, 80, light);
        const auto boxes = vmrtest::DrawDigits(label, "05", 20, 20, 3, 80);
        label.Box(60, 20, 3, 21);
        vmrtest::TestImage image(label.width, label.height, vmrtest::Rippled(label, 6));
        OcrScanLine scan;
        OcrMatrixPattern glyph;
        OcrFinderMedicine medicine(&scan, &glyph);
        const Quad region = QuadFromCorners({0, 0}, {label.width - 1, label.height - 1});
        const uint8_t polarity = light ? 1 : 0;
        EXPECT_EQ(OcrFinderExpiration::ProbeGapCharacter(medicine, region, vmrtest::Grown(boxes[0], 3), 15 * 32, 300,
                                                         polarity),
                  0);
        EXPECT_EQ(OcrFinderExpiration::ProbeGapCharacter(medicine, region, vmrtest::BoxPx(55, 15, 67, 45), 15 * 32,
                                                         300, polarity),
                  1);
        EXPECT_GE(medicine.GetCount(), 1);  // the bar was found, and is too narrow
        EXPECT_EQ(FirstWideEnoughChar(medicine, 300), -1);
        EXPECT_EQ(medicine.minResultCount, 1);
        EXPECT_EQ(medicine.refineLeadingEdge, 0);
    }
}
