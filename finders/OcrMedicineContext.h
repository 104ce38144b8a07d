// The geometry of the medicine finder: a search context around a seed quad, an ink test along a
// segment, a sweep that moves a segment across the image until the ink state changes, the cells
// fitted beside the seed in one direction and in both, the clean-ups of the found row and the
// vertical fit of one cell.
#pragma once

#include <cstdint>

#include "chars/OcrCharRow.h"
#include "geometry/OcrThresholdGrid.h"
#include "geometry/Point.h"
#include "geometry/Quad.h"
#include "recognition/OcrMatrixPattern.h"

namespace Velmora::Ocr {

class OcrFinderMedicine;
class OcrScanLine;

struct OcrMedicineContext {
    OcrThresholdGrid grid;
    Quad seedQuad = {};
    int32_t gap = 0;
    int32_t medianTop = 0;
    int32_t medianSide = 0;
    uint8_t gridValid = 0;
    uint8_t polarity = 0;  // 1: light print on a dark ground
};

struct OcrInkTest {
    int32_t threshold = 0;
    int32_t contrast = 0;
    uint8_t polarity = 0;
};

struct OcrSweep {
    OcrScanLine* scanLine = nullptr;
    Point step;               // the coarse step, 1/32 pixel
    int32_t maxSteps = 0;     // coarse steps taken in the unwanted state
    int32_t runLength = 1;    // positions in the wanted state that end the sweep
    uint8_t wantInk = 0;
    uint8_t keep = 0;         // stay at the last unwanted position rather than one step past it
};

// A segment (two ends in 1/32 pixel): p at the top of the characters or the left of an edge.
struct OcrSegment {
    Point p, q;
};

// Every medicine grid: 4 x 4 cells of 16 samples a side, levels from each cell's histogram,
// thresholds midway; 1 when it cannot be built.
int32_t BuildMedicineGrid(OcrThresholdGrid& grid, const Quad& quad);

void BuildContextFromQuad(OcrMedicineContext& context, const Quad& quad, int32_t top, int32_t gap,
                          uint8_t polarity);
bool SegmentHasInk(OcrScanLine& scan, Point p, Point q, const OcrInkTest& ink);
int32_t SweepSegment(OcrSegment& segment, const OcrSweep& sweep, const OcrInkTest& ink, const Quad* stopQuad);
int32_t CentreSegment(OcrSegment& segment, int32_t length);
int32_t FitNeighbourCells(OcrFinderMedicine& finder, const Quad& seed, const OcrMedicineContext& context,
                          int32_t lookAhead, uint8_t forward, uint8_t insideOnly);
int32_t SearchTwoWays(OcrFinderMedicine& finder, const Quad& seed, const OcrMedicineContext& context,
                      uint8_t insideOnly);
int32_t PruneByGlyphFit(OcrCharRow& row, OcrMatrixPattern* glyph, const OcrMedicineContext& context);
int32_t MergeCloseCells(OcrCharRow& row, const OcrMedicineContext& context);
bool OverlapsRowChar(const OcrCharRow& row, const Quad& cell);
int32_t EvaluateCellHeight(OcrScanLine& scan, Quad& cell, const OcrThresholdGrid& grid, int32_t size,
                           uint8_t polarity);

}  // namespace Velmora::Ocr
