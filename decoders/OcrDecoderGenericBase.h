// What the two decoders of the generic kind share: the generic settings record copied in at
// every region, the font forwarding, the answer buffer, the status level and the acceptance of
// an unverified text when errors are output.
#pragma once

#include <cstdint>

#include "decoders/OcrDecoderCommon.h"
#include "finders/OcrSpacingRow.h"
#include "settings/OcrGenericSetting.h"

namespace Velmora::Ocr {

class OcrFont;
class OcrFinder;
class OcrFormatElement;
struct OcrMatchResult;

class OcrDecoderGenericBase : public OcrDecoderCommon {
public:
    static constexpr int32_t kAnswerSize = 52;  // 50 characters, the terminator and one spare
    static constexpr int32_t kCopySize = 51;    // destination size the answer copies use

    const char* GetData() const override { return answer; }
    char GetDataChar(int32_t index) const override;
    void EnablePositive(uint8_t on) override { positive = on != 0; }
    void EnableNegative(uint8_t on) override { negative = on != 0; }
    void SetProfiling(uint8_t on) override { profiling = on != 0; }
    void Accept() override;

    void SetFormatSet(OcrFormatSet*) override {}
    const char* GetMatchText() const override;
    int32_t GetFontCount() const override;
    const char* GetFontTitle(int32_t index) const override;
    int32_t GetGlyphWidth() const override;
    int32_t GetGlyphHeight() const override;
    int32_t GetCharIndexAt(Point pixel) const override;
    void SetFontEnabled(int32_t index, uint8_t on) override;
    int32_t GetMatchIndex() const override;
    void UseFormatCharCount(uint8_t on) override;
    void EnableForward(uint8_t on) override;
    void EnableBackward(uint8_t on) override;
    void SetSizeFactor(int32_t factor) override;
    int32_t GetCharCount() const override;
    void GetStatus(int32_t& level) const override { level = status; }
    void GetImageFilter(SmallKernel& out) const override;
    void SetTimer(const OcrTimeLimit* limit) override { timeLimit = limit; }
    void ResetStep() override { step = 16; }
    bool IsInverted() const override;
    bool IsFontEnabled(int32_t index) const override;
    bool GetLineFinderOption() const override { return false; }
    bool UseImageVariants() const override { return false; }
    bool IsDirectionWarning() const override { return false; }
    bool IsOk() const override { return resultOk; }
    bool IsForward() const override;
    uint8_t GetCharFlag(int32_t) const override { return 0; }

    bool resultOk = false;
    bool positive = true;
    bool negative = true;
    bool profiling = false;
    bool variableLength = true;
    bool quietZone = true;
    OcrFinder* finder = nullptr;
    OcrFormatSet* formats = nullptr;
    OcrFont* font = nullptr;
    const OcrFormatElement* matchedFormat = nullptr;  // recorded by the spacing check
    OcrSpacingRow row;                                // work record of the spacing check
    Menu::OcrGenericSetting* settings = nullptr;
    char answer[kAnswerSize] = {};
    int32_t answerLength = 0;
    int32_t delimiterKind = 5;
    int32_t status = 0;
    const OcrTimeLimit* timeLimit = nullptr;

protected:
    OcrDecoderGenericBase(OcrFont* font, OcrFinder* finder, Menu::OcrGenericSetting* settings);

    // Copies the record into the decoder and its font (the first step of every region's set-up).
    void ApplySettings();
    void RaiseStatus(int32_t level);
    const OcrMatchResult* ChosenResult() const;
    // The spacing check over the formats matched in the direction read; records the first that
    // fits in matchedFormat. 0 when one fits.
    int32_t CheckSpacing(bool reverse);
    // The font's chosen text into the answer: with separators in the matched format's places
    // when separated, else as read. 0 when it fits.
    int32_t WriteAnswer(bool separated);
};

}  // namespace Velmora::Ocr
