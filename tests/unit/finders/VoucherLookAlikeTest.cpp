// A reading of variable length won by an OCR-B font has its look-alikes decided as a reading
// against formats has: letter case from the row's heights, and a row whose letters cannot stand
// where they are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finders/OcrVoucherFormatSet.h"
#include "rows/OcrSeparatorRecognizer.h"
#include "ScriptedVoucherFont.h"

namespace {

using Velmora::Ocr::OcrSeparatorSearch;
using Velmora::Ocr::OcrVoucherFormatSet;
using Velmora::Ocr::Point;
using Velmora::Ocr::Quad;
using Velmora::Ocr::QuadFromCorners;
using Velmora::Ocr::QuadToFixed;

// The scripted font with the row's boxes as its character quads and blank glyphs.
class BoxedFont : public vmrtest::ScriptedVoucherFont {
public:
    const Quad* GetCharQuad(int32_t i) const override
    {
        return i >= 0 && i < static_cast<int32_t>(boxes.size()) ? &boxes[static_cast<size_t>(i)] : nullptr;
    }
    int32_t GetGlyphWidth() const override { return 32; }
    int32_t GetGlyphHeight() const override { return 48; }
    bool GetGlyphBit(int32_t, int32_t, int32_t) const override { return false; }
    std::vector<Quad> boxes;
};

// One group of boxes 20 pixels wide at a pitch of 25, all on one baseline; heights in pixels.
std::vector<Quad> Row(const std::vector<int32_t>& heights)
{
    std::vector<Quad> out;
    for (size_t i = 0; i < heights.size(); ++i) {
        const int32_t x = 20 + 25 * static_cast<int32_t>(i);
        out.push_back(QuadToFixed(QuadFromCorners(Point{x, 70 - heights[i]}, Point{x + 20, 70})));
    }
    return out;
}

struct Reading {
    const char* title;
    const char* read;
    std::vector<int32_t> heights;
    int32_t answer;
    const char* text;
};

}  // namespace

TEST(VoucherLookAlikes, VariableLengthReadingsOfOcrbFontsAreDecided)
{
    const Reading cases[] = {
        // Lower-case look-alikes as tall as the digits are capitals.
        {"OCR-B Lower Case with digits and capitals", "UY4v8c", {26, 26, 26, 26, 26, 26}, 0, "UY4V8C"},
        {"MS-OCRB compatible digits and capitals", "x123", {26, 26, 26, 26}, 0, "X123"},
        // A short one stays lower case.
        {"OCR-B Lower Case with digits and capitals", "A1v1", {26, 26, 17, 26}, 0, "A1v1"},
        // A descender letter standing on the baseline refuses the row.
        {"OCR-B Lower Case with digits and capitals", "23g7", {26, 26, 26, 26}, 1, ""},
        // Other fonts' readings are taken as read.
        {"Sans mono lower case with digits and capitals", "UY4v8c", {26, 26, 26, 26, 26, 26}, 0, "UY4v8c"},
    };
    for (const Reading& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + c.read);
        OcrVoucherFormatSet set;
        set.variableLength = 1;
        set.minLength = 1;
        set.maxLength = 50;
        OcrSeparatorSearch search;
        BoxedFont font;
        font.title = c.title;
        font.boxes = Row(c.heights);
        const int32_t n = static_cast<int32_t>(font.boxes.size());
        search.Reset();
        search.SetCharacters(font.boxes.data(), n);
        ASSERT_EQ(search.AddGroup(n, 0, 0), 0);
        set.SetRegion(QuadFromCorners(Point{0, 0}, Point{400, 110}), font.boxes.data(), n);
        font.Script(c.read);
        font.DecodeRange(nullptr, 0, n);
        ASSERT_EQ(set.Check(search, nullptr, font, nullptr), c.answer);
        if (c.answer != 0)
            continue;
        EXPECT_EQ(std::string(set.rowText, static_cast<size_t>(set.rowTextLength)), c.text);
        const auto& e = set.ReportedEntry();
        EXPECT_EQ(std::string(e.text, static_cast<size_t>(e.textLength)), c.text);
    }
}

namespace {

// Glyphs 32 x 48 drawn in code: for R, P, C and G a stem on the left and a top bar, with what
// tells each twin apart; I and 1 a stem in the middle; 3, 8 and B bars joined on the right.
enum class Shape { P, R, C, G, I, One, Three, Eight, Round8, Bold8 };

bool ShapeBit(Shape s, int32_t x, int32_t y)
{
    const bool stem = x < 7;
    const bool top = y < 6;
    const bool middle = x >= 12 && x < 20;
    switch (s) {
    case Shape::I:  // a stem with a bar on top and at the foot
        return middle || y < 6 || y >= 42;
    case Shape::One:  // a stem with a flag to the left and a foot
        return middle || (y < 14 && x < 12 && x >= y - 2 && x < y + 6) || y >= 42;
    case Shape::Three:  // bars at the top, the waist and the foot joined on the right
    case Shape::Eight:  // the same closed on the left
        return top || y >= 42 || (y >= 21 && y < 27 && x >= 10) || x >= 25 || (s == Shape::Eight && stem);
    case Shape::Round8:  // an 8 with rounded corners, drawn in at the waist
        return ((y < 6 || y >= 42) && x >= 7) || (y >= 21 && y < 27 && x >= 10) || x >= 25 ||
               (stem && ((y >= 6 && y < 18) || (y >= 30 && y < 42)));
    case Shape::Bold8:  // a bold 8 whose top bar reaches nearly to the left edge
        return (y < 6 && x >= 2) || (y >= 42 && x >= 7) || (y >= 21 && y < 27 && x >= 10) || x >= 25 ||
               (stem && ((y >= 6 && y < 18) || (y >= 30 && y < 42)));
    case Shape::P:
    case Shape::R: {
        const bool bowl = (x >= 25 && y < 26) || (y >= 20 && y < 26);
        const int32_t legX = 12 + (y - 26) * 19 / 21;  // R's leg, from the bowl to the lower right
        const bool leg = s == Shape::R && y >= 26 && x >= legX && x < legX + 7;
        return stem || top || bowl || leg;
    }
    case Shape::C:
    case Shape::G: {
        const bool ends = x >= 25 && (y < 11 || y >= 38);
        const bool bottom = y >= 42;
        const bool bar = s == Shape::G && ((x >= 25 && y >= 24) || (x >= 16 && y >= 24 && y < 30));
        return stem || top || ends || bottom || bar;
    }
    }
    return false;
}

// The glyphs upright, or turned by 180 degrees as a row read backwards gives them.
class ShapedFont : public BoxedFont {
public:
    bool GetGlyphBit(int32_t i, int32_t x, int32_t y) const override
    {
        return i >= 0 && i < static_cast<int32_t>(shapes.size()) && x >= 0 && x < 32 && y >= 0 && y < 48 &&
               ShapeBit(shapes[static_cast<size_t>(i)], turned ? 31 - x : x, turned ? 47 - y : y);
    }
    std::vector<Shape> shapes;
    bool turned = false;
};

}  // namespace

// Rows won by a font the OCR-B rules do not serve: R/P, C/G, I/1, 8/3 and B/8 are settled from the glyphs, also
// for a stretch that begins inside the row and for a row read backwards (an upside-down row).
TEST(VoucherLookAlikes, OtherFontsSettleShapeTwinsFromTheGlyphs)
{
    struct Case {
        const char* name;
        std::vector<Shape> shapes;
        const char* read;
        int32_t first;  // the stretch read: glyphs first .. end of the row
        uint8_t forward;
        const char* text;
    };
    using S = Shape;
    const Case cases[] = {
        {"each twin taken for the other", {S::R, S::P, S::C, S::G}, "PRGC", 0, 1, "RPCG"},
        {"readings that fit their glyphs", {S::R, S::P, S::C, S::G}, "RPCG", 0, 1, "RPCG"},
        // A digit one taken for the capital; the capital is kept (no rule makes a 1 an I).
        {"I and 1", {S::One, S::I, S::One}, "II1", 0, 1, "1I1"},
        // An 8 open on the left is a 3; the closed one is kept.
        {"3 and 8", {S::Three, S::Eight}, "88", 0, 1, "38"},
        // A rounded 8 taken for B is an 8; a B with square corners is kept.
        {"8 and B", {S::Round8, S::Eight}, "BB", 0, 1, "8B"},
        {"a bold 8 with one full corner", {S::Bold8, S::Eight}, "BB", 0, 1, "8B"},
        {"a stretch from the second glyph", {S::P, S::R, S::G}, "PPC", 1, 1, "RG"},
        // Scripted in the order found; the reading, and the text, run from the last glyph.
        {"read backwards", {S::R, S::C}, "PG", 0, 0, "CR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OcrVoucherFormatSet set;
        set.variableLength = 1;
        set.minLength = 1;
        set.maxLength = 50;
        ShapedFont font;
        font.title = "Sans mono digits and capitals";
        font.shapes = c.shapes;
        font.turned = c.forward == 0;
        font.boxes = Row(std::vector<int32_t>(c.shapes.size(), 26));
        const int32_t n = static_cast<int32_t>(font.boxes.size()) - c.first;
        OcrSeparatorSearch search;
        search.Reset();
        search.SetCharacters(font.boxes.data() + c.first, n);
        ASSERT_EQ(search.AddGroup(n, 0, 0), 0);
        set.SetRegion(QuadFromCorners(Point{0, 0}, Point{400, 110}), font.boxes.data() + c.first, n);
        set.start = c.first;
        font.Script(c.read, c.forward);
        font.DecodeRange(nullptr, c.first, n);
        ASSERT_EQ(set.Check(search, nullptr, font, nullptr), 0);
        EXPECT_EQ(std::string(set.rowText, static_cast<size_t>(set.rowTextLength)), c.text);
        const auto& e = set.ReportedEntry();
        EXPECT_EQ(std::string(e.text, static_cast<size_t>(e.textLength)), c.text);
    }
}
