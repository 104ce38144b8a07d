#include "recognition/OcrMatrixPatternFont.h"

#include "base/BoundedText.h"
#include "base/TextFile.h"
#include "chars/OcrFinder.h"
#include "recognition/OcrScore.h"

namespace Velmora::Ocr {

/*
 * OcrMatrixPatternFont: no fonts, both directions on, retry and profiling off, level 5.
 */
OcrMatrixPatternFont::OcrMatrixPatternFont() = default;

void OcrMatrixPatternFont::NoOp()
{
}

/*
 * Reset: forgets the loaded fonts (count 0, every font disabled).
 */
void OcrMatrixPatternFont::Reset()
{
    fontCount = 0;
    for (uint8_t& e : fontEnabled)
        e = 0;
}

/*
 * LoadFontFile: the file at path as the next reference font, enabled. Returns 0; 1 when five
 * fonts are held or the file is refused (the font is not counted). A path of 200 characters or
 * more is not kept as the font's file name.
 */
int32_t OcrMatrixPatternFont::LoadFontFile(const char* filePath)
{
    if (fontCount >= kMaxFonts || fontCount < 0)
        return 1;
    OcrMatrixPatternFeature& ref = references[fontCount];
    CopyTextZ(ref.fileName, OcrFeature::kTextCapacity, filePath);
    if (ref.Load(filePath) != 0)
        return 1;
    fontEnabled[fontCount] = 1;
    ++fontCount;
    return 0;
}

/*
 * LoadFontList: loads the font files that the list in the folder names, in order. Returns 0;
 * 1 when fonts are held already, the list names no file or more than five, a path does not fit
 * or a font file is refused; the fonts loaded before a failure stay loaded. The tag is not used.
 */
int32_t OcrMatrixPatternFont::LoadFontList(const char* folder, const char* listName, const char*)
{
    if (GetFontCount() > 0)
        return 1;
    const int32_t n = ReadFontFileList(folder, listName, fontFileNames);
    if (n < 1 || n > kMaxFontFiles)
        return 1;
    for (int32_t i = 0; i < n; ++i) {
        if (JoinPath(path, kPathSize, folder, fontFileNames[i]) != 0)
            return 1;
        if (LoadFontFile(path) != 0)
            return 1;
    }
    return 0;
}

/*
 * LoadFontFromMemory: a font text (text or XML form) as the next reference font, enabled.
 * Returns 0; 1 when five fonts are held or the text is refused.
 */
int32_t OcrMatrixPatternFont::LoadFontFromMemory(const char* text, int32_t length)
{
    if (fontCount >= kMaxFonts || fontCount < 0)
        return 1;
    if (references[fontCount].LoadFromMemory(text, length) != 0)
        return 1;
    fontEnabled[fontCount] = 1;
    ++fontCount;
    return 0;
}

/*
 * RecognizeRow: reads the input row in the given direction against reference font i and
 * chooses its characters into out. Returns the number of codes written; 0 for a row of no
 * character or of more than 200, or when the font cannot rank it.
 */
int32_t OcrMatrixPatternFont::RecognizeRow(CharCode* out, int32_t capacity, const OcrFormatSet* formats,
                                           uint8_t backward, int32_t fontIndex)
{
    input.SetBackward(backward);
    const int32_t n = input.GetCharCount();
    if (n < 1 || n > kMaxRowChars)
        return 0;
    if (input.Recognize(fontIndex) != 0)
        return 0;
    return input.MatchFormats(out, capacity, formats, fontIndex, 0, n);
}

/*
 * PrepareInput: gives the input glyphs the size of the reference glyphs and samples the
 * finder's row. Returns 0; 1 when the reference fonts' glyphs differ in size, there is no finder
 * or a character cannot be sampled.
 */
int32_t OcrMatrixPatternFont::PrepareInput()
{
    if (fontCount >= 1) {
        const OcrMatrixPattern& g0 = references[0].set.glyphs[0];
        for (int32_t i = 1; i < fontCount && i < kMaxFonts; ++i) {
            const OcrMatrixPattern& g = references[i].set.glyphs[0];
            if (g.width != g0.width || g.height != g0.height)
                return 1;
        }
        for (OcrMatrixPattern& g : input.set.glyphs) {
            g.width = g0.width;
            g.height = g0.height;
        }
    }
    input.finder = finder;
    input.referenceCount = 0;
    for (int32_t i = 0; i < fontCount && i < kMaxFonts; ++i)
        input.references[input.referenceCount++] = &references[i];
    input.profiling = 0;
    if (finder == nullptr)
        return 1;
    return input.ExtractRow();
}

/*
 * Decode: takes the request's finder, mask, sampling mode, polarity and fit parameter (a null
 * request keeps the last ones), samples the finder's row and matches it in both directions
 * (with the retry at level 0 when it is on). Returns 0 when a reading was accepted; 1 without a
 * finder, when the row cannot be sampled or nothing is accepted.
 */
int32_t OcrMatrixPatternFont::Decode(OcrFormatSet* formats, const OcrFontRequest* request)
{
    if (request != nullptr) {
        finder = request->finder;
        input.set.mask = request->mask;
        input.set.samplingMode = request->samplingMode;
        input.set.inverted = request->inverted;
        for (OcrMatrixPattern& g : input.set.glyphs)
            g.fitParameter = request->fitParameter;
    }
    matcher.ReadDirectionFlags(*this);
    if (PrepareInput() != 0)
        return 1;
    matcher.first = 0;
    matcher.count = GetCharCount();
    const uint8_t useFormat = GetUseFormat() ? 1 : 0;
    if (retryEnabled != 0)
        return matcher.MatchWithRetry(formats, useFormat, *this);
    return matcher.Match(formats, useFormat, *this);
}

/*
 * DecodeRange: matches characters first .. first + n - 1 of the row the last Decode sampled,
 * without sampling again; the stretch is chosen against formats of its own length. Returns the
 * match's status; 1 unless 0 <= first, 1 <= n and first + n <= GetCharCount.
 */
int32_t OcrMatrixPatternFont::DecodeRange(OcrFormatSet* formats, int32_t first, int32_t n)
{
    if (first < 0 || n < 1 || int64_t{first} + n > GetCharCount())
        return 1;
    return matcher.MatchRange(formats, GetUseFormat() ? 1 : 0, *this, first, n, retryEnabled != 0, &input);
}

void OcrMatrixPatternFont::HoldRankings(bool on)
{
    input.HoldRankings(on);
}

void OcrMatrixPatternFont::SetCharCheck(const OcrCharCheck* checks, int32_t n)
{
    input.SetCharCheck(checks, n);
}

const OcrMatchResult* OcrMatrixPatternFont::GetChosenResult() const
{
    return &matcher.GetChosenResult();
}

const OcrMatchResult* OcrMatrixPatternFont::GetForwardResult() const
{
    return &matcher.GetForwardResult();
}

const OcrMatchResult* OcrMatrixPatternFont::GetBackwardResult() const
{
    return &matcher.GetBackwardResult();
}

/*
 * GetFontTitle: the title of reference font i; the empty text for an index outside 0..4.
 */
const char* OcrMatrixPatternFont::GetFontTitle(int32_t i) const
{
    return i >= 0 && i < kMaxFonts ? references[i].GetTitle() : "";
}

int32_t OcrMatrixPatternFont::GetFontCount() const
{
    return fontCount;
}

int32_t OcrMatrixPatternFont::GetGlyphWidth() const
{
    return input.set.glyphs[0].width;
}

int32_t OcrMatrixPatternFont::GetGlyphHeight() const
{
    return input.set.glyphs[0].height;
}

/*
 * GetGlyphBit: cell (x, y) of input glyph i; false outside the glyph or the set.
 */
bool OcrMatrixPatternFont::GetGlyphBit(int32_t i, int32_t x, int32_t y) const
{
    if (i < 0 || i >= OcrMatrixPatternSet::kMaxGlyphs)
        return false;
    const OcrMatrixPattern& g = input.set.glyphs[i];
    if (x < 0 || y < 0 || x >= g.width || y >= g.height)
        return false;
    const int32_t cell = g.width * y + x;
    return cell < OcrMatrixPattern::kMaxCells && g.CellAt(cell) != 0;
}

/*
 * GetCharQuad: the fitted quad of input glyph i (glyph 0 for an index outside the set).
 */
const Quad* OcrMatrixPatternFont::GetCharQuad(int32_t i) const
{
    return &input.set.glyphs[i >= 0 && i < OcrMatrixPatternSet::kMaxGlyphs ? i : 0].quad;
}

int32_t OcrMatrixPatternFont::GetFoundCharCount() const
{
    return finder != nullptr ? finder->GetCount() : 0;
}

int32_t OcrMatrixPatternFont::RanksByMinimum() const
{
    return 1;
}

void OcrMatrixPatternFont::GetThresholdLevel(uint8_t& level) const
{
    level = thresholdLevel;
}

void OcrMatrixPatternFont::SetThresholdLevel(const uint8_t& level)
{
    thresholdLevel = level;
}

/*
 * GetThreshold: 0.0 at level 0, else (5 level + 45) / 100.
 */
double OcrMatrixPatternFont::GetThreshold() const
{
    return MatrixThresholdOfLevel(thresholdLevel);
}

double OcrMatrixPatternFont::GetScoreScale() const
{
    return input.GetScoreScale();
}

double OcrMatrixPatternFont::GetCharScore(int32_t i) const
{
    return input.GetScore(i);
}

int32_t OcrMatrixPatternFont::GetCharCount() const
{
    return input.GetCharCount();
}

void OcrMatrixPatternFont::SetFontEnabled(int32_t i, uint8_t on)
{
    if (i >= 0 && i < kMaxFonts)
        fontEnabled[i] = on;
}

bool OcrMatrixPatternFont::IsFontEnabled(int32_t i) const
{
    return i >= 0 && i < kMaxFonts && fontEnabled[i] != 0;
}

void OcrMatrixPatternFont::EnableForward(uint8_t on)
{
    forwardEnabled = on;
}

bool OcrMatrixPatternFont::IsForwardEnabled() const
{
    return forwardEnabled != 0;
}

void OcrMatrixPatternFont::EnableBackward(uint8_t on)
{
    backwardEnabled = on;
}

bool OcrMatrixPatternFont::IsBackwardEnabled() const
{
    return backwardEnabled != 0;
}

bool OcrMatrixPatternFont::CanReadForward() const
{
    return finder != nullptr && finder->CanReadForward();
}

bool OcrMatrixPatternFont::CanReadBackward() const
{
    return finder != nullptr && finder->CanReadBackward();
}

void OcrMatrixPatternFont::SetUseFormat(uint8_t on)
{
    input.SetUseFormat(on);
}

bool OcrMatrixPatternFont::GetUseFormat() const
{
    return input.GetUseFormat();
}

void OcrMatrixPatternFont::EnableRetry(uint8_t on)
{
    retryEnabled = on;
}

bool OcrMatrixPatternFont::IsRetryEnabled() const
{
    return retryEnabled != 0;
}

void OcrMatrixPatternFont::EnableProfiling(uint8_t on)
{
    profilingEnabled = on;
}

bool OcrMatrixPatternFont::IsProfilingEnabled() const
{
    return profilingEnabled != 0;
}

/*
 * HasLowerCase: some loaded reference font holds a one-byte glyph 'a'..'z'.
 */
bool OcrMatrixPatternFont::HasLowerCase() const
{
    for (int32_t i = 0; i < fontCount && i < kMaxFonts; ++i)
        if (references[i].set.HasLowerCase())
            return true;
    return false;
}

bool OcrMatrixPatternFont::GetCharFlag(int32_t) const
{
    return false;
}

}  // namespace Velmora::Ocr
