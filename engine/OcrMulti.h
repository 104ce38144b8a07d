// The engine: loads the OCR list files at initialisation, decodes a grey image with the decoder
// the current kind selects over one or two search regions, reads further rows for the kinds that
// have them, and leaves the rows and the composed answer in its result.
#pragma once

#include <cstdint>
#include <vector>

#include "base/BitmapImage.h"
#include "decoders/Decoder.h"
#include "decoders/OcrRowsReader.h"
#include "engine/OcrResultText.h"
#include "finders/OcrFinderMedicine.h"
#include "geometry/FilteredImage.h"
#include "geometry/OcrScanLine.h"

namespace Velmora::Menu {
class OcrMultiMenu;
}

namespace Velmora::Ocr {

class OcrLineFinder;
class OcrDecoderGeneric;
class OcrDecoderExpiration;
class OcrDecoderVoucher;
class OcrFormatSet;

// The search quad of area n of the areas over an image (region of interest) of w x h pixels.
Quad GetSearchQuad(const OcrSearchAreas& areas, int32_t width, int32_t height, int32_t n);

class OcrMulti {
public:
    // Any decoder may be missing; a kind whose decoder is missing reads nothing. The engine
    // hands its medicine finder to the expiration decoder.
    OcrMulti(Menu::OcrMultiMenu* menu, OcrLineFinder* lineFinder, OcrDecoderGeneric* generic,
             OcrDecoderExpiration* expiration, OcrDecoderVoucher* voucher);
    OcrMulti(const OcrMulti&) = delete;
    OcrMulti& operator=(const OcrMulti&) = delete;

    int32_t Initialize(const char* folder);
    int32_t Decode(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride);
    int32_t DecodeImageFile(const char* path);
    void ApplySettings();
    void ConfigureVoucherDecoder();
    void RefreshOutputError();

    bool IsDigitsOnly() const;
    bool UsesCustomFont() const;
    int32_t LoadListFiles(bool custom, const char* folder);
    int32_t HandListToDecoder(const char* folder, const OcrFileList& files);
    bool ReadsSeveralRows() const;
    OcrFormatSet* GetKindFormatSet() const;
    OcrDecoder* GenericActiveDecoder() const;

    FilteredImage image;
    std::vector<uint8_t> filteredPixels;  // the image read through a rectangular element
    OcrScanLine scan;
    OcrScanLine secondScan;
    BitmapImage imageBuffer;
    Menu::OcrMultiMenu* menu;
    OcrLineFinder* lineFinder;
    OcrDecoderGeneric* generic;
    OcrDecoderExpiration* expiration;
    OcrDecoder* voucher;                 // the voucher decoder, as the decode drives it
    OcrDecoderVoucher* voucherSettings;  // the same decoder, as the settings configure it
    OcrDecoder* current = nullptr;
    OcrFormatSet* externalFormats = nullptr;
    OcrMatrixPattern medicineGlyph;
    OcrFinderMedicine medicineFinder;  // over the second scan line; the expiration decoder's
    OcrResultText result;
    OcrRowsReader rowsReader;

private:
    int32_t DecodeImage(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride);
    int32_t DecodeWithImageVariants(const uint8_t* roi, int32_t width, int32_t height, int32_t stride);
    int32_t DecodeInRoi(int32_t width, int32_t height);
    int32_t RunKindDecode(int32_t width, int32_t height);
    bool Runnable() const;
    OcrFormatSet* LoadRowFormats();
    int32_t ReadFurtherRows(OcrFormatSet& formats);
    int32_t ReadTravelDocument();
    void EmptyResult();

    int32_t marginX = 0;
    int32_t marginY = 0;
    // How far the first row's read came: the rows reader's searches for further rows run the
    // same decoder again, and the last of them (the one past the label's last row) always fails.
    bool firstRowRead = false;
    bool firstRowOk = false;
    int32_t firstRowLevel = 0;
};

}  // namespace Velmora::Ocr
