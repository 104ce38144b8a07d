// Label scenes drawn in code for the row checks: ink rectangles in scene coordinates (pixels),
// turned by a small angle about the origin, rendered as the current image in either polarity.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "chars/OcrCharRow.h"
#include "geometry/Quad.h"
#include "unit/geometry/TestImage.h"

namespace vmrtest {

class RowScene {
public:
    struct Rect {
        double u0, v0, u1, v1;
    };

    double angle = 0.0;  // degrees; positive turns +u toward +v (down to the right)
    uint8_t ink = 20;
    uint8_t ground = 235;
    int32_t ripple = 0;  // a small fixed pattern of grey levels, 0..ripple, added to the ground

    void Bar(double u0, double v0, double u1, double v1) { rects_.push_back({u0, v0, u1, v1}); }
    // A character drawn as a rectangular ring with strokes of the given width.
    void Ring(double u, double v, double w, double h, double stroke = 3)
    {
        Bar(u, v, u + w, v + stroke);
        Bar(u, v + h - stroke, u + w, v + h);
        Bar(u, v, u + stroke, v + h);
        Bar(u + w - stroke, v, u + w, v + h);
    }
    void Invert() { std::swap(ink, ground); }

    // Scene point to image point in 1/32 pixel.
    Velmora::Ocr::Point ToImage(double u, double v) const
    {
        const double a = angle * 3.14159265358979323846 / 180.0;
        const double x = u * std::cos(a) - v * std::sin(a);
        const double y = u * std::sin(a) + v * std::cos(a);
        return {static_cast<int32_t>(std::lround(x * 32.0)), static_cast<int32_t>(std::lround(y * 32.0))};
    }
    // The box u0..u1 x v0..v1 as an image quad, corners top left, top right, bottom right, bottom left.
    Velmora::Ocr::Quad Box(double u0, double v0, double u1, double v1) const
    {
        return Velmora::Ocr::QuadFromPoints(ToImage(u0, v0), ToImage(u1, v0), ToImage(u1, v1), ToImage(u0, v1));
    }

    bool InkAt(double u, double v) const
    {
        for (const Rect& r : rects_)
            if (u >= r.u0 && u < r.u1 && v >= r.v0 && v < r.v1)
                return true;
        return false;
    }

    // Renders width x height pixels, each by the scene point under its centre, as the current image.
    std::unique_ptr<TestImage> Render(int32_t width, int32_t height) const
    {
        const double a = angle * 3.14159265358979323846 / 180.0;
        const double c = std::cos(a), s = std::sin(a);
        return std::make_unique<TestImage>(width, height, [this, c, s](int32_t x, int32_t y) {
            const double px = x + 0.5, py = y + 0.5;
            if (InkAt(px * c + py * s, -px * s + py * c))
                return ink;
            const int32_t v = ground + (ripple > 0 ? (x * 7 + y * 3) % (ripple + 1) : 0);
            return static_cast<uint8_t>(v > 255 ? 255 : v);
        });
    }

private:
    std::vector<Rect> rects_;
};

// A row of the given quads.
inline void FillRow(Velmora::Ocr::OcrCharRow& row, const std::vector<Velmora::Ocr::Quad>& quads)
{
    row.Clear();
    for (const Velmora::Ocr::Quad& q : quads)
        row.Append(q);
}

}  // namespace vmrtest
