// The date reading of the expiration finder over separated characters: year kinds and their
// switches, the year window, the input orders, both reading directions, every separator kind,
// weak characters and the shorter second pass, driven by a font with scripted readings.
#include <gtest/gtest.h>

#include <string>

#include "finders/OcrFinderExpiration.h"
#include "text/OcrExpirationSetting.h"
#include "unit/finders/ScriptedDateFont.h"

using namespace Velmora::Ocr;
using Velmora::Menu::OcrExpirationSetting;
using vmrtest::DateLine;
using vmrtest::ScriptedDateFont;

namespace {

// YEAR 0 four-digit years, 1 two-digit years, 2 both.
void SetYear(OcrExpirationSetting& s, int32_t year)
{
    s.enableFourDigitYear = year == 0 || year == 2;
    s.enableTwoDigitYear = year == 1 || year == 2;
    s.enableNoYear = year == 3;
}

struct Reading : ::testing::Test {
    OcrExpirationSetting settings;
    ScriptedDateFont font;
    OcrFinderExpiration finder{&font, &settings, nullptr, nullptr};

    void SetUp() override
    {
        finder.Reset(QuadFromCorners({0, 0}, {400, 100}));
        settings.enableSeparatorSlash = true;
        settings.enableSeparatorHyphen = true;
        settings.enableSeparatorChar = true;
        OcrSeparatorList& found = finder.separators.search.found;
        for (int32_t k = 0; k < OcrSeparatorList::kEnableCount; ++k)
            found.enables[k] = 1;
        found.enables[3] = 0;
    }

    // The search state as a separator search leaves it: the line's boxes as its characters,
    // separators of the kind at the line's gaps (dots low in their gaps when read forward),
    // the groups built and the kind recorded.
    void Separate(const DateLine& line, int32_t kind, bool backward = false)
    {
        font.label = line.label;
        OcrSeparatorSearch& search = finder.separators.search;
        search.Reset();
        search.SetCharacters(line.boxes.data(), line.Count());
        for (int32_t p : line.gaps) {
            const Quad gap = OcrSeparatorRecognizer::InnerGapQuad(line.boxes[p - 1], line.boxes[p]);
            const uint8_t fwd = kind == kSeparatorPeriod ? (backward ? 0 : 1) : 1;
            const uint8_t bwd = kind == kSeparatorPeriod ? (backward ? 1 : 0) : 1;
            search.found.AddSeparator(gap, p, kind, fwd, bwd);
        }
        ASSERT_EQ(search.BuildGroups(search.charCount), 0);
        finder.recognizer.foundKind = kind;
        finder.resultCount = 0;
    }

    int32_t Read(uint8_t c = 0) { return finder.TryYearKinds(nullptr, 0, 0, c, nullptr, nullptr); }
    std::string Date() const { return finder.dateRecord.dateText; }
};

}  // namespace

// Three-group dates are read with the year kinds the switches allow, four digits first: the
// split follows the search's character groups, so a two-digit reading of a four-digit year takes
// its last two digits.
TEST_F(Reading, ThreeGroupDatesUnderEachYearSetting)
{
    struct Case {
        const char* text;
        int32_t year;
        const char* date;
        int32_t yearKind;
    } const cases[] = {
        {"25.12.31", 1, "2025-12-31", 1},
        {"25.12.31", 2, "2025-12-31", 1},
        {"25.12.31", 0, "", -1},
        {"2025.12.31", 0, "2025-12-31", 0},
        {"2025.12.31", 2, "2025-12-31", 0},
        {"2025.12.31", 1, "2025-12-31", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.text) + " YEAR " + std::to_string(k.year));
        finder.dateRecord.Clear();
        SetYear(settings, k.year);
        settings.year2Min = 0;
        settings.year2Max = 99;
        Separate(DateLine(k.text), kSeparatorPeriod);
        if (k.yearKind < 0) {
            EXPECT_EQ(Read(), 1);
            EXPECT_EQ(finder.dateRecord.filled, 0);
            continue;
        }
        ASSERT_EQ(Read(), 0);
        EXPECT_EQ(Date(), k.date);
        EXPECT_EQ(finder.dateRecord.yearKind, k.yearKind);
        EXPECT_EQ(finder.dateRecord.hasDay, 1);
        EXPECT_EQ(finder.dateRecord.separatorKind, kSeparatorPeriod);
        // Only the characters of the first two groups are reported.
        EXPECT_EQ(finder.dateRecord.charCount, k.yearKind == 0 ? 6 : 4);
        EXPECT_EQ(finder.resultCount, finder.dateRecord.charCount);
    }
}

// A caller that reaches the reading with three character groups already held tries the two-digit
// year first, and only kinds the switches allow; a refusal leaves the record as it was.
TEST_F(Reading, ManyGroupsTryTwoDigitsFirstAndRefuseWithoutTrace)
{
    Separate(DateLine("25.12.31"), kSeparatorPeriod);
    OcrSeparatorSearch& search = finder.separators.search;
    for (int32_t g = 0; g < 3; ++g)
        ASSERT_EQ(search.AddGroup(2, kSeparatorPeriod, 0), 0);
    SetYear(settings, 0);
    EXPECT_EQ(Read(), 1);
    EXPECT_EQ(finder.dateRecord.filled, 0);
    EXPECT_EQ(finder.dateRecord.charCount, 0);
    EXPECT_STREQ(finder.dateRecord.dateText, "");

    for (int32_t g = 0; g < 3; ++g)
        ASSERT_EQ(search.AddGroup(2, kSeparatorPeriod, 0), 0);
    SetYear(settings, 2);
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(Date(), "2025-12-31");
    EXPECT_EQ(finder.dateRecord.yearKind, 1);
}

// The year window and the input orders.
TEST_F(Reading, WindowsAndOrders)
{
    struct Case {
        const char* text;
        int32_t order;
        int32_t min, max;
        int32_t output;
        const char* date;  // empty: refused
    } const cases[] = {
        {"2025.12.31", 1, 0, 99, 0, "2025-12-31"},
        {"2025.12.31", 1, 0, 24, 0, ""},
        {"2025.12.31", 1, 25, 25, 0, "2025-12-31"},
        {"2025.12.31", 1, 0, 99, 1, "R07.12.31"},
        {"31.12.2025", 2, 0, 99, 0, "2025-12-31"},
        {"12.31.2025", 3, 0, 99, 0, "2025-12-31"},
        {"31.05.01", 0, 0, 99, 0, "2019-05-01"},
        {"2025.02.29", 1, 0, 99, 0, "2025-02"},  // no 29th: year and month alone
        {"2024.02.29", 1, 0, 99, 0, "2024-02-29"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.text) + " order " + std::to_string(k.order));
        finder.dateRecord.Clear();
        SetYear(settings, 2);
        settings.inputFormat = k.order;
        settings.outputFormat = k.output;
        settings.year2Min = k.min;
        settings.year2Max = k.max;
        Separate(DateLine(k.text), kSeparatorPeriod);
        if (k.date[0] == '\0') {
            EXPECT_EQ(Read(), 1);
            EXPECT_EQ(finder.dateRecord.filled, 0);
        } else {
            ASSERT_EQ(Read(), 0);
            EXPECT_EQ(Date(), k.date);
        }
    }
}

// A label turned by 180 degrees: the dots sit high in their gaps, the boxes in found order read
// the date backward.
TEST_F(Reading, TurnedLabelReadsBackward)
{
    SetYear(settings, 2);
    // The boxes in found order hold the turned glyphs; the font reads them last to first.
    DateLine line("13.21.5202");
    font.turned = true;
    Separate(line, kSeparatorPeriod, true);
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(font.lastText, "20251231");
    EXPECT_EQ(Date(), "2025-12-31");
    EXPECT_EQ(finder.dateRecord.forward, 0);
    EXPECT_EQ(finder.canReadForward, 0);
    EXPECT_EQ(finder.canReadBackward, 1);
}

// Every separator kind the layout check knows: slashes and hyphens through the group pattern
// (only while their kind is enabled), spaces and rows without separators through the expected
// group lengths, the comma and the underscore never.
TEST_F(Reading, SeparatorKinds)
{
    struct Case {
        int32_t kind;
        const char* text;
        bool enabled;
        const char* date;
    } const cases[] = {
        {kSeparatorSlash, "2025.12.31", true, "2025-12-31"},
        {kSeparatorSlash, "2025.12.31", false, ""},
        {kSeparatorHyphen, "31.12.2025", true, "2025-12-31"},
        {kSeparatorHyphen, "31.12.2025", false, ""},
        {kSeparatorSpace, "2025 12 31", true, "2025-12-31"},
        {kSeparatorNone, "20251231", true, "2025-12-31"},
        {kSeparatorUnderscore, "2025.12.31", true, ""},
        {kSeparatorComma, "2025.12.31", true, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(SeparatorKindText(k.kind)) + " " + k.text);
        finder.dateRecord.Clear();
        SetYear(settings, 2);
        settings.inputFormat = k.kind == kSeparatorHyphen ? 2 : 1;
        Separate(DateLine(k.text), k.kind);
        if (k.kind == kSeparatorSlash || k.kind == kSeparatorHyphen)
            finder.separators.search.found.enables[k.kind] = k.enabled ? 1 : 0;
        if (k.date[0] == '\0') {
            EXPECT_EQ(Read(), 1);
        } else {
            ASSERT_EQ(Read(), 0);
            EXPECT_EQ(Date(), k.date);
            EXPECT_EQ(finder.dateRecord.separatorKind, k.kind);
        }
    }
}

// Weak characters: with WithDate off the text ends at the first weak one; with it on a weak
// character before the last refuses the reading and a weak last one is dropped.
TEST_F(Reading, WeakCharacters)
{
    SetYear(settings, 2);
    settings.enableWithoutDate = true;
    {
        SCOPED_TRACE("WithDate off, the last of eight weak: year and month");
        DateLine line("2025.12.31");
        line.label[7].score = 10000;
        settings.enableWithDate = false;
        Separate(line, kSeparatorPeriod);
        ASSERT_EQ(Read(), 0);
        EXPECT_EQ(Date(), "2025-12");
        EXPECT_EQ(finder.dateRecord.hasDay, 0);
    }
    {
        SCOPED_TRACE("WithDate on, third of six weak");
        finder.dateRecord.Clear();
        DateLine line("25.12.31");
        line.label[2].score = 10000;
        settings.enableWithDate = true;
        Separate(line, kSeparatorPeriod);
        EXPECT_EQ(Read(), 1);
        EXPECT_EQ(finder.dateRecord.filled, 0);
    }
    {
        SCOPED_TRACE("WithDate on, the score just at the threshold holds");
        finder.dateRecord.Clear();
        DateLine line("25.12.31", 50000);
        Separate(line, kSeparatorPeriod);
        ASSERT_EQ(Read(), 0);
        EXPECT_EQ(Date(), "2025-12-31");
        EXPECT_EQ(font.Level(), 5);  // the level is restored after the reading
    }
}

// A single-digit day after a one-digit-day month reading: a reading that fails and ends in '1'
// is tried again without its last character; one ending in another digit is not.
TEST_F(Reading, ShorterSecondPass)
{
    SetYear(settings, 0);
    settings.enableSingleDigitMonthDate = true;
    settings.enableWithoutDate = false;
    {
        SCOPED_TRACE("ends in 1");
        DateLine line("2025.11.31");  // November has no 31st
        Separate(line, kSeparatorPeriod);
        font.decodeCalls = 0;
        const int32_t r = Read();
        EXPECT_EQ(font.decodeCalls, 2);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(Date(), "2025-11-03");
    }
    {
        SCOPED_TRACE("ends in 5");
        finder.dateRecord.Clear();
        DateLine line("2025.11.35");
        Separate(line, kSeparatorPeriod);
        font.decodeCalls = 0;
        EXPECT_EQ(Read(), 1);
        EXPECT_EQ(font.decodeCalls, 1);
    }
}

// Boxes that are pieces of characters read as a date only by chance: the steps across the
// separators must agree within a quarter, the steps inside the fields within a half.
TEST_F(Reading, UnevenStepsAreNoDate)
{
    struct Case {
        const char* name;
        const char* text;
        int32_t moved;     // the second box moved left by this many pixels
        bool narrowOnes;   // each '1' boxed over the right third of its cell only
        bool read;
        const char* date;
    } const cases[] = {
        {"even steps", "2025.12.31", 0, false, true, "2025-12-31"},
        {"a wider second separator", "2025.12 31", 0, false, false, ""},
        {"a narrower second separator", "2025 12.31", 0, false, false, ""},
        {"a field's steps within a half", "2025.12.31", 2, false, true, "2025-12-31"},
        {"a field's steps beyond a half", "2025.12.31", 6, false, false, ""},
        {"narrow ones keep to their cells' right sides", "2025.11.21", 0, true, true, "2025-11-21"},
        {"one separator step only", "2025.12", 0, false, true, "2025-12"},
    };
    SetYear(settings, 0);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        finder.dateRecord.Clear();
        DateLine line(k.text);
        for (Point& c : line.boxes[1].corner)
            c.x -= k.moved * 32;
        line.label[1].box = line.boxes[1];
        for (size_t i = 0; k.narrowOnes && i < line.boxes.size(); ++i) {
            if (line.label[i].code != '1')
                continue;
            QuadCorner(line.boxes[i], 0).x += 11 * 32;
            QuadCorner(line.boxes[i], 3).x += 11 * 32;
            line.label[i].box = line.boxes[i];
        }
        Separate(line, kSeparatorPeriod);
        if (k.read) {
            ASSERT_EQ(Read(), 0);
            EXPECT_EQ(Date(), k.date);
        } else {
            EXPECT_EQ(Read(), 1);
            EXPECT_EQ(finder.dateRecord.filled, 0);
        }
    }
}

// A two-digit year with a one-digit field is read only from a row that holds nothing else; a
// date of full fields is still read from a window of the row's groups.
TEST_F(Reading, TerseFormsTakeTheWholeRow)
{
    struct Case {
        const char* text;
        const char* date;
    } const cases[] = {
        {"25.1.31", "2025-01-31"},
        {"25.1.31.7", ""},
        {"25.12.31.7", "2025-12-31"},
    };
    SetYear(settings, 1);
    settings.year2Min = 0;
    settings.year2Max = 99;
    settings.enableSingleDigitMonthDate = true;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        finder.dateRecord.Clear();
        Separate(DateLine(k.text), kSeparatorPeriod);
        if (k.date[0] == '\0') {
            EXPECT_EQ(Read(), 1);
            EXPECT_EQ(finder.dateRecord.filled, 0);
        } else {
            ASSERT_EQ(Read(), 0);
            EXPECT_EQ(Date(), k.date);
        }
    }
}
