#pragma once
#include <cstdint>

#include "base/OcrFileList.h"
#include "text/OcrFormatSet.h"
#include "geometry/Kernel.h"

namespace Velmora::Menu {

// Settings of the voucher kind (decoder kind 1), written by OcrVoucherMenu ("OCRVCH") and the
// VmrOcrVoucher_ exports. The voucher decoder works on a copy taken after the menus are applied.
// The values below hold from load until the first successful command string.
struct OcrVoucherSetting
{
    Ocr::OcrFormatSet formatSet;   // voucher formats; the root gives every element its group set
    int32_t delimiterKind = 4;     // 0 "/", 1 "-", 2 "_", 3 space, 4 "?", 5 ",", 6 none
    int32_t charSizeMin = 0;       // CHRSIZEMIN
    int32_t charAngleMax = 0;      // CHRANGLEMAX
    int32_t sevenArmMax = 0;       // CHR7ARMAX; above 0 turns the font's character check on
    int32_t lengthMin = 5;         // LENMIN, the menu's default (no length fits 0 to 0)
    int32_t lengthMax = 50;        // LENMAX, the menu's default
    int32_t checkDigitMode = 0;    // CKDENA
    int32_t checkDigitMod = 0;     // CKDMOD
    int32_t checkDigitPosition = 0;  // CKDPOS
    bool enabled = true;           // master switch of both searches
    bool enableLineSearch = true;  // search along scan lines
    bool enableRegionSearch = true;  // search over the region
    bool lapFilter = false;        // FLTLAP
    bool enableFontCustom = true;  // custom font list (OCR list choice)
    bool enableForward = true;
    bool enableBackward = false;
    bool directionWarning = false;  // DRWRN: both directions whatever the switches say
    bool enablePositiveLabel = true;
    bool enableNegativeLabel = true;
    bool enableVariableLength = true;
    bool enableQuietZone = false;
    bool formatInfo = false;       // FMTINFENA (read by nothing)
    bool hasFormatFile = false;    // never set: voucher formats are never written back
    bool outputError = false;      // copy of OcrCommonSetting::enableOutputError
    bool nufFilter = false;        // FLTNUF
    bool ruleFilter = true;        // FLTRUL: filter ruled lines
    bool charHeightFree = false;   // CHRHGT 0
    bool batchSingle = false;      // LOTENA 1
    bool batchEnabled = false;     // LOTENA != 0: several rows with the rows reader's batch preset
    bool enableCircle = false;     // CIRCLENA
    bool enableHole = true;        // CHRHOLENA
    Ocr::OcrFileList fileList;     // names for SaveFormatFile
    uint8_t threshold = 5;         // 0..9
    int32_t displayMode = 1;       // DSP, 0..2
    Ocr::SmallKernel imageFilter;  // image filter element; the one-point element when built
    int32_t batchFactor = 4;       // batch preset, first value
    int32_t batchLimit = 30;       // batch preset, second value
    int32_t algorithm = 2;         // ALG, 0..3
    int32_t batchPreset = 0;       // the LOTENA value: the rows reader's batch preset
    int32_t timeout = 0;           // milliseconds (read by nothing)
    int32_t charBinarization = 1;  // CHRBINTHR, 0..3

    OcrVoucherSetting() { Ocr::SmallKernel::MakePoint(imageFilter); }

    int32_t SaveFormatFile() const;
};

} // namespace Velmora::Menu
