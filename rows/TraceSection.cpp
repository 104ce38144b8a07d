#include "rows/TraceSection.h"

namespace Velmora::Ocr {

namespace {

constexpr Point kNoPoint{-32, -32};

}  // namespace

/*
 * InitTraceSection: a fresh record for a trace: no ends and no found edge; the edge threshold is
 * also the floor below which a found edge never lowers it (clamped to a byte); the expected
 * polarity (0 falling grey, 1 rising along the cross-section), the search width (the derivative
 * step), the search mode and the plain-sampling flag as given.
 */
void InitTraceSection(TraceSection& section, int32_t threshold, int32_t polarity, int32_t width,
                      int32_t mode, uint8_t plain)
{
    section.search = EdgeSearch{};
    section.search.threshold = threshold;
    section.search.minThreshold = static_cast<uint8_t>(threshold < 0 ? 0 : (threshold > 255 ? 255 : threshold));
    section.search.polarity = polarity;
    section.search.step = width;
    section.search.plainSampling = plain;
    section.current = Point{};
    section.searchWidth = width;
    section.searchMode = mode;
    section.plainSampling = plain;
}

/*
 * SetTraceSectionEnds: the cross-section runs from a to b (1/32 pixel, stored in whole pixels,
 * divided by 32 toward zero) around the current point c.
 */
void SetTraceSectionEnds(TraceSection& section, Point a, Point b, Point c)
{
    section.search.p0 = FixedToPixels(a);
    section.search.p1 = FixedToPixels(b);
    section.current = c;
}

/*
 * SampleTraceSection: samples the record's cross-section into the edge search's profiles, by the
 * options' mode, or along one line when the record's plain-sampling flag is set; the options'
 * filter steps apply either way. Returns 1 when the sampling fails.
 */
int32_t SampleTraceSection(TraceSection& section, const ProfileOptions& options)
{
    section.search.plainSampling = section.plainSampling;
    section.search.step = section.searchWidth;
    return SampleProfileForTrace(section.search, options);
}

/*
 * FindTraceSectionEdge: the edge of the expected polarity on the sampled cross-section. Search
 * mode 0 takes the first strong step of either kind and refuses it when its polarity is the other
 * one; mode 1 the first step of the expected polarity; mode 2 (and any other) the step of the
 * expected polarity nearest the current point among the first three. A found edge moves the
 * threshold toward its strength (never below the initial threshold). Returns 1, the found-edge
 * fields unchanged, when there is no such edge.
 */
int32_t FindTraceSectionEdge(TraceSection& section)
{
    EdgeSearch& s = section.search;
    if (section.searchMode == 0) {
        EdgeSearch probe = s;
        probe.predicted = kNoPoint;
        if (FindProfileEdge(probe) != 0 || probe.polarity != s.polarity)
            return 1;
        s.edgeIndex = probe.edgeIndex;
        s.edgePoint = probe.edgePoint;
        s.strength = probe.strength;
        s.direction = probe.direction;
        return 0;
    }
    s.predicted = section.searchMode == 1 ? kNoPoint : section.current;
    return FindProfileEdges(s);
}

/*
 * ProfileMeanDifference: the sum of |a[i] - b[i]| over the common readable length of the two
 * profiles, divided by that length (truncated); 0 when either holds no sample.
 */
int32_t ProfileMeanDifference(const Profile& a, const Profile& b)
{
    const int32_t na = Profile::Readable(a), nb = Profile::Readable(b);
    const int32_t n = na < nb ? na : nb;
    if (n < 1)
        return 0;
    int64_t sum = 0;
    for (int32_t i = 0; i < n; ++i)
        sum += a.sample[i] > b.sample[i] ? a.sample[i] - b.sample[i] : b.sample[i] - a.sample[i];
    return static_cast<int32_t>(sum / n);
}

}  // namespace Velmora::Ocr
