// The separators found in a row of character boxes: up to 27 entries in ascending order of
// position, each with its kind, the reading directions it fits and its region, and the per-kind
// enables of the search that fills the list.
//
// A position counts the characters before the separator (0 before the first, n after the last of
// n); while a mark is still one of the row's boxes its position is that box's index instead.
#pragma once

#include <cstdint>

#include "geometry/Quad.h"

namespace Velmora::Ocr {

struct OcrSeparatorList {
    static constexpr int32_t kCapacity = 27;
    static constexpr int32_t kEnableCount = 7;  // period, slash, hyphen, underscore, space, none, mark

    OcrSeparatorList();

    void Clear();
    void CopyFrom(const OcrSeparatorList& source);
    bool IsKindEnabled(int32_t kind) const;
    int32_t AddSeparator(const Quad& region, int32_t p, int32_t kind, uint8_t fwd, uint8_t bwd);
    void RemoveAt(int32_t i);
    int32_t FindInRegion(const Quad& region) const;
    void ToGapPositions(bool forward);

    uint8_t enables[kEnableCount];
    int32_t count;
    int32_t position[kCapacity];
    int32_t kind[kCapacity];
    uint8_t forward[kCapacity];
    uint8_t backward[kCapacity];
    Quad quad[kCapacity];

private:
    void ClearEntry(int32_t i);
};

// The gap code of a format for a separator kind: period 3, hyphen 1, underscore 2, space 0; 4 (no
// gap) for every other kind.
int32_t SeparatorKindToGapCode(int32_t kind);

}  // namespace Velmora::Ocr
