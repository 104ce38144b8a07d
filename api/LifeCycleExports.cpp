// Exported functions of the library's life cycle and state: the error code and message, name and
// version, the pass-through and serial-number output switches, and the decode and verification
// entries up to their initialisation check.

#include <cstdint>
#include <cstring>

#include "base/BoundedText.h"
#include "base/BitmapImage.h"
#include "engine/OcrProcess.h"
#include "engine/ProcessMenu.h"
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

// The answer of a decode that read: copied with its NUL when the buffer holds both, else -1 with
// code -8 and the buffer untouched.
int32_t CopyAnswer(char* answer, int32_t size) {
    const OcrResultText& result = Process().engine.result;
    const int32_t n = result.Length();
    if (answer == nullptr || size <= n) {
        SetCurrentError(OcrErrorCode::kAnswerTooSmall);
        return -1;
    }
    for (int32_t i = 0; i < n; ++i) answer[i] = result.CharAt(i);
    answer[n] = '\0';
    return n;
}

// The decode exports read the whole image.
void UseWholeImage() {
    Menu::OcrImageSetting& image = ProcessMenu().image;
    image.roiHorizontal = 0;
    image.roiVertical = 0;
}

// One decode of grey rows; the answer is copied out.
int32_t DecodeAndCopy(char* answer, int32_t size, const uint8_t* pixels, int32_t width, int32_t height,
                      int32_t stride) {
    if (Process().engine.Decode(pixels, width, height, stride) != 0) {
        SetCurrentError(OcrErrorCode::kPatternMatch);
        return -1;
    }
    return CopyAnswer(answer, size);
}

// The initialisation behind the three names it is exported under.
int32_t Initialise(const char* folder) {
    OcrProcess& process = Process();
    process.matrixFont.Reset();
    process.fourierFont.Reset();
    SetCurrentError(OcrErrorCode::kNone);
    if (folder == nullptr || process.engine.Initialize(folder) != 0) {
        SetCurrentError(OcrErrorCode::kFontFiles);
        return -1;
    }
    process.initialised = 1;
    return 0;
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
    if (RefusedBeforeInitialisation()) return -1;
    SetCurrentError(OcrErrorCode::kNone);
    UseWholeImage();
    OcrMulti& engine = Process().engine;
    if (path == nullptr || LoadBitmapFile(engine.imageBuffer, path) != 0 || engine.imageBuffer.biWidth <= 0) {
        SetCurrentError(OcrErrorCode::kPatternMatch);
        return -1;
    }
    const int32_t width = engine.imageBuffer.biWidth;
    const int32_t height = static_cast<int32_t>(engine.imageBuffer.pixels.size() / static_cast<size_t>(width));
    return DecodeAndCopy(answer, size, engine.imageBuffer.pixels.data(), width, height, width);
}

/*
 * VmrOcrDecodeBw (answer, size, pixels, width, height, stride): as VmrOcrDecode for the caller's
 * 8-bit grey rows (height rows of width pixels, stride bytes apart, first row first), which are
 * read in place and not kept.
 */
VMR_EXPORT int32_t VMR_CALL VmrOcrDecodeBw(char* answer, int32_t size, const uint8_t* pixels, int32_t width,
                                           int32_t height, int32_t stride) {
    if (RefusedBeforeInitialisation()) return -1;
    SetCurrentError(OcrErrorCode::kNone);
    UseWholeImage();
    // Rows are read up to (height - 1) * stride + width bytes in: refuse what cannot describe one.
    if (pixels == nullptr || width < 1 || height < 1 || stride < width) {
        SetCurrentError(OcrErrorCode::kPatternMatch);
        return -1;
    }
    return DecodeAndCopy(answer, size, pixels, width, height, stride);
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
    if (RefusedBeforeInitialisation()) return -1;
    SetCurrentError(OcrErrorCode::kNone);
    if (expectedLength < 1) {
        SetCurrentError(OcrErrorCode::kDecodeCharacters);
        return -1;
    }
    OcrProcess& process = Process();
    const OcrResultText& result = process.engine.result;
    if (path == nullptr || process.engine.DecodeImageFile(path) != 0 || capacityLimit <= result.Length()) {
        SetCurrentError(OcrErrorCode::kVerification);
        return process.passThrough != 0 ? expectedLength : -1;
    }
    // The composed answer (header or Result block included when on), as the host receives it.
    char read[OcrResultText::kAnswerSize];
    const int32_t n = result.Length();
    for (int32_t i = 0; i < n; ++i) read[i] = result.CharAt(i);
    read[n] = '\0';
    if (serial == nullptr) {
        SetCurrentError(OcrErrorCode::kVerification);
        return -1;
    }
    const int32_t r = CompareSerialNumber(read, n, serial, expectedLength, process.serialNumberOutput);
    if (r < 0) SetCurrentError(OcrErrorCode::kVerification);
    return r;
}

/*
 * VmrOcr_Initialize (folder): empties both fonts and loads the OCR list files of the current
 * decoder kind from the folder. 0, or -1 with code -2 when no list could be loaded. A failure
 * after an earlier success leaves decoding allowed with what is loaded.
 */
VMR_EXPORT int32_t VMR_CALL VmrOcr_Initialize(const char* folder) { return Initialise(folder); }

/*
 * VmrOcrInitialize (folder): VmrOcr_Initialize under its short name.
 */
VMR_EXPORT int32_t VMR_CALL VmrOcrInitialize(const char* folder) { return Initialise(folder); }

/*
 * VmrOcrInitializeDrissel (folder): VmrOcr_Initialize under its older name.
 */
VMR_EXPORT int32_t VMR_CALL VmrOcrInitializeDrissel(const char* folder) { return Initialise(folder); }
