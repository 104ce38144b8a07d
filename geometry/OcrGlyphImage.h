// A small two-level picture of one character (16 x 24 cells inside a one-cell border) and the
// shape measurements that the letter-case and look-alike rules take on it: thinning to a skeleton
// with its end, branch and crossing points, the O/Q tail test, the ink of the bottom rows, the
// pocket profile and the labelling of connected pieces.
//
// Coordinates are whole cells: x the column (0 at the left), y the row (0 at the top, downwards).
// A cell is ink when its value is not 0.
#pragma once

#include <cstdint>

#include "geometry/Point.h"

namespace Velmora::Ocr {

// Up to five skeleton cells of one kind.
struct GlyphFeaturePoints {
    static constexpr int32_t kCapacity = 5;
    Point points[kCapacity] = {};
    int32_t count = 0;
};

// Ink counts of the three lowest interior rows in n column slices (n = 1..8).
struct BottomInkCounts {
    int32_t n = 0;
    int32_t counts[8] = {};
};

struct OcrGlyphImage {
    static constexpr int32_t kWidth = 18;
    static constexpr int32_t kHeight = 26;
    static constexpr int32_t kMargin = 1;
    static constexpr int32_t kSize = kWidth * kHeight;
    static constexpr int32_t kInnerWidth = kWidth - 2 * kMargin;    // 16
    static constexpr int32_t kInnerHeight = kHeight - 2 * kMargin;  // 24

    int32_t passCount = 0;
    GlyphFeaturePoints endPoints;
    GlyphFeaturePoints branchPoints;
    GlyphFeaturePoints crossPoints;
    uint8_t pixels[kSize] = {};  // the picture, row after row; 0 background, 1 ink
    uint8_t work[kSize] = {};    // the thinning's current pass, and the label image of Prepare
    int32_t width = kWidth;      // also the row stride of both buffers
    int32_t height = kHeight;
    int32_t margin = kMargin;
    int32_t size = kSize;
    int32_t labelCount = 0;

    int32_t Thin();
    int32_t FindFeaturePoints(const uint8_t* buffer);
    static int32_t AddFeaturePoint(GlyphFeaturePoints& list, Point cell);
    static bool IsNearListedPoint(const GlyphFeaturePoints& list, Point cell);
    int32_t ReadRing(uint8_t* out, int32_t capacity, const uint8_t* buffer, int32_t x, int32_t y,
                     int32_t n) const;

    bool MeasureStrokes() const;
    BottomInkCounts& CountBottomInk(BottomInkCounts& out, int32_t n) const;
    int32_t AnalyseShape(int32_t mode, uint8_t* out, int32_t capacity, int32_t row) const;
    void MarkBackgroundRun(uint8_t* marks, int32_t column, int32_t row) const;

    int32_t Prepare(const uint8_t* source, int32_t w, int32_t h);
    void TraceLabel(int32_t direction, uint8_t* labels, const uint8_t* source, int32_t x, int32_t y,
                    uint8_t label) const;
};

}  // namespace Velmora::Ocr
