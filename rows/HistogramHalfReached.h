// Whether the threshold bin of a patch's histogram holds at least half of its samples below it.
#pragma once

#include "geometry/OcrPatch.h"

namespace Velmora::Ocr {

bool HistogramHalfReached(const OcrPatch& patch);

}  // namespace Velmora::Ocr
