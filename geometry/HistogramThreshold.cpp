#include "geometry/HistogramThreshold.h"

namespace Velmora::Ocr {

namespace {

constexpr int32_t kMaxBins = 256;

// Below this many samples every intermediate of the split search fits in 64 bits; larger
// histograms are computed exactly in 128 bits.
constexpr int64_t kNarrowLimit = int64_t{1} << 19;

// Unsigned 128-bit integer with the few operations the split search needs.
struct U128 {
    uint64_t hi = 0;
    uint64_t lo = 0;

    constexpr U128() = default;
    constexpr U128(uint64_t v) : lo(v) {}  // NOLINT: implicit on purpose, like a built-in widening
    constexpr U128(uint64_t h, uint64_t l) : hi(h), lo(l) {}

    friend constexpr bool operator==(U128 a, U128 b) { return a.hi == b.hi && a.lo == b.lo; }
    friend constexpr bool operator<(U128 a, U128 b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; }
    friend constexpr bool operator>(U128 a, U128 b) { return b < a; }
    friend constexpr U128 operator+(U128 a, U128 b)
    {
        const uint64_t lo = a.lo + b.lo;
        return {a.hi + b.hi + (lo < a.lo ? 1u : 0u), lo};
    }
    friend constexpr U128 operator-(U128 a, U128 b)
    {
        return {a.hi - b.hi - (a.lo < b.lo ? 1u : 0u), a.lo - b.lo};
    }
    // Product of the low 128 bits (the search never needs more).
    friend constexpr U128 operator*(U128 a, U128 b)
    {
        U128 p = MulFull(a.lo, b.lo);
        p.hi += a.hi * b.lo + a.lo * b.hi;
        return p;
    }
    friend constexpr U128 operator/(U128 n, U128 d)
    {
        if (d == U128{})
            return {};
        U128 q;
        U128 r;
        for (int32_t bit = 127; bit >= 0; --bit) {
            r = Shl1(r);
            if (Bit(n, bit))
                r.lo |= 1u;
            if (!(r < d)) {
                r = r - d;
                if (bit >= 64)
                    q.hi |= uint64_t{1} << (bit - 64);
                else
                    q.lo |= uint64_t{1} << bit;
            }
        }
        return q;
    }
    explicit constexpr operator uint64_t() const { return lo; }

private:
    static constexpr U128 MulFull(uint64_t a, uint64_t b)
    {
        const uint64_t a0 = a & 0xffffffffu, a1 = a >> 32;
        const uint64_t b0 = b & 0xffffffffu, b1 = b >> 32;
        const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const uint64_t mid = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
        return {p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), (mid << 32) | (p00 & 0xffffffffu)};
    }
    static constexpr U128 Shl1(U128 v) { return {(v.hi << 1) | (v.lo >> 63), v.lo << 1}; }
    static constexpr bool Bit(U128 v, int32_t bit)
    {
        return bit >= 64 ? ((v.hi >> (bit - 64)) & 1u) != 0 : ((v.lo >> bit) & 1u) != 0;
    }
};

// Sums of one class: N = sum H[i], M = sum H[i] i, S = sum H[i] i^2.
struct ClassSums {
    int64_t n = 0;
    int64_t m = 0;
    int64_t s = 0;
};

ClassSums operator-(ClassSums a, ClassSums b) { return {a.n - b.n, a.m - b.m, a.s - b.s}; }

// Mean m = M * 1024 / N and variance v = sum H[i] (N i - M)^2 * 1024 / N^3 of a class. The
// sum equals N (N S - M^2), so v = (N S - M^2) * 1024 / N^2 exactly, truncated the same way.
template <class T>
HistogramClass StatsFromSums(const ClassSums& c)
{
    const T n = static_cast<uint64_t>(c.n);
    const T m = static_cast<uint64_t>(c.m);
    const T spread = n * T{static_cast<uint64_t>(c.s)} - m * m;
    HistogramClass out;
    out.count = c.n;
    out.mean = static_cast<int64_t>(static_cast<uint64_t>(m * T{1024} / n));
    out.variance = static_cast<int64_t>(static_cast<uint64_t>(spread * T{1024} / (n * n)));
    return out;
}

HistogramClass Stats(const ClassSums& c, bool narrow)
{
    return narrow ? StatsFromSums<uint64_t>(c) : StatsFromSums<U128>(c);
}

// The split search over prefix sums; g is the reference level of the between-class term.
template <class T>
int32_t SearchSplit(const ClassSums* prefix, int32_t n, bool narrow)
{
    const ClassSums all = prefix[n];
    const int64_t g = static_cast<int64_t>(static_cast<uint64_t>(T{static_cast<uint64_t>(all.m)} *
                                                                 T{1024} / T{static_cast<uint64_t>(all.n)}));
    T best{0};
    int32_t answer = -1;
    for (int32_t t = 0; t < n; ++t) {
        const ClassSums c0 = prefix[t];
        const ClassSums c1 = all - prefix[t];
        if (c0.n == 0 || c1.n == 0)
            continue;
        const HistogramClass k0 = Stats(c0, narrow);
        const HistogramClass k1 = Stats(c1, narrow);
        const uint64_t d0 = static_cast<uint64_t>(k0.mean > g ? k0.mean - g : g - k0.mean);
        const uint64_t d1 = static_cast<uint64_t>(k1.mean > g ? k1.mean - g : g - k1.mean);
        const T a = T{d0 * d0 / 1024} * T{static_cast<uint64_t>(k0.count)} +
                    T{d1 * d1 / 1024} * T{static_cast<uint64_t>(k1.count)};
        const T b = T{static_cast<uint64_t>(k0.variance)} * T{static_cast<uint64_t>(k0.count)} +
                    T{static_cast<uint64_t>(k1.variance)} * T{static_cast<uint64_t>(k1.count)};
        if (b == T{0})
            return -1;
        const T score = a * T{1024} / b;
        if (score > best) {
            best = score;
            answer = t;
        }
    }
    return answer;
}

}  // namespace

/*
 * HistogramClassStats: of the bins counts[first..last], the sample count N, the mean bin index
 * m = M * 1024 / N (M the sum of counts times bin indices) and the variance
 * v = sum counts[i] (N i - M)^2 * 1024 / N^3, all truncated. Returns 0; returns 1 when
 * first > last, first < 0, a count is negative or the class holds no sample. Exact for any
 * counts: sums that would leave 64 bits are formed in 128.
 */
int32_t HistogramClassStats(const int32_t* counts, int32_t first, int32_t last, HistogramClass& out)
{
    if (counts == nullptr || first < 0 || first > last)
        return 1;
    ClassSums c;
    for (int32_t i = first; i <= last; ++i) {
        if (counts[i] < 0)
            return 1;
        c.n += counts[i];
        c.m += int64_t{counts[i]} * i;
        c.s += int64_t{counts[i]} * i * i;
    }
    if (c.n == 0)
        return 1;
    out = Stats(c, c.n < kNarrowLimit);
    return 0;
}

/*
 * HistogramThreshold: the split bin t (class 0 the bins below t, class 1 the bins from t) of the
 * n bin counts whose score (A0 + A1) * 1024 / (B0 + B1) is largest, with
 * Ak = ((mk - g)^2 / 1024) Nk the between-class term about the histogram's mean g and
 * Bk = vk Nk the within-class term (HistogramClassStats). Splits leaving a class empty are
 * skipped; ties keep the lowest t and a score of 0 is never chosen. Returns -1 when no split
 * scores, when a split with both classes occupied has no scatter within them, and for n outside
 * 0..256 or a negative count.
 */
int32_t HistogramThreshold(const int32_t* counts, int32_t n)
{
    if (counts == nullptr || n < 1 || n > kMaxBins)
        return -1;
    ClassSums prefix[kMaxBins + 1];
    for (int32_t i = 0; i < n; ++i) {
        if (counts[i] < 0)
            return -1;
        prefix[i + 1] = {prefix[i].n + counts[i], prefix[i].m + int64_t{counts[i]} * i,
                         prefix[i].s + int64_t{counts[i]} * i * i};
    }
    if (prefix[n].n == 0)
        return -1;
    const bool narrow = prefix[n].n < kNarrowLimit;
    return narrow ? SearchSplit<uint64_t>(prefix, n, true) : SearchSplit<U128>(prefix, n, false);
}

}  // namespace Velmora::Ocr
