// The band median over a band exactly as long as the window is wide.
#include <gtest/gtest.h>

#include "TestImage.h"
#include "geometry/ProfileSampling.h"

using namespace Velmora::Ocr;
using vmrtest::TestImage;

namespace {

// The value of rank r among v[0..n-1] (n at most 5).
int32_t Rank(int32_t* v, int32_t n, int32_t r)
{
    for (int32_t i = 1; i < n; ++i)
        for (int32_t j = i; j > 0 && v[j - 1] > v[j]; --j) {
            const int32_t t = v[j];
            v[j] = v[j - 1];
            v[j - 1] = t;
        }
    return v[r];
}

// The median (rank k / 2) of the k column medians of the window starting at position first.
int32_t WindowMedian(int32_t k, int32_t first)
{
    int32_t medians[5];
    for (int32_t c = 0; c < k; ++c) {
        int32_t column[5];
        for (int32_t j = 0; j < k; ++j)
            column[j] = ParallelLineProfile(j).sample[first + c];
        medians[c] = Rank(column, k, k / 2);
    }
    return Rank(medians, k, k / 2);
}

}  // namespace

TEST(BandMedian, AnEvenBandOfExactlyKSamplesTakesItsOneWindow)
{
    TestImage img(30, 20, [](int32_t x, int32_t y) { return static_cast<uint8_t>(7 * x + 3 * y + (x * y) % 5); });
    struct Case {
        int32_t k;
        Point p0, p1;  // count = the segment's length + 1
        int32_t count;
        int32_t status;
    };
    const Case cases[] = {
        {2, {3, 10}, {4, 10}, 2, 0}, {4, {3, 10}, {6, 10}, 4, 0},    // exactly k, even: one window
        {2, {3, 10}, {5, 10}, 3, 0}, {4, {3, 10}, {8, 10}, 6, 0},    // longer: as before
        {3, {3, 10}, {5, 10}, 3, 0}, {5, {3, 10}, {7, 10}, 5, 0},    // odd k at count = k
        {4, {3, 10}, {5, 10}, 3, 1}, {2, {3, 10}, {3, 10}, 1, 1},    // shorter than k
    };
    for (const Case& c : cases) {
        Profile out;
        for (uint8_t& v : out.sample)
            v = 77;  // stale samples
        ASSERT_EQ(SampleProfileMedian(c.p0, c.p1, out, c.k), c.status) << "k " << c.k << " count " << c.count;
        if (c.status != 0)
            continue;
        ASSERT_EQ(out.count, c.count);
        const int32_t h = c.k / 2;
        // Positions h .. count - h - 1 are computed (for an even band of k samples: h alone);
        // the ends repeat the nearest of them.
        const int32_t last = (c.k % 2 == 0 && c.count == c.k) ? h : c.count - h - 1;
        for (int32_t i = 0; i < c.count; ++i) {
            const int32_t at = i < h ? h : (i > last ? last : i);
            EXPECT_EQ(out.sample[i], WindowMedian(c.k, at - h)) << "k " << c.k << " count " << c.count << " at " << i;
        }
    }
}
