/*
 * Checks the search that chooses the modes for a message before it is encoded. FindBestPattern
 * leaves the pattern in state.pattern and its cost in bits in state.count, and puts
 * messagePosition back so that the encoder can read the same text again. In a pattern a capital
 * letter changes the mode or opens a binary run, a small letter is a shift for one symbol, and a
 * number counts the symbols coded in the current mode, which is upper at the start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "symbol/PatternSearch.h"
#include "unit/symbol/SymbolTestSupport.h"

using namespace Tarsido;

namespace {

struct PatternCase {
    const char* name;
    std::string message;
    int32_t escape;
    const char* pattern;
    int32_t bits;
};

TEST(FindBestPattern, FindsTheCheapestPattern) {
    // The costs can be added up by hand. "ABC." as 3D1 takes 15 bits for the capitals, 5 for the
    // digit latch and 4 for the full stop, 24 in all, where a punct shift would need 25. A binary
    // run of 31 costs 5 + 5 + 248 = 258; at 32 the long length adds 11 bits besides the extra
    // byte, giving 277.
    const PatternCase cases[] = {
        {"empty", "", 0, "", 0},
        {"capitals", "AB", 0, "2", 10},
        {"small letters", "ab", 0, "L2", 15},
        {"pair by a punct shift", "A. B", 0, "1p1", 20},
        {"full stop at the end by digit latch", "ABC.", 0, "3D1", 24},
        {"lone colon at the end", "A:", 0, "1p", 15},
        {"colon space is one punct code", "A: B", 0, "1p1", 20},
        {"digits", "12345", 0, "D5", 25},
        {"pair as two digit codes counts 2", "1. 2", 0, "D4", 21},
        {"crlf as two mixed codes counts 2", "@\r\n@", 0, "M4", 25},
        {"upper shift from lower", "aB", 0, "L1u", 20},
        {"lower to upper through digit", "abcAB", 0, "L3DU2", 39},
        {"digit to upper latch wins the tie", "1A", 0, "D1U1", 18},
        {"lower to digit", "a1", 0, "L1D1", 19},
        {"binary run of 31", std::string(31, '\x80'), 0, "B31", 258},
        {"binary run reaching 32 costs 11 more", std::string(32, '\x80'), 0, "B32", 277},
        {"one return mode per binary run", "a\x80" "b", 0, "B3", 34},
        {"control byte in mixed", "A\x1b", 1, "1M1", 15},
        {"literal escape", "\x1b\x1b", 1, "M1", 10},
        {"two escapes without the switch", "\x1b\x1b", 0, "M2", 15},
        {"flg 0", "A\x1b" "0", 1, "1p", 18},
        {"flg 2 with two digits", "\x1b" "212", 1, "p", 21},
    };
    for (const PatternCase& c : cases) {
        auto options = symboltest::Options(c.message, c.escape);
        auto state = std::make_unique<EncoderState>();
        ASSERT_EQ(FindBestPattern(*state, options, kWholeMessageLimit), 1) << c.name;
        EXPECT_STREQ(state->pattern, c.pattern) << c.name;
        EXPECT_EQ(state->count, c.bits) << c.name;
        EXPECT_EQ(state->messagePosition, 0) << c.name;
    }
}

TEST(FindBestPattern, StopsAfterTheSymbolThatReachesTheLimit) {
    const std::string message = "ABCDEFGH";
    auto options = symboltest::Options(message);
    auto state = std::make_unique<EncoderState>();
    // Starting from a position other than 0 shows that the search restores the value it found and
    // does not simply clear it.
    state->messagePosition = 1;
    // Capitals add 5 bits each, so the cost goes 5, 10, 15, and the third symbol is the first to
    // reach 12. It still counts in full.
    ASSERT_EQ(FindBestPattern(*state, options, 12), 1);
    EXPECT_STREQ(state->pattern, "3");
    EXPECT_EQ(state->count, 15);
    EXPECT_EQ(state->messagePosition, 1);
}

TEST(FindBestPattern, ReadsTheHeaderBeforeTheMessage) {
    const std::string message = "ab";
    auto options = symboltest::Options(message);
    auto state = std::make_unique<EncoderState>();
    std::snprintf(state->header, sizeof state->header, "AC");
    ASSERT_EQ(FindBestPattern(*state, options, kWholeMessageLimit), 1);
    EXPECT_STREQ(state->pattern, "2L2");
    // Two header capitals take 10 bits, the lower latch 5 and the two small letters 10.
    EXPECT_EQ(state->count, 25);
}

TEST(FindBestPattern, FailsOnMalformedEscapesAndOverlongPatterns) {
    auto state = std::make_unique<EncoderState>();
    const std::string bad = "AB\x1b" "31x";
    auto options = symboltest::Options(bad, 1);
    // A broken escape behind valid text fails the whole search, and the position must be restored
    // on this path too. The same state then serves the searches below, so a failure must not spoil
    // the next one.
    EXPECT_EQ(FindBestPattern(*state, options, kWholeMessageLimit), 0);
    EXPECT_EQ(state->messagePosition, 0);

    // Every upper shift adds "1u": past 2044 characters well before the bit limit.
    std::string alternating;
    // 1100 repeats would need "L" and 1100 times "1u", 2201 characters.
    for (int i = 0; i < 1100; ++i) alternating += "aB";
    auto longOptions = symboltest::Options(alternating);
    EXPECT_EQ(FindBestPattern(*state, longOptions, kWholeMessageLimit), 0);

    // Short of the limit the same kind of text succeeds.
    alternating.resize(2000);
    auto shorter = symboltest::Options(alternating);
    ASSERT_EQ(FindBestPattern(*state, shorter, kWholeMessageLimit), 1);
    // The 1000 pairs left give "L" and 1000 times "1u".
    EXPECT_EQ(std::string(state->pattern).size(), 2001u);
}

}  // namespace
