#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

#include <random>

#include "geometry/SineTable.h"
#include "recognition/OcrFourierDescriptor.h"

using namespace Velmora::Ocr;

namespace {

using Cx = std::complex<double>;
constexpr double kPi = 3.141592653589793;

std::unique_ptr<ContourPolygon> PolygonOf(const std::vector<Cx>& z)
{
    auto p = std::make_unique<ContourPolygon>();
    p->count = static_cast<int32_t>(z.size());
    for (size_t i = 0; i < z.size(); ++i) {
        p->points[i][0] = static_cast<float>(z[i].real());
        p->points[i][1] = static_cast<float>(z[i].imag());
    }
    return p;
}

// An ellipse c + A e^(-it) + B e^(it) at n points from index `start` on: harmonic -1 is A, +1 is B.
std::vector<Cx> Ellipse(int32_t n, double A, double B, int32_t start = 0)
{
    std::vector<Cx> z;
    const Cx c(60.0, 45.0);
    for (int32_t k = 0; k < n; ++k) {
        const double t = 2.0 * kPi * ((k + start) % n) / n;
        z.push_back(c + A * std::exp(Cx(0, -t)) + B * std::exp(Cx(0, t)));
    }
    return z;
}

// A square of side `side` pixels in unit steps, first down the left side on the screen, then
// along the bottom, up the right side and back along the top (harmonic -1 dominant).
std::vector<Cx> Square(int32_t side)
{
    std::vector<Cx> z;
    const Cx dirs[4] = {Cx(0, 1), Cx(1, 0), Cx(0, -1), Cx(-1, 0)};
    Cx p(10, 10);
    for (const Cx& dir : dirs) {
        for (int32_t i = 0; i < side; ++i) {
            z.push_back(p);
            p += dir;
        }
    }
    return z;
}

Cx Harmonic(const OcrFourierDescriptor& f, int32_t h)  // +h for h > 0, -h for h < 0
{
    return h > 0 ? Cx(f.a[h], f.b[h]) : Cx(f.c[-h], f.d[-h]);
}

// The coefficient of harmonic h computed directly in double precision over the same subsamples,
// with the same scale (32 for 1/32 pixel, m x 32768 for the interpolated trigonometry).
Cx Reference(const std::vector<Cx>& z, int32_t h)
{
    const int32_t n = static_cast<int32_t>(z.size());
    const int32_t step = n / 50 < 1 ? 1 : n / 50;
    const int32_t m = n / step;
    Cx sum = 0.0;
    for (int32_t k = 0; k < m; ++k) {
        const Cx p(std::trunc(32.0 * static_cast<float>(z[k * step].real())),
                   std::trunc(32.0 * static_cast<float>(z[k * step].imag())));
        sum += p * std::exp(Cx(0, -2.0 * kPi * h * k / m));
    }
    return sum * (m * 32768.0);
}

// Each harmonic's magnitude (which the start-point normalisation keeps) as the direct
// computation gives it, within the whole-degree interpolation of the sine table.
void ExpectMagnitudesOfReference(const OcrFourierDescriptor& f, const std::vector<Cx>& z)
{
    const double size = std::abs(Reference(z, -1));
    EXPECT_NEAR(f.size, size, 1e-4 * size);
    for (int32_t h = 1; h <= 15; ++h) {
        EXPECT_NEAR(std::abs(Harmonic(f, h)), std::abs(Reference(z, h)), 1e-4 * size) << h;
        EXPECT_NEAR(std::abs(Harmonic(f, -h)), std::abs(Reference(z, -h)), 1e-4 * size) << -h;
    }
}

// Harmonics +3 and -5 of a square near 1/9 and 1/25 of harmonic -1, the even ones near zero.
void ExpectSquareHarmonics(const OcrFourierDescriptor& f)
{
    EXPECT_NEAR(std::abs(Harmonic(f, 3)) / f.size, 1.0 / 9.0, 0.01);
    EXPECT_NEAR(std::abs(Harmonic(f, -5)) / f.size, 1.0 / 25.0, 0.01);
    EXPECT_LT(std::abs(Harmonic(f, 2)), 1e-3 * f.size);
    EXPECT_LT(std::abs(Harmonic(f, -2)), 1e-3 * f.size);
}

}  // namespace

// Which samples enter the sums: every (n / 50)-th, all of them below 100 points.
TEST(FourierDescriptor, SubsamplesAtTheSampleCounts)
{
    struct Case {
        int32_t n;
        int32_t step;
    };
    for (const Case c : {Case{75, 1}, Case{100, 2}, Case{149, 2}, Case{700, 14}}) {
        SCOPED_TRACE(c.n);
        const std::vector<Cx> base = Ellipse(c.n, 20.0, 6.0);
        OcrFourierDescriptor ref;
        ASSERT_EQ(ref.Compute(*PolygonOf(base)), 0);
        EXPECT_EQ(ref.pointCount, c.n);
        const int32_t m = c.n / c.step;
        for (int32_t i = 0; i < c.n; ++i) {
            std::vector<Cx> moved = base;
            moved[i] += Cx(3.0, 5.0);
            OcrFourierDescriptor f;
            ASSERT_EQ(f.Compute(*PolygonOf(moved)), 0);
            bool changed = false;
            for (int32_t h = 0; h <= 15; ++h)
                changed = changed || f.a[h] != ref.a[h] || f.b[h] != ref.b[h] || f.c[h] != ref.c[h] || f.d[h] != ref.d[h];
            const bool used = i % c.step == 0 && i / c.step < m;
            ASSERT_EQ(changed, used) << "sample " << i;
        }
    }
}

// A circle traced with harmonic -1 alone. Where the subsamples close the turn (75, 100, 700) the
// size is its radius on the sums' scale and every other harmonic stays near zero; at 149 the 74
// subsamples stop short of the turn, and every harmonic is what a direct computation gives.
TEST(FourierDescriptor, CircleAtTheSampleCounts)
{
    for (const int32_t n : {75, 100, 149, 700}) {
        SCOPED_TRACE(n);
        const int32_t m = n / (n / 50 < 1 ? 1 : n / 50);
        const double radius = 20.0;
        const std::vector<Cx> z = Ellipse(n, radius, 0.0);
        OcrFourierDescriptor f;
        ASSERT_EQ(f.Compute(*PolygonOf(z)), 0);
        ExpectMagnitudesOfReference(f, z);
        if (n != 149) {
            const double expected = 32.0 * 32768.0 * m * m * radius;
            EXPECT_NEAR(f.size, expected, 2e-3 * expected);
            for (int32_t h = 1; h <= 15; ++h) {
                if (h > 1) {
                    EXPECT_LT(std::abs(Harmonic(f, -h)), 2e-3 * f.size) << "harmonic -" << h;
                }
                EXPECT_LT(std::abs(Harmonic(f, h)), 2e-3 * f.size) << "harmonic +" << h;
            }
        }
        // The vector holds the rotated coefficients unscaled, in the order a, b, c, d.
        EXPECT_EQ(f.vectorCount, 60);
        EXPECT_FLOAT_EQ(f.vector[2], static_cast<float>(f.c[1]));
        EXPECT_FLOAT_EQ(f.vector[3], static_cast<float>(f.d[1]));
        EXPECT_FLOAT_EQ(f.vector[59], static_cast<float>(f.d[15]));
        EXPECT_NEAR(std::hypot(f.vector[2], f.vector[3]), f.size, 1e-6 * f.size);
    }
}

// A square: each harmonic's magnitude as a direct computation gives it (within the whole-degree
// interpolation of the sine table), harmonics +3 and -5 near 1/9 and 1/25 of harmonic -1, the
// even ones near zero.
TEST(FourierDescriptor, SquareAtTheSampleCounts)
{
    struct Case {
        int32_t side;
        int32_t n;
    };
    for (const Case c : {Case{25, 100}, Case{175, 700}}) {
        SCOPED_TRACE(c.n);
        const std::vector<Cx> z = Square(c.side);
        ASSERT_EQ(static_cast<int32_t>(z.size()), c.n);
        OcrFourierDescriptor f;
        ASSERT_EQ(f.Compute(*PolygonOf(z)), 0);
        ExpectMagnitudesOfReference(f, z);
        ExpectSquareHarmonics(f);
    }
    // 75 and 149 points spread evenly along the sides of a 30-pixel square; the 74 subsamples of
    // 149 stop short of the turn, so only the direct computation holds there.
    for (const int32_t n : {75, 149}) {
        SCOPED_TRACE(n);
        std::vector<Cx> z;
        for (int32_t k = 0; k < n; ++k) {
            const double t = 4.0 * k / n;  // sides walked so far
            const int32_t side = static_cast<int32_t>(t);
            const double f = 30.0 * (t - side);
            const Cx corner[4] = {Cx(10, 10), Cx(10, 40), Cx(40, 40), Cx(40, 10)};
            const Cx dir[4] = {Cx(0, 1), Cx(1, 0), Cx(0, -1), Cx(-1, 0)};
            z.push_back(corner[side] + f * dir[side]);
        }
        OcrFourierDescriptor f;
        ASSERT_EQ(f.Compute(*PolygonOf(z)), 0);
        ExpectMagnitudesOfReference(f, z);
        if (n == 75)
            ExpectSquareHarmonics(f);
    }
}

// Start-point normalisation: harmonic +1 becomes real and not negative, and the whole vector is
// the same from whichever sample the contour starts.
TEST(FourierDescriptor, StartPointDoesNotChangeTheVector)
{
    OcrFourierDescriptor first;
    ASSERT_EQ(first.Compute(*PolygonOf(Ellipse(75, 20.0, 6.0))), 0);
    const double scale = 32.0 * 32768.0 * 75 * 75;
    EXPECT_NEAR(first.vector[0], 6.0 * scale, 2e-3 * 6.0 * scale);
    for (const int32_t start : {1, 7, 30, 74}) {
        SCOPED_TRACE(start);
        OcrFourierDescriptor f;
        ASSERT_EQ(f.Compute(*PolygonOf(Ellipse(75, 20.0, 6.0, start))), 0);
        EXPECT_GT(f.vector[0], 0.0f);
        EXPECT_NEAR(f.vector[1], 0.0, 1e-9 * f.vector[0]);
        for (int32_t i = 0; i < 60; ++i)
            EXPECT_NEAR(f.vector[i], first.vector[i], 2e-3 * first.size) << i;
    }
}

TEST(FourierDescriptor, SizeLimitsAndCollapsedContours)
{
    auto p = std::make_unique<ContourPolygon>();
    OcrFourierDescriptor f;

    // One point repeated: size 0, which NormalizeSize refuses; so does an empty buffer.
    p->count = 60;
    for (int32_t i = 0; i < 60; ++i) {
        p->points[i][0] = 12.0f;
        p->points[i][1] = 7.0f;
    }
    ASSERT_EQ(f.Compute(*p), 0);
    EXPECT_EQ(f.size, 0.0);
    EXPECT_EQ(f.NormalizeSize(f.size), 1);
    p->count = 0;
    ASSERT_EQ(f.Compute(*p), 0);
    EXPECT_EQ(f.NormalizeSize(f.size), 1);

    // NormalizeSize divides harmonics 1..15 only, never the vector.
    ASSERT_EQ(f.Compute(*PolygonOf(Ellipse(75, 20.0, 6.0))), 0);
    const double a0 = f.a[0], a1 = f.a[1], d15 = f.d[15];
    const float v0 = f.vector[0];
    EXPECT_EQ(f.NormalizeSize(9.99e-8), 1);
    EXPECT_EQ(f.a[1], a1);
    ASSERT_EQ(f.NormalizeSize(4.0), 0);
    EXPECT_EQ(f.a[0], a0);
    EXPECT_EQ(f.a[1], a1 / 4.0);
    EXPECT_EQ(f.d[15], d15 / 4.0);
    EXPECT_EQ(f.vector[0], v0);

    // More than 700 samples: refused before anything is written.
    p->count = 701;
    EXPECT_EQ(f.Compute(*p), 1);
    EXPECT_EQ(f.pointCount, 75);
}

// The sums taken sample by sample as their definition reads (phi = 360 h k divided by m at every
// sample, the sine table called for each term) give the same coefficients and vector to the bit.
TEST(FourierDescriptor, SumsEqualTheirDefinition)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-500.0f, 2500.0f);
    for (const int32_t n : {1, 2, 49, 50, 75, 99, 100, 101, 149, 150, 333, 699, 700}) {
        SCOPED_TRACE(n);
        auto p = std::make_unique<ContourPolygon>();
        p->count = n;
        for (int32_t i = 0; i < n; ++i) {
            p->points[i][0] = coordinate(random);
            p->points[i][1] = coordinate(random);
        }
        auto f = std::make_unique<OcrFourierDescriptor>();
        ASSERT_EQ(f->Compute(*p), 0);

        auto g = std::make_unique<OcrFourierDescriptor>();
        const int32_t s = n / 50 < 1 ? 1 : n / 50;
        const int32_t m = n / s;
        for (int32_t h = 0; h <= 15; ++h) {
            int64_t A = 0, B = 0, C = 0, D = 0;
            for (int32_t k = 0; k < m; ++k) {
                const int32_t phi = 360 * h * k;
                const int32_t q = phi / m;
                const int32_t r = phi - q * m;
                const int64_t K = int64_t{m - r} * SinDegrees(90 - q) + int64_t{r} * SinDegrees(90 - (q + 1));
                const int64_t L = int64_t{m - r} * SinDegrees(q) + int64_t{r} * SinDegrees(q + 1);
                const int64_t X = static_cast<int32_t>(32.0f * p->points[k * s][0]);
                const int64_t Y = static_cast<int32_t>(32.0f * p->points[k * s][1]);
                A += K * X + L * Y;
                B += K * Y - L * X;
                C += K * X - L * Y;
                D += K * Y + L * X;
            }
            g->a[h] = static_cast<double>(A);
            g->b[h] = static_cast<double>(B);
            g->c[h] = static_cast<double>(C);
            g->d[h] = static_cast<double>(D);
        }
        g->NormalizeRotation();
        g->ToFloats();
        for (int32_t h = 0; h <= 15; ++h) {
            ASSERT_EQ(f->a[h], g->a[h]) << h;
            ASSERT_EQ(f->b[h], g->b[h]) << h;
            ASSERT_EQ(f->c[h], g->c[h]) << h;
            ASSERT_EQ(f->d[h], g->d[h]) << h;
        }
        for (int32_t i = 0; i < 60; ++i)
            ASSERT_EQ(f->vector[i], g->vector[i]) << i;
    }
}
