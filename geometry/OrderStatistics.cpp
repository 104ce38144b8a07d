#include "geometry/OrderStatistics.h"

namespace Velmora::Ocr {

namespace {

// Puts the smaller of values[i] and values[j] at i.
inline void Order(int32_t* v, int32_t i, int32_t j)
{
    if (v[j] < v[i]) {
        const int32_t t = v[i];
        v[i] = v[j];
        v[j] = t;
    }
}

inline void Exchange(int32_t* v, int32_t i, int32_t j)
{
    const int32_t t = v[i];
    v[i] = v[j];
    v[j] = t;
}

}  // namespace

/*
 * Median9: the fifth smallest of nine values by a fixed network of 19 compare-exchanges; the
 * array is left partly sorted.
 */
int32_t Median9(int32_t* v)
{
    if (v == nullptr)
        return 0;
    static constexpr int32_t kNetwork[19][2] = {
        {1, 2}, {4, 5}, {7, 8}, {0, 1}, {3, 4}, {6, 7}, {1, 2}, {4, 5}, {7, 8}, {0, 3},
        {5, 8}, {4, 7}, {3, 6}, {1, 4}, {2, 5}, {4, 7}, {4, 2}, {6, 4}, {4, 2},
    };
    for (const auto& pair : kNetwork)
        Order(v, pair[0], pair[1]);
    return v[4];
}

/*
 * QuickSelect: the k-th smallest (counted from 0) of values[0..n-1], by quickselect with a
 * median-of-three pivot; the array is partly reordered. Returns 0, touching nothing, when n < 1
 * or k is outside 0..n-1.
 */
int32_t QuickSelect(int32_t* values, int32_t n, int32_t k)
{
    if (values == nullptr || n < 1 || k < 0 || k >= n)
        return 0;
    int32_t l = 0, r = n - 1;
    while (r > l + 1) {
        const int32_t m = l + (r - l) / 2;
        Exchange(values, m, l + 1);
        Order(values, l, r);
        Order(values, l + 1, r);
        Order(values, l, l + 1);
        const int32_t a = values[l + 1];
        int32_t i = l + 1, j = r;
        for (;;) {
            do
                ++i;
            while (values[i] < a);
            do
                --j;
            while (values[j] > a);
            if (j < i)
                break;
            Exchange(values, i, j);
        }
        values[l + 1] = values[j];
        values[j] = a;
        if (j >= k)
            r = j - 1;
        if (j <= k)
            l = i;
    }
    if (r == l + 1 && values[r] < values[l])
        Exchange(values, l, r);
    return values[k];
}

}  // namespace Velmora::Ocr
