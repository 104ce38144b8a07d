// The expiration finder's separator switches come from the settings record at every decoding:
// a slash or date-mark date is read exactly when its switch is on, whatever the separator
// search held before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finders/OcrFinderDot.h"
#include "finders/OcrFinderExpiration.h"
#include "text/OcrExpirationSetting.h"
#include "unit/finders/ScriptedDateFont.h"
#include "unit/rows/RowTrackScene.h"

using namespace Velmora::Ocr;
using Velmora::Menu::OcrExpirationSetting;

namespace {

Quad Box(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return QuadFromCorners({x0 * 32, y0 * 32}, {x1 * 32, y1 * 32});
}

struct Switches : ::testing::Test {
    OcrExpirationSetting settings;
    vmrtest::ScriptedDateFont font;
    OcrFinderExpiration finder{&font, &settings, nullptr, nullptr};
    vmrtest::RowScene scene;

    void SetUp() override
    {
        finder.Reset(Box(0, 0, 300, 70));
        font.withSeparatorSet = true;
        scene.ripple = 8;
    }
    // The text drawn at a pitch of 20: digits as rings, every other character boxed but left
    // blank (the separator set names it), each box one character of the row; a space widens the
    // gap by 16.
    OcrCharRow Row(const std::string& text)
    {
        OcrCharRow row;
        font.label.clear();
        double x = 20;
        for (char ch : text) {
            if (ch == ' ') {
                x += 16;
                continue;
            }
            const bool digit = ch >= '0' && ch <= '9';
            if (digit)
                scene.Ring(x, 20, 16, 24);
            const Quad q = scene.Box(x, 20, x + 16, 44);
            row.Append(q);
            font.label.push_back({q, digit ? ch : '?', digit ? '8' : ch, 90000});
            x += 20;
        }
        return row;
    }
};

}  // namespace

// Slash and date-mark dates, each with its switch on and off; the search's own switches are
// left at what its construction set (slash and date marks off).
TEST_F(Switches, SlashAndDateMarkDatesFollowTheSettings)
{
    struct Case {
        const char* text;
        bool slash;
        bool marks;
        bool read;
    };
    const Case cases[] = {
        {"2025/12/31", true, false, true},
        {"2025/12/31", false, true, false},
        {"2025Y12M31D", false, true, true},
        {"2025Y12M31D", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.slash ? " slash on" : " slash off") + (c.marks ? " marks on" : " marks off"));
        scene = vmrtest::RowScene{};
        scene.ripple = 8;
        finder.Reset(Box(0, 0, 300, 70));
        settings.enableSeparatorSlash = c.slash;
        settings.enableSeparatorChar = c.marks;
        OcrCharRow row = Row(c.text);
        auto image = scene.Render(300, 70);
        const int32_t r = finder.DecodeRow(row, nullptr, 0, 0, 1, nullptr);
        if (!c.read) {
            EXPECT_EQ(r, 1);
            continue;
        }
        ASSERT_EQ(r, 0);
        EXPECT_STREQ(finder.dateRecord.dateText, "2025-12-31");
    }
}

// A switch turned off after a date was read refuses the same date at the next decoding.
TEST_F(Switches, TurningASwitchOffTakesEffect)
{
    settings.enableSeparatorSlash = true;
    OcrCharRow row = Row("2025/12/31");
    auto image = scene.Render(300, 70);
    OcrCharRow copy = row;
    ASSERT_EQ(finder.DecodeRow(row, nullptr, 0, 0, 1, nullptr), 0);
    settings.enableSeparatorSlash = false;
    finder.Reset(Box(0, 0, 300, 70));
    EXPECT_EQ(finder.DecodeRow(copy, nullptr, 0, 0, 1, nullptr), 1);
}

// In dot-print mode the layout analysis finds no layout, so the separator font's search of the
// same pass reads slash and date-mark dates as it does outside that mode.
TEST_F(Switches, DotPrintModeReadsSlashAndDateMarkDates)
{
    OcrFinderDot dot;
    OcrFinderExpiration dotFinder(&font, &settings, nullptr, &dot);
    settings.algorithm = 2;
    settings.enableSeparatorSlash = true;
    settings.enableSeparatorChar = true;
    for (const char* text : {"2025/12/31", "2025Y12M31D"}) {
        SCOPED_TRACE(text);
        scene = vmrtest::RowScene{};
        scene.ripple = 8;
        dotFinder.Reset(Box(0, 0, 300, 70));
        OcrCharRow row = Row(text);
        auto image = scene.Render(300, 70);
        ASSERT_EQ(dotFinder.DecodeRow(row, nullptr, 0, 0, 0, nullptr), 0);
        EXPECT_STREQ(dotFinder.dateRecord.dateText, "2025-12-31");
    }
}

// A space date whose last digit the separator set takes for a slash: a mark at the row's end
// separates nothing, so the date keeps its last digit.
TEST_F(Switches, ASlashAtTheRowEndIsNoSeparator)
{
    settings.enableSeparatorSlash = true;
    OcrCharRow row = Row("2025 12 17");
    font.label.back().separator = '/';
    auto image = scene.Render(300, 70);
    ASSERT_EQ(finder.DecodeRow(row, nullptr, 0, 0, 1, nullptr), 0);
    EXPECT_STREQ(finder.dateRecord.dateText, "2025-12-17");
}
