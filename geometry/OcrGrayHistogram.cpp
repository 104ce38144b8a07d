#include "geometry/OcrGrayHistogram.h"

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

// Between(a, b, t, n) for t = 0, step, 2 step, ... without a division per point. Exact while
// a and b are not negative: the quotients are then floors, stepped by quotient and remainder.
class Stepper {
public:
    Stepper(int32_t a, int32_t b, int64_t step, int64_t n) : a_(a), b_(b), n_(n), q_(a)
    {
        const int64_t delta = (int64_t{b} - a) * step;
        dq_ = delta / n;
        dr_ = delta - dq_ * n;
        if (dr_ < 0) {  // floor division
            dr_ += n;
            --dq_;
        }
    }
    bool Exact() const { return a_ >= 0 && b_ >= 0; }
    int32_t Value() const { return static_cast<int32_t>(q_); }
    void Next()
    {
        q_ += dq_;
        r_ += dr_;
        if (r_ >= n_) {
            r_ -= n_;
            ++q_;
        }
    }

private:
    int32_t a_, b_;
    int64_t n_;
    int64_t q_;
    int64_t r_ = 0;
    int64_t dq_ = 0;
    int64_t dr_ = 0;
};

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
    for (int64_t j = 0; j < ny; j += stepY) {
        const Point l{Between(p0.x, p3.x, j, ny), Between(p0.y, p3.y, j, ny)};
        const Point r{Between(p1.x, p2.x, j, ny), Between(p1.y, p2.y, j, ny)};
        Stepper sx(l.x, r.x, stepX, nx);
        Stepper sy(l.y, r.y, stepX, nx);
        if (sx.Exact() && sy.Exact()) {
            for (int64_t i = 0; i < nx; i += stepX, sx.Next(), sy.Next())
                Count(SampleBilinear(Point{sx.Value(), sy.Value()}));
        } else {
            for (int64_t i = 0; i < nx; i += stepX)
                Count(SampleBilinear(Point{Between(l.x, r.x, i, nx), Between(l.y, r.y, i, nx)}));
        }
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
