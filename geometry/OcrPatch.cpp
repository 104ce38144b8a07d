#include "geometry/OcrPatch.h"

namespace Velmora::Ocr {

/*
 * OcrPatch::OcrPatch: a grid with its construction values (zero region and counters), the four
 * histogram values cleared and the owner's bin width stored (4 or 8 grey levels per bin).
 */
OcrPatch::OcrPatch(int32_t binWidthParameter) : binWidth(binWidthParameter) {}

}  // namespace Velmora::Ocr
