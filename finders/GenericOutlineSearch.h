// The outline finder's search profile for the generic kind: the switches, size factor, size
// limit, character counts and polarities the generic Fourier decoder sets before every search.
// The font generator traces its reference rows with the same profile and angle.
#pragma once

#include <cstdint>

namespace Velmora::Ocr {

class OcrFinder;
class OcrFinderOutline;
class OcrFormatSet;

struct GenericSearchSettings {
    bool variableLength = true;    // the record's enableVariableLength
    int32_t sizeLimit = 130;       // 130 after a list tagged "PelandorOcrFont", 200 after any other
    uint8_t lapFilter = 0;         // the record's lapFilter
    uint8_t positive = 1;          // dark print on a light ground
    uint8_t negative = 1;          // light print on a dark ground
};

void SetGenericSearchProfile(OcrFinderOutline& finder, const GenericSearchSettings& settings,
                             const OcrFormatSet* formats);

// The row angle the generic Fourier decoder hands the font (degrees x 32).
int32_t GenericRowAngle(const OcrFinder& finder);

}  // namespace Velmora::Ocr
