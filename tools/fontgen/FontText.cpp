#include "tools/fontgen/FontText.h"

#include <cstdio>

namespace fontgen {

/*
 * CellsHex: the cells as the text form stores them: for every 8 cells two upper-case hex
 * digits, the first of the 8 cells the most significant bit.
 */
std::string CellsHex(const GlyphCells& g)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string s;
    const size_t n = g.cells.size();
    for (size_t b = 0; b < n; b += 8) {
        uint32_t v = 0;
        for (size_t k = 0; k < 8; ++k)
            v = (v << 1) | (b + k < n && g.cells[b + k] != 0 ? 1u : 0u);
        s += kHex[v >> 4];
        s += kHex[v & 15u];
    }
    return s;
}

/*
 * FontText: the font in the text form: type line, title, date, notes, character count, value,
 * cell width and height (of the first glyph; all glyphs of a font have one size), then one
 * line per glyph, in the given order.
 */
std::string FontText(const FontFilePlan& plan, const std::vector<std::pair<char, GlyphCells>>& glyphs)
{
    const GlyphCells& first = glyphs.front().second;
    std::string t = "type:font_knn_matrix\n";
    t += "title:" + plan.title + "\n";
    t += std::string("date:") + kFontDate + "\n";
    t += "notes:" + plan.notes + "\n";
    t += "char_count:" + std::to_string(glyphs.size()) + "\n";
    t += "value_max:1\n";
    t += "width:" + std::to_string(first.width) + "\n";
    t += "height:" + std::to_string(first.height) + "\n";
    for (const auto& [code, cells] : glyphs) {
        t += code;
        t += ':';
        t += CellsHex(cells);
        t += '\n';
    }
    return t;
}

namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"shift_jis\" standalone=\"yes\"?>\n";

}  // namespace

/*
 * FontListXml: the font list of a list, one FileName per font file in load order.
 */
std::string FontListXml(const ListPlan& list)
{
    std::string t = kDeclaration;
    t += "<FontList>\n";
    for (const FontFilePlan& f : list.fonts)
        t += "<FileName>" + f.file + "</FileName>\n";
    t += "</FontList>\n";
    return t;
}

/*
 * OcrListXml: the OCR list file: the font list and its tag, then the format file and its tag
 * (both empty for readings that take no format file; the element must be there all the same).
 */
std::string OcrListXml(const ListPlan& list)
{
    std::string t = kDeclaration;
    t += "<OcrFileList>\n";
    t += "<OcrFont><FileName>" + list.fontList + "</FileName><TagName>" + list.fontTag + "</TagName></OcrFont>\n";
    t += "<OcrFormat><FileName>" + list.formatFile + "</FileName><TagName>" + list.formatTag +
         "</TagName></OcrFormat>\n";
    t += "</OcrFileList>\n";
    return t;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace fontgen
