// A character check that the voucher finder builds from its settings and hands to the font.
#pragma once

#include <cstdint>

#include "chars/CharCode.h"

namespace Velmora::Ocr {

struct OcrCharCheckSlot {
    uint8_t enabled = 0;
    int32_t value = 0;
    int32_t value2 = 0;  // slot 0: the arm limit of the character "7"
};

struct OcrCharCheck {
    static constexpr int32_t kSlots = 3;

    OcrCharCheckSlot slots[kSlots];
    int32_t kind = 0;
    CharCode character;
};

}  // namespace Velmora::Ocr
