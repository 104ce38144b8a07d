#include "finders/OcrFinderOutline.h"

#include "geometry/GeometryWork.h"
#include "text/OcrFormatSet.h"
#include "rows/OcrLineFinder.h"

namespace Velmora::Ocr {

namespace {

// The smallest character count: the format set's smallest row length with useFormatCharCount
// (minCount when no set is given, as CappedCharCount takes maxCount), else minCount.
int32_t MinimumFormatCharCount(const OcrCountLimits& limits, const OcrFormatSet* formats)
{
    if (limits.useFormatCharCount != 0 && formats != nullptr)
        return formats->GetMinRowLength();
    return limits.minCount;
}

constexpr int32_t kRowHeightLimit = 150;  // the row's upper height limit, percent of the median
constexpr int32_t kResetCellsX = 16;
constexpr int32_t kResetCellsY = 8;
constexpr int32_t kResetMinContrast = 30;
constexpr int32_t kExtentPercent = 80;  // extent pairs lower than this share of the mean go

// A null limit is never tested; a negative one never expires.
bool LimitReached(const OcrTimeLimit* limit) { return limit != nullptr && limit->IsExpired(); }

}  // namespace

/*
 * OcrFinderOutline::OcrFinderOutline: every member at its default; the tracer keeps the shared
 * line finder (may be null). The row's upper height limit is 150 % of the median.
 */
OcrFinderOutline::OcrFinderOutline(OcrLineFinder* lineFinder) : tracer(lineFinder)
{
    row.thresholds[3] = kRowHeightLimit;
    for (int32_t i = 0; i < OcrOutlineStore::kCapacity; ++i)
        store.order[i] = i;
}

/*
 * EmptyStore: no stored characters, an empty reading order, the order reset to 0, 1, .., 49.
 */
void OcrFinderOutline::EmptyStore()
{
    store.count = 0;
    store.orderCount = 0;
    for (int32_t i = 0; i < OcrOutlineStore::kCapacity; ++i)
        store.order[i] = i;
}

/*
 * OcrFinderOutline::Reset: starts a new region (whole pixels): the tracer takes it; the grid
 * goes back to its defaults, then 16 x 8 cells and a minimum contrast of 30; store, box list,
 * row, visited list, extents, clean-up count and the result options are emptied. seedIndex,
 * minCountPercent, sizeFactor, the count limits and the kept options stay.
 */
void OcrFinderOutline::Reset(const Quad& region)
{
    tracer.Start(region);
    grid = OcrThresholdGrid();
    grid.requestedCellsX = kResetCellsX;
    grid.requestedCellsY = kResetCellsY;
    grid.minContrast = kResetMinContrast;
    EmptyStore();
    boxes.Clear();
    row.Clear();
    lastGridAreaValid = 0;
    endAreaValid = 0;
    retryCount = 0;
    visited.count = 0;
    extentCount = 0;
    options.keepCharStore = 0;
    options.retryHint = 0;
    options.nufFilter = 0;
    options.halfFirstCharArea = 0;
    options.quadModeInverted = 0;
    options.quadMode = 0;
    options.buildRowFromExtents = 0;
}

bool OcrFinderOutline::PolarityEnabled(uint8_t polarity) const
{
    return polarity != 0 ? enableNegative != 0 : enablePositive != 0;
}

/*
 * AppendExtentPair: keeps a top and bottom point (1/32 pixel) when fewer than 10 pairs are held
 * and both lie in the search region. Returns 0 when kept.
 */
int32_t OcrFinderOutline::AppendExtentPair(Point top, Point bottom)
{
    if (extentCount < 0 || extentCount >= kMaxExtents)
        return 1;
    const Quad region = QuadToFixed(tracer.region);
    if (!PointInQuad(region, top) || !PointInQuad(region, bottom))
        return 1;
    extentTops[extentCount] = top;
    extentBottoms[extentCount] = bottom;
    ++extentCount;
    return 0;
}

/*
 * OcrFinderOutline::FilterExtentPairs: with more than 5 pairs, removes every pair lower than
 * 80 % of the mean height of all pairs (the mean taken once). Returns the pairs left.
 */
int32_t OcrFinderOutline::FilterExtentPairs()
{
    if (extentCount <= 5)
        return extentCount;
    int64_t sum = 0;
    for (int32_t i = 0; i < extentCount; ++i) {
        const int64_t h = int64_t{extentTops[i].y} - extentBottoms[i].y;
        sum += h < 0 ? -h : h;
    }
    const int64_t mean = sum / extentCount;
    int32_t kept = 0;
    for (int32_t i = 0; i < extentCount; ++i) {
        const int64_t h0 = int64_t{extentTops[i].y} - extentBottoms[i].y;
        const int64_t h = h0 < 0 ? -h0 : h0;
        if (h * 100 < mean * kExtentPercent)
            continue;
        extentTops[kept] = extentTops[i];
        extentBottoms[kept] = extentBottoms[i];
        ++kept;
    }
    extentCount = kept;
    return kept;
}

/*
 * BuildRowFromExtents: filters the extent pairs and lets the tracker build a row from them into
 * out, with its polarity. Returns 0 when the row was built.
 */
int32_t OcrFinderOutline::BuildRowFromExtents(OcrCharRow& out, uint8_t& polarity)
{
    FilterExtentPairs();
    bool dark = false;
    const int32_t status = tracker.Build(out, dark, extentTops, extentBottoms, extentCount);
    polarity = dark ? 1 : 0;
    return status;
}

/*
 * OcrFinderOutline::Find: searches a row along the scan line's edges (at most 100 seeds), the
 * polarity alternating from seed to seed; reading backward tries the seeds in reverse, the last
 * point last. Returns 0 when a seed gave a row, or when the tracker built one from the
 * characters' extents (buildRowFromExtents); 1 when none did or the time limit was reached
 * before a seed, with no characters held.
 */
int32_t OcrFinderOutline::Find(const OcrScanLine& scan, uint8_t forward, OcrFormatSet* formats,
                               const OcrTimeLimit* limit)
{
    if (options.keepCharStore == 0) {
        const int32_t free = OcrOutlineStore::kCapacity - store.count;
        if (free < CappedCharCount(countLimits, formats))
            EmptyStore();
    }
    const int32_t n = OcrScanLine::RunsToPoints(scan.runs, seeds, kMaxSeeds, scan.start, scan.end);
    uint8_t startPolarity = scan.runs.firstColour != 0 ? 1 : 0;
    if (forward == 0) {
        if (n > 1)
            ReversePoints(seeds, n - 1);
        if (n % 2 == 0)
            startPolarity = startPolarity != 0 ? 0 : 1;
    }
    if (options.restartSeeds != 0)
        seedIndex = 0;
    options.quadModeInverted = 0;
    options.quadMode = 0;
    extentCount = 0;
    // A failed search holds no result (count 0), not the row of an earlier call.
    boxes.Clear();

    uint8_t polarity = startPolarity;
    bool found = false;
    for (int32_t s = seedIndex < 0 ? 0 : seedIndex; s < n; ++s, polarity = polarity != 0 ? 0 : 1) {
        if (LimitReached(limit))
            return 1;
        seedIndex = s;
        if (!PolarityEnabled(polarity)) {
            seedIndex = s + 1;
            continue;
        }
        scratch.oversizedCount = 0;
        scratch.fallbackCount = 0;
        for (uint8_t& f : scratch.flags)
            f = 0;
        if (SearchAtSeed(FixedToPixels(seeds[s]), {1, 0}, polarity, formats, limit) == 0) {
            found = true;
            break;
        }
        AppendExtentPair(PixelsToFixed(tracer.top), PixelsToFixed(tracer.bottom));
        seedIndex = s + 1;
    }

    if (!found) {
        boxes.Clear();  // a seed whose trim failed leaves its row there
        if (options.buildRowFromExtents == 0)
            return 1;
        uint8_t built = 0;
        if (BuildRowFromExtents(row, built) != 0)
            return 1;
        options.quadModeInverted = built;
        if (!PolarityEnabled(built) || MinimumCharCount(built, formats, limit) > row.count)
            return 1;
        options.quadMode = 1;
        return 0;
    }
    if (options.buildRowFromExtents == 0)
        return 0;
    const int32_t m = row.count < kMaxExtents ? row.count : kMaxExtents;
    for (int32_t i = 0; i < m; ++i) {
        const Quad& q = row.chars[i];
        const Point c0 = QuadCorner(q, 0), c1 = QuadCorner(q, 1), c2 = QuadCorner(q, 2), c3 = QuadCorner(q, 3);
        AppendExtentPair({(c0.x + c1.x) / 2, (c0.y + c1.y) / 2}, {(c3.x + c2.x) / 2, (c3.y + c2.y) / 2});
    }
    // The traced row stays the answer unless the built one passes: build it apart.
    uint8_t built = 0;
    if (BuildRowFromExtents(builtRow_, built) != 0 || !PolarityEnabled(built))
        return 0;
    // MinimumCharCount tracks the finder's row: let it see the built one, and put the traced
    // one back when the built one falls short.
    OcrCharRow& traced = scratchRow_;
    traced.CopyFrom(row);
    row.CopyFrom(builtRow_);
    if (MinimumCharCount(built, formats, limit) > builtRow_.count) {
        row.CopyFrom(traced);
        return 0;
    }
    row.CopyFrom(builtRow_);
    options.quadModeInverted = built;
    if (boxes.Count() < row.count)
        options.quadMode = 1;
    return 0;
}

/*
 * OcrFinderOutline::FindAgain: traces the holes of one character into record: the record is
 * reset with code recording on in its three contours, a one-cell grid is built over area (1/32
 * pixel), and the hole search runs with the tracer's line mode off. Returns 0; 1 when the grid
 * cannot be built (the record is then already reset).
 */
int32_t OcrFinderOutline::FindAgain(OcrCharOutline& record, const Quad& area, uint8_t inverted,
                                    const OcrTimeLimit* ignored)
{
    (void)ignored;
    record.Reset();
    record.outer.recordCodes = 1;
    record.holes[0].recordCodes = 1;
    record.holes[1].recordCodes = 1;
    grid.requestedCellsX = 1;
    grid.requestedCellsY = 1;
    if (BuildGridOver(area) != 0)
        return 1;
    const uint8_t savedLineMode = tracer.lineMode;
    tracer.lineMode = 0;
    TraceHoles(record, area, inverted);
    tracer.lineMode = savedLineMode;
    return 0;
}

/*
 * OcrFinderOutline::TrackCharRow: runs the row tracker on target; when it succeeds and split a
 * character, target becomes the tracker's row and replaced 1, else replaced 0. Returns 0.
 */
int32_t OcrFinderOutline::TrackCharRow(uint8_t& replaced, OcrCharRow& target, uint8_t inverted,
                                       OcrFont* option, const OcrTimeLimit* limit)
{
    replaced = 0;
    if (tracker.Track(target, inverted != 0, option, limit) == 0 && tracker.splitDone) {
        target.CopyFrom(tracker.row);
        replaced = 1;
    }
    return 0;
}

/*
 * OcrFinderOutline::MinimumCharCount: the smallest count a row must reach (the format set's
 * smallest row length or minCount); when the row tracker succeeds on row, splits a character and
 * its row reaches that count, the count of row instead.
 */
int32_t OcrFinderOutline::MinimumCharCount(uint8_t polarity, const OcrFormatSet* formats, const OcrTimeLimit* limit)
{
    const int32_t min = MinimumFormatCharCount(countLimits, formats);
    if (tracker.Track(row, polarity != 0, nullptr, limit) == 0 && tracker.splitDone && tracker.row.count >= min)
        return row.count;
    return min;
}

/*
 * OcrFinderOutline::GetCharStore: the traced characters; null in quad mode.
 */
const OcrOutlineStore* OcrFinderOutline::GetCharStore() const
{
    return options.quadMode != 0 ? nullptr : &store;
}

int32_t OcrFinderOutline::GetCount() const
{
    return options.quadMode != 0 ? row.count : boxes.Count();
}

/*
 * OcrFinderOutline::CountFlaggedChars: the characters among the first GetCount that lie under a
 * set-aside oversized blob; 0 in quad mode.
 */
int32_t OcrFinderOutline::CountFlaggedChars() const
{
    if (options.quadMode != 0)
        return 0;
    int32_t n = 0;
    const int32_t count = GetCount();
    for (int32_t i = 0; i < count && i < OcrCharRow::kCapacity; ++i)
        n += scratch.flags[i] != 0 ? 1 : 0;
    return n;
}

/*
 * OcrFinderOutline::GetCharQuad: quad i of the result (the row's in quad mode, else the box
 * list's). Callers pass 0..GetCount-1; any other index answers the zero quad.
 */
Quad OcrFinderOutline::GetCharQuad(int32_t i) const
{
    if (options.quadMode != 0)
        return i >= 0 && i < row.count ? row.chars[i] : Quad{};
    return boxes.GetQuad(i);
}

/*
 * OcrFinderOutline::GetCharArea: in quad mode QuadArea of the row's quad i (-1 when it fails);
 * else the traced area the box list keeps. -1 for an index outside the result.
 */
int32_t OcrFinderOutline::GetCharArea(int32_t i) const
{
    if (options.quadMode != 0) {
        int32_t area = -1;
        if (i < 0 || i >= row.count || QuadArea(row.chars[i], area) != 0)
            return -1;
        return area;
    }
    if (i < 0 || i >= boxes.Count())
        return -1;
    return boxes.areas[i];
}

/*
 * OcrFinderOutline::UseFormatCharCount: on takes the counts from the format set (the other
 * limits kept); off allows any count from 0 to 50.
 */
void OcrFinderOutline::UseFormatCharCount(uint8_t on)
{
    if (on != 0) {
        countLimits.useFormatCharCount = 1;
        return;
    }
    countLimits.useFormatCharCount = 0;
    countLimits.minCount = 0;
    countLimits.maxCount = 50;
}

void OcrFinderOutline::EnableTiming(uint8_t on)
{
    timing = on;
    tracer.timing = on;
}

/*
 * OcrFinderOutline::SetSizeFactor: sizeFactor = n clamped to 0..10.
 */
void OcrFinderOutline::SetSizeFactor(int32_t n)
{
    sizeFactor = n > 9 ? 10 : (n < 1 ? 0 : n);
}

/*
 * OcrFinderOutline::IsInverted: in quad mode the built row's polarity; else the polarity of the
 * first character of the box list; false for an empty list.
 */
bool OcrFinderOutline::IsInverted() const
{
    if (options.quadMode != 0)
        return options.quadModeInverted != 0;
    return boxes.Count() >= 1 && boxes.polarity[0] != 0;
}

}  // namespace Velmora::Ocr
