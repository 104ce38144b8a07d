#include "chars/QuadArrays.h"

#include <cstring>

#include "chars/QuadFunctions.h"
#include "chars/QuadUtil.h"
#include "chars/QuickSortCore.h"

namespace Velmora::Ocr {

/*
 * QuadAspectRatio: height over width times 32 (32 a square box): h = QuadSideLength, w = MaxNorm
 * of the top edge; (h x 1024 / w) / 32 in 64 bits, each division toward zero; 0 when w <= 0.
 * Answers out.
 */
int32_t& QuadAspectRatio(const Quad& q, int32_t& out)
{
    const int64_t w = MaxNorm(QuadCorner(q, 1) - QuadCorner(q, 0));
    const int64_t h = QuadSideLength(q);
    out = w <= 0 ? 0 : static_cast<int32_t>((h * 1024 / w) / 32);
    return out;
}

/*
 * QuadsOverlap: at the first corner (k = 0..3: b's corner k in a, then a's corner k in b) that
 * lies in the other quad, the answer of QuadOverlapTest(b, a); with no such corner, true when the
 * centre of b lies in a or the centre of a lies in b.
 */
bool QuadsOverlap(const Quad& a, const Quad& b)
{
    for (int32_t k = 0; k < 4; ++k)
        if (PointInQuad(a, QuadCorner(b, k)) || PointInQuad(b, QuadCorner(a, k)))
            return QuadOverlapTest(b, a);
    return PointInQuad(a, QuadCentre(b)) || PointInQuad(b, QuadCentre(a));
}

/*
 * QuadContainsQuad: true when corners 0..3 of inner all lie in outer (PointInQuad).
 */
bool QuadContainsQuad(const Quad& outer, const Quad& inner)
{
    for (int32_t k = 0; k < 4; ++k)
        if (!PointInQuad(outer, QuadCorner(inner, k)))
            return false;
    return true;
}

/*
 * FindOverlappingQuad: the first i whose entry holds q's centre or whose centre lies in q; -1
 * when none (also for n <= 0).
 */
int32_t FindOverlappingQuad(const Quad* quads, int32_t n, const Quad& q)
{
    const Point c = QuadCentre(q);
    for (int32_t i = 0; i < n; ++i)
        if (PointInQuad(quads[i], c) || PointInQuad(q, QuadCentre(quads[i])))
            return i;
    return -1;
}

/*
 * CountQuadsInside: the number of the n entries whose four corners all lie in q (0 for n <= 0).
 */
int32_t CountQuadsInside(const Quad& q, const Quad* quads, int32_t n)
{
    int32_t inside = 0;
    for (int32_t i = 0; i < n; ++i)
        inside += QuadContainsQuad(q, quads[i]) ? 1 : 0;
    return inside;
}

/*
 * CopyQuadArray: copies n quads from source to destination (the two may overlap) and answers
 * 0, also for n = 0; 1 with nothing copied when n < 0 or n > capacity.
 */
int32_t CopyQuadArray(const Quad* source, Quad* destination, int32_t n, int32_t capacity)
{
    if (n < 0 || n > capacity)
        return 1;
    if (n == 0 || source == destination)
        return 0;
    if (source == nullptr || destination == nullptr)
        return 1;
    std::memmove(static_cast<void*>(destination), static_cast<const void*>(source), sizeof(Quad) * static_cast<size_t>(n));
    return 0;
}

/*
 * RemoveQuadAt: entries i + 1 .. n - 1 move down one place; answers n - 1. Callers pass
 * 0 <= i < n; nothing moves for any other index or for the last entry.
 */
int32_t RemoveQuadAt(Quad* quads, int32_t n, int32_t i)
{
    if (i >= 0)
        for (int32_t k = i; k + 1 < n; ++k)
            quads[k] = quads[k + 1];
    return n - 1;
}

/*
 * QuickSortWithQuads: sorts keys[0..n-1] ascending, the quads (may be null) exchanged with
 * their keys. Not stable; the quicksort of the score sorts.
 */
void QuickSortWithQuads(int32_t* keys, Quad* quads, int32_t n)
{
    SortCore::Sort(keys, n, SortCore::StopTest::AfterPop, [keys, quads](int32_t a, int32_t b) {
        const int32_t t = keys[a];
        keys[a] = keys[b];
        keys[b] = t;
        if (quads != nullptr)
            SwapQuads(quads[a], quads[b]);
    });
}

/*
 * SelectKth: the k-th smallest (from 0) of values[0..n-1] by quickselect, the array partly
 * reordered (entries before k not greater, after k not smaller). Callers pass n >= 1 and
 * 0 <= k < n; otherwise out = 0. Answers out.
 */
int32_t& SelectKth(int32_t* values, int32_t n, int32_t k, int32_t& out)
{
    if (values == nullptr || n < 1 || k < 0 || k >= n) {
        out = 0;
        return out;
    }
    auto swap = [values](int32_t a, int32_t b) {
        const int32_t t = values[a];
        values[a] = values[b];
        values[b] = t;
    };
    int32_t lower = 0;
    int32_t upper = n - 1;
    for (;;) {
        if (upper <= lower + 1) {
            if (upper == lower + 1 && values[upper] < values[lower])
                swap(lower, upper);
            break;
        }
        swap(lower + (upper - lower) / 2, lower + 1);
        if (values[lower] > values[upper])
            swap(lower, upper);
        if (values[lower + 1] > values[upper])
            swap(lower + 1, upper);
        if (values[lower] > values[lower + 1])
            swap(lower, lower + 1);
        int32_t i = lower + 1;
        int32_t j = upper;
        const int32_t v = values[lower + 1];
        for (;;) {
            do
                ++i;
            while (values[i] < v);
            do
                --j;
            while (values[j] > v);
            if (j < i)
                break;
            swap(i, j);
        }
        values[lower + 1] = values[j];
        values[j] = v;
        if (j >= k)
            upper = j - 1;
        if (j <= k)
            lower = i;
    }
    out = values[k];
    return out;
}

/*
 * CharCodeEquals: 1 when the code is exactly the one character c (length 1), else 0.
 */
int32_t CharCodeEquals(const CharCode& code, char c)
{
    return code.length == 1 && code.bytes[0] == c ? 1 : 0;
}

/*
 * CharCodeDiffers: the negation of CharCodeEquals.
 */
uint8_t CharCodeDiffers(const CharCode& code, char c)
{
    return CharCodeEquals(code, c) != 0 ? 0 : 1;
}

}  // namespace Velmora::Ocr
