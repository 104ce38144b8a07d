// Label pictures drawn in code for the row-analysis tests: paper with an optional light gradient,
// and ink shapes (boxes, rules and slanted bars) drawn onto it in either polarity. At() answers
// the grey value of a pixel, so a painter feeds vmrtest::TestImage directly:
//     RowPainter paint(255, 0);
//     paint.Box(10, 10, 30, 40);
//     vmrtest::TestImage image(200, 100, paint.Shader());
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "geometry/Quad.h"

namespace vmrtest {

class RowPainter {
public:
    RowPainter(uint8_t paper, uint8_t ink) : paper_(paper), ink_(ink) {}

    // Light that falls off to the right: the paper and the ink lose `perHundred` grey levels per
    // 100 pixels of x (clamped to 0..255).
    RowPainter& Gradient(int32_t perHundred)
    {
        gradient_ = perHundred;
        return *this;
    }
    // A filled axis-parallel box, corners included.
    RowPainter& Box(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        shapes_.push_back({x0, y0, x1, y1, 0, 0});
        return *this;
    }
    // A bar from (x0, y0) to (x1, y1) of the given thickness across it, |dy| <= |dx|: the pixels
    // whose y lies in [yc, yc + thickness) with yc the bar's centre line at x, rounded down.
    RowPainter& FlatBar(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t thickness)
    {
        shapes_.push_back({x0, y0, x1, y1, thickness, 1});
        return *this;
    }
    // The same for a steep bar (|dx| <= |dy|), thickness along x.
    RowPainter& SteepBar(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t thickness)
    {
        shapes_.push_back({x0, y0, x1, y1, thickness, 2});
        return *this;
    }

    bool IsInk(int32_t x, int32_t y) const
    {
        for (const Shape& s : shapes_)
            if (s.Holds(x, y))
                return true;
        return false;
    }
    uint8_t At(int32_t x, int32_t y) const
    {
        int32_t v = IsInk(x, y) ? ink_ : paper_;
        v -= gradient_ * x / 100;
        return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
    std::function<uint8_t(int32_t, int32_t)> Shader() const
    {
        return [this](int32_t x, int32_t y) { return At(x, y); };
    }

private:
    struct Shape {
        int32_t x0, y0, x1, y1, thickness, kind;  // kind 0 box, 1 flat bar, 2 steep bar
        bool Holds(int32_t x, int32_t y) const
        {
            if (kind == 0)
                return x >= x0 && x <= x1 && y >= y0 && y <= y1;
            if (kind == 1) {
                if (x < x0 || x > x1 || x1 == x0)
                    return false;
                const int64_t c = y0 + FloorDiv(int64_t{y1 - y0} * (x - x0), x1 - x0);
                return y >= c && y < c + thickness;
            }
            if (y < y0 || y > y1 || y1 == y0)
                return false;
            const int64_t c = x0 + FloorDiv(int64_t{x1 - x0} * (y - y0), y1 - y0);
            return x >= c && x < c + thickness;
        }
        static int64_t FloorDiv(int64_t a, int64_t b)
        {
            const int64_t q = a / b;
            return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
        }
    };

    uint8_t paper_, ink_;
    int32_t gradient_ = 0;
    std::vector<Shape> shapes_;
};

// A box in whole pixels as the 1/32-pixel character quad of a row (corner 0 top left, clockwise).
inline Velmora::Ocr::Quad CharBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    using namespace Velmora::Ocr;
    return QuadToFixed(QuadFromCorners(Point{x0, y0}, Point{x1, y1}));
}

}  // namespace vmrtest

namespace Velmora::Ocr {

// Points and quads in test messages.
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const Quad& q, std::ostream* os)
{
    *os << "{start " << q.start;
    for (const Point& p : q.corner)
        *os << " (" << p.x << ", " << p.y << ")";
    *os << "}";
}

}  // namespace Velmora::Ocr
