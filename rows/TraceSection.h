// The cross-section record of the edge tracer: one short profile across a traced edge, searched
// for the edge nearest the tracer's current point. It wraps the geometry layer's edge search and
// adds what only the tracer needs: the search width and mode, the plain-sampling flag and the
// mean difference of two profiles.
#pragma once

#include <cstdint>

#include "geometry/EdgeSearch.h"
#include "geometry/Point.h"
#include "geometry/Profile.h"

namespace Velmora::Ocr {

struct TraceSection {
    EdgeSearch search;         // ends (whole pixels), polarity, threshold and the found edge
    Point current;             // the tracer's current point, 1/32 pixel
    int32_t searchWidth = 4;   // derivative step: grey difference taken over this many pixels
    int32_t searchMode = 2;    // 0 first edge of either kind, 1 first of the polarity, 2 nearest current
    uint8_t plainSampling = 0; // read one line whatever the options' mode says

    // The edge found by the last search: point (1/32 pixel), polarity and contrast byte.
    Point EdgePoint() const { return search.edgePoint; }
    int32_t EdgePolarity() const { return search.polarity; }
    uint8_t EdgeContrast() const { return search.strength; }
};

// Prepares a record for a new trace: threshold (also the lowest adapted threshold), expected
// polarity, search width and mode, plain-sampling flag; no ends, no found edge.
void InitTraceSection(TraceSection& section, int32_t threshold, int32_t polarity, int32_t width,
                      int32_t mode, uint8_t plain);
// Sets the cross-section ends (1/32 pixel, stored in whole pixels) and the current point.
void SetTraceSectionEnds(TraceSection& section, Point a, Point b, Point current);
// Samples the cross-section into the edge search's profiles by the options; 1 on failure.
int32_t SampleTraceSection(TraceSection& section, const ProfileOptions& options);
// Searches the sampled cross-section for an edge of the expected polarity by the search mode;
// 1 when there is none (the found-edge fields then keep their values).
int32_t FindTraceSectionEdge(TraceSection& section);
// The mean absolute difference of two profiles over their common length; 0 when there is none.
int32_t ProfileMeanDifference(const Profile& a, const Profile& b);

}  // namespace Velmora::Ocr
