// The row's cells at its decimal points and the dot-print re-finding: what the expiration finder
// runs on a row once its marks are known. The cells cut boxes that swallowed a mark and split boxes
// holding two digits; the dot-print check re-finds the whole row with a medicine finder seeded by
// one of its widest dot-printed characters. Both work on a decimal-point finder's entries and
// work state.
#pragma once

#include <cstdint>

#include "base/OcrTimeLimit.h"
#include "chars/OcrCharRow.h"
#include "geometry/Quad.h"
#include "rows/OcrPeriod.h"

namespace Velmora::Ocr {

class OcrFont;

namespace RowCells {

constexpr int32_t kMaxCells = 20;

int32_t FindInRow(OcrPeriod& period, Quad (&cells)[kMaxCells], bool (&split)[kMaxCells], const OcrCharRow& row,
                  const OcrFont* font, const OcrTimeLimit* limit);
int32_t Verify(OcrPeriod& period, OcrCharRow& row, bool inverted);
int32_t FindDotPrintRun(OcrPeriod& period, const OcrCharRow& row, bool inverted, int32_t& first, int32_t& last,
                        int32_t& dotSize);
int32_t ScanBoxSides(OcrPeriod& period, OcrPeriod::Entry* out, int32_t max, const Quad& box,
                     const OcrPeriod::GapSearch& search);
int32_t PickWidestChar(const Quad* boxes, int32_t n);
int32_t MeanDotHeight(const OcrPeriod::Entry* entries, int32_t n);
int32_t MeanDotWidth(const OcrPeriod::Entry* entries, int32_t n);

}  // namespace RowCells

}  // namespace Velmora::Ocr
