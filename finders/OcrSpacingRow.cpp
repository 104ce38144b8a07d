#include "finders/OcrSpacingRow.h"

#include "chars/OcrFinder.h"
#include "chars/QuickSortInts.h"
#include "recognition/OcrFont.h"
#include "recognition/OcrFontMatch.h"
#include "text/OcrFormatElement.h"
#include "text/OcrFormatSet.h"

namespace Velmora::Ocr {

namespace {

constexpr int32_t kHistogramBins = 256;

// Empties the row: count, side, top and pitch 0 and all three flag arrays cleared.
void EmptyRow(OcrCharRow& row)
{
    row.Clear();
}

void AppendUnflagged(OcrCharRow& row, const Quad& q)
{
    if (row.Append(q) == 0)
        row.fitsRow[row.count - 1] = 0;
}

}  // namespace

/*
 * SpacingTolerance: the gap tolerance in per cent of a pitch for a display mode: 0 -> 50,
 * 1 -> 150, 2 -> 250, anything else 50.
 */
int32_t SpacingTolerance(int32_t displayMode)
{
    switch (displayMode) {
    case 1:
        return 150;
    case 2:
        return 250;
    default:
        return 50;
    }
}

/*
 * PitchMinimum / PitchMaximum: write the smallest / largest of values[0..count-1] to out; with
 * count 0 or less the first value. Answer out.
 */
int32_t* PitchMinimum(int32_t* out, int32_t* values, int32_t* /*values2*/, int32_t count)
{
    int32_t v = values[0];
    for (int32_t i = 1; i < count; ++i)
        if (values[i] < v)
            v = values[i];
    *out = v;
    return out;
}

int32_t* PitchMaximum(int32_t* out, int32_t* values, int32_t* /*values2*/, int32_t count)
{
    int32_t v = values[0];
    for (int32_t i = 1; i < count; ++i)
        if (values[i] > v)
            v = values[i];
    *out = v;
    return out;
}

/*
 * RowPitch: the pitch of the row's smallest-distance cluster, so that wide gaps at separators do
 * not pull it up. The distances between consecutive centres (1/32 pixel) are binned by whole
 * pixels into min(count, 256) bins between the smallest and the largest; the bins are summed from
 * bin 0 while they rise strictly, and the pitch is the (sum / 2)-th smallest distance. The row's
 * median pitch when all distances fall in one whole pixel, or when the sum / 2 reaches 50.
 */
int32_t RowPitch(OcrCharRow& row)
{
    const int32_t c = row.count < OcrCharRow::kCapacity ? row.count : OcrCharRow::kCapacity;
    int32_t lo = 0;
    int32_t hi = 0;
    row.ReducePitch(lo, PitchMinimum);
    row.ReducePitch(hi, PitchMaximum);
    lo /= 32;
    hi /= 32;
    int32_t median = 0;
    if (lo == hi)
        return *row.MedianPitch(median);

    const int32_t n = c > 1 ? c - 1 : 0;
    const int32_t b = c <= 0 ? 0 : (c < kHistogramBins ? c : kHistogramBins);
    int32_t bins[kHistogramBins] = {};
    int32_t distances[OcrCharRow::kCapacity] = {};
    for (int32_t i = 0; i < n; ++i) {
        distances[i] = row.PitchAt(i);
        const int64_t p = distances[i] / 32;
        const int64_t bin = ((p - lo) * (b - 1)) / (int64_t{hi} - lo);
        if (bin >= 0 && bin < b)
            ++bins[bin];
    }
    int32_t s = b > 0 ? bins[0] : 0;
    for (int32_t i = 1; i < b && bins[i] > bins[i - 1]; ++i)
        s += bins[i];
    if (n > 50 || s / 2 >= 50 || s / 2 >= n)
        return *row.MedianPitch(median);
    QuickSortInts(distances, n);
    return distances[s / 2];
}

/*
 * CheckSpacingAgainstFormats
 *   n: the characters read; the record's row must hold at least n
 *   backward: which direction's matches to test
 *   Returns 0 when the gaps fit a format matched in that direction (recorded as matchedFormat,
 *   the first that fits), 1 otherwise. A gap at a hyphen, underscore or full-stop run is not
 *   tested; elsewhere the centre distance d must satisfy lower < d < upper with bounds
 *   ((100 (g + 1) -/+ t) pitch) / 100, g the format's separator count there (lower at least 0).
 */
int32_t CheckSpacingAgainstFormats(int32_t n, OcrFormatSet& formats, OcrSpacingRow& record, bool backward)
{
    OcrCharRow& row = record.row;
    if (row.count < n)
        return 1;
    const int32_t pitch = row.count == 1
                              ? MaxNorm(QuadCorner(row.chars[0], 1) - QuadCorner(row.chars[0], 0))
                              : RowPitch(row);
    const int32_t m = formats.CountMatched(backward);
    if (m == 0)
        return 1;
    const int32_t t = SpacingTolerance(record.displayMode);
    const int32_t held = row.count < OcrCharRow::kCapacity ? row.count : OcrCharRow::kCapacity;
    for (int32_t k = 0; k < m; ++k) {
        const OcrFormatElement* f = formats.GetMatchedFormat(backward, k);
        if (f == nullptr)
            continue;
        bool fits = true;
        for (int32_t i = 0; i + 2 <= n && fits; ++i) {
            if (i + 1 >= held)
                break;
            const uint8_t e = i + 1 < f->gaps.count ? f->gaps.entries[i + 1] : kNoGapEntry;
            const int32_t kind = GapEntryKind(e);
            if (GapEntryCount(e) != 0 &&
                (kind == kGapHyphen || kind == kGapUnderscore || kind == kGapFullStop))
                continue;
            const int32_t d = MaxNorm(QuadCentre(row.chars[i + 1]) - QuadCentre(row.chars[i]));
            const int64_t g = f->GetGapCount(i + 1);
            int64_t lower = ((100 * (g + 1) - t) * pitch) / 100;
            if (lower < 0)
                lower = 0;
            const int64_t upper = ((100 * (g + 1) + t) * pitch) / 100;
            fits = lower < d && d < upper;
        }
        if (fits) {
            record.matchedFormat = f;
            return 0;
        }
    }
    return 1;
}

/*
 * CheckRowSpacing: fills the record's row with the finder's character quads (at most 50, first
 * flags clear) and checks it against the formats matched in the direction of the font's chosen
 * result; with reverse set a backward reading reverses the row first (corner labels turned).
 * Returns 0 fits, 1 not (also without a chosen result).
 */
int32_t CheckRowSpacing(OcrFont& font, const OcrFinder& finder, OcrSpacingRow& record,
                        OcrFormatSet& formats, bool reverse)
{
    EmptyRow(record.row);
    const int32_t n = finder.GetCount();
    for (int32_t i = 0; i < n && i < OcrCharRow::kCapacity; ++i)
        AppendUnflagged(record.row, finder.GetCharQuad(i));
    const OcrMatchResult* r = font.GetChosenResult();
    if (r == nullptr)
        return 1;
    const bool backward = r->forward == 0;
    if (reverse && backward)
        record.row.Reverse(1);
    return CheckSpacingAgainstFormats(r->count, formats, record, backward);
}

/*
 * CheckQuadSpacing: CheckRowSpacing over an array of count quads (never reversed).
 */
int32_t CheckQuadSpacing(OcrFont& font, const Quad* quads, int32_t count, OcrFormatSet& formats,
                         OcrSpacingRow& record)
{
    EmptyRow(record.row);
    for (int32_t i = 0; quads != nullptr && i < count && i < OcrCharRow::kCapacity; ++i)
        AppendUnflagged(record.row, quads[i]);
    const OcrMatchResult* r = font.GetChosenResult();
    if (r == nullptr)
        return 1;
    return CheckSpacingAgainstFormats(r->count, formats, record, r->forward == 0);
}

}  // namespace Velmora::Ocr
