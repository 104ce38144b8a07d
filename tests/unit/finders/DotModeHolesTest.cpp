// Rows of the outline finder have their characters' holes traced for the hole mask also in
// dot-print mode (the menu default), where a solid row that the outline path reads would
// otherwise be read without them (8 for 3, 6 for 5); the dot path's rows are read without.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finders/OcrFinderDot.h"
#include "finders/OcrFinderExpiration.h"
#include "finders/OcrFinderOutline.h"
#include "text/OcrExpirationSetting.h"
#include "unit/finders/OutlineFinderLabels.h"
#include "unit/finders/ScriptedDateFont.h"
#include "unit/geometry/TestImage.h"

using namespace Velmora::Ocr;
using Velmora::Menu::OcrExpirationSetting;

// Drawn digits for one date are pushed through the finder's year reading three times, each time
// with a new finder, font and settings, so no mask entries carry over. Characters and separators
// are put into the search by hand instead of being found by a scan. The date must come out the
// same in each case; only the mask count tells the cases apart.
TEST(DotModeHoles, OutlineRowsAreTracedForTheMaskInEitherMode)
{
    const int32_t cell = 4;
    vmrtest::Label label(420, 120, false);
    std::string codes;
    const std::vector<Quad> boxes = label.DateGroups({"2025", "12", "31"}, 30, 40, cell, false, codes);
    // Not used by name below, but it has to outlive the loop, since the finders read the picture
    // through it.
    vmrtest::TestImage image(label.width, label.height, label.Pixel());

    struct Case {
        const char* name;
        int32_t algorithm;
        uint8_t useMask;
        // Expected mask entries: one for each of the eight digits of 2025, 12 and 31 when traced,
        // none for the dot row.
        int32_t positions;
    } const cases[] = {
        {"plain mode, outline row", 0, 1, 8},
        {"dot-print mode, outline row", 2, 1, 8},
        {"dot-print mode, dot row", 2, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        OcrExpirationSetting settings;
        settings.algorithm = k.algorithm;
        vmrtest::ScriptedDateFont font;
        for (size_t i = 0; i < boxes.size(); ++i)
            font.label.push_back({boxes[i], codes[i], '8', 90000});
        OcrFinderOutline outline(nullptr);
        OcrFinderDot dot;
        OcrFinderExpiration finder(&font, &settings, &outline, &dot);
        finder.Reset(QuadFromCorners({0, 0}, {label.width - 1, label.height - 1}));
        ASSERT_EQ(finder.IsDotPrintMode(), k.algorithm == 2);

        OcrSeparatorSearch& search = finder.separators.search;
        search.Reset();
        for (int32_t e = 0; e < OcrSeparatorList::kEnableCount; ++e)
            search.found.enables[e] = 1;
        search.SetCharacters(boxes.data(), static_cast<int32_t>(boxes.size()));
        // p is the index of the character after the gap: 4 joins boxes[3] and boxes[4], between
        // "2025" and "12"; 6 lies between "12" and "31".
        for (const int32_t p : {4, 6})
            search.found.AddSeparator(OcrSeparatorRecognizer::InnerGapQuad(boxes[p - 1], boxes[p]), p,
                                      kSeparatorSpace, 1, 1);
        ASSERT_EQ(search.BuildGroups(search.charCount), 0);
        // Set by hand to match the separators added above.
        finder.recognizer.foundKind = kSeparatorSpace;
        ASSERT_EQ(finder.TryYearKinds(nullptr, 0, k.useMask, 0, nullptr, nullptr), 0);
        EXPECT_STREQ(finder.dateRecord.dateText, "2025-12-31");
        EXPECT_EQ(finder.mask.GetCount(), k.positions);
    }
}
