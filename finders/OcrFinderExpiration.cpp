#include "finders/OcrFinderExpiration.h"

#include "chars/QuadFunctions.h"
#include "finders/OcrFinderDot.h"
#include "finders/OcrFinderMedicine.h"
#include "finders/OcrFinderOutline.h"
#include "finders/OcrRowCells.h"
#include "geometry/Line.h"
#include "geometry/OcrScanLine.h"
#include "recognition/OcrFont.h"
#include "text/OcrExpirationSetting.h"

namespace Velmora::Ocr {

namespace {

bool Expired(const OcrTimeLimit* limit)
{
    return limit != nullptr && limit->IsExpired();
}

}  // namespace

/*
 * TriedRowList: no rows, every quad zero.
 */
TriedRowList::TriedRowList() : count(0)
{
    for (Quad& q : quads)
        q = Quad{};
}

/*
 * TriedRowList::Add: appends q while fewer than 10 rows are held (0); otherwise 1, unchanged.
 */
int32_t TriedRowList::Add(const Quad& q)
{
    if (count < 0 || count >= kCapacity)
        return 1;
    quads[count++] = q;
    return 0;
}

/*
 * OcrFinderExpiration: keeps the font, settings, outline and dot finder (none owned); the
 * medicine finder stays unset until the engine attaches its own; the groups accept digits only.
 */
OcrFinderExpiration::OcrFinderExpiration(OcrFont* f, Menu::OcrExpirationSetting* s, OcrFinderOutline* outline,
                                         OcrFinderDot* dot)
    : font(f), settings(s), outlineFinder(outline), dotFinder(dot), stripUtil(&recognizer)
{
    separators.recognizer = &recognizer;
    groups.digitOnly = 1;
    dateLayout.Clear();
}

/*
 * OcrFinderExpiration::GetCharQuad: result quad i; the zero quad outside the result (callers
 * never pass one).
 */
Quad OcrFinderExpiration::GetCharQuad(int32_t index) const
{
    if (index < 0 || index >= resultCount || index >= kMaxResult)
        return Quad{};
    return result[index];
}

/*
 * OcrFinderExpiration::IsDotPrintMode: ALG 2 with a dot finder.
 */
bool OcrFinderExpiration::IsDotPrintMode() const
{
    return settings != nullptr && settings->algorithm == 2 && dotFinder != nullptr;
}

/*
 * OcrFinderExpiration::Reset: no result; the dot and outline finders reset for the region
 * (whole pixels); the region kept in 1/32 pixel; the period finder, the layout header and the
 * date record cleared; no tried rows, marks all 0. Options persist.
 */
void OcrFinderExpiration::Reset(const Quad& r)
{
    resultCount = 0;
    if (dotFinder != nullptr)
        dotFinder->Reset(r);
    if (outlineFinder != nullptr)
        outlineFinder->Reset(r);
    region = QuadToFixed(r);
    periodFinder.Clear();
    dateLayout.ResetHeader();
    dateRecord.Clear();
    triedRows.count = 0;
    for (int32_t i = 0; i < kMaxResult; ++i) {
        charMarks[i] = 0;
        periodMarks[i] = 0;
    }
}

/*
 * OcrFinderExpiration::RememberRow: the row from the left side of `first` to the right side of
 * `last`, unless 10 rows are held.
 */
void OcrFinderExpiration::RememberRow(const Quad& first, const Quad& last)
{
    triedRows.Add(QuadFromPoints(QuadCorner(first, 0), QuadCorner(last, 1), QuadCorner(last, 2),
                                 QuadCorner(first, 3)));
}

/*
 * OcrFinderExpiration::RememberRow: the row's first to last character; nothing for an empty row.
 */
void OcrFinderExpiration::RememberRow(const OcrCharRow& row)
{
    if (row.count < 1)
        return;
    const int32_t last = row.count < OcrCharRow::kCapacity ? row.count - 1 : OcrCharRow::kCapacity - 1;
    RememberRow(row.chars[0], row.chars[last]);
}

/*
 * OcrFinderExpiration::CrossesTriedRow: true when the line through s and e has corners 0 and 2
 * of a tried row on different sides; false for s equal to e.
 */
bool OcrFinderExpiration::CrossesTriedRow(Point s, Point e) const
{
    Line line;
    if (Line::FromPoints(s, e, line) != 0)
        return false;
    const int32_t n = triedRows.count < TriedRowList::kCapacity ? triedRows.count : TriedRowList::kCapacity;
    for (int32_t i = 0; i < n; ++i) {
        const Quad& q = triedRows.quads[i];
        if (Line::Side(line, QuadCorner(q, 0)) != Line::Side(line, QuadCorner(q, 2)))
            return true;
    }
    return false;
}

/*
 * OcrFinderExpiration::Find: a date along the scan line (FindDate); in dot-print mode with the
 * medicine finder attached, a year with a one-digit month whose last gap holds a further
 * character is refused, and with TERMCHR 2 every date without day; a refused date leaves the
 * date record as it was. 0 found, 1 not.
 */
int32_t OcrFinderExpiration::Find(const OcrScanLine& scan, uint8_t forward, OcrFormatSet* formats,
                                  const OcrTimeLimit* limit)
{
    if (medicineFinder == nullptr || !IsDotPrintMode())
        return FindDate(scan, forward, formats, limit);
    const DateRecord kept = dateRecord;
    if (FindDate(scan, forward, formats, limit) != 0)
        return 1;
    if (CheckDotPrintDate() == 0)
        return 0;
    dateRecord.CopyFrom(kept);
    return 1;
}

/*
 * OcrFinderExpiration::CheckDotPrintDate: the dot-print checks of an accepted date: 1 when a
 * year with a one-digit month has a further character in its wide last gap, or, with TERMCHR 2,
 * for every date without day; else 0.
 */
int32_t OcrFinderExpiration::CheckDotPrintDate()
{
    const DateRecord& d = dateRecord;
    if (d.HasShortMonth() && (d.separatorKind == kSeparatorPeriod || d.separatorKind == kSeparatorSpace ||
                              d.separatorKind == kSeparatorNone)) {
        const int32_t a = d.charCount - 2;
        const int32_t b = d.charCount - 1;
        Quad gap;
        if (d.forward != 0)
            QuadBetween(d.quads[b], d.quads[a], gap);
        else
            QuadBetween(d.quads[a], d.quads[b], gap);
        OcrCharRow dateRow;
        CopyDateCharsToRow(d, dateRow);
        int32_t median = 0;
        dateRow.MedianTopLength(median);
        int32_t top = 0;
        QuadEuclideanTopLength(gap, top);
        if (100LL * top > 150LL * median) {
            Quad probe;
            InsetQuad(1, gap, probe);
            if (ProbeGapCharacter(*medicineFinder, QuadToPixels(region), probe, median, 300, d.inverted) == 0)
                return 1;
        }
    }
    if (settings->terminatorMode == 2 && d.hasDay == 0)
        return 1;
    return 0;
}

/*
 * OcrFinderExpiration::FindDate: in dot-print mode the dot finder's row (FindDotRow); then (or
 * otherwise) the outline finder's rows. A date the dot path read is read again by the outline
 * path along the same scan line, whose date, when it reads one, holds. 0 when a date was read.
 */
int32_t OcrFinderExpiration::FindDate(const OcrScanLine& scan, uint8_t forward, OcrFormatSet* formats,
                                      const OcrTimeLimit* limit)
{
    if (settings == nullptr || outlineFinder == nullptr)
        return 1;
    const bool dotMode = IsDotPrintMode();
    if (dotMode) {
        const Point s = {scan.start.x * 32, scan.start.y * 32};
        const Point e = {scan.end.x * 32, scan.end.y * 32};
        if (CrossesTriedRow(s, e))
            return 1;
        const int32_t dot = FindDotRow(scan, forward, formats, limit);
        if (dot == 2)
            return 1;
        if (dot == 0) {
            // The dot path reads without the holes of its characters; a solid row the dot finder
            // found reads 3 for 8 or 5 for 6 there. The outline path (with the holes) reads the
            // same scan line, and its date holds when it finds one; pieces of dots seldom read as
            // a date.
            const DateRecord dotDate = dateRecord;
            Quad dotQuads[kMaxResult];
            const int32_t dotCount = resultCount;
            for (int32_t i = 0; i < kMaxResult; ++i)
                dotQuads[i] = result[i];
            if (FindOutlineRow(scan, forward, formats, limit, 1) == 0)
                return 0;
            dateRecord.CopyFrom(dotDate);
            resultCount = dotCount;
            for (int32_t i = 0; i < kMaxResult; ++i)
                result[i] = dotQuads[i];
            return 0;
        }
    }

    return FindOutlineRow(scan, forward, formats, limit, dotMode ? 1 : 2);
}

/*
 * OcrFinderExpiration::FindDotRow: the dot finder's row, refined as dot print, read as a date,
 * then trimmed to a year run or rebuilt around its periods and read again. 0 when a date was
 * read; 2 when the refinement failed (the scan line is given up); 1 otherwise.
 */
int32_t OcrFinderExpiration::FindDotRow(const OcrScanLine& scan, uint8_t forward, OcrFormatSet* formats,
                                        const OcrTimeLimit* limit)
{
    dotFinder->UseFormatCharCount(1);
    dotFinder->SetExtraCount(8);
    dotFinder->SetGridRangeOption(1);
    dotFinder->EnablePositive(enablePositive);
    dotFinder->EnableNegative(enableNegative);
    if (font != nullptr)
        font->SetUseFormat(1);
    if (RunFinderTimed(*dotFinder, scan, forward, formats, limit) != 0)
        return 1;
    CopyFinderCharsToRow(*dotFinder, workRow);
    const uint8_t polarity = dotFinder->IsInverted() ? 1 : 0;
    if (dotFinder->RefineRow(nullptr, limit, workRow, polarity) != 0)
        return 2;
    RememberRow(workRow);
    if (DecodeRow(workRow, formats, polarity, 0, 1, limit) == 0)
        return 0;
    if (settings->enableForward && !settings->enableBackward && TrimToYearRun(dateLayout, workRow) == 0 &&
        DecodeRow(workRow, formats, polarity, 0, 0, limit) == 0)
        return 0;
    if (settings->enableFontDotPrint && RowCells::Verify(periodFinder, workRow, polarity != 0) == 0 &&
        DecodeRow(workRow, formats, polarity, 0, 0, limit) == 0)
        return 0;
    return 1;
}

/*
 * OcrFinderExpiration::FindOutlineRow: the outline finder's rows along the scan line, as found
 * and as the row tracker replaces them, over the given number of attempts. 0 when one reads as
 * a date.
 */
int32_t OcrFinderExpiration::FindOutlineRow(const OcrScanLine& scan, uint8_t forward, OcrFormatSet* formats,
                                            const OcrTimeLimit* limit, int32_t attempts)
{
    OcrFinderOutline& outline = *outlineFinder;
    outline.options.traceHoles = 0;
    outline.options.checkRowGeometry = 1;
    outline.options.checkCharHeight = 0;
    outline.options.checkCharSpacing = 0;
    outline.options.deriveMinArea = 1;
    outline.options.nearestEdgeFirst = 0;
    outline.options.restartSeeds = 0;
    outline.options.autoThresholdMode = 0;
    outline.tracer.lineMode = 0;
    outline.options.recordChainCodes = 0;
    outline.options.skipVisitedBoxes = 0;
    outline.UseFormatCharCount(1);
    outline.SetLapFilter(0);
    outline.seedIndex = 0;
    outline.countLimits.extraCount = 8;
    outline.SetSizeFactor(3);
    outline.row.thresholds[0] = 130;
    outline.EnablePositive(enablePositive);
    outline.EnableNegative(enableNegative);

    for (int32_t attempt = 0; attempt < attempts; ++attempt) {
        if (Expired(limit))
            return 1;
        if (RunFinderTimed(outline, scan, forward, formats, limit) != 0)
            return 1;
        const uint8_t polarity = outline.IsInverted() ? 1 : 0;
        for (int32_t k = 0; k < 2; ++k) {
            if (Expired(limit))
                return 1;
            CopyFinderCharsToRow(outline, workRow);
            if (outline.endAreaValid != 0)
                workRow.Append(outline.endArea);
            RemoveHyphenMarks(workRow);
            if (k == 1) {
                uint8_t replaced = 0;
                if (outline.TrackCharRow(replaced, workRow, polarity, nullptr, limit) != 0 || replaced == 0)
                    continue;
            }
            if (workRow.count > 0)
                RememberRow(workRow);
            workRow.Deskew();
            if (DecodeRow(workRow, formats, polarity, 1, 1, limit) == 0)
                return 0;
        }
    }
    return 1;
}

/*
 * OcrFinderExpiration::MyDecodeFunc::Decode: the owner's date decoding of one strip, without the
 * hole mask, periods first.
 */
int32_t OcrFinderExpiration::MyDecodeFunc::Decode(OcrCharRow& row, OcrFormatSet* formats, uint8_t inv,
                                                  const OcrTimeLimit* limit)
{
    return owner_->DecodeRow(row, formats, inv, 0, 1, limit);
}

/*
 * OcrFinderExpiration::DecodeRegion: outside dot-print mode, the strip utility's rows of the
 * region, each handed to the date decoding; 1 in dot-print mode or when none reads as a date.
 */
int32_t OcrFinderExpiration::DecodeRegion(const Quad& r, OcrFormatSet* formats, const OcrTimeLimit* limit)
{
    if (IsDotPrintMode())
        return 1;
    stripUtil.positive = enablePositive;
    stripUtil.negative = enableNegative;
    stripUtil.timing = timing;
    stripUtil.centreSearch = 0;
    MyDecodeFunc decode(this);
    stripUtil.callback = &decode;
    const int32_t status = stripUtil.FindAndDecode(r, formats, fitOption, limit);
    stripUtil.callback = nullptr;
    return status;
}

}  // namespace Velmora::Ocr
