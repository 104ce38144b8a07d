#include "text/SerialNumberCheck.h"

#include <cstring>

namespace Velmora::Ocr {

namespace {

// The tolerant comparison forgives a read '5' or '6' in place of another expected character, as
// the recognisers can read an S or a G that way.
bool Forgivable(char read) { return read == '5' || read == '6'; }

}  // namespace

/*
 * SerialNumberMode (requested): 1 selects the tolerant comparison, 2 the copy-out; every other
 * value the strict comparison (0).
 */
int32_t SerialNumberMode(int32_t requested) {
    return requested == kSerialTolerant || requested == kSerialCopyOut ? requested : kSerialStrict;
}

/*
 * CompareSerialNumber (read, readLength, serial, expectedLength, mode): compares the read text
 * with the serial buffer's expected text. Every mode fails (-1) when the lengths differ.
 * Strict: every character must match; returns readLength, the serial buffer unchanged.
 * Tolerant: every mismatching position must hold a read '5' or '6'; the read text (no NUL) then
 * replaces the serial buffer's characters and expectedLength is returned.
 * Copy-out: no character test; the read text replaces the serial buffer's characters and
 * expectedLength is returned. A failed comparison leaves the serial buffer unchanged.
 */
int32_t CompareSerialNumber(const char* read, int32_t readLength, char* serial, int32_t expectedLength,
                            int32_t mode) {
    if (read == nullptr || serial == nullptr || readLength < 0 || readLength != expectedLength) return -1;
    mode = SerialNumberMode(mode);
    if (mode == kSerialStrict) {
        return std::memcmp(read, serial, static_cast<size_t>(readLength)) == 0 ? readLength : -1;
    }
    if (mode == kSerialTolerant) {
        for (int32_t i = 0; i < readLength; ++i) {
            if (read[i] != serial[i] && !Forgivable(read[i])) return -1;
        }
    }
    std::memcpy(serial, read, static_cast<size_t>(readLength));
    return expectedLength;
}

}  // namespace Velmora::Ocr
