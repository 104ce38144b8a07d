#include "geometry/FilteredImage.h"

#include <cstddef>

namespace Velmora::Ocr {

namespace {

struct MinOf {
    static uint8_t Apply(uint8_t a, uint8_t b) { return b < a ? b : a; }
};
struct MaxOf {
    static uint8_t Apply(uint8_t a, uint8_t b) { return b > a ? b : a; }
};

// The extreme over the element's offsets around p.
template <class Op>
uint8_t Extreme(const SmallKernel& k, const uint8_t* p)
{
    const int32_t* off = k.offset;
    const int32_t n = k.count;
    // Two independent chains of comparisons, joined at the end.
    uint8_t a = p[off[0]], b = a;
    int32_t i = 1;
    for (; i + 1 < n; i += 2) {
        a = Op::Apply(a, p[off[i]]);
        b = Op::Apply(b, p[off[i + 1]]);
    }
    if (i < n)
        a = Op::Apply(a, p[off[i]]);
    return Op::Apply(a, b);
}

}  // namespace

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
    if (k.mode == 0)
        return Extreme<MinOf>(k, p);
    return Extreme<MaxOf>(k, p);
}

}  // namespace Velmora::Ocr
