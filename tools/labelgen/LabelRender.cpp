/*
 * Draws text into an ink coverage mask, blends the mask into a grey picture, degrades that picture
 * and writes it as a bitmap. Outline text goes through FreeType and dot text through a built-in
 * glyph table, but both end in InkMask::Add and return the box of the pixels they inked. Compose
 * turns the finished mask into a Canvas, and the effects then change the canvas in place or, for
 * Rotate, return a new one. Callers share a Random by reference, so the order in which they draw
 * from it is part of the result.
 */
#include "tools/labelgen/LabelRender.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/BitmapImage.h"

namespace labelgen {

// The state steps by a fixed odd constant with wrap-around, so it passes through all 2^64 values
// before repeating; the shifts and multiplications only scramble what is returned. An extra call
// anywhere shifts every later value of the same seed.
uint64_t Random::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int32_t Random::Between(int32_t lo, int32_t hi) {
    // The span is taken in 64 bits because hi - lo + 1 can exceed int32_t. Between(24, 34) has
    // span 11 and yields 24 plus a remainder of 0 to 10. lo must not exceed hi: with hi = lo - 1
    // the span is 0 and the remainder undefined.
    const uint64_t span = uint64_t(int64_t(hi) - lo + 1);
    return int32_t(int64_t(lo) + int64_t(Next() % span));
}

double Random::Unit() { return double(Next() >> 11) / 9007199254740992.0; }

// Twelve uniforms have mean 6 and variance 12 x 1/12 = 1, so taking off 6 centres the sum. The
// result stays within -6 to 6, and each call uses twelve values of the stream.
double Random::Normal() {
    double s = 0;
    for (int i = 0; i < 12; ++i) s += Unit();
    return s - 6.0;
}

// Ink outside the mask is dropped, so text may run over an edge. Inside, coverage adds up and
// stops at 255, so overlapping dots or glyphs do not wrap: 200 plus 100 gives 255.
void InkMask::Add(int32_t x, int32_t y, uint8_t c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t& v = coverage[size_t(y) * size_t(width) + size_t(x)];
    v = uint8_t(std::min(255, int(v) + int(c)));
}

namespace {

// Next code point of UTF-8 text (malformed bytes are taken as they stand).
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    // The lead byte tells how many bytes follow and how many of its own bits count. E5 B9 B4 gives
    // 5, then 0x179, then 0x5E74. At least one byte is consumed per call, which ends the callers'
    // loops.
    const auto b = uint8_t(s[i++]);
    int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    uint32_t cp = more == 0 ? b : more == 1 ? (b & 0x1Fu) : more == 2 ? (b & 0x0Fu) : (b & 0x07u);
    while (more-- > 0 && i < s.size()) cp = (cp << 6) | (uint8_t(s[i++]) & 0x3Fu);
    return cp;
}

FT_Face Face(void* f) { return static_cast<FT_Face>(f); }

}  // namespace

Typeface::Typeface(const std::string& path) : path_(path) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return;
    // Stored before the face is opened, so the destructor releases the library even when the face
    // fails to load.
    library_ = lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) return;
    face_ = face;
}

Typeface::~Typeface() {
    // The face has to go first: FT_Done_FreeType also discards the faces of its library, which
    // would leave face_ dangling.
    if (face_ != nullptr) FT_Done_Face(Face(face_));
    if (library_ != nullptr) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// Sizes the face so that a capital 'H' is about capHeight pixels tall.
void Typeface::SetSize(int32_t capHeight) const {
    FT_Face face = Face(face_);
    // A first size with the em at capHeight serves to measure 'H'; the second scales by the ratio
    // found. With capHeight 28 and an 'H' of 20 pixels (1280 in 26.6 units), px is (50176 + 640) /
    // 1280 = 39. A face without a usable 'H' keeps the first size.
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(capHeight));
    const FT_UInt h = FT_Get_Char_Index(face, 'H');
    if (h == 0 || FT_Load_Glyph(face, h, FT_LOAD_DEFAULT) != 0) return;
    const FT_Pos measured = face->glyph->metrics.height;  // 26.6
    if (measured <= 0) return;
    const int64_t px = (int64_t(capHeight) * capHeight * 64 + measured / 2) / measured;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::max<int64_t>(4, px)));
}

TextBox Typeface::Draw(InkMask& mask, const std::string& utf8, int32_t x, int32_t baseline, int32_t capHeight,
                       int32_t spacing) const {
    TextBox box{x, baseline, x, baseline};
    if (face_ == nullptr || utf8.empty()) return box;
    SetSize(capHeight);
    FT_Face face = Face(face_);
    bool any = false;
    int32_t pen = x;
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = NextCodePoint(utf8, i);
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& bm = g->bitmap;
        const int32_t left = pen + g->bitmap_left;
        const int32_t top = baseline - g->bitmap_top;
        for (uint32_t r = 0; r < bm.rows; ++r) {
            for (uint32_t c = 0; c < bm.width; ++c) {
                const uint8_t v = bm.buffer[size_t(r) * size_t(std::abs(bm.pitch)) + c];
                if (v == 0) continue;
                mask.Add(left + int32_t(c), top + int32_t(r), v);
                // The box grows over inked pixels only, not over advances, and it also counts ink
                // that Add dropped beyond the mask's edge.
                const int32_t px = left + int32_t(c), py = top + int32_t(r);
                if (!any) {
                    box = {px, py, px + 1, py + 1};
                    any = true;
                } else {
                    box.left = std::min(box.left, px);
                    box.top = std::min(box.top, py);
                    box.right = std::max(box.right, px + 1);
                    box.bottom = std::max(box.bottom, py + 1);
                }
            }
        }
        // Advances are in 1/64 pixel and are rounded one by one: 1083 becomes (1083 + 32) >> 6 =
        // 17. Measure rounds the same way. Spacing also follows the last character.
        pen += int32_t((g->advance.x + 32) >> 6) + spacing;
    }
    return box;
}

int32_t Typeface::Measure(const std::string& utf8, int32_t capHeight, int32_t spacing) const {
    if (face_ == nullptr) return 0;
    SetSize(capHeight);
    FT_Face face = Face(face_);
    int32_t pen = 0;
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = NextCodePoint(utf8, i);
        if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT) != 0) continue;
        pen += int32_t((face->glyph->advance.x + 32) >> 6) + spacing;
    }
    return pen;
}

namespace {

// 5 x 7 dot glyphs, top row first, bit 4 the left column.
struct DotGlyph {
    char c;
    uint8_t rows[7];
};
constexpr DotGlyph kDots5x7[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {' ', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
};

const DotGlyph* FindDot(char c) {
    for (const DotGlyph& g : kDots5x7)
        if (g.c == c) return &g;
    return nullptr;
}

// Whether dot (col, row) of the glyph is set, in a 5 x 7 or 7 x 9 cell. The 7 x 9 cells widen
// the 5 x 7 design by doubling its second and fourth columns and its second and sixth rows.
bool DotAt(const DotGlyph& g, int32_t columns, int32_t col, int32_t row) {
    if (columns == 5) return (g.rows[row] >> (4 - col)) & 1;
    // Maps each cell column and row back to the one it copies: column 5 of 7 reads design column
    // 3, and row 7 of 9 reads design row 5.
    static constexpr int32_t kCol[7] = {0, 1, 1, 2, 3, 3, 4};
    static constexpr int32_t kRow[9] = {0, 1, 1, 2, 3, 4, 5, 5, 6};
    return (g.rows[kRow[row]] >> (4 - kCol[col])) & 1;
}

}  // namespace

bool HasDotGlyph(char c, int32_t columns) { return (columns == 5 || columns == 7) && FindDot(c) != nullptr; }

int32_t MeasureDots(const std::string& text, const DotStyle& style) {
    // The gap after the last character is included: ten characters of 5 columns with gap 2 and
    // pitch 5 take 10 x 7 x 5 = 350 pixels.
    return int32_t(text.size()) * (style.columns + style.gap) * style.pitch;
}

TextBox DrawDots(InkMask& mask, const std::string& text, int32_t x, int32_t top, const DotStyle& style) {
    const int32_t rows = style.columns == 5 ? 7 : 9;
    TextBox box{x, top, x, top};
    bool any = false;
    const int32_t r = style.radius;
    for (size_t i = 0; i < text.size(); ++i) {
        const DotGlyph* g = FindDot(text[i]);
        // The position comes from the index, so a character without a glyph leaves its cell blank
        // instead of pulling the rest to the left.
        const int32_t cellLeft = x + int32_t(i) * (style.columns + style.gap) * style.pitch;
        if (g == nullptr) continue;
        for (int32_t row = 0; row < rows; ++row) {
            for (int32_t col = 0; col < style.columns; ++col) {
                if (!DotAt(*g, style.columns, col, row)) continue;
                const int32_t cx = cellLeft + col * style.pitch + style.pitch / 2;
                const int32_t cy = top + row * style.pitch + style.pitch / 2;
                // A disc with a soft rim: coverage by 4 x 4 subsamples of each pixel.
                for (int32_t py = cy - r - 1; py <= cy + r + 1; ++py) {
                    for (int32_t px = cx - r - 1; px <= cx + r + 1; ++px) {
                        int32_t inside = 0;
                        for (int32_t sy = 0; sy < 4; ++sy)
                            for (int32_t sx = 0; sx < 4; ++sx) {
                                // The samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel and the
                                // disc is centred on the middle of pixel (cx, cy), which makes the
                                // dot symmetrical.
                                const double dx = px + (sx + 0.5) / 4.0 - (cx + 0.5);
                                const double dy = py + (sy + 0.5) / 4.0 - (cy + 0.5);
                                if (dx * dx + dy * dy <= double(r) * r) ++inside;
                            }
                        if (inside == 0) continue;
                        mask.Add(px, py, uint8_t(inside * 255 / 16));
                        if (!any) {
                            box = {px, py, px + 1, py + 1};
                            any = true;
                        } else {
                            box.left = std::min(box.left, px);
                            box.top = std::min(box.top, py);
                            box.right = std::max(box.right, px + 1);
                            box.bottom = std::max(box.bottom, py + 1);
                        }
                    }
                }
            }
        }
    }
    return box;
}

Canvas Compose(const InkMask& mask, uint8_t paper, uint8_t ink) {
    Canvas c(mask.width, mask.height, paper);
    for (size_t i = 0; i < c.pixels.size(); ++i) {
        const int32_t a = mask.coverage[i];
        // Adding 127 rounds to the nearest level. Paper 225, ink 30 and coverage 128 give (28575 +
        // 3840 + 127) / 255 = 127; coverage 0 and 255 give paper and ink exactly.
        c.pixels[i] = uint8_t((int32_t(paper) * (255 - a) + int32_t(ink) * a + 127) / 255);
    }
    return c;
}

// Walks the output and looks up the source, so no pixel is left unfilled. The size stays the same,
// so what turns past the edges is lost. Positive degrees turn clockwise as seen, since y runs
// down: at 90 the point right of the centre lands below it.
Canvas Rotate(const Canvas& in, double degrees, uint8_t paper) {
    Canvas out(in.width, in.height, paper);
    const double a = degrees * 3.14159265358979323846 / 180.0;
    const double cs = std::cos(a), sn = std::sin(a);
    const double cx = (in.width - 1) / 2.0, cy = (in.height - 1) / 2.0;
    for (int32_t y = 0; y < out.height; ++y) {
        for (int32_t x = 0; x < out.width; ++x) {
            // Source point of this output pixel (the inverse turn).
            const double dx = x - cx, dy = y - cy;
            const double sx = cx + dx * cs + dy * sn;
            const double sy = cy - dx * sn + dy * cs;
            // Floor, not truncation: for -0.3 it gives -1 and a weight of 0.7, where truncation
            // would give 0 and a negative weight.
            const int32_t x0 = int32_t(std::floor(sx)), y0 = int32_t(std::floor(sy));
            const double fx = sx - x0, fy = sy - y0;
            auto get = [&](int32_t px, int32_t py) -> double {
                if (px < 0 || py < 0 || px >= in.width || py >= in.height) return paper;
                return in.At(px, py);
            };
            const double v = get(x0, y0) * (1 - fx) * (1 - fy) + get(x0 + 1, y0) * fx * (1 - fy) +
                             get(x0, y0 + 1) * (1 - fx) * fy + get(x0 + 1, y0 + 1) * fx * fy;
            out.At(x, y) = uint8_t(std::clamp(int32_t(v + 0.5), 0, 255));
        }
    }
    return out;
}

void Blur(Canvas& c, int32_t radius, int32_t passes) {
    if (radius <= 0) return;
    // Each pass averages rows into tmp and then columns of tmp back into the canvas, which equals
    // a square box apart from rounding. Without tmp a pixel would average neighbours that are
    // already blurred.
    std::vector<uint8_t> tmp(c.pixels.size());
    const int32_t n = 2 * radius + 1;
    for (int32_t p = 0; p < passes; ++p) {
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x) {
                int32_t s = 0;
                for (int32_t k = -radius; k <= radius; ++k) s += c.At(std::clamp(x + k, 0, c.width - 1), y);
                tmp[size_t(y) * size_t(c.width) + size_t(x)] = uint8_t((s + n / 2) / n);
            }
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x) {
                int32_t s = 0;
                for (int32_t k = -radius; k <= radius; ++k)
                    s += tmp[size_t(std::clamp(y + k, 0, c.height - 1)) * size_t(c.width) + size_t(x)];
                c.At(x, y) = uint8_t((s + n / 2) / n);
            }
    }
}

void AddNoise(Canvas& c, Random& random, double deviation) {
    // Clamped before narrowing, so 250 + 12 becomes 255 instead of wrapping to 6. One Normal is
    // drawn per pixel in storage order, so picture size and seed fix the pattern.
    for (uint8_t& v : c.pixels) v = uint8_t(std::clamp(int32_t(std::lround(v + random.Normal() * deviation)), 0, 255));
}

void UnevenLight(Canvas& c, int32_t levels, bool horizontal) {
    const int32_t span = horizontal ? c.width : c.height;
    for (int32_t y = 0; y < c.height; ++y)
        for (int32_t x = 0; x < c.width; ++x) {
            const int32_t t = horizontal ? x : y;
            // The drop grows linearly to the full levels at the last column or row: 60 levels over
            // 838 pixels take off 29 at position 418 and 60 at 837. A span of one pixel would
            // divide by zero, so it gets no drop.
            const int32_t drop = span > 1 ? levels * t / (span - 1) : 0;
            c.At(x, y) = uint8_t(std::clamp(int32_t(c.At(x, y)) - drop, 0, 255));
        }
}

void Invert(Canvas& c) {
    for (uint8_t& v : c.pixels) v = uint8_t(255 - v);
}

bool WriteBmp(const Canvas& c, const std::string& path) {
    Velmora::BitmapImage image;
    image.bfType = 0x4D42;
    image.biSize = 40;
    image.biWidth = c.width;
    image.biHeight = c.height;
    image.biPlanes = 1;
    image.biBitCount = 8;
    // Bitmap rows are padded to a multiple of four bytes: 838 becomes 840.
    const uint32_t row = (uint32_t(c.width) + 3u) & ~3u;
    image.biSizeImage = row * uint32_t(c.height);
    // Headers of 14 and 40 bytes, then 256 palette entries of 4 bytes each.
    image.bfOffBits = 54 + 1024;
    image.bfSize = image.bfOffBits + image.biSizeImage;
    image.biXPelsPerMeter = 3780;
    image.biYPelsPerMeter = 3780;
    image.pixels = c.pixels;
    return Velmora::SaveBitmapFile(image, path.c_str()) == 0;
}

}  // namespace labelgen
