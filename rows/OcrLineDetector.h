// Finds candidate straight lines in a search region: crosses it with a few scan lines and traces
// a straight edge from every edge on each of them, keeping the long traces.
#pragma once

#include <cstdint>

#include "base/OcrTimeLimit.h"
#include "geometry/Line.h"
#include "geometry/OcrScanLine.h"
#include "geometry/Point.h"
#include "geometry/Profile.h"
#include "geometry/Quad.h"
#include "rows/OcrEdgeTracer.h"
#include "rows/OcrTraceBandList.h"

namespace Velmora::Ocr {

class OcrLineDetector {
public:
    static constexpr int32_t kMaxLines = 20;
    static constexpr int32_t kMaxEdgePoints = 100;
    static constexpr int32_t kMaxTracesPerScan = 50;

    // The ends of scan line i of n across the region; 1 unless n + 1 > 0 and 0 <= i < n.
    using ScanLineFunc = int32_t (OcrLineDetector::*)(Point& start, Point& end, int32_t i, int32_t n) const;

    OcrLineDetector();

    // Resets for region (whole pixels) and runs the vertical, then the horizontal scan lines.
    int32_t Detect(const Quad& searchRegion, const OcrTimeLimit* limit);
    // Stores the region, resets tracer and bands, switches band recording on and skipping off,
    // and empties the candidate list.
    void Reset(const Quad& searchRegion);
    // Every scan line that f gives, in direction d; 1 as soon as one fails.
    int32_t ScanAll(ScanLineFunc f, uint8_t d, const OcrTimeLimit* limit);
    // Traces from the edges of one scan line start..end (whole pixels); 1 when it cannot be
    // sampled or the time limit is reached.
    int32_t ScanOne(Point scanStart, Point scanEnd, int32_t i, uint8_t d, const OcrTimeLimit* limit);
    // Scan line i of n from the top edge to the bottom edge, and from the left side to the right.
    int32_t VerticalScanLine(Point& scanStart, Point& scanEnd, int32_t i, int32_t n) const;
    int32_t HorizontalScanLine(Point& scanStart, Point& scanEnd, int32_t i, int32_t n) const;

    Quad region{};
    OcrEdgeTracer tracer;
    OcrTraceBandList bands;
    OcrScanLine scan;
    ProfileOptions scanOptions;  // the scan line's sampling options, handed to the tracer
    Point edgePoints[kMaxEdgePoints];
    int32_t verticalScanLines = 4;
    int32_t horizontalScanLines = 0;
    int32_t minLength = 300;
    Line lines[kMaxLines];
    Point lineStart[kMaxLines];
    Point lineEnd[kMaxLines];
    int32_t lineCount = 0;
    uint8_t filterTraceProfiles = 0;
};

}  // namespace Velmora::Ocr
