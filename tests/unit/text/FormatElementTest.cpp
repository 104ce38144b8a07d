/*
 * Checks the format language of OCR fields: a text such as "dd2Ddd" is parsed into positions, rows
 * and gaps, and then tested against recognised characters. SetFormat has to succeed before the
 * queries mean anything, and one element can be parsed again with a new format. Group positions
 * also need a group set, and a replaceable judge decides which characters a position takes.
 * Parsing and character tests answer 0 for yes and 1 for no.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "text/JudgeForMrz.h"
#include "text/OcrFormatElement.h"
#include "text/OcrGroupSet.h"

using namespace Velmora::Ocr;
using Velmora::Menu::OcrGroupSet;

namespace {

int32_t Parse(OcrFormatElement& e, const char* text)
{
    return e.SetFormat(text, static_cast<int32_t>(std::strlen(text)));
}

// There is one entry more than positions: entry i is the gap before position i, and the last is
// the gap after the final position.
std::vector<int> Entries(const OcrFormatElement& e)
{
    return std::vector<int>(e.gaps.entries, e.gaps.entries + e.gaps.count);
}

int32_t Fits(const OcrFormatElement& e, const std::string& text)
{
    return e.Fits(text.data(), static_cast<int32_t>(text.size()));
}

} // namespace

// An entry is 0x40 where no gap stands. Otherwise its low half counts the gap codes in the run:
// one 2D before a position counts 1, and "2D2D" gives 0x12. Other hex pairs are literal characters
// and take a position, as "4E" does. The row separator r takes a position too, so "dddrddd" has 7.
// A group uses exactly two hex digits, which is why "g0Add" is one group and two digits.
TEST(FormatElement, ParsesPositionsRowsAndGaps)
{
    struct Case
    {
        const char* format;
        int32_t positions;
        int32_t rows;
        std::vector<int> gaps;
    };
    const Case cases[] = {
        {"dddd20dddd20dddd", 12, 1,
         {0x40, 0x40, 0x40, 0x40, 0x01, 0x40, 0x40, 0x40, 0x01, 0x40, 0x40, 0x40, 0x40}},
        {"20dd", 2, 1, {0x01, 0x40, 0x40}},
        {"dd2E", 2, 1, {0x40, 0x40, 0x31}},
        {"d2D2Dd", 2, 1, {0x40, 0x12, 0x40}},
        {"d2D20d", 2, 1, {0x40, 0x02, 0x40}},
        {"d5Fd", 2, 1, {0x40, 0x21, 0x40}},
        {"4E", 1, 1, {0x40, 0x40}},
        {"llldddd3C3C3C3C3Cdddd23", 17, 1, std::vector<int>(18, 0x40)},
        {"dddrddd", 7, 2, std::vector<int>(8, 0x40)},
        {"g0Add", 3, 1, {0x40, 0x40, 0x40, 0x40}},
        {"gA0", 1, 1, {0x40, 0x40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        OcrFormatElement e;
        ASSERT_EQ(Parse(e, c.format), 0);
        EXPECT_EQ(e.positions, c.positions);
        EXPECT_EQ(e.rows, c.rows);
        EXPECT_EQ(Entries(e), c.gaps);
        EXPECT_STREQ(e.source, c.format);
    }
}

// The count has only the low half of the entry: 17 codes leave 17 mod 16 = 1, and the kind in the
// high half must not be touched by the overflow.
TEST(FormatElement, GapRunsCountModulo16)
{
    std::string format = "d";
    for (int i = 0; i < 17; ++i)
        format += "2D";
    format += "d";
    OcrFormatElement e;
    ASSERT_EQ(Parse(e, format.c_str()), 0);
    EXPECT_EQ(e.gaps.entries[1], 0x11);
}

TEST(FormatElement, RefusesMalformedTexts)
{
    const char* bad[] = {
        "",      // no position
        "2D",    // a gap only
        "2d",    // lower-case hex digits
        "3g12",  // a lone hex digit before a group
        "ddx",   // a letter outside the grammar
        "ddG",   // upper-case letters beyond F
        "d#",    // punctuation
        "ddd3",  // a lone hex digit at the end
        "g1",    // a group without two hex digits
        "gZZ",   // a group of non-hex digits
        "dd\x01",
    };
    for (const char* text : bad) {
        OcrFormatElement e;
        EXPECT_EQ(Parse(e, text), 1) << text;
    }
    OcrFormatElement e;
    // The given length is not trusted alone: null, a text that ends before its length and a
    // negative length are refused.
    EXPECT_EQ(e.SetFormat(nullptr, 3), 1);
    EXPECT_EQ(e.SetFormat("ddd", 4), 1); // shorter than its length
    EXPECT_EQ(e.SetFormat("ddd", -1), 1);
}

TEST(FormatElement, LimitsOfLength)
{
    OcrFormatElement e;
    // 50 positions are the limit, and they fill 51 gap entries.
    EXPECT_EQ(Parse(e, std::string(50, 'd').c_str()), 0);
    EXPECT_EQ(e.positions, 50);
    EXPECT_EQ(e.gaps.count, 51);
    EXPECT_EQ(Parse(e, std::string(51, 'd').c_str()), 1);
    // 150 characters of literal codes are 75 positions: refused without writing past 51 entries.
    std::string codes;
    for (int i = 0; i < 75; ++i)
        codes += "41";
    EXPECT_EQ(Parse(e, codes.c_str()), 1);
    // Here the text length of 151 is also beyond the 150 characters allowed.
    EXPECT_EQ(Parse(e, std::string(151, 'd').c_str()), 1);
    // 25 positions behind 125 characters of gaps: the longest text still taken.
    std::string gaps(100, ' ');
    // Writes the gap code "20" fifty times, which takes 100 characters but no position.
    for (int i = 0; i < 50; ++i)
        gaps[2 * i] = '2', gaps[2 * i + 1] = '0';
    // Both limits are met exactly: 100 characters of gaps and 50 positions make 150.
    const std::string longest = gaps + std::string(50, 'd');
    ASSERT_EQ(longest.size(), 150u);
    EXPECT_EQ(Parse(e, longest.c_str()), 0);
    EXPECT_EQ(e.gaps.entries[0], 0x02); // 50 spaces count 50 mod 16
}

// Gaps are layout and not characters, so "dd2Ddd" fits "1234", while "12-34" has five characters
// for four positions. The separator r is matched by a newline in the text. A null in the last
// column means that no failing text is tried.
TEST(FormatElement, PositionTests)
{
    struct Case
    {
        const char* format;
        const char* fits;
        const char* fails;
    };
    const Case cases[] = {
        {"d", "7", "A"},        {"l", "Q", "q"},     {"m", "q", "Q"},
        {"a", "Q", "q"},        {"a", "5", "-"},     {"e", "~", nullptr},
        {"4E", "N", "M"},       {"r", "\n", "r"},    {"dddrddd", "123\n456", "123456"},
        {"dd2Ddd", "1234", "12-34"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        OcrFormatElement e;
        ASSERT_EQ(Parse(e, c.format), 0);
        EXPECT_EQ(Fits(e, c.fits), 0);
        if (c.fails) {
            EXPECT_EQ(Fits(e, c.fails), 1);
        }
    }
}

// Such a code parses as a position, but no byte value may match it, including 0x81 itself.
TEST(FormatElement, LiteralCodesAbove7FAllowNothing)
{
    OcrFormatElement e;
    ASSERT_EQ(Parse(e, "81"), 0);
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(e.CheckCharAt(static_cast<char>(c), 0), 1) << c;
}

// Groups are numbered in the order they were added, and each is a list of 4-bit values with the
// highest bit first. In the second group 0x8 sets index 0, and 0x2 in the third value sets index 8
// + 2 = 10.
TEST(FormatElement, GroupPositions)
{
    OcrGroupSet groups;
    const uint8_t digits[] = {0xF, 0xF, 0xC}; // indices 0..9
    ASSERT_EQ(groups.AddGroup(digits, 3), 0);
    const uint8_t zeroAndA[] = {0x8, 0x0, 0x2}; // indices 0 and 10: '0' and 'A'
    ASSERT_EQ(groups.AddGroup(zeroAndA, 3), 0);

    OcrFormatElement e;
    e.SetGroupSet(&groups);
    ASSERT_EQ(Parse(e, "g00g01"), 0);
    EXPECT_EQ(Fits(e, "5A"), 0);
    EXPECT_EQ(Fits(e, "50"), 0);
    EXPECT_EQ(Fits(e, "A0"), 1);
    EXPECT_EQ(Fits(e, "5B"), 1);
    // A character outside the index table is in no group, though the lookup answers index 0.
    EXPECT_EQ(Fits(e, "5%"), 1);
    EXPECT_EQ(Fits(e, "%0"), 1);

    ASSERT_EQ(Parse(e, "g02"), 0); // a group not held
    EXPECT_EQ(Fits(e, "0"), 1);
    ASSERT_EQ(Parse(e, "gA0"), 0); // beyond any group set
    EXPECT_EQ(Fits(e, "0"), 1);

    // Without a group set the format still parses, but its group position refuses every character
    // tried here.
    OcrFormatElement noGroups;
    ASSERT_EQ(Parse(noGroups, "g00"), 0);
    for (char c : std::string("05A<"))
        EXPECT_EQ(noGroups.CheckCharAt(c, 0), 1) << c;
}

// The flag is true only if each position can hold nothing but digits. A literal 30 is '0' and
// passes; a literal 41, a row separator, a letter group and a group that is not held do not. A
// malformed text gives 0 positions and false.
TEST(FormatElement, DigitOnlyReport)
{
    OcrGroupSet groups;
    const uint8_t digits[] = {0xF, 0xF, 0xC};
    groups.AddGroup(digits, 3);
    const uint8_t letters[] = {0x0, 0x0, 0x3};
    groups.AddGroup(letters, 3);
    struct Case
    {
        const char* tokens;
        int32_t positions;
        bool digits;
    };
    const Case cases[] = {
        {"dddd", 4, true},  {"dd30", 3, true},  {"dd41", 3, false}, {"ddrd", 4, false},
        {"g00d", 2, true},  {"g01d", 2, false}, {"g05", 1, false},  {"dl", 2, false},
        {"3g12", 0, false}, {"dx", 0, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so a call that leaves the flag unwritten
        // fails.
        bool digitsOnly = !c.digits;
        EXPECT_EQ(CountFormatPositions(c.tokens, static_cast<int32_t>(std::strlen(c.tokens)), &groups,
                                       &digitsOnly),
                  c.positions)
            << c.tokens;
        EXPECT_EQ(digitsOnly, c.digits) << c.tokens;
    }
    bool digitsOnly = true;
    CountFormatPositions("g00", 3, nullptr, &digitsOnly);
    EXPECT_FALSE(digitsOnly);
}

// With this judge the positions d, l and a also take '<', while e and m refuse lower-case letters.
TEST(FormatElement, MrzJudgeTakesTheFiller)
{
    OcrMrzParser::JudgeForMrz judge;
    OcrFormatElement e;
    e.SetJudge(&judge);
    ASSERT_EQ(Parse(e, "ddd"), 0);
    EXPECT_EQ(Fits(e, "1<3"), 0);
    ASSERT_EQ(Parse(e, "lla"), 0);
    EXPECT_EQ(Fits(e, "A<<"), 0);
    ASSERT_EQ(Parse(e, "eee"), 0);
    EXPECT_EQ(Fits(e, "abc"), 1);
    EXPECT_EQ(Fits(e, "A1<"), 0);
    ASSERT_EQ(Parse(e, "m"), 0);
    EXPECT_EQ(Fits(e, "a"), 1);
    // Null brings back the element's own judge. The format is not parsed again, so the judge must
    // be consulted at the time of the test and not while parsing.
    e.SetJudge(nullptr);
    EXPECT_EQ(Fits(e, "a"), 0);
    ASSERT_EQ(Parse(e, "ddd"), 0);
    EXPECT_EQ(Fits(e, "1<3"), 1);
}

// An element that uses its built-in judge points into itself. A plain copy of that pointer would
// leave b tied to a and dangling once a is gone, so the copy must point to its own judge. A judge
// set from outside is shared instead.
TEST(FormatElement, CopiesKeepTheirOwnJudge)
{
    OcrFormatElement a;
    ASSERT_EQ(Parse(a, "ddd"), 0);
    OcrFormatElement b(a);
    EXPECT_EQ(b.judgeInUse, &b.judge);
    OcrMrzParser::JudgeForMrz judge;
    a.SetJudge(&judge);
    b = a;
    EXPECT_EQ(b.judgeInUse, &judge);
    EXPECT_EQ(Fits(b, "1<3"), 0);
}

// The index counts positions, not characters of the format: in "dlg0141" position 2 is the group
// g01 and position 3 the literal 41. Beyond the last position any character is accepted, but a
// negative index is refused.
TEST(FormatElement, CheckCharAt)
{
    OcrFormatElement e;
    ASSERT_EQ(Parse(e, "dlg0141"), 0);
    EXPECT_EQ(e.CheckCharAt('5', 0), 0);
    EXPECT_EQ(e.CheckCharAt('X', 0), 1);
    EXPECT_EQ(e.CheckCharAt('X', 1), 0);
    EXPECT_EQ(e.CheckCharAt('A', 2), 1); // a group without a group set
    EXPECT_EQ(e.CheckCharAt('A', 3), 0);
    EXPECT_EQ(e.CheckCharAt('B', 3), 1);
    EXPECT_EQ(e.CheckCharAt('%', 4), 0);  // beyond the positions
    EXPECT_EQ(e.CheckCharAt('%', 10), 0);
    EXPECT_EQ(e.CheckCharAt('5', -1), 1);
}

// Here the index is an offset into the format text, and the call moves it past one token: d takes
// 1 character, g01 takes 3, 41 takes 2 and r takes 1.
TEST(FormatElement, TestPositionStepsOverTokens)
{
    OcrFormatElement e;
    ASSERT_EQ(Parse(e, "dg0141r"), 0);
    int32_t ti = 0;
    const int32_t steps[] = {1, 4, 6, 7};
    for (int32_t next : steps) {
        EXPECT_EQ(e.TestPosition(ti, false, 0), 0);
        EXPECT_EQ(ti, next);
    }
    EXPECT_EQ(e.TestPosition(ti, false, 0), 1); // past the last token
}

TEST(FormatElement, RowsAndSegments)
{
    OcrFormatElement e;
    ASSERT_EQ(Parse(e, "dddrdd"), 0);
    // The first row counts its separator, 3 + 1. The second reports 3 for its two positions, and a
    // row that does not exist gives 0.
    EXPECT_EQ(e.RowLength(0), 4);
    EXPECT_EQ(e.RowLength(1), 3);
    EXPECT_EQ(e.RowLength(2), 0);

    ASSERT_EQ(Parse(e, "dddd20dddd20dddd"), 0);
    EXPECT_EQ(e.RowLength(0), 12);
    // Gaps split a row into segments; with true, the space gaps here no longer split it.
    EXPECT_EQ(e.SegmentCount(0, false), 3);
    EXPECT_EQ(e.SegmentCount(0, true), 1);
    EXPECT_EQ(e.SegmentLength(0, 0), 4);
    EXPECT_EQ(e.SegmentLength(0, 1), 4);
    EXPECT_EQ(e.SegmentLength(0, 2), 4);
    EXPECT_EQ(e.SegmentLength(0, 7), 4);
    EXPECT_EQ(e.GapWidth(0, 0), 1);
    EXPECT_EQ(e.GapWidth(0, 1), 1);
    EXPECT_EQ(e.GapWidth(0, 2), 0);

    // A leading gap is not a segment break, but it is a gap of the row.
    ASSERT_EQ(Parse(e, "2D2Dddd2E2E2Ed"), 0);
    // The leading gap puts an empty segment 0 in front, which SegmentLength numbers but
    // SegmentCount leaves out. GapWidth counts the codes in a run, 2 and then 3.
    EXPECT_EQ(e.SegmentCount(0, false), 2);
    EXPECT_EQ(e.SegmentLength(0, 0), 0);
    EXPECT_EQ(e.SegmentLength(0, 1), 3);
    EXPECT_EQ(e.SegmentLength(0, 2), 1);
    EXPECT_EQ(e.GapWidth(0, 0), 2);
    EXPECT_EQ(e.GapWidth(0, 1), 3);

    // Second row of a two-row format: entries b(1) .. b(1) + RowLength(1) - 1.
    ASSERT_EQ(Parse(e, "dd2Ddrd20dd"), 0);
    EXPECT_EQ(e.RowLength(0), 4);
    EXPECT_EQ(e.RowLength(1), 4);
    EXPECT_EQ(e.SegmentCount(0, false), 2);
    EXPECT_EQ(e.SegmentCount(1, false), 2);
    EXPECT_EQ(e.SegmentCount(1, true), 1);
    EXPECT_EQ(e.SegmentLength(1, 0), 1);
    EXPECT_EQ(e.GapWidth(1, 0), 1);
    // These are indices of gap entries over the whole format, not within a row. Seven positions
    // give entries 0 to 7, so 8, 9 and -1 are out of range and count 0.
    EXPECT_EQ(e.GetGapCount(2), 1);
    EXPECT_EQ(e.GetGapCount(5), 1);
    EXPECT_EQ(e.GetGapCount(8), 0);
    EXPECT_EQ(e.GetGapCount(9), 0);
    EXPECT_EQ(e.GetGapCount(-1), 0);
}

// The answer is true if some position can take a lower-case letter: m, e, or a literal from 61 to
// 7A. The token a does not count, as it takes only capitals and digits, and 7B lies just past 'z'.
TEST(FormatElement, LowerCaseAndSource)
{
    struct Case
    {
        const char* format;
        bool lower;
    };
    const Case cases[] = {{"dm", true}, {"61", true}, {"5741", false}, {"de", true}, {"dla", false},
                          {"7A", true}, {"7B", false}};
    for (const Case& c : cases) {
        OcrFormatElement e;
        ASSERT_EQ(Parse(e, c.format), 0) << c.format;
        EXPECT_EQ(e.HasLowerCase(), c.lower) << c.format;
    }
    OcrFormatElement e;
    ASSERT_EQ(Parse(e, "dd2Ddd"), 0);
    char small[4] = "xyz";
    EXPECT_EQ(e.GetSource(small, sizeof(small)), 6);
    EXPECT_STREQ(small, "xyz"); // too small: untouched, length still told
    char big[16];
    EXPECT_EQ(e.GetSource(big, sizeof(big)), 6);
    EXPECT_STREQ(big, "dd2Ddd");
}
