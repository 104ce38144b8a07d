/*
 * Checks sorts that reorder a companion array in step with int32 keys. Payloads start as the
 * positions 0, 1, 2 and so on, so after a sort they show where each key came from and expose the
 * order given to equal keys. The quicksorts are held to the exact tie order their partition
 * produces, while the insertion sort is held to stability. Fixed tables pin small inputs, random
 * arrays check that keys and payloads stay paired, and separate tests look at the partition step
 * and at quads as the companion.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "chars/QuadArrays.h"
#include "chars/QuickSortInts.h"
#include "chars/ScoreSort.h"

namespace {

using namespace Velmora::Ocr;

// One input with its exact outcome. The payload column is what tells equal keys apart: {7, 7}
// looks the same before and after, but payload {1, 0} shows that the two were exchanged.
struct SortCase {
    std::vector<int32_t> keys;
    std::vector<int32_t> sortedKeys;
    std::vector<int32_t> payload;  // payload after the quicksort (starting 0, 1, 2, ...)
};

// The quicksort's own order of equal keys, worked by hand through the partition: it exchanges
// at the first key not below the pivot, so two equal keys swap places and three rotate.
const SortCase kQuickCases[] = {
    {{}, {}, {}},
    {{5}, {5}, {0}},
    {{3, 1, 2}, {1, 2, 3}, {1, 2, 0}},
    {{7, 7}, {7, 7}, {1, 0}},
    {{2, 2, 2}, {2, 2, 2}, {1, 2, 0}},
    {{1, 2, 3}, {1, 2, 3}, {0, 1, 2}},
    {{3, 2, 1}, {1, 2, 3}, {2, 1, 0}},
    {{4, 1, 4, 1}, {1, 1, 4, 4}, {1, 3, 0, 2}},
};

// Runs one table through the int payload, byte payload and null payload forms, each on a fresh
// copy of the keys because the sorts work in place. The first row also covers length zero, where
// data() may be null.
TEST(QuickSortWithPayload, Cases)
{
    for (const SortCase& c : kQuickCases) {
        std::vector<int32_t> keys = c.keys;
        std::vector<int32_t> payload(keys.size());
        // A byte can hold the starting positions because the table's rows have at most four keys.
        std::vector<uint8_t> bytes(keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            payload[i] = static_cast<int32_t>(i);
            bytes[i] = static_cast<uint8_t>(i);
        }
        const int32_t n = static_cast<int32_t>(keys.size());
        QuickSortWithPayload(keys.data(), payload.data(), n);
        EXPECT_EQ(c.sortedKeys, keys);
        EXPECT_EQ(c.payload, payload);
        // The byte-payload sort is the same algorithm.
        std::vector<int32_t> keys2 = c.keys;
        QuickSortScores(keys2.data(), bytes.data(), n);
        EXPECT_EQ(c.sortedKeys, keys2);
        for (size_t i = 0; i < bytes.size(); ++i)
            EXPECT_EQ(c.payload[i], bytes[i]);
        // Without a payload the keys still sort.
        std::vector<int32_t> keys3 = c.keys;
        QuickSortWithPayload(keys3.data(), nullptr, n);
        EXPECT_EQ(c.sortedKeys, keys3);
    }
}

// Pins a tie order that callers can observe. The ascending sort leaves payload {1, 2, 0}, with the
// later 90 ahead of the earlier one, so reversing gives {0, 2, 1} and the earlier 90 comes first.
// A stable sort would give {2, 0, 1} here.
TEST(QuickSortWithPayload, ReversalAfterSortingGivesTheRankingOrderOfTies)
{
    // A ranker sorts ascending, then reverses: two equal best scores come out in the order the
    // partition left them, reversed.
    int32_t keys[3] = {90, 50, 90};
    int32_t payload[3] = {0, 1, 2};
    QuickSortWithPayload(keys, payload, 3);
    std::reverse(keys, keys + 3);
    std::reverse(payload, payload + 3);
    EXPECT_EQ(90, keys[0]);
    EXPECT_EQ(90, keys[1]);
    EXPECT_EQ(50, keys[2]);
    EXPECT_EQ(0, payload[0]);
    EXPECT_EQ(2, payload[1]);
    EXPECT_EQ(1, payload[2]);
}

TEST(QuickSortWithPayload, RandomArraysKeepTheirPairs)
{
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(12);
    for (int32_t round = 0; round < 300; ++round) {
        // Lengths run from 0 to 100, so empty and single-key arrays can occur.
        const int32_t n = static_cast<int32_t>(random() % 101);
        const int32_t spread = 1 + static_cast<int32_t>(random() % 20);  // many equal keys
        std::vector<int32_t> keys(static_cast<size_t>(n)), payload(static_cast<size_t>(n));
        std::vector<std::pair<int32_t, int32_t>> pairs;
        for (int32_t i = 0; i < n; ++i) {
            // Centres the keys on zero so that negative ones are covered: a spread of 20 gives -10
            // to 9, a spread of 1 gives only 0.
            keys[i] = static_cast<int32_t>(random() % spread) - spread / 2;
            payload[i] = i;
            pairs.emplace_back(keys[i], i);
        }
        QuickSortWithPayload(keys.data(), payload.data(), n);
        ASSERT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        std::vector<std::pair<int32_t, int32_t>> after;
        for (int32_t i = 0; i < n; ++i)
            after.emplace_back(keys[i], payload[i]);
        // Tie order is not checked here, so both pair lists are put into one canonical order
        // first. Payload values are unique within a round, so a lost, repeated or mismatched pair
        // makes the lists differ.
        std::sort(pairs.begin(), pairs.end());
        std::sort(after.begin(), after.end());
        ASSERT_EQ(pairs, after);

        // Feeds the plain int sort the keys in descending order, still with many duplicates.
        std::vector<int32_t> ints(keys.rbegin(), keys.rend());
        QuickSortInts(ints.data(), n);
        ASSERT_TRUE(std::is_sorted(ints.begin(), ints.end()));
    }
}

TEST(QuickSortWithPayload, PartitionPlacesThePivot)
{
    int32_t keys[6] = {9, 4, 7, 1, 8, 5};
    int32_t payload[6] = {0, 1, 2, 3, 4, 5};
    // Both bounds are inclusive and the last key, 5, is the pivot. Two keys (4 and 1) are smaller,
    // so it lands at index 2 and brings its payload 5 along.
    const int32_t p = PartitionWithPayload(keys, payload, 0, 5);
    ASSERT_EQ(2, p);
    EXPECT_EQ(5, keys[p]);
    EXPECT_EQ(5, payload[p]);
    for (int32_t i = 0; i < p; ++i)
        EXPECT_LT(keys[i], 5);
    for (int32_t i = p + 1; i < 6; ++i)
        EXPECT_GT(keys[i], 5);
    // A sub-range leaves the rest alone.
    int32_t part[5] = {100, 3, 1, 2, -100};
    // The result is an index into the whole array, not an offset from the lower bound: among 3, 1,
    // 2 the pivot 2 has one smaller key, giving 1 + 1 = 2.
    EXPECT_EQ(2, PartitionWithPayload(part, nullptr, 1, 3));
    EXPECT_EQ(100, part[0]);
    EXPECT_EQ(-100, part[4]);
}

// Equal keys must keep their input order: {7, 7} leaves {0, 1}, where the quicksort table expects
// {1, 0}.
TEST(InsertionSortWithPayload, IsStable)
{
    struct Case {
        std::vector<int32_t> keys;
        std::vector<int32_t> payload;
    } const cases[] = {
        {{}, {}}, {{1}, {0}}, {{3, 1, 2}, {1, 2, 0}}, {{7, 7}, {0, 1}}, {{2, 1, 2, 1}, {1, 3, 0, 2}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> keys = c.keys;
        std::vector<int32_t> payload(keys.size());
        for (size_t i = 0; i < payload.size(); ++i)
            payload[i] = static_cast<int32_t>(i);
        const int32_t n = static_cast<int32_t>(keys.size());
        InsertionSortWithPayload(keys.data(), n, payload.data());
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        EXPECT_EQ(c.payload, payload);
        std::vector<int32_t> again = c.keys;
        std::vector<int32_t> payload2(again.size());
        for (size_t i = 0; i < payload2.size(); ++i)
            payload2[i] = static_cast<int32_t>(i);
        // SortWithPayload must agree with the insertion sort on these short arrays, ties included.
        // Both take the length before the payload, unlike QuickSortWithPayload.
        SortWithPayload(again.data(), n, payload2.data());
        EXPECT_EQ(payload, payload2);
    }
    int32_t keys[2] = {2, 1};
    InsertionSortWithPayload(keys, 2, nullptr);
    EXPECT_EQ(1, keys[0]);
}

TEST(QuickSortWithQuads, MovesTheQuadsAlong)
{
    // The x of corner 0 serves as the quad's label, so the sorted keys 1, 2, 3 must carry labels
    // 1, 2, 0.
    int32_t keys[3] = {3, 1, 2};
    Quad quads[3] = {};
    for (int32_t i = 0; i < 3; ++i)
        quads[i].corner[0] = Point{i, 0};  // A, B, C
    QuickSortWithQuads(keys, quads, 3);
    EXPECT_EQ(1, keys[0]);
    EXPECT_EQ(3, keys[2]);
    EXPECT_EQ(1, quads[0].corner[0].x);  // B
    EXPECT_EQ(2, quads[1].corner[0].x);  // C
    EXPECT_EQ(0, quads[2].corner[0].x);  // A
    // Equal keys end (the scans move on after each exchange).
    int32_t same[40];
    for (int32_t& k : same)
        k = 4;
    QuickSortWithQuads(same, nullptr, 40);
    EXPECT_EQ(4, same[39]);
}

}  // namespace
