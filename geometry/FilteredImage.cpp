#include "geometry/FilteredImage.h"

namespace Velmora::Ocr {

/*
 * FilteredImage::Init: binds pixels (row-major, stride bytes per row) of width x height and sets
 * the one-point element. Returns 0; returns 1 and binds an empty image when pixels are missing
 * for a non-empty image, a size is negative, or the stride is shorter than a row.
 */
int32_t FilteredImage::Init(FilteredImage& image, const uint8_t* pixels, int32_t stride,
                            int32_t height, int32_t width)
{
    const bool empty = width == 0 || height == 0;
    if (width < 0 || height < 0 || stride < width || (pixels == nullptr && !empty)) {
        image = FilteredImage{};
        return 1;
    }
    image.pixels = pixels;
    image.width = width;
    image.height = height;
    image.stride = stride;
    ResetKernel(image);
    return 0;
}

/*
 * FilteredImage::SetKernel: copies the whole element and recomputes its pixel offsets for the
 * image's stride.
 */
void FilteredImage::SetKernel(FilteredImage& image, const SmallKernel& k)
{
    image.kernel = k;
    SmallKernel::ComputeOffsets(image.kernel, image.stride);
}

/*
 * FilteredImage::ResetKernel: the one-point element; reads become plain reads.
 */
void FilteredImage::ResetKernel(FilteredImage& image)
{
    SmallKernel::MakePoint(image.kernel);
    SmallKernel::ComputeOffsets(image.kernel, image.stride);
}

/*
 * The minimum (mode 0) or maximum (other modes) over the element at (x, y); the caller has
 * checked that the whole element lies inside the image.
 */
int32_t FilteredImage::FilteredPixel(const FilteredImage& image, int32_t x, int32_t y)
{
    const SmallKernel& k = image.kernel;
    const uint8_t* p = image.pixels + static_cast<size_t>(y) * static_cast<size_t>(image.stride) +
                       static_cast<size_t>(x);
    const int32_t* off = k.offset;
    const int32_t n = k.count;
    uint8_t v = p[off[0]];
    if (k.mode == 0) {
        for (int32_t i = 1; i < n; ++i) {
            const uint8_t s = p[off[i]];
            v = s < v ? s : v;
        }
    } else {
        for (int32_t i = 1; i < n; ++i) {
            const uint8_t s = p[off[i]];
            v = s > v ? s : v;
        }
    }
    return v;
}

}  // namespace Velmora::Ocr
