#include "rows/CharInSet.h"

#include "recognition/OcrFont.h"

namespace Velmora::Ocr {

/*
 * RecognizeCharInSet: asks the font's single-character reading for up to three candidates of
 * the box (request: inverted flag, sampling mode 1, the rest 0) and answers 0 with out set when
 * exactly one candidate is in the set; 1 otherwise and for a null font. The fonts find no
 * candidate, so the answer is 1 and out keeps what it held.
 */
int32_t RecognizeCharInSet(OcrFont* font, const Quad& charQuad, CharCode& out, const uint8_t* set, int32_t setLength,
                           uint8_t inverted, const OcrTimeLimit* limit)
{
    if (font == nullptr)
        return 1;
    constexpr int32_t kMaxCandidates = 3;
    OcrFontRequest request;
    InitFontRequest(request, inverted, 0, 1, nullptr, nullptr, nullptr, 0, limit);
    CharCode candidates[kMaxCandidates];
    int32_t scores[kMaxCandidates] = {};
    const int32_t n = font->RecognizeChar(candidates, scores, kMaxCandidates, charQuad, &request, 0);
    if (n < 1 || n > kMaxCandidates)
        return 1;
    int32_t hits = 0;
    int32_t hit = -1;
    for (int32_t c = 0; c < n; ++c) {
        for (int32_t k = 0; set != nullptr && k < setLength; ++k) {
            if (candidates[c].length == 1 && static_cast<uint8_t>(candidates[c].bytes[0]) == set[k]) {
                ++hits;
                hit = c;
                break;
            }
        }
    }
    if (hits != 1)
        return 1;
    out = candidates[hit];
    return 0;
}

}  // namespace Velmora::Ocr
