// Bringing the character boxes of a row to common top and bottom lines: from the boxes alone
// (Resegment: a line through the tall characters' edge midpoints, short boxes stretched to it), or
// from the image (Refine: edge points sampled outward at the boundaries between characters, a line
// fitted through them, every box's edge moved onto it).
#pragma once

#include <cstdint>

#include "chars/OcrCharRow.h"
#include "geometry/Line.h"
#include "geometry/OcrScanLine.h"
#include "geometry/Point.h"
#include "geometry/Profile.h"
#include "geometry/Quad.h"

namespace Velmora::Ocr {

// Character-row operations (they read and change the row's boxes only).

// The top pass, then the bottom pass over n quads; 1 as soon as one fails, n <= 0 fails, n = 1
// does nothing.
int32_t Resegment(Quad* quads, int32_t n);
// One edge (top 1, bottom 0): the boxes that stop clearly short of the line through the tall
// characters' edge midpoints are stretched to it; 1 when no line or a stretch fails.
int32_t ResegmentPass(Quad* quads, int32_t n, uint8_t top);
// Moves one edge of every box of the row (top 1, bottom 0) onto the line through the edge points
// sampled outward at the character boundaries near the guide line; scan is the caller's scan
// line. 0 when done or nothing to do, 1 when a boundary or the move fails (the row partly moved).
int32_t Refine(OcrCharRow& row, OcrScanLine& scan, const Line& guide, uint8_t polarity, uint8_t top);
// The top and bottom points of boundary k (0..count) of the row: before the first character,
// between characters k - 1 and k, after the last.
void BoundaryPoints(const OcrCharRow& row, int32_t k, Point& top, Point& bottom);
// Moves one edge of every box onto L between its boundary lines (count + 1 of them); 1 when a
// line cannot be formed.
int32_t MoveEdgeToLine(OcrCharRow& row, const Line& L, const Line* boundaries, uint8_t top);

// The helpers.

// A least-squares line through at most 50 points, refitted without the farthest point; kind 2
// when none can be fitted.
void FitEdgeLine(Line& out, const Point* points, int32_t n);
// The mean of the squared left sides, (dx^2 + dy^2) / 32, over n quads; 0 for n = 0.
void MeanSquaredSideLength(int32_t& out, const Quad* quads, int32_t n);
// Stretches each quad whose edge midpoint lies more than an eighth of the height inside L onto
// L; 1 when L is no line or a stretch fails.
int32_t ExtendShortQuadsToLine(Quad* quads, const Line& L, int32_t n, uint8_t top);
// The quad's top (or bottom) corners moved to where its sides cross L; 1 when that fails.
int32_t ExtendQuadToLine(Quad& q, const Line& L, uint8_t top);
// The point 2 pixels outside the quad beyond its first (last) corner on the chosen edge.
Point OuterPointBefore(const Quad& q, uint8_t top);
Point OuterPointAfter(const Quad& q, uint8_t top);
// The edge, of the polarity's direction, on the segment from m toward E that lies nearest the
// crossing point X (and not 2 pixels or more farther from m than X); 1 when there is none.
int32_t FindBoundaryEdge(OcrScanLine& scan, Point X, Point E, Point m, uint8_t polarity, Point& out);

}  // namespace Velmora::Ocr
