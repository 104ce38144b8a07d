/*
 * Checks how up to three text groups become an expiration date, and how that date is written in
 * ISO or JIS form. ParseExpirationDate takes its options from an OcrExpirationSetting and leaves
 * both the parsed fields and the text in that same object. The writers read the year, month and
 * day from it, so some tests fill these by hand and call a writer without parsing. The parser and
 * writers answer 0 for success and 1 for refusal, whereas the year helpers answer 0 for a year
 * they refuse.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/OcrExpirationDate.h"
#include "text/OcrExpirationSetting.h"

using Velmora::Menu::OcrExpirationSetting;
using namespace Velmora::Ocr;

namespace {

// One parse: the settings that differ from the record defaults, the groups, and the answer.
struct DateCase
{
    const char* name;
    // 0 reads era year, month, day; 1 common year, month, day; 2 day, month, year; 3 month, day,
    // year.
    int32_t inputFormat;
    // 0 writes the ISO form, 1 the JIS form; the table expects 2 to be refused.
    int32_t outputFormat;
    const char* first;
    const char* second;
    // Null or an empty string means that only two groups were read, so the date has no day unless
    // the year is the group left out.
    const char* third;
    int32_t result;
    const char* text; // the answer when the result is 0
    // Changes the defaults before the parse; null keeps them.
    void (*adjust)(OcrExpirationSetting&) = nullptr;
};

// With this set, the first two groups are month and day in the order of the input format, and the
// year is written as asterisks.
void NoYear(OcrExpirationSetting& s) { s.enableNoYear = true; }
void NoTwoDigitYear(OcrExpirationSetting& s) { s.enableTwoDigitYear = false; }
void NoFourDigitYear(OcrExpirationSetting& s) { s.enableFourDigitYear = false; }
void NoSingleDigits(OcrExpirationSetting& s) { s.enableSingleDigitMonthDate = false; }
void NoWithDate(OcrExpirationSetting& s) { s.enableWithDate = false; }
void NoWithoutDate(OcrExpirationSetting& s) { s.enableWithoutDate = false; }
// Lets "25", "12" pass as 2025-12; by default a missing day demands a four-digit common year.
void ShortYearWithoutDay(OcrExpirationSetting& s) { s.allowShortYearWithoutDay = true; }
// The limits are two-digit years and inclusive: 29 still takes 2029 and refuses 2030.
void WindowTo2029(OcrExpirationSetting& s) { s.year2Max = 29; }
void WindowFrom2030(OcrExpirationSetting& s) { s.year2Min = 30; }

// Era years count from 1988, so "31" is 2019 and "07" is 1995, which is refused. When the day is
// missing, formats 2 and 3 both read month then year, so "12", "2025" gives 2025-12 in either. A
// one-digit day is taken after the month "5" but not after "05". Without a year, 29 February is
// accepted, as no year can rule it out.
const DateCase kCases[] = {
    // The four orders of groups, with and without day.
    {"common era", 1, 0, "2025", "12", "31", 0, "2025-12-31"},
    {"common era, two-digit year", 1, 0, "25", "12", "31", 0, "2025-12-31"},
    {"era years", 0, 0, "31", "05", "01", 0, "2019-05-01"},
    {"european", 2, 0, "31", "12", "2025", 0, "2025-12-31"},
    {"european without day", 2, 0, "12", "2025", nullptr, 0, "2025-12"},
    {"european without day, empty third", 2, 0, "12", "2025", "", 0, "2025-12"},
    {"american", 3, 0, "12", "31", "2025", 0, "2025-12-31"},
    {"american without day", 3, 0, "12", "2025", nullptr, 0, "2025-12"},
    {"era years without day", 0, 0, "31", "12", nullptr, 0, "2019-12"},
    // JIS X 0301: the era in force on the date.
    {"jis reiwa", 1, 1, "2025", "12", "31", 0, "R07.12.31"},
    {"jis first day of reiwa", 0, 1, "31", "05", "01", 0, "R01.05.01"},
    {"jis last day of heisei", 0, 1, "31", "04", "30", 0, "H31.04.30"},
    {"jis heisei", 1, 1, "2005", "03", "09", 0, "H17.03.09"},
    {"jis without day", 2, 1, "12", "2025", nullptr, 0, "R07.12"},
    {"jis april 2019 without day", 1, 1, "2019", "04", nullptr, 0, "H31.04"},
    // Leap days.
    {"no leap day in 2025", 1, 0, "2025", "02", "29", 1, nullptr},
    {"leap day in 2024", 1, 0, "2024", "02", "29", 0, "2024-02-29"},
    {"leap day in 2000", 1, 0, "2000", "02", "29", 0, "2000-02-29"},
    {"april has 30 days", 1, 0, "2025", "04", "31", 1, nullptr},
    // No year.
    {"no year iso", 3, 0, "02", "29", nullptr, 0, "****-02-29", NoYear},
    {"no year jis", 3, 1, "02", "29", nullptr, 0, "***.02.29", NoYear},
    {"no year european", 2, 0, "29", "02", nullptr, 0, "****-02-29", NoYear},
    {"no year, third group ignored", 1, 0, "12", "31", "2025", 0, "****-12-31", NoYear},
    // Year forms and the window.
    {"two-digit year off", 1, 0, "25", "12", "31", 1, nullptr, NoTwoDigitYear},
    {"four-digit year off", 1, 0, "2025", "12", "31", 1, nullptr, NoFourDigitYear},
    {"three-digit year", 1, 0, "202", "12", "31", 1, nullptr},
    {"year before the window", 0, 0, "07", "04", "01", 1, nullptr},
    {"year outside 2000..2099", 1, 0, "1999", "12", "31", 1, nullptr},
    {"year above the window", 1, 0, "2030", "01", "01", 1, nullptr, WindowTo2029},
    {"year at the top of the window", 1, 0, "2029", "01", "01", 0, "2029-01-01", WindowTo2029},
    {"year below the window", 1, 0, "2029", "01", "01", 1, nullptr, WindowFrom2030},
    {"0005 reads as 2005", 1, 0, "0005", "01", "02", 0, "2005-01-02"},
    // Single digits.
    {"single day after 05", 1, 0, "2025", "05", "1", 1, nullptr},
    {"single day after 5", 1, 0, "2025", "5", "1", 0, "2025-05-01"},
    {"single digits off", 1, 0, "2025", "5", "1", 1, nullptr, NoSingleDigits},
    {"three-digit month", 1, 0, "2025", "012", "01", 1, nullptr},
    // Missing day.
    {"without day, two-digit common year", 1, 0, "25", "12", nullptr, 1, nullptr},
    {"without day, short years allowed", 1, 0, "25", "12", nullptr, 0, "2025-12", ShortYearWithoutDay},
    {"without day, four-digit era year", 0, 0, "2019", "12", nullptr, 1, nullptr},
    {"without day refused", 1, 0, "2025", "12", nullptr, 1, nullptr, NoWithoutDate},
    {"with day refused", 1, 0, "2025", "12", "31", 1, nullptr, NoWithDate},
    {"month-only still accepted", 1, 0, "2025", "12", nullptr, 0, "2025-12", NoWithDate},
    // Bad groups and settings.
    {"month 13", 1, 0, "2025", "13", "01", 1, nullptr},
    {"month 00", 1, 0, "2025", "00", "01", 1, nullptr},
    {"day 32", 1, 0, "2025", "01", "32", 1, nullptr},
    {"letter in the year", 1, 0, "2O25", "12", "31", 1, nullptr},
    {"letter in the day", 1, 0, "2025", "12", "3I", 1, nullptr},
    {"unknown input format", 4, 0, "2025", "12", "31", 1, nullptr},
    {"unknown output format", 1, 2, "2025", "12", "31", 1, nullptr},
};

} // namespace

TEST(ExpirationDate, TableOfGroups)
{
    for (const DateCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh record for each row, because both the adjustment and the parse write into it and
        // would leak into the next row.
        OcrExpirationSetting s;
        s.inputFormat = c.inputFormat;
        s.outputFormat = c.outputFormat;
        if (c.adjust)
            c.adjust(s);
        EXPECT_EQ(ParseExpirationDate(c.first, c.second, c.third, s), c.result);
        // Refused rows have a null text, which must not reach the string comparison.
        if (c.result == 0) {
            EXPECT_EQ(std::string(s.dateText), c.text);
        }
    }
}

// Both parses use one record on purpose: the second has no year, so the 2025 and the length 4 left
// by the first must be cleared to 0.
TEST(ExpirationDate, WorkFieldsHoldTheParsedDate)
{
    OcrExpirationSetting s;
    s.inputFormat = 2;
    ASSERT_EQ(ParseExpirationDate("12", "2025", nullptr, s), 0);
    EXPECT_EQ(s.year, 2025);
    EXPECT_EQ(s.yearLength, 4);
    EXPECT_EQ(s.month, 12);
    // Day 0 stands for a date without a day.
    EXPECT_EQ(s.day, 0);

    s.enableNoYear = true;
    s.inputFormat = 3;
    ASSERT_EQ(ParseExpirationDate("02", "29", nullptr, s), 0);
    EXPECT_EQ(s.year, 0);
    EXPECT_EQ(s.yearLength, 0);
    EXPECT_EQ(s.day, 29);
}

// EraYear takes exactly two digits and adds 1988, so "01" is 1989. CommonYear takes two or four
// digits: values below 100 get 2000 added, which makes "0005" 2005, and the result must lie in
// 2000..2099. Wrong lengths, letters and null give 0.
TEST(ExpirationDate, YearRules)
{
    EXPECT_EQ(EraYear("31"), 2019);
    EXPECT_EQ(EraYear("01"), 1989);
    EXPECT_EQ(EraYear("2019"), 0);
    EXPECT_EQ(EraYear("3"), 0);
    EXPECT_EQ(CommonYear("05"), 2005);
    EXPECT_EQ(CommonYear("0005"), 2005);
    EXPECT_EQ(CommonYear("2099"), 2099);
    EXPECT_EQ(CommonYear("2100"), 0);
    EXPECT_EQ(CommonYear("1999"), 0);
    EXPECT_EQ(CommonYear("205"), 0);
    EXPECT_EQ(CommonYear(nullptr), 0);
    EXPECT_EQ(CommonYear("2a"), 0);
}

TEST(ExpirationDate, CalendarRules)
{
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(2100));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(2025));
    // Year 0 is what the parser stores when there is no year, so it has to count as a leap year
    // for 29 February to pass.
    EXPECT_TRUE(IsLeapYear(0));
    const int32_t days2025[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int32_t m = 1; m <= 12; ++m)
        EXPECT_EQ(DaysInMonth(m, 2025), days2025[m - 1]) << m;
    EXPECT_EQ(DaysInMonth(2, 2024), 29);
}

// An era changes on a day, not at New Year: 7 January 1989 is still S64 and the next day is H01.
// The fields are set directly, so the parser's year window plays no part. The number written is
// the year less 1925, 1988 or 2018, which makes 2117 the last Reiwa year with two digits (99).
TEST(ExpirationDate, JisEraBoundaries)
{
    struct Era
    {
        int32_t year, month, day;
        const char* text;
    };
    const Era eras[] = {
        {1989, 1, 7, "S64.01.07"},  {1989, 1, 8, "H01.01.08"}, {2019, 4, 30, "H31.04.30"},
        {2019, 5, 1, "R01.05.01"},  {2117, 12, 31, "R99.12.31"},
    };
    for (const Era& e : eras) {
        OcrExpirationSetting s;
        s.year = e.year;
        s.month = e.month;
        s.day = e.day;
        ASSERT_EQ(WriteJisDate(s), 0) << e.text;
        EXPECT_EQ(std::string(s.dateText), e.text);
    }
    OcrExpirationSetting s;
    s.year = 2118; // Reiwa 100 has no two-digit form
    s.month = 1;
    s.day = 1;
    EXPECT_EQ(WriteJisDate(s), 1);
    s.year = 1925; // Showa 0
    EXPECT_EQ(WriteJisDate(s), 1);
}

// One record is changed step by step, so each refusal has a single cause: the five-digit year is
// put right before the three-digit month is tried, and the month before the negative day.
TEST(ExpirationDate, IsoWriterRefusesFieldsOfTheWrongWidth)
{
    OcrExpirationSetting s;
    s.year = 12025;
    s.month = 1;
    s.day = 1;
    EXPECT_EQ(WriteIsoDate(s), 1);
    s.year = 2025;
    s.month = 123;
    EXPECT_EQ(WriteIsoDate(s), 1);
    s.month = 12;
    s.day = -1; // a negative day counts as no day
    ASSERT_EQ(WriteIsoDate(s), 0);
    EXPECT_EQ(std::string(s.dateText), "2025-12");
    s.year = -5;
    EXPECT_EQ(WriteIsoDate(s), 1);
}
