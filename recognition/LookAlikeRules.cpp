#include "recognition/LookAlikeRules.h"

#include <cmath>
#include <initializer_list>

#include "base/BoundedText.h"
#include "geometry/Line.h"
#include "recognition/OcrFont.h"
#include "recognition/OcrFontMatch.h"
#include "recognition/OcrMatrixPatternSet.h"

namespace Velmora::Ocr {

namespace {

bool IsOneOf(char c, const char* set)
{
    for (; *set != '\0'; ++set)
        if (*set == c)
            return true;
    return false;
}

bool IsHeightReference(char c)
{
    if (c >= '1' && c <= '9')
        return true;
    if (c >= 'A' && c <= 'Z')
        return !IsCaseAmbiguousCapital(c);
    return IsOneOf(c, "bdfhklpqy");
}

bool IsDescenderClass(char c)
{
    return IsOneOf(c, "gjpqy,;_");
}

bool BeginsWith(const char* name, const char* prefix)
{
    if (name == nullptr)
        return false;
    const int32_t n = TextLength(prefix);
    return TextLength(name) >= n && StartsWith(name, prefix, n);
}

// Source glyph sampled into the picture: step = size / 16 across and size / 24 down; only the
// cells that land inside the 16 x 24 interior are written.
template <class BitAt>
int32_t Render(OcrGlyphImage& out, int32_t w, int32_t h, bool turn, BitAt&& bitAt)
{
    out = OcrGlyphImage{};
    const int32_t stepX = w / OcrGlyphImage::kInnerWidth;
    const int32_t stepY = h / OcrGlyphImage::kInnerHeight;
    if (stepX < 1 || stepY < 1)
        return 1;
    for (int32_t sy = 0; sy < h; sy += stepY) {
        const int32_t py = sy / stepY;
        if (py >= OcrGlyphImage::kInnerHeight)
            break;
        for (int32_t sx = 0; sx < w; sx += stepX) {
            const int32_t px = sx / stepX;
            if (px >= OcrGlyphImage::kInnerWidth)
                break;
            const int32_t x = turn ? w - 1 - sx : sx;
            const int32_t y = turn ? h - 1 - sy : sy;
            out.pixels[(out.margin + py) * out.width + out.margin + px] = bitAt(x, y) ? 1 : 0;
        }
    }
    return 0;
}

bool LooksSmall(const OcrMatrixPattern& p)
{
    return p.width < kLookAlikeMinWidth || p.height < kLookAlikeMinHeight;
}

// The pattern a set's check reads at position i: mirrored when the set reads turned.
const OcrMatrixPattern& CheckedPattern(const OcrMatrixPatternSet& set, int32_t i)
{
    if (set.IsBackward())
        i = set.GetCount() - i - 1;
    return set.GlyphAt(i);
}

// Sum of the pocket widths at the first of two interior rows that gives any.
int32_t PocketArea(const OcrGlyphImage& picture, int32_t mode, int32_t row0, int32_t row1)
{
    for (const int32_t row : {row0, row1}) {
        uint8_t widths[24] = {};
        const int32_t n = picture.AnalyseShape(mode, widths, 24, row);
        int32_t sum = 0;
        for (int32_t k = 0; k < n; ++k)
            sum += widths[k];
        if (sum != 0)
            return sum;
    }
    return 0;
}

Point Midpoint(Point a, Point b)
{
    return {static_cast<int32_t>((int64_t{a.x} + b.x) / 2), static_cast<int32_t>((int64_t{a.y} + b.y) / 2)};
}

// The quad of character k, an all-zero quad when the font has none.
Quad CharQuadOf(OcrFont& font, int32_t k)
{
    const Quad* q = font.GetCharQuad(k);
    return q != nullptr ? *q : Quad{};
}

int32_t LeftSideHeight(OcrFont& font, int32_t k)
{
    const Quad q = CharQuadOf(font, k);
    return MaxNorm(QuadCorner(q, 3) - QuadCorner(q, 0));
}

// The characters that the rules may read: text, quads and glyphs are indexed together, so
// every step stays below the smaller of the format's count, the text's count and 50.
int32_t BoundedCount(int32_t formatCount, int32_t textCount)
{
    int32_t n = formatCount < textCount ? formatCount : textCount;
    n = n > LookAlikeText::kCapacity ? LookAlikeText::kCapacity : n;
    return n < 0 ? 0 : n;
}

}  // namespace

/*
 * IsNameMsOcrb, IsNameOcrbLowerCase: the name begins with "MS-OCRB" or "OCR-B Lower Case" (it is
 * at least as long); false for a null name.
 */
bool IsNameMsOcrb(const char* name)
{
    return BeginsWith(name, "MS-OCRB");
}

bool IsNameOcrbLowerCase(const char* name)
{
    return BeginsWith(name, "OCR-B Lower Case");
}

/*
 * IsFontMsOcrb, IsFontOcrbLowerCase: the name tests on the title of the font that won the
 * chosen result; false when no font won.
 */
bool IsFontMsOcrb(OcrFont& font)
{
    const OcrMatchResult* r = font.GetChosenResult();
    return r != nullptr && r->fontIndex >= 0 && IsNameMsOcrb(font.GetFontTitle(r->fontIndex));
}

bool IsFontOcrbLowerCase(OcrFont& font)
{
    const OcrMatchResult* r = font.GetChosenResult();
    return r != nullptr && r->fontIndex >= 0 && IsNameOcrbLowerCase(font.GetFontTitle(r->fontIndex));
}

/*
 * IsShortChar: h lies more than 15 % below the average: 100 (average - h) > 15 average.
 */
bool IsShortChar(int32_t average, int32_t h)
{
    return int64_t{100} * (int64_t{average} - h) > int64_t{15} * average;
}

bool IsSymbolChar(char c)
{
    return IsOneOf(c, "\"'*+-=^|");
}

bool IsCaseAmbiguousCapital(char c)
{
    return IsOneOf(c, "COSUVWXZ");
}

/*
 * RenderGlyphPattern: a fresh picture of the pattern's cells, every (width / 16)-th column of
 * every (height / 24)-th row (the glyph turned by 180 degrees when turn is set), clipped to the
 * picture's 16 x 24 interior. Returns 0; 1, leaving the picture blank, for a glyph smaller than
 * 16 x 24.
 */
int32_t RenderGlyphPattern(OcrGlyphImage& out, const OcrMatrixPattern& pattern, bool turn)
{
    return Render(out, pattern.width, pattern.height, turn, [&](int32_t x, int32_t y) {
        const int32_t cell = pattern.width * y + x;
        return cell < OcrMatrixPattern::kMaxCells && pattern.CellAt(cell) != 0;
    });
}

/*
 * RenderFontGlyph: the same for the font's input glyph i, read through the font's glyph queries.
 */
int32_t RenderFontGlyph(OcrGlyphImage& out, OcrFont& font, int32_t glyphIndex, bool turn)
{
    return Render(out, font.GetGlyphWidth(), font.GetGlyphHeight(), turn,
                  [&](int32_t x, int32_t y) { return font.GetGlyphBit(glyphIndex, x, y); });
}

/*
 * CheckLookAlikeGlyph: 1 when the pattern's picture contradicts c: ')', '1' and 'f' must be one
 * piece of ink; 'g' needs a skeleton end in the lower left, 'q' one in the lower right and none
 * in the lower left. 0 for other characters and for glyphs smaller than 16 x 24.
 */
int32_t CheckLookAlikeGlyph(bool turn, const OcrMatrixPattern& pattern, char c)
{
    if (!IsOneOf(c, ")1fgq") || LooksSmall(pattern))
        return 0;
    OcrGlyphImage picture;
    RenderGlyphPattern(picture, pattern, turn);
    if (c == ')' || c == '1' || c == 'f') {
        picture.Prepare(picture.pixels, OcrGlyphImage::kWidth, OcrGlyphImage::kHeight);
        return picture.labelCount == 1 ? 0 : 1;
    }
    if (picture.Thin() == 1)
        return 1;
    const GlyphFeaturePoints& ends = picture.endPoints;
    bool lowerLeft = false;
    bool lowerRight = false;
    for (int32_t k = 0; k < ends.count && k < GlyphFeaturePoints::kCapacity; ++k) {
        const Point p = ends.points[k];
        lowerLeft = lowerLeft || (p.y > 12 && p.x <= 8);
        lowerRight = lowerRight || (p.y > 12 && p.x > 8);
    }
    if (c == 'g')
        return lowerLeft ? 0 : 1;
    return !lowerLeft && lowerRight ? 0 : 1;
}

/*
 * CheckLookAlikeAt: CheckLookAlikeGlyph on the set's glyph at position i (the mirrored glyph,
 * turned, when the set reads backward; glyph 0 outside the set).
 */
int32_t CheckLookAlikeAt(const OcrMatrixPatternSet& set, int32_t i, char c)
{
    return CheckLookAlikeGlyph(set.IsBackward(), CheckedPattern(set, i), c);
}

/*
 * CheckZeroOrQAt: for '0' and 'O', 1 when the glyph at position i has a tail; for 'Q', 1 when it
 * has none; 0 for any other character and for glyphs smaller than 16 x 24.
 */
int32_t CheckZeroOrQAt(const OcrMatrixPatternSet& set, int32_t i, char c)
{
    if (c != '0' && c != 'O' && c != 'Q')
        return 0;
    const OcrMatrixPattern& pattern = CheckedPattern(set, i);
    if (LooksSmall(pattern))
        return 0;
    OcrGlyphImage picture;
    RenderGlyphPattern(picture, pattern, set.IsBackward());
    const bool noTail = picture.MeasureStrokes();
    return c == 'Q' ? (noTail ? 1 : 0) : (noTail ? 0 : 1);
}

/*
 * ChooseGpq: g, p or q from the ink of the bottom band: q with more than 90 % on the right, p
 * with more than 90 % on the left, else g (also for an empty band). Other characters unchanged.
 */
char ChooseGpq(const OcrGlyphImage& picture, char c)
{
    if (c != 'g' && c != 'p' && c != 'q')
        return c;
    BottomInkCounts ink;
    picture.CountBottomInk(ink, 2);
    const int64_t l = ink.counts[0];
    const int64_t r = ink.counts[1];
    const int64_t s = l + r;
    if (s == 0)
        return 'g';
    if (90 * s < 100 * r)
        return 'q';
    if (100 * l > 90 * s)
        return 'p';
    return 'g';
}

/*
 * CheckHmn: for H, M and N, 1 when the picture has neither a top pocket nor a bottom pocket, or
 * (H and N) when the top pocket is less than 35 % of both; 0 otherwise.
 */
int32_t CheckHmn(const OcrGlyphImage& picture, char c)
{
    if (c != 'H' && c != 'M' && c != 'N')
        return 0;
    const int64_t top = PocketArea(picture, 1, 0, 1);
    const int64_t bottom = PocketArea(picture, 0, 23, 22);
    if (top == 0 && bottom == 0)
        return 1;
    if ((c == 'H' || c == 'N') && 100 * top < 35 * (top + bottom))
        return 1;
    return 0;
}

/*
 * ChooseIj: i or j from the bottom band in four column quarters: j when at least 10 % lies in the
 * leftmost quarter (or the band is empty), else i. Other characters unchanged.
 */
char ChooseIj(const OcrGlyphImage& picture, char c)
{
    if (c != 'i' && c != 'j')
        return c;
    BottomInkCounts ink;
    picture.CountBottomInk(ink, 4);
    const int64_t s = int64_t{ink.counts[0]} + ink.counts[1] + ink.counts[2] + ink.counts[3];
    if (s == 0)
        return 'j';
    return 100 * int64_t{ink.counts[0]} >= 10 * s ? 'j' : 'i';
}

/*
 * CountInk: the ink cells of the picture's interior columns x0..x1 and rows y0..y1 (0-based
 * interior coordinates, both ends included).
 */
int32_t CountInk(const OcrGlyphImage& picture, int32_t x0, int32_t x1, int32_t y0, int32_t y1)
{
    int32_t n = 0;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            n += picture.pixels[(picture.margin + y) * picture.width + picture.margin + x] != 0 ? 1 : 0;
    return n;
}

/*
 * ChooseShapeTwin: R or P from the lower right corner (rows 19-23, columns 11-15), where R's leg
 * ends and P has no ink: P with at least 4 ink cells there becomes R, R with none becomes P. C or
 * G from the right side just below the middle (rows 12-15, columns 12-15), where G's bar or stem
 * stands and C is open: C with at least 4 ink cells becomes G, G with none becomes C. I becomes 1
 * when a top corner (rows 0-2, columns 0-4 or 11-15) holds at most 2 ink cells: the capital's
 * top bar fills both, the digit's flag at most one. 8 becomes 3 when the left edge beside the
 * waist (rows 7-9 and 13-15, columns 0-2) holds no ink. B becomes 8 when its left corners (rows 0
 * and 23, columns 0-1) hold no ink and the left edge at the waist (rows 9-14) at most 3 cells.
 * Other characters, pictures between the two and pictures of fewer than 24 ink cells are
 * unchanged.
 */
char ChooseShapeTwin(const OcrGlyphImage& picture, char c)
{
    // Too little ink to tell where a stroke is missing (a 16th of the picture).
    if (CountInk(picture, 0, OcrGlyphImage::kInnerWidth - 1, 0, OcrGlyphImage::kInnerHeight - 1) < 24)
        return c;
    if (c == 'P' || c == 'R') {
        const int32_t leg = CountInk(picture, 11, 15, 19, 23);
        if (c == 'P' && leg >= 4)
            return 'R';
        if (c == 'R' && leg == 0)
            return 'P';
    } else if (c == 'C' || c == 'G') {
        const int32_t bar = CountInk(picture, 12, 15, 12, 15);
        if (c == 'C' && bar >= 4)
            return 'G';
        if (c == 'G' && bar == 0)
            return 'C';
    } else if (c == '8') {
        // An 8 is closed on the left beside both bowls; a 3 is open there.
        if (CountInk(picture, 0, 2, 7, 9) + CountInk(picture, 0, 2, 13, 15) == 0)
            return '3';
    } else if (c == 'B') {
        // B's stem is straight with square corners; an 8 is rounded and drawn in at its waist. A
        // bold 8 sampled to its box may fill one corner cell of the four and half its waist cells.
        const int32_t corners = CountInk(picture, 0, 1, 0, 0) + CountInk(picture, 0, 1, 23, 23);
        if (corners <= 1 && CountInk(picture, 0, 1, 9, 14) <= 6)
            return '8';
    } else if (c == 'I') {
        const int32_t left = CountInk(picture, 0, 4, 0, 2);
        const int32_t right = CountInk(picture, 11, 15, 0, 2);
        if ((left < right ? left : right) <= 2)
            return '1';
    }
    return c;
}

/*
 * CheckCapitalI: 1 when the picture cannot be thinned or its skeleton has at most two ends (a
 * plain bar; the capital carries serifs); 0 otherwise. Thins the picture in place.
 */
int32_t CheckCapitalI(OcrGlyphImage& picture)
{
    if (picture.Thin() == 1)
        return 1;
    return picture.endPoints.count <= 2 ? 1 : 0;
}

/*
 * ResolveLookAlikes: the single rules on the font's input glyph k (turned when turn is set):
 * g/p/q, H/M/N, i/j and I. Returns 0 with the decided character in out; 1 when the glyph
 * contradicts c. A glyph smaller than 16 x 24 keeps c with no objection.
 */
int32_t ResolveLookAlikes(char& out, OcrFont& font, char c, int32_t k, bool turn)
{
    out = c;
    if (!IsOneOf(c, "gpqHMNijI"))
        return 0;
    OcrGlyphImage picture;
    if (RenderFontGlyph(picture, font, k, turn) != 0)
        return 0;
    c = ChooseGpq(picture, c);
    if (CheckHmn(picture, c) != 0)
        return 1;
    c = ChooseIj(picture, c);
    if (c == 'I' && CheckCapitalI(picture) != 0)
        return 1;
    out = c;
    return 0;
}

/*
 * DecideLetterCase: '0' becomes 'o' and C O S U V W X Z lower case when the character is short
 * against the average height; c o s u v w x z become capitals when it is not.
 */
char DecideLetterCase(char c, int32_t h, int32_t average)
{
    const bool isShort = IsShortChar(average, h);
    if (c == '0')
        return isShort ? 'o' : c;
    if (IsOneOf(c, "cosuvwxz"))
        return isShort ? c : static_cast<char>(c - 'a' + 'A');
    if (IsCaseAmbiguousCapital(c))
        return isShort ? static_cast<char>(c - 'A' + 'a') : c;
    return c;
}

/*
 * MeasureRowBaseline: fits the baseline through the bottom midpoints of the recognised
 * characters without a descender and rejects (1) the row when a decided descender character
 * does not reach more than 10 % of its height below it, or another character straddles it by
 * more than 20 %. A failed fit accepts the row (0).
 */
int32_t MeasureRowBaseline(OcrFont& font, int32_t formatCharCount, const LookAlikeText& decided)
{
    const OcrMatchResult* r = font.GetChosenResult();
    if (r == nullptr)
        return 0;
    const bool forward = r->forward != 0;
    const int32_t n = BoundedCount(formatCharCount, r->count);
    Point points[LookAlikeText::kCapacity];
    int32_t count = 0;
    for (int32_t i = 0; i < n; ++i) {
        const char c = r->text[i];
        if (IsOneOf(c, "gjpqy,;_") || IsSymbolChar(c))
            continue;
        const Quad q = CharQuadOf(font, forward ? i : n - 1 - i);
        points[count++] = Midpoint(QuadCorner(q, 2), QuadCorner(q, 3));
    }
    Line baseline;
    if (Line::FitIntegerSums(points, count, Point{0, 0}, baseline) != 0)
        return 0;
    const int32_t m = decided.count < n ? decided.count : n;
    for (int32_t j = 0; j < m; ++j) {
        const char c = decided.text[j];
        const Quad q = CharQuadOf(font, forward ? j : m - 1 - j);
        const Point side = QuadCorner(q, 0) - QuadCorner(q, 3);
        const int64_t q32 = (int64_t{side.x} * side.x + int64_t{side.y} * side.y) / 32;
        const int64_t h = static_cast<int64_t>(32.0 * std::sqrt(static_cast<double>(q32) / 32.0));
        const Point top = Midpoint(QuadCorner(q, 0), QuadCorner(q, 1));
        const Point bottom = Midpoint(QuadCorner(q, 2), QuadCorner(q, 3));
        const bool straddles = Line::Side(baseline, bottom) != Line::Side(baseline, top);
        const int64_t d = static_cast<int64_t>(32.0 * std::sqrt(static_cast<double>(Line::Distance(baseline, bottom))));
        if (IsDescenderClass(c)) {
            if (!(straddles && 100 * d > 10 * h))
                return 1;
        } else if (straddles && 100 * d > 20 * h) {
            return 1;
        }
    }
    return 0;
}

/*
 * DecideLookAlikes: the decided text of the font's chosen result. Rows won by a font that is no
 * OCR-B font are copied. Otherwise every character passes the single rules and, when the row
 * holds a height reference, the letter-case decision against the references' average height
 * and the baseline check. Text, quads and glyphs are read together up to the smaller of the
 * format's count and the text's. Returns 0 accepted; 1 rejected.
 */
int32_t DecideLookAlikes(LookAlikeText& out, OcrFont& font, int32_t formatCharCount)
{
    out = LookAlikeText{};
    const OcrMatchResult* r = font.GetChosenResult();
    if (r == nullptr)
        return 0;
    const OcrMatchResult result = *r;
    const bool forward = result.forward != 0;
    const int32_t m = result.count < 0 ? 0 : result.count;
    if (!IsFontMsOcrb(font) && !IsFontOcrbLowerCase(font)) {
        for (int32_t i = 0; i < m && i < LookAlikeText::kCapacity; ++i)
            out.text[out.count++] = result.text[i];
        return 0;
    }
    const int32_t n = BoundedCount(formatCharCount, m);
    auto glyphOf = [&](int32_t i) { return forward ? i : n - 1 - i; };
    int64_t sum = 0;
    int32_t references = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (IsHeightReference(result.text[i])) {
            sum += LeftSideHeight(font, glyphOf(i));
            ++references;
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        char c = result.text[i];
        if (ResolveLookAlikes(c, font, c, glyphOf(i), !forward) != 0)
            return 1;
        if (references > 0)
            c = DecideLetterCase(c, LeftSideHeight(font, glyphOf(i)), static_cast<int32_t>(sum / references));
        if (out.count < LookAlikeText::kCapacity)
            out.text[out.count++] = c;
    }
    if (references == 0)
        return 0;
    return MeasureRowBaseline(font, formatCharCount, out);
}


/*
 * DecideShapeTwins: the chosen result's text with R/P, C/G, I/1, 8/3 and B/8 settled from each
 * glyph's picture (ChooseShapeTwin), for rows won by fonts the OCR-B rules do not serve: nothing
 * else tells those pairs apart but the references' likeness, which a typeface none of them was made
 * from can turn. The result reads the row's glyphs from first on (a stretch of the row); text and
 * glyphs are read together up to the smaller of the format's count and the text's. Returns the
 * number of characters changed.
 */
int32_t DecideShapeTwins(LookAlikeText& out, OcrFont& font, int32_t formatCharCount, int32_t first)
{
    out = LookAlikeText{};
    const OcrMatchResult* r = font.GetChosenResult();
    if (r == nullptr)
        return 0;
    const bool forward = r->forward != 0;
    const int32_t m = r->count < 0 ? 0 : r->count;
    const int32_t n = BoundedCount(formatCharCount, m);
    int32_t changed = 0;
    for (int32_t i = 0; i < m && i < LookAlikeText::kCapacity; ++i) {
        char c = r->text[i];
        OcrGlyphImage picture;
        if (i < n && IsOneOf(c, "PRCGI8B") && RenderFontGlyph(picture, font, first + (forward ? i : n - 1 - i), !forward) == 0) {
            const char d = ChooseShapeTwin(picture, c);
            changed += d != c ? 1 : 0;
            c = d;
        }
        out.text[out.count++] = c;
    }
    return changed;
}

}  // namespace Velmora::Ocr
