/*
 * Checks erosion and dilation of a single row of bytes, then the median and selection helpers.
 * Expected rows come from Reference, a direct minimum or maximum over each window, so the running
 * filter is compared with a method that keeps no state between samples. A MorphWork carries the
 * kernel and the filter state from call to call, and WorkFor prepares one before its first use.
 * Return value 0 means success and 1 means the call was refused, with the destination left as it
 * was where that is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "geometry/Morphology.h"
#include "geometry/OrderStatistics.h"

using namespace Velmora::Ocr;

namespace {

// Minimum or maximum over x[i - h .. i + h], the border value outside.
std::vector<uint8_t> Reference(const std::vector<uint8_t>& x, int32_t h, bool erode)
{
    std::vector<uint8_t> out(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        // The start value is the neutral one, 255 for a minimum and 0 for a maximum. The border
        // uses the same value, so samples outside the row never change a result.
        int32_t v = erode ? 255 : 0;
        // The index is signed 64-bit because i - h goes below zero near the left end, where a
        // size_t would wrap to a huge value.
        for (int64_t j = static_cast<int64_t>(i) - h; j <= static_cast<int64_t>(i) + h; ++j) {
            const int32_t s = (j < 0 || j >= static_cast<int64_t>(x.size())) ? (erode ? 255 : 0) : x[j];
            v = erode ? std::min(v, s) : std::max(v, s);
        }
        out[i] = static_cast<uint8_t>(v);
    }
    return out;
}

// Pairs a new kernel with a reset filter, so a case starts without state from another kernel. The
// height argument stays 0 for all shapes.
MorphWork WorkFor(int32_t size, int32_t shape)
{
    MorphWork w;
    Kernel::MakeShape(size, 0, shape, w.kernel);
    MorphFilter::Reset(w.filter);
    return w;
}

}  // namespace

TEST(Morphology, ErodeAndDilateSmallLines)
{
    const uint8_t three[] = {10, 200, 30};
    uint8_t out[3] = {};
    MorphWork w = WorkFor(3, 3);
    EXPECT_EQ(MorphErode(w, 3, three, out), 0);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 3), (std::vector<uint8_t>{10, 10, 30}));
    // The same work object goes from erosion to dilation without a reset, so the filter must not
    // carry the minimum over into the maximum.
    EXPECT_EQ(MorphDilate(w, 3, three, out), 0);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 3), (std::vector<uint8_t>{200, 200, 200}));
    EXPECT_EQ(w.width, 3);
    EXPECT_EQ(w.height, 1);
    EXPECT_EQ(w.source, three);

    const uint8_t one[] = {100};
    // With one sample the rest of the window is border, which is neutral, so these shapes must
    // give the sample back.
    for (int32_t shape : {1, 3, 4, 0}) {
        MorphWork k = WorkFor(5, shape);
        uint8_t o = 0;
        EXPECT_EQ(MorphErode(k, 1, one, &o), 0);
        EXPECT_EQ(o, 100) << shape;
        o = 0;
        EXPECT_EQ(MorphDilate(k, 1, one, &o), 0);
        EXPECT_EQ(o, 100) << shape;
    }
}

TEST(Morphology, RunningFilterMatchesTheWindowAtEverySize)
{
    std::vector<uint8_t> x(300);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<uint8_t>((i * 73 + (i * i) % 29) & 0xFF);
    for (int32_t size = 0; size <= 9; ++size) {
        // Sizes are limited to 1..8 and the half width is the halved size: 0 and 1 give 0, 2 and 3
        // give 1, 8 and 9 give 4. An even size therefore covers size + 1 samples.
        const int32_t h = std::clamp(size, 1, 8) / 2;
        // The widest window has 9 samples, so these lengths include rows shorter than the window,
        // equal to it and far longer.
        for (int32_t len : {1, 2, 7, 9, 300}) {
            std::vector<uint8_t> in(x.begin(), x.begin() + len), out(len, 1);
            MorphWork w = WorkFor(size, 3);
            ASSERT_EQ(MorphErode(w, len, in.data(), out.data()), 0);
            EXPECT_EQ(out, Reference(in, h, true)) << "size " << size << " len " << len;
            ASSERT_EQ(MorphDilate(w, len, in.data(), out.data()), 0);
            EXPECT_EQ(out, Reference(in, h, false)) << "size " << size << " len " << len;
            EXPECT_TRUE(w.filter.valid);
            // In place gives the same.
            std::vector<uint8_t> same = in;
            ASSERT_EQ(MorphDilate(w, len, same.data(), same.data()), 0);
            EXPECT_EQ(same, Reference(in, h, false));
        }
    }
}

TEST(Morphology, DiskVerticalSquareAndOtherShapes)
{
    const std::vector<uint8_t> in{50, 10, 90, 200, 30, 70};
    std::vector<uint8_t> out(6, 1);
    // A disk on one row reaches its own row only: the plus of size 2 is a 3-sample window, the
    // disk of size 5 (radius 3, rows within 5/2) a 5-sample one.
    MorphWork plus = WorkFor(2, 1);
    EXPECT_EQ(MorphErode(plus, 6, in.data(), out.data()), 0);
    EXPECT_EQ(out, Reference(in, 1, true));
    MorphWork disk = WorkFor(5, 1);
    EXPECT_EQ(MorphDilate(disk, 6, in.data(), out.data()), 0);
    EXPECT_EQ(out, Reference(in, 2, false));

    // A vertical line on one row copies.
    MorphWork vertical = WorkFor(8, 4);
    // Refilled so that results of the previous dilation cannot pass for a copy.
    std::fill(out.begin(), out.end(), 1);
    EXPECT_EQ(MorphErode(vertical, 6, in.data(), out.data()), 0);
    EXPECT_EQ(out, in);

    // A square fails and leaves the destination as it was.
    MorphWork square = WorkFor(3, 2);
    std::fill(out.begin(), out.end(), 1);
    EXPECT_EQ(MorphErode(square, 6, in.data(), out.data()), 1);
    EXPECT_EQ(out, std::vector<uint8_t>(6, 1));

    MorphWork point = WorkFor(1, 0);
    EXPECT_EQ(MorphDilate(point, 6, in.data(), out.data()), 0);
    EXPECT_EQ(out, in);

    // A negative length or a null source with samples to read is refused, but a length of 0
    // succeeds even with null pointers.
    EXPECT_EQ(MorphErode(point, -1, in.data(), out.data()), 1);
    EXPECT_EQ(MorphErode(point, 3, nullptr, out.data()), 1);
    EXPECT_EQ(MorphErode(point, 0, nullptr, nullptr), 0);
}

TEST(Morphology, LineLimitsOfTheBlockBuffers)
{
    struct Case {
        int32_t size, longest;
    };
    // The longest accepted row shrinks as the kernel grows, from 998 samples at size 1 to 981 at
    // size 8. One sample more must fail, clear the valid flag and write nothing.
    const Case cases[] = {{1, 998}, {3, 993}, {8, 981}};
    std::vector<uint8_t> in(1200, 77), out(1200, 1);
    for (const Case& c : cases) {
        MorphWork w = WorkFor(c.size, 3);
        EXPECT_EQ(MorphErode(w, c.longest, in.data(), out.data()), 0) << c.size;
        EXPECT_EQ(out[c.longest - 1], 77);
        std::fill(out.begin(), out.end(), 1);
        EXPECT_EQ(MorphErode(w, c.longest + 1, in.data(), out.data()), 1) << c.size;
        EXPECT_FALSE(w.filter.valid);
        EXPECT_EQ(out[0], 1);
    }
}

TEST(OrderStatistics, MedianOfNineAndQuickSelect)
{
    int32_t nine[] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    EXPECT_EQ(Median9(nine), 5);
    // Every arrangement of a small multiset gives its median.
    int32_t values[9] = {3, 3, 1, 7, 7, 7, 2, 9, 0};
    // next_permutation steps upward from the current order, so it has to start from the sorted
    // one. The sorted values are 0 1 2 3 3 7 7 7 9, whose fifth is 3.
    std::sort(values, values + 9);
    int32_t tries = 0;
    do {
        int32_t copy[9];
        std::copy(values, values + 9, copy);
        ASSERT_EQ(Median9(copy), 3);
        ++tries;
    } while (std::next_permutation(values, values + 9) && tries < 20000);

    int32_t five[] = {5, 1, 4, 2, 3};
    EXPECT_EQ(QuickSelect(five, 5, 0), 1);
    int32_t five2[] = {5, 1, 4, 2, 3};
    EXPECT_EQ(QuickSelect(five2, 5, 4), 5);
    std::vector<int32_t> many(501);
    // 1009 is prime and there are fewer than 1009 entries, so the values are all different, and
    // they fall on both sides of zero.
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = static_cast<int32_t>((i * 7919) % 1009) - 500;
    std::vector<int32_t> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    for (int32_t k : {0, 1, 250, 499, 500}) {
        // Each k gets a fresh copy, so a selection that reorders its input cannot help the next
        // one.
        std::vector<int32_t> copy = many;
        EXPECT_EQ(QuickSelect(copy.data(), 501, k), sorted[k]) << k;
    }
    // With equal values no element is smaller or larger than the pivot, and the selection must
    // still end.
    std::vector<int32_t> equal(64, 4);
    EXPECT_EQ(QuickSelect(equal.data(), 64, 31), 4);
    int32_t two[] = {9, 2};
    EXPECT_EQ(QuickSelect(two, 2, 0), 2);
    // An empty array or a k outside 0..n-1 gives 0 instead of an element.
    EXPECT_EQ(QuickSelect(two, 0, 0), 0);
    EXPECT_EQ(QuickSelect(two, 2, 2), 0);
    EXPECT_EQ(QuickSelect(two, 2, -1), 0);
}
