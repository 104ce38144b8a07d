/*
 * Tests how a voucher row's decoded characters become text entries: which groups are joined,
 * split, ranked, trimmed or refused. GroupBoxes lays out character boxes, FillSearch records the
 * same boxes as groups with separators, and Row hands them to the set together with the region
 * searched. The scripted font then supplies the reading in place of an image. For the readings
 * Check accepts, the font has decoded the range beforehand, whereas RankCandidates and CheckSpaces
 * are called straight after Script. A status of 0 means accepted and 1 refused, and an accepted
 * call can cut the set's own row down to the part chosen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finders/OcrVoucherFormatSet.h"
#include "rows/OcrSeparatorRecognizer.h"
#include "text/OcrFormatSet.h"
#include "ScriptedVoucherFont.h"

namespace {

using Velmora::Ocr::OcrFormatSet;
using Velmora::Ocr::OcrSeparatorSearch;
using Velmora::Ocr::OcrVoucherFormatSet;
using Velmora::Ocr::Point;
using Velmora::Ocr::Quad;
using Velmora::Ocr::QuadFromCorners;
using Velmora::Ocr::QuadToFixed;
using vmrtest::ScriptedVoucherFont;

// A box of 20 x 30 pixels with its left side at x (pixels), in 1/32 pixel.
Quad Box(int32_t x, int32_t y = 40)
{
    return QuadToFixed(QuadFromCorners(Point{x, y}, Point{x + 20, y + 30}));
}

// Boxes at the given left sides.
std::vector<Quad> Boxes(const std::vector<int32_t>& xs)
{
    std::vector<Quad> out;
    for (int32_t x : xs)
        out.push_back(Box(x));
    return out;
}

// Boxes of groups with the given lengths: pitch 25 pixels inside a group, 60 across a gap.
std::vector<Quad> GroupBoxes(const std::vector<int32_t>& lengths, int32_t x0 = 20)
{
    std::vector<Quad> out;
    int32_t x = x0;
    for (size_t g = 0; g < lengths.size(); ++g) {
        // The inner loop has already moved 25 past the last box, so 35 more makes the gap of 60.
        // Lengths {4, 4} from 20 give left sides 20, 45, 70, 95 and then 155, 180, 205, 230.
        if (g > 0)
            x += 35;
        for (int32_t i = 0; i < lengths[g]; ++i, x += 25)
            out.push_back(Box(x));
    }
    return out;
}

// A separator search holding the quads cut into groups, with a separator of the given kind
// after every group but the last.
void FillSearch(OcrSeparatorSearch& search, const std::vector<Quad>& quads, const std::vector<int32_t>& lengths,
                const std::vector<int32_t>& kinds)
{
    search.Reset();
    search.SetCharacters(quads.data(), static_cast<int32_t>(quads.size()));
    int32_t at = 0;
    for (size_t g = 0; g < lengths.size(); ++g) {
        // ASSERT_EQ needs a function returning void and leaves only this helper, so after a
        // refused group the failure is recorded but the calling test runs on.
        ASSERT_EQ(search.AddGroup(lengths[g], 0, 0), 0);
        at += lengths[g];
        // kinds holds one value fewer than lengths, so no separator follows the last group; a
        // single group takes an empty list.
        if (g < kinds.size()) {
            const int32_t i = search.found.count;
            search.found.count = i + 1;
            search.found.kind[i] = kinds[g];
            // The position is the number of characters before the separator: groups {1, 2, 3} give
            // positions 1 and 3. The quad stored below is that of the last character before the
            // gap, hence at - 1.
            search.found.position[i] = at;
            search.found.forward[i] = 1;
            search.found.backward[i] = 1;
            search.found.quad[i] = quads[static_cast<size_t>(at - 1)];
        }
    }
}

Quad Region(int32_t x0, int32_t x1)
{
    // The corners stay in whole pixels, unlike the 1/32 pixel of Box. The centre height of 55
    // equals that of the boxes (40 to 70), so distances between region and groups differ only
    // along x.
    return QuadFromCorners(Point{x0, 0}, Point{x1, 110});
}

// googletest builds a new fixture for each test, so limits, delimiter kind and formats set in one
// test do not reach the next.
struct FormatSetCase : ::testing::Test {
    OcrVoucherFormatSet set;
    OcrSeparatorSearch search;
    ScriptedVoucherFont font;
    OcrFormatSet formats;

    void AddFormat(const char* f) { ASSERT_NE(formats.AddFormat(f, static_cast<int32_t>(std::strlen(f))), OcrFormatSet::kSetFull); }
    void Row(const std::vector<Quad>& quads, int32_t x0 = 0, int32_t x1 = 400)
    {
        set.SetRegion(Region(x0, x1), quads.data(), static_cast<int32_t>(quads.size()));
    }
    std::string Entry(int32_t i) const { return std::string(set.entries[i].text, static_cast<size_t>(set.entries[i].textLength)); }
    std::string RowText() const { return std::string(set.rowText, static_cast<size_t>(set.rowTextLength)); }
};

TEST(VoucherDelimiter, TextsOfEveryKind)
{
    // The index is the kind. Kind 4 gives "?" here, although a set given that kind writes the
    // separator measured in the row. The ninth pass asks for -1, which gives "?" like 7.
    const char* expected[] = {"/", "-", "_", " ", "?", ",", "", "?", "?"};
    for (int32_t k = 0; k < 9; ++k)
        EXPECT_STREQ(Velmora::Ocr::DelimiterText(k == 8 ? -1 : k), expected[k]) << k;
}

TEST(VoucherPitchStats, MedianAndLargest)
{
    int32_t median = 0;
    int32_t largest = 0;
    const std::vector<Quad> even = Boxes({0, 25, 50, 110, 135});  // steps 25 25 60 25
    ASSERT_EQ(Velmora::Ocr::PitchStats(even.data(), 5, median, largest), 0);
    // Sorted, the steps are 25 25 25 60, so the one wide gap moves the largest step but not the
    // median.
    EXPECT_EQ(median, 25 * 32);
    EXPECT_EQ(largest, 60 * 32);
    const std::vector<Quad> two = Boxes({0, 40});
    ASSERT_EQ(Velmora::Ocr::PitchStats(two.data(), 2, median, largest), 0);
    EXPECT_EQ(median, 40 * 32);
    // One box has no step to measure, and boxes at the same x have steps of zero; both are
    // answered with 1.
    EXPECT_EQ(Velmora::Ocr::PitchStats(two.data(), 1, median, largest), 1);
    const std::vector<Quad> same = Boxes({10, 10, 10});
    EXPECT_EQ(Velmora::Ocr::PitchStats(same.data(), 3, median, largest), 1);
}

TEST_F(FormatSetCase, NewSetAndRegion)
{
    EXPECT_EQ(set.selected, -1);
    EXPECT_EQ(set.minLength, 5);
    EXPECT_EQ(set.maxLength, 50);
    EXPECT_EQ(set.variableLength, 0);
    EXPECT_EQ(set.entries[0].delimiterKind, 5);
    EXPECT_STREQ(set.entries[0].delimiterText, ",");
    // A row of more than 50 characters copies no quad.
    std::vector<Quad> many(51, Box(300));
    // A marker box at x 1: had the 51 quads at x 300 been copied, the comparison below would see
    // 300. The count is still taken over as 51.
    set.rowQuads[0] = Box(1);
    set.SetRegion(Region(0, 10), many.data(), 51);
    EXPECT_EQ(set.charCount, 51);
    EXPECT_EQ(set.rowQuads[0].corner[0].x, Box(1).corner[0].x);
}

TEST_F(FormatSetCase, VariableLengthRowOfFourIsRefused)
{
    set.variableLength = 1;
    const auto quads = GroupBoxes({4});
    FillSearch(search, quads, {4}, {});
    Row(quads);
    font.Script("1234");
    font.DecodeRange(nullptr, 0, 4);
    EXPECT_EQ(set.Check(search, nullptr, font, nullptr), 1);
    // Only the limit changes between the two checks. Four characters fall below the default
    // minimum of 5, and the same row, search and reading pass once it is 4.
    set.minLength = 4;
    EXPECT_EQ(set.Check(search, nullptr, font, nullptr), 0);
    EXPECT_EQ(RowText(), "1234");
}

TEST_F(FormatSetCase, SpaceGapFormatJoinsGroupsWithTheDelimiter)
{
    AddFormat("dddd20dddd");
    set.SetDelimiterKind(1);
    const auto quads = GroupBoxes({4, 4});
    FillSearch(search, quads, {4, 4}, {Velmora::Ocr::kSeparatorSpace});
    Row(quads);
    font.Script("12345678");
    font.DecodeRange(&formats, 0, 8);
    ASSERT_EQ(set.Check(search, &formats, font, nullptr), 0);
    EXPECT_EQ(set.selected, 0);
    // The entry gets the set's delimiter, kind 1, in place of the space measured. The row text
    // holds the characters alone, so it stays at 8 while the entry has 9.
    EXPECT_EQ(Entry(0), "1234-5678");
    EXPECT_EQ(RowText(), "12345678");
    EXPECT_EQ(set.charCount, 8);
    EXPECT_TRUE(formats.strict);
    // The flags are the font's.
    EXPECT_EQ(set.rowFlags[7], 8);
}

TEST_F(FormatSetCase, WithoutFormatsAMeasuredSpaceSplitsEntriesAndTheNearestWins)
{
    set.variableLength = 1;
    set.minLength = 4;
    set.SetDelimiterKind(1);
    const auto quads = GroupBoxes({4, 4});
    FillSearch(search, quads, {4, 4}, {Velmora::Ocr::kSeparatorSpace});
    // Region centred on the second group.
    Row(quads, 150, 270);
    font.Script("12345678");
    font.DecodeRange(nullptr, 0, 8);
    ASSERT_EQ(set.Check(search, nullptr, font, nullptr), 0);
    EXPECT_EQ(Entry(0), "1234");
    EXPECT_EQ(Entry(1), "5678");
    // The second group spans x 155 to 250, centre about 202, and the region's centre is 210; the
    // first group's centre is about 67.
    EXPECT_EQ(set.selected, 1);
    EXPECT_EQ(set.start, 4);
    EXPECT_EQ(set.charCount, 4);
    // The set's row now begins at the chosen entry: index 0 holds the fifth box of the whole row,
    // matching start 4.
    EXPECT_EQ(set.rowQuads[0].corner[0].x, quads[4].corner[0].x);
    // Centred on the first group, the first entry.
    Row(quads, 0, 130);
    // Choosing the second entry cut the set's row to four characters, so the whole row was handed
    // in again before this call. The search and the decoded text are reused as they are.
    ASSERT_EQ(set.Check(search, nullptr, font, nullptr), 0);
    EXPECT_EQ(set.selected, 0);
    EXPECT_EQ(set.start, 0);
}

TEST_F(FormatSetCase, MeasuredDelimiterWritesTheSeparatorFound)
{
    set.variableLength = 1;
    set.minLength = 4;
    // Kind 4 takes its text from the kind stored in the search, so the slash appears in the entry,
    // where kind 1 wrote a hyphen for a measured space.
    set.SetDelimiterKind(4);
    const auto quads = GroupBoxes({2, 2});
    FillSearch(search, quads, {2, 2}, {Velmora::Ocr::kSeparatorSlash});
    Row(quads);
    font.Script("AB12");
    font.DecodeRange(nullptr, 0, 4);
    ASSERT_EQ(set.Check(search, nullptr, font, nullptr), 0);
    EXPECT_EQ(Entry(0), "AB/12");
}

TEST_F(FormatSetCase, BackwardReadingTakesTheSeparatorsFromTheEnd)
{
    set.variableLength = 1;
    set.minLength = 3;
    set.SetDelimiterKind(4);
    // Unequal groups and two different separators let a wrong order show in the text. In box order
    // the row is A-BC/DEF; read from the last box it becomes FED, CB, A with the slash met first.
    const auto quads = GroupBoxes({1, 2, 3});
    FillSearch(search, quads, {1, 2, 3}, {Velmora::Ocr::kSeparatorHyphen, Velmora::Ocr::kSeparatorSlash});
    Row(quads);
    // Read turned: the text runs from the last box, groups of 1, 2 and 3 from the text's start.
    font.Script("ABCDEF", 0);
    font.DecodeRange(nullptr, 0, 6);
    ASSERT_EQ(set.Check(search, nullptr, font, nullptr), 0);
    // The text's groups take the lengths from the end (3, 2, 1), and group g is followed by
    // separator (3 - g - 2): the slash after the first, the hyphen after the second.
    EXPECT_EQ(Entry(0), "FED/CB-A");
}

TEST_F(FormatSetCase, TwentyOneSpacedGroupsGiveTwentyEntries)
{
    set.variableLength = 1;
    set.minLength = 1;
    std::vector<int32_t> lengths(21, 2);
    const auto quads = GroupBoxes(lengths, 10);
    ASSERT_EQ(quads.size(), 42u);
    FillSearch(search, quads, lengths, std::vector<int32_t>(20, Velmora::Ocr::kSeparatorSpace));
    std::string text;
    for (int32_t i = 0; i < 42; ++i)
        text.push_back(static_cast<char>('A' + i % 26));
    // The region centred on the last group: only the 20 first groups are entries.
    const int32_t lastX = Velmora::Ocr::FixedToPixels(quads[40].corner[0]).x;
    // The last group starts at lastX and is 45 pixels wide, so its centre and the region's are
    // both lastX + 22.5. The boxes are in 1/32 pixel and had to be converted before this sum.
    Row(quads, lastX - 200, lastX + 245);
    font.Script(text);
    font.DecodeRange(nullptr, 0, 42);
    ASSERT_EQ(set.Check(search, nullptr, font, nullptr), 0);
    // Group 20 is the nearest but has no entry, so the choice falls on the last entry kept, index
    // 19. With two characters a group it starts at 19 * 2 = 38.
    EXPECT_EQ(set.selected, 19);
    EXPECT_EQ(Entry(19), text.substr(38, 2));
    EXPECT_EQ(set.start, 38);
}

TEST_F(FormatSetCase, TooLongEntryFailsTheAssembly)
{
    set.variableLength = 1;
    set.minLength = 1;
    set.SetDelimiterKind(3);
    // 50 characters in 2 groups: the delimiter makes 51.
    const auto quads = GroupBoxes({25, 25}, 0);
    // The separator must not be a space here: without formats a measured space splits the row, and
    // two entries of 25 would stay within the limit instead of one joined text exceeding it.
    FillSearch(search, quads, {25, 25}, {Velmora::Ocr::kSeparatorHyphen});
    Row(quads, 0, 1400);
    font.Script(std::string(50, '7'));
    font.DecodeRange(nullptr, 0, 50);
    EXPECT_EQ(set.Check(search, nullptr, font, nullptr), 1);
    // Kind 6 has an empty text, so joining adds nothing and the entry has exactly 50 characters,
    // the longest length accepted here.
    set.SetDelimiterKind(6);
    Row(quads, 0, 1400);
    EXPECT_EQ(set.Check(search, nullptr, font, nullptr), 0);
    EXPECT_EQ(set.entries[0].textLength, 50);
}

TEST_F(FormatSetCase, RankCandidatesFindsTheFormattedStretch)
{
    AddFormat("dddddd");
    const auto quads = Boxes({0, 25, 50, 75, 100, 125, 150, 175});
    FillSearch(search, quads, {8}, {});
    Row(quads);
    font.Script("XX123456");
    int32_t first = -1;
    int32_t end = -1;
    ASSERT_EQ(set.RankCandidates(font, &formats, first, end), 0);
    // The stretch runs from first up to but not including end. An X does not fit a d, which rules
    // out the stretches starting at 0 and 1 and leaves 2 to 8 as the one run of six.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(end, 8);
    // Ranking leaves the formats not strict, whereas Check and CheckSpaces leave them strict.
    EXPECT_FALSE(formats.strict);
    // Nothing fits: 1.
    font.Script("XXXXXXXX");
    EXPECT_EQ(set.RankCandidates(font, &formats, first, end), 1);
}

TEST_F(FormatSetCase, RankCandidatesScoresByPitchRegularity)
{
    // Variable length 3..4: "ABCDE" with an irregular pitch at its end; stretches of 4 from the
    // longest end first: (1, 5) has a wide last step, (0, 4) is regular. Each end keeps its first
    // stretch: e = 5 -> (1, 5), e = 4 -> (0, 4); the regular one scores higher.
    set.variableLength = 1;
    set.minLength = 3;
    set.maxLength = 4;
    const auto quads = Boxes({0, 25, 50, 75, 175});
    Row(quads);
    font.Script("ABCDE");
    int32_t first = -1;
    int32_t end = -1;
    // No format was added, so the lengths tried come from the set's limits of 3 and 4. The steps
    // are 25 25 100 for (1, 5) and 25 25 25 for (0, 4).
    ASSERT_EQ(set.RankCandidates(font, &formats, first, end), 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(end, 4);
    // Regular everywhere: equal scores keep the longer end.
    const auto even = Boxes({0, 25, 50, 75, 100});
    Row(even);
    ASSERT_EQ(set.RankCandidates(font, &formats, first, end), 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(end, 5);
}

TEST_F(FormatSetCase, CheckSpacesTrimsTheRowAndRefusesHyphenEdges)
{
    AddFormat("dddd");
    const auto quads = GroupBoxes({2, 4});
    FillSearch(search, quads, {2, 4}, {Velmora::Ocr::kSeparatorHyphen});
    Row(quads);
    font.Script("AB1234");
    // CheckSpaces cuts the search it is given down to the stretch, so each call works on a copy
    // and the filled search stays whole.
    OcrSeparatorSearch copy = search;
    // The hyphen sits at position 2, exactly where the stretch 2 to 6 begins. The last argument
    // decides: false refuses a stretch with a hyphen at its edge, true accepts it.
    EXPECT_EQ(set.CheckSpaces(copy, &formats, font, nullptr, 2, 6, false), 1);
    copy = search;
    ASSERT_EQ(set.CheckSpaces(copy, &formats, font, nullptr, 2, 6, true), 0);
    EXPECT_EQ(set.start, 2);
    EXPECT_EQ(set.charCount, 4);
    EXPECT_EQ(set.rowQuads[0].corner[0].x, quads[2].corner[0].x);
    // The group of 2 before the stretch is gone, and so is the separator at its edge, leaving one
    // group of four with nothing found inside it.
    ASSERT_EQ(copy.groups.count, 1);
    EXPECT_EQ(copy.groups.lengths[0], 4);
    EXPECT_EQ(copy.found.count, 0);
    EXPECT_TRUE(formats.strict);
}

TEST_F(FormatSetCase, CheckSpacesHandsTheCheckerTheStretch)
{
    struct Checker : OcrVoucherFormatSet::ISpaceChecker {
        int32_t CheckSpace(const Quad* q, int32_t n, OcrFormatSet*, uint8_t fw) override
        {
            firstX = q[0].corner[0].x;
            count = n;
            forward = fw;
            // The checker's answer decides the outcome: 0 lets the stretch pass and 1 makes
            // CheckSpaces refuse it.
            return answer;
        }
        int32_t firstX = 0, count = 0, answer = 0;
        // Starting at 9, a value the test does not expect, shows that the 1 seen later was passed
        // in by the call.
        uint8_t forward = 9;
    } checker;
    AddFormat("dddd");
    const auto quads = GroupBoxes({6});
    FillSearch(search, quads, {6}, {});
    Row(quads);
    font.Script("123456");
    OcrSeparatorSearch copy = search;
    ASSERT_EQ(set.CheckSpaces(copy, &formats, font, &checker, 1, 5, false), 0);
    EXPECT_EQ(checker.firstX, quads[1].corner[0].x);
    // The checker gets the four boxes of the stretch 1 to 5, beginning with the second box of the
    // row, and not all six.
    EXPECT_EQ(checker.count, 4);
    EXPECT_EQ(checker.forward, 1);
    EXPECT_EQ(copy.groups.total, 4);
    checker.answer = 1;
    // The accepted call above shortened both the copy and the set's row, so both are restored;
    // otherwise the indexes 1 to 5 would refer to a row of four.
    copy = search;
    Row(quads);
    EXPECT_EQ(set.CheckSpaces(copy, &formats, font, &checker, 1, 5, false), 1);
}

}  // namespace

namespace {

TEST_F(FormatSetCase, OcrbWinnerHasItsLookAlikesDecidedAndMatchedAgain)
{
    AddFormat("dddd");
    font.title = "MS-OCRB";
    const auto quads = GroupBoxes({4});
    FillSearch(search, quads, {4}, {});
    Row(quads);
    font.Script("1234");
    font.DecodeRange(&formats, 0, 4);
    ASSERT_EQ(set.Check(search, &formats, font, nullptr), 0);
    // The digits come through the look-alike step unchanged, and the entry still matches the
    // format.
    EXPECT_EQ(RowText(), "1234");
    EXPECT_EQ(Entry(0), "1234");
    EXPECT_EQ(set.selected, 0);
}

TEST_F(FormatSetCase, StrictReadingAgainstTheMeasuredGapsRefusesAMissingSeparator)
{
    // The format wants a hyphen between the groups; the row measured none.
    AddFormat("dddd2Ddddd");
    const auto quads = GroupBoxes({8});
    // One group and no kinds leave the search without a separator, although the eight characters
    // alone would fill the eight d places of the format.
    FillSearch(search, quads, {8}, {});
    Row(quads);
    font.Script("12345678");
    EXPECT_EQ(set.Check(search, &formats, font, nullptr), 1);
}

}  // namespace
