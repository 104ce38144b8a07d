// In-place ascending sort of 32-bit integers without recursion or allocation.
#pragma once

#include <cstdint>

namespace Velmora::Ocr {

void QuickSortInts(int32_t* values, int32_t n);

}  // namespace Velmora::Ocr
