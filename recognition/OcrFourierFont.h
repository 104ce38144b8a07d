// The Fourier-shape font: up to five reference fonts loaded from Fourier XML files named in a
// font list, the characters of a row traced by the outline finder as shape vectors, and the
// candidate matcher that ranks and accepts the readings.
#pragma once

#include <cstdint>

#include "chars/OcrContour.h"
#include "recognition/FontFileList.h"
#include "recognition/OcrFont.h"
#include "recognition/OcrFontMatch.h"
#include "recognition/OcrFourierCharSet.h"
#include "recognition/OcrFourierDescriptor.h"
#include "recognition/OcrFourierFeature.h"

namespace Velmora::Ocr {

// Implements the OcrFont interface on Fourier features, keeping all working state in the object
// itself. The reference features, the input feature, the descriptor, the matcher and the path
// buffer are members held by value, while the finder is reached through a plain pointer. The data
// members are public, so nothing here enforces their ranges, and code that writes them directly
// must keep the font count within the array bounds.
class OcrFinder;

class OcrFourierFont : public OcrFont {
public:
    // Sizes both references and enabled, so a font index must lie in 0..4 for either array.
    static constexpr int32_t kMaxFonts = 5;
    // Counts the terminating zero, so a path may hold at most 999 characters.
    static constexpr int32_t kPathSize = 1000;

    OcrFourierFont();
    // A member-wise copy would leave two objects pointing at the same finder, so copying is ruled
    // out.
    OcrFourierFont(const OcrFourierFont&) = delete;
    OcrFourierFont& operator=(const OcrFourierFont&) = delete;

    void NoOp() override;
    void Reset() override;
    int32_t LoadFontList(const char* folder, const char* listFile, const char* tag) override;
    int32_t LoadFontFromMemory(const char* text, int32_t length) override;
    int32_t RecognizeRow(CharCode* out, int32_t capacity, const OcrFormatSet* formats, uint8_t backward,
                         int32_t fontIndex) override;
    int32_t Decode(OcrFormatSet* formats, const OcrFontRequest* request) override;
    int32_t DecodeRange(OcrFormatSet* formats, int32_t first, int32_t count) override;
    void SetCharCheck(const OcrCharCheck* checks, int32_t count) override;
    const OcrMatchResult* GetChosenResult() const override;
    const OcrMatchResult* GetForwardResult() const override;
    const OcrMatchResult* GetBackwardResult() const override;
    const char* GetFontTitle(int32_t fontIndex) const override;
    int32_t GetFontCount() const override;
    int32_t GetGlyphWidth() const override;
    int32_t GetGlyphHeight() const override;
    bool GetGlyphBit(int32_t index, int32_t x, int32_t y) const override;
    const Quad* GetCharQuad(int32_t index) const override;
    int32_t GetFoundCharCount() const override;
    int32_t RanksByMinimum() const override;
    void GetThresholdLevel(uint8_t& out) const override;
    void SetThresholdLevel(const uint8_t& level) override;
    double GetThreshold() const override;
    double GetScoreScale() const override;
    double GetCharScore(int32_t index) const override;
    int32_t GetCharCount() const override;
    void SetFontEnabled(int32_t fontIndex, uint8_t on) override;
    bool IsFontEnabled(int32_t fontIndex) const override;
    void EnableForward(uint8_t on) override;
    bool IsForwardEnabled() const override;
    void EnableBackward(uint8_t on) override;
    bool IsBackwardEnabled() const override;
    bool CanReadForward() const override;
    bool CanReadBackward() const override;
    void SetUseFormat(uint8_t on) override;
    bool GetUseFormat() const override;
    void EnableRetry(uint8_t on) override;
    bool IsRetryEnabled() const override;
    void EnableProfiling(uint8_t on) override;
    bool IsProfilingEnabled() const override;
    bool HasLowerCase() const override;
    bool GetCharFlag(int32_t index) const override;

    int32_t AddFontFromFile(const char* path);
    int32_t PrepareInput();

    ContourPolygon samples;
    OcrFourierFeature references[kMaxFonts];
    // Must stay within 0..kMaxFonts; a count of 6 would lead a loop over the fonts past the end of
    // references and enabled.
    int32_t fontCount = 0;
    OcrFourierFeature input;
    // Null until assigned, and not released by this class, which declares no destructor; whoever
    // sets it must keep the finder alive while it is in use.
    OcrFinder* finder = nullptr;
    uint8_t forwardEnabled = 1;
    uint8_t backwardEnabled = 1;
    uint8_t retryEnabled = 0;
    uint8_t profiling = 0;
    OcrFourierCharSet turnedSet;
    OcrFourierDescriptor descriptor;
    uint8_t thresholdLevel = 5;
    OcrFontMatch matcher;
    // Mutable so that a const method can write it; a pointer to this one quad shows whatever was
    // written last.
    mutable Quad charQuad = {};
    // The initializer leaves every font slot off.
    uint8_t enabled[kMaxFonts] = {};
    // Has kMaxFontFiles rows, not kMaxFonts, so check a row index against its own limit.
    char fontFileNames[kMaxFontFiles][kFontFileNameSize] = {};
    char path[kPathSize] = {};
};

}  // namespace Velmora::Ocr
