// Drawing reference characters and sampling them with the engine's own matrix-pattern font: an
// empty font decodes a row served by a finder (its input glyphs are sampled as a reading would
// sample them) and the glyph cells are read back through the font.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Quad.h"
#include "tools/fontgen/FontPlan.h"
#include "tools/fontgen/RowBoxes.h"
#include "tools/labelgen/LabelRender.h"

namespace fontgen {

// The cells of one sampled glyph, row-major, 0 or 1.
struct GlyphCells {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> cells;
    int32_t InkCount() const;
};

// Typefaces loaded once per path.
class TypefaceCache {
public:
    // The face of a path; null when FreeType cannot load it.
    const labelgen::Typeface* Get(const std::string& path);

private:
    std::map<std::string, std::unique_ptr<labelgen::Typeface>> faces_;
};

// Paper and ink levels of every drawing.
constexpr uint8_t kPaper = 220;
constexpr uint8_t kInk = 30;

// Draws the UTF-8 text of one character into the mask with its ink box's top-left corner near
// (x, y) and returns the ink box; an empty box when nothing was drawn. size overrides the
// style's size (cap height or dot pitch) when positive; radius the dot radius.
labelgen::TextBox DrawChar(TypefaceCache& faces, labelgen::InkMask& mask, const DrawStyle& style,
                           const std::string& drawn, int32_t x, int32_t y, int32_t size = 0, int32_t radius = 0);

// The extent a character of the style may take at a size (pixels, square).
int32_t CharExtent(const DrawStyle& style, int32_t size);

// Thickens the ink by r pixels on every side (the largest coverage within the square).
void Embolden(labelgen::InkMask& mask, int32_t r);

// The character quad (1/32 pixel) of an ink box with a margin of pixels around it.
Velmora::Ocr::Quad BoxQuad(const labelgen::TextBox& box, int32_t margin);

// Samples the characters at the quads of the picture as a reading with the fit parameter and
// sampling mode does, through an empty matrix font's Decode. Returns false when a character
// cannot be sampled or holds no ink.
bool SampleCells(const labelgen::Canvas& picture, const std::vector<Velmora::Ocr::Quad>& quads, int32_t fitParameter,
                 int32_t samplingMode, bool inverted, std::vector<GlyphCells>& out);

// Draws one character of the style on its own paper and samples it; false when it fails.
bool MakeReference(TypefaceCache& faces, const DrawStyle& style, const FontChar& c, int32_t fitParameter,
                   int32_t samplingMode, GlyphCells& out);

// The finder a reading finds rows of the style with.
RowFinderKind RowFinderOf(const DrawStyle& style);

// Whether the references of the style in the font are sampled from found row boxes: with the
// switch on, solid print of a font that allows them (dot print keeps tight boxes: the dot finder
// misses about half of the reference rows and its boxes of fresh renderings vary with the grid).
bool UsesRowBoxes(const FontFilePlan& font, const DrawStyle& style, bool rowBoxes);

// How the boxes of a font part's references came about.
struct BoxTally {
    int32_t glyphs = 0;
    int32_t misses = 0;          // sampled from the tight box: the finder missed the character
    int64_t edgeShift[4] = {};   // summed found-minus-tight edges (left, top, right, bottom), 1/32 pixel
};

// Draws the characters of the style in rows as a label holds them, lets the reading finder of the
// style (outline finder for solid print, dot finder for dot print) find each row and samples every
// reference from the box it found, from the tight box where it missed. Returns false when a
// character cannot be drawn or sampled.
bool MakeRowReferences(TypefaceCache& faces, const DrawStyle& style, const std::vector<FontChar>& chars,
                       int32_t fitParameter, int32_t samplingMode, std::vector<GlyphCells>& out, BoxTally& tally);

}  // namespace fontgen
