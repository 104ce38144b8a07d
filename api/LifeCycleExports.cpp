// Exported functions of the library's life cycle and state: the error code and message, name and
// version, the pass-through and serial-number output switches, and the decode and verification
// entries up to their initialisation check.

#include <cstdint>
#include <cstring>

#include "base/BoundedText.h"
#include "engine/OcrProcess.h"
#include "text/SerialNumberCheck.h"
#include "base/SoftwareIdentity.h"
#include "platform/Export.h"

using namespace Velmora;
using namespace Velmora::Ocr;

namespace {

// Decode and verification calls are refused until an initialisation has succeeded.
bool RefusedBeforeInitialisation() {
    if (Process().initialised != 0) return false;
    SetCurrentError(OcrErrorCode::kNotInitialised);
    return true;
}

// The decode calls once initialised: the current error is reset, then the engine's decode road
// continues here; without it nothing can be read.
int32_t DecodeAfterInitialisation() {
    SetCurrentError(OcrErrorCode::kNone);
    SetCurrentError(OcrErrorCode::kPatternMatch);
    return -1;
}

// Leaves the empty text in a buffer that has room for one.
void Empty(char* buffer, int32_t size) {
    if (size > 0) buffer[0] = '\0';
}

}  // namespace

/*
 * VmrOcrErrorCode: the code of the current error (0, or -1 to -12).
 */
VMR_EXPORT int32_t VMR_CALL VmrOcrErrorCode(void) { return CurrentError().code; }

/*
 * VmrOcrErrorMessage (buffer, size): copies the current error's message into the buffer without
 * a terminating NUL and returns its length; returns -1 and writes nothing when the length is not
 * below size or the buffer is null. The current error is not changed.
 */
VMR_EXPORT int32_t VMR_CALL VmrOcrErrorMessage(char* buffer, int32_t size) {
    const char* message = CurrentError().message;
    int32_t n = TextLength(message);
    if (buffer == nullptr || n >= size) return -1;
    std::memcpy(buffer, message, static_cast<size_t>(n));
    return n;
}

/*
 * VmrOcr_SoftwareName (buffer, size): writes the product name, NUL-terminated, and returns its
 * length; when it does not fit, leaves the empty text and returns 0. A null buffer or a size
 * below 1 writes nothing and returns 0.
 */
VMR_EXPORT int32_t VMR_CALL VmrOcr_SoftwareName(char* buffer, int32_t size) {
    if (buffer == nullptr || size < 1) return 0;
    if (CopyText(buffer, size, kProductName, TextLength(kProductName)) == 1) Empty(buffer, size);
    return TextLength(buffer);
}

/*
 * VmrOcr_SoftwareVersion (buffer, size): writes "major.minor.revision" ("1.20.20"),
 * NUL-terminated, and returns its length (7); with a size below 8 it leaves the empty text and
 * returns 0. A null buffer or a size below 1 writes nothing and returns 0.
 */
VMR_EXPORT int32_t VMR_CALL VmrOcr_SoftwareVersion(char* buffer, int32_t size) {
    if (buffer == nullptr || size < 1) return 0;
    Empty(buffer, size);
    const char* pieces[] = {kVersionMajor, ".", kVersionMinor, ".", kVersionRevision};
    for (const char* piece : pieces) {
        if (AppendText(buffer, size, piece) == 1) {
            Empty(buffer, size);
            break;
        }
    }
    return TextLength(buffer);
}

/*
 * VmrEnablePassThrough (on): stores the pass-through switch; while it is on, a verification
 * whose read fails answers the expected length (with code -12). Returns the value, 0 or 1.
 */
VMR_EXPORT int32_t VMR_CALL VmrEnablePassThrough(bool on) {
    Process().passThrough = on ? 1 : 0;
    return Process().passThrough;
}

/*
 * VmrOcrSetSerialNumberOutput (mode): 1 tolerant comparison, 2 copy-out, any other value the
 * strict comparison.
 */
VMR_EXPORT void VMR_CALL VmrOcrSetSerialNumberOutput(int32_t mode) {
    Process().serialNumberOutput = SerialNumberMode(mode);
}

/*
 * VmrOcrDecode (answer, size, path): reads the BMP file and decodes it. Before a successful
 * initialisation: -1 with code -11. Otherwise the current error is reset first; a file that
 * cannot be read or decoded gives -1 with code -7, an answer buffer that cannot hold the answer
 * and its NUL -1 with code -8; else the answer's length. The answer buffer is untouched on every
 * failure.
 */
VMR_EXPORT int32_t VMR_CALL VmrOcrDecode(char* answer, int32_t size, const char* path) {
    (void)answer;
    (void)size;
    (void)path;
    if (RefusedBeforeInitialisation()) return -1;
    return DecodeAfterInitialisation();
}

/*
 * VmrOcrDecodeBw (answer, size, pixels, width, height, stride): as VmrOcrDecode for the caller's
 * 8-bit grey rows (height rows of width pixels, stride bytes apart, first row first), which are
 * read in place and not kept.
 */
VMR_EXPORT int32_t VMR_CALL VmrOcrDecodeBw(char* answer, int32_t size, const uint8_t* pixels, int32_t width,
                                           int32_t height, int32_t stride) {
    (void)answer;
    (void)size;
    (void)pixels;
    (void)width;
    (void)height;
    (void)stride;
    if (RefusedBeforeInitialisation()) return -1;
    return DecodeAfterInitialisation();
}

/*
 * VmrOcrVerify (serial, expectedLength, capacityLimit, path): reads the label in the BMP file
 * and compares it with the expected text in the serial buffer. Before a successful
 * initialisation: -1 with code -11. An expected length below 1: -1 with code -10. A read that
 * fails (or does not stay below the capacity limit): code -12, and the expected length while
 * pass-through is on, else -1. A failed comparison: -1 with code -12.
 */
VMR_EXPORT int32_t VMR_CALL VmrOcrVerify(char* serial, int32_t expectedLength, int32_t capacityLimit,
                                         const char* path) {
    (void)serial;
    (void)capacityLimit;
    (void)path;
    if (RefusedBeforeInitialisation()) return -1;
    SetCurrentError(OcrErrorCode::kNone);
    if (expectedLength < 1) {
        SetCurrentError(OcrErrorCode::kDecodeCharacters);
        return -1;
    }
    // The engine's read of the BMP file continues here, followed by CompareSerialNumber with the
    // serial-number output mode; without the engine every read fails.
    SetCurrentError(OcrErrorCode::kVerification);
    return Process().passThrough != 0 ? expectedLength : -1;
}
