// Letter-case and look-alike rules: characters that the bit-by-bit comparison cannot tell apart
// (c/C, o/O/0, g/p/q, i/j, H/M/N, I, Q/O/0, ')', '1', 'f') settled from the row's geometry and from
// a coarse two-level picture of each glyph.
#pragma once

#include <cstdint>

#include "geometry/OcrGlyphImage.h"

namespace Velmora::Ocr {

class OcrFont;
class OcrMatrixPatternSet;
struct OcrMatrixPattern;

// The decided text of a row, one byte per character, not terminated.
struct LookAlikeText {
    static constexpr int32_t kCapacity = 50;
    int32_t count = 0;
    char text[kCapacity] = {};
};

// Glyphs below this size give no picture and raise no objection.
inline constexpr int32_t kLookAlikeMinWidth = 16;
inline constexpr int32_t kLookAlikeMinHeight = 24;

int32_t DecideLookAlikes(LookAlikeText& out, OcrFont& font, int32_t formatCharCount);
int32_t DecideShapeTwins(LookAlikeText& out, OcrFont& font, int32_t formatCharCount, int32_t first);
int32_t ResolveLookAlikes(char& out, OcrFont& font, char c, int32_t k, bool turn);
char DecideLetterCase(char c, int32_t h, int32_t average);
int32_t MeasureRowBaseline(OcrFont& font, int32_t formatCharCount, const LookAlikeText& decided);
int32_t CheckLookAlikeAt(const OcrMatrixPatternSet& set, int32_t i, char c);
int32_t CheckZeroOrQAt(const OcrMatrixPatternSet& set, int32_t i, char c);
int32_t CheckLookAlikeGlyph(bool turn, const OcrMatrixPattern& pattern, char c);

bool IsNameMsOcrb(const char* name);
bool IsNameOcrbLowerCase(const char* name);
bool IsFontMsOcrb(OcrFont& font);
bool IsFontOcrbLowerCase(OcrFont& font);

char ChooseGpq(const OcrGlyphImage& picture, char c);
int32_t CheckHmn(const OcrGlyphImage& picture, char c);
char ChooseIj(const OcrGlyphImage& picture, char c);
int32_t CheckCapitalI(OcrGlyphImage& picture);
int32_t CountInk(const OcrGlyphImage& picture, int32_t x0, int32_t x1, int32_t y0, int32_t y1);
char ChooseShapeTwin(const OcrGlyphImage& picture, char c);

bool IsShortChar(int32_t average, int32_t h);
bool IsSymbolChar(char c);
bool IsCaseAmbiguousCapital(char c);

// Fill a fresh picture from a glyph (turned by 180 degrees when turn is set); both return 1 and
// leave the picture blank for a glyph smaller than 16 x 24.
int32_t RenderGlyphPattern(OcrGlyphImage& out, const OcrMatrixPattern& pattern, bool turn);
int32_t RenderFontGlyph(OcrGlyphImage& out, OcrFont& font, int32_t glyphIndex, bool turn);

}  // namespace Velmora::Ocr
