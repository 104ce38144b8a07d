// Fixed-point arithmetic of the recogniser.
//
// Coordinates carry 5 fraction bits (1.0 = 32). Every division truncates toward zero, and products
// that can leave 32 bits are formed in 64 bits. Products of caller-supplied values wrap through
// unsigned arithmetic instead of overflowing, so that absurd input gives a defined (wrong) value
// rather than undefined behaviour.
#pragma once

#include <cstdint>

namespace Velmora::Ocr {

// Wrapping 64-bit product, sum and difference: exact whenever the exact value fits.
constexpr int64_t MulWrap(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
constexpr int64_t AddWrap(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
constexpr int64_t SubWrap(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
// Wrapping 32-bit sum and difference.
constexpr int32_t AddWrap32(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t SubWrap32(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Quotient of two 64-bit values truncated toward zero. The divisor is first halved (with the
// dividend) until it fits in 32 bits. A zero divisor yields 0.
int64_t DivideWide(int64_t n, int64_t d);

// a * b / 32 toward zero, the product in 64 bits; the low 32 bits are kept.
constexpr int32_t FixedMul(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<int64_t>(a) * b / 32);
}
inline void FixedMulInPlace(int32_t& a, int32_t b) { a = FixedMul(a, b); }

// Integer n times fixed-point b: (n * 32) formed in 32 bits, then times b / 32 toward zero.
constexpr int32_t FixedMulInt(int32_t n, int32_t b)
{
    const int32_t n32 = static_cast<int32_t>(static_cast<uint32_t>(n) * 32u);
    return static_cast<int32_t>(static_cast<int64_t>(n32) * b / 32);
}

// a * 32 / b toward zero, as DivideWide(a * 1024, b) / 32. b = 0 yields 0.
int32_t FixedDiv(int32_t a, int32_t b);
inline void FixedDivInPlace(int32_t& a, int32_t b) { a = FixedDiv(a, b); }

// a * a / 32, never negative.
constexpr int64_t FixedSquare(int32_t a)
{
    return static_cast<int64_t>(a) * a / 32;
}

// The product of two 64-bit fixed-point values divided by 32 toward zero (low 64 bits kept).
constexpr int64_t FixedMulWide(int64_t a, int64_t b)
{
    return MulWrap(a, b) / 32;
}

// (dx^2 + dy^2) / 32 toward zero, exact for differences of two 32-bit values (|d| < 2^32): the
// squares are summed in unsigned 64-bit parts so that nothing overflows.
constexpr int64_t SumOfSquaresOver32(int64_t dx, int64_t dy)
{
    const uint64_t ax = static_cast<uint64_t>(dx < 0 ? -dx : dx);
    const uint64_t ay = static_cast<uint64_t>(dy < 0 ? -dy : dy);
    const uint64_t x2 = ax * ax, y2 = ay * ay;
    return static_cast<int64_t>(x2 / 32 + y2 / 32 + (x2 % 32 + y2 % 32) / 32);
}

// Element of ascending rank ceil(n / 2) - 1 of n values (the lower middle for even n).
int32_t SelectMedian(const int32_t* values, int32_t n, int32_t* work, int32_t capacity);

}  // namespace Velmora::Ocr
