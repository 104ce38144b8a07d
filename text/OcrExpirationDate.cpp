#include "text/OcrExpirationDate.h"

#include "base/BoundedText.h"
#include "text/OcrExpirationSetting.h"

namespace Velmora::Ocr {

namespace {

constexpr int32_t kDateTextSize = sizeof(Menu::OcrExpirationSetting::dateText);

// Value of a group of digits (0 for an empty group); -1 when it holds any other character, so that
// a misread group never passes for the year 2000 or for a missing day.
int32_t GroupValue(const char* group)
{
    const int32_t n = TextLength(group);
    for (int32_t i = 0; i < n; ++i)
        if (group[i] < '0' || group[i] > '9')
            return -1;
    const uint64_t v = ParseDecimal(group, n);
    return v > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(v);
}

bool InYearWindow(const Menu::OcrExpirationSetting& s, int32_t year)
{
    return year >= 2000 + s.year2Min && year <= 2000 + s.year2Max;
}

// Appends exactly `digits` digits of a non-negative value at text[pos]; false when the value needs
// more digits or the room is short.
bool PutNumber(char* text, int32_t pos, int32_t value, int32_t digits)
{
    if (value < 0 || pos >= kDateTextSize)
        return false;
    return FormatInt(text + pos, kDateTextSize - pos, value, digits) == digits;
}

bool PutChar(char* text, int32_t pos, char c)
{
    if (pos + 1 >= kDateTextSize)
        return false;
    text[pos] = c;
    text[pos + 1] = '\0';
    return true;
}

} // namespace

/*
 * EraYear: a two-digit group of Japanese era years read as Heisei: its value + 1988; any other
 * length, or a character other than a digit, gives 0.
 */
int32_t EraYear(const char* group)
{
    if (TextLength(group) != 2)
        return 0;
    const int32_t v = GroupValue(group);
    return v < 0 ? 0 : v + 1988;
}

/*
 * CommonYear: a group of 2 or 4 digits; a value below 100 is 2000 + value, a value in 2000..2099
 * stands as it is, anything else (any other length, a character other than a digit) gives 0.
 */
int32_t CommonYear(const char* group)
{
    const int32_t length = TextLength(group);
    if (length != 2 && length != 4)
        return 0;
    const int32_t v = GroupValue(group);
    if (v < 0)
        return 0;
    if (v < 100)
        return 2000 + v;
    return v >= 2000 && v <= 2099 ? v : 0;
}

/*
 * ParseMonth: month := the group's value; 0 when it is 1..12, else 1 (also for a character other
 * than a digit, month 0).
 */
int32_t ParseMonth(const char* group, int32_t& month)
{
    const int32_t v = GroupValue(group);
    month = v < 0 ? 0 : v;
    return month >= 1 && month <= 12 ? 0 : 1;
}

/*
 * ParseDay: day := the group's value (0 for an empty group); 0 when it is 0..31, else 1 (also for
 * a character other than a digit, day 0).
 */
int32_t ParseDay(const char* group, int32_t& day)
{
    const int32_t v = GroupValue(group);
    day = v < 0 ? 0 : v;
    return v >= 0 && v <= 31 ? 0 : 1;
}

/*
 * CheckDayGroup: a two-character day is always acceptable; no day only when dates without day
 * are; a one-character day only with single digits enabled and a month that is not written with a
 * leading '0' (05 asks for a two-digit day).
 */
bool CheckDayGroup(const char* dayGroup, const char* monthGroup,
                   const Menu::OcrExpirationSetting& settings)
{
    const int32_t length = TextLength(dayGroup);
    if (length == 2)
        return true;
    if (length == 0)
        return settings.enableWithoutDate;
    if (length == 1) {
        const bool zeroMonth = TextLength(monthGroup) == 2 && monthGroup[0] == '0';
        return settings.enableSingleDigitMonthDate && !zeroMonth;
    }
    return false;
}

bool IsLeapYear(int32_t year)
{
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

/*
 * DaysInMonth: 28 or 29 for February, 30 for April, June, September and November, 31 otherwise.
 */
int32_t DaysInMonth(int32_t month, int32_t year)
{
    if (month == 2)
        return IsLeapYear(year) ? 29 : 28;
    if (month == 4 || month == 6 || month == 9 || month == 11)
        return 30;
    return 31;
}

/*
 * IsValidDate: the year in the window (not tested without year), month 1..12, day within the month.
 */
bool IsValidDate(const Menu::OcrExpirationSetting& settings, int32_t year, int32_t month, int32_t day)
{
    if (!settings.enableNoYear && !InYearWindow(settings, year))
        return false;
    if (month < 1 || month > 12)
        return false;
    return day >= 1 && day <= DaysInMonth(month, year);
}

/*
 * IsValidMonthDate: a date without day: the year in the window, month 1..12, and a year written
 * with 2 characters in the era form, 4 in the others (2 also while short years are allowed).
 */
bool IsValidMonthDate(const Menu::OcrExpirationSetting& settings, int32_t year, int32_t yearLength,
                      int32_t month)
{
    const int32_t expected = settings.inputFormat == 0 ? 2 : 4;
    if (!settings.enableNoYear && !InYearWindow(settings, year))
        return false;
    if (month < 1 || month > 12)
        return false;
    return yearLength == expected || (yearLength == 2 && settings.allowShortYearWithoutDay);
}

/*
 * WriteIsoDate: dateText := YYYY-MM-DD, YYYY-MM without day, ****-MM-DD without year.
 *   Returns 0, or 1 when a field does not give exactly its digits.
 */
int32_t WriteIsoDate(Menu::OcrExpirationSetting& settings)
{
    char* t = settings.dateText;
    t[0] = '\0';
    if (settings.enableNoYear) {
        if (CopyText(t, kDateTextSize, "****", 4) != 0)
            return 1;
    } else if (!PutNumber(t, 0, settings.year, 4)) {
        return 1;
    }
    if (!PutChar(t, 4, '-') || !PutNumber(t, 5, settings.month, 2))
        return 1;
    if (settings.day > 0 && (!PutChar(t, 7, '-') || !PutNumber(t, 8, settings.day, 2)))
        return 1;
    return 0;
}

/*
 * WriteJisDate: dateText := Eyy.MM.DD, Eyy.MM without day, ***.MM.DD without year. The era is
 * the one in force on the date: Reiwa (R, 2019 = R01) from 2019-05-01, Heisei (H) from 1989-01-08,
 * Showa (S) before. A date without day is placed at the end of its month.
 *   Returns 0, or 1 when the era year is not 1..99 or a field does not give its digits.
 */
int32_t WriteJisDate(Menu::OcrExpirationSetting& settings)
{
    char* t = settings.dateText;
    t[0] = '\0';
    if (settings.enableNoYear) {
        if (CopyText(t, kDateTextSize, "****", 4) != 0)
            return 1;
        t[3] = '.';
    } else {
        const int32_t y = settings.year;
        const int32_t m = settings.month;
        const int32_t d = settings.day > 0 ? settings.day : 31;
        const int64_t key = static_cast<int64_t>(y) * 10000 + static_cast<int64_t>(m) * 100 + d;
        char era = 'S';
        int32_t eraYear = y - 1925;
        if (key >= 20190501) {
            era = 'R';
            eraYear = y - 2018;
        } else if (key >= 19890108) {
            era = 'H';
            eraYear = y - 1988;
        }
        if (eraYear < 1 || eraYear > 99)
            return 1;
        if (!PutChar(t, 0, era) || !PutNumber(t, 1, eraYear, 2) || !PutChar(t, 3, '.'))
            return 1;
    }
    if (!PutNumber(t, 4, settings.month, 2))
        return 1;
    if (settings.day > 0 && (!PutChar(t, 6, '.') || !PutNumber(t, 7, settings.day, 2)))
        return 1;
    return 0;
}

/*
 * ParseExpirationDate
 *   first, second, third: the digit groups in reading order; null or empty for an absent group
 *   settings: the rules, and the work fields year, yearLength, month, day and dateText it fills
 *   Returns 0 when the groups form an accepted date and dateText holds its answer, 1 otherwise.
 */
int32_t ParseExpirationDate(const char* first, const char* second, const char* third,
                            Menu::OcrExpirationSetting& settings)
{
    const bool noYear = settings.enableNoYear;
    const bool thirdEmpty = TextLength(third) == 0;
    const char* y = nullptr;
    const char* m = nullptr;
    const char* d = nullptr;
    int32_t (*yearRule)(const char*) = CommonYear;
    switch (settings.inputFormat) {
    case 0:
    case 1:
        if (settings.inputFormat == 0)
            yearRule = EraYear;
        if (noYear) {
            m = first;
            d = second;
        } else {
            y = first;
            m = second;
            d = third;
        }
        break;
    case 2:
        if (noYear) {
            d = first;
            m = second;
        } else if (!thirdEmpty) {
            d = first;
            m = second;
            y = third;
        } else {
            m = first;
            y = second;
        }
        break;
    case 3:
        if (noYear) {
            m = first;
            d = second;
        } else if (!thirdEmpty) {
            m = first;
            d = second;
            y = third;
        } else {
            m = first;
            y = second;
        }
        break;
    default:
        return 1;
    }

    settings.year = noYear ? 0 : yearRule(y);
    settings.yearLength = noYear ? 0 : TextLength(y);
    if (!noYear) {
        const int32_t n = settings.yearLength;
        if (!((n == 4 && settings.enableFourDigitYear) || (n == 2 && settings.enableTwoDigitYear)))
            return 1;
    }
    const int32_t monthLength = TextLength(m);
    if (!(monthLength == 2 || (monthLength == 1 && settings.enableSingleDigitMonthDate)))
        return 1;
    if (!CheckDayGroup(d, m, settings))
        return 1;
    if (ParseMonth(m, settings.month) != 0 || ParseDay(d, settings.day) != 0)
        return 1;

    const bool withDay = settings.enableWithDate
                         && IsValidDate(settings, settings.year, settings.month, settings.day);
    const bool withoutDay = !withDay && settings.enableWithoutDate && settings.day == 0
                            && IsValidMonthDate(settings, settings.year, settings.yearLength,
                                                settings.month);
    if (!withDay && !withoutDay)
        return 1;

    switch (settings.outputFormat) {
    case 0:
        return WriteIsoDate(settings);
    case 1:
        return WriteJisDate(settings);
    default:
        return 1;
    }
}

} // namespace Velmora::Ocr
