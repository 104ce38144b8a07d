#include "chars/CharSpacing.h"

#include "chars/QuickSortInts.h"

namespace Velmora::Ocr {

namespace {

constexpr int32_t kMaxChars = 50;

}  // namespace

/*
 * MedianCentreStep: of the m = min(n - 1, 50) MaxNorm distances between the centres of
 * neighbouring quads, sorted ascending, the one at index m / 2 (the upper middle for an even m).
 * out = 0 for n > 50 and when there is no pair of neighbours (n < 2). Returns out.
 */
int32_t& MedianCentreStep(const Quad* quads, int32_t n, int32_t& out)
{
    out = 0;
    if (quads == nullptr || n > kMaxChars || n < 2)
        return out;
    const int32_t m = n - 1;
    int32_t steps[kMaxChars];
    for (int32_t i = 0; i < m; ++i)
        steps[i] = MaxNorm(QuadCentre(quads[i + 1]) - QuadCentre(quads[i]));
    QuickSortInts(steps, m);
    out = steps[m / 2];
    return out;
}

/*
 * FindWideGaps: out receives, ascending, every i < min(n - 1, 50) whose gap MaxNorm(corner 0 of
 * quad i + 1 - corner 1 of quad i) exceeds MedianCentreStep * factor / 32 (64-bit product,
 * truncated toward zero). Returns 0; returns 1 and leaves out untouched for n > 50.
 */
int32_t FindWideGaps(const Quad* quads, int32_t n, WideGapList& out, int32_t factor)
{
    if (n > kMaxChars)
        return 1;
    out.count = 0;
    if (quads == nullptr || n < 2)
        return 0;
    int32_t median = 0;
    MedianCentreStep(quads, n, median);
    const int64_t limit = int64_t{median} * factor / 32;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const int32_t gap = MaxNorm(QuadCorner(quads[i + 1], 0) - QuadCorner(quads[i], 1));
        if (gap > limit)
            out.positions[out.count++] = i;
    }
    return 0;
}

}  // namespace Velmora::Ocr
