#include "finders/OcrExpirationSeparators.h"

#include "finders/OcrDateLayout.h"
#include "geometry/FixedPoint.h"
#include "chars/ScoreSort.h"
#include "geometry/Point.h"
#include "recognition/OcrFont.h"
#include "rows/OcrPeriod.h"
#include "rows/OcrSeparatorRecognizer.h"

namespace Velmora::Ocr {

namespace {

// Common start: the search emptied and the row's characters copied into it.
void StartSearch(OcrSeparatorSearch& search, int32_t n, const Quad* quads)
{
    search.Reset();
    search.SetCharacters(quads, quads == nullptr ? 0 : n);
}

void EmptyOutputGroups(OcrSeparatorSearch& search)
{
    search.groups.count = 0;
    search.groups.total = 0;
    for (int32_t& l : search.groups.lengths)
        l = 0;
}

int32_t GroupLength(const OcrSeparatorSearch& search, int32_t g)
{
    return g >= 0 && g < search.groupCount && g < OcrSeparatorSearch::kMaxGroups ? search.groupLengths[g] : 0;
}

// After the searches that record no kind themselves (every gap, the full search) the kind the
// layout check judges by is the first found separator's: the recogniser holds whatever it named
// last, which may be a gap that named nothing.
void RecordFirstKind(OcrExpirationSeparators& context)
{
    if (context.recognizer != nullptr && context.search.found.count > 0)
        context.recognizer->foundKind = context.search.found.kind[0];
}

}  // namespace

/*
 * YearLength: the characters of the year field for a year form: 4 (form 0), 2 (form 1), 0 (2 and
 * every other value).
 */
int32_t YearLength(int32_t yearForm)
{
    return yearForm == 0 ? 4 : yearForm == 1 ? 2 : 0;
}

/*
 * OcrExpirationSeparators::KindInside: the found separators, in list order, whose quad centre
 * lies in q, at most the first 3: 6 when there is none, their kind when all share it, else 8.
 */
int32_t OcrExpirationSeparators::KindInside(const Quad& q) const
{
    int32_t kinds[3] = {};
    int32_t held = 0;
    const OcrSeparatorList& found = search.found;
    const int32_t count = found.count < OcrSeparatorList::kCapacity ? found.count : OcrSeparatorList::kCapacity;
    for (int32_t i = 0; i < count && held < 3; ++i)
        if (PointInQuad(q, QuadCentre(found.quad[i])))
            kinds[held++] = found.kind[i];
    if (held == 0)
        return kSeparatorNone;
    for (int32_t i = 1; i < held; ++i)
        if (kinds[i] != kinds[0])
            return kSeparatorAny;
    return kinds[0];
}

/*
 * FindExpirationSeparators: resets the search, copies the n quads (at most 100) and searches by
 * mode: 0 a period in every gap, 1 the final space search (kind 4), 2 the separator font's date
 * marks or slashes (kind 7 or 1), 3 the full hyphen and underscore search. After modes 0 and 3
 * the recogniser's kind is set to the first found separator's. kind (may be null) receives the
 * recogniser's kind on success. 0 when separators were found and the groups built, else 1 (any
 * other mode, or no recogniser).
 */
int32_t FindExpirationSeparators(OcrExpirationSeparators& context, int32_t mode, OcrFont* font,
                                 const OcrFontRequest* request, int32_t* kind, int32_t n,
                                 const Quad* quads)
{
    OcrSeparatorSearch& search = context.search;
    StartSearch(search, n, quads);
    if (context.recognizer == nullptr || search.charCount < 1)
        return 1;
    OcrSeparatorRecognizer& recogniser = *context.recognizer;
    int32_t r = 1;
    switch (mode) {
    case 0:
        r = search.SearchAllGaps(recogniser, 1, 2, search.characters, search.charCount, false, false);
        if (r == 0)
            RecordFirstKind(context);
        break;
    case 1:
        r = search.Finish(search.characters, search.charCount, false);
        if (r == 0)
            recogniser.foundKind = kSeparatorSpace;
        break;
    case 2: {
        int32_t found = kSeparatorAny;
        r = SearchSeparatorGlyph(context, font, request, search.charCount, search.characters, found);
        if (r == 0)
            recogniser.foundKind = found;
        break;
    }
    case 3:
        r = search.Search(recogniser, 1, 2, search.characters, 0, nullptr, false, false);
        if (r == 0)
            RecordFirstKind(context);
        break;
    default:
        return 1;
    }
    if (r == 0 && kind != nullptr)
        *kind = recogniser.foundKind;
    return r;
}

/*
 * SetExpirationSeparators: resets the search, copies the n quads, sets the recogniser's kind to
 * period and adds separators after the first m periods of the period finder; the grouping's
 * status (1 also without a recogniser).
 */
int32_t SetExpirationSeparators(OcrExpirationSeparators& context, const OcrPeriod& periods, int32_t m,
                                int32_t n, const Quad* quads)
{
    StartSearch(context.search, n, quads);
    if (context.recognizer == nullptr)
        return 1;
    context.recognizer->foundKind = kSeparatorPeriod;
    return context.search.AddKnownSeparators(periods, m, context.search.characters, context.search.charCount);
}

/*
 * RepeatExpirationSeparators: the separator analysis again for the layout's kind over the n date
 * quads the layout gave: slashes (1) at the layout's slash positions, spaces (4) by the final
 * space search, date marks (7) at its year, month and day positions through the date-mark
 * layout check; the recogniser's kind becomes the layout's. 0 when the groups were built, 1 for
 * any other kind or failure.
 */
int32_t RepeatExpirationSeparators(OcrExpirationSeparators& context, const OcrDateLayout& layout,
                                   const Quad* quads, int32_t n)
{
    OcrSeparatorSearch& search = context.search;
    if (context.recognizer == nullptr || quads == nullptr || n < 1)
        return 1;
    const int32_t shift = layout.shift;
    int32_t r = 1;
    switch (layout.kind) {
    case kSeparatorSlash: {
        StartSearch(search, n, quads);
        const int32_t slashes = layout.slashCount < 3 ? layout.slashCount : 3;
        for (int32_t i = 0; i < slashes; ++i) {
            const int32_t p = layout.slashPos[i] - shift;
            if (p < 0 || p >= search.charCount || search.AddSeparatorChar(p, kSeparatorSlash, 1, 1) != 0)
                return 1;
        }
        if (search.found.count < 1)
            return 1;
        search.RemoveSeparatorChars();
        // Each slash now lies between the characters it stood among.
        for (int32_t i = 0; i < search.found.count; ++i)
            search.found.position[i] -= i;
        r = search.BuildGroups(search.charCount);
        break;
    }
    case kSeparatorSpace:
        StartSearch(search, n, quads);
        r = search.Finish(search.characters, search.charCount, false);
        break;
    case kSeparatorCharMark: {
        const auto at = [shift](int32_t p) { return p < 0 ? -1 : p - shift; };
        r = search.CheckDateLayout(at(layout.yearPos), at(layout.monthPos), at(layout.dayPos), quads, n,
                                   layout.forward);
        break;
    }
    default:
        return 1;
    }
    if (r == 0)
        context.recognizer->foundKind = layout.kind;
    return r;
}

/*
 * SearchSeparatorGlyph: with the slash, hyphen or date-mark kind enabled and 6..20 characters,
 * reads the row with the font's set titled "Separator for Expiration in MS-Gothic." and looks
 * for date marks in the forward, then the backward reading (kind 7), and for slashes after the
 * forward one (kind 1). 0 with kind set on success, else 1.
 */
int32_t SearchSeparatorGlyph(OcrExpirationSeparators& context, OcrFont* font,
                             const OcrFontRequest* request, int32_t n, const Quad* quads,
                             int32_t& kind)
{
    const OcrSeparatorList& found = context.search.found;
    if (found.enables[kSeparatorSlash] == 0 && found.enables[kSeparatorHyphen] == 0 &&
        found.enables[6] == 0)
        return 1;
    if (n < 6 || n > 20 || font == nullptr)
        return 1;
    OcrExpirationSeparatorState& state = context.separatorState;
    if (FindSeparatorCharSet(*font, state.separatorSetIndex) != 0)
        return 1;
    if (state.Save(*font, request) != 0)
        return 1;
    for (uint8_t pass = 0; pass < 2; ++pass) {
        state.backwardPass = pass;
        if (CheckDateCharSeparators(context, n, quads) == 0) {
            kind = kSeparatorCharMark;
            return 0;
        }
        if (pass == 0 && FindSlashSeparators(context, n, quads, font, request) == 0) {
            kind = kSeparatorSlash;
            return 0;
        }
    }
    return 1;
}

/*
 * CheckDateCharSeparators: with the date-mark kind enabled, the first characters read as 'Y',
 * 'M' and 'D' in the state's current reading decide the date-mark layout of the quads. 1 when
 * the kind is off or the layout does not fit.
 */
int32_t CheckDateCharSeparators(OcrExpirationSeparators& context, int32_t n, const Quad* quads)
{
    if (context.search.found.enables[6] == 0)
        return 1;
    const OcrExpirationSeparatorState& state = context.separatorState;
    int32_t pY = -1;
    int32_t pM = -1;
    int32_t pD = -1;
    for (int32_t i = 0; i < n && (pY < 0 || pM < 0 || pD < 0); ++i) {
        if (pY < 0 && state.Matches(i, 'Y'))
            pY = i;
        else if (pM < 0 && state.Matches(i, 'M'))
            pM = i;
        else if (pD < 0 && state.Matches(i, 'D'))
            pD = i;
    }
    return context.search.CheckDateLayout(pY, pM, pD, quads, n, state.backwardPass == 0);
}

/*
 * FindSlashSeparators: with the slash kind enabled, the characters read as '/' (at most two)
 * between the row's first and last character become slash separators; they are taken out of the
 * characters, the gaps of the rest are searched for that kind, and with a separator left the
 * groups are built (their status). 1 when the kind is off or no slash was read. A mark at either
 * end separates nothing: taking it out would only cut a digit off the date (a '7' reads much like
 * a slash to the separator set, which holds no digits). With a font, a box read as '/' counts only
 * when the separator set reads it better than the font's other sets do: the separator set holds
 * no digits, so a digit's best mark may pass the mark threshold (dot-print digits read as '/' at
 * 70 to 75 %, a printed slash at 85 % and more).
 */
int32_t FindSlashSeparators(OcrExpirationSeparators& context, int32_t n, const Quad* quads, OcrFont* font,
                            const OcrFontRequest* request)
{
    OcrSeparatorSearch& search = context.search;
    if (search.found.enables[kSeparatorSlash] == 0)
        return 1;
    StartSearch(search, n, quads);
    OcrExpirationSeparatorState& state = context.separatorState;
    bool compared = false;
    for (int32_t i = 1; i + 1 < search.charCount && search.found.count < 2; ++i) {
        if (!state.Matches(i, '/'))
            continue;
        if (font != nullptr && !compared) {
            state.SaveOthers(*font, request);
            compared = true;
        }
        if (state.ReadsAsMark(i))
            search.AddSeparatorChar(i, kSeparatorSlash, 1, 1);
    }
    if (search.found.count < 1)
        return 1;
    search.RemoveSeparatorChars();
    Quad rest[OcrSeparatorSearch::kMaxChars];
    const int32_t m = search.charCount;
    for (int32_t i = 0; i < m; ++i)
        rest[i] = search.characters[i];
    search.SearchKind(rest, m, search.found.kind[0], true, false);
    if (search.found.count < 1)
        return 1;
    return search.BuildGroups(search.charCount);
}

/*
 * CheckExpirationLayout: judges the found separators by the kind the search recorded (the
 * recogniser's): periods and date marks give the fields between them; slashes and hyphens (when
 * their kind is enabled) and spaces and rows without separators are matched against the group
 * pattern of the date. 0 when the output groups hold the date's fields, 1 otherwise.
 */
int32_t CheckExpirationLayout(OcrExpirationSeparators& context, int32_t yearForm, bool reverse,
                              bool shortForms)
{
    if (context.recognizer == nullptr)
        return 1;
    OcrSeparatorSearch& search = context.search;
    const int32_t kind = context.recognizer->foundKind;
    switch (kind) {
    case kSeparatorPeriod:
    case kSeparatorCharMark: {
        EmptyOutputGroups(search);
        bool noDay = false;
        bool noYear = false;
        if (search.found.count == 1) {
            if (yearForm != 0 && !(shortForms && (yearForm == 1 || yearForm == 2)))
                return 1;
            if (yearForm == 2)
                noYear = true;
            else
                noDay = true;
        }
        const int32_t direction = search.GetDirectionMode();
        if (direction > 1)
            return 1;
        const bool backward = direction == 1;
        const DateFieldOrder order = GetFieldOrder(context.inputOrder, noDay, noYear, backward);
        const bool yearFirst = !noYear && (context.inputOrder == 0 || context.inputOrder == 1 ? !backward : backward);
        const int32_t first = GroupLength(search, 0);
        const int32_t firstField = yearFirst ? YearLength(yearForm) : (first < 2 ? first : 2);
        return BuildDateGroups(context, order, 0, first - firstField, yearForm, noDay, noYear);
    }
    case kSeparatorSlash:
    case kSeparatorHyphen:
        if (search.found.enables[kind] == 0)
            return 1;
        if (yearForm == 2)
            return SearchGroupPattern(context, yearForm, reverse, false, true);
        if (SearchGroupPattern(context, yearForm, reverse, false, false) == 0)
            return 0;
        return SearchGroupPattern(context, yearForm, reverse, true, false);
    case kSeparatorSpace:
    case kSeparatorNone:
        return CheckUnseparatedDate(context, yearForm, reverse);
    default:
        return 1;
    }
}

/*
 * CheckUnseparatedDate: the expected group lengths straight from the characters; failing that,
 * with the space kind enabled, the group pattern as for slashes. 0 when the groups were built.
 */
int32_t CheckUnseparatedDate(OcrExpirationSeparators& context, int32_t yearForm, bool reverse)
{
    OcrSeparatorSearch& search = context.search;
    EmptyOutputGroups(search);
    if (SetExpectedGroups(context, yearForm, reverse) == 0)
        return 0;
    if (search.found.enables[kSeparatorSpace] == 0)
        return 1;
    if (yearForm == 2)
        return SearchGroupPattern(context, yearForm, reverse, false, true);
    if (SearchGroupPattern(context, yearForm, reverse, false, false) == 0)
        return 0;
    return SearchGroupPattern(context, yearForm, reverse, true, false);
}

/*
 * SetExpectedGroups: three groups of the expected lengths, {Y, 2, 2} for year-first orders and
 * {2, 2, Y} for the others (Y the year form's length), first and last exchanged with reverse;
 * the status of the search's SetGroups.
 */
int32_t SetExpectedGroups(OcrExpirationSeparators& context, int32_t yearForm, bool reverse)
{
    const int32_t y = YearLength(yearForm);
    int32_t a = 2;
    int32_t c = 2;
    if (context.inputOrder == 0 || context.inputOrder == 1)
        a = y;
    else
        c = y;
    if (reverse) {
        const int32_t t = a;
        a = c;
        c = t;
    }
    return context.search.SetGroups(a, 2, c);
}

/*
 * SearchGroupPattern: slides a window of 3 groups (2 with noDay or noYear) over the search's
 * group lengths and builds the date from the first position whose year group has the expected
 * length, whose month group has 1 or 2 characters and whose day group is not empty. 1 when no
 * position fits or the build fails.
 */
int32_t SearchGroupPattern(OcrExpirationSeparators& context, int32_t yearForm, bool reverse, bool noDay,
                           bool noYear)
{
    const OcrSeparatorSearch& search = context.search;
    const int32_t window = noDay || noYear ? 2 : 3;
    const DateFieldOrder order = GetFieldOrder(context.inputOrder, noDay, noYear, reverse);
    int32_t start = 0;
    for (int32_t w = 0; w + window <= search.groupCount; ++w) {
        const int32_t month = GroupLength(search, w + order.month);
        const bool yearFits = noYear || GroupLength(search, w + order.year) == YearLength(yearForm);
        const bool dayFits = noDay || GroupLength(search, w + order.day) >= 1;
        if (yearFits && month >= 1 && month <= 2 && dayFits)
            return BuildDateGroups(context, order, w, start, yearForm, noDay, noYear);
        start += GroupLength(search, w);
    }
    return 1;
}

/*
 * MonthWidth: min(2, length of the month group). With noDay a longer group is cut after its
 * second character only when 100 x d01 < 120 x d12 (centre distances of its first three
 * characters, which begin at groupStart), otherwise 0 (the build fails). Nor is it cut when d12
 * is within a quarter of the step across the first found separator: the characters after the
 * cut are a day behind a separator whose mark went unseen, and the date read without them would
 * be a wrong one.
 */
int32_t MonthWidth(const OcrSeparatorSearch& search, int32_t monthGroup, int32_t groupStart, bool noDay)
{
    const int32_t length = GroupLength(search, monthGroup);
    if (noDay && length > 2) {
        if (groupStart < 0 || groupStart + 2 >= search.charCount)
            return 0;
        const Point c0 = QuadCentre(search.characters[groupStart]);
        const Point c1 = QuadCentre(search.characters[groupStart + 1]);
        const Point c2 = QuadCentre(search.characters[groupStart + 2]);
        const int64_t d01 = VectorLength(c1 - c0);
        const int64_t d12 = VectorLength(c2 - c1);
        if (!(100 * d01 < 120 * d12))
            return 0;
        const int32_t p = search.found.count > 0 ? search.found.position[0] : 0;
        if (p > 0 && p < search.charCount) {
            const int64_t across =
                VectorLength(QuadCentre(search.characters[p]) - QuadCentre(search.characters[p - 1]));
            if (5 * d12 >= 4 * across && 4 * d12 <= 5 * across)
                return 0;
        }
    }
    return length < 2 ? length : 2;
}

/*
 * BuildDateGroups: empties the output groups, then appends the fields of the window (its first
 * group at index `window` of the group lengths) in the order of their groups, each taking the
 * next characters from `start` on: a day of 2 characters or its whole shorter group, the month's
 * width, a year of the expected length when its group is that long. 1 when a field cannot be
 * taken or a group cannot be added (the output groups then hold what was added).
 */
int32_t BuildDateGroups(OcrExpirationSeparators& context, const DateFieldOrder& order, int32_t window,
                        int32_t start, int32_t yearForm, bool noDay, bool noYear)
{
    OcrSeparatorSearch& search = context.search;
    EmptyOutputGroups(search);
    if (start < 0)
        return 1;
    // Fields by group index: 0 day, 1 month, 2 year.
    int32_t keys[3];
    int32_t fields[3];
    int32_t n = 0;
    if (!noDay) {
        keys[n] = order.day;
        fields[n++] = 0;
    }
    keys[n] = order.month;
    fields[n++] = 1;
    if (!noYear) {
        keys[n] = order.year;
        fields[n++] = 2;
    }
    for (int32_t i = 0; i < n; ++i)
        if (keys[i] < 0)
            return 1;
    SortWithPayload(keys, n, fields);
    const int32_t kind = context.recognizer != nullptr ? context.recognizer->foundKind : kSeparatorAny;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t g = window + keys[i];
        const int32_t length = GroupLength(search, g);
        int32_t take = 0;
        if (fields[i] == 0) {
            if (length < 1)
                return 1;
            take = length > 2 ? 2 : length;
        } else if (fields[i] == 1) {
            take = MonthWidth(search, g, start + search.groups.total, noDay);
            if (take < 1 || take > 2)
                return 1;
        } else {
            take = YearLength(yearForm);
            if (length < take)
                return 1;
        }
        if (start + search.groups.total + take > search.charCount)
            return 1;
        if (search.AddGroup(take, kind, start) != 0)
            return 1;
    }
    return 0;
}

/*
 * GetFieldOrder: the window indices of year, month and day for an input order (0 and 1
 * year-month-day, 2 day-month-year, 3 month-day-year), without day or year as asked; with
 * reverse the first and the last field of the window exchange indices. Any other order gives
 * no fields (-1).
 */
DateFieldOrder GetFieldOrder(int32_t inputOrder, bool noDay, bool noYear, bool reverse)
{
    DateFieldOrder o;
    int32_t window = 3;
    switch (inputOrder) {
    case 0:
    case 1:
        if (noYear)
            o = {-1, 0, 1};
        else if (noDay)
            o = {0, 1, -1};
        else
            o = {0, 1, 2};
        break;
    case 2:
        if (noYear)
            o = {-1, 1, 0};
        else if (noDay)
            o = {1, 0, -1};
        else
            o = {2, 1, 0};
        break;
    case 3:
        if (noYear)
            o = {-1, 0, 1};
        else if (noDay)
            o = {1, 0, -1};
        else
            o = {2, 0, 1};
        break;
    default:
        return o;
    }
    if (noDay || noYear)
        window = 2;
    if (reverse) {
        int32_t* fields[3] = {&o.year, &o.month, &o.day};
        int32_t* first = nullptr;
        int32_t* last = nullptr;
        for (int32_t* f : fields) {
            if (*f == 0)
                first = f;
            else if (*f == window - 1)
                last = f;
        }
        if (first != nullptr && last != nullptr) {
            *first = window - 1;
            *last = 0;
        }
    }
    return o;
}

}  // namespace Velmora::Ocr
