#include "rows/HistogramHalfReached.h"

#include <cstdint>

namespace Velmora::Ocr {

/*
 * HistogramHalfReached: true when 100 x (the counts of bins 0 .. threshold bin) >= 50 x the
 * total count of the patch's histogram. A threshold bin below 0 sums no bin; one beyond the bins
 * sums them all.
 */
bool HistogramHalfReached(const OcrPatch& patch)
{
    constexpr int32_t kBins = static_cast<int32_t>(sizeof(patch.binCounts) / sizeof(patch.binCounts[0]));
    const int32_t last = patch.thresholdBin < kBins ? patch.thresholdBin : kBins - 1;
    int64_t sum = 0;
    for (int32_t i = 0; i <= last; ++i)
        sum += patch.binCounts[i];
    return 100 * sum >= 50 * int64_t{patch.sampleCount};
}

}  // namespace Velmora::Ocr
