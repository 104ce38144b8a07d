#include "rows/OcrExpirationSeparatorState.h"

#include <cstring>

#include "recognition/OcrFont.h"

namespace Velmora::Ocr {

/*
 * FindSeparatorCharSet: index := the first character set of the font whose title is exactly the
 * separator set's; 0 when found, 1 when none is (index then equals the set count).
 */
int32_t FindSeparatorCharSet(const OcrFont& font, int32_t& index)
{
    const int32_t n = font.GetFontCount();
    for (index = 0; index < n; ++index) {
        const char* title = font.GetFontTitle(index);
        if (title != nullptr && std::strcmp(title, kSeparatorCharSetTitle) == 0)
            return 0;
    }
    index = n < 0 ? 0 : n;
    return 1;
}

/*
 * OcrExpirationSeparatorState: both results empty, score scale 0, set index 0, backward pass 0.
 */
OcrExpirationSeparatorState::OcrExpirationSeparatorState()
{
    forwardResult.Clear();
    backwardResult.Clear();
}

/*
 * Save: decodes the request's row with the separator set alone (no format, both directions,
 * threshold level 0), restores every font setting it changed, and keeps both readings and the
 * font's score scale whatever the decode answered. Answers the decode's status; 1 without
 * decoding when the font holds more sets than a reading can restore.
 */
int32_t OcrExpirationSeparatorState::Save(OcrFont& font, const OcrFontRequest* request)
{
    otherResult.Clear();
    const int32_t status = ReadWithSets(font, request, true);
    if (status == 1 && font.GetFontCount() > kMaxCharSets)
        return 1;
    const OcrMatchResult* f = font.GetForwardResult();
    const OcrMatchResult* b = font.GetBackwardResult();
    if (f != nullptr)
        forwardResult = *f;
    else
        forwardResult.Clear();
    if (b != nullptr)
        backwardResult = *b;
    else
        backwardResult.Clear();
    scoreScale = font.GetScoreScale();
    return status;
}

/*
 * SaveOthers: decodes the request's row as Save does with every character set but the separator
 * set and keeps its forward reading, against which a mark's score is compared
 * (`ReadsAsMark`). Answers the decode's status (1, nothing kept, when the font holds no other
 * set or more sets than a reading can restore).
 */
int32_t OcrExpirationSeparatorState::SaveOthers(OcrFont& font, const OcrFontRequest* request)
{
    otherResult.Clear();
    const int32_t sets = font.GetFontCount();
    if (sets < 2 || sets > kMaxCharSets)
        return 1;
    const int32_t status = ReadWithSets(font, request, false);
    const OcrMatchResult* f = font.GetForwardResult();
    if (status == 0 && f != nullptr)
        otherResult = *f;
    return status;
}

/*
 * ReadWithSets: one decode with the separator set alone (separatorOnly) or with every other set,
 * no format, both directions, threshold level 0; every font setting is restored. 1 without
 * decoding when the font holds more sets than can be restored.
 */
int32_t OcrExpirationSeparatorState::ReadWithSets(OcrFont& font, const OcrFontRequest* request,
                                                  bool separatorOnly) const
{
    const int32_t sets = font.GetFontCount();
    if (sets > kMaxCharSets)
        return 1;
    const bool useFormat = font.GetUseFormat();
    const bool forward = font.IsForwardEnabled();
    const bool backward = font.IsBackwardEnabled();
    uint8_t level = 0;
    font.GetThresholdLevel(level);

    font.SetUseFormat(0);
    font.EnableForward(1);
    font.EnableBackward(1);
    font.SetThresholdLevel(0);
    bool enabled[kMaxCharSets] = {};
    for (int32_t i = 0; i < sets; ++i) {
        enabled[i] = font.IsFontEnabled(i);
        font.SetFontEnabled(i, separatorOnly == (i == separatorSetIndex) ? 1 : 0);
    }

    const int32_t status = font.Decode(nullptr, request);

    font.SetUseFormat(useFormat ? 1 : 0);
    font.EnableForward(forward ? 1 : 0);
    font.EnableBackward(backward ? 1 : 0);
    font.SetThresholdLevel(level);
    for (int32_t i = 0; i < sets; ++i)
        font.SetFontEnabled(i, enabled[i] ? 1 : 0);
    return status;
}

/*
 * ReadsAsMark: whether box i (found order) reads in the separator set's forward reading at
 * least nearly as well as in the other sets' reading that SaveOthers kept: not more than 8 % of
 * the score scale lower. A printed slash in dot print reads a little better as a dot-print '7'
 * than as the separator set's solid slash, a digit far better (by 11 % and more) as itself. True
 * when no other reading was kept or it does not reach box i.
 */
bool OcrExpirationSeparatorState::ReadsAsMark(int32_t i) const
{
    const int32_t n = otherResult.count < OcrMatchResult::kMaxChars ? otherResult.count : OcrMatchResult::kMaxChars;
    const int32_t m = forwardResult.count < OcrMatchResult::kMaxChars ? forwardResult.count : OcrMatchResult::kMaxChars;
    if (i < 0 || i >= n || i >= m)
        return true;
    const int64_t tolerance = static_cast<int64_t>(0.08 * scoreScale);
    return int64_t{forwardResult.charScores[i]} + tolerance >= otherResult.charScores[i];
}

/*
 * Matches: whether box i of the row (counted in found order in both passes: the backward pass
 * reads the turned result from its end) was read as c with a score above 70 % of the score scale
 * (truncated). False for a position outside the kept reading (callers never ask for one).
 */
bool OcrExpirationSeparatorState::Matches(int32_t i, char c) const
{
    const OcrMatchResult& r = backwardPass != 0 ? backwardResult : forwardResult;
    const int32_t n = r.count < OcrMatchResult::kMaxChars ? r.count : OcrMatchResult::kMaxChars;
    if (i < 0 || i >= n)
        return false;
    const int32_t k = backwardPass != 0 ? n - 1 - i : i;
    const int32_t limit = static_cast<int32_t>(0.7 * scoreScale);
    return r.charScores[k] > limit && r.text[k] == c;
}

}  // namespace Velmora::Ocr
