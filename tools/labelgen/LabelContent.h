// What a synthetic label says: dates in their printed forms, vouchers with check digits, My
// Numbers, machine-readable zones with valid check digits, generic strings and several rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/labelgen/LabelRender.h"

namespace labelgen {

// The date orders a label may print: year-month-day, day-month-year, month-day-year.
enum class DateOrder { YMD, DMY, MDY };

// How the fields of a printed date are separated. Marks prints the year, month and day marks
// (年 月 日) after their fields, which only the year-month-day order uses.
enum class DateSeparator { Period, Slash, Hyphen, Space, None, Marks };

struct DateText {
    int32_t year = 0, month = 0, day = 0;  // day 0: a date without its day
    int32_t yearDigits = 4;                // 2 or 4
    DateOrder order = DateOrder::YMD;
    DateSeparator separator = DateSeparator::Period;
    std::string printed;  // UTF-8
};
DateText MakeDate(Random& random, DateOrder order, DateSeparator separator, int32_t yearDigits, bool withDay);
std::string PrintDate(const DateText& d);

// The mod 11 check digit over the digits of text (weights 2..7 from the right, non-digits
// skipped); variant 0 gives 0 for remainders 0 and 1, variant 1 gives 1 for 0 and 0 for 1.
char CheckDigitMod11(const std::string& digitsLeftOfCheck, int32_t variant);

// The twelve-digit My Number: eleven digits and its check digit.
std::string MakeMyNumber(Random& random);
char MyNumberCheckDigit(const std::string& elevenDigits);

// The ICAO 9303 check digit (weights 7, 3, 1; '<' counts 0, letters 10..35).
char MrzCheckDigit(const std::string& field);

// A machine-readable zone of 3 lines of 30 (TD1), 2 of 36 (TD2) or 2 of 44 (TD3), with valid check
// digits; sex is 'M', 'F' or '<'.
std::vector<std::string> MakeMrz(Random& random, int32_t type, char sex);

// A voucher or serial number of the given length from the alphabet, optionally ending with the
// mod 11 check digit (variant 0) over its digits, optionally cut into groups by hyphens.
std::string MakeVoucher(Random& random, int32_t length, const std::string& alphabet, bool checkDigit,
                        int32_t groupLength);

}  // namespace labelgen
