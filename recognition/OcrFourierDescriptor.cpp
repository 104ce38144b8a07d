#include "recognition/OcrFourierDescriptor.h"

#include <cmath>

#include "geometry/SineTable.h"

namespace Velmora::Ocr {

namespace {

// Harmonics the arrays hold room for, whatever the field says.
int32_t HarmonicsHeld(int32_t n)
{
    return n < 0 ? 0 : (n > OcrFourierDescriptor::kHarmonics ? OcrFourierDescriptor::kHarmonics : n);
}

// 1/32 pixel from pixels, truncated toward zero; values no contour can have read as 0.
int32_t ToFixed(float v)
{
    const float f = 32.0f * v;
    if (!(f > -2147483520.0f && f < 2147483520.0f))
        return 0;
    return static_cast<int32_t>(f);
}

// S(t) and S(90 - t) of the sine table for t = 0..359: the sine table is periodic in whole
// degrees, so these give SinDegrees of any angle by its remainder modulo 360.
struct TrigTables {
    int32_t sine[360];
    int32_t cosine[360];
};

constexpr TrigTables MakeTrigTables()
{
    TrigTables t{};
    for (int32_t i = 0; i < 360; ++i) {
        t.sine[i] = SinDegrees(i);
        t.cosine[i] = SinDegrees(90 - i);
    }
    return t;
}

constexpr TrigTables kTrig = MakeTrigTables();
constexpr const int32_t* kSin360 = kTrig.sine;
constexpr const int32_t* kCos360 = kTrig.cosine;

}  // namespace

/*
 * Compute (samples): the coefficients of harmonics 0..15 of the contour samples (pixels), taken
 * over about 50 of them (every (n / 50)-th, all below 100), with cos and sin of whole degrees
 * from the sine table, interpolated linearly between degrees, so that each sum is m x 32768 x 32
 * times the coefficient. Then size := |harmonic -1|, the start point is normalised (harmonic +1
 * becomes real and not negative) and the shape vector is written. Returns 1, computing nothing,
 * when the buffer holds more than 700 points.
 */
int32_t OcrFourierDescriptor::Compute(const ContourPolygon& samples)
{
    const int32_t n = samples.count;
    if (n > kMaxSamples)
        return 1;
    pointCount = n < 0 ? 0 : n;
    for (int32_t i = 0; i < pointCount; ++i) {
        X[i] = ToFixed(samples.points[i][0]);
        Y[i] = ToFixed(samples.points[i][1]);
    }
    int32_t step = pointCount / 50;
    if (step < 1)
        step = 1;
    const int32_t m = pointCount / step;
    for (int32_t h = 0; h <= HarmonicsHeld(harmonics); ++h) {
        int64_t sa = 0, sb = 0, sc = 0, sd = 0;
        // phi = 360 h k = q m + r, kept as q mod 360 and r while k runs: the same whole degrees
        // and weights as dividing phi by m at every sample.
        const int32_t advance = m > 0 ? 360 * h / m : 0;
        const int32_t advance360 = advance % 360;
        const int32_t advanceRest = m > 0 ? 360 * h - advance * m : 0;
        int32_t q = 0;
        int32_t r = 0;
        for (int32_t k = 0; k < m; ++k) {
            const int32_t q1 = q == 359 ? 0 : q + 1;
            const int64_t w0 = m - r;
            const int64_t w1 = r;
            const int64_t kc = w0 * kCos360[q] + w1 * kCos360[q1];
            const int64_t ls = w0 * kSin360[q] + w1 * kSin360[q1];
            const int64_t x = X[k * step];
            const int64_t y = Y[k * step];
            sa += kc * x + ls * y;
            sb += kc * y - ls * x;
            sc += kc * x - ls * y;
            sd += kc * y + ls * x;
            q += advance360;
            r += advanceRest;
            if (r >= m) {
                r -= m;
                ++q;
            }
            if (q >= 360)
                q -= 360;
        }
        a[h] = static_cast<double>(sa);
        b[h] = static_cast<double>(sb);
        c[h] = static_cast<double>(sc);
        d[h] = static_cast<double>(sd);
    }
    size = std::sqrt(c[1] * c[1] + d[1] * d[1]);
    NormalizeRotation();
    ToFloats();
    return 0;
}

/*
 * NormalizeSize (s): divides the coefficients of harmonics 1..15 by s. Returns 1, dividing
 * nothing, when s is below 1e-7 (a size that is not a number is divided by).
 */
int32_t OcrFourierDescriptor::NormalizeSize(double s)
{
    if (s < 1e-7)
        return 1;
    for (int32_t h = 1; h <= HarmonicsHeld(harmonics); ++h) {
        a[h] /= s;
        b[h] /= s;
        c[h] /= s;
        d[h] /= s;
    }
    return 0;
}

/*
 * NormalizeRotation: turns harmonic h by h times the phase of harmonic +1 (the start point moved
 * to where that phase is 0), so that harmonic +1 becomes real and not negative.
 */
void OcrFourierDescriptor::NormalizeRotation()
{
    const double theta = std::atan2(b[1], a[1]);
    for (int32_t h = 1; h <= HarmonicsHeld(harmonics); ++h) {
        const double ch = std::cos(h * theta);
        const double sh = std::sin(h * theta);
        const double ah = a[h], bh = b[h], chh = c[h], dh = d[h];
        a[h] = ah * ch + bh * sh;
        b[h] = bh * ch - ah * sh;
        c[h] = chh * ch - dh * sh;
        d[h] = dh * ch + chh * sh;
    }
}

/*
 * ToFloats: the shape vector a, b, c, d of harmonics 1..15 in that order, as floats; 60 values.
 * The constant term is left out.
 */
void OcrFourierDescriptor::ToFloats()
{
    for (int32_t h = 1; h <= kHarmonics; ++h) {
        float* v = vector + 4 * (h - 1);
        v[0] = static_cast<float>(a[h]);
        v[1] = static_cast<float>(b[h]);
        v[2] = static_cast<float>(c[h]);
        v[3] = static_cast<float>(d[h]);
    }
    vectorCount = kVectorSize;
}

}  // namespace Velmora::Ocr
