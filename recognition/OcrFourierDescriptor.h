// Fourier shape descriptors of a traced outline: the complex coefficients of harmonics 1 to 15
// of the contour read as x + i y, in both directions of rotation, with the start point
// normalised. The sums run in integers over the integer sine table, so that the result does not
// depend on the platform's trigonometry.
#pragma once

#include <cstdint>

#include "chars/OcrContour.h"

namespace Velmora::Ocr {

class OcrFourierDescriptor {
public:
    static constexpr int32_t kHarmonics = 15;
    static constexpr int32_t kVectorSize = 4 * kHarmonics;  // 60
    static constexpr int32_t kMaxSamples = OcrContour::kMaxCodes;  // 700

    OcrFourierDescriptor() = default;

    int32_t Compute(const ContourPolygon& samples);
    int32_t NormalizeSize(double s);
    void NormalizeRotation();
    void ToFloats();

    // a + i b: harmonic +h; c + i d: harmonic -h (h = 0..15).
    double a[kHarmonics + 1] = {};
    double b[kHarmonics + 1] = {};
    double c[kHarmonics + 1] = {};
    double d[kHarmonics + 1] = {};
    float vector[kVectorSize] = {};
    int32_t vectorCount = 0;
    int32_t harmonics = kHarmonics;
    int32_t pointCount = 0;  // samples of the last computation
    double size = 0.0;       // magnitude of harmonic -1 of the last computation
    uint8_t profiling = 0;
    int32_t X[kMaxSamples] = {};  // 1/32 pixel
    int32_t Y[kMaxSamples] = {};
};

}  // namespace Velmora::Ocr
