// The first decoder of the generic kind: characters traced along the scan line by the outline
// finder and recognised by their Fourier shape descriptors.
#pragma once

#include <cstdint>

#include "decoders/OcrDecoderGenericBase.h"
#include "rows/OcrQuietZone.h"

namespace Velmora::Ocr {

class OcrFinderOutline;

class OcrDecoderFourier : public OcrDecoderGenericBase {
public:
    OcrDecoderFourier(OcrFont* font, OcrFinderOutline* finder, Menu::OcrGenericSetting* settings);

    int32_t DecodeScanLine(const OcrScanLine& scan, uint8_t forward) override;
    void Setup() override;
    int32_t GetNameLength() const override { return 11; }
    char GetNameChar(int32_t index) const override;
    int32_t GetDataLength() const override;
    bool IsEnabled() const override;

    int32_t LoadFont(const char* folder, const OcrFileList& files, uint8_t withFormats) override;
    void EnableRowFitCheck(uint8_t) override {}
    void EnableFormatCheck(uint8_t on) override { formatCheck = on != 0; }
    Quad GetCharQuad(int32_t index) const override;
    void GetSearchAreas(OcrSearchAreas& out) const override;
    bool UsesLineFinder() const override { return false; }

    OcrFinderOutline* outline = nullptr;
    int32_t sizeLimit = 130;
    bool formatCheck = true;
    OcrQuietZone quiet;

private:
    int32_t FourierDecode(const OcrScanLine& scan, uint8_t forward);
    // Every group of the matched format between its gaps has clear margins. 0 when they all do.
    int32_t CheckQuietZones();
};

}  // namespace Velmora::Ocr
