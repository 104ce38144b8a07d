#include "geometry/FixedPoint.h"

#include <cstdlib>

namespace Velmora::Ocr {

/*
 * DivideWide: n / d truncated toward zero.
 * While |d| >= 2^32 both n and d are halved (each halving truncates toward zero), so the final
 * division is always by a value that fits in 32 bits. Callers keep the low 32 bits when they
 * need a 32-bit result. A zero divisor, which no caller should pass, yields 0.
 */
int64_t DivideWide(int64_t n, int64_t d)
{
    constexpr uint64_t kLimit = uint64_t{1} << 32;
    while ((d < 0 ? 0 - static_cast<uint64_t>(d) : static_cast<uint64_t>(d)) >= kLimit) {
        n /= 2;
        d /= 2;
    }
    if (d == 0)
        return 0;
    if (d == -1)  // INT64_MIN / -1 would overflow; wrap instead
        return SubWrap(0, n);
    return n / d;
}

/*
 * FixedDiv: a * 32 / b toward zero, computed as DivideWide(a * 1024, b) / 32 so that the
 * extra five bits of the intermediate quotient are truncated once more. b = 0 yields 0.
 */
int32_t FixedDiv(int32_t a, int32_t b)
{
    return static_cast<int32_t>(DivideWide(static_cast<int64_t>(a) * 1024, b) / 32);
}

/*
 * SelectMedian: the element of ascending rank ceil(n / 2) - 1 of values[0..n-1].
 * The values are copied into work (which may be values itself), then the largest remaining value
 * (its first occurrence) is removed n / 2 + 1 times, the last element filling its slot; the last
 * value removed is the answer. Returns -32 (-1.0) when capacity < n. An empty list (n < 1), or a
 * missing array, yields 0 and reads nothing.
 */
int32_t SelectMedian(const int32_t* values, int32_t n, int32_t* work, int32_t capacity)
{
    if (capacity < n)
        return -32;
    if (n < 1 || values == nullptr || work == nullptr)
        return 0;
    if (work != values) {
        for (int32_t i = 0; i < n; ++i)
            work[i] = values[i];
    }
    int32_t m = n;
    int32_t result = 0;
    for (int32_t round = n / 2 + 1; round > 0; --round) {
        int32_t best = 0;
        for (int32_t i = 1; i < m; ++i) {
            if (work[i] > work[best])
                best = i;
        }
        result = work[best];
        work[best] = work[m - 1];
        --m;
    }
    return result;
}

}  // namespace Velmora::Ocr
