// Quadrilaterals: character boxes, search regions and text rows.
//
// Logical corner k (k = 0..3) is the stored corner (start + k) mod 4. start is never negative in
// quads this code builds; operations that relabel a quad add to it, so it may exceed 3.
#pragma once

#include <cstdint>

#include "geometry/Point.h"

namespace Velmora::Ocr {

struct Quad {
    int32_t start;
    Point corner[4];
};

// Index into corner[] of logical corner k (any start, any k).
constexpr int32_t QuadIndex(const Quad& q, int32_t k)
{
    return static_cast<int32_t>((static_cast<uint32_t>(q.start) + static_cast<uint32_t>(k)) & 3u);
}
// Logical corner k.
constexpr const Point& QuadCorner(const Quad& q, int32_t k) { return q.corner[QuadIndex(q, k)]; }
constexpr Point& QuadCorner(Quad& q, int32_t k) { return q.corner[QuadIndex(q, k)]; }

// Corners p0..p3 in that order, start 0.
Quad QuadFromPoints(Point p0, Point p1, Point p2, Point p3);
// Axis-parallel quad (tl.x, tl.y), (br.x, tl.y), (br.x, br.y), (tl.x, br.y), start 0.
Quad QuadFromCorners(Point tl, Point br);
// Whole pixels to 1/32 pixel: logical corner k times 32 becomes stored corner k, start 0.
Quad QuadToFixed(const Quad& q);
// 1/32 pixel to whole pixels (toward zero): logical corner k becomes stored corner k, start 0.
Quad QuadToPixels(const Quad& q);
// Exchanges two quads whole.
void SwapQuads(Quad& q, Quad& r);
// Sum of the four corners, each coordinate divided by 4 toward zero.
Point QuadCentre(const Quad& q);
// Area estimate in whole pixels^2 from the stored corners; 1 when it cannot be formed.
int32_t QuadArea(const Quad& q, int32_t& area);
// True when p lies between the lines of both pairs of opposite sides.
bool PointInQuad(const Quad& q, Point p);
// PointInTriangle(p, c0, c3, c2) or PointInTriangle(p, c2, c1, c0).
bool PointInQuadCorners(Point p, Point c0, Point c1, Point c2, Point c3);
// PointInQuadCorners with the four logical corners.
bool PointInQuadByTriangles(const Quad& q, Point p);
// True when each stored corner lies inside the current image.
bool QuadInImage(const Quad& q);
// In place: logical corners 0 and 2 scaled about the centre by fEven, 1 and 3 by fOdd.
void ScaleQuadAboutCentre(Quad& q, int32_t fEven, int32_t fOdd);
// Squared distance in whole pixels^2 from p to the nearest side; 1 when a side has no length.
int32_t PointQuadDistanceSquared(const Quad& q, Point p, int32_t& distance);
// Relabels b (raises b.start by 0..3) so that its sides run the way a's do.
void AlignQuadStart(const Quad& a, Quad& b);
// Debug drawing hooks; drawing is switched off, so they have no effect.
void DrawQuad(const Quad& q);
void DrawQuadFixed(const Quad& q);

}  // namespace Velmora::Ocr
