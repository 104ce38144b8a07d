#include "recognition/OcrFourierFont.h"

#include "base/BoundedText.h"
#include "base/TextFile.h"
#include "chars/OcrFinder.h"
#include "chars/OcrOutlineStore.h"
#include "recognition/OcrScore.h"

namespace Velmora::Ocr {

namespace {

constexpr int32_t kMaxRowChars = 200;

}  // namespace

/*
 * OcrFourierFont: no fonts; every feature shares the font's sample buffer, turned set and
 * descriptor; both directions on, retry and profiling off, level 5.
 */
OcrFourierFont::OcrFourierFont()
{
    for (OcrFourierFeature& f : references)
        f.Attach(&descriptor, &samples, &turnedSet);
    input.Attach(&descriptor, &samples, &turnedSet);
}

/*
 * NoOp: does nothing.
 */
void OcrFourierFont::NoOp() {}

/*
 * Reset: forgets the loaded fonts (count 0, every font disabled); the features keep their
 * contents until they are loaded again.
 */
void OcrFourierFont::Reset()
{
    fontCount = 0;
    for (uint8_t& e : enabled)
        e = 0;
}

/*
 * LoadFontList (folder, listFile, tag): loads the fonts named in the font list folder + listFile
 * in list order, each file relative to the folder. Returns 1 at once when fonts are loaded
 * already, when the list names no font or more than five, when a path does not fit in 1000
 * characters, and when a font fails to load; the fonts loaded before it stay loaded and enabled.
 * The tag is not used.
 */
int32_t OcrFourierFont::LoadFontList(const char* folder, const char* listFile, const char*)
{
    if (fontCount > 0)
        return 1;
    const int32_t n = ReadFontFileList(folder, listFile, fontFileNames);
    if (n < 1 || n > kMaxFontFiles)
        return 1;
    for (int32_t i = 0; i < n; ++i) {
        if (JoinPath(path, kPathSize, folder, fontFileNames[i]) == 1)
            return 1;
        if (AddFontFromFile(path) == 1)
            return 1;
    }
    return 0;
}

/*
 * AddFontFromFile (path): loads one Fourier font file as the next font and enables it. The
 * feature keeps the path as its file name when it is shorter than 200 characters. Returns 1
 * when five fonts are held or the file does not load.
 */
int32_t OcrFourierFont::AddFontFromFile(const char* fontPath)
{
    if (fontCount >= kMaxFonts || fontCount < 0)
        return 1;
    OcrFourierFeature& f = references[fontCount];
    if (fontPath != nullptr && TextLength(fontPath) < OcrFeature::kTextCapacity)
        CopyTextZ(f.fileName, OcrFeature::kTextCapacity, fontPath);
    if (f.Load(fontPath) == 1)
        return 1;
    enabled[fontCount] = 1;
    ++fontCount;
    return 0;
}

/*
 * LoadFontFromMemory (text, length): loads a Fourier font text as the next font and enables it.
 * Returns 1, changing no font count, when five fonts are held or the text is refused.
 */
int32_t OcrFourierFont::LoadFontFromMemory(const char* text, int32_t length)
{
    if (fontCount >= kMaxFonts || fontCount < 0)
        return 1;
    if (references[fontCount].LoadFromMemory(text, length) == 1)
        return 1;
    enabled[fontCount] = 1;
    ++fontCount;
    return 0;
}

/*
 * RecognizeRow (out, capacity, formats, backward, i): reads the extracted row in one direction
 * against font i and chooses its characters (against the formats when the format switch is on).
 * Returns the number of codes written; 0 for a row of no character or more than 200, and when
 * the ranking fails.
 */
int32_t OcrFourierFont::RecognizeRow(CharCode* out, int32_t capacity, const OcrFormatSet* formats, uint8_t backward,
                                     int32_t fontIndex)
{
    input.SetBackward(backward);
    const int32_t n = input.GetCharCount();
    if (n < 1 || n > kMaxRowChars)
        return 0;
    if (input.Recognize(fontIndex) == 1)
        return 0;
    return input.MatchFormats(out, capacity, formats, fontIndex, 0, n);
}

/*
 * PrepareInput: hands the finder's character store and the loaded reference fonts to the input
 * feature and extracts the row. Returns 1 without a finder or store, and when a character cannot
 * be described.
 */
int32_t OcrFourierFont::PrepareInput()
{
    input.store = finder != nullptr ? finder->GetCharStore() : nullptr;
    OcrFourierFeature* loaded[kMaxFonts] = {};
    const int32_t n = fontCount < 0 ? 0 : (fontCount < kMaxFonts ? fontCount : kMaxFonts);
    for (int32_t i = 0; i < n; ++i)
        loaded[i] = &references[i];
    input.SetReferences(loaded, n);
    input.SetProfiling(profiling);
    return input.ExtractRow();
}

/*
 * Decode (formats, request): reads the row the request's finder traced. A request gives the
 * finder and the row angle (1/32 degree); a null one keeps the previous ones. Returns 0 when a
 * candidate text was accepted in either direction; 1 when there is no finder or character store
 * (only the outline finder has one), the row cannot be extracted or nothing is accepted.
 */
int32_t OcrFourierFont::Decode(OcrFormatSet* formats, const OcrFontRequest* request)
{
    if (request != nullptr) {
        finder = request->finder;
        input.rowAngle = request->fourierValue;
    }
    matcher.ReadDirectionFlags(*this);
    if (PrepareInput() == 1)
        return 1;
    matcher.first = 0;
    matcher.count = GetCharCount();
    if (retryEnabled)
        return matcher.MatchWithRetry(formats, input.useFormat, *this);
    return matcher.Match(formats, input.useFormat, *this);
}

/*
 * DecodeRange (formats, first, count): matches characters first .. first + count - 1 of the row
 * last extracted, without extracting again (with the retry when it is on), choosing them against
 * the formats as a row of their own, so that the results describe that stretch. Returns 1 unless 0 <= first, 1 <= count and first + count <=
 * GetCharCount, and when nothing is accepted.
 */
int32_t OcrFourierFont::DecodeRange(OcrFormatSet* formats, int32_t first, int32_t count)
{
    return matcher.MatchRange(formats, input.useFormat, *this, first, count, retryEnabled != 0, &input);
}

/*
 * SetCharCheck: character checks are the matrix font's; the Fourier font takes none.
 */
void OcrFourierFont::SetCharCheck(const OcrCharCheck*, int32_t) {}

/*
 * GetChosenResult, GetForwardResult, GetBackwardResult: the matcher's records of the last match.
 */
const OcrMatchResult* OcrFourierFont::GetChosenResult() const
{
    return &matcher.GetChosenResult();
}

const OcrMatchResult* OcrFourierFont::GetForwardResult() const
{
    return &matcher.GetForwardResult();
}

const OcrMatchResult* OcrFourierFont::GetBackwardResult() const
{
    return &matcher.GetBackwardResult();
}

/*
 * GetFontTitle (i): the title of font i; null for an index outside the loaded fonts.
 */
const char* OcrFourierFont::GetFontTitle(int32_t fontIndex) const
{
    if (fontIndex < 0 || fontIndex >= fontCount || fontIndex >= kMaxFonts)
        return nullptr;
    return references[fontIndex].GetTitle();
}

/*
 * GetFontCount: the fonts loaded, 0..5. GetGlyphWidth, GetGlyphHeight and GetGlyphBit: the
 * Fourier font has no glyphs (0, 0, false).
 */
int32_t OcrFourierFont::GetFontCount() const
{
    return fontCount;
}

int32_t OcrFourierFont::GetGlyphWidth() const
{
    return 0;
}

int32_t OcrFourierFont::GetGlyphHeight() const
{
    return 0;
}

bool OcrFourierFont::GetGlyphBit(int32_t, int32_t, int32_t) const
{
    return false;
}

/*
 * GetCharQuad (i): the finder's quad of character i, kept in the font until the next call; the
 * all-zero quad without a finder.
 */
const Quad* OcrFourierFont::GetCharQuad(int32_t index) const
{
    charQuad = finder != nullptr ? finder->GetCharQuad(index) : Quad{};
    return &charQuad;
}

/*
 * GetFoundCharCount: the outlines held in the finder's character store; 0 without one.
 */
int32_t OcrFourierFont::GetFoundCharCount() const
{
    const OcrOutlineStore* store = finder != nullptr ? finder->GetCharStore() : nullptr;
    return store != nullptr ? store->count : 0;
}

/*
 * RanksByMinimum: 0, the matcher ranks the Fourier readings by their average.
 * GetThresholdLevel, SetThresholdLevel: the level byte, stored as given.
 */
int32_t OcrFourierFont::RanksByMinimum() const
{
    return 0;
}

void OcrFourierFont::GetThresholdLevel(uint8_t& out) const
{
    out = thresholdLevel;
}

void OcrFourierFont::SetThresholdLevel(const uint8_t& level)
{
    thresholdLevel = level;
}

/*
 * GetThreshold: 0.0 at level 0, else level x 0.01 + 0.9.
 */
double OcrFourierFont::GetThreshold() const
{
    return FourierThresholdOfLevel(thresholdLevel);
}

/*
 * GetScoreScale, GetCharScore (i), GetCharCount: the input feature's scale (100000.0), the
 * similarity of character i of the last row, and its character count.
 */
double OcrFourierFont::GetScoreScale() const
{
    return input.GetScoreScale();
}

double OcrFourierFont::GetCharScore(int32_t index) const
{
    return input.GetScore(index);
}

int32_t OcrFourierFont::GetCharCount() const
{
    return input.GetCharCount();
}

/*
 * SetFontEnabled (i, on), IsFontEnabled (i): whether font i takes part in matching; indexes
 * outside 0..4 are ignored and answer false. The direction, format, retry and profiling
 * switches below are plain bytes; the Fourier font can read a row in both directions.
 */
void OcrFourierFont::SetFontEnabled(int32_t fontIndex, uint8_t on)
{
    if (fontIndex >= 0 && fontIndex < kMaxFonts)
        enabled[fontIndex] = on;
}

bool OcrFourierFont::IsFontEnabled(int32_t fontIndex) const
{
    return fontIndex >= 0 && fontIndex < kMaxFonts && enabled[fontIndex] != 0;
}

void OcrFourierFont::EnableForward(uint8_t on)
{
    forwardEnabled = on;
}

bool OcrFourierFont::IsForwardEnabled() const
{
    return forwardEnabled != 0;
}

void OcrFourierFont::EnableBackward(uint8_t on)
{
    backwardEnabled = on;
}

bool OcrFourierFont::IsBackwardEnabled() const
{
    return backwardEnabled != 0;
}

bool OcrFourierFont::CanReadForward() const
{
    return true;
}

bool OcrFourierFont::CanReadBackward() const
{
    return true;
}

void OcrFourierFont::SetUseFormat(uint8_t on)
{
    input.SetUseFormat(on);
}

bool OcrFourierFont::GetUseFormat() const
{
    return input.GetUseFormat();
}

void OcrFourierFont::EnableRetry(uint8_t on)
{
    retryEnabled = on;
}

bool OcrFourierFont::IsRetryEnabled() const
{
    return retryEnabled != 0;
}

void OcrFourierFont::EnableProfiling(uint8_t on)
{
    profiling = on;
}

bool OcrFourierFont::IsProfilingEnabled() const
{
    return profiling != 0;
}

/*
 * HasLowerCase: true when a character of a loaded font has length 1 and a text byte 'a'..'z'.
 */
bool OcrFourierFont::HasLowerCase() const
{
    const int32_t n = fontCount < kMaxFonts ? fontCount : kMaxFonts;
    for (int32_t i = 0; i < n; ++i) {
        const OcrFourierCharSet& set = references[i].ownSet;
        for (int32_t c = 0; c < set.count && c < OcrFourierCharSet::kCapacity; ++c) {
            const OcrFourierChar& r = set.records[c];
            if (r.length == 1 && r.text[0] >= 'a' && r.text[0] <= 'z')
                return true;
        }
    }
    return false;
}

/*
 * GetCharFlag: no character of a Fourier reading is flagged.
 */
bool OcrFourierFont::GetCharFlag(int32_t) const
{
    return false;
}

}  // namespace Velmora::Ocr
