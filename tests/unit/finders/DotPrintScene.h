// Dot-matrix print drawn in code for the dot finder tests: digits in 5 x 7 or 7 x 9 cells, each
// dot an anti-aliased disc, dark on light or light on dark, upright or turned by a few degrees.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "unit/geometry/TestImage.h"

namespace vmrtest {

struct DotPrint {
    int32_t columns = 5;  // 5 (5 x 7) or 7 (7 x 9)
    double pitch = 4.0;   // between dot centres
    double radius = 2.0;
    int32_t gap = 2;      // blank dot columns between characters
    double x = 40.0;      // left dot centre of the first character
    double y = 40.0;      // top dot centre
    double degrees = 0.0; // turned about (x, y), positive clockwise on the screen
    std::string text = "12345678";

    int32_t Rows() const { return columns == 7 ? 9 : 7; }
    double CharWidth() const { return (columns - 1) * pitch + 2 * radius; }
    double CharHeight() const { return (Rows() - 1) * pitch + 2 * radius; }
    double CharPitch() const { return (columns + gap) * pitch; }

    // Row r (top 0) of a 5 x 7 digit, bit 4 the left column.
    static int32_t Digit5x7(char c, int32_t r)
    {
        static const uint8_t kGlyphs[10][7] = {
            {14, 17, 19, 21, 25, 17, 14}, {4, 12, 4, 4, 4, 4, 14},   {14, 17, 1, 2, 4, 8, 31},
            {31, 2, 4, 2, 1, 17, 14},     {2, 6, 10, 18, 31, 2, 2},  {31, 16, 30, 1, 1, 17, 14},
            {6, 8, 16, 30, 17, 17, 14},   {31, 1, 2, 4, 8, 8, 8},    {14, 17, 17, 14, 17, 17, 14},
            {14, 17, 17, 15, 1, 2, 12},
        };
        if (c < '0' || c > '9' || r < 0 || r > 6)
            return 0;
        return kGlyphs[c - '0'][r];
    }

    // Whether the dot at column cx, row ry of the character's cell is inked.
    bool Dot(char c, int32_t cx, int32_t ry) const
    {
        if (columns == 5)
            return (Digit5x7(c, ry) >> (4 - cx)) & 1;
        // The 7 x 9 cell: the 5 x 7 glyph stretched by whole dots.
        const int32_t c5 = static_cast<int32_t>(std::lround(cx * 4.0 / 6.0));
        const int32_t r7 = static_cast<int32_t>(std::lround(ry * 6.0 / 8.0));
        return (Digit5x7(c, r7) >> (4 - c5)) & 1;
    }

    // Dot centres of the whole text, in pixels.
    std::vector<std::pair<double, double>> Centres() const
    {
        std::vector<std::pair<double, double>> out;
        const double a = degrees * 3.14159265358979 / 180.0;
        const double ca = std::cos(a), sa = std::sin(a);
        for (size_t k = 0; k < text.size(); ++k)
            for (int32_t ry = 0; ry < Rows(); ++ry)
                for (int32_t cx = 0; cx < columns; ++cx) {
                    if (!Dot(text[k], cx, ry))
                        continue;
                    const double dx = k * CharPitch() + cx * pitch, dy = ry * pitch;
                    out.emplace_back(x + dx * ca - dy * sa, y + dx * sa + dy * ca);
                }
        return out;
    }

    // The box of character k (pixels, upright print): left, top, right, bottom.
    void CharBox(int32_t k, double& l, double& t, double& r, double& b) const
    {
        l = x + k * CharPitch() - radius;
        t = y - radius;
        r = l + CharWidth();
        b = t + CharHeight();
    }
};

// The grey picture of one or more dot-print texts on paper.
struct DotScene {
    int32_t width = 420;
    int32_t height = 120;
    uint8_t paper = 215;
    uint8_t ink = 40;
    bool inverted = false;
    std::vector<DotPrint> prints;

    std::vector<uint8_t> Render() const
    {
        std::vector<float> cover(static_cast<size_t>(width) * height, 0.0f);
        for (const DotPrint& p : prints)
            for (const auto& [cx, cy] : p.Centres()) {
                const int32_t x0 = std::max(0, static_cast<int32_t>(cx - p.radius - 2));
                const int32_t x1 = std::min(width - 1, static_cast<int32_t>(cx + p.radius + 2));
                const int32_t y0 = std::max(0, static_cast<int32_t>(cy - p.radius - 2));
                const int32_t y1 = std::min(height - 1, static_cast<int32_t>(cy + p.radius + 2));
                for (int32_t yy = y0; yy <= y1; ++yy)
                    for (int32_t xx = x0; xx <= x1; ++xx) {
                        const double d = std::hypot(xx + 0.5 - cx, yy + 0.5 - cy);
                        const float c = static_cast<float>(std::clamp(p.radius + 0.5 - d, 0.0, 1.0));
                        float& v = cover[static_cast<size_t>(yy) * width + xx];
                        v = std::max(v, c);
                    }
            }
        const uint8_t ground = inverted ? ink : paper, mark = inverted ? paper : ink;
        std::vector<uint8_t> out(cover.size());
        for (size_t i = 0; i < cover.size(); ++i)
            out[i] = static_cast<uint8_t>(std::lround(ground + (mark - ground) * cover[i]));
        return out;
    }
};

// The scene bound as the current image while the object lives.
class DotImage {
public:
    explicit DotImage(const DotScene& scene)
        : pixels_(scene.Render()), width_(scene.width),
          image_(scene.width, scene.height, [this](int32_t x, int32_t y) { return pixels_[static_cast<size_t>(y) * width_ + x]; })
    {
    }

private:
    std::vector<uint8_t> pixels_;
    int32_t width_;
    TestImage image_;
};

}  // namespace vmrtest
