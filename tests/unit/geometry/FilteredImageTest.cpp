/*
 * Checks the small neighbourhood elements and the image reads that filter through them. An element
 * is built from shape, size and mode, bound to an image with SetKernel, and then applied by
 * GetPixel as a minimum (mode 0) or a maximum (mode 1), with RawPixel giving the unfiltered value
 * to compare against. Where the element does not fit inside the image the read gives the plain
 * pixel, and outside the image it gives 0. Refused bindings, the published current image and the
 * precomputed form are checked against the same rules.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TestImage.h"
#include "geometry/FilteredImage.h"
#include "geometry/Kernel.h"

using namespace Velmora::Ocr;
using vmrtest::TestImage;

// Rows are shapes 0 to 4, columns are sizes. The reach from the origin is size / 2, so size 6
// reaches 3 each way: 7 x 7 = 49 offsets for shape 2, and 7 for the lines of shapes 3 and 4.
TEST(Kernel, ElementCountsForEveryShapeAndSize)
{
    // Sizes 0..9; 0 and 1 build the same element, 9 builds the size-8 one.
    const int32_t counts[5][10] = {
        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {1, 1, 5, 9, 13, 21, 29, 37, 49, 49},
        {1, 1, 9, 9, 25, 25, 49, 49, 81, 81},
        {1, 1, 3, 3, 5, 5, 7, 7, 9, 9},
        {1, 1, 3, 3, 5, 5, 7, 7, 9, 9},
    };
    for (int32_t shape = 0; shape < 5; ++shape) {
        for (int32_t size = 0; size < 10; ++size) {
            Kernel k;
            Kernel::MakeShape(size, 1, shape, k);
            SmallKernel s;
            SmallKernel::MakeShape(size, 1, shape, s);
            EXPECT_EQ(k.count, counts[shape][size]) << shape << "/" << size;
            EXPECT_EQ(s.count, k.count);
            EXPECT_EQ(k.size, std::clamp(size, 1, 8));
            EXPECT_EQ(k.mode, 1);
            EXPECT_EQ(k.shape, shape);
            bool origin = false;
            for (int32_t i = 0; i < k.count; ++i) {
                // With the origin in the element, a minimum can never exceed the pixel itself and
                // a maximum can never fall below it.
                origin = origin || (k.dx[i] == 0 && k.dy[i] == 0);
                EXPECT_EQ(s.dx[i], k.dx[i]);
                EXPECT_EQ(s.dy[i], k.dy[i]);
                EXPECT_GE(k.dx[i], k.minX);
                EXPECT_LE(k.dx[i], k.maxX);
                EXPECT_GE(k.dy[i], k.minY);
                EXPECT_LE(k.dy[i], k.maxY);
            }
            EXPECT_TRUE(origin);
            EXPECT_EQ(s.maxX, k.maxX);
            EXPECT_EQ(s.minY, k.minY);
        }
    }
    Kernel plus;
    Kernel::MakeShape(2, 0, 1, plus);
    // The offsets run row by row from the top: above, left, origin, right, below.
    const int32_t plusDx[] = {0, -1, 0, 1, 0}, plusDy[] = {-1, 0, 0, 0, 1};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(plus.dx[i], plusDx[i]);
        EXPECT_EQ(plus.dy[i], plusDy[i]);
    }
    Kernel odd;
    Kernel::MakeShape(7, 0, 9, odd);  // unknown shape: the origin alone, shape kept
    EXPECT_EQ(odd.count, 1);
    EXPECT_EQ(odd.shape, 9);
    // The same object is reused, so MakePoint has to overwrite the shape 9 left by the call
    // before.
    Kernel::MakePoint(odd);
    EXPECT_EQ(odd.shape, 0);
    EXPECT_EQ(odd.size, 1);
    EXPECT_EQ(odd.maxX, 0);
}

TEST(FilteredImage, MinimumAndMaximumInsideAndPlainAtTheBorder)
{
    // A 12 x 10 image with a ramp and one dark and one bright pixel.
    TestImage img(12, 10, [](int32_t x, int32_t y) {
        // The ramp runs from 100 to 100 + 11 + 90 = 201, so 3 and 250 lie outside it and win in
        // every window that holds them.
        if (x == 6 && y == 5)
            return uint8_t{3};
        if (x == 2 && y == 2)
            return uint8_t{250};
        return static_cast<uint8_t>(100 + x + 10 * y);
    });
    FilteredImage& image = img.image();
    SmallKernel k;
    SmallKernel::MakeShape(6, 0, 2, k);  // 7 x 7 minimum
    FilteredImage::SetKernel(image, k);
    for (int32_t y = 0; y < 10; ++y) {
        for (int32_t x = 0; x < 12; ++x) {
            // A reach of 3 leaves room for x from 3 to 12 - 1 - 3 = 8 and for y from 3 to 10 - 1 -
            // 3 = 6.
            const bool fits = x >= 3 && x <= 8 && y >= 3 && y <= 6;
            int32_t expected = FilteredImage::RawPixel(image, x, y);
            if (fits) {
                expected = 255;
                for (int32_t dy = -3; dy <= 3; ++dy)
                    for (int32_t dx = -3; dx <= 3; ++dx)
                        expected = std::min(expected, FilteredImage::RawPixel(image, x + dx, y + dy));
            }
            EXPECT_EQ(FilteredImage::GetPixel(image, x, y), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(FilteredImage::GetPixel(image, 5, 4), 3);

    SmallKernel cross;
    SmallKernel::MakeShape(2, 1, 1, cross);  // plus-shaped maximum
    FilteredImage::SetKernel(image, cross);
    // The bright pixel (2, 2) is directly above (2, 3), but only diagonal to (3, 3), which the
    // plus does not cover.
    EXPECT_EQ(FilteredImage::GetPixel(image, 2, 3), 250);
    EXPECT_EQ(FilteredImage::GetPixel(image, 3, 3), 143);  // the pixel below
    EXPECT_EQ(FilteredImage::GetPixel(image, 0, 0), 100);  // border: plain

    SmallKernel line;
    SmallKernel::MakeShape(8, 0, 3, line);  // horizontal line of 9, minimum
    FilteredImage::SetKernel(image, line);
    // The line reaches 4 to each side, so here it covers x 0 to 8 of row 0 and finds 100 at x = 0.
    EXPECT_EQ(FilteredImage::GetPixel(image, 4, 0), 100);  // rows need no room for a horizontal line
    EXPECT_EQ(FilteredImage::GetPixel(image, 7, 5), 3);
    EXPECT_EQ(FilteredImage::GetPixel(image, 8, 5), 158);  // x + 4 leaves the image: plain
    EXPECT_EQ(FilteredImage::GetPixel(image, 3, 5), FilteredImage::RawPixel(image, 3, 5));

    FilteredImage::ResetKernel(image);
    EXPECT_EQ(FilteredImage::GetPixel(image, 6, 5), 3);
    // The line element would have reached the dark pixel from here and given 3, so 155 shows that
    // the reset took effect.
    EXPECT_EQ(FilteredImage::GetPixel(image, 5, 5), 155);
}

TEST(FilteredImage, OutsideReadsZeroAndBadBindingsAreRefused)
{
    TestImage img(4, 4, 77);
    FilteredImage& image = img.image();
    for (const auto& p : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{4, 0}, std::pair{0, 4},
                          std::pair{INT32_MIN, INT32_MAX}})
        EXPECT_EQ(FilteredImage::GetPixel(image, p.first, p.second), 0);

    // A hand-made element whose bounds understate its offsets is made safe by SetKernel.
    SmallKernel wild;
    SmallKernel::MakeShape(8, 1, 2, wild);
    // The offsets still reach 4 pixels, more than a 4 x 4 image has room for at any position, so
    // the read must give the plain pixel.
    wild.minX = wild.maxX = wild.minY = wild.maxY = 0;
    FilteredImage::SetKernel(image, wild);
    EXPECT_EQ(FilteredImage::GetPixel(image, 1, 1), 77);
    // A count that cannot be right is replaced by a one-point element instead of being kept.
    wild.count = 500;
    FilteredImage::SetKernel(image, wild);
    EXPECT_EQ(image.kernel.count, 1);
    EXPECT_EQ(FilteredImage::GetPixel(image, 3, 3), 77);

    const uint8_t px[4] = {1, 2, 3, 4};
    FilteredImage f;
    // The stride comes before the two dimensions, so pixel (1, 1) is px[1 * 2 + 1] = 4.
    EXPECT_EQ(FilteredImage::Init(f, px, 2, 2, 2), 0);
    EXPECT_EQ(FilteredImage::GetPixel(f, 1, 1), 4);
    EXPECT_EQ(FilteredImage::Init(f, px, 1, 2, 2), 1);  // stride shorter than a row
    // A refused Init also drops the earlier binding: the width is 0 and each read counts as
    // outside.
    EXPECT_EQ(f.width, 0);
    EXPECT_EQ(FilteredImage::GetPixel(f, 0, 0), 0);
    EXPECT_EQ(FilteredImage::Init(f, nullptr, 2, 2, 2), 1);
    EXPECT_EQ(FilteredImage::Init(f, px, 2, -1, 2), 1);
    // A null buffer is accepted when there are no pixels to read.
    EXPECT_EQ(FilteredImage::Init(f, nullptr, 0, 0, 0), 0);
}

TEST(FilteredImage, CurrentImageIsEmptyUntilPublished)
{
    EXPECT_EQ(CurrentImage().width, 0);
    EXPECT_EQ(CurrentImage().height, 0);
    {
        // The image is published for the lifetime of the TestImage; leaving the block brings back
        // kNoImage.
        TestImage img(5, 3);
        EXPECT_EQ(&CurrentImage(), &img.image());
    }
    EXPECT_EQ(&CurrentImage(), &kNoImage);
    // Entry i is 8192 / i rounded down, as in 8192 / 3 = 2730, and entry 0 holds 0 because there
    // is no quotient.
    EXPECT_EQ(kReciprocalTable[0], 0);
    EXPECT_EQ(kReciprocalTable[1], 8192);
    EXPECT_EQ(kReciprocalTable[255], 32);
    EXPECT_EQ(kReciprocalTable[3], 2730);
}

// A precomputed image answers every read, inside, at the border and outside, as the element
// did: squares, lines both ways and sizes up to the largest, both modes, a padded stride and an
// image smaller than the element. The disk and the one point are left to per-read filtering.
TEST(FilteredImage, PrecomputedReadsAnswerAsTheElement)
{
    const struct {
        int32_t shape, size, mode;
        bool precomputed;
    } cases[] = {{2, 2, 0, true}, {2, 6, 0, true}, {2, 8, 1, true}, {3, 5, 0, true}, {4, 3, 1, true},
                 {4, 8, 0, true}, {1, 4, 0, false}, {0, 1, 0, false}};
    const struct {
        int32_t w, h;
    } sizes[] = {{37, 23}, {5, 40}, {3, 3}};
    for (const auto& size : sizes) {
        TestImage image(size.w, size.h, [](int32_t x, int32_t y) { return static_cast<uint8_t>((x * 37 + y * 91 + x * y) % 251); });
        for (const auto& c : cases) {
            SmallKernel k;
            SmallKernel::MakeShape(c.size, c.mode, c.shape, k);
            // Both copies start from the same view and element, so only Precompute can make them
            // differ.
            FilteredImage through = image.image();
            FilteredImage::SetKernel(through, k);
            FilteredImage once = through;
            std::vector<uint8_t> buffer;
            ASSERT_EQ(FilteredImage::Precompute(once, buffer), c.precomputed ? 0 : 1) << c.shape << "/" << c.size;
            if (c.precomputed) {
                // One point is left because the stored pixels are already filtered; a wider
                // element would filter them twice.
                EXPECT_EQ(once.kernel.count, 1);
                EXPECT_EQ(once.kernel.size, through.kernel.size);
            }
            int32_t differing = 0;
            // Starting 2 pixels before each edge and ending 2 after it brings the zero reads
            // outside into the comparison.
            for (int32_t y = -2; y < size.h + 2; ++y)
                for (int32_t x = -2; x < size.w + 2; ++x)
                    differing += FilteredImage::GetPixel(once, x, y) != FilteredImage::GetPixel(through, x, y) ? 1 : 0;
            EXPECT_EQ(differing, 0) << size.w << "x" << size.h << " shape " << c.shape << " size " << c.size;
        }
    }
}
