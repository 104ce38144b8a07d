// The straight-line finder: long straight lines (table rules, frame borders, underlines) found in
// a search region before a decode, kept when they stand alone, so that character finders and
// contour tracers do not take them for characters or follow them. One process-wide instance.
#pragma once

#include <cstdint>

#include "base/OcrTimeLimit.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "geometry/Quad.h"
#include "rows/OcrLineDetector.h"

namespace Velmora::Ocr {

class OcrLineFinder {
public:
    static constexpr int32_t kMaxLines = OcrLineDetector::kMaxLines;

    OcrLineFinder();

    // Detects candidates in region (whole pixels) and validates them; 1 when the search failed
    // or the time limit (may be null) was reached.
    int32_t Run(const Quad& searchRegion, const OcrTimeLimit* limit);
    // Keeps the candidates that have no near-parallel partner (one edge of each stroke), their
    // ends stretched by 10 %.
    int32_t Validate(const OcrTimeLimit* limit);
    // True when another candidate, not the other edge of the same stroke, is parallel to
    // candidate i within 5 degrees.
    bool HasParallelLine(int32_t i) const;
    // True when candidates i and j are the two edges of one stroke.
    bool IsSameStroke(int32_t i, int32_t j) const;
    // Chooses the first validated line that the contour (whole pixels) follows without crossing
    // it, within 5 pixels; 0 when one was chosen.
    int32_t ChooseLineAlongContour(const Point* contour, int32_t n);
    // True when p (whole pixels) lies within 3 pixels of the chosen line, between its ends.
    bool IsNearChosenLine(Point p) const;
    // Moves the ends A and B (1/32 pixel) of a segment onto the found lines that cut it or lie
    // near them; 1 when A and B coincide.
    int32_t CutSegmentAtLines(Point& a, Point& b, int32_t& lineA, int32_t& lineB) const;

    OcrLineDetector detector;  // the candidates; owners set its scan-line counts and minLength
    Line lines[kMaxLines];     // validated lines
    Point lineStart[kMaxLines];  // their ends, stretched by 10 % and clipped to the image
    Point lineEnd[kMaxLines];
    int32_t count = 0;
    int32_t chosen = -1;
};

}  // namespace Velmora::Ocr
