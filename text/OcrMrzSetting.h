#pragma once
#include <cstdint>

namespace Velmora::Menu {

// Settings of the MRZ kind (decoder kind 6), written by OcrMrzMenu ("OCRMRZ").
struct OcrMrzSetting
{
    int32_t delimiterKind = 4;    // separator code handed to the finder
    bool enabled = true;          // the decoder may run
    bool enableForward = true;    // read in the 0-degree direction
    bool enableBackward = false;  // read in the 180-degree direction
    bool checkDigitCheck = true;  // failed check digits invalidate a document
    bool fieldCheck = true;       // failed field checks invalidate a document
    bool outputError = false;     // copy of OcrCommonSetting::enableOutputError
    int32_t outputMode = 0;       // 0 raw lines, 1 CSV, 2 TravelDocument XML element
    uint8_t threshold = 0;
    int32_t timeout = 2000;       // milliseconds (read by nothing)
};

} // namespace Velmora::Menu
