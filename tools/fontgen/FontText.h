// The "type:font_knn_matrix" text form of a matrix-pattern font, the XML files of the data folder
// (OCR list files and font lists).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/fontgen/FileBytes.h"
#include "tools/fontgen/FontPlan.h"
#include "tools/fontgen/GlyphMaker.h"

namespace fontgen {

// The date every generated font carries, fixed so that a run gives the same bytes.
inline constexpr char kFontDate[] = "2026-12-26";

// Two hex digits per 8 cells, the first cell the most significant bit.
std::string CellsHex(const GlyphCells& g);

// The text form of a font: header lines, then one "c:cells" line per reference, LF line ends.
std::string FontText(const FontFilePlan& plan, const std::vector<std::pair<char, GlyphCells>>& glyphs);

// The font list naming the list's font files in load order.
std::string FontListXml(const ListPlan& list);
// The OCR list file: the font list with its tag, and the format file with its tag.
std::string OcrListXml(const ListPlan& list);

// A whole-file write in binary mode; false on failure.
bool WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace fontgen
