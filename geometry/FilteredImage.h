// An 8-bit grey image read through a structuring element: plain pixels, or the minimum or the
// maximum over the element. The image does not own its pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/Kernel.h"

namespace Velmora::Ocr {

struct FilteredImage {
    const uint8_t* pixels = nullptr;  // row-major; pixel (x, y) is pixels[y * stride + x]
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;  // bytes per row
    SmallKernel kernel;  // the origin alone unless SetKernel chose another

    // Binds the pixels and sizes and resets the element. Returns 1 and binds an empty image when
    // the arguments cannot describe an image (no pixels, a negative size, stride < width).
    static int32_t Init(FilteredImage& image, const uint8_t* pixels, int32_t stride, int32_t height,
                        int32_t width);
    // Copies the element and computes its offsets for the image's stride.
    static void SetKernel(FilteredImage& image, const SmallKernel& k);
    // Back to plain reads.
    static void ResetKernel(FilteredImage& image);
    // With a rectangular element (a square or a line), filters the whole image once into buffer
    // and binds that, the element cut to the origin alone (its shape, mode and size kept as the
    // record of the filter applied): every read then answers what it answered through the
    // element. Returns 0; 1, changing nothing, for plain reads and other elements.
    static int32_t Precompute(FilteredImage& image, std::vector<uint8_t>& buffer);

    // True when (x, y) is a pixel of the image.
    static bool Contains(const FilteredImage& image, int32_t x, int32_t y)
    {
        return static_cast<uint32_t>(x) < static_cast<uint32_t>(image.width) &&
               static_cast<uint32_t>(y) < static_cast<uint32_t>(image.height);
    }

    // The plain pixel at (x, y), which must lie inside the image.
    static int32_t RawPixel(const FilteredImage& image, int32_t x, int32_t y)
    {
        return image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.stride) +
                            static_cast<size_t>(x)];
    }

    // The grey value at (x, y) through the element: the plain pixel for the one-point element or
    // where the element does not fit inside the image, else the minimum (mode 0) or maximum
    // (other modes) over the element. A position outside the image reads 0.
    static int32_t GetPixel(const FilteredImage& image, int32_t x, int32_t y)
    {
        if (!Contains(image, x, y))
            return 0;
        const SmallKernel& k = image.kernel;
        if (k.shape == 0 || k.count <= 1 || x + k.minX < 0 || x + k.maxX >= image.width ||
            y + k.minY < 0 || y + k.maxY >= image.height)
            return RawPixel(image, x, y);
        return FilteredPixel(image, x, y);
    }

private:
    static int32_t FilteredPixel(const FilteredImage& image, int32_t x, int32_t y);
};

// The image bound when no decode has published one: 0 x 0, so every test reads it as outside.
inline constexpr FilteredImage kNoImage{};

}  // namespace Velmora::Ocr
