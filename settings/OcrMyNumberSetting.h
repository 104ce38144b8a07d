#pragma once
#include <cstdint>

namespace Velmora::Menu {

// Settings of the My Number kind (decoder kind 5), written by OcrMyNumberMenu ("OCRMYN").
struct OcrMyNumberSetting
{
    int32_t delimiterKind = 4;    // separator of the answer groups: 0 "/", 1 "-", 2 "_", 3 space, 4 "?", 5 ",", 6 none
    int32_t checkDigitMode = 0;   // 0..2
    bool enabled = true;          // the decoder may run
    bool enableForward = true;    // read in the 0-degree direction
    bool enableBackward = false;  // read in the 180-degree direction
    bool outputError = false;     // copy of OcrCommonSetting::enableOutputError
    uint8_t threshold = 5;        // 0..9
    int32_t timeout = 0;          // milliseconds (read by nothing)
};

} // namespace Velmora::Menu
