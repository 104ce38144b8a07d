// Small order statistics of 32-bit values used by the profile filters and the finders.
#pragma once

#include <cstdint>

namespace Velmora::Ocr {

// The median of values[0..8] (the fifth smallest); the array is partly sorted.
int32_t Median9(int32_t* values);

// The k-th smallest (from 0) of values[0..n-1]; the array is partly reordered. 0 when n < 1 or k
// lies outside 0..n-1.
int32_t QuickSelect(int32_t* values, int32_t n, int32_t k);

}  // namespace Velmora::Ocr
