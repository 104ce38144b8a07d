/*
 * Checks the arithmetic on fixed-point numbers with 32 units to one, the wide division and median
 * selection beside it, and the sine table scaled to 32768. The cases sit at the edges of each
 * rule: signs under truncation, 32-bit wrap, zero divisors, short work arrays and angles far
 * outside one turn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "geometry/FixedPoint.h"
#include "geometry/SineTable.h"

using namespace Velmora::Ocr;

TEST(FixedPoint, ProductsAndQuotientsTruncateTowardZero)
{
    struct Case {
        int32_t a, b, mul, div;
    };
    // div = a * 32 / b toward zero, through the extra truncation of DivideWide(a * 1024, b) / 32.
    const Case cases[] = {
        {-1, 1, 0, -32},      {-33, 32, -33, -33},    {33, 32, 33, 33},   {-31, 1, 0, -992},
        {64, 48, 96, 42},     {-64, 48, -96, -42},    {64, -48, -96, -42}, {7, 3, 0, 74},
        {-7, 3, 0, -74},      {INT32_MAX, 32, INT32_MAX, INT32_MAX},
    };
    // Products are a * b / 32: 64 * 48 / 32 = 96, and the quotient 64 * 32 / 48 = 42.67 is cut to
    // 42.
    for (const Case& c : cases) {
        EXPECT_EQ(FixedMul(c.a, c.b), c.mul) << c.a << " * " << c.b;
        EXPECT_EQ(FixedDiv(c.a, c.b), c.div) << c.a << " / " << c.b;
    }
    int32_t v = -33;
    FixedMulInPlace(v, 64);
    EXPECT_EQ(v, -66);
    FixedDivInPlace(v, 64);
    EXPECT_EQ(v, -33);
    // Division by zero is defined here and gives 0.
    EXPECT_EQ(FixedDiv(5, 0), 0);
}

TEST(FixedPoint, IntegerTimesFixedFormsTheScaledIntegerIn32Bits)
{
    EXPECT_EQ(FixedMulInt(3, 48), 144);
    EXPECT_EQ(FixedMulInt(-3, 48), -144);
    // n * 32 wraps in 32 bits before the 64-bit product.
    EXPECT_EQ(FixedMulInt(1 << 27, 1), 0);
    EXPECT_EQ(FixedSquare(-48), 72);
    // The square of INT32_MIN is 2^62, and even after the division by 32 it needs the 64-bit
    // result.
    EXPECT_EQ(FixedSquare(INT32_MIN), (int64_t{1} << 62) / 32);
}

TEST(FixedPoint, DivideWideReducesLargeDivisors)
{
    struct Case {
        int64_t n, d, q;
    };
    // INT64_MIN / -1 has no 64-bit result, so the dividend is expected back, and a zero divisor
    // gives 0.
    const Case cases[] = {
        {-31, 32, 0},
        {-33, 32, -1},
        {7, -2, -3},
        // |d| >= 2^32: both halved once, (2^40 + 1) / 2 = 2^39 over 2^31.
        {(int64_t{1} << 40) + 1, int64_t{1} << 32, 256},
        // Each halving truncates toward zero: -2^33 - 1 becomes -2^32, then -2^31 over 2^31.
        {-(int64_t{1} << 33) - 1, int64_t{1} << 33, -1},
        {INT64_MIN, -1, INT64_MIN},
        {5, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DivideWide(c.n, c.d), c.q) << c.n << " / " << c.d;
}

TEST(FixedPoint, SelectMedianTakesTheLowerMiddle)
{
    struct Case {
        std::vector<int32_t> values;
        int32_t capacity;
        int32_t median;
    };
    const Case cases[] = {
        {{4, 1, 3, 2}, 8, 2}, {{5, 1, 4}, 8, 4},     {{5, 1, 4}, 2, -32}, {{7}, 1, 7},
        {{9, 9, 1, 1}, 4, 1}, {{-5, -1, -3}, 3, -3}, {{}, 4, 0},
    };
    // For n values the rank is (n - 1) / 2, so 1, 2, 3, 4 gives 2. A work array shorter than the
    // input gives -32, and an empty input gives 0.
    for (const Case& c : cases) {
        std::vector<int32_t> work(8, 1234);
        const int32_t n = static_cast<int32_t>(c.values.size());
        EXPECT_EQ(SelectMedian(c.values.data(), n, work.data(), c.capacity), c.median);
    }
    // The work array may be the source itself.
    std::vector<int32_t> inPlace{3, 8, 1, 6, 2};
    EXPECT_EQ(SelectMedian(inPlace.data(), 5, inPlace.data(), 5), 3);
    EXPECT_EQ(SelectMedian(nullptr, 3, inPlace.data(), 5), 0);
}

TEST(SineTable, MatchesRoundedSineAndFoldsEveryQuadrant)
{
    for (int32_t i = 0; i <= 90; ++i)
        EXPECT_EQ(kSineTable[i], static_cast<int32_t>(std::floor(std::sin(i * std::numbers::pi / 180.0) * 32768.0 + 0.5))) << i;
    struct Case {
        int32_t angle, sine;
    };
    const Case cases[] = {
        {0, 0},       {30, 16384},   {45, 23170}, {90, 32768},      {91, 32763},    {180, 0},
        {210, -16384}, {270, -32768}, {300, -28378}, {359, -572},   {360, 0},       {-30, -16384},
        {450, 32768}, {-450, -32768}, {INT32_MIN, -25822},   {INT32_MAX, 26170},
    };
    // Whole turns are removed first: INT32_MIN leaves -128 degrees and INT32_MAX leaves 127.
    for (const Case& c : cases)
        EXPECT_EQ(SinDegrees(c.angle), c.sine) << c.angle;
    EXPECT_EQ(CosDegrees(0), 32768);
    EXPECT_EQ(CosDegrees(-60), 16384);
    EXPECT_EQ(CosDegrees(180), -32768);
    static_assert(SinDegrees(30) == 16384, "usable in constant expressions");
}
