#pragma once
#include <cstdint>

namespace Velmora::Menu {

// Settings of the expiration-date kind (decoder kind 0), written by OcrExpirationMenu ("OCREXP")
// and the VmrOcrExpiration_ exports, read live by the expiration decoder at every decode. The
// record is also the date parser's work area (year, month, day, dateText).
// The values below hold from load until the first successful command string.
struct OcrExpirationSetting
{
    int32_t year = 0;         // work: year of the last parsed date
    int32_t yearLength = 0;   // work: characters of its year part
    // Two-digit years are accepted in 2000 + year2Min .. 2000 + year2Max. The window starts open
    // (0..99, as the menu's own default) so that a host using only the exports is not held to 2000.
    int32_t year2Min = 0;
    int32_t year2Max = 99;
    int32_t month = 0;        // work
    int32_t day = 0;          // work: 0 for a date without day
    int32_t inputFormat = 1;  // 0 Japanese era year, 1 Japanese common era, 2 European, 3 American
    int32_t outputFormat = 0; // 0 ISO 8601, 1 JIS X 0301
    char dateText[11] = {};   // work: the last date's answer, ISO 8601 or JIS X 0301
    bool enableWithoutDate = true;
    bool enableWithDate = true;
    bool enableSingleDigitMonthDate = true;
    bool enableTwoDigitYear = true;
    bool enableFourDigitYear = true;
    bool enableNoYear = false;              // dates carry no year (YEAR 3)
    bool enableForward = true;              // 0-degree reading
    bool enableBackward = true;             // 180-degree reading
    bool enablePositiveLabel = true;        // dark print on light
    bool enableNegativeLabel = true;        // light print on dark
    bool allowShortYearWithoutDay = false;  // written only by the expiration finder
    bool enableSeparatorPeriod = true;      // separator kind 0 "."
    bool enableSeparatorSlash = false;      // kind 1 "/"
    bool enableSeparatorHyphen = false;     // kind 2 "-"
    bool enableSeparatorSpace = true;       // kind 4 space
    bool enableSeparatorNon = true;         // kind 6 no separator
    bool enableSeparatorChar = false;       // kind 7 kanji date characters
    bool enabled = true;                    // the decoder may run
    bool enableFontDotPrint = true;
    bool enableFontCustom = false;          // custom font list (OCR list choice)
    bool outputError = false;               // copy of OcrCommonSetting::enableOutputError
    uint8_t threshold = 5;                  // 0..9
    int32_t algorithm = 0;                  // 0..2
    int32_t terminatorMode = 0;             // TERMCHR, 0..2
    int32_t timeout = 0;                    // milliseconds (read by nothing)
};

// GetExpirationFlag: the separator switch of a separator kind (0 period, 1 slash, 2 hyphen,
// 4 space, 6 none, 7 date characters); any other kind is false.
bool GetExpirationFlag(const OcrExpirationSetting& setting, int32_t separatorKind);

} // namespace Velmora::Menu
