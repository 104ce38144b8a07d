// The request of one font decode, built on the caller's stack: polarity, the fit and sampling
// options of the matrix font, the Fourier font's value, the finder whose row is read and an
// optional mask.
#pragma once

#include <cstdint>

#include "base/OcrTimeLimit.h"

namespace Velmora::Ocr {

class OcrFinder;
class OcrMask;

struct OcrFontRequest {
    uint8_t inverted = 0;      // sample light pixels as ink (the finder's IsInverted)
    uint8_t reserved0 = 0;     // read by no font; builders set 0
    uint8_t reserved1 = 1;     // read by no font; builders set 1
    int32_t fitParameter = 3;  // copied into every input glyph before extraction
    int32_t samplingMode = 0;  // matrix input sampling: grid kinds 0..2, or 3 the local patch
    int32_t fourierValue = 0;  // read only by the Fourier font
    OcrFinder* finder = nullptr;
    OcrMask* mask = nullptr;   // matrix font only
    int32_t value = 0;         // read by no font
    const OcrTimeLimit* timeLimit = nullptr;  // read by no font
};

// Fills the request in field order: inverted = flag, the two reserved bytes 0 and 1, then the
// fit parameter, the sampling mode, the Fourier value read from where angle points (0 when it is
// null), finder, mask, value and time limit.
void InitFontRequest(OcrFontRequest& request, uint8_t flag, int32_t fitParameter, int32_t samplingMode,
                     const int32_t* angle, OcrFinder* finder, OcrMask* mask, int32_t value,
                     const OcrTimeLimit* timeLimit);

}  // namespace Velmora::Ocr
