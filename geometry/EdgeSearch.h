// Edge search on a grey profile across a line: the first strong grey step along a segment, or
// the strong step nearest a predicted point, turned into an image point.
#pragma once

#include <cstdint>

#include "geometry/Point.h"
#include "geometry/Profile.h"

namespace Velmora::Ocr {

// The search record that the line finder's edge tracer holds.
struct EdgeSearch {
    Point p0, p1;                 // segment ends, whole pixels
    Point predicted{-32, -32};    // predicted edge point, 1/32 pixel; (-32, -32) none
    int32_t polarity = 0;         // 0 falling grey, 1 rising, larger either (set by the find)
    int32_t threshold = 0;        // derivative threshold
    int32_t adaptiveOff = 0;      // 0: a found edge adapts the threshold
    int32_t step = 0;             // difference step (its lowest bit is dropped)
    const Profile* profile = nullptr;  // the profile searched
    int32_t edgeIndex = 0;        // found edge: sample index
    Point edgePoint;              // found edge: 1/32 pixel
    int32_t indexOffset = 0;      // added to sample indexes when they become points
    uint8_t plainSampling = 0;    // read a single line whatever the options say
    uint8_t minThreshold = 0;     // lower bound of the threshold
    uint8_t strength = 0;         // |derivative| at the found edge
    Point direction;              // (p1 - p0) * 32 of the found edge
};

// The sum of |raw[i] - final[i]| over the edge search's two profiles; length gets their common
// length (both 0 when there is none).
int64_t ProfileDifference(int32_t& length);
// The edge search's profiles: the raw one (before the filter steps) and the final one.
const Profile& EdgeSearchRawProfile();
const Profile& EdgeSearchFinalProfile();
// Samples the search's segment into the edge search's profiles; 1 when sampling fails.
int32_t SampleProfileForTrace(EdgeSearch& search, const ProfileOptions& options);
// The first edge of either kind (two derivative samples beyond minThreshold in a row).
int32_t FindProfileEdge(EdgeSearch& search);
// The edge of the search's polarity, nearest the predicted point when there is one.
int32_t FindProfileEdges(EdgeSearch& search);
// Of count candidate sample indexes, the one whose point lies nearest the predicted point.
int32_t NearestEdgeCandidate(const EdgeSearch& search, const int32_t* indexes, int32_t count);

}  // namespace Velmora::Ocr
