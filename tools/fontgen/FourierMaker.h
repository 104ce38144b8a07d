// Fourier references: a row of characters drawn in one style is traced by the outline finder with
// the generic kind's search profile, and an empty Fourier font's Decode describes its characters
// as a reading would; the records are read back from the font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/OcrScanLine.h"
#include "recognition/OcrFourierCharSet.h"
#include "tools/fontgen/FontPlan.h"
#include "tools/fontgen/GlyphMaker.h"

namespace fontgen {

// The size limit the generic Fourier decoder takes from a list whose tag is not
// "PelandorOcrFont".
inline constexpr int32_t kFourierSizeLimit = 200;

// Traces the row of the picture along the scan line (whole pixels) with the generic profile and
// describes its characters. Returns false unless exactly n characters were found and described;
// out holds them in reading order.
bool TraceFourierRow(const labelgen::Canvas& picture, Velmora::Ocr::Point from, Velmora::Ocr::Point to, int32_t n,
                     std::vector<Velmora::Ocr::OcrFourierChar>& out);

// Draws the characters in the style side by side and traces them; the records in the order of
// chars. Returns false when the finder does not find them all.
bool MakeFourierReferences(TypefaceCache& faces, const DrawStyle& style, const std::vector<FontChar>& chars,
                           std::vector<Velmora::Ocr::OcrFourierChar>& out);

// The XML form of a Fourier font.
std::string FourierFontXml(const std::string& title, const std::string& notes,
                           const std::vector<std::pair<char, Velmora::Ocr::OcrFourierChar>>& records);

}  // namespace fontgen
