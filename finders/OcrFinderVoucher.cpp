#include "finders/OcrFinderVoucher.h"

#include "chars/QuadFunctions.h"
#include "finders/OcrFinderDot.h"
#include "finders/OcrFinderOutline.h"
#include "geometry/OcrScanLine.h"
#include "geometry/OcrThresholdGrid.h"
#include "recognition/OcrFont.h"
#include "recognition/OcrFontMatch.h"
#include "rows/HistogramHalfReached.h"
#include "settings/OcrMyNumberSetting.h"
#include "settings/OcrRowsSetting.h"
#include "settings/OcrVoucherSetting.h"
#include "text/OcrFormatSet.h"
#include "text/OcrMrzSetting.h"

namespace Velmora::Ocr {

namespace {

constexpr int32_t kTilts[OcrFinderVoucher::kTiltAngles] = {0, 10, -10, 20, -20, 30, -30, 40, -40};
constexpr int32_t kCharSevenLimit = 500;

bool Expired(const OcrTimeLimit* limit)
{
    return limit != nullptr && limit->limit >= 0 && limit->IsExpired();
}

Quad MovedTo(const Quad& q, Point centre)
{
    const Point d = centre - QuadCentre(q);
    Quad out = q;
    for (Point& c : out.corner)
        c = c + d;
    return out;
}

}  // namespace

/*
 * OcrFinderVoucher: the font (the matrix font, not owned; null makes every search fail), the
 * process-wide dot and outline finders (not owned). The outline finder is the inner finder and
 * the segmentation's re-tracing finder; the character-7 check is off until a loader runs.
 */
OcrFinderVoucher::OcrFinderVoucher(OcrFont* fontPointer, OcrFinderDot* dot, OcrFinderOutline* outline)
    : font(fontPointer), outlineFinder(outline), dotFinder(dot), innerFinder(outline), stripUtil(&recogniser),
      separatorCheck(&recogniser), patch_(8)
{
    for (int32_t i = 0; i < kMaxChars; ++i) {
        cells[i] = Quad{};
        marks[i] = Quad{};
    }
    sevenCheck.kind = 0;
    sevenCheck.character.length = 1;
    sevenCheck.character.bytes[0] = '7';
    segmentation.outlineFinder = outline;
    segmentation.blockCount = 0;
}

void OcrFinderVoucher::LoadCharCheck()
{
    OcrCharCheckSlot& slot = sevenCheck.slots[0];
    slot.enabled = settings.sevenLimit > 0 ? 1 : 0;
    slot.value = 0;
    slot.value2 = settings.sevenLimit;
    if (font != nullptr)
        font->SetCharCheck(&sevenCheck, 1);
}

/*
 * LoadSearchSwitches: the switches the voucher and rows records share: both searches, the lap
 * filter, the polarities, the directions (both with the direction warning), variable length;
 * the retry byte, which neither record sets, is 0.
 */
template <class Record>
void OcrFinderVoucher::LoadSearchSwitches(const Record& s)
{
    OcrVoucherFinderSettings& t = settings;
    t.scanLineSearch = s.enableLineSearch ? 1 : 0;
    t.regionSearch = s.enableRegionSearch ? 1 : 0;
    t.lapFilter = s.lapFilter ? 1 : 0;
    t.positive = s.enablePositiveLabel ? 1 : 0;
    t.negative = s.enableNegativeLabel ? 1 : 0;
    t.forward = s.enableForward || s.directionWarning ? 1 : 0;
    t.backward = s.enableBackward || s.directionWarning ? 1 : 0;
    t.retry = 0;
    t.variableLength = s.enableVariableLength ? 1 : 0;
}

/*
 * LoadVoucherSettings: the finder's settings from the voucher record; the retry byte, which the
 * record never sets, stays 0. Also the format set's delimiter, the polarity slots and the font's
 * character-7 check.
 */
void OcrFinderVoucher::LoadVoucherSettings(const Menu::OcrVoucherSetting& s)
{
    OcrVoucherFinderSettings& t = settings;
    LoadSearchSwitches(s);
    if (t.variableLength != 0)
        t.digitsOnly = s.algorithm == 0 || s.algorithm == 3 ? 1 : 0;
    else
        t.digitsOnly = s.formatSet.IsNumericOnly() ? 1 : 0;
    t.quietZone = s.enableQuietZone ? 1 : 0;
    t.nufFilter = s.nufFilter ? 1 : 0;
    t.heightCheck = s.charHeightFree ? 0 : 1;
    t.halfFirstArea = s.batchSingle ? 1 : 0;
    t.localDirection = s.enableCircle ? 1 : 0;
    t.holeMask = s.enableHole ? 1 : 0;
    t.thresholdBias = s.charBinarization;
    t.checkDigitMode = s.checkDigitMode;
    t.checkDigitVariant = s.checkDigitMod;
    t.checkDigitPosition = s.checkDigitPosition;
    t.minimumSize = s.charSizeMin;
    t.maximumTilt = s.charAngleMax;
    t.minimumLength = s.lengthMin;
    t.maximumLength = s.lengthMax;
    t.sizeFloor = s.batchFactor;
    t.contrast = s.batchLimit;
    t.mode = s.algorithm;
    t.spaceOption = s.displayMode;
    t.sevenLimit = s.sevenArmMax;
    formatSet.SetDelimiterKind(s.delimiterKind);
    EnablePositive(t.positive);
    EnableNegative(t.negative);
    LoadCharCheck();
}

/*
 * LoadRowsSettings: the same-named fields of the rows record; lengths 5..50, no check digit, the
 * retry byte 0, digits only only with variable length and mode 0 or 3.
 */
void OcrFinderVoucher::LoadRowsSettings(const Menu::OcrRowsSetting& s)
{
    OcrVoucherFinderSettings& t = settings;
    LoadSearchSwitches(s);
    t.digitsOnly = t.variableLength != 0 && (s.algorithm == 0 || s.algorithm == 3) ? 1 : 0;
    t.quietZone = s.enableQuietZone ? 1 : 0;
    t.nufFilter = s.nufFilter ? 1 : 0;
    t.heightCheck = s.charHeightFree ? 0 : 1;
    t.halfFirstArea = s.batchSingle ? 1 : 0;
    t.localDirection = s.enableCircle ? 1 : 0;
    t.holeMask = s.enableHole ? 1 : 0;
    t.thresholdBias = s.charBinarization;
    t.checkDigitMode = 0;
    t.checkDigitVariant = 0;
    t.checkDigitPosition = 0;
    t.minimumSize = s.charSizeMin;
    t.maximumTilt = s.charAngleMax;
    t.minimumLength = 5;
    t.maximumLength = 50;
    t.sizeFloor = s.batchFactor;
    t.contrast = s.batchLimit;
    t.mode = s.algorithm;
    t.spaceOption = s.displayMode;
    t.sevenLimit = s.sevenArmMax;
    formatSet.SetDelimiterKind(s.delimiterKind);
    EnablePositive(t.positive);
    EnableNegative(t.negative);
    LoadCharCheck();
}

namespace {

// The fixed values the My Number and MRZ readings share.
void LoadFixedReading(OcrVoucherFinderSettings& t, bool myNumber)
{
    t.scanLineSearch = 1;
    t.regionSearch = myNumber ? 1 : 0;
    t.lapFilter = 0;
    t.positive = 1;
    t.negative = 0;
    t.retry = 0;
    t.variableLength = 0;
    t.digitsOnly = myNumber ? 1 : 0;
    t.quietZone = 1;
    t.nufFilter = myNumber ? 1 : 0;
    t.heightCheck = 0;
    t.halfFirstArea = 0;
    t.localDirection = 0;
    t.holeMask = myNumber ? 0 : 1;
    t.thresholdBias = 1;
    t.checkDigitMode = 0;
    t.checkDigitVariant = 0;
    t.checkDigitPosition = 0;
    t.minimumSize = 0;
    t.maximumTilt = 0;
    t.minimumLength = 0;
    t.maximumLength = 0;
    t.sizeFloor = 4;
    t.contrast = 30;
    t.mode = 0;
    t.spaceOption = 1;
    t.sevenLimit = kCharSevenLimit;
}

}  // namespace

/*
 * LoadMyNumberSettings: fixed values for the twelve-digit number; directions, check digit mode
 * and delimiter from the record, the retry byte 0.
 */
void OcrFinderVoucher::LoadMyNumberSettings(const Menu::OcrMyNumberSetting& s)
{
    LoadFixedReading(settings, true);
    settings.forward = s.enableForward ? 1 : 0;
    settings.backward = s.enableBackward ? 1 : 0;
    settings.checkDigitMode = s.checkDigitMode;
    formatSet.SetDelimiterKind(s.delimiterKind);
    EnablePositive(settings.positive);
    EnableNegative(settings.negative);
    LoadCharCheck();
}

/*
 * LoadMrzSettings: fixed values for machine-readable zones; directions and delimiter from the
 * record, the retry byte 0.
 */
void OcrFinderVoucher::LoadMrzSettings(const Menu::OcrMrzSetting& s)
{
    LoadFixedReading(settings, false);
    settings.forward = s.enableForward ? 1 : 0;
    settings.backward = s.enableBackward ? 1 : 0;
    formatSet.SetDelimiterKind(s.delimiterKind);
    EnablePositive(settings.positive);
    EnableNegative(settings.negative);
    LoadCharCheck();
}

/*
 * Reset: stores the region (whole pixels), resets the outline finder over it, hands the length
 * settings to the format set and the reading options to the font.
 */
void OcrFinderVoucher::Reset(const Quad& regionQuad)
{
    region = regionQuad;
    innerFinder = outlineFinder;
    if (outlineFinder != nullptr)
        outlineFinder->Reset(regionQuad);
    formatSet.groups.digitOnly = settings.digitsOnly;
    formatSet.minLength = settings.minimumLength;
    formatSet.maxLength = settings.maximumLength;
    formatSet.variableLength = settings.variableLength;
    firstReadIndex = 0;
    if (font != nullptr) {
        font->SetUseFormat(settings.variableLength != 0 ? 0 : 1);
        font->EnableForward(settings.forward);
        font->EnableBackward(settings.backward);
        font->EnableRetry(settings.retry);
    }
}

/*
 * SizeFactor: 1 for fixed single-character formats; otherwise the larger of the formats' largest
 * gap count and the size floor.
 */
int32_t OcrFinderVoucher::SizeFactor(const OcrFormatSet* formats) const
{
    if (settings.variableLength == 0 && formats != nullptr && formats->GetMaxRowLength() == 1)
        return 1;
    const int32_t gaps = formats != nullptr ? formats->GetMaxGapCount() : 0;
    return gaps > settings.sizeFloor ? gaps : settings.sizeFloor;
}

/*
 * MinimumRowLength: the minimum length setting with variable length, else the formats' smallest
 * row length (0 without formats).
 */
int32_t OcrFinderVoucher::MinimumRowLength(const OcrFormatSet* formats) const
{
    if (settings.variableLength != 0)
        return settings.minimumLength;
    return formats != nullptr ? formats->GetMinRowLength() : 0;
}

/*
 * Find
 *   scan: its midpoint must lie in the region
 *   Traces characters along the scan line with the outline finder (two passes, each one more
 *   seed run), and reads each found row in three variants: as found, re-tracked, and segmented
 *   as a voucher row; each variant only in an enabled polarity. Returns 0 when a row was read, 1
 *   when not, when a switch, the font or the outline finder is missing, or when the limit ran
 *   out.
 */
int32_t OcrFinderVoucher::Find(const OcrScanLine& scan, uint8_t forward, OcrFormatSet* formats,
                               const OcrTimeLimit* limit)
{
    if (settings.scanLineSearch == 0 || font == nullptr || outlineFinder == nullptr)
        return 1;
    const Point mid{static_cast<int32_t>((int64_t{scan.start.x} + scan.end.x) / 2),
                    static_cast<int32_t>((int64_t{scan.start.y} + scan.end.y) / 2)};
    if (!PointInQuadByTriangles(region, mid))
        return 1;
    formats_ = formats;
    maskPointer = settings.holeMask != 0 ? &mask : nullptr;

    OcrFinder& inner = *innerFinder;
    inner.EnableForward(settings.forward);
    inner.EnableBackward(settings.backward);
    inner.EnablePositive(settings.positive);
    inner.EnableNegative(settings.negative);
    inner.SetLapFilter(settings.lapFilter);
    inner.SetNufFilter(settings.nufFilter);
    inner.SetSizeFactor(SizeFactor(formats));
    inner.UseFormatCharCount(settings.variableLength != 0 ? 0 : 1);

    OcrFinderOutline& outline = *outlineFinder;
    OcrOutlineSearchOptions& o = outline.options;
    o.traceHoles = 0;
    o.checkRowGeometry = settings.localDirection != 0 ? 0 : 1;
    o.checkCharSpacing = 0;
    o.deriveMinArea = 0;
    o.nearestEdgeFirst = DotMode() ? 1 : 0;
    o.restartSeeds = 0;
    o.autoThresholdMode = 0;
    outline.tracer.lineMode = settings.lineFilter;
    o.recordChainCodes = 0;
    o.skipVisitedBoxes = 1;
    if (settings.variableLength != 0) {
        outline.countLimits.useFormatCharCount = 0;
        outline.countLimits.minCount = settings.minimumLength;
        outline.countLimits.maxCount = settings.maximumLength;
    } else {
        outline.countLimits.useFormatCharCount = 1;
    }
    outline.seedIndex = 0;
    outline.countLimits.extraCount = 12;
    outline.row.thresholds[3] = 130;
    o.checkCharHeight = settings.heightCheck;
    o.halfFirstCharArea = settings.halfFirstArea;
    outline.grid.minContrast = settings.contrast;
    o.buildRowFromExtents = 1;

    const bool spaced = formats != nullptr && formats->HasGapKind(kGapSpace);
    const int32_t factor = spaced ? static_cast<int32_t>(MulWrap(32, int64_t{formats->GetMaxGapCount()} + 1)) : 32;
    separatorCheck.search.gapFactors[0] = factor;
    separatorCheck.search.gapFactors[1] = factor;

    for (int32_t pass = 0; pass < 2; ++pass) {
        outline.minCountPercent = 25;
        const int32_t found = RunFinderTimed(outline, scan, forward, formats, limit);
        outline.minCountPercent = 0;
        if (found != 0)
            return 1;
        for (int32_t m = 0; m < 3; ++m) {
            if (Expired(limit))
                return 1;
            inverted = inner.IsInverted() ? 1 : 0;
            if (m == 2)
                inverted = IsRowInverted() ? 1 : 0;
            if ((inverted != 0 ? settings.negative : settings.positive) == 0)
                continue;
            if (CollectRow(m, limit) != 0)
                continue;
            if (foundRow.count < MinimumRowLength(formats))
                continue;
            const int32_t read = m != 1 && foundRow.count == 1 ? TiltSweep(formats, limit)
                                                               : DecodeFoundRow(m, formats, limit);
            if (read == 0)
                return 0;
        }
    }
    return 1;
}

/*
 * CollectRow: the found row from the inner finder's characters (at most 50), only its marked
 * characters when more than half are flagged; variant 1 re-tracks it (it must be replaced),
 * variant 2 segments it as a voucher row without a scan line. Small characters and end marks
 * are then filtered. Returns 0; 1 when a variant fails or the row ends too short.
 */
int32_t OcrFinderVoucher::CollectRow(int32_t m, const OcrTimeLimit* limit)
{
    OcrFinder& inner = *innerFinder;
    foundRow.Clear();
    const int32_t n = inner.GetCount();
    for (int32_t i = 0; i < n && i < OcrCharRow::kCapacity; ++i)
        foundRow.Append(inner.GetCharQuad(i));
    if (inner.CountFlaggedChars() > foundRow.count / 2) {
        foundRow.options[0] = 0;
        foundRow.options[1] = 1;
        foundRow.options[2] = 1;
        foundRow.options[3] = 0;
        foundRow.UpdateGeometry();
        foundRow.RemoveUnmarked();
    }
    if (m == 1) {
        uint8_t replaced = 0;
        if (inner.TrackCharRow(replaced, foundRow, inverted, nullptr, limit) != 0 || replaced == 0)
            return 1;
    } else if (m == 2) {
        if (SegmentVoucherRow(segmentation, foundRow, segmentScan, dotFinder, inverted, inner.IsInverted() ? 1 : 0,
                              limit, inner) != 0)
            return 1;
    } else if (m != 0) {
        return 1;
    }
    return FilterSmallChars();
}

/*
 * RemoveEndMarks: a first or last character lower than a quarter of its neighbour that tests as
 * a gap mark where the neighbour would stand (a hyphen before or after the number) is removed.
 */
void OcrFinderVoucher::RemoveEndMarks()
{
    for (int32_t end = 0; end < 2; ++end) {
        if (foundRow.count < 2)
            return;
        const int32_t e = end == 0 ? 0 : foundRow.count - 1;
        const int32_t nb = end == 0 ? 1 : foundRow.count - 2;
        if (int64_t{100} * foundRow.HeightAt(e) >= int64_t{25} * foundRow.HeightAt(nb))
            continue;
        const Quad& mark = foundRow.chars[e];
        const Quad moved = MovedTo(foundRow.chars[nb], QuadCentre(mark));
        if (TestGap(moved, mark, true))
            foundRow.RemoveAt(e);
    }
}

/*
 * FilterSmallChars: end marks removed, then every character under half the median top and side
 * length. Returns 1 when fewer characters than the minimum row length remain, else 0.
 */
int32_t OcrFinderVoucher::FilterSmallChars()
{
    RemoveEndMarks();
    int32_t mt = 0;
    int32_t ms = 0;
    foundRow.MedianTopLength(mt);
    foundRow.MedianSideLength(ms);
    for (int32_t guard = 0; guard < OcrCharRow::kCapacity; ++guard) {
        int32_t small = -1;
        for (int32_t i = 0; i < foundRow.count && i < OcrCharRow::kCapacity && small < 0; ++i)
            if (int64_t{100} * foundRow.WidthAt(i) < int64_t{50} * mt &&
                int64_t{100} * foundRow.HeightAt(i) < int64_t{50} * ms)
                small = i;
        if (small < 0)
            break;
        foundRow.RemoveAt(small);
    }
    return foundRow.count < MinimumRowLength(formats_) ? 1 : 0;
}

/*
 * TrimRowEnd: with the pitch tests off and the row-line and height tests on, removes the
 * characters at one end before the first that fits the row. Returns 1 when the geometry cannot
 * be measured or fewer than minimum characters remain, else 0.
 */
int32_t OcrFinderVoucher::TrimRowEnd(int32_t minimum, bool fromStart)
{
    static constexpr int32_t kThresholds[7] = {130, 70, 50, 130, 80, 150, 20};
    foundRow.options[0] = 0;
    foundRow.options[1] = 0;
    foundRow.options[2] = 1;
    foundRow.options[3] = 0;
    for (int32_t i = 0; i < 7; ++i)
        foundRow.thresholds[i] = kThresholds[i];
    if (foundRow.UpdateGeometry() != 0)
        return 1;
    const int32_t n = foundRow.count < OcrCharRow::kCapacity ? foundRow.count : OcrCharRow::kCapacity;
    int32_t fit = -1;
    for (int32_t k = 0; k < n && fit < 0; ++k) {
        const int32_t i = fromStart ? k : n - 1 - k;
        if (foundRow.fitsRow[i] != 0)
            fit = i;
    }
    if (fit >= 0) {
        if (fromStart)
            foundRow.RemoveRange(0, fit);
        else
            foundRow.RemoveRange(fit + 1, n - fit - 1);
    }
    return foundRow.count < minimum ? 1 : 0;
}

/*
 * DecodeFoundRow: reads the found row of variant m. In dot mode a row not segmented already is
 * refined as dot print and re-tracked first. Pass 0 (not for digits only) reads the row as it
 * is; pass 1 trims unfit ends first and gives up when nothing was trimmed after pass 0. Returns
 * 0 read, 1 not.
 */
int32_t OcrFinderVoucher::DecodeFoundRow(int32_t m, OcrFormatSet* formats, const OcrTimeLimit* limit)
{
    if (DotMode() && m != 2) {
        if (dotFinder == nullptr)
            return 1;
        dotFinder->SetGridRangeOption(0);
        if (dotFinder->RefineRow(font, limit, foundRow, inverted) != 0)
            return 1;
        uint8_t replaced = 0;
        innerFinder->TrackCharRow(replaced, foundRow, inverted, font, limit);
    }
    const int32_t firstPass = settings.digitsOnly != 0 ? 1 : 0;
    for (int32_t p = firstPass; p <= 1; ++p) {
        if (p == 1) {
            const int32_t k = foundRow.count;
            if (TrimRowEnd(settings.minimumLength, true) != 0 || TrimRowEnd(settings.minimumLength, false) != 0)
                return 1;
            if (firstPass == 0 && foundRow.count == k)
                return 1;
        }
        if (!innerFinder->HasFittedGeometry() && foundRow.count >= 2) {
            if (settings.localDirection != 0)
                foundRow.RotateToLocalDirection();
            else
                foundRow.Deskew();
        }
        if (foundRow.count > 1 && foundRow.Configure(0, 0) == 0)
            foundRow.RemoveUnmarked();
        if (foundRow.count <= 0)
            return 1;
        if (DecodeRow(foundRow, formats, inverted, 1, limit) == 0)
            return 0;
    }
    return 1;
}

void OcrFinderVoucher::TurnFoundRow(int32_t degrees)
{
    for (int32_t i = 0; i < foundRow.count && i < OcrCharRow::kCapacity; ++i)
        RotateQuad(foundRow.chars[i], degrees);
}

/*
 * TiltSweep: a row found as one box is read with the box turned by 0, +-10, +-20, +-30 and +-40
 * degrees (those within the maximum tilt when set); the first angle with the largest minimum
 * character score is read once more. Returns 0 read, 1 when no angle scored above 0.
 */
int32_t OcrFinderVoucher::TiltSweep(OcrFormatSet* formats, const OcrTimeLimit* limit)
{
    int32_t bestScore = 0;
    int32_t bestAngle = 0;
    bool any = false;
    for (int32_t a : kTilts) {
        if (settings.maximumTilt > 0 && (a < 0 ? -a : a) > settings.maximumTilt)
            continue;
        if (CollectRow(0, limit) != 0)
            continue;
        TurnFoundRow(a);
        if (DecodeFoundRow(0, formats, limit) != 0)
            continue;
        const OcrMatchResult* r = font->GetChosenResult();
        const int32_t score = r == nullptr || r->fontIndex < 0 ? 0 : r->minimum;
        if (!any || score > bestScore) {
            any = true;
            bestScore = score;
            bestAngle = a;
        }
    }
    if (!any || bestScore <= 0)
        return 1;
    if (CollectRow(0, limit) != 0)
        return 1;
    TurnFoundRow(bestAngle);
    return DecodeFoundRow(0, formats, limit);
}

/*
 * IsRowInverted: whether the ground of the region from the left side of the inner finder's
 * character n/4 to the right side of character 3n/4 is mostly at or below its threshold (light
 * print on a dark ground). False when the region leaves the image or has no threshold.
 */
bool OcrFinderVoucher::IsRowInverted()
{
    const int32_t n = innerFinder->GetCount();
    if (n <= 0)
        return false;
    const Quad a = innerFinder->GetCharQuad(n / 4);
    const Quad b = innerFinder->GetCharQuad(3 * n / 4);
    const Quad area = QuadFromPoints(QuadCorner(a, 0), QuadCorner(b, 1), QuadCorner(b, 2), QuadCorner(a, 3));
    patch_.grid.densityX = 32;
    patch_.grid.densityY = 16;
    if (!QuadInImage(area) || OcrThresholdGrid::RegionThreshold(patch_, area) != 0)
        return false;
    return HistogramHalfReached(patch_);
}

/*
 * DecodeRegion: reads a row in the region with the strip utility, each strip through the
 * finder's callback. Returns 0 read, 1 not (region search off, no font, nothing read).
 */
int32_t OcrFinderVoucher::DecodeRegion(const Quad& regionQuad, OcrFormatSet* formats, const OcrTimeLimit* limit)
{
    if (settings.regionSearch == 0 || font == nullptr)
        return 1;
    Reset(regionQuad);
    formats_ = formats;
    stripUtil.positive = settings.positive;
    stripUtil.negative = settings.negative;
    maskPointer = nullptr;
    const uint8_t dots = DotMode() ? 1 : 0;
    stripUtil.scanner.rowTracking = dots;
    stripUtil.scanner.dotEdgeSearch = dots;
    stripUtil.centreSearch = dots;
    const uint8_t fixed = settings.variableLength != 0 ? 0 : 1;
    stripUtil.separatorBeforeAllowed = fixed;
    stripUtil.separatorAfterAllowed = fixed;
    if (settings.variableLength != 0) {
        stripUtil.useFormatCounts = 0;
        stripUtil.minLength = settings.minimumLength;
        stripUtil.maxLength = settings.maximumLength;
    } else {
        stripUtil.useFormatCounts = 1;
    }
    stripUtil.seedCount = 3;
    MyDecodeFunc callback(*this);
    stripUtil.callback = &callback;
    stripUtil.scanner.gapFactor = SizeFactor(formats);
    const int32_t read = stripUtil.FindAndDecode(regionQuad, formats, 1, limit);
    stripUtil.callback = nullptr;
    inverted = stripUtil.inverted;
    return read;
}

int32_t OcrFinderVoucher::GetTextLength() const
{
    return formatSet.ReportedEntry().textLength;
}

/*
 * GetTextChar: byte index of the reported text; 0 outside it (callers never pass such an index).
 */
uint8_t OcrFinderVoucher::GetTextChar(int32_t index) const
{
    const OcrVoucherFormat& e = formatSet.ReportedEntry();
    if (index < 0 || index >= e.textLength || index >= OcrVoucherFormat::kMaxText)
        return 0;
    return static_cast<uint8_t>(e.text[index]);
}

/*
 * GetCharQuad: cell index of the current reading; the zero quad outside 0..count-1 (callers never
 * pass one).
 */
Quad OcrFinderVoucher::GetCharQuad(int32_t index) const
{
    if (index < 0 || index >= count || index >= kMaxChars)
        return Quad{};
    return cells[index];
}

bool OcrFinderVoucher::HasRetryHint1() const
{
    return innerFinder != nullptr && innerFinder->HasRetryHint1();
}

bool OcrFinderVoucher::HasRetryHint2() const
{
    return innerFinder != nullptr && innerFinder->HasRetryHint2();
}

}  // namespace Velmora::Ocr
