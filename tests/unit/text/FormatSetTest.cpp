/*
 * Exercises format sets in memory: adding format texts, matching recognised text against them,
 * comparing the gaps between characters, writing separators back in and asking questions over all
 * formats. A match answers 0 when at least one format fits and records the fitting ones in the
 * set, with separate records for forward and backward. In strict matching the gap pattern stored
 * beforehand must agree as well, so it has to be set before Match is called. Returned formats are
 * pointers to slots inside the set, which is why the tests compare addresses.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "text/JudgeForMrz.h"
#include "text/OcrFormatSet.h"

using namespace Velmora::Ocr;

namespace {

// Clearing first lets a test refill the same set, and slot k then holds the k-th text of the list.
// The checks by index depend on this.
void Fill(OcrFormatSet& set, std::initializer_list<const char*> formats)
{
    set.Clear();
    for (const char* f : formats)
        ASSERT_EQ(set.AddFormat(f, static_cast<int32_t>(std::strlen(f))), 0) << f;
}

// Takes the set by non-const reference because matching stores its results there, to be read with
// CountMatched and GetMatchedFormat.
int32_t Match(OcrFormatSet& set, const char* text, bool backward = false)
{
    return set.Match(text, static_cast<int32_t>(std::strlen(text)), backward);
}

// Relies on a new pattern starting with a count of zero. The number of entries isn't checked
// against the table, so lists must stay short.
OcrGapPattern Pattern(std::initializer_list<uint8_t> entries)
{
    OcrGapPattern p;
    for (uint8_t e : entries)
        p.entries[p.count++] = e;
    return p;
}

// The string is built from the returned length and not from a terminator. An answer of 0, which
// InsertSeparators gives when it refuses, becomes an empty string.
std::string Separated(const OcrFormatElement& e, const char* text, int32_t style)
{
    char out[OcrFormatElement::kSeparatedCapacity];
    const int32_t n = e.InsertSeparators(out, text, static_cast<int32_t>(std::strlen(text)), style);
    return std::string(out, n > 0 ? n : 0);
}

} // namespace

TEST(FormatSet, AddFormatKeepsOnlyParsedTexts)
{
    OcrFormatSet set;
    EXPECT_EQ(set.AddFormat("xyz", 3), 1);
    EXPECT_EQ(set.count, 0);
    for (int i = 0; i < OcrFormatSet::kMaxFormats; ++i)
        ASSERT_EQ(set.AddFormat("dd", 2), 0);
    EXPECT_EQ(set.count, 20);
    // AddFormat has three answers: 0 for stored, 1 for a text that doesn't parse, and 20 when all
    // slots are taken.
    EXPECT_EQ(set.AddFormat("ddd", 3), 20);
    EXPECT_EQ(set.count, 20);
    // Still 2 positions, so the refused "ddd" has not overwritten the last slot.
    EXPECT_EQ(set.formats[19].positions, 2);
}

TEST(FormatSet, MatchTriesEveryFormat)
{
    OcrFormatSet set;
    Fill(set, {"dddd", "d2Dddd", "llll"});
    // Without strict matching separators play no part: the four digits fit dddd and also d2Dddd,
    // though no hyphen was read. llll takes no digits.
    EXPECT_EQ(Match(set, "1234"), 0);
    EXPECT_EQ(set.CountMatched(false), 2);
    EXPECT_EQ(set.GetMatchedFormat(false, 0), &set.formats[0]);
    EXPECT_EQ(set.GetMatchedFormat(false, 1), &set.formats[1]);
    EXPECT_EQ(set.GetMatchedFormat(false, 2), nullptr);
    EXPECT_EQ(set.CountMatched(true), 0); // the other direction is untouched

    EXPECT_EQ(Match(set, "ABCD", true), 0);
    EXPECT_EQ(set.CountMatched(true), 1);
    EXPECT_EQ(set.GetMatchedFormat(true, 0), &set.formats[2]);

    // Five characters fit none of the formats. The failed match also drops the two earlier forward
    // results, so callers can't read stale ones.
    EXPECT_EQ(Match(set, "12345"), 1);
    EXPECT_EQ(set.CountMatched(false), 0);
    EXPECT_EQ(Match(set, ""), 1);
}

TEST(FormatSet, StrictMatchingComparesGaps)
{
    OcrFormatSet set;
    Fill(set, {"dddd", "d2Dddd"});
    set.strict = true;
    struct Case
    {
        const char* name;
        // Four positions need five entries: entry 0 lies before the first character, entries 1 to
        // 3 between characters and entry 4 after the last.
        OcrGapPattern measured;
        int32_t matched; // number of formats
        bool second;     // whether d2Dddd is among them
    };
    // An entry of 0x40 means no separator. A measured space is compatible with both formats, while
    // a hyphen rules out dddd. Two hyphens fit neither, since dddd has none and d2Dddd has one.
    // Differences in the last entry are ignored, but a missing entry makes the match fail even
    // with the hyphen in the right place.
    const Case cases[] = {
        {"hyphen after the first", Pattern({0x40, 0x11, 0x40, 0x40, 0x40}), 1, true},
        {"space after the first", Pattern({0x40, 0x01, 0x40, 0x40, 0x40}), 2, true},
        {"no separator", Pattern({0x40, 0x40, 0x40, 0x40, 0x40}), 1, false},
        {"two hyphens", Pattern({0x40, 0x12, 0x40, 0x40, 0x40}), 0, false},
        {"trailing space ignored", Pattern({0x40, 0x11, 0x40, 0x40, 0x01}), 1, true},
        {"trailing kind-4 separator ignored", Pattern({0x40, 0x11, 0x40, 0x40, 0x41}), 1, true},
        {"one entry short", Pattern({0x40, 0x11, 0x40, 0x40}), 0, false},
        {"full stop in place of hyphen", Pattern({0x40, 0x31, 0x40, 0x40, 0x40}), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pattern stays in the set until it is replaced, so each case must store its own
        // before matching.
        set.SetGapPattern(c.measured);
        EXPECT_EQ(Match(set, "1234"), c.matched > 0 ? 0 : 1);
        EXPECT_EQ(set.CountMatched(false), c.matched);
        // Matches are listed in slot order, so the last one is d2Dddd whenever that format fits at
        // all. With no match the index is -1, which must give null, and the comparison below is
        // then false.
        const OcrFormatElement* last = set.GetMatchedFormat(false, c.matched - 1);
        EXPECT_EQ(last == &set.formats[1], c.second);
    }
    // Without the strict flag the same texts match both, whatever was measured.
    set.strict = false;
    EXPECT_EQ(Match(set, "1234"), 0);
    EXPECT_EQ(set.CountMatched(false), 2);
}

TEST(FormatSet, BackwardMatchingUsesTheReversedPattern)
{
    OcrFormatSet set;
    Fill(set, {"ddd2Dd"});
    set.SetGapPattern(Pattern({0x40, 0x11, 0x40, 0x40, 0x40}));
    // Reversing five entries moves entry 1 to 4 - 1 = 3.
    EXPECT_EQ(set.GetGapPattern(true).entries[3], 0x11);
    // The two flags are strict, then backward. ddd2Dd has its hyphen at entry 3. The forward
    // pattern has it at entry 1, so this call fails; the reversed pattern has it at entry 3, so
    // the next one succeeds.
    EXPECT_EQ(set.MatchText(set.matchState, "1234", 4, true, false), 1);
    EXPECT_EQ(set.MatchText(set.matchState, "1234", 4, true, true), 0);
    EXPECT_EQ(set.CountMatched(true), 1);
}

TEST(FormatSet, SameGapsIsSymmetricInSpaces)
{
    // The entry 0x01 is a space. It must equal no separator at all, a longer run of spaces and
    // another kind of separator. Only two different kinds that are both not spaces, 0x11 and 0x21
    // below, count as unequal.
    const OcrGapPattern format = Pattern({0x40, 0x40, 0x01, 0x40});
    EXPECT_TRUE(OcrFormatElement::SameGaps(format, Pattern({0x40, 0x40, 0x40, 0x40})));
    EXPECT_TRUE(OcrFormatElement::SameGaps(Pattern({0x40, 0x40, 0x40, 0x40}), format));
    EXPECT_TRUE(OcrFormatElement::SameGaps(format, Pattern({0x40, 0x40, 0x03, 0x40})));
    EXPECT_TRUE(OcrFormatElement::SameGaps(format, Pattern({0x40, 0x40, 0x21, 0x40})));
    EXPECT_FALSE(OcrFormatElement::SameGaps(Pattern({0x40, 0x40, 0x11, 0x40}),
                                            Pattern({0x40, 0x40, 0x21, 0x40})));
    EXPECT_TRUE(OcrFormatElement::SameGaps(Pattern({}), Pattern({})));
    EXPECT_TRUE(OcrFormatElement::SameGaps(Pattern({0x11}), Pattern({0x11})));
    EXPECT_FALSE(OcrFormatElement::SameGaps(Pattern({0x11}), Pattern({0x40})));
    // An entry without separator equals only itself, whatever its kind bits say.
    EXPECT_FALSE(OcrFormatElement::SameGaps(Pattern({0x00, 0x11, 0x40}), Pattern({0x40, 0x11, 0x40})));
    OcrGapPattern broken = Pattern({0x40});
    broken.count = 1000; // counts out of range are taken as the table's size
    EXPECT_TRUE(OcrFormatElement::SameGaps(broken, broken));
}

TEST(FormatSet, InsertSeparatorsByStyle)
{
    OcrFormatSet set;
    Fill(set, {"dddd20dddd20dddd", "dd2D2Ddd", "20dd2E", "dddd"});
    // Refers to a slot of the set, so the set must not be refilled while the cases are in use.
    const OcrFormatElement& groups = set.formats[0];
    struct Case
    {
        const OcrFormatElement* format;
        const char* text;
        int32_t style;
        const char* expected;
    };
    // Style 4 writes the format's own separators, which on the first format looks the same as
    // style 3; the hyphens and full stop further down tell them apart. Styles 0, 1, 2, 3 and 5 put
    // one fixed character in place of each separator, so two hyphens become two commas. Styles 6
    // and 9 write none.
    const Case cases[] = {
        {&groups, "123456789012", 0, "1234/5678/9012"},
        {&groups, "123456789012", 1, "1234-5678-9012"},
        {&groups, "123456789012", 2, "1234_5678_9012"},
        {&groups, "123456789012", 3, "1234 5678 9012"},
        {&groups, "123456789012", 4, "1234 5678 9012"},
        {&groups, "123456789012", 5, "1234,5678,9012"},
        {&groups, "123456789012", 6, "123456789012"},
        {&groups, "123456789012", 9, "123456789012"},
        {&set.formats[1], "1234", 5, "12,,34"},
        {&set.formats[1], "1234", 4, "12--34"},
        {&set.formats[2], "12", 4, " 12."},
        {&set.formats[3], "1234", 1, "1234"},
        {&set.formats[3], "123456", 1, "123456"}, // a longer text is copied on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Separated(*c.format, c.text, c.style), c.expected);
    }
}

TEST(FormatSet, InsertSeparatorsStaysWithin52Characters)
{
    // Positions behind runs of 15 full stops: three give 48 characters, a fourth would pass 50.
    std::string run;
    for (int k = 0; k < 15; ++k)
        run += "2E";
    // Each "2E" pair yields one full stop, so a run and its digit make 16 characters, and three of
    // them 48.
    const std::string three = run + "d" + run + "d" + run + "d";
    // This text has 124 characters, more than the 100 a format in a file may have; SetFormat
    // accepts it directly.
    const std::string four = three + run + "d";
    OcrFormatElement e;
    // The 8 extra bytes are a guard zone: filled with '#' before a call that must fail, they show
    // whether anything was written past the capacity.
    char out[OcrFormatElement::kSeparatedCapacity + 8];

    ASSERT_EQ(e.SetFormat(three.c_str(), static_cast<int32_t>(three.size())), 0);
    EXPECT_EQ(e.InsertSeparators(out, "777", 3, 4), 48);
    EXPECT_EQ(std::string(out, 16), "...............7");

    ASSERT_EQ(e.SetFormat(four.c_str(), static_cast<int32_t>(four.size())), 0);
    std::memset(out, '#', sizeof(out));
    // A result that doesn't fit is answered with 0 rather than a shortened text.
    EXPECT_EQ(e.InsertSeparators(out, "7777", 4, 4), 0);
    for (size_t i = OcrFormatElement::kSeparatedCapacity; i < sizeof(out); ++i)
        EXPECT_EQ(out[i], '#') << i;
    EXPECT_EQ(e.InsertSeparators(out, "7777", 4, 6), 4); // no separators written: fits

    // 50 digits fit, 51 characters do not.
    OcrFormatElement fifty;
    ASSERT_EQ(fifty.SetFormat(std::string(50, 'd').c_str(), 50), 0);
    const std::string digits(50, '1');
    EXPECT_EQ(fifty.InsertSeparators(out, digits.c_str(), 50, 6), 50);
    const std::string longer(60, '1');
    std::memset(out, '#', sizeof(out));
    EXPECT_EQ(fifty.InsertSeparators(out, longer.c_str(), 60, 6), 0);
    for (size_t i = OcrFormatElement::kSeparatedCapacity; i < sizeof(out); ++i)
        EXPECT_EQ(out[i], '#') << i;
    EXPECT_EQ(fifty.InsertSeparators(out, nullptr, 3, 6), 0);
    EXPECT_EQ(fifty.InsertSeparators(nullptr, digits.c_str(), 3, 6), 0);
}

TEST(FormatSet, QueriesOverAllFormats)
{
    OcrFormatSet set;
    // With no formats the numbers are 0, and the set does not count as numeric.
    EXPECT_EQ(set.GetMinRowLength(), 0);
    EXPECT_EQ(set.GetMaxRowLength(), 0);
    EXPECT_EQ(set.GetMaxGapCount(), 0);
    EXPECT_FALSE(set.IsNumericOnly());
    EXPECT_EQ(set.GetMinSegmentCount(), 0);

    Fill(set, {"dddd20dddd20dddd", "dd2D2D2Ddd", "d30d"});
    // The formats have 12, 4 and 3 positions. The separators 20 and 2D take none, but 30 does, so
    // d30d counts three.
    EXPECT_EQ(set.GetMinRowLength(), 3);
    EXPECT_EQ(set.GetMaxRowLength(), 12);
    EXPECT_EQ(set.GetMaxGapCount(), 3);
    EXPECT_TRUE(set.IsNumericOnly());
    EXPECT_TRUE(set.HasGapKind(kGapSpace));
    EXPECT_TRUE(set.HasGapKind(kGapHyphen));
    EXPECT_FALSE(set.HasGapKind(kGapFullStop));
    EXPECT_FALSE(set.HasEdgeGapKind(kGapSpace));
    EXPECT_FALSE(set.NeedsLowerCase());
    EXPECT_EQ(set.GetMinSegmentCount(), 1); // spaces join in the first row
    // With false as the second argument spaces split the row as well, giving three segments of
    // four digits.
    EXPECT_TRUE(set.formats[0].SegmentCount(0, false) == 3);

    Fill(set, {"dddrdd2Ed", "ddd2E", "dl"});
    EXPECT_EQ(set.GetMinRowLength(), 2);
    // No row here has more than three letters, so the 4 includes the row break r.
    EXPECT_EQ(set.GetMaxRowLength(), 4);
    EXPECT_EQ(set.GetMaxGapCount(), 1);
    EXPECT_FALSE(set.IsNumericOnly());
    EXPECT_TRUE(set.HasEdgeGapKind(kGapFullStop)); // after the last position of ddd2E
    EXPECT_EQ(set.GetMinSegmentCount(), 1);

    Fill(set, {"dddrdd2Ed"});
    EXPECT_EQ(set.GetMinSegmentCount(), 1);
    // The minimum is taken over rows as well as formats. The format before had an undivided row
    // ddd and gave 1; here both rows have a hyphen inside, so each has two segments.
    Fill(set, {"dd2Ddrd2Dd"});
    EXPECT_EQ(set.GetMinSegmentCount(), 2);

    // One format with the letter m is enough for the whole set to need lower case.
    Fill(set, {"dd", "dm"});
    EXPECT_TRUE(set.NeedsLowerCase());
    set.Clear();
    EXPECT_EQ(set.GetMaxRowLength(), 0);
    EXPECT_FALSE(set.NeedsLowerCase());
}

TEST(FormatSet, SetJudgeReachesEveryElementAndCopiesStayApart)
{
    // Declared before the set so that it is destroyed after it, because the set is given only its
    // address.
    OcrMrzParser::JudgeForMrz judge;
    OcrFormatSet set;
    Fill(set, {"lld"});
    // The built-in judge takes '<' neither as a letter nor as a digit. With the judge installed
    // below it passes for both, and a null pointer brings the built-in one back.
    EXPECT_EQ(Match(set, "A<<"), 1);
    set.SetJudge(&judge);
    EXPECT_EQ(Match(set, "A<<"), 0);
    EXPECT_EQ(set.AddFormat("ddd", 3), 0); // slots added later keep the installed judge
    EXPECT_EQ(Match(set, "1<<"), 0);
    set.SetJudge(nullptr);
    EXPECT_EQ(Match(set, "A<<"), 1);

    OcrFormatSet copy(set);
    // A plain member-by-member copy would leave these pointers aimed at the original set. The copy
    // has to point at itself and at its own elements, or it would break once the original is gone.
    EXPECT_EQ(copy.matchState.owner, &copy);
    EXPECT_EQ(copy.formats[0].judgeInUse, &copy.formats[0].judge);
    EXPECT_EQ(Match(copy, "123"), 0);
    EXPECT_EQ(copy.GetMatchedFormat(false, 0), &copy.formats[1]);
}
