// The reading half of the voucher finder: one row of boxes read against the voucher formats,
// its separators, spacing and margins, and the check digit of the read text.
#include <algorithm>
#include <cstring>

#include "chars/QuadFunctions.h"
#include "finders/OcrFinderDot.h"
#include "finders/OcrFinderOutline.h"
#include "finders/OcrFinderVoucher.h"
#include "recognition/OcrFont.h"
#include "recognition/OcrFontMatch.h"
#include "rows/EdgeFit.h"
#include "text/OcrFormatElement.h"
#include "text/OcrFormatSet.h"

namespace Velmora::Ocr {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

void FillRow(OcrCharRow& row, const Quad* quads, int32_t n)
{
    row.Clear();
    for (int32_t i = 0; quads != nullptr && i < n && i < OcrCharRow::kCapacity; ++i)
        row.Append(quads[i]);
}

// Whether an edge gap code names a separator drawn as a mark: hyphen, underscore or full stop.
bool IsMarkCode(uint8_t code)
{
    const int32_t kind = GapEntryKind(code);
    return GapEntryCount(code) > 0 && kind >= kGapHyphen && kind <= kGapFullStop;
}

// The margin in pitches a format's edge code asks for: its space count, else the quiet-zone
// setting's single pitch (or nothing).
int32_t MarginOf(uint8_t code, uint8_t quietZone)
{
    if (GapEntryKind(code) == kGapSpace && GapEntryCount(code) > 0)
        return GapEntryCount(code);
    return quietZone != 0 ? 1 : 0;
}

}  // namespace

/*
 * MyDecodeFunc::Decode: a strip of the strip utility read as a voucher row (not the scan path).
 */
int32_t OcrFinderVoucher::MyDecodeFunc::Decode(OcrCharRow& row, OcrFormatSet* formats, uint8_t rowInverted,
                                               const OcrTimeLimit* limit)
{
    return owner.DecodeRow(row, formats, rowInverted, 0, limit);
}

/*
 * MySpaceChecker::CheckSpace
 *   quads, count: the characters of a reading; formats: null with variable length
 *   With variable length only the margins of a reading without formats are checked; with
 *   formats the spacing must fit a matched single-row format, whose edge codes then set the
 *   margins. Returns 0 accepted, 1 rejected.
 */
int32_t OcrFinderVoucher::MySpaceChecker::CheckSpace(const Quad* quads, int32_t n, OcrFormatSet* formats,
                                                     uint8_t forward)
{
    OcrFinderVoucher& f = owner;
    const bool v = f.IsInverted();
    const bool fw = forward != 0;
    if (f.settings.variableLength != 0 && formats == nullptr)
        return f.CheckQuietZones(f.workRow, quads, n, nullptr, fw, v);
    if (f.settings.variableLength != 0)
        return 0;
    if (formats == nullptr || f.font == nullptr)
        return 1;
    const bool backward = !fw;
    bool singleRow = false;
    const int32_t m = formats->CountMatched(backward);
    for (int32_t k = 0; k < m && !singleRow; ++k) {
        const OcrFormatElement* e = formats->GetMatchedFormat(backward, k);
        singleRow = e != nullptr && e->rows == 1;
    }
    if (!singleRow)
        return 1;
    f.spacingRow.displayMode = f.settings.spaceOption;
    if (CheckQuadSpacing(*f.font, quads, n, *formats, f.spacingRow) != 0)
        return 1;
    const OcrFormatElement* fitted = f.spacingRow.matchedFormat;
    if (fitted == nullptr)
        return 1;
    return f.CheckQuietZones(f.workRow, quads, n, fitted, fw, v);
}

/*
 * VerifyQuietZones: the margins of the current reading, with the format element's edge codes
 * when one is given. Returns 0 accepted, 1 rejected.
 */
int32_t OcrFinderVoucher::VerifyQuietZones(const OcrFormatElement* format)
{
    const OcrMatchResult* r = font != nullptr ? font->GetChosenResult() : nullptr;
    const bool fw = r == nullptr || r->forward != 0;
    return CheckQuietZones(workRow, cells, count, format, fw, inverted != 0);
}

/*
 * CheckQuietZones
 *   work: receives the characters (and edge separators) tested
 *   Without an element: no inked gap where the measured pattern has none, the row's walk between
 *   its edge lines holds, and with the quiet-zone setting one blank pitch on each side. With an
 *   element: the margins its edge codes ask for (a space run's count, else one pitch with the
 *   quiet-zone setting, else none), measured outside an edge separator the format names. Returns
 *   0 accepted, 1 rejected.
 */
int32_t OcrFinderVoucher::CheckQuietZones(OcrCharRow& work, const Quad* quads, int32_t n,
                                          const OcrFormatElement* element, bool forward, bool rowInverted)
{
    if (element == nullptr) {
        FillRow(work, quads, n);
        OcrGapPattern pattern;
        separatorCheck.search.GetGroupPattern(pattern);
        if (quietZone.FindInkedGap(work, firstReadIndex, rowInverted, forward, pattern) != 0)
            return 1;
        if (outlineFinder != nullptr &&
            outlineFinder->tracker.TrackVoucher(work, rowInverted, forward, firstReadIndex, pattern) != 0)
            return 1;
        return settings.quietZone != 0 ? quietZone.Check(work, 1, 1, rowInverted) : 0;
    }
    const OcrGapPattern& codes = element->gaps;
    const uint8_t first = codes.count > 0 ? codes.entries[0] : kNoGapEntry;
    const int32_t lastIndex = element->positions < codes.count ? element->positions : codes.count - 1;
    const uint8_t last = lastIndex >= 0 && lastIndex < kGapEntryCapacity ? codes.entries[lastIndex] : kNoGapEntry;
    const int32_t left = MarginOf(first, settings.quietZone);
    const int32_t right = MarginOf(last, settings.quietZone);
    const OcrSeparatorList& found = separatorCheck.search.found;
    const int32_t separators = found.count < OcrSeparatorList::kCapacity ? found.count : OcrSeparatorList::kCapacity;
    work.Clear();
    if (IsMarkCode(first) && separators > 0)
        work.Append(found.quad[0]);
    for (int32_t i = 0; quads != nullptr && i < n; ++i)
        work.Append(quads[i]);
    if (IsMarkCode(last) && separators > 0)
        work.Append(found.quad[separators - 1]);
    return quietZone.Check(work, left, right, rowInverted);
}

/*
 * ReadSeparators
 *   scanPath: the row came from a scan line (its boxes as found are the marks, and each
 *   character's holes are traced into the numeric mask outside dot mode)
 *   dots: the formats have full stops
 *   Configures the separator check and recogniser, finds the separators and groups, and makes the
 *   cells the groups' characters. Returns 0; 1 when the separators, the groups or a hole tracing
 *   fail.
 */
int32_t OcrFinderVoucher::ReadSeparators(uint8_t rowInverted, uint8_t scanPath, bool dots, const OcrTimeLimit* limit)
{
    OcrSeparatorSearch& search = separatorCheck.search;
    search.wideGapRequired = settings.digitsOnly != 0 ? 0 : 1;
    separatorCheck.minGroups = 1;
    separatorCheck.maxGroups = formatSet.entries[0].maxGroupCount;
    search.found.enables[kSeparatorPeriod] = 1;
    search.found.enables[kSeparatorHyphen] = 1;
    recogniser.glyph.inverted = rowInverted;
    recogniser.fitOption = recogniserFitOption;
    recogniser.wideHyphen = 1;
    recogniser.thresholdBias = settings.thresholdBias;
    if (separatorCheck.Run(scanPath != 0 ? marks : nullptr, cells, count, dots) != 0)
        return 1;
    if (separatorCheck.CheckGroups() != 0)
        return 1;
    canReadForward = search.found.count > 0 ? search.found.forward[0] : 1;
    canReadBackward = search.found.count > 0 ? search.found.backward[0] : 1;
    mask.Clear();
    const int32_t total = search.groups.total < kMaxChars ? search.groups.total : kMaxChars;
    count = 0;
    for (int32_t i = 0; i < total; ++i) {
        cells[count] = search.groups.quads[i];
        if (scanPath != 0 && !DotMode() && outlineFinder != nullptr) {
            // Holes are traced at the mid level between ink and ground: the finder's own threshold
            // leans toward thin ink (it keeps touching characters apart), which opens the faint
            // loop of a light 9 or 6, and the mask would then rule the digit out.
            const int32_t method = outlineFinder->grid.method;
            outlineFinder->grid.method = 1;
            const int32_t traced = outlineFinder->FindAgain(mask.outline, cells[count], rowInverted, limit);
            outlineFinder->grid.method = method;
            if (traced != 0)
                return 1;
            mask.AddPosition(mask.outline, cells[count]);
        }
        ++count;
    }
    return 0;
}

/*
 * MatchWithFont: the font reads the cells strictly against the measured group pattern, and the
 * voucher format set checks the reading. Returns 0 accepted, 1 not.
 */
int32_t OcrFinderVoucher::MatchWithFont(const OcrFontRequest& request, OcrFormatSet* formats)
{
    formats->strict = true;
    OcrGapPattern pattern;
    formats->SetGapPattern(separatorCheck.search.GetGroupPattern(pattern));
    if (font->Decode(formats, &request) != 0)
        return 1;
    formatSet.SetRegion(region, cells, count);
    MySpaceChecker checker(*this);
    return formatSet.Check(separatorCheck.search, settings.variableLength != 0 ? nullptr : formats, *font, &checker);
}

/*
 * StretchIsFragment: whether cells first .. first + n - 1 are only part of the row:
 * a cell just outside them stands no farther off than the widest gap inside them (max norm from
 * corner 1 to the next cell's corner 0) and is as tall as they are (side within 20 % of their
 * median side). Touching characters traced as one wide box count as such a cell.
 */
bool OcrFinderVoucher::StretchIsFragment(OcrCharRow& work, int32_t first, int32_t n) const
{
    if (first < 0 || n < 1 || first + n > count)
        return false;
    FillRow(work, cells + first, n);
    int32_t ms = 0;
    work.MedianSideLength(ms);
    auto gap = [this](int32_t i) { return MaxNorm(QuadCorner(cells[i + 1], 0) - QuadCorner(cells[i], 1)); };
    int32_t widest = 0;
    for (int32_t i = first; i + 1 < first + n; ++i)
        widest = std::max(widest, gap(i));
    auto adjoins = [&](int32_t outside, int32_t g) {
        int32_t h = 0;
        QuadEuclideanSideLength(cells[outside], h);
        const int64_t dh = int64_t{h} - ms;
        return g <= widest && 100 * (dh < 0 ? -dh : dh) < int64_t{20} * ms;
    };
    return (first > 0 && adjoins(first - 1, gap(first - 1))) ||
           (first + n < count && adjoins(first + n, gap(first + n - 1)));
}

/*
 * RankAndCheck: the fallback reading: the best stretch of the cells, read and trimmed to, then
 * checked; with variable length a neighbour that continues the row just outside the stretch
 * refuses it: one that stands as close as the stretch's own cells (StretchIsFragment), and in
 * dot mode also one that lies within 1.5 pitches. Returns 0 accepted, 1 not.
 */
int32_t OcrFinderVoucher::RankAndCheck(OcrCharRow& work, OcrFormatSet* formats)
{
    const bool looseDots = settings.variableLength != 0 && DotMode();
    const bool strictEnds = !looseDots;
    formatSet.SetRegion(region, cells, count);
    int32_t a = 0;
    int32_t b = 0;
    if (formatSet.RankCandidates(*font, formats, a, b) != 0)
        return 1;
    MySpaceChecker checker(*this);
    if (formatSet.CheckSpaces(separatorCheck.search, formats, *font, &checker, a, b, strictEnds) != 0)
        return 1;
    if (formatSet.Check(separatorCheck.search, settings.variableLength != 0 ? nullptr : formats, *font, &checker) != 0)
        return 1;
    if (settings.variableLength == 0)
        return 0;
    const int32_t c = formatSet.charCount < kMaxChars ? formatSet.charCount : kMaxChars;
    const int32_t f = formatSet.start;
    if (c <= 0)
        return 0;
    if (!looseDots)
        return StretchIsFragment(work, f, c) ? 1 : 0;
    FillRow(work, formatSet.rowQuads, c);
    int32_t ms = 0;
    int32_t mp = 0;
    work.MedianSideLength(ms);
    work.MedianPitch(mp);
    const OcrMatchResult* r = font->GetChosenResult();
    const bool forward = r == nullptr || r->forward != 0;
    auto continues = [ms, mp](const Quad& e, const Quad& o) {
        const int64_t d = MaxNorm(QuadCentre(o) - QuadCentre(e));
        int32_t h = 0;
        QuadEuclideanSideLength(o, h);
        const int64_t dh = int64_t{h} - ms;
        return 100 * (d - mp) < int64_t{50} * mp && 100 * (dh < 0 ? -dh : dh) < int64_t{20} * ms;
    };
    const Quad& head = formatSet.rowQuads[forward ? 0 : c - 1];
    const Quad& tail = formatSet.rowQuads[forward ? c - 1 : 0];
    if (f > 0 && f - 1 < kMaxChars && continues(head, cells[f - 1]))
        return 1;
    if (f + c < count && f + c < kMaxChars && continues(tail, cells[f + c]))
        return 1;
    return StretchIsFragment(work, f, c) ? 1 : 0;
}

/*
 * CheckSizeAndTilt: the work row takes the quads; refused when its median side is below the
 * minimum size (pixels) or, for two or more characters, its tilt cannot be measured or exceeds
 * the maximum (degrees). Limits of 0 are not tested. Returns 0 accepted, 1 refused.
 */
int32_t OcrFinderVoucher::CheckSizeAndTilt(OcrCharRow& work, const Quad* quads, int32_t n, int32_t minimumSize,
                                           int32_t maximumTilt)
{
    FillRow(work, quads, n);
    if (minimumSize > 0) {
        int32_t side = 0;
        work.MedianSideLength(side);
        if (side < MulWrap(minimumSize, 32))
            return 1;
    }
    if (maximumTilt > 0 && work.count >= 2) {
        int32_t angle = 0;
        if (work.TiltAngle(angle) != 0)
            return 1;
        if ((angle < 0 ? -int64_t{angle} : int64_t{angle}) > MulWrap(maximumTilt, 32))
            return 1;
    }
    return 0;
}

/*
 * DecodeRow
 *   row: the boxes (a strip in dot mode is refined as dot print into the work row first)
 *   formats: the voucher formats (required)
 *   scanPath: 1 from the scan-line search, 0 from the strip callback
 *   Straightens the boxes' edges, finds separators and groups, reads the cells with the font
 *   (falling back to the best stretch), and checks length, size and tilt. On success the cells
 *   and count hold the read characters. The inverted byte becomes the row's polarity first.
 *   Returns 0 read, 1 not.
 */
int32_t OcrFinderVoucher::DecodeRow(OcrCharRow& row, OcrFormatSet* formats, uint8_t rowInverted, uint8_t scanPath,
                                    const OcrTimeLimit* limit)
{
    if (font == nullptr || formats == nullptr)
        return 1;
    // The spacing and margin checks judge the row in its own polarity; a strip arrives before
    // the region search records the strip utility's polarity.
    inverted = rowInverted;
    OcrCharRow* r = &row;
    if (scanPath == 0 && DotMode()) {
        if (dotFinder == nullptr)
            return 1;
        workRow.CopyFrom(row);
        dotFinder->SetGridRangeOption(0);
        if (dotFinder->RefineRow(font, limit, workRow, rowInverted) != 0)
            return 1;
        if (innerFinder != nullptr) {
            uint8_t replaced = 0;
            innerFinder->TrackCharRow(replaced, workRow, rowInverted, font, limit);
        }
        r = &workRow;
    }
    const int32_t minGroups = settings.variableLength != 0 ? 1 : formats->GetMinSegmentCount();
    for (OcrVoucherFormat& e : formatSet.entries) {
        e.minGroupCount = minGroups;
        e.maxGroupCount = OcrVoucherFormat::kMaxGroups;
    }
    separatorCheck.hyphenEnds = formats->HasEdgeGapKind(kGapHyphen) ? 1 : 0;
    separatorCheck.periodEnds = formats->HasEdgeGapKind(kGapFullStop) ? 1 : 0;
    separatorCheck.underscoreEnds = formats->HasEdgeGapKind(kGapUnderscore) ? 1 : 0;
    separatorCheck.search.found.enables[kSeparatorUnderscore] = formats->HasGapKind(kGapUnderscore) ? 1 : 0;

    firstReadIndex = 0;
    count = r->count < 0 ? 0 : (r->count < kMaxChars ? r->count : kMaxChars);
    for (int32_t i = 0; i < count; ++i) {
        marks[i] = r->chars[i];
        cells[i] = r->chars[i];
    }
    const bool straighten = settings.localDirection == 0;
    if (straighten) {
        if (count == 0)
            return 1;
        if (count > 1 && (ResegmentPass(cells, count, 1) != 0 || ResegmentPass(cells, count, 0) != 0))
            return 1;
    }
    if (ReadSeparators(rowInverted, scanPath, formats->HasGapKind(kGapFullStop), limit) != 0)
        return 1;
    if (straighten && count > 1 && Resegment(cells, count) != 0)
        return 1;
    font->SetUseFormat(settings.variableLength != 0 ? 0 : 1);

    OcrFontRequest request;
    InitFontRequest(request, rowInverted, 3, settings.thresholdBias, nullptr, this, maskPointer, 0, limit);
    bool fallback = false;
    if (MatchWithFont(request, formats) != 0) {
        if (RankAndCheck(workRow, formats) != 0)
            return 1;
        fallback = true;
    }
    count = formatSet.charCount < 0 ? 0 : (formatSet.charCount < kMaxChars ? formatSet.charCount : kMaxChars);
    firstReadIndex = fallback ? 0 : formatSet.start;
    for (int32_t i = 0; i < count; ++i)
        cells[i] = formatSet.rowQuads[i];
    if (settings.variableLength != 0 && (count < settings.minimumLength || count > settings.maximumLength))
        return 1;
    return CheckSizeAndTilt(workRow, cells, count, settings.minimumSize, settings.maximumTilt);
}

/*
 * CheckDigitMod11: see the header. The weighted sum runs over the digits left of p from p - 1
 * backward (non-digits skipped) with weights 2, 3, 4, 5, 6, 7, 2, ...; r = sum mod 11. Variant 0
 * expects 0 for r of 0 or 1, else 11 - r; variant 1 expects 1 for r = 0, 0 for r = 1, else 11 - r.
 */
int32_t CheckDigitMod11(int32_t p, const char* text, int32_t variant)
{
    if (text == nullptr || p < 0 || !IsDigit(text[p]))
        return 1;
    int64_t sum = 0;
    int32_t k = 0;
    for (int32_t i = p - 1; i >= 0; --i) {
        if (!IsDigit(text[i]))
            continue;
        sum += int64_t{text[i] - '0'} * (2 + k % 6);
        ++k;
    }
    const int32_t r = static_cast<int32_t>(sum % 11);
    int32_t expected = 0;
    if (variant == 0)
        expected = r <= 1 ? 0 : 11 - r;
    else if (variant == 1)
        expected = r == 0 ? 1 : (r == 1 ? 0 : 11 - r);
    else
        return 1;
    return text[p] - '0' == expected ? 0 : 1;
}

/*
 * ApplyCheckDigit
 *   text: the read text, length bytes (in and out)
 *   With check digit mode 0 nothing is checked. Otherwise the check digit is the digit that
 *   stands position digits before the last digit (non-digits skipped); a text without it passes.
 *   Mode 1 removes an accepted check digit from the text. Returns 0 accepted, 1 wrong digit.
 */
int32_t OcrFinderVoucher::ApplyCheckDigit(char* text, const OcrFinderVoucher& finder, int32_t& length)
{
    const OcrVoucherFinderSettings& s = finder.settings;
    if (s.checkDigitMode == 0 || text == nullptr)
        return 0;
    int32_t p = -1;
    int32_t seen = 0;
    for (int32_t i = length - 1; i >= 0 && p < 0; --i) {
        if (!IsDigit(text[i]))
            continue;
        if (seen == s.checkDigitPosition)
            p = i;
        ++seen;
    }
    if (p < 0)
        return 0;
    if (CheckDigitMod11(p, text, s.checkDigitVariant) != 0)
        return 1;
    if (s.checkDigitMode == 1) {
        std::memmove(text + p, text + p + 1, static_cast<size_t>(length - p - 1));
        --length;
        text[length] = '\0';
    }
    return 0;
}

}  // namespace Velmora::Ocr
