// The generic kind's two decoders over one settings record: the Fourier decoder first, the
// matrix decoder when it fails.
#pragma once

#include <cstdint>

#include "decoders/OcrDecoderFourier.h"
#include "decoders/OcrDecoderMatrix.h"

namespace Velmora::Ocr {

class OcrDecoderGeneric {
public:
    OcrDecoderGeneric(OcrFont* fourierFont, OcrFont* matrixFont, OcrFinderOutline* outlineFinder,
                      OcrLineFinder* lineFinder, Menu::OcrGenericSetting* settings);

    int32_t LoadFiles(const char* folder, const OcrFileList& files);

    Menu::OcrGenericSetting* settings;
    OcrDecoderFourier fourier;
    OcrDecoderMatrix matrix;
};

}  // namespace Velmora::Ocr
