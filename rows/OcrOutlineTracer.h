// The outline tracer: follows the boundary of one blob of ink in the current image pixel by pixel,
// from a boundary pixel and a first heading, and records the pixels it walks on. A trace succeeds
// when the walk comes back to its start having circled the blob clockwise on the screen.
//
// With lineMode set, a walk that reaches the straight line chosen by the shared line finder stops
// there and the trace goes on from its start the other way, so that a character touching a ruled
// line is cut off along the line.
//
// Coordinates are whole pixels of the current image (x to the right, y downwards).
#pragma once

#include <cstdint>

#include "geometry/Quad.h"

namespace Velmora::Ocr {

class OcrLineFinder;
struct FilteredImage;
struct OcrThresholdGrid;

class OcrOutlineTracer {
public:
    static constexpr int32_t kMaxPoints = 700;
    static constexpr int32_t kCheckInterval = 128;  // points between two small-area checks

    explicit OcrOutlineTracer(OcrLineFinder* lineFinder);

    void Start(const Quad& searchRegion);
    int32_t Trace(Point start, Point direction, const OcrThresholdGrid& grid, uint8_t polarity);
    int32_t Walk(Point start, Point direction, const OcrThresholdGrid& grid, uint8_t polarity);
    int32_t AddPoint(Point p);
    int32_t CloseContour();
    int32_t Area() const;
    // count 0, sinceCheck 0 and the topmost and bottommost points back to their start values.
    void ResetCounters();

    Quad region = {};
    Point top = {0, 2147483647};  // topmost of the sampled points
    Point bottom = {0, 0};        // bottommost of the sampled points
    uint8_t reversed = 0;         // 1 while the walk keeps the blob on its other side
    uint8_t closed = 0;           // 1 when the last walk came back in the expected sense
    Point points[kMaxPoints + 2] = {};  // room to repeat the first two after the last
    int32_t count = 0;
    int32_t sinceCheck = 0;
    uint8_t hitLine = 0;   // the walk stopped at the chosen straight line
    uint8_t lineMode = 0;  // stop at the chosen line and trace the other way (owner's setting)
    OcrLineFinder* lineFinder = nullptr;
    uint8_t useContrast = 0;  // compare EdgeContrastAt values instead of pixels (owner's setting)
    uint8_t timing = 0;       // step timing switch of the owner; nothing depends on it

private:
    // AddPoint in line for the walk; the small-area check stays out of line.
    int32_t Append(Point p)
    {
        if (count > 0 && count <= kMaxPoints && points[count - 1] == p)
            return 0;
        if (count < 0 || count >= kMaxPoints)
            return 1;
        if (sinceCheck >= kCheckInterval && count >= kCheckInterval && CheckSpread() != 0)
            return 1;
        points[count] = p;
        ++count;
        ++sinceCheck;
        return 0;
    }
    int32_t CheckSpread();
    template <class IsInk>
    int32_t Steps(Point s, Point d, const FilteredImage& image, const IsInk& isInk);
};

}  // namespace Velmora::Ocr
