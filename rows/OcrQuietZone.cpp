#include "rows/OcrQuietZone.h"

namespace Velmora::Ocr {

namespace {

// (a * wa + b * wb) / 100 per coordinate, toward zero, in 64 bits.
Point Mix100(Point a, int32_t wa, Point b, int32_t wb)
{
    return {static_cast<int32_t>((int64_t{a.x} * wa + int64_t{b.x} * wb) / 100),
            static_cast<int32_t>((int64_t{a.y} * wa + int64_t{b.y} * wb) / 100)};
}

// (3 a + b) / 4 per coordinate, toward zero.
Point Quarter(Point a, Point b)
{
    return {static_cast<int32_t>((3 * int64_t{a.x} + b.x) / 4),
            static_cast<int32_t>((3 * int64_t{a.y} + b.y) / 4)};
}

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

}  // namespace

/*
 * OcrQuietZone::OcrQuietZone: every flag 0; the work histogram empty over 0..256 with 256 bins,
 * sampling every column and every second row.
 */
OcrQuietZone::OcrQuietZone()
{
    histogram.total = 0;
    histogram.upper = 256;
    histogram.lower = 0;
    histogram.binCount = 256;
    histogram.stepX = 1;
    histogram.stepY = 2;
}

/*
 * PatternGapKindAt: the kind of entry q of the gap pattern: its high four bits when its low four
 * bits (the separator count) are not 0, else 4 (none). A position outside 0..count - 1 (or the
 * table) holds no gap: 4.
 */
int32_t PatternGapKindAt(const OcrGapPattern& pattern, int32_t q)
{
    if (q < 0 || q >= pattern.count || q >= kGapEntryCapacity)
        return kGapNone;
    const uint8_t entry = pattern.entries[q];
    return GapEntryCount(entry) != 0 ? GapEntryKind(entry) : kGapNone;
}

/*
 * OcrQuietZone::RegionRange: the histogram of the middle half of the region's height (corners
 * (3 c0 + c3) / 4, (3 c1 + c2) / 4, (3 c2 + c1) / 4, (3 c3 + c0) / 4, start 0); high is its
 * brightest and low its darkest level. Returns 1 when the histogram cannot be built (a side
 * shorter than one pixel).
 */
int32_t OcrQuietZone::RegionRange(const Quad& region, int32_t& high, int32_t& low)
{
    const Point c0 = QuadCorner(region, 0), c1 = QuadCorner(region, 1);
    const Point c2 = QuadCorner(region, 2), c3 = QuadCorner(region, 3);
    const Quad middle = QuadFromPoints(Quarter(c0, c3), Quarter(c1, c2), Quarter(c2, c1), Quarter(c3, c0));
    if (histogram.Build(middle) != 0)
        return 1;
    low = histogram.LowestValue();
    high = histogram.HighestValue();
    return 0;
}

/*
 * OcrQuietZone::CompareRegions: 1 when test region T holds ink like reference R, 0 when it is
 * empty; 1 as well when either histogram cannot be built. Dark ink: T is empty when its darkest
 * level lies nearer R's background than R's ink, and otherwise holds ink when its contrast is at
 * least half of R's. Light ink (inverted): T holds ink when its brightest level is at least as near
 * R's ink as R's background.
 */
int32_t OcrQuietZone::CompareRegions(const Quad& test, const Quad& reference, bool inverted)
{
    int32_t highR = 0, lowR = 0, highT = 0, lowT = 0;
    if (RegionRange(reference, highR, lowR) != 0 || RegionRange(test, highT, lowT) != 0)
        return 1;
    if (inverted)
        return Abs64(int64_t{highT} - lowR) >= Abs64(int64_t{highT} - highR) ? 1 : 0;
    if (Abs64(int64_t{lowT} - highR) < Abs64(int64_t{lowT} - lowR))
        return 0;
    return int64_t{highT} - lowT >= (int64_t{highR} - lowR) / 2 ? 1 : 0;
}

/*
 * OcrQuietZone::CheckSide: tests steps boxes beyond one end of the row (left: before character 0,
 * else after the last), at 1, 2, ... character pitches out. A step is empty as soon as its box
 * compares empty with the end character or with its neighbour; the first step makes a second try
 * at 1.3 pitches when the first box held ink. blank: every step was empty; inImage: every box last
 * tried lay inside the image. steps < 1, or an empty row, clears both.
 */
void OcrQuietZone::CheckSide(const OcrCharRow& row, int32_t steps, bool left, bool inverted)
{
    if (steps < 1 || row.count < 1) {
        blank = false;
        inImage = false;
        return;
    }
    const int32_t n = row.count > OcrCharRow::kCapacity ? OcrCharRow::kCapacity : row.count;
    const Quad& end = left ? row.chars[0] : row.chars[n - 1];
    const Quad& neighbour = left ? row.chars[n > 1 ? 1 : 0] : row.chars[n > 2 ? n - 2 : 0];
    blank = true;
    inImage = true;
    for (int32_t k = 1; k <= steps; ++k) {
        Quad box{};
        bool empty = false;
        const int32_t tries = k == 1 ? 2 : 1;  // beyond the first step both tries would use one box
        for (int32_t t = 0; t < tries && !empty; ++t) {
            const int32_t d = (k == 1 && t == 1) ? 41 : static_cast<int32_t>(int64_t{32} * k);
            if (left)
                row.ExtensionQuadBefore(box, d);
            else
                row.ExtensionQuadAfter(box, d);
            empty = CompareRegions(box, end, inverted) == 0 || CompareRegions(box, neighbour, inverted) == 0;
        }
        blank = blank && empty;
        inImage = inImage && QuadInImage(box);
    }
}

/*
 * OcrQuietZone::Check: tests the left side when leftSteps > 0 and the right side when
 * rightSteps > 0 (CheckSide, into leftBlank/leftInImage and rightBlank/rightInImage). Returns 0
 * when every requested side is blank and inside the image, 1 otherwise; a requested side of an
 * empty row fails. Nothing requested: 0.
 */
int32_t OcrQuietZone::Check(const OcrCharRow& row, int32_t leftSteps, int32_t rightSteps, bool inverted)
{
    const int32_t steps[2] = {leftSteps, rightSteps};
    bool* const sideInImage[2] = {&leftInImage, &rightInImage};
    bool* const sideBlank[2] = {&leftBlank, &rightBlank};
    bool ok = true;
    for (int32_t s = 0; s < 2; ++s) {
        if (steps[s] <= 0)
            continue;
        if (row.count < 1)
            return 1;
        CheckSide(row, steps[s], s == 0, inverted);
        *sideInImage[s] = inImage;
        *sideBlank[s] = blank;
        ok = ok && blank && inImage;
    }
    return ok ? 0 : 1;
}

/*
 * OcrQuietZone::FindInkedGap: for each pair of neighbours A, B (in reading order: B follows A
 * when forward, precedes it otherwise) whose centres stand more than 1.5 median pitches apart,
 * the gap between A's right and B's left side, inset by a tenth on each side, is compared with
 * both characters; 1 at the first such gap that holds ink like both. A pair where the pattern
 * (offset = the pattern position of the row's first character) puts a hyphen is skipped. Rows of
 * fewer than 2 characters give 0.
 */
int32_t OcrQuietZone::FindInkedGap(OcrCharRow& row, int32_t offset, bool inverted, bool forward,
                                   const OcrGapPattern& pattern)
{
    int32_t pitch = 0;
    row.MedianPitch(pitch);
    const int32_t n = row.count > OcrCharRow::kCapacity ? OcrCharRow::kCapacity : row.count;
    if (n < 2)
        return 0;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const Quad& a = forward ? row.chars[i] : row.chars[i + 1];
        const Quad& b = forward ? row.chars[i + 1] : row.chars[i];
        const int64_t position = int64_t{offset} + i + 1;
        const int64_t q = forward ? position : int64_t{pattern.count} - position - 1;
        if (q >= INT32_MIN && q <= INT32_MAX && PatternGapKindAt(pattern, static_cast<int32_t>(q)) == kGapHyphen)
            continue;
        if (100 * int64_t{MaxNorm(QuadCentre(b) - QuadCentre(a))} <= 150 * int64_t{pitch})
            continue;
        const Point a1 = QuadCorner(a, 1), a2 = QuadCorner(a, 2);
        const Point b0 = QuadCorner(b, 0), b3 = QuadCorner(b, 3);
        const Quad gap = QuadFromPoints(Mix100(a1, 90, b0, 10), Mix100(b0, 90, a1, 10),
                                        Mix100(a2, 10, b3, 90), Mix100(a2, 90, b3, 10));
        if (CompareRegions(gap, a, inverted) == 1 && CompareRegions(gap, b, inverted) == 1)
            return 1;
    }
    return 0;
}

}  // namespace Velmora::Ocr
