// Label images drawn in code for the outline finder's tests and benchmark: filled boxes and
// blocky digits (5 x 7 cells, strokes one cell wide, no diagonal strokes), upright or tilted, in
// either polarity.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "geometry/Quad.h"

namespace vmrtest {

class Label {
public:
    static constexpr uint8_t kInkDark = 35;
    static constexpr uint8_t kGround = 215;

    Label(int32_t w, int32_t h, bool lightPrint)
        : width(w), height(h), light(lightPrint), ink_(static_cast<size_t>(w) * h, 0)
    {
    }

    void Set(int32_t x, int32_t y)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            ink_[static_cast<size_t>(y) * width + x] = 1;
    }

    void Box(int32_t x0, int32_t y0, int32_t w, int32_t h)
    {
        for (int32_t y = y0; y < y0 + h; ++y)
            for (int32_t x = x0; x < x0 + w; ++x)
                Set(x, y);
    }

    // n boxes of w x h side by side from (x0, y0), pitch pixels apart.
    void BoxRow(int32_t n, int32_t x0, int32_t y0, int32_t w, int32_t h, int32_t pitch)
    {
        for (int32_t i = 0; i < n; ++i)
            Box(x0 + i * pitch, y0, w, h);
    }

    // Draws text (digits) with its top-left corner at (x0, y0), cells of cell pixels, the row
    // turned by degrees about that corner (positive turns +x toward +y). Answers each
    // character's ink box in 1/32 pixel.
    std::vector<Velmora::Ocr::Quad> Text(const std::string& text, int32_t x0, int32_t y0, int32_t cell,
                                         double degrees)
    {
        const double a = degrees * 3.14159265358979323846 / 180.0;
        const double c = std::cos(a), s = std::sin(a);
        const int32_t n = static_cast<int32_t>(text.size());
        std::vector<int32_t> minX(n, width), minY(n, height), maxX(n, -1), maxY(n, -1);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const double dx = x + 0.5 - x0, dy = y + 0.5 - y0;
                const double u = c * dx + s * dy, v = -s * dx + c * dy;
                if (u < 0 || v < 0)
                    continue;
                const int32_t cu = static_cast<int32_t>(u / cell), cv = static_cast<int32_t>(v / cell);
                const int32_t k = cu / 6, col = cu % 6;
                if (k >= n || col >= 5 || cv >= 7 || !GlyphCell(text[k], col, cv))
                    continue;
                Set(x, y);
                minX[k] = x < minX[k] ? x : minX[k];
                minY[k] = y < minY[k] ? y : minY[k];
                maxX[k] = x > maxX[k] ? x : maxX[k];
                maxY[k] = y > maxY[k] ? y : maxY[k];
            }
        }
        std::vector<Velmora::Ocr::Quad> boxes;
        for (int32_t k = 0; k < n; ++k)
            boxes.push_back(Velmora::Ocr::QuadToFixed(Velmora::Ocr::QuadFromCorners({minX[k], minY[k]}, {maxX[k], maxY[k]})));
        return boxes;
    }

    // Ink at random with the given density (a fixed generator, so every run draws the same).
    void Noise(uint32_t seed, double density)
    {
        uint32_t state = seed;
        for (size_t i = 0; i < ink_.size(); ++i) {
            state = state * 1664525u + 1013904223u;
            if ((state >> 8) % 1000 < static_cast<uint32_t>(density * 1000))
                ink_[i] = 1;
        }
    }

    std::function<uint8_t(int32_t, int32_t)> Pixel() const
    {
        return [this](int32_t x, int32_t y) {
            const bool on = ink_[static_cast<size_t>(y) * width + x] != 0;
            return on != light ? kInkDark : kGround;
        };
    }

    int32_t width;
    int32_t height;
    bool light;

    // Draws a date's groups of digits level from (x0, y0), three cells apart, with a square period
    // at the foot of each gap when periods is set; adds the digits to codes and answers the boxes.
    std::vector<Velmora::Ocr::Quad> DateGroups(const std::vector<std::string>& groups, int32_t x0, int32_t y0,
                                               int32_t cell, bool periods, std::string& codes)
    {
        std::vector<Velmora::Ocr::Quad> boxes;
        int32_t x = x0;
        for (size_t g = 0; g < groups.size(); ++g) {
            const std::vector<Velmora::Ocr::Quad> drawn = Text(groups[g], x, y0, cell, 0.0);
            boxes.insert(boxes.end(), drawn.begin(), drawn.end());
            codes += groups[g];
            x += static_cast<int32_t>(groups[g].size()) * 6 * cell;
            if (periods && g + 1 < groups.size())
                Box(x, y0 + 6 * cell, cell, cell);
            x += 3 * cell;
        }
        return boxes;
    }

private:
    static bool GlyphCell(char ch, int32_t col, int32_t row)
    {
        static const char* const kDigits[10][7] = {
            {"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#####"},
            {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},
            {"#####", "....#", "....#", "#####", "#....", "#....", "#####"},
            {"#####", "....#", "....#", ".####", "....#", "....#", "#####"},
            {"#...#", "#...#", "#...#", "#####", "....#", "....#", "....#"},
            {"#####", "#....", "#....", "#####", "....#", "....#", "#####"},
            {"#####", "#....", "#....", "#####", "#...#", "#...#", "#####"},
            {"#####", "....#", "....#", "....#", "....#", "....#", "....#"},
            {"#####", "#...#", "#...#", "#####", "#...#", "#...#", "#####"},
            {"#####", "#...#", "#...#", "#####", "....#", "....#", "#####"},
        };
        if (ch < '0' || ch > '9')
            return false;
        return kDigits[ch - '0'][row][col] == '#';
    }

    std::vector<uint8_t> ink_;
};

}  // namespace vmrtest
