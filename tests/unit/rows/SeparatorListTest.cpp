// The separator list, the grouping and the gap pattern of the separator search state, worked on
// quads alone (no image).
#include <gtest/gtest.h>

#include <vector>

#include "rows/OcrPeriod.h"
#include "rows/OcrSeparatorRecognizer.h"
#include "rows/OcrSeparatorSearch.h"

using namespace Velmora::Ocr;

namespace {

// Boxes 20 x 40 pixels at a pitch of 40 pixels (1/32 pixel quads).
std::vector<Quad> Row(int32_t n, int32_t pitch = 40)
{
    std::vector<Quad> q;
    // Box i covers x 10 + pitch * i to 30 + pitch * i, so the default pitch leaves 20 blank pixels
    // between boxes and a pitch of 30 leaves 10. The height stays 40 either way.
    for (int32_t i = 0; i < n; ++i)
        q.push_back(QuadToFixed(QuadFromCorners({10 + pitch * i, 10}, {30 + pitch * i, 50})));
    return q;
}

std::vector<int32_t> Lengths(const OcrSeparatorSearch& s)
{
    // The group array has a fixed size, so just its first groupCount entries are compared;
    // whatever lies behind them does not matter to a test.
    return std::vector<int32_t>(s.groupLengths, s.groupLengths + s.groupCount);
}

std::vector<int32_t> Positions(const OcrSeparatorList& l)
{
    return std::vector<int32_t>(l.position, l.position + l.count);
}

// Stands in where a test looks at positions, kinds and flags but not at where the mark lies in the
// image.
const Quad kZero = {};

}  // namespace

TEST(SeparatorList, DefaultsEnablesAndClear)
{
    OcrSeparatorList l;
    EXPECT_EQ(l.count, 0);
    // Indexed by kind number, which is not the slot number in enables: kind 5 is the comma, while
    // slot 5 is the one that the group tests switch off for the none kind.
    const bool enabled[] = {true, false, false, false, true, false, true, false, false, false};
    for (int32_t k = 0; k < 10; ++k)
        EXPECT_EQ(l.IsKindEnabled(k), enabled[k]) << "kind " << k;  // comma (5) and 8, 9 off
    l.enables[6] = 1;
    EXPECT_TRUE(l.IsKindEnabled(kSeparatorCharMark));
    EXPECT_FALSE(l.IsKindEnabled(-1));
    // The flags and kind differ from the cleared state on purpose, so that the checks after Clear
    // show the slot itself was reset and not just the count. The enable set above has to survive.
    l.AddSeparator(Row(1)[0], 3, kSeparatorPeriod, 0, 1);
    l.Clear();
    EXPECT_EQ(l.count, 0);
    EXPECT_EQ(l.kind[0], kSeparatorAny);
    EXPECT_EQ(l.forward[0], 1);
    EXPECT_EQ(l.enables[6], 1);
}

TEST(SeparatorList, KeepsPositionsAscendingAndNeverReplacesAHyphen)
{
    OcrSeparatorList l;
    // Added in the order 5, 2, 8 so that the second call must insert in front. AddSeparator
    // returns 0 when the entry was stored and 1 when it was refused.
    EXPECT_EQ(l.AddSeparator(kZero, 5, kSeparatorPeriod, 1, 0), 0);
    EXPECT_EQ(l.AddSeparator(kZero, 2, kSeparatorSpace, 1, 1), 0);
    EXPECT_EQ(l.AddSeparator(kZero, 8, kSeparatorSlash, 0, 1), 0);
    EXPECT_EQ(Positions(l), (std::vector<int32_t>{2, 5, 8}));
    // Kind and flags have to travel with their position: index 2 must hold what was passed for
    // position 8.
    EXPECT_EQ(l.kind[2], kSeparatorSlash);
    EXPECT_EQ(l.backward[2], 1);

    EXPECT_EQ(l.AddSeparator(kZero, 5, kSeparatorHyphen, 1, 1), 0);  // replaces the period
    EXPECT_EQ(l.count, 3);
    EXPECT_EQ(l.kind[1], kSeparatorHyphen);
    EXPECT_EQ(l.AddSeparator(kZero, 5, kSeparatorPeriod, 1, 1), 1);  // never replaces a hyphen
    EXPECT_EQ(l.kind[1], kSeparatorHyphen);
    EXPECT_EQ(l.AddSeparator(kZero, 5, kSeparatorHyphen, 0, 1), 0);  // a hyphen may
    // Old and new entry are both hyphens, so the changed flag is what proves that the second one
    // took the place of the first.
    EXPECT_EQ(l.forward[1], 0);

    l.RemoveAt(3);  // the count: nothing
    l.RemoveAt(-1);
    EXPECT_EQ(l.count, 3);
    // RemoveAt takes an index, not a character position: index 0 holds position 2, and the entries
    // behind it move down by one.
    l.RemoveAt(0);
    EXPECT_EQ(Positions(l), (std::vector<int32_t>{5, 8}));
    EXPECT_EQ(l.kind[2], kSeparatorAny);  // the freed slot is cleared
}

TEST(SeparatorList, RefusesATwentyEighthSeparator)
{
    OcrSeparatorList l;
    // Fills all 27 slots with the even positions 0 to 52. The odd ones stay free, so position 1
    // below would be a real insertion.
    for (int32_t p = 0; p < 27; ++p)
        ASSERT_EQ(l.AddSeparator(kZero, 2 * p, kSeparatorSpace, 1, 1), 0);
    OcrSeparatorList before;
    before.CopyFrom(l);
    EXPECT_EQ(l.AddSeparator(kZero, 1, kSeparatorSpace, 1, 1), 1);
    // Position 4 sits at index 2 and replacing it would need no new slot, yet a full list refuses
    // this too. The capacity check therefore comes before the search for an equal position.
    EXPECT_EQ(l.AddSeparator(kZero, 4, kSeparatorPeriod, 1, 1), 1);  // also at a held position
    EXPECT_EQ(Positions(l), Positions(before));
    EXPECT_EQ(l.kind[2], kSeparatorSpace);
}

TEST(SeparatorList, FindInRegionByCentre)
{
    const std::vector<Quad> q = Row(4);
    OcrSeparatorList l;
    l.AddSeparator(q[1], 1, kSeparatorHyphen, 1, 1);
    l.AddSeparator(q[3], 3, kSeparatorHyphen, 1, 1);
    // The result is the index in the list, not the character position: q[3] was stored with
    // position 3 but is entry 1. A region that holds no stored separator gives -1.
    EXPECT_EQ(l.FindInRegion(q[3]), 1);
    EXPECT_EQ(l.FindInRegion(q[1]), 0);
    EXPECT_EQ(l.FindInRegion(q[2]), -1);
}

TEST(SeparatorList, MarkPositionsBecomeGapPositions)
{
    struct Case {
        bool forward;
        std::vector<int32_t> marks;
        std::vector<int32_t> gaps;
    };
    const Case cases[] = {
        {true, {4, 7, 10}, {4, 6}},  // 2024Y12M31D: the day mark closes the last field
        {true, {2, 5}, {2}},
        {false, {0, 3, 6}, {2, 4}},  // turned: the first mark in image order closes the reading
        {false, {0, 3}, {2}},
        {true, {}, {}},
    };
    for (const Case& c : cases) {
        OcrSeparatorList l;
        // The first mark gets a kind of its own, so that a shift of the kind array would show in
        // the check below.
        for (size_t i = 0; i < c.marks.size(); ++i)
            l.AddSeparator(kZero, c.marks[i], i == 0 ? kSeparatorHyphen : kSeparatorCharMark, 1, 1);
        // Marks count as characters before the call and not after it, so each position drops by
        // the number of marks before it. Forward, {4, 7, 10} loses its last mark and becomes 4 - 0
        // and 7 - 1. Turned, {0, 3, 6} loses its first and becomes 3 - 1 and 6 - 2. The positions
        // move but the kinds do not, so kind[0] still belongs to the first mark even when that
        // mark's position is gone.
        l.ToGapPositions(c.forward);
        EXPECT_EQ(Positions(l), c.gaps);
        if (!c.marks.empty()) {
            EXPECT_EQ(l.kind[0], kSeparatorHyphen);  // the other fields stay in their places
        }
    }
}

TEST(SeparatorList, GapCodes)
{
    // These codes form the upper half of the gap pattern bytes tested further down. Code 4 is
    // shared by the slash, the remaining kinds and numbers out of range, so the code alone does
    // not tell a slash from an empty gap.
    const int32_t codes[] = {3, 4, 1, 2, 0, 4, 4, 4, 4};
    for (int32_t k = 0; k < 9; ++k)
        EXPECT_EQ(SeparatorKindToGapCode(k), codes[k]) << "kind " << k;
    EXPECT_EQ(SeparatorKindToGapCode(-1), 4);
}

TEST(SeparatorGroups, BuildGroupsFromTheSeparatorsInsideTheRow)
{
    struct Case {
        int32_t n;
        std::vector<int32_t> positions;
        int32_t status;
        std::vector<int32_t> lengths;
    };
    const Case cases[] = {
        {8, {3, 6}, 0, {3, 3, 2}},
        {8, {0, 3}, 0, {3, 5}},  // one before the first character delimits nothing
        {8, {8}, 0, {8}},        // nor one after the last
        {8, {}, 0, {8}},
        {6, {0, 2, 4, 6}, 0, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        OcrSeparatorSearch s;
        for (int32_t p : c.positions)
            s.found.AddSeparator(kZero, p, kSeparatorPeriod, 1, 1);
        // A separator at position p stands before character p, and a length is the distance to the
        // previous cut: 8 characters cut at 3 and 6 give 3, 6 - 3 and 8 - 6. Positions 0 and n are
        // accepted without an error but would make empty groups, so they cut nothing.
        EXPECT_EQ(s.BuildGroups(c.n), c.status);
        EXPECT_EQ(Lengths(s), c.lengths);
    }
}

TEST(SeparatorGroups, TwentySixGroupsAtMost)
{
    OcrSeparatorSearch s;
    // Cuts at 1 to 25 make 25 groups of one character, and the last group takes the remaining 30 -
    // 25 = 5.
    for (int32_t p = 1; p <= 25; ++p)
        s.found.AddSeparator(kZero, p, kSeparatorSpace, 1, 1);
    ASSERT_EQ(s.BuildGroups(30), 0);
    EXPECT_EQ(s.groupCount, 26);
    EXPECT_EQ(s.groupLengths[25], 5);

    // The list still has room for this 26th separator, so the failure below comes from the limit
    // on groups. A failed call leaves the previous grouping readable, and a caller has to look at
    // the status to notice.
    s.found.AddSeparator(kZero, 26, kSeparatorSpace, 1, 1);  // 27 groups needed
    EXPECT_EQ(s.BuildGroups(30), 1);
    EXPECT_EQ(s.groupCount, 26);  // left as it was
    EXPECT_EQ(s.groupLengths[25], 5);
}

TEST(SeparatorGroups, KnownPeriodsSkipAnEntryOutsideTheQuads)
{
    // The finder's result quads: a period after character 1 and one reported after the last
    // character, whose gap has no right-hand box.
    const std::vector<Quad> q = Row(4);
    OcrPeriod checker;
    checker.count = 3;
    checker.forward = false;
    // charIndex names the character before the period, so the separator's position is one higher:
    // 1 becomes 2.
    checker.entries[0].charIndex = 1;
    checker.entries[1].charIndex = 3;   // p + 1 = n
    checker.entries[2].charIndex = -1;  // before the row
    OcrSeparatorSearch s;
    // Entries without a box on both sides are skipped and do not fail the call. The groups are
    // built in the same call, which is why the lengths can be read without BuildGroups.
    EXPECT_EQ(s.AddKnownSeparators(checker, 3, q.data(), 4), 0);
    ASSERT_EQ(s.found.count, 1);
    EXPECT_EQ(s.found.position[0], 2);
    EXPECT_EQ(s.found.kind[0], kSeparatorPeriod);
    // The checker's single direction is spread over the two flags: not forward means forward 0 and
    // backward 1.
    EXPECT_EQ(s.found.forward[0], 0);
    EXPECT_EQ(s.found.backward[0], 1);
    EXPECT_EQ(s.found.quad[0].corner[0], OcrSeparatorRecognizer::InnerGapQuad(q[1], q[2]).corner[0]);
    EXPECT_EQ(Lengths(s), (std::vector<int32_t>{2, 2}));

    OcrSeparatorSearch t;  // m limits the entries read
    // With no entries read the call still succeeds and leaves the whole row as one group of 4.
    EXPECT_EQ(t.AddKnownSeparators(checker, 0, q.data(), 4), 0);
    EXPECT_EQ(t.found.count, 0);
    EXPECT_EQ(Lengths(t), (std::vector<int32_t>{4}));
}

TEST(SeparatorGroups, DateLayoutOfYearMonthAndDayMarks)
{
    struct Case {
        const char* name;
        bool forward;
        // Box indices of the year, month and day marks, -1 for a mark that is absent; n counts the
        // boxes with the marks included.
        int32_t y, m, d, n;
        std::vector<int32_t> lengths;  // empty: the layout fails
    };
    // The digits between the marks decide. In "Y M D" the marks at 4, 7 and 10 leave boxes 0..3,
    // 5..6 and 8..9, hence 4, 2, 2. "M too far from Y" leaves three boxes, 5..7, for the month and
    // fails. Turned, each mark precedes its digits in image order: with D at 0, M at 3 and Y at 6
    // the digits are 1..2, 4..5 and 7..10.
    const Case cases[] = {
        {"Y M D", true, 4, 7, 10, 11, {4, 2, 2}},
        {"YY M D", true, 2, 5, 8, 9, {2, 2, 2}},
        {"Y M", true, 4, 7, -1, 8, {4, 2}},
        {"M D", true, -1, 2, 5, 6, {2, 2}},
        {"M at 0", true, -1, 0, 3, 4, {}},
        {"Y at 1", true, 1, 4, 7, 8, {}},
        {"M too far from Y", true, 4, 8, 11, 12, {}},
        {"D alone", true, -1, -1, 3, 4, {}},
        {"turned D M Y", false, 6, 3, 0, 11, {2, 2, 4}},
        {"turned M Y, Y at M + 2", false, 5, 3, -1, 10, {}},
        {"turned M Y, Y at M + 3", false, 6, 3, -1, 10, {5, 3}},
        {"turned D M", false, -1, 3, 0, 6, {2, 2}},
        {"mark past the quads", true, 4, 7, 10, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Quad> q = Row(c.n);
        OcrSeparatorSearch s;
        const int32_t expected = c.lengths.empty() ? 1 : 0;
        EXPECT_EQ(s.CheckDateLayout(c.y, c.m, c.d, q.data(), c.n, c.forward), expected);
        // Set on failure as well, so it does not tell whether the layout was accepted; the
        // returned status does.
        EXPECT_EQ(s.dateLayout, 1);
        if (expected == 0) {
            EXPECT_EQ(Lengths(s), c.lengths);
            EXPECT_EQ(s.found.kind[0], kSeparatorCharMark);
            EXPECT_EQ(s.found.forward[0], c.forward ? 1 : 0);
            EXPECT_EQ(s.found.backward[0], c.forward ? 0 : 1);
            EXPECT_EQ(s.GetDirectionMode(), c.forward ? 0 : 1);
        }
    }
    // The turned "M Y" case keeps the digits 4..5 and 7..9 of the ten boxes.
    const std::vector<Quad> q = Row(10);
    OcrSeparatorSearch s;
    // Taking the two marks out of ten boxes leaves eight characters, which are renumbered: q[4]
    // moves to index 3 and q[7] to index 5. The month mark makes no cut here, so the first group
    // of five runs across its place and the second holds the last three.
    ASSERT_EQ(s.CheckDateLayout(6, 3, -1, q.data(), 10, false), 0);
    EXPECT_EQ(s.charCount, 8);
    EXPECT_EQ(s.characters[3].corner[0], q[4].corner[0]);
    EXPECT_EQ(s.characters[5].corner[0], q[7].corner[0]);
    s.Reset();
    EXPECT_EQ(s.dateLayout, 0);
}

TEST(SeparatorGroups, GroupPatternOfTheCharacterGroups)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> separators;  // position, kind
        int32_t n;
        std::vector<uint8_t> pattern;
    };
    // Entry i describes the gap before character i and the last entry the gap after the row, so n
    // characters give n + 1 bytes. The upper half is the gap code and the lower half is 1 where a
    // separator stands: a period is 0x31, a slash 0x41 and an empty gap 0x40.
    const Case cases[] = {
        {"4.2.2", {{4, kSeparatorPeriod}, {6, kSeparatorPeriod}}, 8,
         {0x40, 0x40, 0x40, 0x40, 0x31, 0x40, 0x31, 0x40, 0x40}},
        {"-12-34_", {{0, kSeparatorHyphen}, {2, kSeparatorHyphen}, {4, kSeparatorUnderscore}}, 4,
         {0x11, 0x40, 0x11, 0x40, 0x21}},
        {"12 34/", {{2, kSeparatorSpace}, {4, kSeparatorSlash}}, 4, {0x40, 0x40, 0x01, 0x40, 0x41}},
        {"none", {}, 3, {0x40, 0x40, 0x40, 0x40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Quad> q = Row(c.n);
        OcrSeparatorSearch s;
        s.SetCharacters(q.data(), c.n);
        for (const auto& [p, k] : c.separators)
            s.found.AddSeparator(kZero, p, k, 1, 1);
        // The order matters: BuildGroups turns the separators into lengths, AddGroup hands out the
        // characters by those lengths, and the pattern is then read from the filled groups.
        // Separators at 0 and n cut no group but still get their code.
        ASSERT_EQ(s.BuildGroups(c.n), 0);
        for (int32_t g = 0; g < s.groupCount; ++g)
            ASSERT_EQ(s.AddGroup(s.groupLengths[g], kSeparatorAny, 0), 0);
        OcrGapPattern out;
        s.GetGroupPattern(out);
        EXPECT_EQ(std::vector<uint8_t>(out.entries, out.entries + out.count), c.pattern);
    }
}

TEST(SeparatorGroups, FiftyCharactersFillTheFiftyOneBytes)
{
    const std::vector<Quad> q = Row(50, 30);
    OcrSeparatorSearch s;
    s.SetCharacters(q.data(), 50);
    // Marks at both ends put a code into the first and the last byte, so a pattern one byte short
    // would show.
    s.found.AddSeparator(kZero, 0, kSeparatorHyphen, 1, 1);
    s.found.AddSeparator(kZero, 50, kSeparatorHyphen, 1, 1);
    ASSERT_EQ(s.BuildGroups(50), 0);
    ASSERT_EQ(s.AddGroup(50, kSeparatorAny, 0), 0);
    OcrGapPattern out;
    s.GetGroupPattern(out);
    EXPECT_EQ(out.count, 51);
    EXPECT_EQ(out.entries[0], 0x11);
    EXPECT_EQ(out.entries[50], 0x11);
}

TEST(SeparatorGroups, AddGroupSetGroupsAndRemoveGroupChar)
{
    const std::vector<Quad> q = Row(8);
    OcrSeparatorSearch s;
    s.SetCharacters(q.data(), 8);
    ASSERT_EQ(s.BuildGroups(8), 0);  // one group of 8
    // Uses the first six characters of the group of 8 and leaves the other two out.
    ASSERT_EQ(s.SetGroups(2, 2, 2), 0);
    EXPECT_EQ(s.groups.count, 3);
    EXPECT_EQ(s.groups.total, 6);
    EXPECT_EQ(s.groups.quads[5].corner[0], q[5].corner[0]);
    EXPECT_EQ(s.SetGroups(4, 4, 1), 1);  // no group of 9

    s.found.AddSeparator(kZero, 2, kSeparatorSpace, 1, 1);
    // The first group of 2 is too short for 2 + 2 + 2, so the date has to start at q[2], where the
    // second group begins.
    ASSERT_EQ(s.BuildGroups(8), 0);  // 2, 6: the second group holds the six
    ASSERT_EQ(s.SetGroups(2, 2, 2), 0);
    EXPECT_EQ(s.groups.quads[0].corner[0], q[2].corner[0]);

    s.found.enables[5] = 0;  // SetGroups needs the none kind
    EXPECT_EQ(s.SetGroups(2, 2, 2), 1);

    // Groups 3, 1, 4; removing the middle group's only character removes the group.
    OcrSeparatorSearch r;
    r.SetCharacters(q.data(), 8);
    // AddGroup continues where the previous group ended; 3 + 1 + 4 uses up all eight characters.
    ASSERT_EQ(r.AddGroup(3, kSeparatorAny, 0), 0);
    ASSERT_EQ(r.AddGroup(1, kSeparatorAny, 0), 0);
    ASSERT_EQ(r.AddGroup(4, kSeparatorAny, 0), 0);
    EXPECT_EQ(r.AddGroup(1, kSeparatorAny, 0), 1);  // the characters do not reach
    // The arguments are the group and the index inside that group.
    r.RemoveGroupChar(1, 1);                        // outside the group: nothing
    r.RemoveGroupChar(3, 0);
    EXPECT_EQ(r.groups.total, 8);
    r.RemoveGroupChar(1, 0);
    EXPECT_EQ(r.groups.count, 2);
    // The group of 4 has moved down into the place of the removed one, and q[4] now follows q[2]
    // in the quads, since q[3] was the character taken out.
    EXPECT_EQ(r.groups.lengths[1], 4);
    EXPECT_EQ(r.groups.total, 7);
    EXPECT_EQ(r.groups.quads[3].corner[0], q[4].corner[0]);
    r.RemoveGroupChar(0, 0);
    EXPECT_EQ(r.groups.lengths[0], 2);
    EXPECT_EQ(r.groups.quads[0].corner[0], q[1].corner[0]);
}

TEST(SeparatorGroups, CharacterGroupsHoldTwentySixGroupsAndFiftyCharacters)
{
    const std::vector<Quad> q = Row(60, 30);
    OcrSeparatorSearch s;
    s.SetCharacters(q.data(), 60);
    // There are 60 characters to take from, so the refusal comes from the capacity of 50.
    EXPECT_EQ(s.AddGroup(51, kSeparatorAny, 0), 1);
    for (int32_t g = 0; g < 26; ++g)
        ASSERT_EQ(s.AddGroup(1, kSeparatorAny, 0), 0);
    // Just 26 characters are used at this point, so here the number of groups is the limit.
    EXPECT_EQ(s.AddGroup(1, kSeparatorAny, 0), 1);
    EXPECT_EQ(s.groups.total, 26);
    OcrSeparatorSearch t;
    t.SetCharacters(q.data(), 60);
    ASSERT_EQ(t.AddGroup(49, kSeparatorAny, 0), 0);
    EXPECT_EQ(t.AddGroup(2, kSeparatorAny, 0), 1);
    // 49 + 2 is refused and 49 + 1 then fits exactly, which shows that the refused call changed
    // nothing.
    EXPECT_EQ(t.AddGroup(1, kSeparatorAny, 0), 0);
    EXPECT_EQ(t.groups.total, 50);
}

TEST(SeparatorGroups, DirectionModeOfTheFirstSeparator)
{
    struct Case {
        uint8_t fwd, bwd;
        int32_t mode;
    };
    for (const Case c : {Case{1, 0, 0}, Case{0, 1, 1}, Case{1, 1, 2}, Case{0, 0, 0}}) {
        OcrSeparatorSearch s;
        s.found.AddSeparator(kZero, 2, kSeparatorPeriod, c.fwd, c.bwd);
        // If this second separator were counted, the first two cases would give mode 2 as well. A
        // first separator with neither flag gives 0, the same as forward, and so does an empty
        // list.
        s.found.AddSeparator(kZero, 4, kSeparatorPeriod, 1, 1);
        EXPECT_EQ(s.GetDirectionMode(), c.mode);
    }
    EXPECT_EQ(OcrSeparatorSearch().GetDirectionMode(), 0);
}

TEST(SeparatorGroups, ResetKeepsEnablesPreviousAndFactors)
{
    const std::vector<Quad> q = Row(3);
    OcrSeparatorSearch s;
    s.found.enables[2] = 1;
    s.gapFactors[0] = 96;
    s.previous.AddSeparator(kZero, 1, kSeparatorHyphen, 1, 1);
    s.SetCharacters(q.data(), 3);
    s.found.AddSeparator(kZero, 1, kSeparatorHyphen, 1, 1);
    s.BuildGroups(3);
    // Clears what belongs to one row: characters, found separators and groups. The enables, the
    // gap factors and the previous list carry over to the next row and must be changed explicitly.
    s.Reset();
    EXPECT_EQ(s.charCount, 0);
    EXPECT_EQ(s.found.count, 0);
    EXPECT_EQ(s.groupCount, 0);
    EXPECT_EQ(s.found.enables[2], 1);
    EXPECT_EQ(s.previous.count, 1);
    EXPECT_EQ(s.gapFactors[0], 96);
    const std::vector<Quad> many = Row(120, 30);
    s.SetCharacters(many.data(), 120);  // at most 100 characters
    // The 20 quads beyond the limit are dropped and the first 100 are kept, so a longer row is cut
    // short and not rejected.
    EXPECT_EQ(s.charCount, 100);
}
