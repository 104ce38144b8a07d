#pragma once
#include <cstdint>

#include "base/OcrFileList.h"
#include "text/OcrFormatSet.h"

namespace Velmora::Menu {

// Settings of the generic kind (decoder kind 2), written by OcrGenericMenu ("OCRGNR") and the
// VmrOcrGeneric_ exports, read live by the Fourier and matrix decoders.
// The values below hold from load until the first successful command string.
struct OcrGenericSetting
{
    Ocr::OcrFormatSet formatSet;   // generic formats; the root gives every element its group set
    int32_t delimiterKind = 3;     // 0 "/", 1 "-", 2 "_", 3 space, 4 "?", 5 ",", 6 none
    bool enabled = true;           // the generic kind may run
    bool enableDecoderFourier = true;
    bool enableDecoderMatrix = true;
    bool lapFilter = false;        // FLTLAP
    bool enableFontCustom = false; // custom font list (OCR list choice)
    bool enableForward = true;
    bool enableBackward = true;
    bool enablePositiveLabel = true;
    bool enableNegativeLabel = true;
    bool enableVariableLength = true;  // the format test is skipped
    bool enableQuietZone = false;
    bool formatInfo = false;       // FMTINFENA (read by nothing)
    bool outputError = false;      // copy of OcrCommonSetting::enableOutputError
    bool hasFormatFile = false;    // the formats came from the format file named in fileList
    Ocr::OcrFileList fileList;     // set with hasFormatFile when the format file is read
    uint8_t threshold = 5;         // 0..9
    int32_t displayMode = 1;       // DSP, 0..2
    int32_t timeout = 0;           // milliseconds (read by nothing)

    int32_t SaveFormatFile() const;
};

} // namespace Velmora::Menu
