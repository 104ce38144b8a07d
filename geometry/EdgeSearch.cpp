#include "geometry/EdgeSearch.h"

#include "geometry/GeometryWork.h"
#include "geometry/ProfileSampling.h"

namespace Velmora::Ocr {

namespace {

constexpr int32_t kMaxCandidates = 3;

// The point at distance (in 1/32 pixel along the major axis) from the segment's start.
Point AlongSegment(const EdgeSearch& s, Point direction, int32_t distance)
{
    Point step;
    ExtendAlongDirection(direction, distance, step);
    return PixelsToFixed(s.p0) + step;
}

}  // namespace

const Profile& EdgeSearchRawProfile() { return g_geometryWork.traceRaw; }
const Profile& EdgeSearchFinalProfile() { return g_geometryWork.traceFinal; }

/*
 * ProfileDifference: the sum of |raw[i] - final[i]| over the common length of the edge search's
 * raw and final profiles, which is reported through length; 0 and 0 when there is none.
 */
int64_t ProfileDifference(int32_t& length)
{
    const Profile& a = g_geometryWork.traceRaw;
    const Profile& b = g_geometryWork.traceFinal;
    const int32_t na = Profile::Readable(a), nb = Profile::Readable(b);
    const int32_t n = na < nb ? na : nb;
    int64_t sum = 0;
    for (int32_t i = 0; i < n; ++i)
        sum += a.sample[i] > b.sample[i] ? a.sample[i] - b.sample[i] : b.sample[i] - a.sample[i];
    length = n;
    return sum;
}

/*
 * SampleProfileForTrace: points search.profile at the final edge-search profile and samples the
 * segment p0..p1: into the raw profile when options hold filter steps (the chain then writes the
 * final one), straight into the final profile otherwise; a single line when plainSampling is set,
 * else by the options' sampling mode. Returns 1 when sampling fails.
 */
int32_t SampleProfileForTrace(EdgeSearch& search, const ProfileOptions& options)
{
    Profile& raw = g_geometryWork.traceRaw;
    Profile& final = g_geometryWork.traceFinal;
    search.profile = &final;
    const bool filtered = options.stepCount > 0;
    Profile& target = filtered ? raw : final;
    const int32_t status = search.plainSampling != 0 ? SampleLineProfile(search.p0, search.p1, target)
                                                     : SampleProfileByMode(options, search.p0, search.p1, target);
    if (status != 0)
        return 1;
    if (filtered)
        Profile::FilterChain(options, final, raw);
    return 0;
}

/*
 * FindProfileEdge: scans the padded central differences (step with its lowest bit dropped) of
 * search.profile for the first sample where two consecutive differences exceed minThreshold in
 * one direction. Sets edgeIndex (without indexOffset), strength, polarity (1 rise, 0 fall),
 * direction and edgePoint (at edgeIndex + indexOffset pixels along the segment). Returns 1, with
 * the record unchanged, when there is no such edge.
 */
int32_t FindProfileEdge(EdgeSearch& search)
{
    if (search.profile == nullptr)
        return 1;
    const int32_t t = search.minThreshold;
    int32_t count = 0;
    Profile::DerivativePadded(*search.profile, search.step & ~1, count);
    const int16_t* d = DerivativeBuffer();
    int32_t rises = 0, falls = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (d[i] > t) {
            ++rises;
            falls = 0;
        } else if (d[i] < -t) {
            ++falls;
            rises = 0;
        } else {
            rises = falls = 0;
        }
        if (rises >= 2 || falls >= 2) {
            search.edgeIndex = i;
            search.strength = static_cast<uint8_t>(d[i] < 0 ? -d[i] : d[i]);
            search.polarity = rises >= 2 ? 1 : 0;
            search.direction = PixelsToFixed(search.p1 - search.p0);
            search.edgePoint = AlongSegment(search, search.direction,
                                            static_cast<int32_t>(static_cast<uint32_t>(i + search.indexOffset) * 32u));
            return 0;
        }
    }
    return 1;
}

/*
 * FindProfileEdges: for polarity 0 (falling) or 1 (rising), scans the central differences for
 * runs whose mean exceeds the threshold: a run becomes a candidate once it holds two samples
 * (index = indexOffset + sample). Without a predicted point the first candidate is taken; with
 * one, up to three are collected and the nearest to the prediction wins. Sets edgeIndex (with the
 * offset), strength, direction and edgePoint and, unless adaptiveOff, moves the threshold halfway
 * toward the candidate's mean (never below minThreshold). A polarity above 1 searches either way
 * (FindProfileEdge). Returns 1, the record unchanged, when there is no candidate.
 */
int32_t FindProfileEdges(EdgeSearch& search)
{
    if (search.polarity > 1)
        return FindProfileEdge(search);
    if (search.profile == nullptr)
        return 1;
    int32_t first = 0, last = 0;
    if (Profile::Derivative(*search.profile, search.step & ~1, first, last) != 0)
        return 1;
    const int16_t* d = DerivativeBuffer();
    const bool multi = !(search.predicted == Point{-32, -32});
    struct Candidate {
        int64_t n, sum;
        int32_t index;
    } candidates[kMaxCandidates];
    int32_t found = 0;
    int64_t sum = 0, n = 0;
    bool inRun = false;
    const int64_t threshold = search.threshold;
    for (int32_t i = first; i <= last && found < kMaxCandidates; ++i) {
        const int64_t v = search.polarity == 0 ? -int64_t{d[i]} : int64_t{d[i]};
        if (!inRun) {
            ++n;
            sum += v;
            if (n * threshold >= sum) {
                sum = n = 0;
            } else if (n >= 2) {
                candidates[found++] = {n, sum, search.indexOffset + i};
                inRun = true;
                if (!multi)
                    break;
            }
        } else if (v > threshold) {
            sum += v;
            ++n;
        } else {
            sum = n = 0;
            inRun = false;
        }
    }
    if (found == 0)
        return 1;
    int32_t pick = 0;
    if (multi) {
        int32_t indexes[kMaxCandidates];
        for (int32_t j = 0; j < found; ++j)
            indexes[j] = candidates[j].index;
        pick = NearestEdgeCandidate(search, indexes, found);
    }
    const Candidate& c = candidates[pick];
    search.edgeIndex = c.index;
    const int32_t own = d[c.index - search.indexOffset];
    search.strength = static_cast<uint8_t>(own < 0 ? -own : own);
    if (search.adaptiveOff == 0) {
        int64_t t = ((2 * c.sum + 1) / (4 * c.n) + search.threshold) / 2;
        if (t <= search.minThreshold)
            t = search.minThreshold;
        search.threshold = static_cast<int32_t>(t);
    }
    search.direction = PixelsToFixed(search.p1 - search.p0);
    search.edgePoint =
        AlongSegment(search, search.direction, static_cast<int32_t>(static_cast<uint32_t>(c.index) * 32u));
    return 0;
}

/*
 * NearestEdgeCandidate: of count candidate sample indexes along the search's segment, the one
 * whose point lies nearest the predicted point (a later one wins a tie); 0 when fewer than two,
 * and candidate 0 when none is nearer than the segment's own length.
 */
int32_t NearestEdgeCandidate(const EdgeSearch& search, const int32_t* indexes, int32_t count)
{
    if (indexes == nullptr || count < 2)
        return 0;
    const Point r = search.predicted - PixelsToFixed(search.p0);
    const Point d = PixelsToFixed(search.p1 - search.p0);
    int64_t best = SumOfSquaresOver32(d.x, d.y);
    int32_t answer = 0;
    for (int32_t j = 0; j < count; ++j) {
        Point c;
        ExtendAlongDirection(d, static_cast<int32_t>(static_cast<uint32_t>(indexes[j]) * 32u), c);
        const int64_t dist = SumOfSquaresOver32(int64_t{r.x} - c.x, int64_t{r.y} - c.y);
        if (dist <= best) {
            best = dist;
            answer = j;
        }
    }
    return answer;
}

}  // namespace Velmora::Ocr
