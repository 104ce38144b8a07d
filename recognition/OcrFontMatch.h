// The candidate matcher of a font: reads a row with every enabled reference font in each allowed
// direction, ranks the candidate texts, accepts the best one that fits the formats and clears the
// threshold, and chooses between the forward and the backward result.
#pragma once

#include <cstdint>

#include "chars/CharCode.h"

namespace Velmora::Ocr {

class OcrFeature;
class OcrFont;
class OcrFormatSet;

// The accepted reading of one direction.
struct OcrMatchResult {
    static constexpr int32_t kMaxChars = 50;
    static constexpr int32_t kTextCapacity = 51;  // 50 bytes and the terminator

    uint8_t forward = 1;                 // 1 when read in the found order (also when cleared)
    int32_t fontIndex = -1;              // reference font of the accepted candidate; -1 none
    int32_t score = 0;                   // the candidate's ranking key (minimum or average)
    int32_t minimum = 0;                 // its smallest character score
    int32_t charScores[kMaxChars] = {};  // similarity x 100000 by position
    char text[kTextCapacity] = {};
    uint8_t charFlags[kMaxChars] = {};
    int32_t count = 0;                   // text length in bytes

    // Forward 1, font -1, scores 0, empty text, flags 0; the character scores stay as they are.
    void Clear();
};

class OcrFontMatch {
public:
    static constexpr int32_t kMaxFonts = 5;
    static constexpr int32_t kCodeCapacity = 51;
    static constexpr int32_t kTextCapacity = 51;

    OcrFontMatch();
    OcrFontMatch(const OcrFontMatch&) = delete;
    OcrFontMatch& operator=(const OcrFontMatch&) = delete;

    void ReadDirectionFlags(OcrFont& font);
    void ClearCandidates();
    int32_t Match(OcrFormatSet* formats, uint8_t useFormat, OcrFont& font);
    int32_t MatchWithRetry(OcrFormatSet* formats, uint8_t useFormat, OcrFont& font);
    // Match or MatchWithRetry over characters first .. first + n - 1 of the row alone; with the
    // font's input feature the stretch is chosen against formats of its own length.
    int32_t MatchRange(OcrFormatSet* formats, uint8_t useFormat, OcrFont& font, int32_t firstChar,
                       int32_t n, bool retry, OcrFeature* input = nullptr);

    const OcrMatchResult& GetChosenResult() const { return *chosen; }
    const OcrMatchResult& GetForwardResult() const { return forwardResult; }
    const OcrMatchResult& GetBackwardResult() const { return backwardResult; }

    uint8_t forwardSettled = 0;
    uint8_t backwardSettled = 0;
    int32_t first = 0;  // positions of the row to match
    int32_t count = 0;
    int32_t accepted = -1;
    int32_t acceptedMinimum = 0;
    int32_t reportedScore = 0;
    OcrMatchResult forwardResult;
    OcrMatchResult backwardResult;
    OcrMatchResult* chosen = &forwardResult;
    char texts[kMaxFonts][kTextCapacity] = {};
    int32_t averages[kMaxFonts] = {};
    int32_t minimums[kMaxFonts] = {};
    int32_t order[kMaxFonts] = {};
    int32_t textLengths[kMaxFonts] = {};
    CharCode codes[2][kMaxFonts][kCodeCapacity] = {};
    int32_t scores[2][kMaxFonts][kCodeCapacity] = {};

private:
    int32_t RetryMatch(OcrFormatSet* formats, uint8_t useFormat, OcrFont& font);
    int32_t MatchDirections(OcrFormatSet* formats, uint8_t useFormat, OcrFont& font);
    int32_t MatchWholeRow(int32_t d, OcrFormatSet* formats, uint8_t useFormat, OcrFont& font);
    void Statistics(OcrFont& font, int32_t d, int32_t start, int32_t n);
    void Rank(OcrFont& font);
    int32_t Accept(int32_t d, OcrFormatSet* formats, uint8_t useFormat, OcrFont& font);
    int32_t StretchStart(int32_t d, int32_t rowCount) const;
    int32_t ScoreStart(int32_t d, int32_t rowCount) const;
    int32_t ReadStretch(OcrFeature& input, int32_t d, int32_t i, int32_t start, const OcrFormatSet* formats,
                        CharCode* out);

    bool stretch_ = false;              // the match covers a stretch of the row, not the whole row
    OcrFeature* stretchInput_ = nullptr;  // reads the stretch itself when given
};

}  // namespace Velmora::Ocr
