// Drawing synthetic scanner pictures: a grey canvas, text set with FreeType or as dot-matrix
// print, and the ways a real picture differs from a clean one (tilt, blur, noise, uneven light,
// inverted print). Everything is deterministic for a seed and uses no floating-point library
// call whose result could differ between machines beyond the basic operations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace labelgen {

// A deterministic random source (splitmix64), so that a seed always gives the same set.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    // A whole number in [lo, hi].
    int32_t Between(int32_t lo, int32_t hi);
    // A value in [0, 1).
    double Unit();
    // Roughly normal, mean 0 and deviation 1 (sum of uniforms).
    double Normal();

private:
    uint64_t state_;
};

// An 8-bit grey picture, row 0 at the top.
struct Canvas {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;

    Canvas() = default;
    Canvas(int32_t w, int32_t h, uint8_t fill) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
    uint8_t& At(int32_t x, int32_t y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint8_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Where text ink lands, as coverage 0..255, before it is blended onto the paper.
struct InkMask {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> coverage;
    InkMask(int32_t w, int32_t h) : width(w), height(h), coverage(size_t(w) * size_t(h), 0) {}
    void Add(int32_t x, int32_t y, uint8_t c);
};

// One box of set text, in pixels of the mask: left, top, right, bottom (exclusive).
struct TextBox {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// A typeface loaded with FreeType. A face that cannot be loaded leaves ok() false.
class Typeface {
public:
    explicit Typeface(const std::string& path);
    ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;
    bool ok() const { return face_ != nullptr; }
    const std::string& path() const { return path_; }

    // Sets UTF-8 text with its cap height about capHeight pixels, the baseline at y, starting at
    // x, each character followed by extra pixels of spacing. Returns the box of the ink (the
    // mask is unchanged and the box empty for an empty text or an unloaded face).
    TextBox Draw(InkMask& mask, const std::string& utf8, int32_t x, int32_t baseline, int32_t capHeight,
                 int32_t spacing) const;
    // The advance of the text in pixels, as Draw would set it.
    int32_t Measure(const std::string& utf8, int32_t capHeight, int32_t spacing) const;

private:
    void SetSize(int32_t capHeight) const;
    std::string path_;
    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
};

// Dot-matrix print: 5 x 7 or 7 x 9 cells, each dot a disc.
struct DotStyle {
    int32_t columns = 5;   // 5 or 7
    int32_t pitch = 4;     // pixels between dot centres
    int32_t radius = 2;    // dot radius in pixels
    int32_t gap = 2;       // blank dot columns between characters
};
// Whether the dot tables hold the character (digits, capitals, '/', '.', '-', ':', ' ').
bool HasDotGlyph(char c, int32_t columns);
TextBox DrawDots(InkMask& mask, const std::string& text, int32_t x, int32_t top, const DotStyle& style);
int32_t MeasureDots(const std::string& text, const DotStyle& style);

// Blends the mask onto paper: level paper where coverage is 0, ink where it is 255.
Canvas Compose(const InkMask& mask, uint8_t paper, uint8_t ink);

// The picture turned by degrees about its centre (bilinear, paper colour outside).
Canvas Rotate(const Canvas& in, double degrees, uint8_t paper);
// A box blur of the given radius, passes times.
void Blur(Canvas& c, int32_t radius, int32_t passes);
// Normal noise of the given deviation in grey levels.
void AddNoise(Canvas& c, Random& random, double deviation);
// Light falling off from one side: the far side darker by the given levels.
void UnevenLight(Canvas& c, int32_t levels, bool horizontal);
// Inverted print: light text on dark ground.
void Invert(Canvas& c);

// Writes an 8-bit grey BMP; false when the file cannot be written.
bool WriteBmp(const Canvas& c, const std::string& path);

}  // namespace labelgen
