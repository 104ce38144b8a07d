// Integer points and vectors in 1/32 pixel, the float point of the shape features, and the
// vector operations that finders and row analysis share.
#pragma once

#include <cstdint>

#include "geometry/FixedPoint.h"

namespace Velmora::Ocr {

// A point or vector, in 1/32 pixel unless an operation says whole pixels.
struct Point {
    int32_t x = 0;
    int32_t y = 0;

    friend constexpr bool operator==(const Point&, const Point&) = default;
    // Coordinate-wise sum and difference; they wrap rather than overflow.
    friend constexpr Point operator+(Point a, Point b) { return {AddWrap32(a.x, b.x), AddWrap32(a.y, b.y)}; }
    friend constexpr Point operator-(Point a, Point b) { return {SubWrap32(a.x, b.x), SubWrap32(a.y, b.y)}; }
};

// Whole pixels to 1/32 pixel (the coordinates times 32, wrapping) and back (divided by 32
// toward zero).
constexpr Point PixelsToFixed(Point p)
{
    return {static_cast<int32_t>(static_cast<uint32_t>(p.x) * 32u), static_cast<int32_t>(static_cast<uint32_t>(p.y) * 32u)};
}
constexpr Point FixedToPixels(Point p) { return {p.x / 32, p.y / 32}; }

// A point of two floats, in pixels.
struct PointF {
    float x = 0.0f;
    float y = 0.0f;
};

// Each coordinate replaced by FixedMul(coordinate, f).
void ScalePoint(Point& p, int32_t f);
// FixedMul(a.x, b.y) - FixedMul(a.y, b.x), each product truncated by itself.
int32_t CrossProduct(Point a, Point b);
// DivideWide(x^2 + y^2, 32).
int64_t VectorLengthSquared(Point v);
// DivideWide(|p - q|^2, 32).
int64_t PointDistanceSquared(Point p, Point q);
// max(|x|, |y|).
int32_t MaxNorm(Point v);
// The Euclidean length in 1/32 pixel, truncated.
int32_t VectorLength(Point v);
// Intersection of line a-b with line c-d; 1 (out untouched) when they are parallel.
int32_t LineIntersection(Point a, Point b, Point c, Point d, Point& out);
// v turned by whole degrees (positive turns +x toward +y).
Point RotateVector(Point v, int32_t angle);
// Per coordinate, first at t = 0 and second at t = n (t, n fixed point); 1 when n < 1.
int32_t DirectionStep(Point first, Point second, int32_t t, int32_t n, Point& out);
// The vector along v whose major coordinate has magnitude |len|; 1 and (0, 0) for v = 0.
int32_t ExtendAlongDirection(Point v, int32_t len, Point& out);
// Reverses points[0..n-1] in place.
void ReversePoints(Point* points, int32_t n);
// Clips the line through p0 and p1 to the current image; 1 when it misses the image.
int32_t ClipSegment(Point& p0, Point& p1);
// ClipSegment for two points in whole pixels.
int32_t ClipSegmentPixels(Point& p0, Point& p1);
// The angle between two vectors in degrees * 32 (0..5760); 0 when either is too short.
int32_t VectorAngle(Point a, Point b);
// True when a and b, with their orientation, differ by less than |angle| whole degrees.
bool VectorsWithinAngle(Point a, Point b, int32_t angle);
// True when p (1/32 pixel) lies inside the current image.
bool PointInImage(Point p);
// Bilinear grey value of the current image at p (1/32 pixel); 0 outside.
int32_t SampleBilinear(Point p);
// Gradient-weighted sharpened grey value 0..255 at a whole-pixel position of the current image.
int32_t EdgeContrastAt(int32_t x, int32_t y);
// True when p lies inside or on the triangle a, b, c (corners clockwise on the screen).
bool PointInTriangle(Point p, Point a, Point b, Point c);
// Pixels to 1/32 pixel, truncated toward zero.
Point PointFToFixed(PointF q);
// q turned by an angle in degrees.
PointF RotatePointF(PointF q, double degrees);

}  // namespace Velmora::Ocr
