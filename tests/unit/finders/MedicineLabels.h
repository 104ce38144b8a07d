// Medicine-label cells drawn in code for the medicine finder's tests: blocky digits (5 x 7 cells)
// placed one by one at a chosen pitch, and dot-matrix digits of round-ish square dots.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "geometry/Quad.h"
#include "unit/finders/OutlineFinderLabels.h"

namespace vmrtest {

// Digits of 5 x 7 cells of `cell` pixels, the first with its top-left corner at (x0, y0), one
// every `pitch` pixels. Answers each digit's ink box (1/32 pixel).
inline std::vector<Velmora::Ocr::Quad> DrawDigits(Label& label, const std::string& text, int32_t x0, int32_t y0,
                                                  int32_t cell, int32_t pitch)
{
    std::vector<Velmora::Ocr::Quad> boxes;
    for (size_t i = 0; i < text.size(); ++i)
        boxes.push_back(label.Text(text.substr(i, 1), x0 + static_cast<int32_t>(i) * pitch, y0, cell, 0.0)[0]);
    return boxes;
}

// The label's pixels with a small fixed pattern of grey levels (0..ripple) added to the ground and
// taken off the ink, as print and paper give, so that grey histograms have a spread.
inline std::function<uint8_t(int32_t, int32_t)> Rippled(const Label& label, int32_t ripple)
{
    const auto plain = label.Pixel();
    return [plain, ripple](int32_t x, int32_t y) {
        const int32_t v = plain(x, y);
        const int32_t r = (x * 7 + y * 3) % (ripple + 1);
        return static_cast<uint8_t>(v > 128 ? v + r > 255 ? 255 : v + r : v - r < 0 ? 0 : v - r);
    };
}

// A box (1/32 pixel) grown by m pixels on every side.
inline Velmora::Ocr::Quad Grown(const Velmora::Ocr::Quad& q, int32_t m)
{
    const Velmora::Ocr::Quad p = Velmora::Ocr::QuadToPixels(q);
    return Velmora::Ocr::QuadToFixed(Velmora::Ocr::QuadFromCorners({p.corner[0].x - m, p.corner[0].y - m},
                                                                   {p.corner[2].x + m, p.corner[2].y + m}));
}

// A box from pixel corners (inclusive), in 1/32 pixel.
inline Velmora::Ocr::Quad BoxPx(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return Velmora::Ocr::QuadToFixed(Velmora::Ocr::QuadFromCorners({x0, y0}, {x1, y1}));
}

// The 5 x 7 dot pattern of a digit as dots of dx x dy pixels every stepX, stepY pixels, top-left
// dot at (x0, y0); dots as large as their steps make a solid blocky digit.
inline void DrawDotDigit(Label& label, char digit, int32_t x0, int32_t y0, int32_t dx, int32_t dy, int32_t stepX,
                         int32_t stepY)
{
    static const char* const kDots[10][7] = {
        {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},
        {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},
        {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},
        {"####.", "....#", "....#", ".###.", "....#", "....#", "####."},
        {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},
        {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."},
        {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."},
        {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."},
        {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},
        {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."},
    };
    for (int32_t r = 0; r < 7; ++r)
        for (int32_t c = 0; c < 5; ++c)
            if (kDots[digit - '0'][r][c] == '#')
                label.Box(x0 + c * stepX, y0 + r * stepY, dx, dy);
}

inline void DrawDotDigit(Label& label, char digit, int32_t x0, int32_t y0, int32_t d, int32_t step)
{
    DrawDotDigit(label, digit, x0, y0, d, d, step, step);
}

}  // namespace vmrtest
