// Exported functions of the scanner: the COM port, the good-read beep, and capture followed by a
// decode of the saved picture.

#include <cstdint>

#include "base/BitmapImage.h"
#include "menu/ImageCapture.h"
#include "menu/SerialLink.h"
#include "platform/Export.h"

using namespace Velmora;

// Defined with the other decode exports.
VMR_EXPORT int32_t VMR_CALL VmrOcrDecode(char* answer, int32_t size, const char* path);

namespace {

// The scanner's good-read beep: the BEL character, SYN-framed.
constexpr uint8_t kGoodReadBeep = 0x07;

// Captures a picture from the scanner model on the open port, saves it at the path and decodes
// the saved file. The capture and the save leave the current error alone.
int32_t CaptureAndDecode(int32_t model, char* answer, int32_t size, const char* path) {
    CaptureState& capture = Capture();
    capture.fullFrame = 0;
    capture.model = model;
    if (CaptureImage() != 0) return -1;
    if (SaveBitmapFile(CaptureBitmap(), path) != 0) return -1;
    return VmrOcrDecode(answer, size, path);
}

}  // namespace

/*
 * VmrOcr_OpenCommPort (port name, such as "COM3"; on Linux a device such as "ttyUSB0" or a path):
 * opens the port for the scanner (115200 baud, 8N1, DTR and RTS on), closing one that is open.
 * 0, or -1 with no port open. Sets no error code.
 */
VMR_EXPORT int32_t VMR_CALL VmrOcr_OpenCommPort(const char* name) {
    return OpenSerialPort(name) == 0 ? 0 : -1;
}

/* VmrOcr_CloseCommPort: closes the open port, if any. */
VMR_EXPORT void VMR_CALL VmrOcr_CloseCommPort(void) { CloseSerialPort(); }

/* VmrOcr_IsClosedCommPort: 1 when no port is open, else 0. */
VMR_EXPORT int32_t VMR_CALL VmrOcr_IsClosedCommPort(void) { return IsSerialPortOpen() ? 0 : 1; }

/*
 * VmrOcr_BeepGoodBuzzer: sends the good-read beep (SYN, 0x07, CR) to the scanner. 0 when it went
 * out; 1 when no port is open or a write fails.
 */
VMR_EXPORT int32_t VMR_CALL VmrOcr_BeepGoodBuzzer(void) { return SendSynCommand(kGoodReadBeep); }

/*
 * VmrOcr_DecodeWithXenon1900 (answer, size, BMP path): has the Xenon 1900 on the open port take
 * a picture (up to ten tries while the picture is dark), saves it at the path as an 8-bit BMP
 * and returns what VmrOcrDecode returns for that file. -1 with the error code left as it was when
 * the capture or the save fails. The picture is saved even before a successful initialisation.
 */
VMR_EXPORT int32_t VMR_CALL VmrOcr_DecodeWithXenon1900(char* answer, int32_t size, const char* path) {
    return CaptureAndDecode(kScannerXenon1900, answer, size, path);
}

/*
 * VmrOcr_DecodeWithIt4600 (answer, size, BMP path): as VmrOcr_DecodeWithXenon1900 for the IT4600,
 * which takes one picture.
 */
VMR_EXPORT int32_t VMR_CALL VmrOcr_DecodeWithIt4600(char* answer, int32_t size, const char* path) {
    return CaptureAndDecode(kScannerIt4600, answer, size, path);
}
