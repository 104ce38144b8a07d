// The date marks of Japanese expiration dates: the current finder row read once with only the
// separator character set of the font ("Separator for Expiration in MS-Gothic.", whose marks for
// year, month and day carry the codes 'Y', 'M' and 'D'), kept in both reading directions so that
// the date functions can ask which boxes are marks.
#pragma once

#include <cstdint>

#include "recognition/OcrFontMatch.h"
#include "recognition/OcrFontRequest.h"

namespace Velmora::Ocr {

class OcrFont;

// The title of the character set that reads the date marks.
inline constexpr const char kSeparatorCharSetTitle[] = "Separator for Expiration in MS-Gothic.";

int32_t FindSeparatorCharSet(const OcrFont& font, int32_t& index);

class OcrExpirationSeparatorState {
public:
    // The most character sets whose enables a reading saves and restores.
    static constexpr int32_t kMaxCharSets = 32;

    OcrExpirationSeparatorState();

    int32_t Save(OcrFont& font, const OcrFontRequest* request);
    int32_t SaveOthers(OcrFont& font, const OcrFontRequest* request);
    bool Matches(int32_t i, char c) const;
    bool ReadsAsMark(int32_t i) const;

    OcrMatchResult forwardResult;
    OcrMatchResult backwardResult;
    OcrMatchResult otherResult;  // the other character sets' forward reading (SaveOthers)
    double scoreScale = 0.0;
    int32_t separatorSetIndex = 0;
    uint8_t backwardPass = 0;

private:
    int32_t ReadWithSets(OcrFont& font, const OcrFontRequest* request, bool separatorOnly) const;
};

}  // namespace Velmora::Ocr
