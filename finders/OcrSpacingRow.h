// The spacing check of a read row: the gaps between consecutive characters must fit the number of
// separators that the matched format puts there, within a tolerance of the row's pitch.
#pragma once

#include <cstdint>

#include "chars/OcrCharRow.h"
#include "geometry/Quad.h"

namespace Velmora::Ocr {

class OcrFinder;
class OcrFont;
class OcrFormatElement;
class OcrFormatSet;

// The work record of one owner; each check overwrites the row.
struct OcrSpacingRow {
    OcrCharRow row;
    const OcrFormatElement* matchedFormat = nullptr;  // the first matched format the row fits
    uint8_t boundsFlag = 1;                           // every owner keeps both bounds in force
    int32_t displayMode = 1;                          // tolerance mode, copied from the settings
};

// Tolerance in per cent of a pitch: 50, 150, 250 for modes 0, 1, 2; 50 for any other mode.
int32_t SpacingTolerance(int32_t displayMode);

int32_t CheckRowSpacing(OcrFont& font, const OcrFinder& finder, OcrSpacingRow& record,
                        OcrFormatSet& formats, bool reverse);
int32_t CheckQuadSpacing(OcrFont& font, const Quad* quads, int32_t count, OcrFormatSet& formats,
                         OcrSpacingRow& record);
int32_t CheckSpacingAgainstFormats(int32_t n, OcrFormatSet& formats, OcrSpacingRow& record, bool backward);
int32_t RowPitch(OcrCharRow& row);

// Reducers for OcrCharRow::ReducePitch.
int32_t* PitchMinimum(int32_t* out, int32_t* values, int32_t* values2, int32_t count);
int32_t* PitchMaximum(int32_t* out, int32_t* values, int32_t* values2, int32_t count);

}  // namespace Velmora::Ocr
