#include "tools/fontgen/GlyphMaker.h"

#include <algorithm>

#include "geometry/FilteredImage.h"
#include "geometry/GeometryWork.h"
#include "recognition/OcrFontRequest.h"
#include "recognition/OcrMatrixPatternFont.h"
#include "tools/fontgen/QuadRowFinder.h"
#include "tools/fontgen/RowBoxes.h"

namespace fontgen {

using Velmora::Ocr::FilteredImage;
using Velmora::Ocr::Point;
using Velmora::Ocr::Quad;

int32_t GlyphCells::InkCount() const
{
    int32_t n = 0;
    for (const uint8_t c : cells)
        n += c;
    return n;
}

/*
 * TypefaceCache::Get: the face loaded from path, loading it on first use. Returns null when
 * FreeType cannot load the file.
 */
const labelgen::Typeface* TypefaceCache::Get(const std::string& path)
{
    auto it = faces_.find(path);
    if (it == faces_.end())
        it = faces_.emplace(path, std::make_unique<labelgen::Typeface>(path)).first;
    return it->second->ok() ? it->second.get() : nullptr;
}

/*
 * CharExtent: the side of a square that holds one character of the style at the size, with
 * room for ascenders, descenders and dots.
 */
int32_t CharExtent(const DrawStyle& style, int32_t size)
{
    if (style.kind == DrawKind::Dots)
        return size * (style.columns + 4);
    return size * 2 + 8;
}

/*
 * DrawChar: draws one character of the style into the mask so that its ink box starts near
 * (x, y). Face: the cap height is size (the style's when 0), the ascender space above the
 * baseline is reserved. Dots: the pitch is size, the radius radius (the style's when 0).
 * Returns the ink box (empty when the character has no ink in the style).
 */
labelgen::TextBox DrawChar(TypefaceCache& faces, labelgen::InkMask& mask, const DrawStyle& style,
                           const std::string& drawn, int32_t x, int32_t y, int32_t size, int32_t radius)
{
    const int32_t s = size > 0 ? size : style.size;
    if (style.kind == DrawKind::Dots) {
        labelgen::DotStyle dots;
        dots.columns = style.columns;
        dots.pitch = s;
        dots.radius = radius > 0 ? radius : style.radius;
        dots.gap = 2;
        return labelgen::DrawDots(mask, drawn, x, y, dots);
    }
    const labelgen::Typeface* face = faces.Get(style.face);
    if (face == nullptr)
        return {x, y, x, y};
    // The baseline sits a cap height and a third below y, which leaves room for accents.
    return face->Draw(mask, drawn, x, y + s + s / 3, s, 0);
}

/*
 * Embolden: every coverage becomes the largest coverage within r pixels (a square), so strokes
 * grow by r pixels on each side.
 */
void Embolden(labelgen::InkMask& mask, int32_t r)
{
    if (r <= 0)
        return;
    const std::vector<uint8_t> in = mask.coverage;
    for (int32_t y = 0; y < mask.height; ++y)
        for (int32_t x = 0; x < mask.width; ++x) {
            uint8_t m = 0;
            for (int32_t dy = -r; dy <= r; ++dy)
                for (int32_t dx = -r; dx <= r; ++dx) {
                    const int32_t px = x + dx, py = y + dy;
                    if (px >= 0 && py >= 0 && px < mask.width && py < mask.height)
                        m = std::max(m, in[static_cast<size_t>(py) * static_cast<size_t>(mask.width) + static_cast<size_t>(px)]);
                }
            mask.coverage[static_cast<size_t>(y) * static_cast<size_t>(mask.width) + static_cast<size_t>(x)] = m;
        }
}

/*
 * BoxQuad: the axis-parallel character quad (1/32 pixel) around the ink box (right and bottom
 * exclusive) with margin pixels of paper on every side.
 */
Quad BoxQuad(const labelgen::TextBox& box, int32_t margin)
{
    return Velmora::Ocr::QuadToFixed(Velmora::Ocr::QuadFromCorners(
        Point{box.left - margin, box.top - margin}, Point{box.right - 1 + margin, box.bottom - 1 + margin}));
}

/*
 * SampleCells: publishes the picture as the current image, lets an empty matrix-pattern font
 * decode the row of quads with the given fit parameter, sampling mode and polarity (its input
 * glyphs keep their 32 x 48 default, no reference font being loaded), and reads every glyph's
 * cells back through the font. Returns false when a glyph was not sampled (its fitted quad has
 * no area) or holds no ink; the previous current image is published again in every case.
 */
bool SampleCells(const labelgen::Canvas& picture, const std::vector<Quad>& quads, int32_t fitParameter,
                 int32_t samplingMode, bool inverted, std::vector<GlyphCells>& out)
{
    out.clear();
    FilteredImage image;
    if (FilteredImage::Init(image, picture.pixels.data(), picture.width, picture.height, picture.width) != 0)
        return false;
    const FilteredImage* previous = &Velmora::Ocr::CurrentImage();
    Velmora::Ocr::SetCurrentImage(&image);
    auto font = std::make_unique<Velmora::Ocr::OcrMatrixPatternFont>();
    QuadRowFinder finder(quads, inverted);
    Velmora::Ocr::OcrFontRequest request;
    Velmora::Ocr::InitFontRequest(request, inverted ? 1 : 0, fitParameter, samplingMode, nullptr, &finder, nullptr,
                                  0, nullptr);
    font->Decode(nullptr, &request);  // fails: no reference font; the glyphs are sampled
    bool ok = font->GetCharCount() == static_cast<int32_t>(quads.size());
    for (int32_t i = 0; ok && i < font->GetCharCount(); ++i) {
        int32_t area = 0;
        const Quad* fitted = font->GetCharQuad(i);
        if (fitted == nullptr || Velmora::Ocr::QuadArea(*fitted, area) != 0 || area <= 0) {
            ok = false;
            break;
        }
        GlyphCells g;
        g.width = font->GetGlyphWidth();
        g.height = font->GetGlyphHeight();
        g.cells.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
        for (int32_t y = 0; y < g.height; ++y)
            for (int32_t x = 0; x < g.width; ++x)
                g.cells[static_cast<size_t>(y) * static_cast<size_t>(g.width) + static_cast<size_t>(x)] =
                    font->GetGlyphBit(i, x, y) ? 1 : 0;
        if (g.InkCount() == 0)
            ok = false;
        out.push_back(std::move(g));
    }
    Velmora::Ocr::SetCurrentImage(previous);
    return ok;
}

/*
 * MakeReference: draws the character in the style (emboldened as the style says) dark on light
 * paper, takes its tight ink box with a margin of 2 pixels and samples it with the reading's
 * options. Returns false when nothing was drawn or the sampling failed.
 */
bool MakeReference(TypefaceCache& faces, const DrawStyle& style, const FontChar& c, int32_t fitParameter,
                   int32_t samplingMode, GlyphCells& out)
{
    const int32_t extent = CharExtent(style, style.size);
    const int32_t pad = 16 + style.embolden;
    labelgen::InkMask mask(extent + 2 * pad, extent + 2 * pad);
    labelgen::TextBox box = DrawChar(faces, mask, style, c.drawn, pad, pad);
    if (box.right <= box.left || box.bottom <= box.top)
        return false;
    Embolden(mask, style.embolden);
    box = {box.left - style.embolden, box.top - style.embolden, box.right + style.embolden,
           box.bottom + style.embolden};
    const labelgen::Canvas picture = labelgen::Compose(mask, kPaper, kInk);
    std::vector<GlyphCells> cells;
    if (!SampleCells(picture, {BoxQuad(box, 2)}, fitParameter, samplingMode, false, cells))
        return false;
    out = cells[0];
    return true;
}

namespace {

// Characters in one drawn row: about a label's line.
constexpr size_t kRowChars = 10;

// The axis-parallel bounds of a quad's corners.
void Bounds(const Quad& q, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom)
{
    left = right = q.corner[0].x;
    top = bottom = q.corner[0].y;
    for (const Point& p : q.corner) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
}

}  // namespace

/*
 * RowFinderOf: the finder a reading finds rows of the style with.
 */
RowFinderKind RowFinderOf(const DrawStyle& style)
{
    return style.kind == DrawKind::Dots ? RowFinderKind::Dots : RowFinderKind::Outline;
}

/*
 * UsesRowBoxes: with the switch on, solid print of a matrix font that allows row boxes.
 */
bool UsesRowBoxes(const FontFilePlan& font, const DrawStyle& style, bool rowBoxes)
{
    return rowBoxes && font.rowBoxes && !font.fourier && style.kind == DrawKind::Face;
}

/*
 * MakeRowReferences: draws the characters in rows of at most 10, a third of the size apart (the
 * dot print a pitch and a half apart), dark on light paper; the row finder of the style finds each
 * row along a line through the middle of the capitals (the middle of the dots), and every
 * character is sampled from its found box with the reading's options, the whole row at once as a
 * reading samples it (character by character when the row cannot be). Characters the finder
 * missed are sampled from their tight box with 2 pixels of margin; the tally counts them and sums
 * how far the found edges lie from the tight ones.
 */
bool MakeRowReferences(TypefaceCache& faces, const DrawStyle& style, const std::vector<FontChar>& chars,
                       int32_t fitParameter, int32_t samplingMode, std::vector<GlyphCells>& out, BoxTally& tally)
{
    out.clear();
    const int32_t extent = CharExtent(style, style.size);
    const int32_t pad = 24 + style.embolden;
    const bool dots = style.kind == DrawKind::Dots;
    const int32_t gap = dots ? style.size + style.size / 2 : style.size / 3 + 2;
    for (size_t first = 0; first < chars.size(); first += kRowChars) {
        const size_t n = std::min(kRowChars, chars.size() - first);
        labelgen::InkMask mask(static_cast<int32_t>(n) * (extent + gap) + 2 * pad, extent + 2 * pad);
        std::vector<labelgen::TextBox> boxes;
        int32_t x = pad;
        for (size_t k = 0; k < n; ++k) {
            labelgen::TextBox box = DrawChar(faces, mask, style, chars[first + k].drawn, x, pad);
            if (box.right <= box.left || box.bottom <= box.top)
                return false;
            x = box.right + gap + 2 * style.embolden;
            boxes.push_back({box.left - style.embolden, box.top - style.embolden, box.right + style.embolden,
                             box.bottom + style.embolden});
        }
        Embolden(mask, style.embolden);
        const labelgen::Canvas picture = labelgen::Compose(mask, kPaper, kInk);
        int32_t y = pad + style.size / 3 + style.size / 2;
        if (dots) {
            int32_t top = boxes[0].top, bottom = boxes[0].bottom;
            for (const labelgen::TextBox& b : boxes) {
                top = std::min(top, b.top);
                bottom = std::max(bottom, b.bottom);
            }
            y = (top + bottom) / 2;
        }
        std::vector<Quad> tight, quads;
        for (const labelgen::TextBox& b : boxes)
            tight.push_back(BoxQuad(b, 2));
        int32_t misses = 0;
        FindRowBoxes(picture, {2, y}, {picture.width - 3, y}, RowFinderOf(style), false, tight, quads, misses);
        tally.glyphs += static_cast<int32_t>(n);
        tally.misses += misses;
        for (size_t k = 0; k < n; ++k) {
            const Quad tight = BoxQuad(boxes[k], 0);
            int32_t l0 = 0, t0 = 0, r0 = 0, b0 = 0, l1 = 0, t1 = 0, r1 = 0, b1 = 0;
            Bounds(tight, l0, t0, r0, b0);
            Bounds(quads[k], l1, t1, r1, b1);
            tally.edgeShift[0] += l1 - l0;
            tally.edgeShift[1] += t1 - t0;
            tally.edgeShift[2] += r1 - r0;
            tally.edgeShift[3] += b1 - b0;
        }
        std::vector<GlyphCells> cells;
        if (SampleCells(picture, quads, fitParameter, samplingMode, false, cells)) {
            for (GlyphCells& g : cells)
                out.push_back(std::move(g));
            continue;
        }
        for (size_t k = 0; k < n; ++k) {
            if (!SampleCells(picture, {quads[k]}, fitParameter, samplingMode, false, cells) &&
                !SampleCells(picture, {tight[k]}, fitParameter, samplingMode, false, cells))
                return false;
            out.push_back(cells[0]);
        }
    }
    return true;
}

}  // namespace fontgen
