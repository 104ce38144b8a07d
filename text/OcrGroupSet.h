// User character groups that the format code "g" and two hex digits refer to.
#pragma once

#include <cstdint>

namespace Velmora::Platform {
class File;
}

namespace Velmora::Menu {

// Up to 50 groups; each is a set of 72 bits over the character index table. Bit b lies in byte
// b / 8 under the mask 1 << (7 - b % 8), so bit 0 is the most significant bit of byte 0.
class OcrGroupSet
{
public:
    static constexpr int32_t kMaxGroups = 50;
    static constexpr int32_t kGroupBytes = 9;

    int32_t count = 0;
    uint8_t groups[kMaxGroups][kGroupBytes] = {};

    int32_t AddGroup(const uint8_t* values, int32_t n);
    bool TestBit(int32_t g, int32_t b) const;
    bool IsDigitsOnly(int32_t g) const;
    int32_t FormatGroupHex(int32_t g, char* buffer, int32_t size) const;
    int32_t SaveXml(const char* folder, const char* fileName, const char* rootName) const;
    int32_t WriteXml(Platform::File& file, const char* rootName) const;
};

} // namespace Velmora::Menu
