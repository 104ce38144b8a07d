// Chain-coded contours: the boundary of a traced blob as a start point and one direction code per
// unit step, with its extreme points, and its conversion to a polygon of float points.
//
// Contour points are whole pixels of the current image; centroids are in 1/32 pixel. Direction
// codes run 256 to a turn, clockwise on the screen from "up": up 0, up-right 32, right 64,
// down-right 96, down 128, down-left 160, left 192, up-left 224.
#pragma once

#include <cstdint>

#include "geometry/Quad.h"

namespace Velmora::Ocr {

struct OcrContour {
    static constexpr int32_t kMaxCodes = 700;

    int32_t pointCount = 0;
    int32_t codeCount = 0;
    uint8_t codes[kMaxCodes] = {};
    uint8_t lastCode = 0;
    uint8_t polarity = 0;
    int32_t extremeCount = 0;
    Point top, right, bottom, left;
    Point start;
    Point last;
    Point step;
    int32_t rotation = 0;     // degrees added to every code when the contour is read back
    uint8_t recordCodes = 1;  // 1: every step must be a unit step and is stored as a code
    int32_t area = 0;

    void Reset();
    int32_t AddPoint(Point point);
    void CopyFrom(const OcrContour& source);
    Point& Centroid(Point& out) const;
    int32_t BoxArea() const;
    static bool BoxesOverlap(const OcrContour& a, const OcrContour& b);
    void UpdateExtremes(Point point);
    // The box of the extreme points {left.x, top.y, right.x, bottom.y}, whole pixels, start 0.
    Quad ExtremeBox() const;
};

// Points of a contour as floats in pixels.
struct ContourPolygon {
    float points[OcrContour::kMaxCodes][2] = {};
    int32_t count = 0;
    int32_t reserved = 0;
};

int32_t StepToDirectionCode(Point step, uint8_t& code);
uint8_t RotateDirectionCode(int32_t degrees, uint8_t code);
Point DirectionCodeVector(uint8_t code);
int32_t SampleContour(const OcrContour& contour, ContourPolygon& out);

}  // namespace Velmora::Ocr
