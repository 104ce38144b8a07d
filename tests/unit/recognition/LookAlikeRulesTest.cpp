#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "recognition/LookAlikeRules.h"
#include "recognition/OcrFont.h"
#include "recognition/OcrFontMatch.h"
#include "recognition/OcrMatrixPattern.h"
#include "recognition/OcrMatrixPatternSet.h"

using namespace Velmora::Ocr;

namespace {

// A font that answers a chosen result, a title, character quads and blank 32 x 48 glyphs.
class FakeFont : public OcrFont {
public:
    FakeFont(const std::string& title, const std::string& text, const std::vector<int32_t>& heights,
             const std::vector<int32_t>& bottomShifts = {})
        : title_(title)
    {
        result_.fontIndex = 0;
        result_.forward = 1;
        std::strncpy(result_.text, text.c_str(), sizeof result_.text - 1);
        result_.count = static_cast<int32_t>(text.size());
        for (size_t i = 0; i < heights.size(); ++i) {
            // Characters 640 (20 px) wide on a baseline at y = 3200, tops at baseline - height.
            const int32_t x = 100 + static_cast<int32_t>(i) * 800;
            const int32_t bottom = 3200 + (i < bottomShifts.size() ? bottomShifts[i] : 0);
            quads_.push_back(QuadFromPoints({x, bottom - heights[i]}, {x + 640, bottom - heights[i]},
                                            {x + 640, bottom}, {x, bottom}));
        }
    }
    const OcrMatchResult* GetChosenResult() const override { return &result_; }
    const char* GetFontTitle(int32_t) const override { return title_.c_str(); }
    const Quad* GetCharQuad(int32_t i) const override
    {
        return i >= 0 && i < static_cast<int32_t>(quads_.size()) ? &quads_[static_cast<size_t>(i)] : nullptr;
    }
    int32_t GetGlyphWidth() const override { return 32; }
    int32_t GetGlyphHeight() const override { return 48; }
    bool GetGlyphBit(int32_t, int32_t x, int32_t y) const override { return ink && ink(x, y); }

    std::function<bool(int32_t, int32_t)> ink;
    OcrMatchResult result_;

private:
    std::string title_;
    std::vector<Quad> quads_;
};

std::string Decided(const LookAlikeText& t)
{
    return std::string(t.text, static_cast<size_t>(t.count));
}

OcrMatrixPattern PatternOf(int32_t w, int32_t h, const std::function<bool(int32_t, int32_t)>& ink)
{
    OcrMatrixPattern p;
    p.width = static_cast<uint8_t>(w);
    p.height = static_cast<uint8_t>(h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            p.SetCell(w * y + x, ink(x, y) ? 1 : 0);
    return p;
}

}  // namespace

TEST(LookAlikeRules, FontNames)
{
    EXPECT_TRUE(IsNameMsOcrb("MS-OCRB"));
    EXPECT_TRUE(IsNameMsOcrb("MS-OCRB 32x48 digits"));
    EXPECT_FALSE(IsNameMsOcrb("MS-OCR"));
    EXPECT_FALSE(IsNameMsOcrb(nullptr));
    EXPECT_TRUE(IsNameOcrbLowerCase("OCR-B Lower Case v2"));
    EXPECT_FALSE(IsNameOcrbLowerCase("OCR-B Lower"));
    FakeFont ocrb("MS-OCRB x", "A", {900});
    EXPECT_TRUE(IsFontMsOcrb(ocrb));
    ocrb.result_.fontIndex = -1;
    EXPECT_FALSE(IsFontMsOcrb(ocrb));
}

TEST(LookAlikeRules, LetterCaseByHeight)
{
    const struct {
        char c;
        int32_t h;
        char decided;
    } cases[] = {
        {'0', 720, 'o'}, {'0', 810, '0'}, {'c', 900, 'C'}, {'c', 600, 'c'},
        {'S', 600, 's'}, {'S', 900, 'S'}, {'A', 100, 'A'}, {'x', 766, 'X'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecideLetterCase(c.c, c.h, 900), c.decided) << c.c << " " << c.h;
    EXPECT_TRUE(IsShortChar(900, 764));   // more than 15 % below
    EXPECT_FALSE(IsShortChar(900, 765));
}

TEST(LookAlikeRules, DecideLookAlikesOnARow)
{
    // C, o, b, 1 at 900, 600, 900, 900: b and 1 give the average 900; o stays lower case, C a
    // capital; o at 800 becomes O.
    FakeFont row("MS-OCRB", "Cob1", {900, 600, 900, 900});
    LookAlikeText out;
    EXPECT_EQ(DecideLookAlikes(out, row, 4), 0);
    EXPECT_EQ(Decided(out), "Cob1");
    FakeFont taller("OCR-B Lower Case", "Cob1", {900, 800, 900, 900});
    EXPECT_EQ(DecideLookAlikes(out, taller, 4), 0);
    EXPECT_EQ(Decided(out), "COb1");
    // Another font's text is copied as it is.
    FakeFont other("HN font", "Cob1", {900, 600, 900, 900});
    EXPECT_EQ(DecideLookAlikes(out, other, 4), 0);
    EXPECT_EQ(Decided(out), "Cob1");
    // A format count above or below the text's reads no more than both hold.
    EXPECT_EQ(DecideLookAlikes(out, row, 9), 0);
    EXPECT_EQ(Decided(out), "Cob1");
    EXPECT_EQ(DecideLookAlikes(out, row, 2), 0);
    EXPECT_EQ(Decided(out), "Co");
    // No height reference: no letter-case decision.
    FakeFont ambiguous("MS-OCRB", "cos", {600, 900, 900});
    EXPECT_EQ(DecideLookAlikes(out, ambiguous, 3), 0);
    EXPECT_EQ(Decided(out), "cos");
}

TEST(LookAlikeRules, BaselineRejectsMisplacedCharacters)
{
    // A "y" that does not reach below the baseline rejects the row; one that does is kept.
    FakeFont flat("MS-OCRB", "A1y1", {900, 900, 900, 900});
    LookAlikeText out;
    EXPECT_EQ(DecideLookAlikes(out, flat, 4), 1);
    FakeFont descending("MS-OCRB", "A1y1", {900, 900, 900, 900}, {0, 0, 300, 0});
    EXPECT_EQ(DecideLookAlikes(out, descending, 4), 0);
    // A "k" more than 20 % of its height below the baseline rejects it.
    FakeFont low("MS-OCRB", "A1k1", {900, 900, 900, 900}, {0, 0, 300, 0});
    EXPECT_EQ(DecideLookAlikes(out, low, 4), 1);
}

TEST(LookAlikeRules, SingleGlyphRules)
{
    // A "p" whose bottom band lies in the right half reads "q".
    FakeFont font("MS-OCRB", "p", {900});
    font.ink = [](int32_t x, int32_t y) { return (x >= 20 && x < 26) || (y < 20 && x >= 6 && x < 26); };
    char decided = 0;
    EXPECT_EQ(ResolveLookAlikes(decided, font, 'p', 0, false), 0);
    EXPECT_EQ(decided, 'q');
    // With the stem on the left: "p".
    font.ink = [](int32_t x, int32_t y) { return (x >= 6 && x < 12) || (y < 20 && x >= 6 && x < 26); };
    EXPECT_EQ(ResolveLookAlikes(decided, font, 'q', 0, false), 0);
    EXPECT_EQ(decided, 'p');
    // A plain bar is no capital I.
    font.ink = [](int32_t x, int32_t) { return x >= 14 && x < 16; };
    EXPECT_EQ(ResolveLookAlikes(decided, font, 'I', 0, false), 1);
    EXPECT_EQ(ResolveLookAlikes(decided, font, 'A', 0, false), 0);
    EXPECT_EQ(decided, 'A');

    // H needs its pockets: a drawn H passes, a filled box is rejected.
    font.ink = [](int32_t x, int32_t y) { return x < 6 || x >= 26 || (y >= 21 && y < 27); };
    EXPECT_EQ(ResolveLookAlikes(decided, font, 'H', 0, false), 0);
    font.ink = [](int32_t, int32_t) { return true; };
    EXPECT_EQ(ResolveLookAlikes(decided, font, 'H', 0, false), 1);
    EXPECT_EQ(ResolveLookAlikes(decided, font, 'M', 0, false), 1);
    // i or j by the ink of the bottom band in the leftmost quarter.
    font.ink = [](int32_t x, int32_t y) { return (x >= 14 && x < 18) || (y >= 44 && x >= 2 && x < 18); };
    EXPECT_EQ(ResolveLookAlikes(decided, font, 'i', 0, false), 0);
    EXPECT_EQ(decided, 'j');
    font.ink = [](int32_t x, int32_t) { return x >= 14 && x < 18; };
    EXPECT_EQ(ResolveLookAlikes(decided, font, 'j', 0, false), 0);
    EXPECT_EQ(decided, 'i');

    // ')', '1' and 'f' must be one piece of ink.
    const OcrMatrixPattern bar = PatternOf(32, 48, [](int32_t x, int32_t) { return x >= 12 && x < 20; });
    const OcrMatrixPattern split = PatternOf(32, 48, [](int32_t x, int32_t y) { return x >= 12 && x < 20 && (y < 20 || y > 28); });
    EXPECT_EQ(CheckLookAlikeGlyph(false, bar, '1'), 0);
    EXPECT_EQ(CheckLookAlikeGlyph(false, split, '1'), 1);
    EXPECT_EQ(CheckLookAlikeGlyph(false, split, 'A'), 0);
}

TEST(LookAlikeRules, RenderingIsClippedAndSmallGlyphsPass)
{
    OcrGlyphImage picture;
    const auto full = [](int32_t, int32_t) { return true; };
    // 24 x 40 cells: one cell per column, clipped to the 16 columns of the interior.
    EXPECT_EQ(RenderGlyphPattern(picture, PatternOf(24, 40, full), false), 0);
    int32_t ink = 0;
    for (int32_t i = 0; i < OcrGlyphImage::kSize; ++i)
        ink += picture.pixels[i];
    EXPECT_EQ(ink, 16 * 24);
    for (int32_t y = 0; y < OcrGlyphImage::kHeight; ++y) {
        EXPECT_EQ(picture.pixels[y * OcrGlyphImage::kWidth], 0) << y;
        EXPECT_EQ(picture.pixels[y * OcrGlyphImage::kWidth + 17], 0) << y;
    }
    // Below 16 x 24 there is no picture and no objection.
    const OcrMatrixPattern small = PatternOf(12, 20, full);
    EXPECT_EQ(RenderGlyphPattern(picture, small, false), 1);
    EXPECT_EQ(CheckLookAlikeGlyph(false, small, '1'), 0);
    OcrThresholdGrid grid;
    OcrMatrixPatternSet set(grid);
    set.SetCount(1);
    set.glyphs[0] = small;
    EXPECT_EQ(CheckZeroOrQAt(set, 0, 'Q'), 0);
    EXPECT_EQ(CheckLookAlikeAt(set, 0, 'f'), 0);
    EXPECT_EQ(CheckZeroOrQAt(set, 0, 'A'), 0);
}
