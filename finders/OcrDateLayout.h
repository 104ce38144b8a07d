// Where the year, month, day, time and slash characters of a recognised date row lie. The
// analysis asks the font's single-character recognition about every character against the
// layout set "0123456789YMDT/"; that recognition names no character in this system, so an
// analysis ends without a layout and the finder goes on with its separator search.
#pragma once

#include <cstdint>

#include "base/OcrTimeLimit.h"
#include "geometry/Quad.h"

namespace Velmora::Ocr {

class OcrCharRow;
class OcrFont;

struct OcrDateLayout {
    static constexpr int32_t kMaxChars = 50;
    static constexpr int32_t kMaxDateChars = 20;

    struct CharRecord {
        int32_t matches;
        char code;  // the recognised character, 0 when none
        uint8_t extra[3];
    };

    OcrDateLayout();

    void Clear();
    // Header as before every decoding: no characters, kind 8, positions -1, forward, year kept.
    void ResetHeader();
    int32_t Analyse(const OcrCharRow& row, OcrFont* font, const OcrTimeLimit* limit, uint8_t inverted,
                    bool forward, bool noYear);
    int32_t ExtractChars(Quad* out, const OcrCharRow& row, const OcrTimeLimit* limit) const;

    int32_t charCount = 0;
    int32_t kind = 8;
    int32_t yearPos = 0;
    int32_t monthPos = 0;
    int32_t dayPos = 0;
    int32_t timePos = 0;
    int32_t shift = 0;
    int32_t slashCount = 0;
    int32_t slashPos[3] = {};
    bool forward = true;
    bool noYear = false;
    CharRecord chars[kMaxChars];
};

}  // namespace Velmora::Ocr
