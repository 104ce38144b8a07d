/*
 * Checks the two lookups that the pattern search and the encoder depend on: reading a message as a
 * row of symbols, and finding a symbol's code in a mode. NextMessageSymbol hands out one symbol
 * for each call and keeps its place in the EncoderState, so ReadAll calls it with the same state
 * until a negative value ends the row. ModeCode is asked directly, symbol by symbol, without a
 * state.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "symbol/MessageSymbols.h"
#include "unit/symbol/SymbolTestSupport.h"

using namespace Tarsido;

namespace {

struct SymbolCase {
    const char* name;
    std::string message;
    int32_t escape;
    std::vector<int32_t> symbols;  // up to and with the final -1 or -2
};

std::vector<int32_t> ReadAll(const SymbolOptions& options, EncoderState& state) {
    std::vector<int32_t> out;
    // The bound makes a reader that never reports an end fail the comparison rather than hang the
    // test; the expected rows are all far shorter.
    for (int32_t i = 0; i < 64; ++i) {
        out.push_back(NextMessageSymbol(options, state));
        if (out.back() < 0) break;
    }
    return out;
}

TEST(NextMessageSymbol, ReadsBytesPairsAndEscapes) {
    // Two bytes become one pair symbol only in the listed order and when both are there, so "A."
    // keeps its full stop. With the escape on, the digit after byte 27 says how many digits must
    // follow: "212" has its two, while "31x" lacks two of three and is malformed. The digits are
    // checked at the flag but still come out as symbols of their own.
    const SymbolCase cases[] = {
        {"crlf pair", "A\r\nB", 0, {'A', kPairCrLf, 'B', -1}},
        {"period space", "a. b", 0, {'a', kPairPeriodSpace, 'b', -1}},
        {"comma space", "x, y", 0, {'x', kPairCommaSpace, 'y', -1}},
        {"colon space", "k: v", 0, {'k', kPairColonSpace, 'v', -1}},
        {"pair split by the end", "A.", 0, {'A', '.', -1}},
        {"pair at the very end", ". ", 0, {kPairPeriodSpace, -1}},
        {"no pair the other way", "\n\r .", 0, {'\n', '\r', ' ', '.', -1}},
        {"escape off", "\x1b" "0", 0, {27, '0', -1}},
        {"literal escape", "\x1b\x1b", 1, {27, -1}},
        {"flg 0 keeps its digit", "\x1b" "0A", 1, {kFlag, '0', 'A', -1}},
        {"flg 2 with digits", "\x1b" "212", 1, {kFlag, '2', '1', '2', -1}},
        {"flg digit missing", "\x1b" "31x", 1, {kMalformedEscape}},
        {"flg digits cut by the end", "\x1b" "21", 1, {kMalformedEscape}},
        {"flg 7 is no flag", "\x1b" "7", 1, {kMalformedEscape}},
        {"escape before a letter", "\x1b" "A", 1, {kMalformedEscape}},
        {"escape as the last byte", "A\x1b", 1, {'A', 27, -1}},
        {"empty", "", 0, {-1}},
    };
    for (const SymbolCase& c : cases) {
        auto options = symboltest::Options(c.message, c.escape);
        // Reading moves the position held in the state, so every case needs a new one.
        auto state = std::make_unique<EncoderState>();
        EXPECT_EQ(ReadAll(options, *state), c.symbols) << c.name;
    }
}

TEST(NextMessageSymbol, ReadsTheHeaderFirstWithItsPairs) {
    const std::string message = "C.";
    auto options = symboltest::Options(message);
    auto state = std::make_unique<EncoderState>();
    // The header holds a pair of its own, and its six characters leave messagePosition alone: the
    // final 2 is the length of "C.".
    std::snprintf(state->header, sizeof state->header, " X. AB");
    EXPECT_EQ(ReadAll(options, *state), (std::vector<int32_t>{' ', 'X', kPairPeriodSpace, 'A', 'B', 'C', '.', -1}));
    EXPECT_EQ(state->messagePosition, 2);
}

// The result is the code plus 1 because 0 is itself a valid code: byte 0 in binary mode gives 1,
// which must differ from "not codable".
TEST(ModeCode, CodesOfTheModeTables) {
    struct Case {
        int32_t symbol;
        int32_t mode;
        int32_t code;  // code + 1, 0 when not codable
    };
    // Packs two codes into one result, the first in the low byte and the second above it, each
    // plus 1. A full stop and space in digit mode are codes 13 and 1, so 14 + 2 * 256 = 526.
    const auto two = [](int32_t a, int32_t b) { return (a + 1) | ((b + 1) << 8); };
    const Case cases[] = {
        {' ', kUpper, 2},       {'A', kUpper, 3},       {'Z', kUpper, 28},     {'a', kUpper, 0},
        {' ', kLower, 2},       {'a', kLower, 3},       {'z', kLower, 28},     {'A', kLower, 0},
        {1, kMixed, 3},         {13, kMixed, 15},       {27, kMixed, 16},      {31, kMixed, 20},
        {'@', kMixed, 21},      {'\\', kMixed, 22},     {'~', kMixed, 27},     {127, kMixed, 28},
        {0, kMixed, 0},         {14, kMixed, 0},        {26, kMixed, 0},       {128, kMixed, 0},
        {'\r', kPunct, 2},      {'!', kPunct, 7},       {'.', kPunct, 20},     {':', kPunct, 22},
        {'[', kPunct, 28},      {'}', kPunct, 31},      {'a', kPunct, 0},      {' ', kPunct, 0},
        {' ', kDigit, 2},       {'0', kDigit, 3},       {'9', kDigit, 12},     {',', kDigit, 13},
        {'.', kDigit, 14},      {'A', kDigit, 0},       {0, kBinary, 1},       {255, kBinary, 256},
        {kPairCrLf, kPunct, 3}, {kPairPeriodSpace, kPunct, 4},                 {kPairCommaSpace, kPunct, 5},
        {kPairColonSpace, kPunct, 6},                   {kPairCrLf, kMixed, two(14, 11)},
        {kPairPeriodSpace, kDigit, two(13, 1)},         {kPairCommaSpace, kDigit, two(12, 1)},
        {kPairColonSpace, kDigit, 0},                   {kPairColonSpace, kMixed, 0},
        {kPairPeriodSpace, kMixed, 0},                  {kPairCrLf, kUpper, 0},
        {kPairPeriodSpace, kLower, 0},                  {kPairColonSpace, kBinary, two(':', ' ')},
        {kFlag, kPunct, 257},   {kFlag, kUpper, 0},     {kFlag, kBinary, 0},   {kFlag, kDigit, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ModeCode(c.symbol, c.mode), c.code) << "symbol " << c.symbol << " mode " << c.mode;
    }
}

}  // namespace
