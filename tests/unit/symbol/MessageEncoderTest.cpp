/*
 * Checks the step that turns a message into codewords, first bit by bit through PutBits and then
 * as a whole through EncodeMessage. EncodeMessage follows the pattern held in the EncoderState, so
 * a test must first run FindBestPattern or write a pattern into the state by hand. ExpectReplay
 * takes the stuffed bits out again before it compares, so the expected strings in its tables can
 * ignore word boundaries. The tests of stuffing, capacity and padding look at the raw words
 * instead.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "symbol/MessageEncoder.h"
#include "symbol/PatternSearch.h"
#include "unit/symbol/SymbolTestSupport.h"

using namespace Tarsido;
using symboltest::Bits;

namespace {

// Copies the first `count` codewords. That holds only while `count` is within the array, since
// `count` goes on rising after the capacity is reached.
std::vector<int32_t> Words(const EncoderState& state) {
    return std::vector<int32_t>(state.codewords, state.codewords + state.count);
}

TEST(PutBits, StuffsRunsOfEqualBits) {
    struct Case {
        const char* name;
        int32_t fieldSize;
        std::string bits;
        std::vector<int32_t> words;
        int32_t pending;  // the word being filled afterwards, with its marker
    };
    // A field of 64 gives 6-bit words and one of 4096 gives 12-bit words. When all bits of a word
    // but the last are equal, the opposite bit is stuffed in as the last. So "000001" fills a word
    // with five zeros and a stuffed 1 (value 1), and its own final 1 moves to the next word:
    // marker 1 followed by bit 1 is 3. A pending value of 1 is the marker alone, an empty word.
    const Case cases[] = {
        {"zeros at 6 bits", 64, std::string(10, '0'), {1, 1}, 1},
        {"ones at 6 bits", 64, std::string(10, '1'), {62, 62}, 1},
        {"zeros at 12 bits", 4096, std::string(22, '0'), {1, 1}, 1},
        {"ones at 12 bits", 4096, std::string(22, '1'), {4094, 4094}, 1},
        {"stuffed bit pushes the last one on", 64, "000001", {1}, 3},
        {"no stuffing in a mixed word", 64, "0000101", {2}, 3},
        {"eleven ones at 12 bits", 4096, std::string(11, '1') + "1", {4094}, 3},
    };
    for (const Case& c : cases) {
        std::unique_ptr<EncoderState> state(symboltest::NewState(c.fieldSize, 100));
        // Bits go in one at a time, so a run has to be recognised across separate calls.
        for (char b : c.bits) PutBits(*state, 1, b - '0');
        EXPECT_EQ(Words(*state), c.words) << c.name;
        EXPECT_EQ(state->word, c.pending) << c.name;
    }
}

TEST(PutBits, NeverStoresPastTheCapacity) {
    std::unique_ptr<EncoderState> state(symboltest::NewState(64, 2));
    // No codeword can be negative, so -7 marks the entries that were never written.
    for (int32_t& w : state->codewords) w = -7;
    const std::string message = "ABCDEFGH";
    auto options = symboltest::Options(message);
    ASSERT_EQ(FindBestPattern(*state, options, kWholeMessageLimit), 1);
    EncodeMessage(*state, options);
    // Eight capitals at 5 bits make 40 bits, which need seven 6-bit words. The count covers them
    // all although only two fit, and the negative checkWords tells the caller by how much the
    // message is too long.
    EXPECT_EQ(state->count, 7);
    EXPECT_EQ(state->checkWords, 2 - 7);
    EXPECT_EQ(state->codewords[2], -7);
    EXPECT_EQ(state->codewords[kCodewordCapacity - 1], -7);
}

struct ReplayCase {
    const char* name;
    std::string message;
    // Non-zero makes byte 27 start an escape sequence; with 0 it is an ordinary byte.
    int32_t escape;
    const char* pattern;  // nullptr: the search's pattern
    std::string bits;     // the message bits before padding
};

// Replays the pattern and compares the unstuffed stream; what follows the bits is padding.
void ExpectReplay(const ReplayCase& c, int32_t symbolCount = 1, const char* header = "") {
    std::unique_ptr<EncoderState> state(symboltest::NewState(4096, kCodewordCapacity));
    auto options = symboltest::Options(c.message, c.escape);
    options.symbolCount = symbolCount;
    std::snprintf(state->header, sizeof state->header, "%s", header);
    if (c.pattern == nullptr) {
        ASSERT_EQ(FindBestPattern(*state, options, kWholeMessageLimit), 1) << c.name;
    } else {
        std::snprintf(state->pattern, sizeof state->pattern, "%s", c.pattern);
    }
    EncodeMessage(*state, options);
    // The width must match the field given to NewState above: 4096 is 2 to the 12th.
    const std::string got = symboltest::Unstuff(state->codewords, state->count, 12);
    ASSERT_GE(got.size(), c.bits.size()) << c.name;
    EXPECT_EQ(got.substr(0, c.bits.size()), c.bits) << c.name;
    const std::string pad = got.substr(c.bits.size());
    // Padding only completes a word already begun, so it is shorter than one word and holds no 0
    // once the stuffing is gone.
    EXPECT_LT(pad.size(), 12u) << c.name;
    EXPECT_EQ(pad.find('0'), std::string::npos) << c.name;
    EXPECT_EQ(state->checkWords, kCodewordCapacity - state->count) << c.name;
    EXPECT_EQ(state->messagePosition, static_cast<int32_t>(c.message.size())) << c.name;
}

// The loop variable is unsigned because a plain char may be signed, which would turn 0x80 into a
// negative value.
std::string Bytes(const std::string& s) {
    std::string out;
    for (unsigned char b : s) out += Bits(b, 8);
    return out;
}

TEST(EncodeMessage, ReplaysLatchesShiftsAndPairs) {
    // Each row spells out latches, shifts and codes by value and width; codes take 5 bits, or 4 in
    // digit mode. "1A" is the digit latch 30, then 3 for '1' and the upper latch 14 in 4 bits
    // each, then 2 for 'A'. A binary run carries a 5-bit length up to 31; a longer one writes 0
    // and then the length less 31 in 11 bits, so 40 bytes give 9. Literals are split after \x80
    // and \x1b because a following hex digit would join the escape.
    const ReplayCase cases[] = {
        {"upper", "AB", 0, nullptr, Bits(2, 5) + Bits(3, 5)},
        {"upper shift from lower", "aB", 0, nullptr, Bits(28, 5) + Bits(2, 5) + Bits(28, 5) + Bits(3, 5)},
        {"digit latch and upper latch", "1A", 0, nullptr, Bits(30, 5) + Bits(3, 4) + Bits(14, 4) + Bits(2, 5)},
        {"punct shift with a pair", "A. B", 0, nullptr,
         Bits(2, 5) + Bits(0, 5) + Bits(3, 5) + Bits(3, 5)},
        {"crlf as two mixed codes", "@\r\n@", 0, nullptr,
         Bits(29, 5) + Bits(20, 5) + Bits(14, 5) + Bits(11, 5) + Bits(20, 5)},
        {"pair as two digit codes", "1. 2", 0, nullptr,
         Bits(30, 5) + Bits(3, 4) + Bits(13, 4) + Bits(1, 4) + Bits(4, 4)},
        {"mixed to punct latch", "@!!", 0, "M1P2",
         Bits(29, 5) + Bits(20, 5) + Bits(30, 5) + Bits(6, 5) + Bits(6, 5)},
        {"punct back to upper", "!A", 0, "MP1U1", Bits(29, 5) + Bits(30, 5) + Bits(6, 5) + Bits(31, 5) + Bits(2, 5)},
        {"binary return to lower", "a\x80" "b", 0, "L1B1L1",
         Bits(28, 5) + Bits(2, 5) + Bits(31, 5) + Bits(1, 5) + Bits(0x80, 8) + Bits(3, 5)},
        {"binary run of three", "a\x80" "b", 0, nullptr, Bits(31, 5) + Bits(3, 5) + Bytes("a\x80" "b")},
        {"binary long length", std::string(40, '\x80'), 0, nullptr,
         Bits(31, 5) + Bits(0, 5) + Bits(9, 11) + Bytes(std::string(40, '\x80'))},
        {"flg 2 with its digits", "\x1b" "212", 1, nullptr,
         Bits(0, 5) + Bits(0, 5) + Bits(2, 3) + Bits(3, 4) + Bits(4, 4)},
        {"flg 0", "\x1b" "0", 1, nullptr, Bits(0, 5) + Bits(0, 5) + Bits(0, 3)},
        {"literal escape", "\x1b\x1b", 1, nullptr, Bits(29, 5) + Bits(15, 5)},
    };
    for (const ReplayCase& c : cases) ExpectReplay(c);
}

TEST(EncodeMessage, StructuredAppendPrefixAndHeader) {
    // With two symbols the stream opens with 29 twice, to mixed and back to upper, and the header
    // "AB" follows in upper mode before the message's own lower latch. The final position still
    // counts the message alone.
    ExpectReplay({"two symbols", "ab", 0, nullptr,
                  Bits(29, 5) + Bits(29, 5) + Bits(2, 5) + Bits(3, 5) + Bits(28, 5) + Bits(2, 5) + Bits(3, 5)},
                 2, "AB");
}

TEST(EncodeMessage, SplitsBinaryRunsLongerThanTheLengthField) {
    // The longest run is 2047 + 31 = 2078 bytes, so 2100 bytes leave a second run of 22 with a
    // shift and a short length of its own.
    const std::string run(2100, '\x80');
    ExpectReplay({"2100 bytes", run, 0, "B2100",
                  Bits(31, 5) + Bits(0, 5) + Bits(2047, 11) + Bytes(run.substr(0, 2078)) + Bits(31, 5) + Bits(22, 5) +
                      Bytes(run.substr(2078))});
    // A pair that the first run's end cuts carries its second byte into the next run.
    const std::string cut = std::string(2077, '\x80') + ". " + std::string(5, '\x80');
    // The full stop is byte 2078, the last of the first run; the space and the five bytes after it
    // make the second run's length 6.
    ExpectReplay({"pair across the cut", cut, 0, "B2084",
                  Bits(31, 5) + Bits(0, 5) + Bits(2047, 11) + Bytes(cut.substr(0, 2078)) + Bits(31, 5) + Bits(6, 5) +
                      Bytes(cut.substr(2078))});
}

TEST(EncodeMessage, PadsTheLastWordWithOnes) {
    struct Case {
        std::string message;
        std::vector<int32_t> words;
    };
    const Case cases[] = {
        {"A", {5}},           // 00010 + 1
        {".", {61, 47}},      // D/L 11110, 1101, then 11 of padding
        {"\x1b", {58, 62}},   // 11101 01111: the padding ends all ones, so its last bit is 0
    };
    for (const Case& c : cases) {
        // A capacity of 17 words leaves 16 check words for "A" and 15 for the two-word messages.
        std::unique_ptr<EncoderState> state(symboltest::NewState(64, 17));
        auto options = symboltest::Options(c.message);
        ASSERT_EQ(FindBestPattern(*state, options, kWholeMessageLimit), 1);
        EncodeMessage(*state, options);
        EXPECT_EQ(Words(*state), c.words) << c.message;
        EXPECT_EQ(state->checkWords, 17 - static_cast<int32_t>(c.words.size()));
    }
}

}  // namespace
