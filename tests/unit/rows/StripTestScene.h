// Label scenes drawn in code for the strip tests: rows of solid-print characters (box outlines,
// bars, a middle stroke), hyphens and periods beside them, either polarity, upright or slanted.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "unit/geometry/TestImage.h"

namespace vmrtest {

struct StripScene {
    static constexpr uint8_t kPaper = 215;
    static constexpr uint8_t kInk = 35;

    int32_t width = 400;
    int32_t height = 120;
    bool inverted = false;
    // Rows of characters: the left edge of the first character, the top, the count and, per row,
    // the character size and pitch (pixels).
    struct Row {
        int32_t x = 40;
        int32_t y = 40;
        int32_t count = 8;
        int32_t charWidth = 14;
        int32_t charHeight = 26;
        int32_t pitch = 20;
        double slope = 0.0;  // vertical shift per pixel along the row
    };
    std::vector<Row> rows;
    // Extra marks: filled rectangles (x0, y0, x1, y1), exclusive ends.
    struct Mark {
        int32_t x0, y0, x1, y1;
    };
    std::vector<Mark> marks;
    // Faint marks: filled rectangles a little off the ground toward the ink (kFaint steps of the
    // ground's grey), drawn under the characters and marks.
    static constexpr int32_t kFaint = 45;
    std::vector<Mark> faint;

    // Character k of a row: alternately an outlined box ("0"), a box with a middle bar ("8") and
    // a bar with a foot ("1" as a vertical stroke with serifs), strokes of 3 pixels.
    static bool CharacterInk(int32_t k, int32_t x, int32_t y, int32_t w, int32_t h)
    {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return false;
        const int32_t s = 3;
        switch (k % 3) {
        case 0:
            return x < s || x >= w - s || y < s || y >= h - s;
        case 1:
            return x < s || x >= w - s || y < s || y >= h - s || (y >= h / 2 - 1 && y < h / 2 + 2);
        default:
            return (x >= w / 2 - 2 && x < w / 2 + 2) || y >= h - s || (y < s && x < w / 2 + 2);
        }
    }

    bool Ink(int32_t x, int32_t y) const
    {
        for (const Row& r : rows) {
            for (int32_t k = 0; k < r.count; ++k) {
                const int32_t cx = r.x + k * r.pitch;
                const int32_t cy = r.y + static_cast<int32_t>(std::lround(r.slope * (cx - r.x)));
                if (CharacterInk(k, x - cx, y - cy, r.charWidth, r.charHeight))
                    return true;
            }
        }
        for (const Mark& m : marks)
            if (x >= m.x0 && x < m.x1 && y >= m.y0 && y < m.y1)
                return true;
        return false;
    }

    bool Faint(int32_t x, int32_t y) const
    {
        for (const Mark& m : faint)
            if (x >= m.x0 && x < m.x1 && y >= m.y0 && y < m.y1)
                return true;
        return false;
    }

    uint8_t Pixel(int32_t x, int32_t y) const
    {
        if (!Ink(x, y) && Faint(x, y))
            return static_cast<uint8_t>(inverted ? kInk + kFaint : kPaper - kFaint);
        return (Ink(x, y) != inverted) ? kInk : kPaper;
    }
};

// The scene bound as the current image for the lifetime of the object.
class SceneImage {
public:
    explicit SceneImage(const StripScene& scene)
        : scene_(scene), image_(scene.width, scene.height, [this](int32_t x, int32_t y) { return scene_.Pixel(x, y); })
    {
    }

private:
    StripScene scene_;
    TestImage image_;
};

}  // namespace vmrtest
