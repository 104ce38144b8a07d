#include "recognition/OcrFontRequest.h"

namespace Velmora::Ocr {

/*
 * InitFontRequest: fills every field of the request: inverted = flag, reserved bytes 0 and 1,
 * fitParameter, samplingMode, fourierValue = *angle (0 for a null angle), finder, mask, value and
 * timeLimit.
 */
void InitFontRequest(OcrFontRequest& request, uint8_t flag, int32_t fitParameter, int32_t samplingMode,
                     const int32_t* angle, OcrFinder* finder, OcrMask* mask, int32_t value,
                     const OcrTimeLimit* timeLimit)
{
    request.inverted = flag;
    request.reserved0 = 0;
    request.reserved1 = 1;
    request.fitParameter = fitParameter;
    request.samplingMode = samplingMode;
    request.fourierValue = angle != nullptr ? *angle : 0;
    request.finder = finder;
    request.mask = mask;
    request.value = value;
    request.timeLimit = timeLimit;
}

}  // namespace Velmora::Ocr
