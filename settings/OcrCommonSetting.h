#pragma once
#include <cstdint>

namespace Velmora::Menu {

// Settings shared by every decoder kind: the OCR switch, the decoder kind, the buzzers and the
// answer switches. The values below hold from load until the first successful command string;
// from then on OcrMenu and DebugMenu rewrite every field at each apply.
struct OcrCommonSetting
{
    bool enabled = true;             // OCRALL ENA: every decode fails while off
    bool outputHeader = false;       // OCRDBG HDRENA or DCDINF 1: the answer carries its header
    bool outputConfig = false;       // OCRDBG CFGENA (read by nothing)
    bool enableOutputError = false;  // OCRDBG DCDINF 2, VmrOcr_EnableOutputError: answer as Result block
    bool outputPerformance = false;  // OCRDBG PRFENA (read by nothing)
    bool menuBuzzer = true;          // OCRALL MNUBUZ
    bool warningBuzzer = true;       // OCRALL WRNBUZ
    bool initialBuzzer = true;       // OCRALL INIBUZ
    int32_t decoderKind = 0;         // 0 expiration .. 6 MRZ; OCRALL DCD and the SetDecoder exports
    int32_t rereadMode = 2;          // OCRALL RDDENA (mapped)
    int32_t rereadCount = 2;         // OCRALL RDDCNT
    int32_t rereadTimeout = 0;       // OCRALL RDDTIMEOUT, milliseconds
};

} // namespace Velmora::Menu
