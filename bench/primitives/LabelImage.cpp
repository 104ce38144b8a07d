/*
 * Draws a grey label in memory by arithmetic alone and hands out one shared copy. Build walks the
 * pixels row by row, starts each from a bright ground, overwrites it where Stroke reports ink and
 * then adds noise. LabelPixels runs Build on first use and keeps the result, so every caller gets
 * the same buffer.
 */
#include "bench/primitives/LabelImage.h"

#include <cstddef>

namespace vmrbench {

namespace {

// Seven-segment-like glyph strokes: a character cell of 24 x 40 pixels with strokes 5 wide.
bool Stroke(int32_t code, int32_t x, int32_t y)
{
    const bool top = y < 5, middle = y >= 18 && y < 23, bottom = y >= 35;
    const bool left = x < 5, right = x >= 19;
    const bool upper = y < 20, lower = y >= 20;
    switch (code % 5) {
    case 0:  // 0
        return top || bottom || left || right;
    case 1:  // 1
        return right;
    case 2:  // 2
        return top || middle || bottom || (right && upper) || (left && lower);
    case 3:  // 3
        return top || middle || bottom || right;
    default:  // 4
        return middle || right || (left && upper);
    }
}

std::vector<uint8_t> Build()
{
    std::vector<uint8_t> px(static_cast<size_t>(kLabelWidth) * kLabelHeight);
    uint32_t seed = 12345;
    for (int32_t y = 0; y < kLabelHeight; ++y) {
        for (int32_t x = 0; x < kLabelWidth; ++x) {
            // Unsigned wraparound is intended. The seed steps once per pixel in loop order, so
            // swapping the loops would change the noise.
            seed = seed * 1664525u + 1013904223u;
            // The ground spans 175 to 175 + 39 + 19 = 233 and ink 40 to 79. With noise of -8 to 7
            // they stay apart, at 167 to 240 and 32 to 86.
            int32_t v = 175 + (x * 40) / kLabelWidth + (y * 20) / kLabelHeight;
            // Three text rows of block characters with 8-pixel gaps.
            for (int32_t row = 0; row < 3; ++row) {
                const int32_t top = 180 + row * 110, left = 60 + row * 15;
                if (y >= top && y < top + 40 && x >= left && x < left + 30 * 22) {
                    const int32_t cell = (x - left) / 30, cx = (x - left) % 30;
                    if (cx < 24 && Stroke(cell + row * 3, cx, y - top))
                        v = 40 + (y - top);
                }
            }
            v += static_cast<int32_t>(seed >> 28) - 8;
            px[static_cast<size_t>(y) * kLabelWidth + x] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
        }
    }
    return px;
}

}  // namespace

const std::vector<uint8_t>& LabelPixels()
{
    static const std::vector<uint8_t> pixels = Build();
    return pixels;
}

}  // namespace vmrbench
