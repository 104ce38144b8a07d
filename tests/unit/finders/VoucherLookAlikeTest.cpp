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
