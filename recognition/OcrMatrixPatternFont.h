// The matrix-pattern font: up to five reference fonts loaded from the files of a font list, the
// input feature that samples the finder's row, and the candidate matcher that reads the row
// against every enabled font in both directions.
#pragma once

#include <cstdint>

#include "recognition/FontFileList.h"
#include "recognition/OcrFont.h"
#include "recognition/OcrFontMatch.h"
#include "recognition/OcrMatrixPatternFeature.h"

namespace Velmora::Ocr {

// Keeps the reference fonts, the glyphs of the current row, the matcher and the reading switches
// together in one object, which callers drive through the OcrFont interface. Fonts have to be
// loaded before a row can be read, since the row is compared with them; the result, score and quad
// getters describe a reading and so belong after it. Settings and working data are plain members
// shared by the methods, so one object serves one reading at a time.
class OcrMatrixPatternFont : public OcrFont {
public:
    static constexpr int32_t kMaxFonts = 5;
    // Counts the terminating zero, so a path has room for at most 999 bytes.
    static constexpr int32_t kPathSize = 1000;
    static constexpr int32_t kMaxRowChars = 200;  // RecognizeRow reads rows of 1..200 characters

    OcrMatrixPatternFont();
    ~OcrMatrixPatternFont() override = default;
    OcrMatrixPatternFont(const OcrMatrixPatternFont&) = delete;
    OcrMatrixPatternFont& operator=(const OcrMatrixPatternFont&) = delete;

    void NoOp() override;
    void Reset() override;
    int32_t LoadFontList(const char* folder, const char* listName, const char* tag) override;
    int32_t LoadFontFromMemory(const char* text, int32_t length) override;
    int32_t RecognizeRow(CharCode* out, int32_t capacity, const OcrFormatSet* formats, uint8_t backward,
                         int32_t fontIndex) override;
    int32_t Decode(OcrFormatSet* formats, const OcrFontRequest* request) override;
    int32_t DecodeRange(OcrFormatSet* formats, int32_t first, int32_t n) override;
    void HoldRankings(bool on) override;
    void SetCharCheck(const OcrCharCheck* checks, int32_t n) override;
    const OcrMatchResult* GetChosenResult() const override;
    const OcrMatchResult* GetForwardResult() const override;
    const OcrMatchResult* GetBackwardResult() const override;
    const char* GetFontTitle(int32_t i) const override;
    int32_t GetFontCount() const override;
    int32_t GetGlyphWidth() const override;
    int32_t GetGlyphHeight() const override;
    bool GetGlyphBit(int32_t i, int32_t x, int32_t y) const override;
    const Quad* GetCharQuad(int32_t i) const override;
    int32_t GetFoundCharCount() const override;
    int32_t RanksByMinimum() const override;
    void GetThresholdLevel(uint8_t& level) const override;
    void SetThresholdLevel(const uint8_t& level) override;
    double GetThreshold() const override;
    double GetScoreScale() const override;
    double GetCharScore(int32_t i) const override;
    int32_t GetCharCount() const override;
    void SetFontEnabled(int32_t i, uint8_t on) override;
    bool IsFontEnabled(int32_t i) const override;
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
    bool GetCharFlag(int32_t i) const override;

    // Loads one font file (text or XML form) as the next reference font.
    int32_t LoadFontFile(const char* path);

    int32_t fontCount = 0;
    // Held by value: all five exist from construction, loaded or not, so fontCount has to tell
    // which ones hold a font.
    OcrMatrixPatternFeature references[kMaxFonts];
    OcrMatrixPatternFeature input;
    // Not owned: the defaulted destructor leaves it alone, and it is null until a finder is set.
    OcrFinder* finder = nullptr;
    uint8_t forwardEnabled = 1;
    uint8_t backwardEnabled = 1;
    uint8_t retryEnabled = 0;
    uint8_t profilingEnabled = 0;
    // On the matrix scale of MatrixThresholdOfLevel, level 5 gives (5 x 5 + 45) / 100 = 0.70.
    uint8_t thresholdLevel = 5;
    // Declared after the references and the input, so it is constructed after them and destroyed
    // before them.
    OcrFontMatch matcher;
    // The initialiser is 0 for each font, unlike the two direction switches, which start at 1.
    uint8_t fontEnabled[kMaxFonts] = {};
    // Sized by the font list's own limit, not by kMaxFonts; zero filling makes each name an empty
    // string at first.
    char fontFileNames[kMaxFontFiles][kFontFileNameSize] = {};
    char path[kPathSize] = {};

private:
    int32_t PrepareInput();
};

}  // namespace Velmora::Ocr
