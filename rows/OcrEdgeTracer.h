// Follows one straight edge through the current image from a starting edge point: steps along
// the edge, finds it again on a short cross-section at each step, fits a line through the points
// and stops where the edge ends, bends away or leaves the image. A seed phase establishes the edge
// and its direction; a forward and a backward phase extend it.
#pragma once

#include <cstdint>

#include "geometry/Line.h"
#include "geometry/Point.h"
#include "geometry/Profile.h"
#include "rows/OcrTraceBandList.h"

namespace Velmora::Ocr {

class OcrEdgeTracer {
public:
    static constexpr int32_t kMaxPoints = 400;

    OcrEdgeTracer();

    // Restores the line, the limits and the trace state; band recording and skipping off. The
    // fitting choice, scan index and direction stay as their owner set them.
    void Reset(uint8_t unused);
    // Traces the straight edge through p found on a scan line of direction d; 0 when the trace
    // passes every check (then line, endA and endB describe it).
    int32_t Start(Point p, Point d, int32_t edgePolarity, const ProfileOptions& options, OcrTraceBandList* bandList);
    // Probes both senses of travel with the seed phase and picks the better; 1 when neither works.
    int32_t ChooseDirection(int8_t& sign, const ProfileOptions& options);
    // The seed phase alone in the given sense; 0 with at least 4 points.
    int32_t Probe(const ProfileOptions& options, int8_t sign);
    // All phases of the mode, the band bookkeeping and the final checks.
    int32_t TraceFull(int32_t mode, const ProfileOptions& options, int8_t sign, OcrTraceBandList* bandList);
    // The stepping loop: mode 0 runs the seed, forward and backward phases, mode 2 the seed alone.
    int32_t TracePhases(Point& from, Point& current, int32_t mode, const ProfileOptions& options, int8_t sign,
                        OcrTraceBandList* bandList);
    // 1 when the traced segment endA..endB is too short or too long.
    int32_t CheckLength() const;
    // True when sampling by the options' mode differs from plain sampling around the start.
    bool ProbeProfileContrast(const ProfileOptions& options) const;

    Point start;
    Point scanDirection;
    int32_t polarity = 0;
    Point points[kMaxPoints];
    Point endA, endB;
    int32_t pointCount = 0;
    int32_t minPoints = 5;
    uint8_t useLeastSquares = 0;
    Line line;
    uint16_t halfLength = 10;
    uint8_t searchWidth = 4;
    int32_t searchMode = 2;
    uint8_t recordBands = 0;
    uint8_t skipCovered = 0;
    int32_t stepLength = 4;
    int32_t scanIndex = 0;
    uint8_t direction = 0;
    uint8_t profileDiffers = 0;
    int32_t maxMeanDistance = 9;
    int32_t minLength2 = 2500;
    int32_t maxLength2 = 25000000;
    int32_t initialTolerance = 16;
    int32_t initialMissBudget = 2;
    int32_t meanDistance = 0;
    int32_t missCount = 0;
    int32_t missLimit = 100;
    int32_t tolerance = 16;
    int32_t missBudget = 2;
    int32_t consecutiveMisses = 0;
    int32_t relaxedMissBudget = 4;
    uint8_t edgeThreshold = 30;
};

}  // namespace Velmora::Ocr
