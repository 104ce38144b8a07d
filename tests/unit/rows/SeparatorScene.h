// Rows of characters drawn in code for the separator tests: each character is the outline of its
// box (strokes 3 pixels wide, so that a threshold grid over it sees ink and paper), marks are
// filled rectangles; either polarity.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/Quad.h"

namespace vmrtest {

struct SepRect {
    int32_t x0, y0, x1, y1;  // whole pixels, x1 and y1 exclusive
    bool Holds(int32_t x, int32_t y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

class SeparatorScene {
public:
    static constexpr uint8_t kPaper = 220;
    static constexpr uint8_t kInk = 30;
    static constexpr int32_t kTop = 10;
    static constexpr int32_t kBottom = 50;
    static constexpr int32_t kWidth = 20;

    explicit SeparatorScene(bool inverted) : inverted_(inverted) {}

    // A character box 20 x 40 pixels with its left side at x; returns its 1/32-pixel quad.
    Velmora::Ocr::Quad Char(int32_t x)
    {
        chars_.push_back({x, kTop, x + kWidth, kBottom});
        return Box(chars_.back());
    }
    // A box of the row (20 x 40 at x) holding only a mark (a hyphen boxed as a character).
    static Velmora::Ocr::Quad MarkBox(int32_t x) { return Box({x, kTop, x + kWidth, kBottom}); }
    void Mark(SepRect r) { marks_.push_back(r); }
    // The common marks, centred at x: a low dot, a raised dot, a hyphen, an underscore.
    void LowDot(int32_t cx) { Mark({cx - 2, kBottom - 6, cx + 2, kBottom - 2}); }
    void RaisedDot(int32_t cx) { Mark({cx - 2, kTop + 2, cx + 2, kTop + 6}); }
    void Hyphen(int32_t cx, int32_t half = 6) { Mark({cx - half, 27, cx + half, 33}); }
    void Underscore(int32_t cx, int32_t half = 6) { Mark({cx - half, kBottom - 4, cx + half, kBottom}); }

    uint8_t Pixel(int32_t x, int32_t y) const
    {
        bool ink = false;
        for (const SepRect& c : chars_)
            ink = ink || (c.Holds(x, y) && !SepRect{c.x0 + 3, c.y0 + 3, c.x1 - 3, c.y1 - 3}.Holds(x, y));
        for (const SepRect& m : marks_)
            ink = ink || m.Holds(x, y);
        return (ink != inverted_) ? kInk : kPaper;
    }

    static Velmora::Ocr::Quad Box(SepRect r)
    {
        using namespace Velmora::Ocr;
        return QuadToFixed(QuadFromCorners({r.x0, r.y0}, {r.x1, r.y1}));
    }

private:
    bool inverted_;
    std::vector<SepRect> chars_;
    std::vector<SepRect> marks_;
};

}  // namespace vmrtest
