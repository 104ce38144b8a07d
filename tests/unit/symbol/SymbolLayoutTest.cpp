#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "symbol/AztecSymbol.h"
#include "symbol/SymbolSizing.h"
#include "unit/symbol/SymbolTestSupport.h"

using namespace Tarsido;

namespace {

struct Drawn {
    int64_t sized = 0;
    int64_t drawn = 0;
    std::vector<uint8_t> bits;
    SymbolBitmap bitmap;
};

// Both passes, as the front end runs them.
Drawn Draw(SymbolOptions options, int32_t listing = 0) {
    Drawn d;
    d.sized = EncodeAztecSymbol(options, d.bitmap, 0, 0);
    if (d.sized == 0) return d;
    d.bits.assign(static_cast<size_t>(d.sized), 0xA5);
    d.bitmap.bits = d.bits.data();
    d.drawn = EncodeAztecSymbol(options, d.bitmap, 1, listing);
    return d;
}

// Rows of 'X' (dark) and '.' (light) of a square region.
std::vector<std::string> Picture(const SymbolBitmap& b, int32_t x0, int32_t y0, int32_t side) {
    std::vector<std::string> rows;
    for (int32_t y = y0; y < y0 + side; ++y) {
        std::string row;
        for (int32_t x = x0; x < x0 + side; ++x) row += ModuleIsDark(b, x, y) ? 'X' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(DrawSymbol, RuneOfThreeHundred) {
    const std::string message = "300";
    auto options = symboltest::Options(message);
    options.ecLevel = kRuneLevel;
    options.menu = 1;
    Drawn d = Draw(options);
    ASSERT_EQ(d.drawn, 22);
    ASSERT_EQ(d.bitmap.width, 11);
    // Value 44: words 2, 12 and checks 4, 14, 7, 3, 9 in GF(16), each XORed with 1010, clockwise
    // from the top left around the bull's eye.
    const std::vector<std::string> expected = {
        "XXX....XX.X",
        "XXXXXXXXXXX",
        "XX.......X.",
        "XX.XXXXX.XX",
        ".X.X...X.XX",
        ".X.X.X.X.XX",
        "XX.X...X.X.",
        ".X.XXXXX.X.",
        ".X.......XX",
        ".XXXXXXXXXX",
        "..XX.XX....",
    };
    EXPECT_EQ(Picture(d.bitmap, 0, 0, 11), expected);
}

TEST(DrawSymbol, RuneIgnoresTheSymbolCountAndKeepsTheLevel) {
    const std::string message = "  +300";
    auto options = symboltest::Options(message);
    options.ecLevel = kRuneLevel;
    options.symbolCount = 4;
    SymbolBitmap bitmap;
    EXPECT_EQ(EncodeAztecSymbol(options, bitmap, 0, 0), 22);
    EXPECT_EQ(options.symbolCount, 1);
    EXPECT_EQ(options.ecLevel, kRuneLevel);
    EXPECT_EQ(bitmap.width, 11);
}

TEST(DrawSymbol, CompactCoreAndDataPlacement) {
    const std::string message = "A";
    Drawn d = Draw(symboltest::Options(message));
    ASSERT_EQ(d.drawn, 30);
    ASSERT_EQ(d.bitmap.width, 15);
    // One data word (000101) and 16 checks: the mode message is all zero, so the core shows
    // only the bull's eye and the orientation marks.
    const std::vector<std::string> core = {
        "XX........X",
        "XXXXXXXXXXX",
        ".X.......X.",
        ".X.XXXXX.X.",
        ".X.X...X.X.",
        ".X.X.X.X.X.",
        ".X.X...X.X.",
        ".X.XXXXX.X.",
        ".X.......X.",
        ".XXXXXXXXXX",
        "...........",
    };
    EXPECT_EQ(Picture(d.bitmap, 2, 2, 11), core);
    // 104 bits hold 17 six-bit words: 2 light bits first, at the top of the left side, then the
    // data word down the left side (outer module first) and the last check word (53 = 110101)
    // at the end of the top side going left.
    struct Module {
        int32_t x, y;
        bool dark;
    };
    const Module word0[] = {{0, 1, false}, {1, 1, false}, {0, 2, false}, {1, 2, true}, {0, 3, false}, {1, 3, true}};
    const Module word1[] = {{0, 4, true}, {1, 4, false}, {0, 5, true}, {1, 5, true}, {0, 6, true}, {1, 6, true}};
    const Module last[] = {{4, 0, true}, {4, 1, true}, {3, 0, false}, {3, 1, true}, {2, 0, false}, {2, 1, true}};
    EXPECT_FALSE(ModuleIsDark(d.bitmap, 0, 0));
    EXPECT_FALSE(ModuleIsDark(d.bitmap, 1, 0));
    for (const Module& m : word0) EXPECT_EQ(ModuleIsDark(d.bitmap, m.x, m.y), m.dark) << m.x << "," << m.y;
    for (const Module& m : word1) EXPECT_EQ(ModuleIsDark(d.bitmap, m.x, m.y), m.dark) << m.x << "," << m.y;
    for (const Module& m : last) EXPECT_EQ(ModuleIsDark(d.bitmap, m.x, m.y), m.dark) << m.x << "," << m.y;
}

TEST(DrawSymbol, FullRangeCoreAndReferenceGrid) {
    const std::string message = "A";
    auto options = symboltest::Options(message);
    options.ecLevel = 205;
    Drawn d = Draw(options);
    ASSERT_NE(d.drawn, 0);
    ASSERT_EQ(d.bitmap.width, 37);
    const int32_t c = 18;
    for (int32_t dy = -6; dy <= 6; ++dy) {
        for (int32_t dx = -6; dx <= 6; ++dx) {
            const int32_t ring = std::max(std::abs(dx), std::abs(dy));
            EXPECT_EQ(ModuleIsDark(d.bitmap, c + dx, c + dy), ring % 2 == 0) << dx << "," << dy;
        }
    }
    const int32_t marks[][2] = {{-7, -7}, {-7, -6}, {-6, -7}, {-7, 7}, {-6, 7}, {6, 7}};  // row, column
    for (const auto& m : marks) EXPECT_TRUE(ModuleIsDark(d.bitmap, c + m[1], c + m[0])) << m[0] << "," << m[1];
    EXPECT_FALSE(ModuleIsDark(d.bitmap, c - 7, c + 7));
    EXPECT_FALSE(ModuleIsDark(d.bitmap, c - 7, c + 6));
    // Grid lines 0 and +-16 from the centre alternate dark and light outside the core.
    for (int32_t line : {-16, 0, 16}) {
        for (int32_t k = -18; k <= 18; ++k) {
            if (line == 0 && std::abs(k) <= 7) continue;
            const bool dark = k % 2 == 0;
            EXPECT_EQ(ModuleIsDark(d.bitmap, c + k, c + line), dark) << "row line " << line << " at " << k;
            EXPECT_EQ(ModuleIsDark(d.bitmap, c + line, c + k), dark) << "column line " << line << " at " << k;
        }
    }
}

TEST(EncodeAztecSymbol, StructuredAppendSideBySideWithHeaders) {
    const std::string message = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    auto options = symboltest::Options(message);
    options.symbolCount = 3;
    std::strcpy(options.appendId, "XY");
    testing::internal::CaptureStdout();
    Drawn d = Draw(options, 1);
    const std::string listing = testing::internal::GetCapturedStdout();
    ASSERT_NE(d.drawn, 0);
    const int32_t side = d.bitmap.height;
    EXPECT_EQ(d.bitmap.width, 3 * side + 2);
    for (int32_t k = 0; k < 3; ++k) EXPECT_TRUE(ModuleIsDark(d.bitmap, side / 2 + k * (side + 1), side / 2)) << k;
    for (int32_t y = 0; y < side; ++y) {
        EXPECT_FALSE(ModuleIsDark(d.bitmap, side, y));
        EXPECT_FALSE(ModuleIsDark(d.bitmap, 2 * side + 1, y));
    }
    // Each symbol: Mixed latch, Upper latch, space, X, Y, space, position letter, count letter C.
    for (const char* header : {"MESSAGE ENCODING: 29  29   1  25  26   1   2   4 ",
                               "MESSAGE ENCODING: 29  29   1  25  26   1   3   4 ",
                               "MESSAGE ENCODING: 29  29   1  25  26   1   4   4 "}) {
        EXPECT_NE(listing.find(header), std::string::npos) << header << "\n" << listing;
    }
    EXPECT_NE(listing.find("SIZE: Compact Symbol with "), std::string::npos);
    EXPECT_NE(listing.find(" (x3); "), std::string::npos);

    // Reverse video inverts everything, the gaps between the symbols too.
    options.reverse = 1;
    Drawn r = Draw(options);
    ASSERT_EQ(r.drawn, d.drawn);
    for (size_t i = 0; i < d.bits.size(); ++i) EXPECT_EQ(r.bits[i], static_cast<uint8_t>(~d.bits[i])) << i;
    for (int32_t y = 0; y < side; ++y) EXPECT_TRUE(ModuleIsDark(r.bitmap, side, y));
}

TEST(EncodeAztecSymbol, CompactCountMustFitTheModeMessage) {
    // 61 NUL bytes stuff to more than 64 data words: no compact symbol can count them, so the
    // retries go on to a full-range symbol, and a fixed compact size fails.
    const std::string message(61, '\0');
    auto options = symboltest::Options(message);
    options.ecLevel = 1;
    Drawn d = Draw(options);
    ASSERT_NE(d.drawn, 0);
    EXPECT_EQ(d.bitmap.width, 31);
    EXPECT_EQ(options.ecLevel, 1);
    options.ecLevel = 104;
    SymbolBitmap bitmap;
    EXPECT_EQ(EncodeAztecSymbol(options, bitmap, 0, 0), 0);
}

TEST(EncodeAztecSymbol, Failures) {
    // A drawing pass whose last symbol keeps fewer than two check words fails, though the sizing
    // pass passed: the first symbols take less in the drawing pass.
    std::string abc;
    for (int i = 0; i < 46; ++i) abc += "a.b";
    auto sequence = symboltest::Options(abc);
    sequence.symbolCount = 5;
    sequence.ecLevel = 102;
    Drawn d = Draw(sequence);
    EXPECT_NE(d.sized, 0);
    EXPECT_EQ(d.drawn, 0);

    const std::string bad = "A\x1b" "9";
    auto escape = symboltest::Options(bad, 1);
    SymbolBitmap bitmap;
    EXPECT_EQ(EncodeAztecSymbol(escape, bitmap, 0, 0), 0);

    // A malformed escape in the append ID alone.
    const std::string plain = "ABCDEF";
    auto id = symboltest::Options(plain, 1);
    id.symbolCount = 2;
    std::strcpy(id.appendId, "\x1b" "9");
    EXPECT_EQ(EncodeAztecSymbol(id, bitmap, 0, 0), 0);

    const std::string letters(1997, 'a');
    auto tooLong = symboltest::Options(letters);
    tooLong.menu = 1;
    EXPECT_EQ(EncodeAztecSymbol(tooLong, bitmap, 0, 0), 0);
    EXPECT_EQ(tooLong.ecLevel, 0);

    auto noBits = symboltest::Options(plain);
    SymbolBitmap empty;
    EXPECT_EQ(EncodeAztecSymbol(noBits, empty, 0, 0), 30);
    EXPECT_EQ(EncodeAztecSymbol(noBits, empty, 1, 0), 0);
}

}  // namespace
