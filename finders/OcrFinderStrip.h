// The strip finder: a row that the format set describes as up to five strips (the segments of a
// format row between its gaps), found as a first strip from the darkest (or lightest) points of a
// line and then strip after strip beyond the gaps, both ways.
#pragma once

#include <cstdint>

#include "chars/OcrCharRow.h"
#include "chars/OcrFinder.h"
#include "geometry/Quad.h"
#include "rows/OcrQuietZone.h"
#include "rows/OcrStripScanner.h"

namespace Velmora::Ocr {

class OcrFont;
class OcrLineFinder;
struct OcrPatch;

class OcrFinderStrip : public OcrFinder {
public:
    static constexpr int32_t kMaxStrips = 5;
    static constexpr int32_t kMaxChars = 50;

    OcrFinderStrip(OcrFont* font, OcrLineFinder* lineFinder);

    void Reset(const Quad& region) override;
    int32_t DecodeRegion(const Quad& region, OcrFormatSet* formats, const OcrTimeLimit* limit) override;
    int32_t Find(const OcrScanLine& scan, uint8_t forward, OcrFormatSet* formats, const OcrTimeLimit* limit) override;
    int32_t VerifyQuietZones(const OcrFormatElement* format) override;
    int32_t GetCount() const override;
    Quad GetCharQuad(int32_t index) const override;
    void EnablePositive(uint8_t on) override;
    void EnableNegative(uint8_t on) override;
    void EnableRowFitCheck(uint8_t on) override;
    void UseFormatCharCount(uint8_t on) override;
    void EnableTiming(uint8_t on) override;
    void SetLineFilter(uint8_t on) override;
    bool IsInverted() const override;
    bool CanReadForward() const override;
    bool CanReadBackward() const override;
    bool UsesFormatCharCount() const override;
    bool HasRetryHint1() const override;
    bool HasRetryHint2() const override;

    // The kind of the separator run before position i of a format's gap bytes: the high four
    // bits (0 space, 1 '-', 2 '_', 3 '.'), or 4 when the count in the low four bits is 0.
    static int32_t GapKind(const uint8_t* gaps, int32_t i);
    // B fits A: median heights and median pitches within 20 % of A's.
    static bool StripsFit(OcrCharRow& a, OcrCharRow& b);

    OcrFont* font = nullptr;
    OcrStripScanner scanner;
    Quad resultQuads[kMaxChars] = {};
    int32_t resultCount = 0;
    OcrCharRow strips[kMaxStrips];
    int32_t segmentMin[kMaxStrips] = {};
    int32_t segmentMax[kMaxStrips] = {};
    int32_t gapMin[kMaxStrips] = {};
    int32_t gapMax[kMaxStrips] = {};
    int32_t stripCount = 0;
    int32_t segmentCountMin = 0;
    int32_t segmentCountMax = 0;
    uint8_t ignoreFormatCounts = 0;
    uint8_t positive = 1;
    uint8_t negative = 1;
    uint8_t inverted = 0;
    uint8_t timing = 0;
    uint8_t rowFit = 1;
    uint8_t retryHint1 = 0;
    uint8_t retryHint2 = 0;
    OcrQuietZone quietZone;
    int32_t fitOption = 1;

private:
    // Strip limits of the current search.
    struct Limits {
        int32_t minLength = 5;
        int32_t maxLength = 50;
        int32_t gapMin = 0;
        int32_t gapMax = 0;
        int32_t target = 1;      // strips wanted
        int32_t enough = 1;      // strips that make a result
    };

    int32_t LoadLimits(const OcrFormatSet* formats);
    int32_t SearchLine(Point start, Point end, OcrFormatSet* formats, const OcrTimeLimit* limit);
    int32_t SearchPolarity(Point start, Point end, int32_t polarity, const OcrTimeLimit* limit);
    int32_t Extend(uint8_t forward, Point walk, int32_t polarity, const OcrTimeLimit* limit);
    int32_t FindNextStrip(const OcrCharRow& last, uint8_t forward, Point walk, int32_t polarity,
                          const OcrTimeLimit* limit);
    void AppendResult(const OcrCharRow& strip);
    void ReverseStrips();
    bool StripCountsFit(bool backward) const;

    Limits limits;
};

}  // namespace Velmora::Ocr
