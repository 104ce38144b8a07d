// The expiration-date decoder: drives the expiration finder over the decode region, first along
// the scan lines, once over the whole region, and answers the date text the finder produced.
#pragma once

#include <cstdint>

#include "decoders/OcrDecoderCommon.h"
#include "finders/OcrFinderExpiration.h"
#include "text/OcrExpirationSetting.h"
#include "text/OcrFormatSet.h"

namespace Velmora::Ocr {

class OcrFinderDot;
class OcrFinderMedicine;
class OcrFinderOutline;

class OcrDecoderExpiration : public OcrDecoderCommon {
public:
    OcrDecoderExpiration(OcrFont* font, Menu::OcrExpirationSetting* settings, OcrFinderOutline* outline,
                         OcrFinderDot* dot);

    int32_t DecodeScanLine(const OcrScanLine& scan, uint8_t forward) override;
    void Setup() override;
    void Accept() override { resultOk = found; }
    int32_t GetNameLength() const override { return 14; }
    char GetNameChar(int32_t index) const override;
    int32_t GetDataLength() const override { return finder.dateRecord.dateTextLength; }
    const char* GetData() const override { return finder.dateRecord.dateText; }
    char GetDataChar(int32_t index) const override;
    void EnablePositive(uint8_t on) override;
    void EnableNegative(uint8_t on) override;
    void SetEnabled(uint8_t on) override;
    void SetProfiling(uint8_t on) override { profiling = on != 0; }
    bool IsEnabled() const override;

    int32_t LoadFont(const char* folder, const OcrFileList& files, uint8_t withFormats) override;
    void SetFormatSet(OcrFormatSet*) override {}
    const char* GetMatchText() const override;
    int32_t GetFontCount() const override;
    const char* GetFontTitle(int32_t index) const override;
    int32_t GetGlyphWidth() const override;
    int32_t GetGlyphHeight() const override;
    int32_t GetCharIndexAt(Point pixel) const override { return CharIndexAtPoint(finder, pixel); }
    void SetFontEnabled(int32_t index, uint8_t on) override;
    int32_t GetMatchIndex() const override { return finder.dateRecord.fontIndex; }
    void UseFormatCharCount(uint8_t on) override { finder.UseFormatCharCount(on); }
    void EnableForward(uint8_t on) override;
    void EnableBackward(uint8_t on) override;
    void EnableRowFitCheck(uint8_t on) override { finder.EnableRowFitCheck(on); }
    void EnableFormatCheck(uint8_t) override {}
    void SetSizeFactor(int32_t factor) override { finder.SetSizeFactor(factor); }
    Quad GetCharQuad(int32_t index) const override;
    int32_t GetCharCount() const override { return finder.dateRecord.charCount; }
    void GetSearchAreas(OcrSearchAreas& out) const override;
    void GetStatus(int32_t& level) const override { level = status; }
    void GetImageFilter(SmallKernel& out) const override;
    void SetTimer(const OcrTimeLimit* limit) override { timeLimit = limit; }
    void ResetStep() override { step = 32; }
    bool IsInverted() const override { return finder.dateRecord.inverted != 0; }
    bool IsFontEnabled(int32_t index) const override;
    bool UsesLineFinder() const override { return false; }
    bool GetLineFinderOption() const override { return false; }
    bool UseImageVariants() const override;
    bool IsDirectionWarning() const override { return false; }
    bool IsOk() const override { return resultOk; }
    bool IsForward() const override { return finder.dateRecord.forward != 0; }
    uint8_t GetCharFlag(int32_t index) const override;

    // The size (fit option) and numeric-mask switch of an image pass; both persist across
    // regions, so a decode without image passes hands the size 1 (SetPlainDecode).
    void SetImageVariant(int32_t size, bool numericMask);
    // True when the record allows light print on dark paper.
    bool ReadsLightPrint() const;
    void SetPlainDecode();
    // The engine's medicine finder, which the date reading probes gaps with.
    void SetMedicineFinder(OcrFinderMedicine* medicine) { finder.medicineFinder = medicine; }
    // The engine's second scan line, lent to the finder's decimal-point search (without one it
    // finds no period).
    void SetScanLine(OcrScanLine* scan) { finder.periodFinder.scanLine = scan; }

    // The built-in formats: any 8, 6, 4, 5, 7 or 3 characters, and 2 when withTwo is set.
    void LoadDefaultExpirationFormats(bool withTwo);

    bool resultOk = false;
    bool profiling = false;
    bool regionTried = false;
    OcrFont* font;
    Menu::OcrExpirationSetting* settings;
    OcrFinderExpiration finder;
    OcrFormatSet formats;
    int32_t status = 0;
    const OcrTimeLimit* timeLimit = nullptr;

private:
    int32_t Found();
};

}  // namespace Velmora::Ocr
