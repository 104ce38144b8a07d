#include "geometry/Morphology.h"

#include <cstddef>
#include <cstring>

namespace Velmora::Ocr {

namespace {

struct MinOp {
    static uint8_t Apply(uint8_t a, uint8_t b) { return b < a ? b : a; }
};
struct MaxOp {
    static uint8_t Apply(uint8_t a, uint8_t b) { return b > a ? b : a; }
};

// The running filter over every line of f's view; writes line results to destination at the
// same positions as the samples. Returns 1 (filter not valid) when a line does not fit the
// buffers.
template <class Op>
int32_t RunLines(MorphFilter& f, int32_t size, uint8_t* destination)
{
    const int32_t w = (size / 2) * 2 + 1;
    const int32_t h = w / 2;
    const int32_t len = f.lineLength;
    f.window = w;
    f.blocks = len % w != 0 ? len / w + 3 : len / w + 2;
    if (static_cast<int64_t>(f.blocks) * w > MorphFilter::kBufferSize) {
        f.valid = false;
        return 1;
    }
    f.valid = true;
    const uint8_t border = f.border;
    for (int32_t line = 0; line < f.lineCount; ++line) {
        const uint8_t* x = f.samples + static_cast<ptrdiff_t>(line) * f.stepBetween;
        auto sample = [&](int32_t j) -> uint8_t {
            return j < len ? x[static_cast<ptrdiff_t>(j) * f.stepAlong] : border;
        };
        std::memset(f.forward, border, static_cast<size_t>(w));
        std::memset(f.backward, border, static_cast<size_t>(w));
        for (int32_t b = 1; b < f.blocks; ++b) {
            const int32_t base = b * w;
            const int32_t first = (b - 1) * w;
            uint8_t v = sample(first);
            f.forward[base] = v;
            for (int32_t k = 1; k < w; ++k) {
                v = Op::Apply(v, sample(first + k));
                f.forward[base + k] = v;
            }
            v = sample(first + w - 1);
            f.backward[base + w - 1] = v;
            for (int32_t k = w - 2; k >= 0; --k) {
                v = Op::Apply(v, sample(first + k));
                f.backward[base + k] = v;
            }
        }
        if (destination == nullptr)
            continue;
        uint8_t* out = destination + static_cast<ptrdiff_t>(line) * f.stepBetween;
        for (int32_t i = 0; i < len; ++i)
            out[static_cast<ptrdiff_t>(i) * f.stepAlong] = Op::Apply(f.forward[w + h + i], f.backward[w - h + i]);
    }
    return 0;
}

// Erosion or dilation of count samples by the work object's element.
template <class Op>
int32_t Morph(MorphWork& work, int32_t count, const uint8_t* source, uint8_t* destination, uint8_t border)
{
    if (count < 0 || (count > 0 && (source == nullptr || destination == nullptr)))
        return 1;
    work.width = count;
    work.height = 1;
    work.source = source;
    const Kernel& k = work.kernel;
    switch (k.shape) {
    case 1: {
        // On a one-row image only the offsets of row 0 can reach a sample; the others read the
        // border value, which leaves a minimum (255) or maximum (0) unchanged, as do positions
        // beyond either end.
        const int32_t n = k.count < 0 ? 0 : (k.count > Kernel::kMaxOffsets ? Kernel::kMaxOffsets : k.count);
        int32_t dx[Kernel::kMaxOffsets];
        int32_t m = 0;
        for (int32_t i = 0; i < n; ++i)
            if (k.dy[i] == 0)
                dx[m++] = k.dx[i];
        for (int32_t x = 0; x < count; ++x) {
            uint8_t v = border;
            for (int32_t i = 0; i < m; ++i) {
                const int64_t sx = int64_t{x} + dx[i];
                if (sx >= 0 && sx < count)
                    v = Op::Apply(v, source[sx]);
            }
            destination[x] = v;
        }
        return 0;
    }
    case 2:
        return 1;
    case 3:
    case 4: {
        MorphFilter& f = work.filter;
        f.minimum = border == 255;
        f.border = border;
        f.samples = source;
        if (k.shape == 3) {
            f.lineLength = count;
            f.lineCount = count > 0 ? 1 : 0;
            f.stepAlong = 1;
            f.stepBetween = count;
        } else {
            // Columns of a one-row image: count lines of one sample each.
            f.lineLength = 1;
            f.lineCount = count;
            f.stepAlong = count;
            f.stepBetween = 1;
        }
        int32_t size = k.size;
        if (size > 8)
            size = 8;
        if (size < 1)
            size = 1;
        return RunLines<Op>(f, size, destination);
    }
    default:
        if (count > 0 && destination != source)
            std::memmove(destination, source, static_cast<size_t>(count));
        return 0;
    }
}

}  // namespace

/*
 * MorphFilter::Reset: not valid, maximum, window and blocks 0, no lines, border value 0.
 */
void MorphFilter::Reset(MorphFilter& f)
{
    f.valid = false;
    f.minimum = false;
    f.window = 0;
    f.blocks = 0;
    f.samples = nullptr;
    f.lineLength = 0;
    f.lineCount = 0;
    f.stepAlong = 0;
    f.stepBetween = 0;
    f.border = 0;
}

/*
 * MorphErode: grey erosion of source[0..count-1] into destination, the samples taken as a
 * count x 1 image with the border value 255 outside. By the element's shape: a disk takes the
 * minimum over its offsets at each sample; a horizontal line runs the separable filter along the
 * row (status 1, destination untouched, when the row is too long for its buffers: at most 998
 * samples at size 1, 993 at size 3, 981 at size 8); a vertical line copies the samples (one row
 * has no neighbours above or below); a square fails with status 1; any other shape copies.
 * Status 1 also for a negative count or missing buffers.
 */
int32_t MorphErode(MorphWork& work, int32_t count, const uint8_t* source, uint8_t* destination)
{
    return Morph<MinOp>(work, count, source, destination, 255);
}

/*
 * MorphDilate: grey dilation (maximum, border value 0); otherwise as MorphErode.
 */
int32_t MorphDilate(MorphWork& work, int32_t count, const uint8_t* source, uint8_t* destination)
{
    return Morph<MaxOp>(work, count, source, destination, 0);
}

}  // namespace Velmora::Ocr
