// Structuring elements of the grey morphology: the origin alone, a disk, a square, or a
// horizontal or vertical line, of size 1..8.
#pragma once

#include <cstdint>

namespace Velmora::Ocr {

// Element with 32-bit offsets, used on sample lines (MorphErode, MorphDilate).
// mode is recorded for the caller: 0 erosion, otherwise dilation.
struct Kernel {
    static constexpr int32_t kMaxOffsets = 81;

    int32_t shape = 0;
    int32_t mode = 0;
    int32_t size = 1;
    int32_t count = 1;
    int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    int32_t dx[kMaxOffsets] = {};
    int32_t dy[kMaxOffsets] = {};

    static void MakePoint(Kernel& k);
    static void MakeShape(int32_t size, int32_t mode, int32_t shape, Kernel& k);
};

// Element with 8-bit offsets and precomputed pixel offsets for one image stride, used for pixel
// reads through FilteredImage. mode selects the filter: 0 minimum, otherwise maximum.
// A default-built element is the origin alone (plain reads).
struct SmallKernel {
    static constexpr int32_t kMaxOffsets = 81;

    int32_t shape = 0;
    int32_t mode = 0;
    int32_t size = 1;
    int32_t count = 1;
    int8_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    int8_t dx[kMaxOffsets] = {};
    int8_t dy[kMaxOffsets] = {};
    int32_t offset[kMaxOffsets] = {};

    static void MakePoint(SmallKernel& k);
    static void MakeShape(int32_t size, int32_t mode, int32_t shape, SmallKernel& k);
    // offset[i] = dy[i] * stride + dx[i] for i < count.
    static void ComputeOffsets(SmallKernel& k, int32_t stride);
};

}  // namespace Velmora::Ocr
