// The expiration finder's answer to its decoder: the accepted date's text, the characters it was
// read from and how it was read.
#pragma once

#include <cstdint>

#include "geometry/Quad.h"

namespace Velmora::Ocr {

struct DateRecord {
    static constexpr int32_t kCapacity = 20;

    DateRecord();

    void Clear();
    void CopyFrom(const DateRecord& other);
    bool HasShortMonth() const;
    Quad BoundingQuad() const;

    uint8_t forward;    // read in found order
    uint8_t inverted;   // light print on dark ground
    uint8_t filled;     // a reading was stored
    uint8_t hasDay;     // read as year, month and day
    int32_t fontIndex;
    int32_t charCount;
    int32_t dateTextLength;
    int32_t yearKind;       // 0 four-digit year, 1 two-digit year, 2 no year
    int32_t separatorKind;  // the recogniser's found kind when filled
    char dateText[kCapacity];
    char readText[kCapacity];
    uint8_t charMarks[kCapacity];
    Quad quads[kCapacity];
};

}  // namespace Velmora::Ocr
