#include "geometry/OcrGrayHistogram.h"

#include "geometry/BilinearSample.h"
#include "geometry/GeometryWork.h"
#include "geometry/LinearStepper.h"

namespace Velmora::Ocr {

namespace {

constexpr int32_t kBuildBins = 64;

// Value ranges small enough for 32-bit bin arithmetic.
constexpr int32_t kSmallRange = 1 << 20;

// (a * n + (b - a) * t) / n toward zero: the point t / n of the way from a to b.
int32_t Between(int32_t a, int32_t b, int64_t t, int64_t n)
{
    return static_cast<int32_t>((int64_t{a} * n + (int64_t{b} - a) * t) / n);
}

}  // namespace

/*
 * OcrGrayHistogram::Count: with lower < upper, the value falls into bin
 * (value - lower) * (binCount - 1) / (upper - lower) (toward zero); a bin inside 0..binCount-1
 * and total grow by one. Nothing is counted when lower >= upper.
 */
void OcrGrayHistogram::Count(int32_t value)
{
    if (lower >= upper)
        return;
    int64_t b;
    if (lower > -kSmallRange && upper < kSmallRange && value > -kSmallRange && value < kSmallRange &&
        binCount >= 0 && binCount <= kMaxBins)
        b = (value - lower) * (binCount - 1) / (upper - lower);
    else
        b = (int64_t{value} - lower) * (int64_t{binCount} - 1) / (int64_t{upper} - lower);
    if (b >= 0 && b < binCount && b < kMaxBins) {
        ++bins[b];
        ++total;
    }
}

/*
 * OcrGrayHistogram::Build: clears the histogram, sets 64 bins and samples the current image over
 * the quad (corners P0..P3 from its first corner on, 1/32 pixel). With nx and ny the lengths
 * MaxNorm(P1 - P0) / 32 and MaxNorm(P3 - P0) / 32 in whole pixels, rows j = 0, stepY, ... < ny
 * run from P0 + (P3 - P0) j / ny to P1 + (P2 - P1) j / ny, and on each row the samples
 * i = 0, stepX, ... < nx are read with SampleBilinear at L + (R - L) i / nx (toward zero).
 * Returns 0; returns 1 with an empty histogram when a side is shorter than one pixel or a step
 * is below 1.
 */
int32_t OcrGrayHistogram::Build(const Quad& quad)
{
    for (int32_t& b : bins)
        b = 0;
    total = 0;
    binCount = kBuildBins;
    const Point p0 = QuadCorner(quad, 0);
    const Point p1 = QuadCorner(quad, 1);
    const Point p2 = QuadCorner(quad, 2);
    const Point p3 = QuadCorner(quad, 3);
    const int32_t nx = MaxNorm(p1 - p0) / 32;
    const int32_t ny = MaxNorm(p3 - p0) / 32;
    if (nx <= 0 || ny <= 0 || stepX < 1 || stepY < 1)
        return 1;
    const FilteredImage& image = CurrentImage();
    for (int64_t j = 0; j < ny; j += stepY) {
        const Point l{Between(p0.x, p3.x, j, ny), Between(p0.y, p3.y, j, ny)};
        const Point r{Between(p1.x, p2.x, j, ny), Between(p1.y, p2.y, j, ny)};
        LinearStepper sx(l.x, r.x, 0, stepX, nx);
        LinearStepper sy(l.y, r.y, 0, stepX, nx);
        for (int64_t i = 0; i < nx; i += stepX, sx.Next(), sy.Next())
            Count(SampleBilinear(image, Point{sx.Value(), sy.Value()}));
    }
    return 0;
}

/*
 * OcrGrayHistogram::BinValue: ((i + 1) D / n + i D / n + 2 lower) / 2 with D = upper - lower and
 * n = binCount, each division toward zero: the centre of bin i's value range.
 */
int32_t OcrGrayHistogram::BinValue(int32_t i) const
{
    const int64_t d = int64_t{upper} - lower;
    const int64_t n = binCount;
    return static_cast<int32_t>(((i + 1) * d / n + i * d / n + 2 * int64_t{lower}) / 2);
}

/*
 * OcrGrayHistogram::LowestValue: the grey value of the first non-empty bin; upper when every bin
 * is empty or binCount < 1.
 */
int32_t OcrGrayHistogram::LowestValue() const
{
    const int32_t n = binCount < kMaxBins ? binCount : kMaxBins;
    for (int32_t i = 0; i < n; ++i)
        if (bins[i] > 0)
            return BinValue(i);
    return upper;
}

/*
 * OcrGrayHistogram::HighestValue: the grey value of the last non-empty bin; lower when every bin
 * is empty or binCount < 1.
 */
int32_t OcrGrayHistogram::HighestValue() const
{
    const int32_t n = binCount < kMaxBins ? binCount : kMaxBins;
    for (int32_t i = n - 1; i >= 0; --i)
        if (bins[i] > 0)
            return BinValue(i);
    return lower;
}

}  // namespace Velmora::Ocr
