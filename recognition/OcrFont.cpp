/*
 * Neutral defaults for the recognition engine, so that a font overriding nothing reads no text and
 * accepts no row. The methods keep no state, so their calls may come in any order. The answers fit
 * together: with no readable direction, OcrFontMatch skips both passes, clears both results and
 * answers 1.
 */
#include "recognition/OcrFont.h"

#include "recognition/OcrScore.h"

namespace Velmora::Ocr {

/*
 * OcrFont base slots. Status operations answer 1; counts, indexes and pointers 0 or null;
 * queries false; the threshold, scale and scores 0.0; the match log the empty text;
 * GetThresholdLevel writes 5; setters do nothing.
 */
void OcrFont::NoOp() {}

void OcrFont::Reset() {}

int32_t OcrFont::LoadFontList(const char*, const char*, const char*)
{
    return 1;
}

int32_t OcrFont::LoadFontFromMemory(const char*, int32_t)
{
    return 1;
}

// The answer is a number of codes written, not a status: 0 leaves OcrFontMatch with an empty
// candidate text.
int32_t OcrFont::RecognizeRow(CharCode*, int32_t, const OcrFormatSet*, uint8_t, int32_t)
{
    return 0;
}

int32_t OcrFont::Decode(OcrFormatSet*, const OcrFontRequest*)
{
    return 1;
}

int32_t OcrFont::DecodeRange(OcrFormatSet*, int32_t, int32_t)
{
    return 1;
}

void OcrFont::HoldRankings(bool) {}

int32_t OcrFont::MatchRow(OcrFormatSet*)
{
    return 0;
}

/*
 * OcrFont::RecognizeChar: single-character recognition finds no candidate in any font: writes
 * nothing into out or scores and answers 0.
 */
int32_t OcrFont::RecognizeChar(CharCode*, int32_t*, int32_t, const Quad&, const OcrFontRequest*, int32_t)
{
    return 0;
}

void OcrFont::SetCharCheck(const OcrCharCheck*, int32_t) {}

const OcrMatchResult* OcrFont::GetChosenResult() const
{
    return nullptr;
}

const OcrMatchResult* OcrFont::GetForwardResult() const
{
    return nullptr;
}

const OcrMatchResult* OcrFont::GetBackwardResult() const
{
    return nullptr;
}

// Empty text rather than null, unlike GetFontTitle, whose callers must test the pointer.
const char* OcrFont::GetMatchLog() const
{
    return "";
}

const char* OcrFont::GetFontTitle(int32_t) const
{
    return nullptr;
}

int32_t OcrFont::GetFontCount() const
{
    return 0;
}

int32_t OcrFont::GetGlyphWidth() const
{
    return 0;
}

int32_t OcrFont::GetGlyphHeight() const
{
    return 0;
}

bool OcrFont::GetGlyphBit(int32_t, int32_t, int32_t) const
{
    return false;
}

const Quad* OcrFont::GetCharQuad(int32_t) const
{
    return nullptr;
}

int32_t OcrFont::GetFoundCharCount() const
{
    return 0;
}

// OcrFontMatch tests for exactly 1, so 0 ranks the candidates by average score.
int32_t OcrFont::RanksByMinimum() const
{
    return 0;
}

void OcrFont::GetThresholdLevel(uint8_t& out) const
{
    out = kDefaultThresholdLevel;
}

// The level is dropped, so the second pass of a retry would run at an unchanged threshold.
void OcrFont::SetThresholdLevel(const uint8_t&) {}

double OcrFont::GetThreshold() const
{
    return 0.0;
}

// Scores and threshold are both multiplied by this; at 0.0 both become 0, and the test 0 > 0
// accepts no candidate.
double OcrFont::GetScoreScale() const
{
    return 0.0;
}

double OcrFont::GetCharScore(int32_t) const
{
    return 0.0;
}

// With 0 characters MatchRange refuses every stretch: for firstChar 0 and n 1, 0 > 0 - 1 answers
// 1.
int32_t OcrFont::GetCharCount() const
{
    return 0;
}

void OcrFont::SetFontEnabled(int32_t, uint8_t) {}

bool OcrFont::IsFontEnabled(int32_t) const
{
    return false;
}

void OcrFont::EnableForward(uint8_t) {}

bool OcrFont::IsForwardEnabled() const
{
    return false;
}

void OcrFont::EnableBackward(uint8_t) {}

bool OcrFont::IsBackwardEnabled() const
{
    return false;
}

// A direction is read only when it is both enabled and readable, so overriding IsForwardEnabled
// alone changes nothing.
bool OcrFont::CanReadForward() const
{
    return false;
}

bool OcrFont::CanReadBackward() const
{
    return false;
}

void OcrFont::SetUseFormat(uint8_t) {}

bool OcrFont::GetUseFormat() const
{
    return false;
}

void OcrFont::EnableRetry(uint8_t) {}

bool OcrFont::IsRetryEnabled() const
{
    return false;
}

void OcrFont::EnableProfiling(uint8_t) {}

bool OcrFont::IsProfilingEnabled() const
{
    return false;
}

bool OcrFont::HasLowerCase() const
{
    return false;
}

bool OcrFont::GetCharFlag(int32_t) const
{
    return false;
}

}  // namespace Velmora::Ocr
