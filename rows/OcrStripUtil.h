// Reading text inside a region without a scan line: four lines across the region, strips of
// characters looked for along each, every strip handed to the owner's reader until one accepts.
#pragma once

#include <cstdint>

#include "base/OcrTimeLimit.h"
#include "chars/OcrCharRow.h"
#include "geometry/Quad.h"
#include "rows/OcrStripScanner.h"

namespace Velmora::Ocr {

class OcrFormatSet;
class OcrSeparatorRecognizer;

class OcrStripUtil {
public:
    // The owner's reader of one strip, built on the owner's stack for one region read.
    class DecodeFunc {
    public:
        virtual ~DecodeFunc() = default;
        // 0 when the strip was read and accepted (the search ends), 1 otherwise.
        virtual int32_t Decode(OcrCharRow& row, OcrFormatSet* formats, uint8_t inverted, const OcrTimeLimit* limit);
    };

    static constexpr int32_t kMaxSeedsPerLine = 5;

    explicit OcrStripUtil(OcrSeparatorRecognizer* recognizer);

    int32_t FindAndDecode(const Quad& region, OcrFormatSet* formats, int32_t fitOption, const OcrTimeLimit* limit);

    OcrStripScanner scanner;
    OcrCharRow row;
    uint8_t positive = 1;
    uint8_t negative = 1;
    uint8_t timing = 0;
    uint8_t centreSearch = 0;
    uint8_t separatorBeforeAllowed = 1;
    uint8_t separatorAfterAllowed = 1;
    uint8_t inverted = 0;
    DecodeFunc* callback = nullptr;
    int32_t seedCount = 2;
    uint8_t useFormatCounts = 1;
    int32_t extraLength = 4;
    int32_t minLength = 0;
    int32_t maxLength = 50;

private:
    int32_t SearchLine(Point start, Point end, OcrFormatSet* formats, int32_t fitOption, const OcrTimeLimit* limit);
    int32_t SearchSeeds(Point across, Point walk, OcrFormatSet* formats, int32_t polarity, int32_t fitOption,
                        const OcrTimeLimit* limit);
    int32_t ReadStrip(Point seed, Point across, Point walk, OcrFormatSet* formats, int32_t polarity,
                      int32_t fitOption, const OcrTimeLimit* limit);
};

}  // namespace Velmora::Ocr
