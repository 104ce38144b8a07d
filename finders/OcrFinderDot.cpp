#include "finders/OcrFinderDot.h"

#include "base/OcrTimeLimit.h"
#include "geometry/OcrPatch.h"
#include "geometry/OcrThresholdGrid.h"
#include "text/OcrFormatSet.h"

namespace Velmora::Ocr {

/*
 * DotCellSize: the band width (lines) that bridges the gaps between dots whose mean gap is
 * meanGap (1/32 pixel): 4 below 64, 6 below 96, 8 below 192, -1 for wider gaps.
 */
int32_t DotCellSize(int32_t meanGap)
{
    if (meanGap < 64)
        return 4;
    if (meanGap < 96)
        return 6;
    if (meanGap < 192)
        return 8;
    return -1;
}

/*
 * IsStrokePiece: true when part is at most 30 % of box in height (MaxNorm of corner 0 to corner
 * 3) and in area (QuadArea; an area that cannot be computed counts as -1).
 */
bool IsStrokePiece(const Quad& box, const Quad& part)
{
    const int64_t hp = MaxNorm(QuadCorner(part, 3) - QuadCorner(part, 0));
    const int64_t hb = MaxNorm(QuadCorner(box, 3) - QuadCorner(box, 0));
    int32_t ap = 0, ab = 0;
    if (QuadArea(part, ap) != 0)
        ap = -1;
    if (QuadArea(box, ab) != 0)
        ab = -1;
    return hp * 100 <= 30 * hb && int64_t{ap} * 100 <= 30 * int64_t{ab};
}

/*
 * CentreDistance: MaxNorm of the difference of the centres of a and b.
 */
int32_t CentreDistance(const Quad& a, const Quad& b)
{
    return MaxNorm(QuadCentre(a) - QuadCentre(b));
}

/*
 * SimilarLength: |a - b| x 100 < max(a, b) x 20 (64-bit).
 */
bool SimilarLength(int32_t a, int32_t b)
{
    const int64_t d = int64_t{a} - b;
    const int64_t m = a > b ? a : b;
    return (d < 0 ? -d : d) * 100 < m * 20;
}

/*
 * IsRowMonotonic: false for fewer than 2 characters; otherwise true when every step s between
 * consecutive centres has (s.x D.x + s.y D.y) / 32 >= 0, D running from the first centre to the
 * last (64-bit products, the division toward zero).
 */
bool IsRowMonotonic(const OcrCharRow& row)
{
    int32_t n = row.count;
    if (n > OcrCharRow::kCapacity)
        n = OcrCharRow::kCapacity;
    if (n < 2)
        return false;
    const Point first = QuadCentre(row.chars[0]);
    const Point d = QuadCentre(row.chars[n - 1]) - first;
    Point prev = first;
    for (int32_t i = 1; i < n; ++i) {
        const Point c = QuadCentre(row.chars[i]);
        const Point s = c - prev;
        const int64_t dot = int64_t{s.x} * d.x + int64_t{s.y} * d.y;
        if (dot / 32 < 0)
            return false;
        prev = c;
    }
    return true;
}

/*
 * OcrFinderDot::OcrFinderDot: both lists empty (every quad zero), the positive list current, both
 * polarities allowed, the format counts used, timing and grid range off, extra 0, counts 0..50;
 * the band work's element is the origin alone and its filter cleared.
 */
OcrFinderDot::OcrFinderDot()
{
    scan_.Init();
    Kernel::MakePoint(work_.element);
    work_.morph.kernel = work_.element;
    MorphFilter::Reset(work_.morph.filter);
}

/*
 * OcrFinderDot::Reset: empties both result lists; the region and every option are left alone.
 */
void OcrFinderDot::Reset(const Quad& /*region*/)
{
    lists_[0].count = 0;
    lists_[1].count = 0;
}

/*
 * OcrFinderDot::Find: decides the polarity of the middle half of the scan segment (a band 20
 * pixels to either side) from its grey histogram, then searches the row in that polarity only,
 * if allowed. Returns 0 with the list holding characters current; 1 when the histogram cannot be
 * taken (nothing changed) or nothing was found (the positive list current and empty). The
 * direction flag is not used.
 */
int32_t OcrFinderDot::Find(const OcrScanLine& scan, uint8_t /*forward*/, OcrFormatSet* formats,
                           const OcrTimeLimit* limit)
{
    const Point s = scan.start, e = scan.end;
    auto mix = [](int32_t a, int32_t b, int32_t wa, int32_t wb) {
        return static_cast<int32_t>((int64_t{wa} * a + int64_t{wb} * b) * 32 / 100);
    };
    const Point p1{mix(s.x, e.x, 75, 25), mix(s.y, e.y, 75, 25)};
    const Point p3{mix(s.x, e.x, 25, 75), mix(s.y, e.y, 25, 75)};
    Point n{};
    ExtendAlongDirection(PixelsToFixed(Point{-(e.y - s.y), e.x - s.x}), 640, n);
    const Quad band = QuadFromPoints(p1 - n, p3 - n, p3 + n, p1 + n);

    OcrPatch patch(8);
    // Every second pixel of the band each way: at the grid's default divisors the histogram
    // holds 16 samples, which miss sparse dots.
    const int32_t along = MaxNorm(p3 - p1) / 32;
    patch.grid.densityX = along / 2 > 1 ? along / 2 : 1;
    patch.grid.densityY = 20;
    if (OcrThresholdGrid::RegionThreshold(patch, band) != 0)
        return 1;
    int64_t below = 0;
    for (int32_t b = 0; b <= patch.thresholdBin && b < 256; ++b)
        below += patch.binCounts[b];
    const bool positive = below * 100 < int64_t{patch.sampleCount} * 50;

    current_ = 0;
    lists_[0].count = 0;
    if (positive && allowPositive_ != 0 && SearchRow(scan, lists_[0], formats, 0, limit) != 0)
        lists_[0].count = 0;
    lists_[1].count = 0;
    if (!positive && allowNegative_ != 0 && SearchRow(scan, lists_[1], formats, 1, limit) != 0)
        lists_[1].count = 0;
    if (lists_[0].count > 0)
        return 0;
    if (lists_[1].count > 0) {
        current_ = 1;
        return 0;
    }
    return 1;
}

/*
 * OcrFinderDot::CountAccepted: minimum <= count <= effective maximum, the limits from the format
 * set (GetMinRowLength, GetMaxRowLength) when the use-format byte is set and a set is given,
 * else the stored ones; the effective maximum adds the extra allowance and is at most 50.
 */
bool OcrFinderDot::CountAccepted(int32_t count, const OcrFormatSet* formats) const
{
    const bool useFormat = limits_.useFormatCharCount != 0 && formats != nullptr;
    const int32_t minimum = useFormat ? formats->GetMinRowLength() : limits_.minCount;
    const int32_t maximum = CappedCharCount(limits_, formats);
    return minimum <= count && count <= maximum;
}

/*
 * OcrFinderDot::SetCountRange: the stored minimum and maximum counts (used when the format counts
 * are not).
 */
void OcrFinderDot::SetCountRange(int32_t minCount, int32_t maxCount)
{
    limits_.minCount = minCount;
    limits_.maxCount = maxCount;
}

int32_t OcrFinderDot::GetCount() const
{
    return lists_[current_].count;
}

/*
 * OcrFinderDot::GetCharQuad: quad index of the current list; a zero quad for an index outside
 * the list's slots.
 */
Quad OcrFinderDot::GetCharQuad(int32_t index) const
{
    if (index < 0 || index >= DotResultList::kCapacity)
        return Quad{};
    return lists_[current_].quads[index];
}

void OcrFinderDot::EnablePositive(uint8_t on)
{
    allowPositive_ = on;
}

void OcrFinderDot::EnableNegative(uint8_t on)
{
    allowNegative_ = on;
}

/*
 * OcrFinderDot::UseFormatCharCount: sets the use-format byte; clearing it also resets the stored
 * counts to 0..50.
 */
void OcrFinderDot::UseFormatCharCount(uint8_t on)
{
    if (on != 0) {
        limits_.useFormatCharCount = 1;
        return;
    }
    limits_.useFormatCharCount = 0;
    limits_.minCount = 0;
    limits_.maxCount = kMaxChars;
}

void OcrFinderDot::EnableTiming(uint8_t on)
{
    timing_ = on;
}

bool OcrFinderDot::IsInverted() const
{
    return lists_[current_].inverted != 0;
}

bool OcrFinderDot::CanReadForward() const
{
    return true;
}

bool OcrFinderDot::CanReadBackward() const
{
    return true;
}

bool OcrFinderDot::UsesFormatCharCount() const
{
    return limits_.useFormatCharCount != 0;
}

/*
 * OcrFinderDot::RecheckOnes: characters read as '1' are not re-read as dot print: answers 1 (no
 * character replaced) and leaves the row as it is.
 */
int32_t OcrFinderDot::RecheckOnes(OcrFont* /*font*/, OcrCharRow& /*row*/, const uint8_t* /*text*/,
                                  uint8_t /*flag*/, uint8_t /*inverted*/)
{
    return 1;
}

}  // namespace Velmora::Ocr
