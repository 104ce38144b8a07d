// A short list of character texts of at most two bytes (the characters a recogniser treats
// alike or excludes).
#pragma once

#include <cstdint>

namespace Velmora::Ocr {

struct ShortEntryList {
    static constexpr int32_t kCapacity = 20;
    char entries[kCapacity][3] = {};  // NUL-terminated texts
    int32_t count = 0;
};

int32_t AddShortEntry(ShortEntryList& list, const char* text);
bool ContainsShortEntry(const ShortEntryList& list, const char* text, int32_t n);

}  // namespace Velmora::Ocr
