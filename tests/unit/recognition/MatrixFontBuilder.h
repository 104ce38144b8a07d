// Test helper: matrix-pattern fonts built in memory from characters drawn in code, and rows of
// the same characters drawn into a grey image. The reference glyphs are sampled through the
// font's own extraction (OcrMatrixPatternSet::ExtractGlyph) and written in the text form
// "type:font_knn_matrix", so that a row drawn with the same shapes reads back.
//
//   vmrtest::Canvas canvas(400, 120);
//   vmrtest::MatrixFontBuilder fonts;
//   std::string text = fonts.Build("Test font", vmrtest::SegmentChars("0123456789"));
//   font.LoadFontFromMemory(text.data(), int32_t(text.size()));
//   std::vector<Quad> quads = canvas.DrawRow("2026", vmrtest::SegmentShapeOf, 20, 20, 30, 60, 12);
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "geometry/FilteredImage.h"
#include "geometry/GeometryWork.h"
#include "geometry/Quad.h"
#include "recognition/OcrMatrixPatternSet.h"
#include "unit/chars/TestFinder.h"

namespace vmrtest {

// Ink of a character at (u, v), both in [0, 1) across and down its box.
using GlyphShape = std::function<bool(double u, double v)>;

// Seven-segment bits: a top, b upper right, c lower right, d bottom, e lower left, f upper left,
// g middle. 0 for a character without a segment form.
inline uint8_t SegmentsOf(char c)
{
    switch (c) {
    case '0': return 0x3F;  // a b c d e f
    case '1': return 0x06;  // b c
    case '2': return 0x5B;  // a b d e g
    case '3': return 0x4F;  // a b c d g
    case '4': return 0x66;  // b c f g
    case '5': return 0x6D;  // a c d f g
    case '6': return 0x7D;  // a c d e f g
    case '7': return 0x07;  // a b c
    case '8': return 0x7F;
    case '9': return 0x6F;  // a b c d f g
    case 'A': return 0x77;  // a b c e f g
    case 'E': return 0x79;  // a d e f g
    case 'H': return 0x76;  // b c e f g
    case 'L': return 0x38;  // d e f
    case 'P': return 0x73;  // a b e f g
    case 'U': return 0x3E;  // b c d e f
    case '-': return 0x40;  // g
    default: return 0;
    }
}

// The seven-segment shape of the given segments, strokes of the given share of the box width.
inline GlyphShape SegmentShape(uint8_t segments, double stroke = 0.22)
{
    return [segments, stroke](double u, double v) {
        const double sv = stroke / 2;  // boxes are about twice as tall as wide
        const bool left = u < stroke, right = u >= 1 - stroke;
        const bool top = v < sv, bottom = v >= 1 - sv;
        const bool middle = v >= 0.5 - sv / 2 && v < 0.5 + sv / 2;
        const bool upper = v < 0.5, lower = v >= 0.5;
        return ((segments & 0x01) && top) || ((segments & 0x02) && right && upper) ||
               ((segments & 0x04) && right && lower) || ((segments & 0x08) && bottom) ||
               ((segments & 0x10) && left && lower) || ((segments & 0x20) && left && upper) ||
               ((segments & 0x40) && middle);
    };
}

inline GlyphShape SegmentShapeOf(char c)
{
    return SegmentShape(SegmentsOf(c));
}

// A filled box: every cell ink.
inline GlyphShape FullShape()
{
    return [](double, double) { return true; };
}

// Characters of a text, each with its seven-segment shape.
inline std::vector<std::pair<std::string, GlyphShape>> SegmentChars(const std::string& chars)
{
    std::vector<std::pair<std::string, GlyphShape>> out;
    for (const char c : chars)
        out.emplace_back(std::string(1, c), SegmentShapeOf(c));
    return out;
}

// A grey image of a light ground on which shapes are drawn dark (or light on dark when
// inverted); published as the current image while it lives.
class Canvas {
public:
    Canvas(int32_t width, int32_t height, bool inverted = false)
        : width_(width), height_(height), ground_(inverted ? 30 : 225), ink_(inverted ? 220 : 25),
          pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), ground_),
          previous_(&Velmora::Ocr::CurrentImage())
    {
        // A little texture, as a scan has: a histogram split needs scatter within each level.
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x)
                pixels_[static_cast<size_t>(y) * width_ + x] = static_cast<uint8_t>(ground_ + Texture(x, y));
        Velmora::Ocr::FilteredImage::Init(image_, pixels_.data(), width_, height_, width_);
        Velmora::Ocr::SetCurrentImage(&image_);
    }
    // Gives the image published before back.
    ~Canvas() { Velmora::Ocr::SetCurrentImage(previous_); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Publishes this canvas again (after another one was published).
    void Publish() { Velmora::Ocr::SetCurrentImage(&image_); }

    // Draws the shape into the box (x0, y0, w, h) in pixels.
    void Draw(const GlyphShape& shape, int32_t x0, int32_t y0, int32_t w, int32_t h)
    {
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (InCanvas(x0 + x, y0 + y) && shape((x + 0.5) / w, (y + 0.5) / h))
                    pixels_[static_cast<size_t>(y0 + y) * width_ + (x0 + x)] =
                        static_cast<uint8_t>(ink_ + Texture(x0 + x, y0 + y));
    }

    // Fills the box (x0, y0, w, h) in pixels with one grey level (a faint stroke), texture added.
    void Fill(int32_t x0, int32_t y0, int32_t w, int32_t h, int32_t level)
    {
        for (int32_t y = y0; y < y0 + h; ++y)
            for (int32_t x = x0; x < x0 + w; ++x)
                if (InCanvas(x, y))
                    pixels_[static_cast<size_t>(y) * width_ + x] = static_cast<uint8_t>(level + Texture(x, y));
    }

    // The character quad (1/32 pixel) of a box with a margin of pixels around it.
    static Velmora::Ocr::Quad BoxQuad(int32_t x0, int32_t y0, int32_t w, int32_t h, int32_t margin = 3)
    {
        return Velmora::Ocr::QuadToFixed(Velmora::Ocr::QuadFromCorners(
            Velmora::Ocr::Point{x0 - margin, y0 - margin}, Velmora::Ocr::Point{x0 + w + margin, y0 + h + margin}));
    }

    // Draws the characters of a text side by side from (x0, y0), each w x h with gap pixels
    // between boxes, and returns their quads in reading order.
    std::vector<Velmora::Ocr::Quad> DrawRow(const std::string& text, const std::function<GlyphShape(char)>& shapeOf,
                                            int32_t x0, int32_t y0, int32_t w, int32_t h, int32_t gap)
    {
        std::vector<Velmora::Ocr::Quad> quads;
        for (size_t i = 0; i < text.size(); ++i) {
            const int32_t x = x0 + static_cast<int32_t>(i) * (w + gap);
            Draw(shapeOf(text[i]), x, y0, w, h);
            quads.push_back(BoxQuad(x, y0, w, h, gap / 3 > 0 ? gap / 3 : 1));
        }
        return quads;
    }

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

private:
    static int32_t Texture(int32_t x, int32_t y) { return (x * 7 + y * 13) % 9 - 4; }
    bool InCanvas(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    int32_t width_;
    int32_t height_;
    uint8_t ground_;
    uint8_t ink_;
    std::vector<uint8_t> pixels_;
    const Velmora::Ocr::FilteredImage* previous_;
    Velmora::Ocr::FilteredImage image_;
};

// The test finder serving a row of quads held in a vector, so that a row may also be longer than
// a finder's 50 characters.
class RowFinder : public TestFinder {
public:
    RowFinder() = default;
    explicit RowFinder(std::vector<Velmora::Ocr::Quad> q) : quads(std::move(q)) {}

    int32_t GetCount() const override { return static_cast<int32_t>(quads.size()); }
    Velmora::Ocr::Quad GetCharQuad(int32_t i) const override
    {
        return i >= 0 && i < GetCount() ? quads[static_cast<size_t>(i)] : Velmora::Ocr::Quad{};
    }

    std::vector<Velmora::Ocr::Quad> quads;
};

// The shape turned by 180 degrees.
inline GlyphShape Turned(GlyphShape shape)
{
    return [shape](double u, double v) { return shape(1 - u, 1 - v); };
}

// Builds font texts in the text form from drawn characters.
class MatrixFontBuilder {
public:
    int32_t glyphWidth = 32;
    int32_t glyphHeight = 48;
    int32_t boxWidth = 30;    // pixels of the drawn reference character
    int32_t boxHeight = 60;
    int32_t samplingMode = 1;

    // The glyph of one drawn character, sampled by the font's extraction; false when it fails.
    bool SampleGlyph(const GlyphShape& shape, Velmora::Ocr::OcrMatrixPattern& out) const
    {
        Canvas canvas(boxWidth + 40, boxHeight + 40);
        canvas.Draw(shape, 20, 20, boxWidth, boxHeight);
        static Velmora::Ocr::OcrThresholdGrid grid;
        grid = Velmora::Ocr::OcrThresholdGrid{};
        static Velmora::Ocr::OcrMatrixPatternSet set(grid);
        set.Clear();
        set.SetCount(1);
        set.samplingMode = samplingMode;
        set.glyphs[0].width = static_cast<uint8_t>(glyphWidth);
        set.glyphs[0].height = static_cast<uint8_t>(glyphHeight);
        if (set.ExtractGlyph(0, Canvas::BoxQuad(20, 20, boxWidth, boxHeight), 1) != 0)
            return false;
        out = set.glyphs[0];
        return true;
    }

    // Hex text of a glyph's cells: two digits per 8 cells, most significant bit first.
    static std::string CellsHex(const Velmora::Ocr::OcrMatrixPattern& g)
    {
        std::string s;
        const int32_t bytes = (g.CellCount() + 7) / 8;
        for (int32_t b = 0; b < bytes; ++b) {
            uint32_t v = 0;
            for (int32_t k = 0; k < 8; ++k)
                v = (v << 1) | ((g.cells[b] >> k) & 1u);
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", v);
            s += hex;
        }
        return s;
    }

    // A text-form font of the characters (at most 100); empty when a glyph cannot be sampled.
    std::string Build(const std::string& title, const std::vector<std::pair<std::string, GlyphShape>>& chars,
                      const std::string& lineEnd = "\n") const
    {
        std::string t = "type:font_knn_matrix" + lineEnd + "title:" + title + lineEnd + "date:2026-12-26" + lineEnd +
                        "notes:drawn in code" + lineEnd + "char_count:" + std::to_string(chars.size()) + lineEnd +
                        "value_max:1" + lineEnd + "width:" + std::to_string(glyphWidth) + lineEnd +
                        "height:" + std::to_string(glyphHeight) + lineEnd;
        for (const auto& [text, shape] : chars) {
            Velmora::Ocr::OcrMatrixPattern g;
            if (!SampleGlyph(shape, g))
                return {};
            t += text + ":" + CellsHex(g) + lineEnd;
        }
        return t;
    }
};

}  // namespace vmrtest
