// The row tracker: re-segments a row whose first segmentation left touching characters in one box,
// builds a row from the top and bottom points of traced characters by following it between its
// edge line and a parallel stroke, and tests the hyphen gaps of a voucher row.
#pragma once

#include <cstdint>

#include "base/OcrTimeLimit.h"
#include "chars/OcrCharRow.h"
#include "geometry/OcrPatch.h"
#include "geometry/OcrScanLine.h"
#include "geometry/Quad.h"
#include "rows/RowWalk.h"
#include "text/OcrGapPattern.h"

namespace Velmora::Ocr {

class OcrFont;

class OcrRowTracker {
public:
    static constexpr int32_t kMaxEdgePoints = 10;

    OcrRowTracker();

    // Splitting merged boxes: 0 done (the result in row and splitDone), 1 failed.
    int32_t Track(OcrCharRow& input, bool inverted, const OcrFont* font, const OcrTimeLimit* limit);
    int32_t MeasureRowInk(OcrCharRow& input, int32_t pitch, bool inverted);
    int32_t SegmentInk(bool inverted, Point top, Point bottom);
    int32_t SplitQuad(int32_t n, const Quad& quad, bool inverted, const OcrFont* font);
    int32_t SplitAtGaps(int32_t n, const Quad& quad, bool inverted);
    int32_t FindCut(const Quad& window, bool inverted);

    // Following a row between edge lines.
    int32_t Build(OcrCharRow& out, bool& dark, const Point* top, const Point* bottom, int32_t n);
    int32_t TrackVoucher(OcrCharRow& row, bool inverted, bool forward, int32_t offset, const OcrGapPattern& pattern);
    int32_t FollowRow(OcrCharRow& out, Point seed, const RowWalk& walk);
    int32_t CollectEdgePoints(const Point* points, int32_t n, Point search, int32_t threshold, bool dark,
                              Point (&found)[kMaxEdgePoints]);

    Quad cell[2];
    OcrCharRow row;
    OcrPatch patch;
    bool splitDone = false;
    int32_t charInk = 0;
    int32_t midGrey = 0;
    int32_t maxGrey = 0;
    int32_t minGrey = 0;
    int32_t cutStep = 0;  // the last cut FindCut took, in 1/64 of its window (15..47)
    OcrScanLine scanLine;

private:
    // The walk of TrackVoucher; 1 when the row box has no threshold.
    int32_t PrepareVoucherWalk(OcrCharRow& row, bool inverted, bool forward, RowWalk& walk, Point& direction);
    // FindCell with percent 5, then 20.
    int32_t FindCellTwice(RowCell& found, RowWalk& walk, Point start, Point direction);
};

// a / b through 1/32 steps, rounded half up (RoundRatio) or truncated (FloorRatio).
int32_t RoundRatio(int32_t a, int32_t b);
int32_t FloorRatio(int32_t a, int32_t b);
// Some character's top length is more than 1.5 pitches w (rounded ratio above 1).
bool HasWideChar(const OcrCharRow& row, int32_t pitch);

}  // namespace Velmora::Ocr
