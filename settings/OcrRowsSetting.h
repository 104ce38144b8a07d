#pragma once
#include <cstdint>

#include "base/OcrFileList.h"
#include "text/OcrRowsFormat.h"
#include "geometry/Kernel.h"

namespace Velmora::Menu {

// Settings of the rows kind (decoder kind 3), written by OcrRowsMenu ("OCRRWS"), with the row
// formats. Fields past the file list mean what the voucher record's fields of the same name mean;
// those without a menu key keep the values below for good.
struct OcrRowsSetting
{
    Ocr::OcrRowsFormat rowsFormat;   // FMTBK2 blocks, FMTCA2
    Ocr::OcrFileList fileList;       // never attached
    uint8_t threshold = 5;           // THR
    int32_t displayMode = 1;
    Ocr::SmallKernel imageFilter;    // the one-point element
    int32_t batchFactor = 2;
    int32_t batchLimit = 30;
    int32_t algorithm = 0;           // ALG
    int32_t timeout = 0;             // TIMEOUT (read by nothing)
    int32_t charBinarization = 1;
    int32_t delimiterKind = 4;       // OPT
    int32_t charSizeMin = 0;
    int32_t charAngleMax = 0;
    int32_t sevenArmMax = 0;
    bool enabled = true;
    bool enableLineSearch = true;
    bool enableRegionSearch = true;
    bool lapFilter = false;          // FLTLAP
    bool enableFontCustom = false;   // FNTENA (read by nothing)
    bool enableForward = true;       // DRC
    bool enableBackward = true;      // DRC
    bool directionWarning = false;
    bool enablePositiveLabel = true; // VDM
    bool enableNegativeLabel = true; // VDM
    bool enableVariableLength = true;  // FMTENA
    bool enableQuietZone = false;
    bool hasFormatFile = false;      // never set: row formats are never written back
    bool outputError = false;        // copy of OcrCommonSetting::enableOutputError
    bool nufFilter = false;          // FLTNUF
    bool ruleFilter = false;
    bool charHeightFree = false;     // CHRHGT 0
    bool batchSingle = false;
    bool enableCircle = false;
    bool enableHole = true;

    OcrRowsSetting()
    {
        Ocr::SmallKernel::MakePoint(imageFilter);
        rowsFormat.Reset();
    }

    int32_t SaveFormatFile() const;
};

} // namespace Velmora::Menu
