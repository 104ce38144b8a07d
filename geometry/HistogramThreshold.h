// The best two-class split of a grey histogram: the split that maximises the scatter between the
// two classes over the scatter within them.
#pragma once

#include <cstdint>

namespace Velmora::Ocr {

// Count, mean and variance of one class of histogram bins.
struct HistogramClass {
    int64_t count = 0;     // N: samples in the bins
    int64_t mean = 0;      // m: mean bin index in 1/1024
    int64_t variance = 0;  // v: variance in 1/1024 bin^2
};

int32_t HistogramClassStats(const int32_t* counts, int32_t first, int32_t last, HistogramClass& out);
int32_t HistogramThreshold(const int32_t* counts, int32_t n);

}  // namespace Velmora::Ocr
