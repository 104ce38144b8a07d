/*
 * Checks the Reed-Solomon arithmetic in two ways: by the property that a finished codeword gives
 * zero at each root of the code, and by fixed results. Encode puts the check words straight after
 * the data, and Syndrome evaluates that whole row as a polynomial. The last test covers the
 * refusals and ComputeCheckWords, which takes its sizes and words from an EncoderState.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "symbol/ReedSolomon.h"

using namespace Tarsido;

namespace {

// c(2^i) by Horner's rule, the first word being the highest-degree coefficient.
int32_t Syndrome(const GaloisField& f, const std::vector<int32_t>& words, int32_t i) {
    const int32_t x = f.exp[i];
    int32_t s = 0;
    // Addition in these fields is XOR.
    for (int32_t w : words) s = GaloisMultiply(f, s, x) ^ w;
    return s;
}

std::vector<int32_t> Encode(const GaloisField& f, std::vector<int32_t> data, int32_t checks) {
    const int32_t n = static_cast<int32_t>(data.size());
    // The vector must grow before its pointers are taken, as resizing can move the data.
    data.resize(data.size() + static_cast<size_t>(checks));
    EXPECT_EQ(ReedSolomonEncode(f, data.data(), n, checks, data.data() + n), 1);
    return data;
}

TEST(ReedSolomon, CodewordsHaveZeroSyndromesInEveryField) {
    struct Case {
        int32_t size;
        int32_t polynomial;
        int32_t data;
        int32_t checks;
    };
    const Case cases[] = {
        {16, 19, 2, 5}, {16, 19, 4, 6}, {64, 67, 1, 16}, {64, 67, 30, 10}, {256, 301, 150, 90},
        {1024, 1033, 700, 320}, {4096, 4201, 1000, 664},
    };
    uint32_t seed = 12345;
    for (const Case& c : cases) {
        const GaloisField* f = FindGaloisField(c.size);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->polynomial, c.polynomial);
        std::vector<int32_t> data;
        for (int32_t i = 0; i < c.data; ++i) {
            // A fixed seed gives the same words on every run, and the modulo keeps them inside the
            // field.
            seed = seed * 1103515245u + 12345u;
            data.push_back(static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(c.size)));
        }
        std::vector<int32_t> word = Encode(*f, data, c.checks);
        for (int32_t i = 1; i <= c.checks; ++i) EXPECT_EQ(Syndrome(*f, word, i), 0) << c.size << " root " << i;
        // One changed word at degree d alters the value at root x by x to the power d, which is
        // never zero, so every syndrome must become non-zero.
        word[static_cast<size_t>(c.data / 2)] ^= 1;
        int32_t nonzero = 0;
        for (int32_t i = 1; i <= c.checks; ++i) nonzero += Syndrome(*f, word, i) != 0;
        EXPECT_EQ(nonzero, c.checks) << c.size;
    }
}

// Syndrome uses the same field tables as the encoder, so fixed values are needed to catch an error
// they share. The pattern 3D1 for "ABC." gives 24 bits, which split into 000100, 001100, 100111
// and 101101: 4, 12, 39 and 45.
TEST(ReedSolomon, KnownCheckWords) {
    // Worked out apart from this code: the data words of "ABC." in one compact layer, and the mode
    // message of that menu symbol.
    EXPECT_EQ(Encode(*FindGaloisField(64), {4, 12, 39, 45}, 13),
              (std::vector<int32_t>{4, 12, 39, 45, 4, 5, 43, 45, 54, 25, 40, 13, 58, 34, 46, 0, 60}));
    EXPECT_EQ(Encode(*FindGaloisField(16), {2, 3}, 5), (std::vector<int32_t>{2, 3, 7, 7, 3, 14, 6}));
}

TEST(ReedSolomon, RefusesCountsOutsideTheField) {
    const GaloisField& f = *FindGaloisField(64);
    std::vector<int32_t> words(80, 1);
    // 50 + 14 is 64 words, one more than the 63 non-zero elements of the field.
    EXPECT_EQ(ReedSolomonEncode(f, words.data(), 50, 14, words.data() + 50), 0);
    EXPECT_EQ(ReedSolomonEncode(f, words.data(), 5, 0, words.data() + 5), 0);
    EXPECT_EQ(FindGaloisField(128), nullptr);

    EncoderState state;
    state.fieldSize = 256;
    state.count = 3;
    state.checkWords = 0;
    EXPECT_EQ(ComputeCheckWords(state), 0);
    state.checkWords = 4;
    state.codewords[0] = 1;
    EXPECT_EQ(ComputeCheckWords(state), 1);
    // The check words follow the three data words, at 3 to 6. A non-zero codeword with four check
    // words has at least five non-zero words, so three data words cannot account for them all.
    EXPECT_NE(state.codewords[3] | state.codewords[4] | state.codewords[5] | state.codewords[6], 0);
}

}  // namespace
