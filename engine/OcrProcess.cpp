#include "engine/OcrProcess.h"

#include "menu/ImageCapture.h"
#include "menu/SerialLink.h"

namespace Velmora::Ocr {

namespace {

// Built while the library is loaded; destroyed when it is unloaded. Nothing at load time reads
// it before its construction: only the exports and the code they call do.
OcrProcess process;

}  // namespace

/*
 * OcrProcess: builds the error records, then the flags, then every process-wide object in
 * declaration order, each given the objects before it. No step reads a file or can fail.
 */
OcrProcess::OcrProcess()
    : errors{
          {0, "No error is found."},
          {-1, "Undefined error is found. Please contact Carvend, Co., Ltd."},
          {-2, "Failed in loading OCR-font files."},
          {-3, "Failed in loading OCR-format files."},
          {-4, "Failed in loading a file of product names of Pelandor."},
          {-5, "Failed in opening the bitmap file."},
          {-6, "Failed in finding characters in the bitmap file."},
          {-7, "Failed in pattern matching of found characters."},
          {-8, "The array size for the answer text data is not large enough."},
          {-9, "Failed in loading Wendrik OCR DLL."},
          {-10, "Failed in decoding OCR characters in Wendrik OCR DLL."},
          {-11, "Please carry out VmrOcrInitialize successfully."},
          {-12, "Failed in verification of serial numbers."},
      },
      currentError(&errors[0]),
      outlineFinder(&lineFinder),
      generic(&fourierFont, &matrixFont, &outlineFinder, &lineFinder, &menu.generic),
      expiration(&matrixFont, &menu.expiration, &outlineFinder, &dotFinder),
      voucher(&outlineFinder, &dotFinder, &matrixFont),
      engine(&menu, &lineFinder, &generic, &expiration, &voucher) {}

OcrProcess::SerialPortCleanup::~SerialPortCleanup() { CloseSerialPort(); }

OcrProcess::CaptureCleanup::~CaptureCleanup() { ReleaseCaptureImage(); }

/*
 * Process: the process-wide state.
 */
OcrProcess& Process() { return process; }

/*
 * SetCurrentError (code): points the current error at the record of the code (0 to -12); any
 * other code names the record of -1, the undefined error.
 */
void SetCurrentError(int32_t code) {
    int32_t index = -code;
    if (index < 0 || index >= kOcrErrorCount) index = 1;
    process.currentError = &process.errors[index];
}

/*
 * CurrentError: the record the current error names.
 */
const OcrError& CurrentError() { return *process.currentError; }

}  // namespace Velmora::Ocr
