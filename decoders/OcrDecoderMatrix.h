// The second decoder of the generic kind: the whole region read at once by the strip finder and
// recognised with the matrix-pattern font; run only when the Fourier decoder failed.
#pragma once

#include <cstdint>

#include "decoders/OcrDecoderGenericBase.h"
#include "finders/OcrFinderStrip.h"

namespace Velmora::Ocr {

class OcrLineFinder;

class OcrDecoderMatrix : public OcrDecoderGenericBase {
public:
    OcrDecoderMatrix(OcrFont* font, OcrLineFinder* lineFinder, Menu::OcrGenericSetting* settings);

    int32_t DecodeScanLine(const OcrScanLine& scan, uint8_t forward) override;
    void Setup() override;
    int32_t GetNameLength() const override { return 10; }
    char GetNameChar(int32_t index) const override;
    int32_t GetDataLength() const override { return answerLength; }
    bool IsEnabled() const override;

    int32_t LoadFont(const char* folder, const OcrFileList& files, uint8_t withFormats) override;
    void EnableRowFitCheck(uint8_t on) override { finder->EnableRowFitCheck(on); }
    void EnableFormatCheck(uint8_t) override {}
    Quad GetCharQuad(int32_t index) const override;
    void GetSearchAreas(OcrSearchAreas& out) const override;
    bool UsesLineFinder() const override { return true; }

    OcrFinderStrip stripFinder;

private:
    int32_t MatrixDecode();
    // One region decode and font read, with the ruled-line filter on or off. 0 when accepted.
    int32_t DecodePass(bool lineFilter);
};

}  // namespace Velmora::Ocr
