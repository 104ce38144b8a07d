// Walking along a text row between its edge line and a parallel stroke of ink beyond it: the walk
// record, the cell cut at one character, and the scan-line steps that find ink-free cross segments.
#pragma once

#include <cstdint>

#include "geometry/Line.h"
#include "geometry/OcrScanLine.h"
#include "geometry/Point.h"

namespace Velmora::Ocr {

// The parameters of one walk; copied whole where a step needs a variant.
struct RowWalk {
    Line fit;            // the line the cells are closed against
    Line row;            // the row's own edge line on the same side as fit
    Point step;          // the step of the current walk
    Point search;        // across the row toward fit's side, major component = height
    int32_t height = 0;  // row height, 1/32 pixel
    int32_t stride = 0;  // step length along and across the row
    int32_t threshold = 0;
    int32_t percent = 5;
    bool dark = false;   // the ground is dark (light print)
    bool side = false;   // fit lies beyond the row's top line
    bool verify = true;

    static void Init(RowWalk& walk, const Line& fit, const Line& row, Point step, Point search,
                     int32_t height, int32_t threshold, bool dark, bool side);
    // The search vector stopped max(2 pixels, percent % of the height) short.
    static Point SearchVector(const RowWalk& walk);
};

// The cell that FindCell cuts at one character.
struct RowCell {
    Point near[2];    // left and right end of the cell's segment on the start side
    Point far[2];     // the same on fit's side
    Point corner[2];  // where the cell's sides meet fit, or the start of the ink found there
    Point edge[2];    // the far edge of that ink
    bool found[2] = {false, false};
    bool foundAgain[2] = {false, false};
    bool gapMark = false;
    bool flatMark = false;
    bool gapQuad = false;
    uint8_t gapKind = 0;
};

// The first edge that ends a run of ink along P..P + V (start point, far edge); 1 when none fits.
int32_t FindEdgeAlong(OcrScanLine& scan, Point p, Point v, int32_t threshold, bool dark, int32_t backOff,
                      Point& start, Point& farEdge);
// The ends of the scan line's first two runs that are edges (count 0..2) and its first colour.
int32_t FirstEdges(const OcrScanLine& scan, bool& firstDark, Point (&edges)[2]);
// Moves the segment P1..P2 by walk.step until it touches ink (or clears it); at most 20 steps.
int32_t WalkToEdge(const RowWalk& walk, Point& p1, Point& p2, OcrScanLine& scan, bool backUp, bool wantInk,
                   bool verify);
// Moves the segment off ink and back to the last position before ink.
int32_t CrossInk(const RowWalk& walk, Point& p1, Point& p2, OcrScanLine& scan, bool verify);
// The first cross segment beyond the cell, backward or forward along fit, that touches ink.
int32_t StepAcross(RowWalk& walk, Point& p1, Point& p2, OcrScanLine& scan, const RowCell& cell, bool back);
// Cuts the cell at the start point between ink-free cross segments and closes it against fit.
int32_t FindCell(RowCell& cell, OcrScanLine& scan, const RowWalk& walk, Point start, Point direction);
// A lies less than d from the line and on the same side as B.
bool EdgeNearLine(int32_t d, const Line& line, Point a, Point b);

}  // namespace Velmora::Ocr
