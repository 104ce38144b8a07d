#include "rows/OcrTraceBandList.h"

namespace Velmora::Ocr {

namespace {

constexpr Point kNotRun{-32, -32};

}  // namespace

/*
 * OcrTraceBandList: 100 empty bands (lines of kind 2), count 0, every cross-section end (0, 0).
 */
OcrTraceBandList::OcrTraceBandList()
{
    for (Point& p : crossA)
        p = Point{};
    for (Point& p : crossB)
        p = Point{};
}

/*
 * OcrTraceBandList::ClearCrossSections: all six cross-section ends become (-32, -32): no phase
 * of the current trace has run.
 */
void OcrTraceBandList::ClearCrossSections()
{
    for (int32_t i = 0; i < kPhases; ++i)
        crossA[i] = crossB[i] = kNotRun;
}

/*
 * OcrTraceBandList::AddBand: among the first n phases (at most 3), the last two whose stored
 * ends are both set give a_prev, a_last, b_prev and b_last; the segments a_prev..a_last and
 * b_prev..b_last are clipped to the current image. The band's lines run through a_prev and a_last
 * (0), a_last and b_last (1), b_prev and b_last (2), a_prev and b_prev (3). Nothing is added when
 * fewer than two phases ran, a clip or a line fails, or 100 bands are held.
 */
void OcrTraceBandList::AddBand(int32_t n, int32_t scanIndex, uint8_t direction)
{
    if (n > kPhases)
        n = kPhases;
    int32_t ran[kPhases];
    int32_t m = 0;
    for (int32_t i = 0; i < n; ++i)
        if (!(crossA[i] == kNotRun) && !(crossB[i] == kNotRun))
            ran[m++] = i;
    if (m < 2)
        return;
    Point aPrev = crossA[ran[m - 2]], aLast = crossA[ran[m - 1]];
    Point bPrev = crossB[ran[m - 2]], bLast = crossB[ran[m - 1]];
    if (ClipSegment(aPrev, aLast) != 0 || ClipSegment(bPrev, bLast) != 0)
        return;
    if (count < 0)
        count = 0;
    if (count >= kCapacity)
        return;
    TraceBand band;
    if (Line::FromPoints(aPrev, aLast, band.edge[0]) != 0 || Line::FromPoints(aLast, bLast, band.edge[1]) != 0 ||
        Line::FromPoints(bPrev, bLast, band.edge[2]) != 0 || Line::FromPoints(aPrev, bPrev, band.edge[3]) != 0)
        return;
    band.scanIndex = scanIndex;
    band.direction = direction;
    bands[count++] = band;
}

/*
 * OcrTraceBandList::Covers: true when the list is full; otherwise true when some band of another
 * scan index and the same direction holds p (1/32 pixel): p lies between its lines 0 and 2 and
 * between its lines 1 and 3.
 */
bool OcrTraceBandList::Covers(int32_t scanIndex, uint8_t direction, Point p) const
{
    if (count >= kCapacity)
        return true;
    for (int32_t i = 0; i < count; ++i) {
        const TraceBand& b = bands[i];
        if (b.scanIndex != scanIndex && b.direction == direction && Line::IsBetween(b.edge[0], b.edge[2], p) &&
            Line::IsBetween(b.edge[1], b.edge[3], p))
            return true;
    }
    return false;
}

}  // namespace Velmora::Ocr
