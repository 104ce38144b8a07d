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
