// Voucher row segmentation: a row traced by the outline finder turned into one box per character
// position. Rows of characters cut out of solid blocks take the holes of their blocks; other rows
// are seeded with one fitted box, completed along the scan direction with short side scans, and
// every box is fitted to its character. Rows with ruled strokes between their cells undo the
// dot-print refinements that leave their cell.
#pragma once

#include <cstdint>

#include "base/OcrTimeLimit.h"
#include "chars/OcrCharRow.h"
#include "chars/OcrFinder.h"
#include "geometry/Line.h"
#include "geometry/OcrScanLine.h"
#include "geometry/Quad.h"
#include "recognition/OcrMatrixPattern.h"

namespace Velmora::Ocr {

class OcrFinderDot;

// The segmentation record of the voucher finder, laid out as it sets it up: the work glyph, the
// shared outline finder that re-traces blocks (may be null), and the block marks of the last run.
struct OcrSegmentState {
    static constexpr int32_t kMaxChars = 50;

    OcrMatrixPattern pattern;
    OcrFinder* outlineFinder = nullptr;
    int32_t blockCount = 0;
    uint8_t blockFlags[kMaxChars] = {};

    void Clear();
};

int32_t SegmentVoucherRow(OcrSegmentState& state, OcrCharRow& row, OcrScanLine* scan, OcrFinderDot* dotFinder,
                          uint8_t inverted, uint8_t finderInverted, const OcrTimeLimit* limit, const OcrFinder& finder);
void MarkBlockChars(const OcrFinder& finder, uint8_t (&flags)[OcrSegmentState::kMaxChars]);
int32_t CompleteVoucherRow(OcrCharRow& row, OcrScanLine& scan, uint8_t inverted, uint8_t finderInverted,
                           const OcrTimeLimit* limit);
int32_t FillRowGaps(OcrCharRow& row, OcrScanLine& scan, uint8_t inverted, uint8_t finderInverted);
int32_t ExtendRowBox(const Quad& base, Quad& out, OcrScanLine& scan, uint8_t inverted, uint8_t finderInverted,
                     uint8_t after);
int32_t FitVoucherCharBox(const Quad& box, Quad& out, OcrScanLine& scan, uint8_t inverted, uint8_t finderInverted);
int32_t TightenCharBox(Quad& box, OcrScanLine& scan, uint8_t inverted, uint8_t finderInverted, uint8_t orientation);
int32_t FitInkSide(Line& line, int32_t& width, const Quad* limit, OcrScanLine& scan, Point a, Point b,
                   Point offsetA, Point offsetB, uint8_t polarity);
int32_t FitLeadingEdge(const Quad& box, Line& line, OcrScanLine& scan, uint8_t polarity, uint8_t after);
int32_t FitPatternToBox(const Quad& box, OcrSegmentState& state, uint8_t inverted);
void ReplaceCharBox(OcrSegmentState& state, OcrCharRow& row, int32_t i, const Quad& box);
int32_t RefineVoucherRow(OcrCharRow* refined, OcrCharRow* before, OcrScanLine* scan, uint8_t polarity,
                         const OcrTimeLimit* limit);
bool HasSeparatorAtEnds(const OcrCharRow& row, OcrScanLine* scan, uint8_t polarity);
int32_t FitSeparatorLines(Line& nearA, Line& nearB, const Quad& a, const Quad& b, OcrScanLine& scan,
                          uint8_t polarity);
void RemoveLineAt(Line* lines, int32_t capacity, int32_t i);

}  // namespace Velmora::Ocr
