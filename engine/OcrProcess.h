// The process-wide state of the library, built in one place in a fixed order when the library is
// loaded and destroyed in the reverse order when it is unloaded.
//
// Everything is a member of OcrProcess: members are built in the order they are declared and
// destroyed in reverse, so the declaration order below is the order of construction. A later
// object may be given pointers to the members declared before it, never after it; no object
// owns another process-wide object.
//
// State that needs no construction order (the shared text buffer, the debug log, the named
// stopwatches, constant tables) is constant-initialised in its own file and exists before any
// load-time code runs; the runtime clock starts before this object is built.
#pragma once

#include <cstdint>

#include "base/OcrError.h"
#include "decoders/OcrDecoderExpiration.h"
#include "decoders/OcrDecoderGeneric.h"
#include "decoders/OcrDecoderVoucher.h"
#include "engine/OcrMulti.h"
#include "finders/OcrFinderDot.h"
#include "finders/OcrFinderOutline.h"
#include "menu/OcrMultiMenu.h"
#include "recognition/OcrFourierFont.h"
#include "recognition/OcrMatrixPatternFont.h"
#include "rows/OcrLineFinder.h"

namespace Velmora::Ocr {

struct OcrProcess {
    OcrProcess();
    ~OcrProcess() = default;
    OcrProcess(const OcrProcess&) = delete;
    OcrProcess& operator=(const OcrProcess&) = delete;

    // 1. The error records, codes 0, -1 ... -12 (index = -code). Never changed.
    const OcrError errors[kOcrErrorCount];

    // Values the exports read and write.
    uint8_t initialised = 0;         // set by the first successful initialisation, never cleared
    uint8_t passThrough = 0;         // a failed verification read answers the expected length
    int32_t serialNumberOutput = 0;  // 0 strict, 1 tolerant, 2 copy-out comparison
    const OcrError* currentError;    // one of `errors`; code 0 at load

    // 2. The process-wide objects, in this order. The root settings menu, with every sub-menu
    //    and settings record inside it:
    Menu::OcrMultiMenu menu;
    //    The straight-line finder and the outline finder over it:
    OcrLineFinder lineFinder;
    OcrFinderOutline outlineFinder;
    //    The dot finder, which the expiration and voucher decoders take:
    OcrFinderDot dotFinder;
    //    The two fonts, emptied by every initialisation (the matrix-pattern font first):
    OcrMatrixPatternFont matrixFont;
    OcrFourierFont fourierFont;
    //    The generic pair over both fonts, the outline and line finders and the generic record:
    OcrDecoderGeneric generic;
    //    The expiration decoder over the matrix-pattern font, the expiration record, the outline
    //    and dot finders:
    OcrDecoderExpiration expiration;
    //    The voucher decoder over the outline and dot finders and the matrix-pattern font:
    OcrDecoderVoucher voucher;
    //    Last the engine, over the menu, the line finder and the decoders:
    OcrMulti engine;

    // 3. The serial port, closed at unload before the objects above are destroyed.
    struct SerialPortCleanup {
        ~SerialPortCleanup();
    } serialPort;

    // 4. The capture state keeps its constant-initialised defaults; the captured image is freed
    //    first at unload.
    struct CaptureCleanup {
        ~CaptureCleanup();
    } capture;
};

OcrProcess& Process();

void SetCurrentError(int32_t code);
const OcrError& CurrentError();

}  // namespace Velmora::Ocr
