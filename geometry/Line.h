// The straight line of the recogniser, in fixed point, either flat (y follows x) or steep
// (x follows y) so that its slope never exceeds 1.0 in magnitude:
//   kind 0: 1024 (y - ref.y) = slope (x - ref.x) / 32 + offset
//   kind 1: 1024 (x - ref.x) = slope (y - ref.y) / 32 + offset
//   kind 2: no line
// x, y and ref in 1/32 pixel; slope with 32768 = 1.0; offset in 1/32768 pixel. Operations treat
// any kind other than 0 like kind 1 unless they say otherwise.
#pragma once

#include <cstdint>

#include "geometry/Point.h"

namespace Velmora::Ocr {

struct Line {
    int32_t kind = 2;
    int32_t offset = 0;
    int32_t slope = 0;
    Point ref;

    // The line through p and q with ref (0, 0); 1 when the points coincide.
    static int32_t FromPoints(Point p, Point q, Line& out);
    // (32768, slope) for kind 0, (slope, 32768) for kind 1, (0, 0) for kind 2.
    static Point Direction(const Line& line);
    // 32768 times the axis-parallel distance of p (vertical for kind 0), signed, in 64 bits.
    static int64_t Offset(const Line& line, Point p);
    // Squared perpendicular distance of p in whole pixels^2, truncated, never negative.
    static int32_t Distance(const Line& line, Point p);
    // The sign of Offset: -1 above a flat line or left of a steep one, 1 below or right.
    static int32_t Side(const Line& line, Point p);
    // Distance of the listed point (whole pixels) whose Offset is smallest, the first on ties.
    static int32_t PointListDistance(const Line& line, const Point* points, int32_t n);
    // ((2 S + 1) / (2 n)) * 32 with S the summed Distance of the points; 0 when n < 1.
    static int32_t MeanDistance(const Point* points, const Line& line, int32_t n);
    // The intersection of a and b; 1 for parallel lines or a kind other than 0 and 1.
    static int32_t Intersect(const Line& a, const Line& b, Point& out);
    // Moves the line by d (1/32 pixel), in place.
    static void Translate(Line& line, Point d);
    // Keeps kind, slope and ref and sets offset so that the line passes through p.
    static void SetFromPoint(Line& line, Point p);
    // The line through p at right angles to line.
    static Line Perpendicular(const Line& line, Point p);
    // The ends of the line's chord across the current image; false when there is none.
    static bool ClipToImage(const Line& line, Point& a, Point& b);
    // True when p lies between lines a and b.
    static bool IsBetween(const Line& a, const Line& b, Point p);
    // True when the directions of a and b differ by less than angle degrees, either orientation.
    static bool IsNearlyParallel(const Line& a, const Line& b, int32_t angle);
    // Least-squares line through n points about ref (double-precision sums); 1 when n < 2 or
    // all points are equal.
    static int32_t FitLeastSquares(const Point* points, int32_t n, Point ref, Line& out);
    // The same fit with exact 64-bit integer sums.
    static int32_t FitIntegerSums(const Point* points, int32_t n, Point ref, Line& out);
};

}  // namespace Velmora::Ocr
