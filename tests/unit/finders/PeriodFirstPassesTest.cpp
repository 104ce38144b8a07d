// In dot-print mode a row is tried through its periods first; a reading through them that fails
// leaves the separator passes to read the row (solid print met in dot-print mode, the menu
// default, gets period cells fitted for dot print, which cut its digits in two).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finders/OcrFinderDot.h"
#include "finders/OcrFinderExpiration.h"
#include "geometry/OcrScanLine.h"
#include "text/OcrExpirationSetting.h"
#include "unit/finders/OutlineFinderLabels.h"
#include "unit/finders/ScriptedDateFont.h"
#include "unit/geometry/TestImage.h"

using namespace Velmora::Ocr;
using Velmora::Menu::OcrExpirationSetting;

TEST(PeriodFirstPasses, AFailedPeriodReadingLeavesTheSeparatorPasses)
{
    const int32_t cell = 4;
    vmrtest::Label label(420, 120, false);
    std::string codes;
    const std::vector<Quad> boxes = label.DateGroups({"2025", "12", "31"}, 30, 40, cell, true, codes);
    vmrtest::TestImage image(label.width, label.height, label.Pixel());

    OcrExpirationSetting settings;
    settings.algorithm = 2;
    settings.enableBackward = false;
    vmrtest::ScriptedDateFont font;
    for (size_t i = 0; i < boxes.size(); ++i)
        font.label.push_back({boxes[i], codes[i], '8', 90000});
    OcrFinderDot dot;
    OcrFinderExpiration finder(&font, &settings, nullptr, &dot);
    OcrScanLine scan;
    finder.periodFinder.scanLine = &scan;
    ASSERT_TRUE(finder.IsDotPrintMode());
    finder.Reset(QuadFromCorners({0, 0}, {label.width - 1, label.height - 1}));

    OcrCharRow row;
    for (const Quad& q : boxes)
        row.Append(q);
    ASSERT_EQ(finder.DecodeRow(row, nullptr, 0, 0, 1, nullptr), 0);
    EXPECT_STREQ(finder.dateRecord.dateText, "2025-12-31");
}
