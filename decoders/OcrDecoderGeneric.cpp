#include "decoders/OcrDecoderGeneric.h"

#include "base/OcrFileList.h"

namespace Velmora::Ocr {

OcrDecoderGeneric::OcrDecoderGeneric(OcrFont* fourierFont, OcrFont* matrixFont,
                                     OcrFinderOutline* outlineFinder, OcrLineFinder* lineFinder,
                                     Menu::OcrGenericSetting* s)
    : settings(s), fourier(fourierFont, outlineFinder, s), matrix(matrixFont, lineFinder, s)
{
}

/*
 * LoadFiles: the entry's font list into both decoders (each tried), then its format file into
 * the record, which keeps the entry for writing the formats back. 1 when neither font loads;
 * the format file's status when it cannot be read; else 0.
 */
int32_t OcrDecoderGeneric::LoadFiles(const char* folder, const OcrFileList& files)
{
    const int32_t a = fourier.LoadFont(folder, files, 0);
    const int32_t b = matrix.LoadFont(folder, files, 0);
    if (a != 0 && b != 0)
        return 1;
    if (settings == nullptr)
        return 1;
    const int32_t r = settings->formatSet.LoadXml(folder, files.formatFile);
    if (r != 0)
        return r;
    settings->fileList = files;
    settings->hasFormatFile = true;
    return 0;
}

}  // namespace Velmora::Ocr
