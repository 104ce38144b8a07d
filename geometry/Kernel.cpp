#include "geometry/Kernel.h"

namespace Velmora::Ocr {

namespace {

// Sets minX..maxY to the extremes of the element's offsets.
template <class K>
void ComputeBounds(K& k)
{
    auto minX = k.dx[0], maxX = k.dx[0], minY = k.dy[0], maxY = k.dy[0];
    for (int32_t i = 1; i < k.count; ++i) {
        if (k.dx[i] < minX) minX = k.dx[i];
        if (k.dx[i] > maxX) maxX = k.dx[i];
        if (k.dy[i] < minY) minY = k.dy[i];
        if (k.dy[i] > maxY) maxY = k.dy[i];
    }
    k.minX = minX;
    k.maxX = maxX;
    k.minY = minY;
    k.maxY = maxY;
}

// Appends the offsets of the shape in their fixed order and sets the bounds. Shared by both
// element types, which differ only in the width of their offsets.
template <class K, class T>
void BuildElement(int32_t size, int32_t mode, int32_t shape, K& k)
{
    if (size > 8)
        size = 8;
    if (size < 2)
        size = 1;
    k.shape = shape;
    k.mode = mode;
    k.size = size;
    k.count = 0;
    auto add = [&k](int32_t x, int32_t y) {
        k.dx[k.count] = static_cast<T>(x);
        k.dy[k.count] = static_cast<T>(y);
        ++k.count;
    };
    const int32_t h = size / 2;
    switch (shape) {
    case 1: {
        const int32_t r = (size + 1) / 2;
        for (int32_t y = -r; y <= r; ++y)
            for (int32_t x = -r; x <= r; ++x)
                if (4 * x * x + 4 * y * y <= size * size)
                    add(x, y);
        break;
    }
    case 2:
        for (int32_t y = -h; y <= h; ++y)
            for (int32_t x = -h; x <= h; ++x)
                add(x, y);
        break;
    case 3:
        for (int32_t x = -h; x <= h; ++x)
            add(x, 0);
        break;
    case 4:
        for (int32_t y = -h; y <= h; ++y)
            add(0, y);
        break;
    default:
        add(0, 0);
        break;
    }
    ComputeBounds(k);
}

}  // namespace

/*
 * Kernel::MakePoint: shape 0, mode 0, size 1, the origin alone, all bounds 0.
 */
void Kernel::MakePoint(Kernel& k)
{
    k = Kernel{};
}

/*
 * Kernel::MakeShape: builds the element of the given shape (1 disk, 2 square, 3 horizontal line,
 * 4 vertical line, any other value the origin alone) and size (clamped to 1..8), then its bounds.
 * Every element holds the origin, so count is at least 1.
 */
void Kernel::MakeShape(int32_t size, int32_t mode, int32_t shape, Kernel& k)
{
    BuildElement<Kernel, int32_t>(size, mode, shape, k);
}

/*
 * SmallKernel::MakePoint: the origin alone; pixel reads through it are plain reads.
 */
void SmallKernel::MakePoint(SmallKernel& k)
{
    k = SmallKernel{};
}

/*
 * SmallKernel::MakeShape: as Kernel::MakeShape, with 8-bit offsets. The pixel offsets are left
 * for ComputeOffsets (FilteredImage::SetKernel calls it with the image's stride).
 */
void SmallKernel::MakeShape(int32_t size, int32_t mode, int32_t shape, SmallKernel& k)
{
    BuildElement<SmallKernel, int8_t>(size, mode, shape, k);
}

/*
 * SmallKernel::ComputeOffsets: offset[i] = dy[i] * stride + dx[i] for the element's offsets.
 * The bounds are recomputed from the offsets too (a built element keeps the same bounds), so
 * that a record filled by hand can never make a filtered read leave the image. A count outside
 * 1..81 turns the record into the origin alone.
 */
void SmallKernel::ComputeOffsets(SmallKernel& k, int32_t stride)
{
    if (k.count < 1 || k.count > kMaxOffsets)
        MakePoint(k);
    for (int32_t i = 0; i < k.count; ++i)
        k.offset[i] = static_cast<int32_t>(static_cast<int64_t>(k.dy[i]) * stride + k.dx[i]);
    ComputeBounds(k);
}

}  // namespace Velmora::Ocr
