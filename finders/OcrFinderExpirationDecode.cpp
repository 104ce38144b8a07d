// Date decoding of one candidate row: separators told from characters by the period finder, the
// date layout and four modes of the separator search, each set of characters handed to the date
// reading.
#include "chars/CharCode.h"
#include "chars/QuadArrays.h"
#include "finders/OcrFinderExpiration.h"
#include "finders/OcrRowCells.h"
#include "rows/EdgeFit.h"
#include "text/OcrExpirationSetting.h"

namespace Velmora::Ocr {

namespace {

bool Expired(const OcrTimeLimit* limit)
{
    return limit != nullptr && limit->IsExpired();
}

bool IsDigitAt(const OcrDateLayout& layout, int32_t i)
{
    if (i < 0 || i >= layout.charCount || i >= OcrDateLayout::kMaxChars)
        return false;
    const char c = layout.chars[i].code;
    return c >= '0' && c <= '9';
}

}  // namespace

/*
 * LeavesDayUnread: true when date, read without a day, ends at a character of row that two more
 * characters follow in the reading direction (where a day's two digits stand): the reading
 * stopped short of the day rather than read a date of year and month. last is the date's last
 * character (in reading order).
 */
bool LeavesDayUnread(const DateRecord& date, const OcrCharRow& row, const Quad& last)
{
    if (date.hasDay != 0)
        return false;
    const int32_t i = RowIndexAtPoint(row, QuadCentre(last));
    if (i < 0)
        return false;
    const int32_t after = date.forward != 0 ? row.count - 1 - i : i;
    return after >= 2;
}

/*
 * OcrFinderExpiration::ApplySeparatorSwitches: the separator search's seven switches from the
 * settings record, read live: period, slash, hyphen, none for the fourth, space, no separator and
 * the date characters.
 */
void OcrFinderExpiration::ApplySeparatorSwitches()
{
    if (settings == nullptr)
        return;
    const Menu::OcrExpirationSetting& s = *settings;
    const bool on[OcrSeparatorList::kEnableCount] = {s.enableSeparatorPeriod, s.enableSeparatorSlash,
                                                     s.enableSeparatorHyphen, false,
                                                     s.enableSeparatorSpace,  s.enableSeparatorNon,
                                                     s.enableSeparatorChar};
    for (int32_t i = 0; i < OcrSeparatorList::kEnableCount; ++i)
        separators.search.found.enables[i] = on[i] ? 1 : 0;
}

/*
 * OcrFinderExpiration::DecodeRow: one date decoding; in dot-print mode with both directions on,
 * a row that failed or was read turned is decoded once more as a backward-only row (the forward
 * switch off for that call) and the second answer counts.
 */
int32_t OcrFinderExpiration::DecodeRow(OcrCharRow& row, OcrFormatSet* formats, uint8_t polarity, uint8_t useMask,
                                       uint8_t periodsFirst, const OcrTimeLimit* limit)
{
    int32_t r = DecodeDate(row, formats, polarity, useMask, periodsFirst, limit);
    if (settings != nullptr && IsDotPrintMode() && settings->enableForward && settings->enableBackward &&
        (r != 0 || dateRecord.forward == 0)) {
        settings->enableForward = false;
        r = DecodeDate(row, formats, polarity, useMask, periodsFirst, limit);
        settings->enableForward = true;
    }
    return r;
}

/*
 * OcrFinderExpiration::FindPeriodPair: the period finder's points between the row's characters
 * (option 0, then 1): two periods one or two characters apart, or three of which the first at
 * position 0 is dropped when the other two are one or two apart. 0 when they hold.
 */
int32_t OcrFinderExpiration::FindPeriodPair(OcrCharRow& row, uint8_t polarity, uint8_t forward,
                                            const OcrTimeLimit* limit)
{
    if (periodFinder.FindBetweenChars(row, font, polarity != 0, forward != 0, false, limit) != 0 &&
        periodFinder.FindBetweenChars(row, font, polarity != 0, forward != 0, true, limit) != 0)
        return 1;
    const OcrPeriod::Entry* e = periodFinder.entries;
    if (periodFinder.count == 2) {
        const int32_t d = e[1].charIndex - e[0].charIndex;
        return d >= 1 && d <= 2 ? 0 : 1;
    }
    if (periodFinder.count == 3) {
        const int32_t d = e[2].charIndex - e[1].charIndex;
        if (e[0].charIndex == 0 && d >= 1 && d <= 2)
            periodFinder.RemoveFirst();
        return 0;
    }
    return 1;
}

/*
 * OcrFinderExpiration::PeriodCharsInRow: the row's cells at the period finder's marks into the
 * result quads (at most 20), with the cells' split flags as the period marks; their number, 0
 * when they cannot be built.
 */
int32_t OcrFinderExpiration::PeriodCharsInRow(const OcrCharRow& row, const OcrTimeLimit* limit)
{
    bool split[RowCells::kMaxCells] = {};
    const int32_t n = RowCells::FindInRow(periodFinder, result, split, row, font, limit);
    for (int32_t i = 0; i < kMaxResult; ++i)
        periodMarks[i] = split[i] ? 1 : 0;
    return n;
}

/*
 * OcrFinderExpiration::DecodeDate: one decoding of a row (DecodeDatePasses); a refused row leaves
 * the date record as it was, also when a reading was stored before the row was refused.
 */
int32_t OcrFinderExpiration::DecodeDate(OcrCharRow& row, OcrFormatSet* formats, uint8_t polarity, uint8_t useMask,
                                        uint8_t periodsFirst, const OcrTimeLimit* limit)
{
    const DateRecord kept = dateRecord;
    const int32_t r = DecodeDatePasses(row, formats, polarity, useMask, periodsFirst, limit);
    if (r != 0)
        dateRecord.CopyFrom(kept);
    return r;
}

/*
 * OcrFinderExpiration::DecodeDatePasses: in dot-print mode first through the row's periods, then
 * the separator passes of modes 0, 3, 2 (in dot-print mode the layout pass first) and 1, finally in
 * dot-print mode once more through its periods. 0 when a reading was accepted and stored in the
 * date record, 1 otherwise. A period-first reading that fails leaves the separator passes to run:
 * its cells are fitted for dot print and cut solid digits in two, so skipping the passes refused
 * every solid period date met in dot-print mode (the menu default).
 */
int32_t OcrFinderExpiration::DecodeDatePasses(OcrCharRow& row, OcrFormatSet* formats, uint8_t polarity,
                                              uint8_t useMask, uint8_t periodsFirst, const OcrTimeLimit* limit)
{
    if (font == nullptr || settings == nullptr)
        return 1;
    Menu::OcrExpirationSetting& s = *settings;
    ApplySeparatorSwitches();
    const bool dotMode = IsDotPrintMode();
    if (!dotMode && row.IsNarrowPitch())
        return 1;
    inverted = polarity;
    canReadForward = 1;
    canReadBackward = 1;
    dateLayout.ResetHeader();
    periodFinder.Clear();
    recognizer.glyph.inverted = polarity;
    recognizer.fitOption = fitOption;

    bool periodAttempt = false;
    if (dotMode && periodsFirst != 0) {
        const bool hold = (s.enableForward && FindPeriodPair(row, polarity, 1, limit) == 0) ||
                          (s.enableBackward && periodFinder.count == 0 && FindPeriodPair(row, polarity, 0, limit) == 0);
        if (hold) {
            periodAttempt = true;
            const int32_t n = PeriodCharsInRow(row, limit);
            resultCount = n > 0 ? n : 0;
            if (n > 0) {
                const int32_t m = periodFinder.count < 2 ? periodFinder.count : 2;
                if (SetExpirationSeparators(separators, periodFinder, m, n, result) == 0 &&
                    TryYearKinds(formats, polarity, useMask, 0, &periodFinder, limit) == 0)
                    return s.enableSeparatorPeriod ? 0 : 1;
            }
        }
    }
    for (uint8_t& mark : periodMarks)
        mark = 0;

    static constexpr int32_t kModes[4] = {0, 3, 2, 1};
    for (const int32_t mode : kModes) {
        if (Expired(limit))
            return 1;
        if (row.count > kMaxResult)
            return 1;
        resultCount = row.CopyQuads(result);
        if (resultCount == 0)
            return 1;
        if (mode != 2 && Resegment(result, resultCount) != 0)
            return 1;
        if (mode == 2 && dotMode) {
            const bool layoutHolds =
                (s.enableForward && dateLayout.Analyse(row, font, limit, polarity, true, s.enableNoYear) == 0) ||
                (s.enableBackward && dateLayout.Analyse(row, font, limit, polarity, false, s.enableNoYear) == 0);
            // The analysis finds a layout only where the font names single characters; without
            // one the separator font's search of this pass still reads slashes and date marks.
            if (layoutHolds) {
                if (LayoutPass(formats, row, polarity, useMask, limit) == 0)
                    return 0;
                if (layoutRefused_)
                    return 1;
                continue;
            }
        }
        OcrFontRequest request;
        InitFontRequest(request, polarity, 2, 0, nullptr, this, nullptr, 0, limit);
        separators.search.found.enables[kSeparatorHyphen] = 1;
        recognizer.hyphenTest = 1;
        if (FindExpirationSeparators(separators, mode, font, &request, nullptr, resultCount, result) != 0)
            continue;
        const uint8_t c = mode == 3 && separators.search.found.count > 0 &&
                                  separators.search.found.kind[0] == kSeparatorHyphen
                              ? 1
                              : 0;
        if (TryYearKinds(formats, polarity, useMask, c, nullptr, limit) != 0)
            continue;
        if (resultCount > 0 && LeavesDayUnread(dateRecord, row, result[resultCount - 1]))
            continue;
        if (mode == 0 && !s.enableSeparatorPeriod)
            return 1;
        if (mode == 3 && !s.enableSeparatorHyphen)
            return 1;
        return 0;
    }

    // Final period attempt.
    if (!dotMode || !s.enableSeparatorPeriod || periodFinder.count < 1)
        return 1;
    const int32_t n = PeriodCharsInRow(row, limit);
    resultCount = n > 0 ? n : 0;
    if (n <= 0)
        return 1;
    if (periodAttempt)
        dateLayout.Analyse(row, font, limit, polarity, periodFinder.forward, s.enableNoYear);
    const int32_t count = dateLayout.charCount;
    const int32_t p1 = periodFinder.entries[0].charIndex;
    if (p1 >= 3 && p1 < count && IsDigitAt(dateLayout, p1 - 3) && IsDigitAt(dateLayout, p1 - 2) &&
        !(dateLayout.chars[p1 - 3].code == '2' && dateLayout.chars[p1 - 2].code == '0'))
        return 1;
    if (periodFinder.count > 1) {
        const int32_t p2 = periodFinder.entries[1].charIndex;
        if (p2 + 1 < count && IsDigitAt(dateLayout, p2 + 1))
            return 1;
    }
    const OcrPeriod::Entry& first = periodFinder.entries[0];
    const uint8_t c = first.horizontalScore >= 70 && first.verticalScore >= 70 ? 1 : 0;
    if (SetExpirationSeparators(separators, periodFinder, 1, resultCount, result) != 0)
        return 1;
    if (TryYearKinds(formats, polarity, useMask, c, &periodFinder, limit) != 0)
        return 1;
    if (resultCount > 0) {
        int32_t i = RowIndexAtPoint(row, QuadCentre(result[resultCount - 1]));
        i += dateRecord.forward != 0 ? 1 : -1;
        if (i >= 0 && i < count && IsDigitAt(dateLayout, i))
            return 1;
    }
    return 0;
}

/*
 * OcrFinderExpiration::LayoutPass: the date characters of an analysed layout, its separators
 * repeated, read with the year kinds; the date's separator kind inside its bounding quad must be
 * enabled. 0 accepted; 1 otherwise, with layoutRefused_ set when the row is refused outright
 * (a reading was made but its kinds are not allowed).
 */
int32_t OcrFinderExpiration::LayoutPass(OcrFormatSet* formats, const OcrCharRow& row, uint8_t polarity,
                                        uint8_t useMask, const OcrTimeLimit* limit)
{
    layoutRefused_ = false;
    const int32_t n = dateLayout.ExtractChars(result, row, limit);
    resultCount = n > 0 ? n : 0;
    if (n <= 0)
        return 1;
    if (RepeatExpirationSeparators(separators, dateLayout, result, n) != 0)
        return 1;
    if (TryYearKinds(formats, polarity, useMask, 1, nullptr, limit) != 0)
        return 1;
    layoutRefused_ = true;
    const int32_t k = separators.KindInside(dateRecord.BoundingQuad());
    if (dateLayout.kind == kSeparatorCharMark && (settings->inputFormat == 2 || settings->inputFormat == 3))
        return 1;
    if (!Menu::GetExpirationFlag(*settings, k))
        return 1;
    layoutRefused_ = false;
    return 0;
}

}  // namespace Velmora::Ocr
