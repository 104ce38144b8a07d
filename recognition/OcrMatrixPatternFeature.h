// The matrix-pattern feature: a character set of glyphs with the grid it samples through. A
// reference feature holds one font file (XML, or the text form "type:font_knn_matrix"); the input
// feature samples the finder's row and reads it against a reference feature.
#pragma once

#include <cstdint>

#include "chars/CharCode.h"
#include "geometry/OcrThresholdGrid.h"
#include "recognition/OcrFeature.h"
#include "recognition/OcrCharCheck.h"
#include "recognition/OcrMatrixPatternSet.h"

namespace Velmora::Ocr {

class OcrFinder;

class OcrMatrixPatternFeature : public OcrFeature {
public:
    static constexpr int32_t kMaxReferences = 5;
    static constexpr int32_t kMaxRowChars = 50;   // candidate texts and results hold 50
    static constexpr int32_t kLineLimit = 499;    // characters of one text-form line

    OcrMatrixPatternFeature();
    ~OcrMatrixPatternFeature() override = default;
    OcrMatrixPatternFeature(const OcrMatrixPatternFeature&) = delete;
    OcrMatrixPatternFeature& operator=(const OcrMatrixPatternFeature&) = delete;

    void Reset() override;
    int32_t ExtractRow() override;
    int32_t Load(const char* path) override;
    int32_t LoadFromMemory(const char* text, int32_t length) override;
    int32_t Recognize(int32_t fontIndex) override;
    int32_t MatchFormats(CharCode* out, int32_t capacity, const OcrFormatSet* formats, int32_t fontIndex,
                         int32_t first, int32_t n) override;
    void SetBackward(uint8_t on) override;
    void SetProfiling(uint8_t on) override;
    void SetUseFormat(uint8_t on) override;
    bool GetUseFormat() const override;
    int32_t GetCharCount() const override;
    double GetScoreScale() const override;

    void SetCharCheck(const OcrCharCheck* checks, int32_t n);
    // While on, Recognize ranks the row once per reference and direction and gives that ranking
    // again; turning it on or off, and sampling a row, forget the rankings kept.
    void HoldRankings(bool on);
    // The arm limit the input glyphs compare with a reference "7": the check's while its first
    // slot is enabled, else the glyph default.
    int32_t ArmLimit() const;

    OcrThresholdGrid grid;
    OcrMatrixPatternSet set;
    OcrCharCheck check = {};
    CharCode checkChar;
    OcrFinder* finder = nullptr;
    OcrMatrixPatternFeature* references[kMaxReferences] = {};
    int32_t referenceCount = 0;
    int32_t charCount = 0;
    uint8_t backward = 0;
    uint8_t profiling = 0;
    uint8_t useFormat = 1;
    int32_t samplerParameter = 1;

private:
    // One reference's ranking of the row in one direction, as Recognize left it in the
    // reference's current table.
    struct KeptRanking {
        bool valid = false;
        int32_t armLimit = 0;
        int32_t status = 0;
        int32_t kept = 0;
        int32_t positions = 0;
        float score[OcrCandidateTable::kPositions][OcrCandidateTable::kCandidates] = {};
        uint8_t candidate[OcrCandidateTable::kPositions][OcrCandidateTable::kCandidates] = {};
    };
    void ForgetRankings();

    bool holdRankings_ = false;
    KeptRanking rankings_[kMaxReferences][2];

    // The text form, line by line (after the type line); the reader returns 0 when the set holds
    // records and exactly char_count lines were read.
    struct TextFormState {
        uint64_t value = 0;
        uint64_t width = 0;
        uint64_t height = 0;
        int32_t records = 0;
        bool failed = false;
    };
    void ReadTextFormLine(TextFormState& state, const char* line, int32_t length);
    int32_t FinishTextForm(const TextFormState& state) const;
    int32_t LoadXmlForm(const char* path, const char* text, int32_t length);
};

}  // namespace Velmora::Ocr
