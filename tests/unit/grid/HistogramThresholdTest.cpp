/*
 * Checks the search for the bin that best splits a histogram into a dark and a bright class, and
 * the class statistics it rests on. Means and variances are fixed-point numbers in 1/1024 bin and
 * 1/1024 bin squared. Small tables pin down splits, ties and refusals, and very large counts probe
 * for overflow. Where the compiler offers 128-bit integers, a direct version of the formulas
 * serves as reference for random histograms; elsewhere that test is skipped.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "geometry/HistogramThreshold.h"

using Velmora::Ocr::HistogramClass;
using Velmora::Ocr::HistogramClassStats;
using Velmora::Ocr::HistogramThreshold;

namespace {

// Two equal clusters of three bins around 11 and 41.
std::vector<int32_t> TwoClusters(int32_t scale)
{
    std::vector<int32_t> h(64, 0);
    for (int32_t c : {10, 40}) {
        // The peak of 10 * scale has to fit int32_t; the largest scale used, 100000000, gives
        // 1000000000.
        h[c] = 5 * scale;
        h[c + 1] = 10 * scale;
        h[c + 2] = 5 * scale;
    }
    return h;
}

#if defined(__SIZEOF_INT128__)
__extension__ typedef __int128 Wide;

// The split search written out term by term as its definition reads, in 128 bits.
bool ReferenceStats(const std::vector<int32_t>& h, int32_t first, int32_t last, Wide& n, Wide& m, Wide& v)
{
    // A reversed range and a class without samples both return false and leave the outputs unset,
    // so callers must test the result first.
    if (first > last)
        return false;
    Wide sumN = 0, sumM = 0;
    for (int32_t i = first; i <= last; ++i) {
        sumN += h[i];
        sumM += Wide{h[i]} * i;
    }
    if (sumN == 0)
        return false;
    Wide scatter = 0;
    // Deviations are multiplied by sumN to stay whole, which puts a factor of sumN cubed into the
    // scatter once the mean is taken. For counts 2 and 2 in bins 1 and 3, sumN is 4 and sumM is 8,
    // so the scatter is (2 * 16 + 2 * 16) * 1024, and dividing by 64 gives 1024.
    for (int32_t i = first; i <= last; ++i)
        scatter += Wide{h[i]} * (sumN * i - sumM) * (sumN * i - sumM) * 1024;
    n = sumN;
    m = sumM * 1024 / sumN;
    v = scatter / (sumN * sumN * sumN);
    return true;
}

// Split t puts bins below t in one class and the rest in the other. The result is the t with the
// highest ratio of scatter between the classes to scatter inside them, or -1.
int32_t ReferenceThreshold(const std::vector<int32_t>& h)
{
    const int32_t n = static_cast<int32_t>(h.size());
    Wide tn, tm, tv;
    if (!ReferenceStats(h, 0, n - 1, tn, tm, tv))
        return -1;
    const Wide g = tm;
    Wide best = 0;
    int32_t answer = -1;
    for (int32_t t = 0; t < n; ++t) {
        Wide n0, m0, v0, n1, m1, v1;
        if (!ReferenceStats(h, 0, t - 1, n0, m0, v0) || !ReferenceStats(h, t, n - 1, n1, m1, v1))
            continue;
        // Squaring two means in 1/1024 gives a scale of 1024 squared, so each square is divided
        // once to match the variances. The place of these truncating divisions matters, since the
        // results are compared exactly.
        const Wide a = (m0 - g) * (m0 - g) / 1024 * n0 + (m1 - g) * (m1 - g) / 1024 * n1;
        const Wide b = v0 * n0 + v1 * n1;
        // One split with no scatter inside either class ends the whole search with -1 instead of
        // being skipped.
        if (b == 0)
            return -1;
        const Wide score = a * 1024 / b;
        // Strictly greater keeps the lowest t among equal scores, and a score of 0 never becomes
        // the answer.
        if (score > best) {
            best = score;
            answer = t;
        }
    }
    return answer;
}
#endif

}  // namespace

TEST(HistogramThreshold, ClassStatistics)
{
    // Two samples each in bins 1 and 3: the mean is bin 2 and each sample lies one bin away from
    // it.
    const int32_t h[5] = {0, 2, 0, 2, 0};
    HistogramClass c;
    ASSERT_EQ(HistogramClassStats(h, 0, 4, c), 0);
    EXPECT_EQ(c.count, 4);
    EXPECT_EQ(c.mean, 2 * 1024);
    EXPECT_EQ(c.variance, 1024);  // one bin^2
    ASSERT_EQ(HistogramClassStats(h, 1, 2, c), 0);
    EXPECT_EQ(c.count, 2);
    EXPECT_EQ(c.mean, 1024);
    EXPECT_EQ(c.variance, 0);

    // The marker 77 shows that a refused range leaves the output as it was.
    HistogramClass untouched;
    untouched.count = 77;
    EXPECT_EQ(HistogramClassStats(h, 3, 2, untouched), 1);   // first > last
    EXPECT_EQ(HistogramClassStats(h, 4, 4, untouched), 1);   // empty class
    EXPECT_EQ(HistogramClassStats(h, -1, 2, untouched), 1);
    EXPECT_EQ(untouched.count, 77);
}

TEST(HistogramThreshold, SplitsAndRefusals)
{
    // For the two clusters, splits 13 to 40 separate the same bins and score alike, so 13 is the
    // answer. With a single occupied bin, one class is empty at each split.
    struct Case {
        const char* name;
        std::vector<int32_t> counts;
        int32_t split;
    } cases[] = {
        {"empty", std::vector<int32_t>(64, 0), -1},
        {"one bin", {0, 0, 9, 0}, -1},
        {"two bins: no scatter inside the classes", {0, 4, 0, 0, 7, 0}, -1},
        {"two clusters: ties keep the lowest split", TwoClusters(1), 13},
        {"a dark and a bright ramp", {1, 2, 3, 0, 0, 0, 0, 3, 2, 1}, 3},
        {"no bins", {}, -1},
        {"negative count", {3, -1, 4, 5}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HistogramThreshold(c.counts.data(), static_cast<int32_t>(c.counts.size())), c.split) << c.name;
    // One bin too many: 257 is refused, while the test below gets a split from 256.
    const std::vector<int32_t> many(257, 1);
    EXPECT_EQ(HistogramThreshold(many.data(), 257), -1);
    EXPECT_EQ(HistogramThreshold(nullptr, 10), -1);
}

TEST(HistogramThreshold, HugeCountsGiveTheSameSplit)
{
    // Far more samples than 64-bit sums of the plain formulas can hold.
    for (int32_t scale : {1, 1000, 1000000, 100000000})
        EXPECT_EQ(HistogramThreshold(TwoClusters(scale).data(), 64), 13) << scale;
    std::vector<int32_t> full(256, INT32_MAX);
    full[0] = 0;
    // Bin 0 is empty, so split 1 would leave the lower class without samples; the check asks only
    // that some split is found.
    EXPECT_GE(HistogramThreshold(full.data(), 256), 1);
    HistogramClass c;
    ASSERT_EQ(HistogramClassStats(full.data(), 0, 255, c), 0);
    EXPECT_EQ(c.count, int64_t{INT32_MAX} * 255);
}

TEST(HistogramThreshold, AgreesWithTheDefinitionOnRandomHistograms)
{
#if defined(__SIZEOF_INT128__)
    std::mt19937 rng(7);
    for (int32_t trial = 0; trial < 300; ++trial) {
        const int32_t n = 2 + static_cast<int32_t>(rng() % 63);
        // The three limits alternate between tiny counts, where ties and empty classes are likely,
        // and counts whose cubed sums need the wide reference.
        const int32_t limit = trial % 3 == 0 ? 5 : trial % 3 == 1 ? 5000 : 50000000;
        std::vector<int32_t> h(static_cast<size_t>(n));
        for (int32_t& v : h)
            v = rng() % 3 == 0 ? 0 : static_cast<int32_t>(rng() % static_cast<uint32_t>(limit));
        ASSERT_EQ(HistogramThreshold(h.data(), n), ReferenceThreshold(h)) << "trial " << trial;
        const int32_t first = static_cast<int32_t>(rng() % static_cast<uint32_t>(n));
        Wide rn, rm, rv;
        HistogramClass c;
        // A random first bin may leave only empty bins up to the end; such a class has no
        // statistics to compare.
        if (ReferenceStats(h, first, n - 1, rn, rm, rv)) {
            ASSERT_EQ(HistogramClassStats(h.data(), first, n - 1, c), 0);
            EXPECT_EQ(c.count, static_cast<int64_t>(rn));
            EXPECT_EQ(c.mean, static_cast<int64_t>(rm));
            EXPECT_EQ(c.variance, static_cast<int64_t>(rv));
        }
    }
#else
    GTEST_SKIP() << "no 128-bit integers on this target";
#endif
}
