// The separators of a format or of a read row, one entry per position.
#pragma once

#include <cstdint>

namespace Velmora::Ocr {

// One gap entry is a byte: the separator count in the low four bits (0 = none) and the kind in the
// high four bits.
enum GapKind : uint8_t {
    kGapSpace = 0,
    kGapHyphen = 1,
    kGapUnderscore = 2,
    kGapFullStop = 3,
    kGapNone = 4,
};

constexpr int32_t kGapEntryCapacity = 51;
constexpr uint8_t kNoGapEntry = 0x40; // kind none, count 0

constexpr int32_t GapEntryCount(uint8_t entry) { return entry & 0x0F; }
constexpr int32_t GapEntryKind(uint8_t entry) { return entry >> 4; }
constexpr uint8_t MakeGapEntry(int32_t count, int32_t kind)
{
    return static_cast<uint8_t>((count & 0x0F) | ((kind & 0x0F) << 4));
}

// Entry k stands before position k; the entry after the last position closes the table.
struct OcrGapPattern
{
    uint8_t entries[kGapEntryCapacity] = {};
    int32_t count = 0;
};

} // namespace Velmora::Ocr
