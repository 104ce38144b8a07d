#include <gtest/gtest.h>

#include <cstdint>

#include "geometry/LinearStepper.h"

using namespace Velmora::Ocr;

// Every stepped value is the division (a n + (b - a) t) / n toward zero: both signs of the ends and
// of the numerator (a walk crossing zero), steps above 1, a start past 0, falling and flat runs.
TEST(LinearStepper, StepsAsTheDivisionTowardZero)
{
    const struct {
        int32_t a, b;
        int64_t t0, step, n;
    } cases[] = {
        {0, 1000, 0, 1, 31},     {37, 1021, 0, 1, 31},   {-500, 700, 0, 1, 47},  {700, -500, 0, 1, 47},
        {-900, -100, 0, 1, 13},  {-3, 5, 0, 1, 7},       {5, -3, 0, 1, 7},       {100, 100, 0, 1, 9},
        {-77, 4000, 1, 1, 201},  {4000, -77, 1, 1, 201}, {10, 3000, 0, 3, 64},   {-3000, 10, 0, 5, 64},
        {1, 2, 0, 1, 1},         {65535 * 32, -65535 * 32, 0, 7, 255},
    };
    for (const auto& c : cases) {
        LinearStepper s(c.a, c.b, c.t0, c.step, c.n);
        for (int64_t t = c.t0, i = 0; i < 3 * c.n; t += c.step, ++i, s.Next()) {
            const int64_t expected = (int64_t{c.a} * c.n + (int64_t{c.b} - c.a) * t) / c.n;
            ASSERT_EQ(s.Value(), expected) << c.a << " -> " << c.b << " t " << t << " of " << c.n;
        }
    }
}
