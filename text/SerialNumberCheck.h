// Comparison of a read label with an expected serial number, by the serial-number output mode.
#pragma once

#include <cstdint>

namespace Velmora::Ocr {

// Serial-number output modes.
inline constexpr int32_t kSerialStrict = 0;
inline constexpr int32_t kSerialTolerant = 1;
inline constexpr int32_t kSerialCopyOut = 2;

int32_t SerialNumberMode(int32_t requested);
int32_t CompareSerialNumber(const char* read, int32_t readLength, char* serial, int32_t expectedLength,
                            int32_t mode);

}  // namespace Velmora::Ocr
