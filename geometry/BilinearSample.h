// The bilinear grey read of an image at a point in 1/32 pixel, inline for the per-cell loops of
// glyph sampling and grey histograms; SampleBilinear (Point) reads the current image with it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/FilteredImage.h"
#include "geometry/Point.h"

namespace Velmora::Ocr {

// The bilinear read at (x, y) in 1/32 pixel of plain pixels, for 0 <= x < 32 (width - 1) and
// 0 <= y < 32 (height - 1): the four pixels around the point all lie inside the image.
inline int32_t BilinearInside(const uint8_t* pixels, int32_t stride, int32_t x, int32_t y)
{
    // Neither coordinate is negative: the whole pixel and the fraction by unsigned division.
    const uint32_t ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y);
    const int32_t fx = static_cast<int32_t>(ux % 32u), fy = static_cast<int32_t>(uy % 32u);
    const uint8_t* q = pixels + static_cast<size_t>(uy / 32u) * static_cast<size_t>(stride) + static_cast<size_t>(ux / 32u);
    const int32_t A = q[0], B = q[1], C = q[stride], D = q[stride + 1];
    // ((32 - fx) A + fx B) (32 - fy) + ((32 - fx) C + fx D) fy, rearranged with fewer products.
    const int32_t top = 32 * A + fx * (B - A);
    const int32_t bottom = 32 * C + fx * (D - C);
    return ((32 * top + fy * (bottom - top)) >> 10) & 0xFF;
}
inline int32_t BilinearInside(const FilteredImage& image, int32_t x, int32_t y)
{
    return BilinearInside(image.pixels, image.stride, x, y);
}

// The grey value of the image at p (1/32 pixel), interpolated between the four pixels around it
// in 1/32 steps and read through the image's element. In the last row or column the nearest
// pixel is read instead. Positions left of or above the image (including those less than one
// pixel outside) and positions beyond it read 0.
inline int32_t SampleBilinear(const FilteredImage& image, Point p)
{
    if (p.x < 0 || p.y < 0)
        return 0;
    const int32_t ix = p.x / 32, iy = p.y / 32;
    if (ix >= image.width)
        return 0;
    if (ix + 1 < image.width && iy + 1 < image.height) {
        const SmallKernel& k = image.kernel;
        if (k.shape == 0 || k.count <= 1)
            return BilinearInside(image, p.x, p.y);
        const int32_t fx = p.x - 32 * ix, fy = p.y - 32 * iy;
        const int32_t A = FilteredImage::GetPixel(image, ix, iy);
        const int32_t B = FilteredImage::GetPixel(image, ix + 1, iy);
        const int32_t C = FilteredImage::GetPixel(image, ix, iy + 1);
        const int32_t D = FilteredImage::GetPixel(image, ix + 1, iy + 1);
        const int32_t v = (((32 - fx) * A + fx * B) * (32 - fy) + ((32 - fx) * C + fx * D) * fy) >> 10;
        return v & 0xFF;
    }
    if (iy >= image.height)
        return 0;
    const int32_t nx = (p.x + 16) / 32, ny = (p.y + 16) / 32;
    if (nx >= image.width || ny >= image.height)
        return 0;
    return FilteredImage::GetPixel(image, nx, ny);
}

}  // namespace Velmora::Ocr
