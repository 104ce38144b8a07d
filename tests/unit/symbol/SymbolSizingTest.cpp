/*
 * Checks the arithmetic that picks an Aztec symbol's type and size, from the fixed geometry of a
 * layer count up to the full choice. ChooseSymbolSize takes a bit count and the options, and
 * reports through three channels: the returned bitmap size in bytes, the encoder state and the
 * bitmap's dimensions. It may also change the options, so the table test builds fresh ones for
 * each case.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "symbol/SymbolSizing.h"

using namespace Tarsido;

namespace {

TEST(SymbolGeometry, SidesCapacitiesAndFields) {
    struct Case {
        int32_t fullRange;
        int32_t layers;
        int32_t side;
        int32_t capacity;
        int32_t usable;
        int32_t field;
    };
    // Usable bits are the capacity cut down to whole words, whose width follows the field: 104
    // bits hold 17 words of 6 bits, so 102 are usable, and 3168 hold 316 words of 10, so 3160. The
    // cases sit on both sides of the field changes between layers 2 and 3 and between 22 and 23.
    const Case cases[] = {
        {0, 1, 15, 104, 102, 64},    {0, 2, 19, 240, 240, 64},       {0, 3, 23, 408, 408, 256},
        {0, 4, 27, 608, 608, 256},   {1, 1, 19, 128, 126, 64},       {1, 4, 31, 704, 704, 256},
        {1, 5, 37, 960, 960, 256},   {1, 11, 61, 3168, 3160, 1024},  {1, 12, 67, 3648, 3640, 1024},
        {1, 22, 109, 10208, 10200, 1024},                             {1, 23, 113, 11040, 11040, 4096},
        {1, 32, 151, 19968, 19968, 4096},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SymbolSide(c.fullRange, c.layers), c.side) << c.fullRange << "/" << c.layers;
        EXPECT_EQ(CapacityBits(c.fullRange, c.layers), c.capacity) << c.fullRange << "/" << c.layers;
        EXPECT_EQ(UsableBits(c.fullRange, c.layers), c.usable) << c.fullRange << "/" << c.layers;
        EXPECT_EQ(FieldSizeForLayers(c.layers), c.field) << c.layers;
    }
    EXPECT_EQ(PrimeForField(64), 67);
    // Despite the name these need not be prime numbers, 301 being 7 * 43; they are field
    // polynomials written as bits, 67 being 1000011.
    EXPECT_EQ(PrimeForField(256), 301);
    EXPECT_EQ(PrimeForField(1024), 1033);
    EXPECT_EQ(PrimeForField(4096), 4201);
}

TEST(SymbolGeometry, LegalErrorCorrectionLevels) {
    // Both ends of the legal ranges 1 to 99, 101 to 104 and 201 to 232 are tried, with the single
    // values 0 and 300, and their neighbours must be refused.
    for (int32_t level : {0, 1, 23, 99, 101, 104, 201, 232, 300}) EXPECT_TRUE(IsLegalErrorCorrectionLevel(level)) << level;
    for (int32_t level : {-1, 100, 105, 150, 200, 233, 299, 301}) EXPECT_FALSE(IsLegalErrorCorrectionLevel(level)) << level;
}

struct SizeCase {
    const char* name;
    int32_t bits;
    int32_t level;
    int32_t menu;
    int32_t count;
    const char* id;
    // Rows of the bitmap are padded to whole bytes: a width of 47 takes 6 bytes, times 15 rows is
    // 90.
    int64_t bytes;  // 0: refused
    int32_t fullRange;
    int32_t layers;
    int32_t width;
    int32_t height;
    // Bits for one symbol of a sequence, header included. For 100 bits in three symbols it is 100
    // / 3 = 33 plus four header codes of 5 bits, 53; the ID "XY" adds its letters and two spaces,
    // 20 more, giving 73.
    int32_t budget;
};

TEST(ChooseSymbolSize, ChoosesTypeAndSize) {
    // Neighbouring cases mark the limits: 512 bits are 64 words of 8, the most a compact symbol
    // can count, so 513 moves to full-range. With the menu set, compact stops at one layer and
    // full-range at 22. At 50 percent, 100 bits would fit the 102 of one compact layer, but the
    // check words force a second.
    const SizeCase cases[] = {
        {"menu text ABC.", 24, 0, 1, 1, "", 30, 0, 1, 15, 15, 24},
        {"one capital", 5, 0, 0, 1, "", 30, 0, 1, 15, 15, 5},
        {"menu compact up to 102 bits", 60, 0, 1, 1, "", 30, 0, 1, 15, 15, 60},
        {"menu full-range beyond", 65, 0, 1, 1, "", 57, 1, 1, 19, 19, 65},
        {"menu two full-range layers", 80, 0, 1, 1, "", 69, 1, 2, 23, 23, 80},
        {"compact at 512 bits", 512, 1, 0, 1, "", 108, 0, 4, 27, 27, 512},
        {"full-range at 513 bits", 513, 1, 0, 1, "", 124, 1, 4, 31, 31, 513},
        {"fixed percentage", 100, 50, 0, 1, "", 57, 0, 2, 19, 19, 100},
        {"menu too large", 15000, 0, 1, 1, "", 0, 0, 0, 0, 0, 15000},
        {"32 layers without menu", 15000, 0, 0, 1, "", 2869, 1, 32, 151, 151, 15000},
        {"fixed compact 1 holds 102", 102, 101, 0, 1, "", 30, 0, 1, 15, 15, 102},
        {"fixed compact 1 refuses 103", 103, 101, 0, 1, "", 0, 0, 0, 0, 0, 103},
        {"fixed compact 4", 600, 104, 0, 1, "", 108, 0, 4, 27, 27, 600},
        {"menu refuses compact 2", 20, 102, 1, 1, "", 0, 0, 0, 0, 0, 20},
        {"menu full-range 22", 100, 222, 1, 1, "", 1526, 1, 22, 109, 109, 100},
        {"menu refuses full-range 23", 100, 223, 1, 1, "", 0, 0, 0, 0, 0, 100},
        {"full-range 23 without menu", 100, 223, 0, 1, "", 1695, 1, 23, 113, 113, 100},
        {"sequence of three", 100, 0, 0, 3, "", 90, 0, 1, 47, 15, 53},
        {"sequence with an id", 100, 0, 0, 3, "XY", 152, 0, 2, 59, 19, 73},
        {"rune", 0, 300, 1, 5, "", 22, 0, 0, 11, 11, 20},
    };
    for (const SizeCase& c : cases) {
        auto state = std::make_unique<EncoderState>();
        SymbolOptions options;
        options.ecLevel = c.level;
        options.menu = c.menu;
        options.symbolCount = c.count;
        std::strncpy(options.appendId, c.id, sizeof options.appendId - 1);
        SymbolBitmap bitmap;
        EXPECT_EQ(ChooseSymbolSize(*state, options, bitmap, c.bits), c.bytes) << c.name;
        // Checked before refused cases are skipped, so the budget must be set even when no size
        // fits. The rune's 20 is the header alone, computed before its count is reset.
        EXPECT_EQ(state->symbolBudget, c.budget) << c.name;
        if (c.bytes == 0) continue;
        EXPECT_EQ(state->fullRange, c.fullRange) << c.name;
        EXPECT_EQ(state->layers, c.layers) << c.name;
        EXPECT_EQ(bitmap.width, c.width) << c.name;
        EXPECT_EQ(bitmap.height, c.height) << c.name;
        // Both centres derive from the height, since in a sequence the width spans all symbols and
        // their gaps: at 59 by 19 the first symbol's centre is 9, 9.
        EXPECT_EQ(state->centreRow, c.height / 2) << c.name;
        EXPECT_EQ(state->centreColumn, c.height / 2) << c.name;
        EXPECT_EQ(state->capacity, c.layers > 0 ? CapacityBits(c.fullRange, c.layers) : 0) << c.name;
        if (c.level == kRuneLevel) {
            // A rune is a single symbol, so the requested count of 5 must be overwritten in the
            // caller's options.
            EXPECT_EQ(options.symbolCount, 1) << c.name;
        }
    }
}

}  // namespace
