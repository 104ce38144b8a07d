#include "text/MrzRules.h"

namespace Velmora::Ocr::OcrMrzParser {

/*
 * MrzCharValue: '0'..'9' are 0..9, 'A'..'Z' 10..35, the filler '<' 0, any other character -1.
 */
int32_t MrzCharValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return c == '<' ? 0 : -1;
}

void AddCheckDigitChar(MrzCheckSum& sum, char c)
{
    static constexpr int32_t kWeights[3] = {7, 3, 1};
    sum.sum += MrzCharValue(c) * kWeights[sum.position % 3];
    sum.position = (sum.position + 1) % 3;
}

void AddCheckDigitSpan(MrzCheckSum& sum, const char* text, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        AddCheckDigitChar(sum, text[i]);
}

/*
 * CheckDigitMatches: true when the sum's remainder modulo 10, with the sign of the sum, equals the
 * value of the check-digit character (so '<' matches a remainder of 0).
 */
bool CheckDigitMatches(const MrzCheckSum& sum, char checkDigit)
{
    return sum.sum % 10 == MrzCharValue(checkDigit);
}

bool IsMrzChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '<';
}

bool IsMrzDigit(char c)
{
    return c >= '0' && c <= '9';
}

/*
 * TrimTrailingFiller: cuts the text of length n before the run of '<' that ends it and returns
 * the remaining length (0 for a text of fillers only). The text is terminated there.
 */
int32_t TrimTrailingFiller(char* text, int32_t n)
{
    while (n > 0 && text[n - 1] == '<')
        --n;
    text[n] = '\0';
    return n;
}

/*
 * IsValidMrzDate: six digits YYMMDD and a digit check digit, month 1..12, day 1 up to the month's
 * length; February has 29 days in every year whose two digits divide by 4 (00 included).
 */
bool IsValidMrzDate(const char* date, char checkDigit)
{
    for (int32_t i = 0; i < 6; ++i)
        if (!IsMrzDigit(date[i]))
            return false;
    if (!IsMrzDigit(checkDigit))
        return false;
    const int32_t year = (date[0] - '0') * 10 + (date[1] - '0');
    const int32_t month = (date[2] - '0') * 10 + (date[3] - '0');
    const int32_t day = (date[4] - '0') * 10 + (date[5] - '0');
    if (month < 1 || month > 12)
        return false;
    static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int32_t last = kDays[month - 1];
    if (month == 2 && year % 4 == 0)
        last = 29;
    return day >= 1 && day <= last;
}

namespace {

// Copies n characters with every filler turned into a space.
void CopyWithSpaces(char* destination, const char* source, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        destination[i] = source[i] == '<' ? ' ' : source[i];
    destination[n] = '\0';
}

} // namespace

/*
 * ParseMrzName
 *   field, n: the name field (n at most 39 characters)
 *   out: the raw name (trailing fillers removed), the last name (before the first "<<") and the
 *   given names (after it) with fillers as spaces; truncated when the name fills the field; valid
 *   when it starts with a letter and "<<" starts at no more than one position.
 */
void ParseMrzName(const char* field, int32_t n, MrzNameField& out)
{
    out = MrzNameField();
    if (n < 0)
        n = 0;
    if (n > static_cast<int32_t>(sizeof(out.raw)) - 1)
        n = sizeof(out.raw) - 1;
    for (int32_t i = 0; i < n; ++i)
        out.raw[i] = field[i];
    const int32_t m = TrimTrailingFiller(out.raw, n);
    out.truncated = m == n;

    int32_t doubles = 0;
    int32_t split = -1;
    for (int32_t i = 0; i + 1 < m; ++i)
        if (out.raw[i] == '<' && out.raw[i + 1] == '<') {
            ++doubles;
            if (split < 0)
                split = i;
        }
    out.valid = m > 0 && out.raw[0] >= 'A' && out.raw[0] <= 'Z' && doubles <= 1;

    int32_t lastLength = split < 0 ? m : split;
    while (lastLength > 0 && out.raw[lastLength - 1] == '<')
        --lastLength;
    CopyWithSpaces(out.last, out.raw, lastLength);
    if (split >= 0)
        CopyWithSpaces(out.given, out.raw + split + 2, m - split - 2);
}

} // namespace Velmora::Ocr::OcrMrzParser
