// The outline finder: finds one text row along a scan line by tracing the outlines of its
// characters. Each edge of the scan line is a seed; at a seed it traces the character the seed
// touches and walks from character to character in both reading directions, each character
// traced under a threshold computed for it. The first seed that gives an acceptable row ends the
// search. The traced outlines stay in the character store for the shape recogniser.
//
// Owners (the generic decoders, the expiration and voucher finders) write the public options
// between Reset and Find.
#pragma once

#include <cstdint>

#include "chars/OcrCharOutline.h"
#include "chars/OcrCharRow.h"
#include "chars/OcrFinder.h"
#include "chars/OcrOutlineStore.h"
#include "chars/OcrQuadList.h"
#include "geometry/OcrScanLine.h"
#include "geometry/OcrThresholdGrid.h"
#include "rows/OcrCharBoxList.h"
#include "rows/OcrCountLimits.h"
#include "rows/OcrOutlineTracer.h"
#include "rows/OcrRowTracker.h"

namespace Velmora::Ocr {

class OcrLineFinder;

// The search switches, in the order of their numbers (1 traceHoles .. 17 buildRowFromExtents);
// the row's "size limit" is row.thresholds[3]. "Reset" clears the ones marked so.
struct OcrOutlineSearchOptions {
    uint8_t traceHoles = 1;         // 1: up to two holes in every traced character
    uint8_t checkRowGeometry = 1;   // 2: line-distance test, deskew, trim of the unfit tail
    uint8_t checkCharHeight = 1;    // 3: the row's height test
    uint8_t checkCharSpacing = 1;   // 4: pitch test per neighbour, spacing and width in the trim
    uint8_t deriveMinArea = 1;      // 5: neighbours' smallest box area from the current character
    uint8_t restartSeeds = 1;       // 6: every Find starts at the first seed
    uint8_t autoThresholdMode = 1;  // 7: threshold mode from the seed window's light level
    uint8_t recordChainCodes = 1;   // 8: the store's contours record chain codes
    uint8_t skipVisitedBoxes = 0;   // 9: skip seeds whose first character was traced before
    uint8_t keepCharStore = 0;      // 10 (Reset clears): never empty the store, no final trim
    uint8_t lapFilter = 0;          // 11: the tracer compares edge contrast instead of pixels
    uint8_t retryHint = 0;          // 12 (Reset clears): result, a trace stopped at a line
    uint8_t nufFilter = 0;          // 13 (Reset clears): threshold mode 1 always
    uint8_t halfFirstCharArea = 0;  // 14 (Reset clears): smallest box area half the first's
    uint8_t nearestEdgeFirst = 0;   // 15: next-character start points advanced nearest first
    uint8_t quadModeInverted = 0;   // 16 (Reset clears): result polarity of a tracker-built row
    uint8_t quadMode = 0;           //    (Reset clears): the result is row, built by the tracker
    uint8_t buildRowFromExtents = 0;  // 17 (Reset clears): build rows from character extents
};

// Characters set aside by the neighbour search, cleared per seed.
struct OcrOutlineScratch {
    static constexpr int32_t kMaxOversized = 6;
    static constexpr int32_t kMaxFallback = 3;

    uint8_t flags[OcrCharRow::kCapacity] = {};  // row position lies under an oversized blob
    OcrCharOutline oversized[kMaxOversized];
    int32_t oversizedCount = 0;
    OcrCharOutline fallback[kMaxFallback];
    int32_t fallbackCount = 0;
    uint8_t oversizedTest = 0;  // the oversize test of TraceOutline is active
};

class OcrFinderOutline : public OcrFinder {
public:
    static constexpr int32_t kMaxSeeds = 100;
    static constexpr int32_t kMaxExtents = 10;
    static constexpr int32_t kMaxHolePoints = 10;
    static constexpr int32_t kMaxRetries = 10;

    explicit OcrFinderOutline(OcrLineFinder* lineFinder);

    // The finder slots.
    void Reset(const Quad& region) override;
    int32_t Find(const OcrScanLine& scan, uint8_t forward, OcrFormatSet* formats,
                 const OcrTimeLimit* limit) override;
    int32_t FindAgain(OcrCharOutline& record, const Quad& area, uint8_t inverted,
                      const OcrTimeLimit* ignored) override;
    int32_t TrackCharRow(uint8_t& replaced, OcrCharRow& target, uint8_t inverted, OcrFont* option,
                         const OcrTimeLimit* limit) override;
    const OcrOutlineStore* GetCharStore() const override;
    int32_t GetCount() const override;
    int32_t CountFlaggedChars() const override;
    Quad GetCharQuad(int32_t i) const override;
    int32_t GetCharArea(int32_t i) const override;
    void EnablePositive(uint8_t on) override { enablePositive = on; }
    void EnableNegative(uint8_t on) override { enableNegative = on; }
    void UseFormatCharCount(uint8_t on) override;
    void EnableTiming(uint8_t on) override;
    void SetSizeFactor(int32_t n) override;
    void SetLapFilter(uint8_t on) override { options.lapFilter = on; }
    void SetNufFilter(uint8_t on) override { options.nufFilter = on; }
    bool IsInverted() const override;
    bool CanReadForward() const override { return true; }
    bool CanReadBackward() const override { return true; }
    bool UsesFormatCharCount() const override { return countLimits.useFormatCharCount != 0; }
    bool HasRetryHint1() const override { return options.retryHint != 0; }
    bool HasRetryHint2() const override { return options.retryHint != 0; }

    // The character search at one seed.
    int32_t SearchAtSeed(Point seed, Point direction, uint8_t polarity, const OcrFormatSet* formats,
                         const OcrTimeLimit* limit);
    int32_t TraceFirstChar(Point seed, Point direction, uint8_t polarity);
    int32_t ExtendRow(int32_t current, int32_t n, int32_t limit, uint8_t forward, const OcrTimeLimit* timeLimit);
    int32_t AcceptNextChar(Quad& area, int32_t current, int32_t n, uint8_t forward);
    int32_t FindNextChar(int32_t current, int32_t n, uint8_t forward);
    int32_t TryCharAt(int32_t current, Point q, int32_t d, int32_t j, uint8_t forward, uint8_t& setAside);
    int32_t TraceCharAt(Point q, Point dir, uint8_t polarity, uint8_t hitTest);
    int32_t TraceOutline(Point q, Point dir, uint8_t polarity, uint8_t hitTest);
    int32_t TraceHoles(OcrCharOutline& record, const Quad& box, uint8_t polarity);
    int32_t BuildGridOver(const Quad& area);
    Point WalkToEdge(Point p, Point d, int32_t steps, uint8_t polarity, uint8_t reverse) const;
    int32_t MinimumCharCount(uint8_t polarity, const OcrFormatSet* formats, const OcrTimeLimit* limit);
    bool TrimUnfitTail(int32_t min);
    int32_t FilterExtentPairs();

    // Members, as the searches read and write them.
    OcrThresholdGrid grid;
    Quad lastGridArea = {};
    uint8_t lastGridAreaValid = 0;
    Quad endArea = {};  // box of a character the forward extension traced but did not accept
    uint8_t endAreaValid = 0;
    uint8_t enablePositive = 1;
    uint8_t enableNegative = 1;
    uint8_t timing = 0;
    OcrOutlineStore store;
    OcrCharBoxList boxes;
    Point seeds[kMaxSeeds] = {};
    int32_t seedIndex = 0;
    OcrScanLine workLine;
    int32_t sizeFactor = 1;
    OcrCharRow row;
    OcrOutlineSearchOptions options;
    int32_t retryCount = 0;
    OcrQuadList visited;
    int32_t extentCount = 0;
    Point extentTops[kMaxExtents] = {};
    Point extentBottoms[kMaxExtents] = {};
    int32_t minCountPercent = 0;
    OcrOutlineTracer tracer;
    OcrCountLimits countLimits;
    OcrRowTracker tracker;
    OcrOutlineScratch scratch;
    Point holePoints[kMaxHolePoints] = {};

private:
    void TraceHolesOnLine(OcrCharOutline& record, const Quad& box, uint8_t polarity, Point a, Point b,
                          Point lineDir);
    bool IsInkAt(Point p, uint8_t polarity) const;
    int32_t StepNearestEdgeFirst(int32_t current, const Point (&starts)[3], int32_t d, uint8_t polarity,
                                 uint8_t forward);
    void RemoveLastChar();
    int32_t AppendExtentPair(Point top, Point bottom);
    int32_t BuildRowFromExtents(OcrCharRow& out, uint8_t& polarity);
    bool PolarityEnabled(uint8_t polarity) const;
    void EmptyStore();

    Point readDir_ = {1, 0};  // the reading direction of the current seed
    OcrCharRow builtRow_;     // rows built by the tracker from extents
    OcrCharRow scratchRow_;   // the traced row while a built one is checked
};

// Of up (0, -1), right (1, 0), down (0, 1) and left (-1, 0), the one with the largest dot product
// with v (the earlier on ties); (0, 0) when that product is 0.
Point DominantDirection(Point v);

}  // namespace Velmora::Ocr
