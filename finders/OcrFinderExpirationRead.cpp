// Date reading: the characters the separator search grouped are read with the matrix-pattern
// font through this finder, split into year, month and day, validated by the date rules and
// stored in the date record, for each year kind the settings allow.
#include <cstring>

#include "base/BoundedText.h"
#include "chars/QuadArrays.h"
#include "chars/QuadFunctions.h"
#include "finders/OcrFinderExpiration.h"
#include "finders/OcrFinderOutline.h"
#include "geometry/Point.h"
#include "recognition/OcrFont.h"
#include "recognition/OcrFontMatch.h"
#include "rows/EdgeFit.h"
#include "text/OcrExpirationDate.h"
#include "text/OcrExpirationSetting.h"

namespace Velmora::Ocr {

namespace {

bool Expired(const OcrTimeLimit* limit)
{
    return limit != nullptr && limit->IsExpired();
}

}  // namespace

/*
 * OcrFinderExpiration::SearchGroupLayout: the grouping a split follows, the separator search's
 * character groups: their count, lengths and the quads they hold.
 */
OcrGroupLayout OcrFinderExpiration::SearchGroupLayout() const
{
    const OcrSeparatorSearch::CharGroups& g = separators.search.groups;
    OcrGroupLayout layout;
    layout.groupCount = g.count < OcrSeparatorSearch::kMaxGroups ? g.count : OcrSeparatorSearch::kMaxGroups;
    layout.lengths = g.lengths;
    layout.quads = g.quads;
    layout.quadCount = g.total < OcrSeparatorSearch::kMaxGroupChars ? g.total : OcrSeparatorSearch::kMaxGroupChars;
    return layout;
}

/*
 * OcrFinderExpiration::TryYearKinds: the reading for each year kind the settings allow (four
 * digits, two digits, no year, in that order), the first accepted one counting. With three or
 * more character groups held in the search the two-digit year goes first. The result quads are
 * restored before each kind. 0 when a reading was accepted and stored in the date record.
 */
int32_t OcrFinderExpiration::TryYearKinds(OcrFormatSet* formats, uint8_t polarity, uint8_t useMask, uint8_t c,
                                          OcrPeriod* periods, const OcrTimeLimit* limit)
{
    if (settings == nullptr)
        return 1;
    const Menu::OcrExpirationSetting& s = *settings;
    const bool allowed[3] = {s.enableFourDigitYear, s.enableTwoDigitYear, s.enableNoYear};
    static constexpr int32_t kUsualOrder[3] = {0, 1, 2};
    static constexpr int32_t kTwoDigitFirst[3] = {1, 0, 2};
    const bool manyGroups = separators.search.groups.count > 2;
    const int32_t* order = manyGroups ? kTwoDigitFirst : kUsualOrder;

    Quad kept[kMaxResult];
    const int32_t keptCount = resultCount < 0 ? 0 : resultCount < kMaxResult ? resultCount : kMaxResult;
    for (int32_t i = 0; i < keptCount; ++i)
        kept[i] = result[i];
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t kind = order[k];
        if (!allowed[kind])
            continue;
        for (int32_t i = 0; i < keptCount; ++i)
            result[i] = kept[i];
        resultCount = keptCount;
        if (ReadWithYearKind(formats, c, polarity, useMask, kind, periods, limit) == 0)
            return 0;
    }
    return 1;
}

/*
 * OcrFinderExpiration::ReadWithYearKind: the layout check for the year kind, then the grouped
 * characters read with the font (a second pass without the last character in reading order when
 * one-digit months and days are allowed). 0 when a reading was accepted and stored in the date
 * record; the record is left as it was on every refusal. Rows of the outline finder (use mask)
 * have their holes traced for the mask in dot-print mode too: their characters are solid
 * outlines either way, and without the holes solid print met in dot-print mode (the menu
 * default) read 8 for 3 and 6 for 5.
 */
int32_t OcrFinderExpiration::ReadWithYearKind(OcrFormatSet* formats, uint8_t c, uint8_t polarity, uint8_t useMask,
                                              int32_t yearKind, OcrPeriod* periods, const OcrTimeLimit* limit)
{
    if (Expired(limit) || settings == nullptr)
        return 1;
    Menu::OcrExpirationSetting& s = *settings;
    s.allowShortYearWithoutDay = c != 0 && yearKind == 1;
    readingYearKind_ = yearKind;
    separators.inputOrder = s.inputFormat;
    const bool backwardOnly = !s.enableForward && s.enableBackward;
    if (CheckExpirationLayout(separators, yearKind, backwardOnly, c != 0) != 0)
        return 1;
    const OcrSeparatorSearch& search = separators.search;
    canReadForward = search.found.forward[0];
    canReadBackward = search.found.backward[0];
    const bool dotMode = IsDotPrintMode();
    const int32_t passes = s.enableSingleDigitMonthDate && !dotMode &&
                                   !(search.dateLayout != 0 && search.found.kind[0] == kSeparatorCharMark)
                               ? 2
                               : 1;
    const int32_t held = search.groups.total;
    for (int32_t p = 0; p < passes; ++p) {
        if (Expired(limit))
            return 1;
        const int32_t m = held - p;
        const int32_t f = canReadForward != 0 ? 0 : p;
        if (m > kMaxResult || f + m > OcrSeparatorSearch::kMaxGroupChars)
            continue;
        OcrMask* maskFor = nullptr;
        if (useMask != 0) {
            maskFor = maskSwitch != 0 ? &mask : nullptr;
            mask.Clear();
        }
        resultCount = 0;
        for (int32_t j = 0; j < m; ++j) {
            if (Expired(limit))
                return 1;
            result[resultCount] = search.groups.quads[f + j];
            if (useMask != 0) {
                if (outlineFinder == nullptr ||
                    outlineFinder->FindAgain(charRecord, result[resultCount], polarity, limit) == 1)
                    return 1;
                mask.AddPosition(charRecord, result[resultCount]);
            }
            ++resultCount;
        }
        OcrFontRequest request;
        InitFontRequest(request, polarity, 3, 0, nullptr, this, maskFor, periods != nullptr ? 1 : 0, limit);
        request.reserved0 = 1;
        request.reserved1 = s.enableFontDotPrint ? 1 : 0;
        if (resultCount == 0)
            continue;
        if (resultCount > 1 &&
            (ResegmentPass(result, resultCount, 1) != 0 || ResegmentPass(result, resultCount, 0) != 0))
            continue;
        uint8_t stop = 0;
        uint8_t three = 0;
        if (RecognizeDate(stop, three, formats, request) == 0) {
            if (!IsMiddleCharInRegion(result, resultCount, region))
                return 1;
            return FillDateRecord(dateRecord, yearKind, recognizer.foundKind, three != 0);
        }
        if (stop != 0)
            return 1;
    }
    return 1;
}

/*
 * OcrFinderExpiration::RecognizeDate: the font's reading of the result quads at threshold level
 * 0 without formats; weak or non-digit characters end the text (WithDate off) or refuse it
 * (WithDate on, except a last one, which is dropped); then the split into three and into two
 * groups. 0 when one parses as a date; stop is set when a failure asks for no shorter pass, and
 * when the three-group split's steps are no date's (neither two groups nor a shorter pass of
 * those boxes are tried).
 */
int32_t OcrFinderExpiration::RecognizeDate(uint8_t& stop, uint8_t& threeGroups, OcrFormatSet* formats,
                                           const OcrFontRequest& request)
{
    stop = 0;
    if (font == nullptr || settings == nullptr)
        return 1;
    uint8_t level = 0;
    font->GetThresholdLevel(level);
    font->SetThresholdLevel(0);
    font->SetUseFormat(0);
    const int32_t r = font->Decode(formats, &request);
    font->SetThresholdLevel(level);
    const int32_t threshold = static_cast<int32_t>(font->GetThreshold() * font->GetScoreScale());
    if (r != 0)
        return 1;
    const OcrMatchResult* chosen = font->GetChosenResult();
    if (chosen == nullptr)
        return 1;
    const OcrMatchResult& R = *chosen;
    int32_t n = R.count < OcrMatchResult::kMaxChars ? R.count : OcrMatchResult::kMaxChars;
    if (n <= 0)
        return 1;
    const auto weak = [&](int32_t i) { return R.charScores[i] < threshold; };
    const auto digit = [&](int32_t i) { return R.text[i] >= '0' && R.text[i] <= '9'; };
    if (!settings->enableWithDate) {
        int32_t i = 0;
        while (i < n && !weak(i) && digit(i))
            ++i;
        if (i < n) {
            resultCount -= n - i;
            n = i;
        }
    } else {
        for (int32_t i = 0; i + 1 < n; ++i)
            if (weak(i))
                return 1;
        if (weak(n - 1) || !digit(n - 1)) {
            resultCount -= 1;
            n -= 1;
        }
    }
    if (resultCount < 0)
        resultCount = 0;
    uint8_t flags[2] = {0, 0};
    for (int32_t k = 0; k < 2; ++k) {
        threeGroups = k == 0 ? 1 : 0;
        unevenSteps_ = false;
        if (ParseGroups(flags[k], R, n, k == 0) == 0)
            return 0;
        // Boxes whose steps are no date's are not read as a shorter date either.
        if (unevenSteps_) {
            stop = 1;
            return 1;
        }
    }
    stop = flags[0] != 0 || flags[1] != 0 ? 1 : 0;
    return 1;
}

/*
 * OcrFinderExpiration::ParseGroups: the reading's first n characters split at the search's
 * character groups into three or two digit groups, checked for a misplaced one-digit day, a
 * trailing extra character, wide gaps and uneven space gaps, then parsed as a date. On success
 * the result holds the characters of the first two groups and flag is 1; a parse failure sets
 * flag when the text ends in a digit other than '1'. The result count is restored on failure.
 */
int32_t OcrFinderExpiration::ParseGroups(uint8_t& flag, const OcrMatchResult& R, int32_t n, bool three)
{
    flag = 0;
    if (resultCount > 8 && resultCount == n)
        return 1;
    groups.minGroups = 2;
    groups.maxGroups = 3;
    const OcrGroupLayout layout = SearchGroupLayout();
    const int32_t want = three ? 3 : 2;
    if (groups.Split(R.text, n, R.forward != 0, layout, want) != 0)
        return 1;
    if (CheckDayGap() != 0)
        return 1;
    const int32_t keptCount = resultCount;
    if (IsTrailingExtra()) {
        resultCount -= 1;
        if (groups.Split(R.text, n - 1, R.forward != 0, layout, want) != 0 || CheckDayGap() != 0) {
            resultCount = keptCount;
            return 1;
        }
    }
    for (int32_t i = 0; i < groups.groupCount; ++i) {
        if (groups.HasWideGap(i)) {
            resultCount = keptCount;
            return 1;
        }
    }
    // A two-digit year with a one-digit month or day is a terse form: it is read only from a row
    // that holds nothing else (pieces of dot print read as "36-6" or "69.4.1" with characters
    // left over).
    if (TerseFormLeavesCharacters()) {
        resultCount = keptCount;
        return 1;
    }
    if (CheckStepEvenness() != 0) {
        unevenSteps_ = true;
        resultCount = keptCount;
        return 1;
    }
    const OcrSeparatorSearch& search = separators.search;
    if (search.found.count > 0 && search.found.kind[0] == kSeparatorSpace) {
        for (int32_t i = 0; i + 2 < groups.groupCount; ++i) {
            int32_t a = 0;
            int32_t b = 0;
            groups.GapVector(i, a);
            groups.GapVector(i + 1, b);
            if (2LL * a < b) {
                resultCount = keptCount;
                return 1;
            }
        }
    }
    if (ParseExpirationDate(groups.texts[0], groups.texts[1], groups.texts[2], *settings) != 0) {
        const int32_t lastGroup = groups.groupCount - 1;
        const int32_t length = lastGroup >= 0 ? groups.TextLength(lastGroup) : 0;
        const char last = length > 0 ? groups.texts[lastGroup][length - 1] : '\0';
        flag = last >= '0' && last <= '9' && last != '1' ? 1 : 0;
        resultCount = keptCount;
        return 1;
    }
    int32_t count = groups.TextLength(0) + groups.TextLength(1);
    if (count > kMaxResult)
        count = kMaxResult;
    if (count > groups.quadCount)
        count = groups.quadCount;
    resultCount = count;
    for (int32_t i = 0; i < count; ++i) {
        result[i] = groups.quads[i];
        charMarks[i] = R.charFlags[i];
    }
    flag = 1;
    return 0;
}

/*
 * OcrFinderExpiration::CheckDayGap: with three groups and a one-digit day, 1 when the day stands
 * closer to its month than 70 % of the month's distance from the year (max-norm centre steps).
 */
int32_t OcrFinderExpiration::CheckDayGap() const
{
    if (groups.groupCount != 3 || groups.TextLength(2) != 1)
        return 0;
    const int32_t lastOfYear = groups.quadEnds[0] - 1;
    const int32_t firstOfMonth = groups.quadEnds[0];
    const int32_t lastOfMonth = groups.quadEnds[1] - 1;
    const int32_t day = groups.quadEnds[1];
    if (lastOfYear < 0 || lastOfMonth < firstOfMonth || day >= groups.quadCount)
        return 0;
    const int64_t m = MaxNorm(QuadCentre(groups.quads[firstOfMonth]) - QuadCentre(groups.quads[lastOfYear]));
    const int64_t d = MaxNorm(QuadCentre(groups.quads[day]) - QuadCentre(groups.quads[lastOfMonth]));
    return 100 * d < 70 * m ? 1 : 0;
}

/*
 * OcrFinderExpiration::TerseFormLeavesCharacters: whether the split, read with a two-digit year
 * and holding a one-character field, leaves groups or characters of the separator search unread.
 */
bool OcrFinderExpiration::TerseFormLeavesCharacters() const
{
    if (readingYearKind_ != 1)
        return false;
    bool oneCharacterField = false;
    for (int32_t g = 0; g < groups.groupCount && g < OcrCharGroups::kMaxGroups; ++g)
        oneCharacterField = oneCharacterField || groups.TextLength(g) == 1;
    const OcrSeparatorSearch& search = separators.search;
    return oneCharacterField && (search.groupCount != groups.groupCount || groups.quadCount != search.charCount);
}

/*
 * OcrFinderExpiration::CheckStepEvenness: a printed date keeps one pitch inside its fields and
 * one step across its separators; 1 when the steps (max-norm) across the separators differ by
 * more than a quarter of the smaller, or those inside the fields by more than a half, measured
 * between the boxes' left sides, their centres and their right sides alike (a narrow glyph such
 * as a '1' may keep to one side of its cell): the boxes are pieces of characters, not a date.
 * Each test needs two steps of its kind.
 */
int32_t OcrFinderExpiration::CheckStepEvenness() const
{
    const int32_t total = groups.quadCount < OcrCharGroups::kMaxQuads ? groups.quadCount : OcrCharGroups::kMaxQuads;
    const int32_t groupsHeld = groups.groupCount < OcrCharGroups::kMaxGroups ? groups.groupCount : OcrCharGroups::kMaxGroups;
    const auto point = [](const Quad& q, int32_t side) {
        const Point a = QuadCorner(q, side == 2 ? 1 : 0);
        const Point b = QuadCorner(q, side == 2 ? 2 : 3);
        return side == 1 ? QuadCentre(q) : Point{a.x / 2 + b.x / 2, a.y / 2 + b.y / 2};
    };
    bool acrossEven = false;
    bool insideEven = false;
    for (int32_t side = 0; side < 3; ++side) {
        int64_t inside[2] = {0, 0};  // smallest, largest
        int64_t across[2] = {0, 0};
        int32_t insideCount = 0;
        int32_t acrossCount = 0;
        int32_t g = 0;
        for (int32_t i = 0; i + 1 < total; ++i) {
            while (g < groupsHeld && groups.quadEnds[g] <= i)
                ++g;
            const bool crosses = g < groupsHeld && groups.quadEnds[g] == i + 1;
            const int64_t step = MaxNorm(point(groups.quads[i + 1], side) - point(groups.quads[i], side));
            int64_t* range = crosses ? across : inside;
            int32_t& count = crosses ? acrossCount : insideCount;
            if (count == 0 || step < range[0])
                range[0] = step;
            if (count == 0 || step > range[1])
                range[1] = step;
            ++count;
        }
        acrossEven = acrossEven || acrossCount < 2 || 4 * across[1] <= 5 * across[0];
        insideEven = insideEven || insideCount < 2 || 2 * inside[1] <= 3 * inside[0];
    }
    return acrossEven && insideEven ? 0 : 1;
}

/*
 * OcrFinderExpiration::IsTrailingExtra: whether the last result character is an extra one after
 * a two-character last group: it follows a period mark closely, or (for separators other than
 * spaces and none) the widest gap between the grouped characters is the last.
 */
bool OcrFinderExpiration::IsTrailingExtra() const
{
    if (resultCount < 1 || resultCount > kMaxResult)
        return false;
    const OcrSeparatorSearch& search = separators.search;
    const Point c = QuadCentre(result[resultCount - 1]);
    int32_t i = -1;
    const int32_t chars = search.charCount < OcrSeparatorSearch::kMaxChars ? search.charCount : OcrSeparatorSearch::kMaxChars;
    for (int32_t k = 0; k < chars && i < 0; ++k)
        if (PointInQuad(search.characters[k], c))
            i = k;
    if (i <= 0)
        return false;
    if (groups.groupCount < 1 || groups.TextLength(groups.groupCount - 1) != 2)
        return false;
    if (i < kMaxResult && periodMarks[i - 1] == 0 && periodMarks[i] != 0) {
        int32_t side = 0;
        QuadEuclideanSideLength(search.characters[i - 1], side);
        if (side / 4 < 32LL * QuadGap(search.characters[i], search.characters[i - 1]))
            return true;
    }
    const int32_t kind = search.found.count > 0 ? search.found.kind[0] : kSeparatorAny;
    if (kind != kSeparatorSpace && kind != kSeparatorNone) {
        const int32_t total = groups.quadCount < OcrCharGroups::kMaxQuads ? groups.quadCount : OcrCharGroups::kMaxQuads;
        int32_t widest = -1;
        int32_t widestAt = -1;
        for (int32_t j = 0; j + 1 < total; ++j) {
            const int32_t g = QuadGap(groups.quads[j + 1], groups.quads[j]);
            if (g > widest) {
                widest = g;
                widestAt = j;
            }
        }
        if (widestAt >= 0 && widestAt == total - 2)
            return true;
    }
    return false;
}

/*
 * OcrFinderExpiration::FillDateRecord: the accepted reading into the record: direction, day,
 * polarity, font index, the characters and their quads and marks, the date text the parse wrote
 * and the text the font read. The record changes only when every field fits (texts and quads
 * below 20): 0 filled, 1 (the record as it was) without a font or when something does not fit.
 */
int32_t OcrFinderExpiration::FillDateRecord(DateRecord& record, int32_t yearKind, int32_t separatorKind, bool three)
{
    if (font == nullptr || settings == nullptr || font->GetChosenResult() == nullptr)
        return 1;
    const OcrMatchResult& R = *font->GetChosenResult();
    DateRecord filled;
    filled.CopyFrom(record);
    filled.forward = R.forward;
    filled.hasDay = three ? 1 : 0;
    filled.inverted = inverted;
    filled.filled = 1;
    filled.fontIndex = R.fontIndex;
    filled.charCount = resultCount;
    const char* text = settings->dateText;
    const int32_t textLength = static_cast<int32_t>(strnlen(text, sizeof(settings->dateText)));
    filled.dateTextLength = textLength;
    filled.yearKind = yearKind;
    filled.separatorKind = separatorKind;
    if (CopyText(filled.dateText, DateRecord::kCapacity, text, textLength) != 0)
        return 1;
    if (R.count < 0 || CopyText(filled.readText, DateRecord::kCapacity, R.text, R.count) != 0)
        return 1;
    if (resultCount < 0 || resultCount > DateRecord::kCapacity ||
        CopyQuadArray(result, filled.quads, resultCount, DateRecord::kCapacity) != 0)
        return 1;
    if (CopyMarkBytes(charMarks, resultCount, filled.charMarks) != 0)
        return 1;
    record.CopyFrom(filled);
    return 0;
}

}  // namespace Velmora::Ocr
