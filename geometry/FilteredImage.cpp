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

// The extreme of every pixel's element into out (width x height, rows width apart) where the
// element fits inside the image, the pixel itself elsewhere: lines of the element's width first,
// then columns of its height over those, each a running extreme of whole rows.
template <class Op>
void FilterRectangle(const FilteredImage& image, uint8_t* out, uint8_t* across)
{
    const SmallKernel& k = image.kernel;
    const int32_t w = image.width, h = image.height;
    // The pixels where the element fits inside the image (pixels of the image themselves).
    const int32_t x0 = k.minX < 0 ? -k.minX : 0, x1 = k.maxX > 0 ? w - 1 - k.maxX : w - 1;
    const int32_t y0 = k.minY < 0 ? -k.minY : 0, y1 = k.maxY > 0 ? h - 1 - k.maxY : h - 1;
    const size_t row = static_cast<size_t>(w);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* src = image.pixels + static_cast<size_t>(y) * static_cast<size_t>(image.stride);
        uint8_t* a = across + static_cast<size_t>(y) * row;
        for (int32_t x = x0; x <= x1; ++x)
            a[x] = src[x + k.minX];
        for (int32_t d = k.minX + 1; d <= k.maxX; ++d)
            for (int32_t x = x0; x <= x1; ++x)
                a[x] = Op::Apply(a[x], src[x + d]);
    }
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* src = image.pixels + static_cast<size_t>(y) * static_cast<size_t>(image.stride);
        uint8_t* o = out + static_cast<size_t>(y) * row;
        if (y < y0 || y > y1 || x0 > x1) {
            for (int32_t x = 0; x < w; ++x)
                o[x] = src[x];
            continue;
        }
        for (int32_t x = 0; x < x0; ++x)
            o[x] = src[x];
        for (int32_t x = x1 + 1; x < w; ++x)
            o[x] = src[x];
        const uint8_t* first = across + static_cast<size_t>(y + k.minY) * row;
        for (int32_t x = x0; x <= x1; ++x)
            o[x] = first[x];
        for (int32_t d = k.minY + 1; d <= k.maxY; ++d) {
            const uint8_t* a = across + static_cast<size_t>(y + d) * row;
            for (int32_t x = x0; x <= x1; ++x)
                o[x] = Op::Apply(o[x], a[x]);
        }
    }
}

// True when the element's offsets are every point of its bounding rectangle, each once.
bool IsFullRectangle(const SmallKernel& k)
{
    const int32_t kw = k.maxX - k.minX + 1, kh = k.maxY - k.minY + 1;
    if (kw < 1 || kh < 1 || kw > 17 || kh > 17 || int64_t{kw} * kh != k.count)
        return false;
    bool seen[17][17] = {};
    for (int32_t i = 0; i < k.count; ++i) {
        const int32_t u = k.dx[i] - k.minX, v = k.dy[i] - k.minY;
        if (u < 0 || u >= kw || v < 0 || v >= kh)
            return false;
        bool& s = seen[v][u];
        if (s)
            return false;
        s = true;
    }
    return true;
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
 * FilteredImage::Precompute: for an element other than the one point whose offsets fill its
 * bounding rectangle, every pixel's read through the element (the minimum for mode 0, else the
 * maximum, where the element fits; the pixel itself elsewhere) is written into buffer, and the
 * image then reads buffer plainly (its stride the width; the element keeps its shape, mode and
 * size with the origin as its only offset). 1, changing nothing, otherwise.
 */
int32_t FilteredImage::Precompute(FilteredImage& image, std::vector<uint8_t>& buffer)
{
    const SmallKernel& k = image.kernel;
    if (k.shape == 0 || k.count <= 1 || image.width < 1 || image.height < 1 || !IsFullRectangle(k))
        return 1;
    const size_t n = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    buffer.resize(2 * n);
    if (k.mode == 0)
        FilterRectangle<MinOf>(image, buffer.data(), buffer.data() + n);
    else
        FilterRectangle<MaxOf>(image, buffer.data(), buffer.data() + n);
    image.pixels = buffer.data();
    image.stride = image.width;
    // The element keeps its shape, mode and size as the record of the filter applied; its
    // offsets shrink to the origin alone, so reads are plain.
    SmallKernel& e = image.kernel;
    e.count = 1;
    e.dx[0] = e.dy[0] = 0;
    e.minX = e.maxX = e.minY = e.maxY = 0;
    SmallKernel::ComputeOffsets(e, image.stride);
    return 0;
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
