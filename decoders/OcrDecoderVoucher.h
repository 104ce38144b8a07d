// The voucher decoder: one row of characters for the voucher, rows, external-format, My Number
// and machine-readable-zone kinds, found and read by the voucher finder against the format set
// in use. The settings of the current kind are copied in when settings are applied.
#pragma once

#include <cstdint>

#include "decoders/OcrDecoderCommon.h"
#include "finders/OcrFinderVoucher.h"
#include "finders/OcrSpacingRow.h"

namespace Velmora::Menu {
struct OcrVoucherSetting;
struct OcrRowsSetting;
struct OcrMyNumberSetting;
struct OcrMrzSetting;
}  // namespace Velmora::Menu

namespace Velmora::Ocr {

class OcrDecoderVoucher : public OcrDecoderCommon {
public:
    static constexpr int32_t kAnswerSize = 52;
    static constexpr int32_t kMaxQuads = 50;

    OcrDecoderVoucher(OcrFinderOutline* outline, OcrFinderDot* dot, OcrFont* font);

    // The record of the current kind, copied into the decoder and its finder.
    void ConfigureVoucher(const Menu::OcrVoucherSetting& s);
    void ConfigureRows(const Menu::OcrRowsSetting& s);
    void ConfigureMyNumber(const Menu::OcrMyNumberSetting& s);
    void ConfigureMrz(const Menu::OcrMrzSetting& s);
    // The copy of the error-output switch, refreshed when the switch changes outside a command.
    void SetOutputError(bool on) { outputError = on; }

    int32_t DecodeScanLine(const OcrScanLine& scan, uint8_t forward) override;
    void Setup() override;
    void Accept() override;
    int32_t GetNameLength() const override { return 11; }
    char GetNameChar(int32_t index) const override;
    int32_t GetDataLength() const override { return answerLength; }
    const char* GetData() const override { return answer; }
    char GetDataChar(int32_t index) const override;
    void EnablePositive(uint8_t) override {}
    void EnableNegative(uint8_t) override {}
    void SetEnabled(uint8_t on) override { enabled = on != 0; }
    void SetProfiling(uint8_t on) override { profiling = on != 0; }
    bool IsEnabled() const override { return enabled; }

    int32_t LoadFont(const char* folder, const OcrFileList& files, uint8_t withFormats) override;
    void SetFormatSet(OcrFormatSet* set) override;
    const char* GetMatchText() const override;
    int32_t GetFontCount() const override;
    const char* GetFontTitle(int32_t index) const override;
    int32_t GetGlyphWidth() const override;
    int32_t GetGlyphHeight() const override;
    int32_t GetCharIndexAt(Point pixel) const override;
    void SetFontEnabled(int32_t, uint8_t) override {}
    int32_t GetMatchIndex() const override;
    void UseFormatCharCount(uint8_t on) override { finder.UseFormatCharCount(on); }
    void EnableForward(uint8_t) override {}
    void EnableBackward(uint8_t) override {}
    void EnableRowFitCheck(uint8_t on) override { finder.EnableRowFitCheck(on); }
    void EnableFormatCheck(uint8_t) override {}
    void SetSizeFactor(int32_t factor) override { finder.SetSizeFactor(factor); }
    Quad GetCharQuad(int32_t index) const override;
    int32_t GetCharCount() const override { return quadCount; }
    void GetSearchAreas(OcrSearchAreas& out) const override;
    void GetStatus(int32_t& level) const override { level = status; }
    void GetImageFilter(SmallKernel& out) const override { out = imageFilter; }
    void SetTimer(const OcrTimeLimit* limit) override { timeLimit = limit; }
    void ResetStep() override { step = 16; }
    bool IsInverted() const override { return inverted; }
    bool IsFontEnabled(int32_t index) const override;
    bool UsesLineFinder() const override { return algorithm != 2; }
    bool GetLineFinderOption() const override { return true; }
    bool UseImageVariants() const override { return false; }
    bool IsDirectionWarning() const override;
    bool IsOk() const override { return resultOk; }
    bool IsForward() const override;
    uint8_t GetCharFlag(int32_t index) const override;

    bool enabled = true;
    bool resultOk = false;
    bool profiling = false;
    OcrSpacingRow row;
    OcrFormatSet* formats = nullptr;
    int32_t displayMode = 1;
    bool variableLength = true;
    bool outputError = false;
    bool directionWarning = false;
    bool forwardEnabled = true;
    bool backwardEnabled = true;
    bool ruleFilter = false;
    bool noRetry = false;
    bool severalRows = false;  // set by the engine for the rows and zone kinds
    SmallKernel imageFilter;
    int32_t delimiterKind = 4;
    OcrFinderVoucher finder;
    Quad quads[kMaxQuads] = {};
    int32_t quadCount = 0;
    char answer[kAnswerSize] = {};
    int32_t answerLength = 0;
    bool inverted = false;
    int32_t status = 0;
    const OcrTimeLimit* timeLimit = nullptr;
    uint8_t threshold = 5;
    int32_t algorithm = 0;

private:
    // The fixed-length kinds (My Number, MRZ) share their copy; only the retry differs.
    template <class Record>
    void ConfigureFixedLength(const Record& s, bool noRetryFlag);

    int32_t FormatMatch();
    void CopyRowToAnswer();
    void RaiseStatus(int32_t level);
};

}  // namespace Velmora::Ocr
