/*
 * Checks the character index table and character codes, the copying of chosen characters, the
 * short entry list, the integer sort and the spacing measures taken from rows of boxes. The tests
 * share no state: the spacing tests get their quads from BoxesAt, and the copying test reads from
 * FakeCharSet, which logs what it was asked. Where input is refused, the tests also look at the
 * output, which must be cleared in some functions and left alone in others.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "chars/CharCode.h"
#include "chars/CharSpacing.h"
#include "chars/QuickSortInts.h"
#include "chars/ShortEntryList.h"

using namespace Velmora::Ocr;

namespace {

// Boxes 8 pixels wide starting at the given x (pixels), 10 high.
std::vector<Quad> BoxesAt(std::vector<int32_t> xs)
{
    std::vector<Quad> q;
    // Quads hold 1/32 pixel, so x = 10 gives sides at 320 and 576, and the 320 in the second
    // corner is the height of 10 pixels.
    for (int32_t x : xs)
        q.push_back(QuadFromCorners(Point{32 * x, 0}, Point{32 * (x + 8), 320}));
    return q;
}

struct FakeCharSet {
    // Mutable because GetChosen is const yet has to log the position; the log shows the order of
    // the calls and that a refused copy makes none.
    mutable std::vector<int32_t> asked;
    CharCode& GetChosen(CharCode& out, int32_t position) const
    {
        asked.push_back(position);
        // Position 2 gives "c", so a copied code tells which position it came from.
        const char text[2] = {static_cast<char>('a' + position), '\0'};
        MakeCharCode(out, text, 1);
        return out;
    }
};

}  // namespace

TEST(CharIndexTable, LookupsBothWays)
{
    // Digits take 0 to 9, capitals 10 to 35, small letters 36 to 61 and symbols follow from 62.
    // Unknown, longer, empty or null text gives 0, the same as "0", so the index alone does not
    // tell a failed lookup from a zero.
    struct Case {
        const char* text;
        int32_t index;
    } cases[] = {{"0", 0}, {"9", 9}, {"A", 10}, {"Z", 35}, {"a", 36}, {"z", 61}, {"<", 62},
                 {"#", 66}, {"\\", 70}, {"\x03", 73}, {"?", 0}, {"AB", 0}, {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CharIndexOf(c.text), c.index) << c.text;
    EXPECT_EQ(CharIndexOf(nullptr), 0);

    CharCode code;
    CharCodeFromIndex(code, 66);
    EXPECT_EQ(code.length, 1);
    EXPECT_EQ(code.bytes[0], '#');
    // The indexes just outside 0 to 73. The code is filled with other values first, so the zeros
    // prove that it was cleared and not merely left alone.
    for (int32_t i : {-1, 74}) {
        code.length = 9;
        code.bytes[0] = 'x';
        CharCodeFromIndex(code, i);
        EXPECT_EQ(code.length, 0) << i;
        EXPECT_EQ(code.bytes[0], 0) << i;
    }
    for (int32_t i = 0; i < kCharIndexCount; ++i)
        EXPECT_EQ(CharIndexOf(CharCodeFromIndex(code, i).bytes), i) << i;  // every entry unique
}

TEST(CharIndexTable, CodesAndMarkers)
{
    CharCode code;
    MakeCharCode(code, "\x82\xa0", 2);
    EXPECT_EQ(code.length, 2);
    EXPECT_EQ(static_cast<unsigned char>(code.bytes[1]), 0xa0);
    MakeCharCode(code, "xyz", 3);  // too long: unchanged
    EXPECT_EQ(code.length, 2);
    // A null text and a negative length are ignored too, so the two-byte code made at the start
    // keeps its length.
    MakeCharCode(code, nullptr, 1);
    MakeCharCode(code, "x", -1);
    EXPECT_EQ(code.length, 2);

    // The length counts as well as the byte: '3' with length 0 is no digit token, and neither is
    // "12".
    struct Digit {
        CharCode code;
        bool digit;
    } digits[] = {{{1, {'7'}}, true}, {{1, {'a'}}, false}, {{2, {'1', '2'}}, false}, {{0, {'3'}}, false}};
    for (const Digit& d : digits)
        EXPECT_EQ(IsDigitToken(d.code), d.digit) << d.code.bytes;

    // The scan stops after n bytes: "A\x01" passes with n = 1 because the marker lies beyond it.
    // Bytes 1 and 2 are markers, 3 is not; zero or negative n passes.
    struct Marker {
        const char* text;
        int32_t n;
        bool clean;
    } markers[] = {{"AB\x01", 3, false}, {"\x02", 1, false}, {"A\x03", 2, true}, {"12", 2, true},
                   {"\x01", 0, true},    {"\x01", -3, true}, {"A\x01", 1, true}};
    for (const Marker& m : markers)
        EXPECT_EQ(HasNoMarkerCodes(m.text, m.n), m.clean) << m.n;
    EXPECT_TRUE(HasNoMarkerCodes(nullptr, 4));
}

TEST(CharIndexTable, CopyChosenCharsWithinItsCapacity)
{
    FakeCharSet set;
    CharCode out[4];
    EXPECT_EQ(CopyChosenChars(out, set, 4, 2, 3), 3);
    EXPECT_EQ(set.asked, (std::vector<int32_t>{2, 3, 4}));
    EXPECT_EQ(out[0].bytes[0], 'c');
    EXPECT_EQ(out[2].bytes[0], 'e');
    set.asked.clear();
    // Five codes exceed the capacity of 4. The request is refused whole, not cut to four, and
    // before the set is asked for anything.
    EXPECT_EQ(CopyChosenChars(out, set, 4, 0, 5), 0);
    EXPECT_EQ(CopyChosenChars(out, set, 4, 0, -1), 0);
    EXPECT_EQ(CopyChosenChars(out, set, 4, 0, 0), 0);
    EXPECT_TRUE(set.asked.empty());
}

TEST(ShortEntries, AddAndFind)
{
    ShortEntryList list;
    // The result is 0 for a stored entry and 1 for a refused one, here an empty or null text and
    // later a full list.
    EXPECT_EQ(AddShortEntry(list, "Oh"), 0);  // only the first character is kept
    EXPECT_EQ(AddShortEntry(list, ""), 1);
    EXPECT_EQ(AddShortEntry(list, nullptr), 1);
    EXPECT_TRUE(ContainsShortEntry(list, "O", 1));
    EXPECT_TRUE(ContainsShortEntry(list, "Ox", 1));
    EXPECT_FALSE(ContainsShortEntry(list, "Oh", 2));
    EXPECT_FALSE(ContainsShortEntry(list, "0", 1));
    EXPECT_FALSE(ContainsShortEntry(list, "O", 3));
    // Two-byte entries are matched whole.
    list.entries[1][0] = '\x82';
    list.entries[1][1] = '\xa0';
    list.count = 2;
    EXPECT_TRUE(ContainsShortEntry(list, "\x82\xa0", 2));
    EXPECT_FALSE(ContainsShortEntry(list, "\x82\xa0", 1));
    // Eighteen more entries fill slots 2 to 19 and bring the list to its limit of 20, so the next
    // one must be refused.
    for (int32_t i = 2; i < 20; ++i)
        EXPECT_EQ(AddShortEntry(list, "Q"), 0);
    EXPECT_EQ(AddShortEntry(list, "R"), 1);
    EXPECT_EQ(list.count, 20);
    EXPECT_FALSE(ContainsShortEntry(list, "R", 1));
    list.count = 1000;  // a corrupted count reads only the entries that exist
    EXPECT_FALSE(ContainsShortEntry(list, "R", 1));
}

TEST(QuickSortInts, SortsAscendingInPlace)
{
    std::vector<int32_t> v{5, 3, 9, 1, 3};
    QuickSortInts(v.data(), 5);
    EXPECT_EQ(v, (std::vector<int32_t>{1, 3, 3, 5, 9}));

    std::mt19937 rng(3);
    for (int32_t n : {0, 1, 2, 3, 7, 50, 51, 1000, 100000}) {
        // The kinds are full-range values including negative ones, many duplicates (0 to 3),
        // ascending and descending order. The fixed seed gives the same data on each run.
        for (int32_t kind = 0; kind < 4; ++kind) {
            std::vector<int32_t> a(static_cast<size_t>(n));
            for (int32_t i = 0; i < n; ++i)
                a[static_cast<size_t>(i)] = kind == 0   ? static_cast<int32_t>(rng())
                                            : kind == 1 ? static_cast<int32_t>(rng() % 4)
                                            : kind == 2 ? i
                                                        : n - i;
            if (n > 2000 && kind >= 2)
                continue;  // sorted input takes n passes; keep the test quick
            std::vector<int32_t> expected = a;
            std::sort(expected.begin(), expected.end());
            QuickSortInts(a.data(), n);
            ASSERT_EQ(a, expected) << n << " kind " << kind;
        }
    }
    QuickSortInts(nullptr, 5);
}

TEST(CharSpacing, MedianStepOfNeighbours)
{
    // Centre steps 10, 30, 20, 40 pixels: sorted, the upper middle is 30.
    const std::vector<Quad> q = BoxesAt({0, 10, 40, 60, 100});
    int32_t out = -1;
    EXPECT_EQ(MedianCentreStep(q.data(), 5, out), 32 * 30);
    EXPECT_EQ(MedianCentreStep(q.data(), 4, out), 32 * 20);  // steps 10, 30, 20
    struct Case {
        int32_t n;
    } none[] = {{0}, {1}, {-3}, {51}};
    // Sixty real boxes, so that a count of 51 stays within the array and tests the limit itself.
    const std::vector<Quad> many = BoxesAt(std::vector<int32_t>(60, 0));
    for (const Case& c : none) {
        out = -1;
        EXPECT_EQ(MedianCentreStep(many.data(), c.n, out), 0) << c.n;
        EXPECT_EQ(out, 0) << c.n;
    }
}

TEST(CharSpacing, WideGapsAgainstTheMedianStep)
{
    // Boxes 8 pixels wide with pitch 20 (blank 12), one blank of 32 after box 2 and of 16 after 4.
    const std::vector<Quad> q = BoxesAt({0, 20, 40, 80, 100, 124, 144});
    // The last argument is a share of the median step in 1/32: 20 * 16 / 32 = 10 pixels. The
    // blanks are 12, 12, 32, 12, 16 and 12, and a position names the box before the blank.
    WideGapList list;
    ASSERT_EQ(FindWideGaps(q.data(), 7, list, 16), 0);  // median step 20: wide beyond 10 pixels
    EXPECT_EQ(std::vector<int32_t>(list.positions, list.positions + list.count),
              (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(FindWideGaps(q.data(), 7, list, 32), 0);  // beyond 20 pixels
    EXPECT_EQ(std::vector<int32_t>(list.positions, list.positions + list.count), (std::vector<int32_t>{2}));
    ASSERT_EQ(FindWideGaps(q.data(), 7, list, 24), 0);  // beyond 15 pixels
    EXPECT_EQ(std::vector<int32_t>(list.positions, list.positions + list.count), (std::vector<int32_t>{2, 4}));

    ASSERT_EQ(FindWideGaps(q.data(), 1, list, 16), 0);
    EXPECT_EQ(list.count, 0);
    const std::vector<Quad> many = BoxesAt(std::vector<int32_t>(51, 0));
    // A preset count shows that a refused call leaves the list as it was, whereas a single box
    // succeeds and empties it.
    list.count = 5;
    EXPECT_EQ(FindWideGaps(many.data(), 51, list, 16), 1);
    EXPECT_EQ(list.count, 5);
}
