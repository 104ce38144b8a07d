/*
 * Makes up the texts printed on sample labels: dates, digit strings with mod 11 check digits,
 * machine-readable zones and voucher codes. Random values come from the generator the caller
 * passes in and no other state is kept, so the number and order of draws decide the output. Makers
 * build the payload first and append the check digit computed over it, since each digit depends on
 * characters already fixed.
 */
#include "tools/labelgen/LabelContent.h"

#include <cstdio>

namespace labelgen {

namespace {

// The month must be 1 to 12 because it indexes the table directly. Century years are leap only
// when divisible by 400: 2000 has a 29 February, 2100 does not.
int32_t DaysInMonth(int32_t y, int32_t m) {
    static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

// Keeps the last two digits, zero-padded, so it serves years as well as months and days: 2031
// gives "31" and 2005 gives "05".
std::string Two(int32_t v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", int(v % 100));
    return b;
}

}  // namespace

DateText MakeDate(Random& random, DateOrder order, DateSeparator separator, int32_t yearDigits, bool withDay) {
    DateText d;
    d.year = random.Between(2024, 2039);
    d.month = random.Between(1, 12);
    // Drawn after year and month, which bound it. Day 0 means the date has none, and then no
    // random number is used up.
    d.day = withDay ? random.Between(1, DaysInMonth(d.year, d.month)) : 0;
    d.yearDigits = yearDigits;
    // The year, month and day marks fix the order, so the requested one is overridden.
    d.order = separator == DateSeparator::Marks ? DateOrder::YMD : order;
    d.separator = separator;
    // Must come last, as PrintDate reads the fields set above.
    d.printed = PrintDate(d);
    return d;
}

std::string PrintDate(const DateText& d) {
    const std::string year = d.yearDigits == 2 ? Two(d.year) : std::to_string(d.year);
    const std::string month = Two(d.month);
    const std::string day = d.day > 0 ? Two(d.day) : std::string();
    if (d.separator == DateSeparator::Marks) {
        std::string s = year + "\xE5\xB9\xB4" + month + "\xE6\x9C\x88";  // 年, 月
        if (!day.empty()) s += day + "\xE6\x97\xA5";                     // 日
        return s;
    }
    const char* sep = d.separator == DateSeparator::Period   ? "."
                      : d.separator == DateSeparator::Slash  ? "/"
                      : d.separator == DateSeparator::Hyphen ? "-"
                      : d.separator == DateSeparator::Space  ? " "
                                                             : "";
    std::vector<std::string> fields;
    switch (d.order) {
        case DateOrder::YMD: fields = {year, month, day}; break;
        case DateOrder::DMY: fields = {day, month, year}; break;
        case DateOrder::MDY: fields = {month, day, year}; break;
    }
    std::string s;
    for (const std::string& f : fields) {
        // A missing day is skipped before the separator is added, so DMY with slashes gives
        // "04/2031" and not "/04/2031".
        if (f.empty()) continue;
        if (!s.empty()) s += sep;
        s += f;
    }
    return s;
}

// Weights run 2 to 7 from the right and repeat; characters other than digits are skipped without
// using up a weight. For "1234" the sum is 4*2 + 3*3 + 2*4 + 1*5 = 30, the remainder 8 and the
// digit 3.
char CheckDigitMod11(const std::string& text, int32_t variant) {
    int32_t s = 0, k = 0;
    for (size_t i = text.size(); i-- > 0;) {
        if (text[i] < '0' || text[i] > '9') continue;
        s += (text[i] - '0') * (2 + k % 6);
        ++k;
    }
    const int32_t r = s % 11;
    // The variants differ only at remainder 0, which gives 1 here and 0 below. Remainder 1 would
    // give 10, which is no single digit, so both print 0.
    if (variant == 1) return char('0' + (r == 0 ? 1 : r == 1 ? 0 : 11 - r));
    return char('0' + (r <= 1 ? 0 : 11 - r));
}

// Needs at least eleven characters, the first eleven all digits, as none is checked.
char MyNumberCheckDigit(const std::string& eleven) {
    // Digit n counted from the right of the eleven (n = 1..11) weighs n + 1 up to 6, n - 5 after.
    int32_t s = 0;
    for (int32_t n = 1; n <= 11; ++n) {
        const int32_t p = eleven[size_t(11 - n)] - '0';
        s += p * (n <= 6 ? n + 1 : n - 5);
    }
    const int32_t r = s % 11;
    return char('0' + (r <= 1 ? 0 : 11 - r));
}

std::string MakeMyNumber(Random& random) {
    std::string s;
    for (int i = 0; i < 11; ++i) s.push_back(char('0' + random.Between(i == 0 ? 1 : 0, 9)));
    s.push_back(MyNumberCheckDigit(s));
    return s;
}

// Digits count as themselves, A to Z as 10 to 35 and the filler as 0. For "AB2" the sum is 10*7 +
// 11*3 + 2*1 = 105, so the digit is 5.
char MrzCheckDigit(const std::string& field) {
    static constexpr int32_t kWeights[3] = {7, 3, 1};
    int32_t s = 0;
    for (size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        const int32_t v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : 0;
        s += v * kWeights[i % 3];
    }
    return char('0' + s % 10);
}

namespace {

std::string Pad(std::string s, size_t n) {
    // Cutting first keeps the unsigned subtraction below from wrapping round.
    if (s.size() > n) s.resize(n);
    s.append(n - s.size(), '<');
    return s;
}

// The alphabet must not be empty, since indexes are drawn from 0 to its size minus 1.
std::string RandomFrom(Random& random, const std::string& alphabet, int32_t n) {
    std::string s;
    for (int32_t i = 0; i < n; ++i) s.push_back(alphabet[size_t(random.Between(0, int32_t(alphabet.size()) - 1))]);
    return s;
}

std::string MrzDate(Random& random, int32_t fromYear, int32_t toYear) {
    const int32_t y = random.Between(fromYear, toYear);
    const int32_t m = random.Between(1, 12);
    return Two(y) + Two(m) + Two(random.Between(1, DaysInMonth(y, m)));
}

}  // namespace

// Type 1 gives three lines of 30 characters, type 2 two of 36 and any other value two of 44. The
// composite digits cut fields out by fixed offsets, so a change of field width must be carried
// into them.
std::vector<std::string> MakeMrz(Random& random, int32_t type, char sex) {
    static const char* kCountries[] = {"JPN", "DEU", "FRA", "NLD", "CAN", "AUS", "ITA", "ESP"};
    static const char* kSurnames[] = {"TANAKA", "ERIKSSON", "MARTIN", "VAN<DER<BERG", "OKAFOR", "SILVA"};
    static const char* kGiven[] = {"HANAKO", "ANNA<MARIA", "PIERRE", "JAN", "CHIDI", "LUCAS<MIGUEL"};
    // The upper bounds here and below must follow the table sizes.
    const std::string country = kCountries[random.Between(0, 7)];
    const std::string nationality = kCountries[random.Between(0, 7)];
    const std::string name = std::string(kSurnames[random.Between(0, 5)]) + "<<" + kGiven[random.Between(0, 5)];
    const std::string number = RandomFrom(random, "ABCDEFGHJKLMNPRSTUVWXYZ", 2) +
                               RandomFrom(random, "0123456789", 7);
    const std::string birth = MrzDate(random, 1950, 2005);
    const std::string expiry = MrzDate(random, 2027, 2035);
    const std::string s(1, sex);
    if (type == 1) {
        const std::string optional1 = Pad("", 15);
        const std::string line1 = "I<" + country + number + MrzCheckDigit(number) + optional1;
        const std::string optional2 = Pad("", 11);
        std::string line2 = birth + MrzCheckDigit(birth) + s + expiry + MrzCheckDigit(expiry) + nationality + optional2;
        const std::string composite = line1.substr(5, 25) + line2.substr(0, 7) + line2.substr(8, 7) + line2.substr(18, 11);
        line2 += MrzCheckDigit(composite);
        return {line1, line2, Pad(name, 30)};
    }
    const int32_t width = type == 2 ? 36 : 44;
    const std::string line1 = Pad((type == 2 ? "I<" : "P<") + country + name, size_t(width));
    std::string line2 = number + MrzCheckDigit(number) + nationality + birth + MrzCheckDigit(birth) + s + expiry +
                        MrzCheckDigit(expiry);
    if (type == 2) {
        line2 += Pad("", 7);
        line2 += MrzCheckDigit(line2.substr(0, 10) + line2.substr(13, 7) + line2.substr(21, 14));
    } else {
        const std::string personal = Pad("", 14);
        line2 += personal + MrzCheckDigit(personal);
        // The last slice is 22 long: expiry with its digit (7) plus the personal field with its
        // own (15).
        line2 += MrzCheckDigit(line2.substr(0, 10) + line2.substr(13, 7) + line2.substr(21, 22));
    }
    return {line1, line2};
}

// The length counts the check digit but not the hyphens. Letters in the body do not affect that
// digit, as CheckDigitMod11 skips them.
std::string MakeVoucher(Random& random, int32_t length, const std::string& alphabet, bool checkDigit,
                        int32_t groupLength) {
    std::string body = RandomFrom(random, alphabet, checkDigit ? length - 1 : length);
    if (checkDigit) body.push_back(CheckDigitMod11(body, 0));
    // Leaving here also keeps a zero group length out of the modulo below.
    if (groupLength <= 0) return body;
    std::string grouped;
    for (size_t i = 0; i < body.size(); ++i) {
        // The hyphen goes before a character, so none trails: ten characters in groups of 4 split
        // as 4-4-2.
        if (i > 0 && i % size_t(groupLength) == 0) grouped.push_back('-');
        grouped.push_back(body[i]);
    }
    return grouped;
}

}  // namespace labelgen
