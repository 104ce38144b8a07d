/*
 * Runs specimen zones and altered copies of them through the three document classes and compares
 * the error codes in exact order, then tests the parsing rules on their own. Apart from the bounds
 * test, the document tests go through ParseLines, which sets the lines, parses and returns the
 * codes; getters called afterwards read the last parse of the same object. In the expected lists
 * the check digit codes 13 to 17 stand ahead of the field codes, and a wrong digit under the
 * composite brings 16 as well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MrzSpecimens.h"
#include "text/MrzCountryCodes.h"
#include "text/MrzRules.h"
#include "text/TravelDocument.h"

using namespace Velmora::Ocr::OcrMrzParser;

namespace {

using mrztest::kTd1;
using mrztest::kTd2;
using mrztest::kTd3;

// SetLine and Parse must return 0 even for a damaged zone: bad content shows up only in the error
// list. The codes keep the list's order, so callers compare the order too.
std::vector<int32_t> ParseLines(ITravelDocument& d, const std::vector<std::string>& lines)
{
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(d.SetLine(static_cast<int32_t>(i), lines[i].c_str(), static_cast<int32_t>(lines[i].size())), 0);
    EXPECT_EQ(d.Parse(), 0);
    MrzErrorList errors;
    d.GetErrors(errors);
    return std::vector<int32_t>(errors.codes, errors.codes + errors.count);
}

std::vector<std::string> Lines(const char* const* lines, int n)
{
    return std::vector<std::string>(lines, lines + n);
}

// A copy of the lines with the text at line, position (0-based) replaced.
std::vector<std::string> Altered(std::vector<std::string> lines, int line, int position, const char* text)
{
    // Overwrites as many characters as the text holds, so later fields keep their positions as
    // long as the text ends within the line. A text may span fields: "7413128" at 13 covers the
    // birth date and its check digit at 19.
    lines[static_cast<size_t>(line)].replace(static_cast<size_t>(position), std::strlen(text), text);
    return lines;
}

using Codes = std::vector<int32_t>;

} // namespace

TEST(TravelDocument, SpecimensPassEveryCheckDigit)
{
    Passport td3;
    TravelDocument1 td1;
    TravelDocument2 td2;
    // UTO (Utopia) is in no table: the issuing state and nationality are the only errors.
    EXPECT_EQ(ParseLines(td3, Lines(kTd3, 2)), (Codes{4, 5}));
    EXPECT_EQ(ParseLines(td1, Lines(kTd1, 3)), (Codes{4, 5}));
    EXPECT_EQ(ParseLines(td2, Lines(kTd2, 2)), (Codes{4, 5}));
    EXPECT_EQ(td3.GetKind(), 0);
    EXPECT_EQ(td1.GetKind(), 1);
    EXPECT_EQ(td2.GetKind(), 2);
    EXPECT_EQ(td1.GetLineCount(), 3);
    EXPECT_EQ(td2.GetLineLength(), 36);
    EXPECT_EQ(td1.GetOptionCount(), 2);
}

TEST(TravelDocument, PassportFields)
{
    Passport d;
    ParseLines(d, Lines(kTd3, 2));
    MrzCodeField code;
    d.GetDocType(code);
    EXPECT_STREQ(code.text, "P");
    EXPECT_TRUE(code.valid);
    d.GetIssuingState(code);
    EXPECT_STREQ(code.text, "UTO");
    EXPECT_FALSE(code.valid);
    MrzNameField name;
    d.GetName(name);
    EXPECT_STREQ(name.last, "ERIKSSON");
    EXPECT_STREQ(name.given, "ANNA MARIA");
    EXPECT_STREQ(name.raw, "ERIKSSON<<ANNA<MARIA");
    EXPECT_FALSE(name.truncated);
    EXPECT_TRUE(name.valid);
    MrzNumberField number;
    d.GetDocNumber(number);
    EXPECT_STREQ(number.text, "L898902C3");
    EXPECT_EQ(number.checkDigit, '6');
    EXPECT_TRUE(number.valid);
    EXPECT_FALSE(number.continued);
    MrzDateField date;
    d.GetBirthDate(date);
    EXPECT_STREQ(date.text, "740812");
    EXPECT_EQ(date.checkDigit, '2');
    EXPECT_TRUE(date.valid);
    d.GetExpiryDate(date);
    EXPECT_STREQ(date.text, "120415");
    EXPECT_EQ(date.checkDigit, '9');
    char sex[2];
    d.GetSex(sex);
    EXPECT_STREQ(sex, "F");
    MrzOptionField option;
    d.GetOption(option, 5);
    EXPECT_STREQ(option.text, "ZE184226B");
    EXPECT_EQ(option.checkDigit, '1');
    EXPECT_TRUE(option.valid);
    EXPECT_EQ(d.GetCompositeCheckDigit(), '0');
    EXPECT_STREQ(d.GetLine(1), kTd3[1]);
    EXPECT_STREQ(d.GetLine(2), "");
}

TEST(TravelDocument, AlteredPassports)
{
    // Positions in the second passport line: number 0, its check digit 9, nationality 10, birth
    // date 13, its digit 19, sex 20, expiry 21, its digit 27, personal number 28, its digit 42,
    // composite 43. Nationality and sex lie outside the composite, so altering them adds no 16.
    const std::vector<std::string> base = Lines(kTd3, 2);
    struct Case
    {
        const char* name;
        std::vector<std::string> lines;
        Codes codes;
    };
    // Month 13 keeps both check digits right: 741312 weighted 7, 3, 1 gives 88, hence 8, and the
    // birth part of the composite goes from 70 to 80, leaving its last digit alone. The all-filler
    // personal number passes its own check because a filler counts 0, but the composite sum falls
    // from 880 to 478, which its filler no longer matches. The all-filler number escapes 13 in the
    // same way, yet still gets 3.
    const Case cases[] = {
        {"wrong document number check digit", Altered(base, 1, 9, "7"), {13, 16, 4, 5}},
        {"wrong birth check digit", Altered(base, 1, 19, "3"), {14, 16, 4, 5}},
        {"wrong expiry check digit", Altered(base, 1, 27, "0"), {15, 16, 4, 5}},
        {"wrong personal number check digit", Altered(base, 1, 42, "2"), {17, 16, 4, 5}},
        {"wrong composite", Altered(base, 1, 43, "1"), {16, 4, 5}},
        {"known countries", Altered(Altered(base, 0, 2, "NLD"), 1, 10, "NLD"), {}},
        {"known state, unknown nationality", Altered(Altered(base, 0, 2, "NLD"), 1, 10, "XKX"), {5}},
        {"D<< is Germany", Altered(Altered(base, 0, 2, "D<<"), 1, 10, "D<<"), {}},
        {"month 13 with its check digits", Altered(base, 1, 13, "7413128"), {4, 5, 6}},
        {"sex X", Altered(base, 1, 20, "X"), {4, 5, 9}},
        {"sex <", Altered(base, 1, 20, "<"), {4, 5}},
        {"not a passport", Altered(base, 0, 0, "I"), {2, 4, 5}},
        {"passport subtype", Altered(base, 0, 1, "D"), {4, 5}},
        {"name with a digit first", Altered(base, 0, 5, "1"), {4, 5, 8}},
        {"lower case in the number", Altered(base, 1, 0, "l"), {13, 16, 3, 4, 5}},
        {"all-filler personal number", Altered(base, 1, 28, "<<<<<<<<<<<<<<<<"), {16, 4, 5}},
        {"all-filler number", Altered(base, 1, 0, "<<<<<<<<<0"), {16, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Passport d;
        EXPECT_EQ(ParseLines(d, c.lines), c.codes);
    }
    Passport d;
    ParseLines(d, Altered(Altered(base, 0, 2, "D<<"), 1, 10, "D<<"));
    MrzCodeField code;
    d.GetNationality(code);
    // The text loses its fillers although the country table knows Germany only as "D<<"; a plain
    // "D" is refused there.
    EXPECT_STREQ(code.text, "D");
    EXPECT_TRUE(code.valid);
}

TEST(TravelDocument, CardsAndContinuedNumbers)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> lines;
        Codes codes;
        const char* number;
        char checkDigit;
        // True whenever a filler stands in the check digit's place, even if no more of the number
        // follows.
        bool continued;
    };
    const std::vector<std::string> td1 = Lines(kTd1, 3);
    // In the continued case the filler at 14 sends the number on to 15: 3456 joins the first nine
    // characters and the 7 after it is the check digit. D231458903456 sums to 287, hence 7; the
    // filler takes no weight. The composite sum becomes 400, so its digit must be 0. With nothing
    // to continue that sum is 327, hence the 7, and only the number is refused.
    const Case cases[] = {
        {"specimen", td1, {4, 5}, "D23145890", '7', false},
        {"continued into the optional data",
         Altered(Altered(td1, 0, 14, "<34567"), 1, 29, "0"), {4, 5}, "D231458903456", '7', true},
        {"continued with nothing to continue",
         Altered(Altered(td1, 0, 14, "<"), 1, 29, "7"), {13, 3, 4, 5}, "D23145890", '<', true},
        {"wrong number check digit", Altered(td1, 0, 14, "8"), {13, 16, 4, 5}, "D23145890", '8', false},
        {"AC accepted on a card", Altered(td1, 0, 0, "AC"), {4, 5}, "D23145890", '7', false},
        {"visa refused", Altered(td1, 0, 0, "IV"), {2, 4, 5}, "D23145890", '7', false},
        {"bad first optional data", Altered(td1, 0, 16, "a"), {16, 4, 5, 11}, "D23145890", '7', false},
        {"bad second optional data", Altered(td1, 1, 20, "#"), {16, 4, 5, 12}, "D23145890", '7', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TravelDocument1 d;
        EXPECT_EQ(ParseLines(d, c.lines), c.codes);
        MrzNumberField number;
        d.GetDocNumber(number);
        EXPECT_STREQ(number.text, c.number);
        EXPECT_EQ(number.checkDigit, c.checkDigit);
        EXPECT_EQ(number.continued, c.continued);
    }

    // In the 30 February case below, 740230 sums to 84, hence its 4, and the composite to 352,
    // hence the 2 at position 35.
    const std::vector<std::string> td2 = Lines(kTd2, 2);
    // One object serves all these parses, so each must start with an empty error list. "AC" is
    // refused here though the three-line card accepts it.
    TravelDocument2 d;
    EXPECT_EQ(ParseLines(d, Altered(td2, 0, 0, "AC")), (Codes{2, 4, 5}));
    EXPECT_EQ(ParseLines(d, Altered(td2, 0, 0, "IP")), (Codes{2, 4, 5}));
    EXPECT_EQ(ParseLines(d, Altered(td2, 0, 0, "C<")), (Codes{4, 5}));
    // 30 February with correct check digits: only the date rule refuses it.
    EXPECT_EQ(ParseLines(d, Altered(Altered(td2, 1, 13, "7402304"), 1, 35, "2")), (Codes{4, 5, 6}));
    EXPECT_EQ(ParseLines(d, Altered(td2, 1, 30, "?")), (Codes{16, 4, 5, 11}));
    MrzOptionField option;
    d.GetOption(option, 1);
    // Optional data on this card has no check digit of its own, so the field holds NUL; the bad
    // character shows as 11 and through the composite as 16.
    EXPECT_EQ(option.checkDigit, '\0');
    EXPECT_FALSE(option.valid);
}

TEST(TravelDocument, ErrorListHoldsNineCodesAndTheFullMark)
{
    Passport d;
    // A '#' counts -1, so nine of them sum to -33, and remainder -3 does not match the '#' in the
    // check digit's place. The five check digit codes and 2 to 5 fill nine places, 18 takes the
    // tenth, and further codes are dropped.
    const Codes codes = ParseLines(d, {"1" + std::string(43, '#'), std::string(44, '#')});
    EXPECT_EQ(codes, (Codes{13, 14, 15, 17, 16, 2, 3, 4, 5, 18}));

    d.SetOption1(false);
    EXPECT_EQ(ParseLines(d, Lines(kTd3, 2)), (Codes{1, 4, 5}));

    // Of the twelve codes offered, 2 to 10 fill indexes 0 to 8, 11 leaves the mark 18 in the last
    // place, and 12 and 13 change nothing.
    MrzErrorList list;
    for (int32_t code = 2; code < 14; ++code)
        list.Add(code);
    EXPECT_EQ(list.count, 10);
    EXPECT_EQ(list.codes[8], 10);
    EXPECT_EQ(list.codes[9], 18);
}

TEST(TravelDocument, SetLineBounds)
{
    Passport d;
    EXPECT_EQ(d.SetLine(2, kTd3[0], 44), 1);
    EXPECT_EQ(d.SetLine(-1, kTd3[0], 44), 1);
    EXPECT_EQ(d.SetLine(0, kTd3[0], 45), 1);
    // Here all 45 characters are real, whereas the 45 above counted the terminator; the length
    // alone decides.
    const std::string tooLong = std::string(kTd3[0]) + "<";
    EXPECT_EQ(d.SetLine(0, tooLong.c_str(), 45), 1);
    EXPECT_EQ(d.SetLine(0, kTd3[0], 44), 0);
    EXPECT_EQ(d.SetLine(0, "P<", 2), 0); // a short line leaves nothing of the old one
    MrzNameField name;
    d.GetName(name);
    EXPECT_STREQ(name.raw, "");
}

TEST(MrzRules, CheckDigits)
{
    struct Case
    {
        const char* text;
        char checkDigit;
        bool correct;
    };
    // Weights run 7, 3, 1 and repeat: 740812 gives 49+12+0+56+3+2 = 122, hence 2. The check
    // character is compared by value, so '<' matches a sum ending in 0. The remainder keeps the
    // sign of a negative sum, which decides the '#' cases.
    const Case cases[] = {
        {"L898902C3", '6', true}, {"740812", '2', true}, {"120415", '9', true},
        {"ZE184226B<<<<<", '1', true}, {"<<<<<<", '<', true}, {"000000", '0', true},
        {"740812", '3', false}, {"1", '7', true},
        {"#", '#', false},  // -7: remainder -7
        {"<<#", '#', true}, // -1 * 1: remainder -1 equals the value of '#'
    };
    for (const Case& c : cases) {
        MrzCheckSum sum;
        AddCheckDigitSpan(sum, c.text, static_cast<int32_t>(std::strlen(c.text)));
        EXPECT_EQ(CheckDigitMatches(sum, c.checkDigit), c.correct) << c.text;
    }
    EXPECT_EQ(MrzCharValue('Z'), 35);
    EXPECT_EQ(MrzCharValue('a'), -1);
}

TEST(MrzRules, DatesNamesAndTrimming)
{
    // The second argument is the check digit, which is not verified here: 991231 sums to 115 and
    // would need 5, yet '0' passes while a filler is refused. Year 00 counts as a leap year.
    EXPECT_TRUE(IsValidMrzDate("000229", '0'));
    EXPECT_FALSE(IsValidMrzDate("010229", '0'));
    EXPECT_FALSE(IsValidMrzDate("001301", '0'));
    EXPECT_FALSE(IsValidMrzDate("000100", '0'));
    EXPECT_TRUE(IsValidMrzDate("991231", '0'));
    EXPECT_FALSE(IsValidMrzDate("991231", '<'));
    EXPECT_FALSE(IsValidMrzDate("9912<1", '0'));

    struct NameCase
    {
        std::string field;
        const char* last;
        const char* given;
        // Set when the name fills the field to its last character, leaving no filler at the end.
        bool truncated;
        bool valid;
    };
    const std::string full(39, 'A');
    // The first double filler splits last name from given names, and each later filler becomes a
    // space. A third filler in a row therefore leaves a leading space in " DEF", and a second
    // double one leaves two spaces in "B  C"; both make the name invalid. A last name alone is
    // valid.
    const NameCase names[] = {
        {"ABCD<<EFG<HIJ" + std::string(26, '<'), "ABCD", "EFG HIJ", false, true},
        {full, full.c_str(), "", true, true},
        {"ABC<<<DEF" + std::string(30, '<'), "ABC", " DEF", false, false},
        {"ABC<DEF" + std::string(32, '<'), "ABC DEF", "", false, true},
        {"<ABC" + std::string(35, '<'), " ABC", "", false, false},
        {std::string(39, '<'), "", "", false, false},
        {"A<<B<<C" + std::string(32, '<'), "A", "B  C", false, false},
    };
    for (const NameCase& c : names) {
        MrzNameField name;
        ParseMrzName(c.field.c_str(), 39, name);
        EXPECT_STREQ(name.last, c.last) << c.field;
        EXPECT_STREQ(name.given, c.given) << c.field;
        EXPECT_EQ(name.truncated, c.truncated) << c.field;
        EXPECT_EQ(name.valid, c.valid) << c.field;
    }

    // Trimming cuts the buffer in place and returns the new length, so it needs a writable array.
    char text[8] = "AB<<<<<";
    EXPECT_EQ(TrimTrailingFiller(text, 7), 2);
    EXPECT_STREQ(text, "AB");
    char fillers[4] = "<<<";
    EXPECT_EQ(TrimTrailingFiller(fillers, 3), 0);
}

TEST(MrzRules, CountryCodeTable)
{
    const char* known[] = {"NLD", "DEU", "BES", "CUW", "SSD", "SXM", "ALA", "ZWE", "AFG", "D<<",
                           "GBD", "UNO", "XXX", "XOM"};
    for (const char* code : known)
        EXPECT_TRUE(IsKnownCountryCode(code)) << code;
    // A code must be three upper-case characters, fillers included. The former codes ANT, YUG, SCG
    // and ZAR are refused as well.
    const char* unknown[] = {"UTO", "XKX", "ANT", "D", "D<", "EUE", "nld", "NL<", "YUG", "SCG", "ZAR"};
    for (const char* code : unknown)
        EXPECT_FALSE(IsKnownCountryCode(code)) << code;
    EXPECT_FALSE(IsKnownCountryCode(nullptr));
}
