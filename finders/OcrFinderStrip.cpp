#include "finders/OcrFinderStrip.h"

#include "geometry/OcrScanLine.h"
#include "recognition/OcrFont.h"
#include "recognition/OcrFontMatch.h"
#include "text/OcrFormatSet.h"

namespace Velmora::Ocr {

namespace {

bool Expired(const OcrTimeLimit* limit) { return limit != nullptr && limit->IsExpired(); }

int32_t Min32(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t Max32(int32_t a, int32_t b) { return a > b ? a : b; }

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

// The direction in which the font read the row last; forward without a font or a result.
bool ChosenForward(const OcrFont* font)
{
    const OcrMatchResult* chosen = font != nullptr ? font->GetChosenResult() : nullptr;
    return chosen == nullptr || chosen->forward != 0;
}

}  // namespace

/*
 * OcrFinderStrip: the owning decoder's font (read only by VerifyQuietZones) and a scanner without
 * a separator recogniser, with the decoder's line finder (its line filter on when there is one).
 */
OcrFinderStrip::OcrFinderStrip(OcrFont* owner, OcrLineFinder* lineFinder) : font(owner), scanner(nullptr, lineFinder) {}

/*
 * GapKind: the kind of the separator run at position i of a format's gap bytes (high four bits:
 * 0 space, 1 '-', 2 '_', 3 '.'), 4 when its count (low four bits) is 0.
 */
int32_t OcrFinderStrip::GapKind(const uint8_t* gaps, int32_t i)
{
    const uint8_t b = gaps[i];
    return (b & 0x0F) == 0 ? 4 : b >> 4;
}

/*
 * StripsFit: B fits A when the median heights and the median pitches of the two strips differ by
 * less than 20 % of A's (1/32 pixel).
 */
bool OcrFinderStrip::StripsFit(OcrCharRow& a, OcrCharRow& b)
{
    int32_t ha = 0, hb = 0, pa = 0, pb = 0;
    a.MedianSideLength(ha);
    b.MedianSideLength(hb);
    a.MedianPitch(pa);
    b.MedianPitch(pb);
    return Abs64(int64_t{ha} - hb) * 100 < 20 * int64_t{ha} && Abs64(int64_t{pa} - pb) * 100 < 20 * int64_t{pa};
}

/*
 * Reset: the region (whole pixels) becomes the scanner's search quad; no result, no strips, no
 * retry hints, no searched areas.
 */
void OcrFinderStrip::Reset(const Quad& region)
{
    scanner.searchQuad = region;
    resultCount = 0;
    stripCount = 0;
    retryHint1 = 0;
    retryHint2 = 0;
    scanner.searchedAreas.count = 0;
}

/*
 * DecodeRegion: Reset, then the line search along up to four lines across the region, from k/6
 * of its top edge to k/6 of its bottom edge (k = 1..4). After each line the retry hints take up
 * the ruled lines the scanner met. 0 at the first line that finds a row, else 1.
 */
int32_t OcrFinderStrip::DecodeRegion(const Quad& region, OcrFormatSet* formats, const OcrTimeLimit* limit)
{
    Reset(region);
    const Point c0 = QuadCorner(region, 0), c1 = QuadCorner(region, 1);
    const Point c2 = QuadCorner(region, 2), c3 = QuadCorner(region, 3);
    int32_t status = 1;
    for (int32_t k = 1; k <= 4; ++k) {
        const int64_t m = 6 - k;
        const Point s{static_cast<int32_t>((m * c0.x + k * int64_t{c1.x}) / 6),
                      static_cast<int32_t>((m * c0.y + k * int64_t{c1.y}) / 6)};
        const Point e{static_cast<int32_t>((m * c3.x + k * int64_t{c2.x}) / 6),
                      static_cast<int32_t>((m * c3.y + k * int64_t{c2.y}) / 6)};
        status = SearchLine(s, e, formats, limit);
        retryHint1 = (retryHint1 != 0 || scanner.lineState1 != 0) ? 1 : 0;
        retryHint2 = (retryHint2 != 0 || scanner.lineState2 != 0) ? 1 : 0;
        if (status == 0)
            return 0;
    }
    return status;
}

/*
 * Find: the line search along the scan line from its start to its end point (whole pixels); the
 * reading direction does not matter.
 */
int32_t OcrFinderStrip::Find(const OcrScanLine& scan, uint8_t /*forward*/, OcrFormatSet* formats,
                             const OcrTimeLimit* limit)
{
    return SearchLine(scan.start, scan.end, formats, limit);
}

/*
 * LoadLimits: segment counts, segment lengths and gap widths over every row of every format, and
 * from them the strip limits of the search; with format counts ignored, strips of 5 to 50
 * characters, no gaps and one strip. 1 when a format row has more than 5 segments.
 */
int32_t OcrFinderStrip::LoadLimits(const OcrFormatSet* formats)
{
    segmentCountMin = kMaxStrips;
    segmentCountMax = 1;
    for (int32_t k = 0; k < kMaxStrips; ++k) {
        segmentMin[k] = 50;
        segmentMax[k] = 0;
        gapMin[k] = 50;
        gapMax[k] = 0;
    }
    const int32_t formatCount = formats != nullptr ? Min32(formats->count, OcrFormatSet::kMaxFormats) : 0;
    for (int32_t f = 0; f < formatCount; ++f) {
        const OcrFormatElement& format = formats->formats[f];
        for (int32_t r = 0; r < format.rows; ++r) {
            const int32_t n = format.SegmentCount(r, false);
            segmentCountMin = Min32(segmentCountMin, n);
            segmentCountMax = Max32(segmentCountMax, n);
            if (n > kMaxStrips)
                return 1;
            for (int32_t k = 0; k < n; ++k) {
                const int32_t length = format.SegmentLength(r, k);
                segmentMin[k] = Min32(segmentMin[k], length);
                segmentMax[k] = Max32(segmentMax[k], length);
            }
            for (int32_t k = 0; k + 1 < n; ++k) {
                const int32_t width = format.GapWidth(r, k);
                gapMin[k] = Min32(gapMin[k], width);
                gapMax[k] = Max32(gapMax[k], width);
            }
        }
    }
    segmentCountMin = Min32(segmentCountMin, segmentCountMax);
    for (int32_t k = 0; k < kMaxStrips; ++k)
        gapMin[k] = Min32(gapMin[k], gapMax[k]);

    limits = Limits{};
    if (ignoreFormatCounts != 0)
        return 0;
    const int32_t segments = Min32(segmentCountMax, kMaxStrips);
    limits.minLength = 50;
    limits.maxLength = 0;
    for (int32_t k = 0; k < segments; ++k) {
        limits.minLength = Min32(limits.minLength, segmentMin[k]);
        limits.maxLength = Max32(limits.maxLength, segmentMax[k]);
    }
    if (segments > 1) {
        limits.gapMin = 50;
        limits.gapMax = 0;
        for (int32_t k = 0; k + 1 < segments; ++k) {
            limits.gapMin = Min32(limits.gapMin, gapMin[k]);
            limits.gapMax = Max32(limits.gapMax, gapMax[k]);
        }
    }
    limits.target = segmentCountMax;
    limits.enough = segmentCountMin;
    return 0;
}

/*
 * SearchLine: seeds along the line from start to end (whole pixels), the scanner's options for a
 * strip search, the limits from the format set, then the search in positive and in negative
 * print. 0 when a row was found.
 */
int32_t OcrFinderStrip::SearchLine(Point start, Point end, OcrFormatSet* formats, const OcrTimeLimit* limit)
{
    if (scanner.Prepare(start, end, scanner.AcrossVector()) != 0)
        return 1;
    scanner.rowFit = rowFit;
    scanner.singleMiss = 0;
    scanner.heightSmoothing = 0;
    scanner.recentre = 0;
    if (LoadLimits(formats) != 0)
        return 1;
    if (positive != 0 && SearchPolarity(start, end, 0, limit) == 0)
        return 0;
    if (negative != 0 && SearchPolarity(start, end, 1, limit) == 0)
        return 0;
    return 1;
}

void OcrFinderStrip::AppendResult(const OcrCharRow& strip)
{
    if (strip.count < 0 || strip.count > kMaxChars - resultCount)
        return;
    for (int32_t i = 0; i < strip.count; ++i)
        resultQuads[resultCount++] = strip.chars[i];
}

/*
 * SearchPolarity: from each of the line's two darkest (polarity 0) or lightest (1) points a first
 * strip, extended forward and, while strips are missing, backward; a seed whose strips reach the
 * smallest segment count gives the result, the strips' characters in order. 0 when found.
 */
int32_t OcrFinderStrip::SearchPolarity(Point start, Point end, int32_t polarity, const OcrTimeLimit* limit)
{
    inverted = static_cast<uint8_t>(polarity);
    const Point walk = PixelsToFixed(end - start);
    const Point across = scanner.AcrossVector();
    Point seeds[2];
    const int32_t n = scanner.CopyPoints(2, seeds, polarity);
    for (int32_t i = 0; i < n; ++i) {
        resultCount = 0;
        stripCount = 0;
        scanner.strict = 0;
        scanner.direction = 1;
        if (scanner.Scan(limits.minLength, limits.maxLength, FixedToPixels(seeds[i]), across, walk, polarity,
                         fitOption, limit) != 0)
            continue;
        strips[0].CopyFrom(scanner.rows[0]);
        stripCount = 1;
        AppendResult(strips[0]);
        Extend(1, walk, polarity, limit);
        if (stripCount < limits.target) {
            ReverseStrips();
            Extend(0, walk, polarity, limit);
            ReverseStrips();
        }
        if (stripCount >= limits.enough) {
            resultCount = 0;
            for (int32_t k = 0; k < stripCount; ++k)
                AppendResult(strips[k]);
            return 0;
        }
    }
    return 1;
}

/*
 * Extend: strip after strip beyond the last one until the target count is held; 1 when the limit
 * expires, 0 when no further strip is found or the target is reached.
 */
int32_t OcrFinderStrip::Extend(uint8_t forward, Point walk, int32_t polarity, const OcrTimeLimit* limit)
{
    while (stripCount < limits.target && stripCount < kMaxStrips) {
        if (Expired(limit))
            return 1;
        if (FindNextStrip(strips[stripCount - 1], forward, walk, polarity, limit) != 0)
            return 0;
        strips[stripCount].CopyFrom(scanner.rows[0]);
        AppendResult(strips[stripCount]);
        ++stripCount;
    }
    return 0;
}

/*
 * FindNextStrip: probes one pitch apart beyond the last character of strip T, starting past the
 * smallest gap, each a short line across the row whose seeds start strict strip scans; the first
 * scan that succeeds (and, with row fit on, fits T) leaves the next strip in the scanner's row.
 * 0 when one was found.
 */
int32_t OcrFinderStrip::FindNextStrip(const OcrCharRow& last, uint8_t forward, Point walk, int32_t polarity,
                                      const OcrTimeLimit* limit)
{
    if (last.count < 2)
        return 1;
    OcrCharRow previous;
    previous.CopyFrom(last);
    const int32_t probes = Max32(limits.gapMax - limits.gapMin + 1, limits.minLength);
    scanner.direction = forward;
    const Point firstCentre = QuadCentre(last.chars[0]);
    const Point lastCentre = QuadCentre(last.chars[last.count - 1]);
    const Point pitch{(lastCentre.x - firstCentre.x) / last.count, (lastCentre.y - firstCentre.y) / last.count};
    const int64_t reach = int64_t{limits.gapMin} + 2;
    Point x{static_cast<int32_t>(lastCentre.x + pitch.x * reach), static_cast<int32_t>(lastCentre.y + pitch.y * reach)};
    const Quad& end = last.chars[last.count - 1];
    const Point h = QuadCorner(end, 3) - QuadCorner(end, 0);
    const Point h2{2 * h.x, 2 * h.y};
    for (int32_t k = 0; k < probes; ++k, x = x + pitch) {
        if (Expired(limit))
            return 1;
        if (scanner.Prepare(FixedToPixels(x - h2), FixedToPixels(x + h2), pitch) != 0)
            continue;
        Point seeds[2];
        const int32_t n = scanner.CopyPoints(2, seeds, polarity);
        for (int32_t i = 0; i < n; ++i) {
            if (Expired(limit))
                return 1;
            scanner.strict = 1;
            if (scanner.Scan(limits.minLength, limits.maxLength, FixedToPixels(seeds[i]), scanner.AcrossVector(),
                             walk, polarity, fitOption, limit) != 0)
                continue;
            if (rowFit == 0 || StripsFit(previous, scanner.rows[0]))
                return 0;
        }
    }
    return 1;
}

/*
 * ReverseStrips: every strip reversed in place with its corner labels turned by half a turn, and
 * the order of the strips reversed.
 */
void OcrFinderStrip::ReverseStrips()
{
    for (int32_t i = 0; i < stripCount; ++i)
        strips[i].Reverse(1);
    for (int32_t i = 0, j = stripCount - 1; i < j; ++i, --j) {
        OcrCharRow t;
        t.CopyFrom(strips[i]);
        strips[i].CopyFrom(strips[j]);
        strips[j].CopyFrom(t);
    }
}

/*
 * VerifyQuietZones: every strip, in the order in which the font read the row, must have a blank
 * margin of one step on both sides (polarity of the result). 0 when all do; the argument is not
 * used.
 */
int32_t OcrFinderStrip::VerifyQuietZones(const OcrFormatElement* /*format*/)
{
    const bool forward = ChosenForward(font);
    for (int32_t i = 0; i < stripCount; ++i) {
        const OcrCharRow& strip = strips[forward ? i : stripCount - 1 - i];
        if (quietZone.Check(strip, 1, 1, inverted != 0) != 0)
            return 1;
    }
    return 0;
}

bool OcrFinderStrip::StripCountsFit(bool backward) const
{
    if (ignoreFormatCounts != 0)
        return true;
    for (int32_t i = 0; i < stripCount; ++i) {
        const int32_t n = strips[backward ? stripCount - 1 - i : i].count;
        if (n < segmentMin[i] || n > segmentMax[i])
            return false;
    }
    return true;
}

int32_t OcrFinderStrip::GetCount() const { return resultCount; }

/*
 * GetCharQuad: result quad i; the zero quad for an index outside the result (callers never pass
 * one).
 */
Quad OcrFinderStrip::GetCharQuad(int32_t index) const
{
    if (index < 0 || index >= resultCount)
        return Quad{};
    return resultQuads[index];
}

void OcrFinderStrip::EnablePositive(uint8_t on) { positive = on; }
void OcrFinderStrip::EnableNegative(uint8_t on) { negative = on; }
void OcrFinderStrip::EnableRowFitCheck(uint8_t on) { rowFit = on; }
void OcrFinderStrip::UseFormatCharCount(uint8_t on) { ignoreFormatCounts = on != 0 ? 0 : 1; }
void OcrFinderStrip::EnableTiming(uint8_t on) { timing = on; }
void OcrFinderStrip::SetLineFilter(uint8_t on) { scanner.lineFilter = on; }
bool OcrFinderStrip::IsInverted() const { return inverted != 0; }
bool OcrFinderStrip::CanReadForward() const { return StripCountsFit(false); }
bool OcrFinderStrip::CanReadBackward() const { return StripCountsFit(true); }
bool OcrFinderStrip::UsesFormatCharCount() const { return ignoreFormatCounts == 0; }
bool OcrFinderStrip::HasRetryHint1() const { return retryHint1 != 0; }
bool OcrFinderStrip::HasRetryHint2() const { return retryHint2 != 0; }

}  // namespace Velmora::Ocr
