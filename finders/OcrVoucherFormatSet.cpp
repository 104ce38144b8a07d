#include "finders/OcrVoucherFormatSet.h"

#include <cstring>

#include "chars/QuadArrays.h"
#include "recognition/LookAlikeRules.h"
#include "recognition/OcrFont.h"
#include "recognition/OcrFontMatch.h"
#include "rows/OcrSeparatorRecognizer.h"
#include "text/OcrFormatSet.h"

namespace Velmora::Ocr {

namespace {

// A gap entry's kind, none (4) when its count is 0.
int32_t EntryKind(uint8_t e)
{
    return GapEntryCount(e) == 0 ? kGapNone : GapEntryKind(e);
}

uint8_t PatternEntry(const OcrGapPattern& p, int32_t i)
{
    return i >= 0 && i < p.count && i < kGapEntryCapacity ? p.entries[i] : kNoGapEntry;
}

OcrGroupLayout LayoutOf(const OcrSeparatorSearch& search)
{
    return OcrGroupLayout{search.groups.count, search.groups.lengths, search.groups.quads, search.groups.total};
}

int32_t TextLengthOf(const char* text, int32_t capacity)
{
    const void* end = std::memchr(text, '\0', static_cast<size_t>(capacity));
    return end == nullptr ? capacity : static_cast<int32_t>(static_cast<const char*>(end) - text);
}

}  // namespace

/*
 * DelimiterText: the text written between groups for a configured delimiter kind.
 */
const char* DelimiterText(int32_t kind)
{
    switch (kind) {
    case kDelimiterSlash:
        return "/";
    case kDelimiterHyphen:
        return "-";
    case kDelimiterUnderscore:
        return "_";
    case kDelimiterSpace:
        return " ";
    case kDelimiterComma:
        return ",";
    case kDelimiterNone:
        return "";
    default:
        return "?";
    }
}

/*
 * OcrVoucherFormat: delimiter ',' (kind 5), groups 1..26 each of 1..50 characters, empty.
 */
OcrVoucherFormat::OcrVoucherFormat()
    : delimiterKind(kDelimiterComma), delimiterText(DelimiterText(kDelimiterComma)), minGroupCount(1),
      maxGroupCount(kMaxGroups)
{
    std::memset(minGroupLengths, 1, sizeof(minGroupLengths));
    std::memset(maxGroupLengths, kMaxText, sizeof(maxGroupLengths));
    std::memset(groupSeparatorKinds, 0, sizeof(groupSeparatorKinds));
    for (Quad& q : quads)
        q = Quad{};
    Empty();
}

/*
 * OcrVoucherFormat::Empty: no text, no groups, no characters; limits and delimiter stay.
 */
void OcrVoucherFormat::Empty()
{
    std::memset(text, 0, sizeof(text));
    textLength = 0;
    groupCount = 0;
    charTotal = 0;
    std::memset(groupLengths, 0, sizeof(groupLengths));
}

/*
 * OcrVoucherFormat::AppendGroup
 *   kind: the measured separator kind after the group (6 none)
 *   groupQuads: the group's length character quads
 *   With a fixed delimiter its text goes before the group when the entry has text already; with
 *   the measured delimiter ("?") the group is followed by the measured separator's text. The
 *   quads are copied after the entry's earlier ones only when all fit in 50. Returns 0; 1 with
 *   nothing changed when the text would pass 50 characters or the group count is at its maximum.
 */
int32_t OcrVoucherFormat::AppendGroup(const char* groupText, int32_t length, int32_t kind, const Quad* groupQuads)
{
    if (length < 0 || groupCount >= maxGroupCount || groupCount >= kMaxGroups)
        return 1;
    const bool measured = delimiterKind == kDelimiterMeasured;
    const char* before = !measured && textLength > 0 ? delimiterText : "";
    const char* after = measured ? SeparatorKindText(kind) : "";
    const int32_t nb = static_cast<int32_t>(std::strlen(before));
    const int32_t na = static_cast<int32_t>(std::strlen(after));
    if (textLength + nb > kMaxText || textLength + nb + length > kMaxText ||
        textLength + nb + length + na > kMaxText)
        return 1;
    std::memcpy(text + textLength, before, static_cast<size_t>(nb));
    textLength += nb;
    std::memcpy(text + textLength, groupText, static_cast<size_t>(length));
    textLength += length;
    std::memcpy(text + textLength, after, static_cast<size_t>(na));
    textLength += na;
    text[textLength] = '\0';
    groupLengths[groupCount] = static_cast<uint8_t>(length);
    groupSeparatorKinds[groupCount] = kind;
    if (groupQuads != nullptr && charTotal >= 0 && charTotal + length <= kMaxQuads)
        for (int32_t i = 0; i < length; ++i)
            quads[charTotal + i] = groupQuads[i];
    charTotal += length;
    ++groupCount;
    return 0;
}

/*
 * OcrVoucherFormat::IsWithinLimits: the group count and every group length lie within their
 * limits.
 */
bool OcrVoucherFormat::IsWithinLimits() const
{
    if (groupCount < minGroupCount || groupCount > maxGroupCount || groupCount > kMaxGroups)
        return false;
    for (int32_t g = 0; g < groupCount; ++g)
        if (groupLengths[g] < minGroupLengths[g] || groupLengths[g] > maxGroupLengths[g])
            return false;
    return true;
}

/*
 * OcrVoucherFormat::MeanGroupCentre: the mean (integer division) of the group centres, a group's
 * centre being that of the quad from corners 0 and 3 of its first character to corners 1 and 2
 * of its last. The origin for an entry without groups or whose quads were not copied.
 */
Point OcrVoucherFormat::MeanGroupCentre() const
{
    if (groupCount <= 0 || charTotal > kMaxQuads)
        return Point{0, 0};
    int64_t sx = 0;
    int64_t sy = 0;
    int32_t at = 0;
    for (int32_t g = 0; g < groupCount; ++g) {
        const int32_t n = groupLengths[g];
        if (n <= 0)
            continue;
        const Quad& a = quads[at];
        const Quad& b = quads[at + n - 1];
        const Quad span = QuadFromPoints(QuadCorner(a, 0), QuadCorner(b, 1), QuadCorner(b, 2), QuadCorner(a, 3));
        const Point c = QuadCentre(span);
        sx += c.x;
        sy += c.y;
        at += n;
    }
    return Point{static_cast<int32_t>(sx / groupCount), static_cast<int32_t>(sy / groupCount)};
}

/*
 * PitchStats: see the header; the median is the ((n - 1) / 2)-th smallest distance.
 */
int32_t PitchStats(const Quad* quads, int32_t n, int32_t& median, int32_t& largest)
{
    median = 0;
    largest = 0;
    if (quads == nullptr || n < 2 || n > 50)
        return 1;
    int32_t d[50];
    for (int32_t i = 0; i + 1 < n; ++i) {
        d[i] = MaxNorm(QuadCentre(quads[i + 1]) - QuadCentre(quads[i]));
        if (d[i] > largest)
            largest = d[i];
    }
    SelectKth(d, n - 1, (n - 1) / 2, median);
    return median > 0 && largest > 0 ? 0 : 1;
}

/*
 * OcrVoucherFormatSet: 20 new entries, nothing selected, a zero region, no row, lengths 5..50,
 * variable length off.
 */
OcrVoucherFormatSet::OcrVoucherFormatSet()
    : selected(-1), region(), charCount(0), start(0), minLength(5), maxLength(50), rowTextLength(0),
      variableLength(0)
{
    for (Quad& q : rowQuads)
        q = Quad{};
    std::memset(rowText, 0, sizeof(rowText));
    std::memset(rowFlags, 0, sizeof(rowFlags));
}

/*
 * SetDelimiterKind: every entry gets the kind and its text.
 */
void OcrVoucherFormatSet::SetDelimiterKind(int32_t kind)
{
    for (OcrVoucherFormat& e : entries) {
        e.delimiterKind = kind;
        e.delimiterText = DelimiterText(kind);
    }
}

/*
 * SetRegion: starts a row: nothing selected, the region (whole pixels), start 0, the character
 * count and a copy of the quads (none copied for a row of more than 50), entries emptied.
 */
void OcrVoucherFormatSet::SetRegion(const Quad& regionQuad, const Quad* quads, int32_t count)
{
    selected = -1;
    region = regionQuad;
    start = 0;
    charCount = count;
    if (quads != nullptr && count >= 0 && count <= kMaxChars)
        for (int32_t i = 0; i < count; ++i)
            rowQuads[i] = quads[i];
    ResetEntries();
}

/*
 * ResetEntries: every entry emptied; limits and delimiter stay.
 */
void OcrVoucherFormatSet::ResetEntries()
{
    for (OcrVoucherFormat& e : entries)
        e.Empty();
}

/*
 * GapsAgree: whether the measured separators inside the stretch s .. s + n - 1 agree with the
 * first format matched in the direction read; a space in the format may go unmeasured. Always
 * true with variable length; false without a matched format.
 */
bool OcrVoucherFormatSet::GapsAgree(const OcrFormatSet& formats, int32_t s, int32_t n, bool backward) const
{
    if (variableLength != 0)
        return true;
    const OcrFormatElement* f = formats.GetMatchedFormat(backward, 0);
    if (f == nullptr)
        return false;
    const OcrGapPattern& measured = formats.GetGapPattern(backward);
    for (int32_t i = 1; i < n; ++i) {
        const int32_t at = backward ? charCount - s - n + i : s + i;
        const int32_t mk = EntryKind(PatternEntry(measured, at));
        const uint8_t fe = PatternEntry(f->gaps, i);
        const int32_t fk = EntryKind(fe);
        const bool spaceRun = GapEntryCount(fe) != 0 && GapEntryKind(fe) == kGapSpace;
        if (!(spaceRun && mk == kGapNone) && fk != mk)
            return false;
    }
    return true;
}

/*
 * RankCandidates
 *   first, end: receive the best stretch first .. end - 1
 *   Ends are tried longest first and, for each, starts from 0; the first stretch of a valid
 *   length that the font reads and whose gaps agree ends the search for that end. Its score is
 *   n x the chosen result's ranking score (0 without a font), scaled by median / largest pitch
 *   when no separator was measured inside it. Returns 0 with the best stretch, 1 when none
 *   scored above 0; equal scores keep the longer end.
 */
int32_t OcrVoucherFormatSet::RankCandidates(OcrFont& font, OcrFormatSet* formats, int32_t& first, int32_t& end)
{
    int32_t lo = minLength;
    int32_t hi = maxLength;
    if (variableLength == 0 && formats != nullptr && formats->count > 0) {
        int32_t smallest = 0;
        int32_t largest = 0;
        for (int32_t k = 0; k < formats->count && k < OcrFormatSet::kMaxFormats; ++k) {
            const int32_t p = formats->formats[k].positions;
            if (k == 0 || p < smallest)
                smallest = p;
            if (k == 0 || p > largest)
                largest = p;
        }
        lo = charCount < smallest ? charCount : smallest;
        hi = largest;
    }
    const int32_t rowEnd = charCount < kMaxChars ? charCount : kMaxChars;
    // Every stretch reads the same row: it is ranked once per font and direction.
    struct Hold {
        OcrFont& font;
        explicit Hold(OcrFont& f) : font(f) { font.HoldRankings(true); }
        ~Hold() { font.HoldRankings(false); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    } hold(font);
    int32_t best = 0;
    for (int32_t e = rowEnd; e >= lo && e >= 1; --e) {
        for (int32_t s = 0; s < e; ++s) {
            const int32_t n = e - s;
            if (n < lo || n > hi)
                continue;
            if (formats != nullptr)
                formats->strict = false;
            if (font.DecodeRange(formats, s, n) != 0)
                continue;
            const OcrMatchResult* r = font.GetChosenResult();
            if (r == nullptr)
                continue;
            const bool backward = r->forward == 0;
            if (formats != nullptr && !GapsAgree(*formats, s, n, backward))
                continue;
            if (formats == nullptr && variableLength == 0)
                continue;
            int32_t score = static_cast<int32_t>(MulWrap(n, r->fontIndex < 0 ? 0 : r->score));
            bool separated = false;
            if (formats != nullptr) {
                const OcrGapPattern& measured = formats->GetGapPattern(backward);
                for (int32_t i = s; i < s + n && !separated; ++i) {
                    const uint8_t m = PatternEntry(measured, i);
                    separated = GapEntryCount(m) != 0 && GapEntryKind(m) != kGapNone;
                }
            }
            int32_t median = 0;
            int32_t largest = 0;
            if (!separated && PitchStats(rowQuads + s, n, median, largest) == 0) {
                const int32_t product = static_cast<int32_t>(static_cast<uint32_t>(score) *
                                                             static_cast<uint32_t>(median));
                score = static_cast<int32_t>((int64_t{product} * 1024 / largest) / 1024);
            }
            if (score > best) {
                best = score;
                first = s;
                end = e;
            }
            break;
        }
    }
    return best > 0 ? 0 : 1;
}

/*
 * CheckSpaces
 *   first, end: the stretch first .. end - 1 to keep
 *   hyphenEdges: allow trimming characters off next to an edge hyphen
 *   Reads the stretch leniently, then strictly against the separator search's group pattern cut
 *   to the stretch (edge entries no format allows emptied), checks its spacing, trims the
 *   separator search to the stretch and moves the stretch's quads to the front. Returns 0; 1 when
 *   a reading or the spacing fails or a hyphen edge is trimmed without leave.
 */
int32_t OcrVoucherFormatSet::CheckSpaces(OcrSeparatorSearch& search, OcrFormatSet* formats, OcrFont& font,
                                         ISpaceChecker* checker, int32_t first, int32_t end, bool hyphenEdges)
{
    const int32_t n = end - first;
    if (formats == nullptr || first < 0 || n < 1 || end > kMaxChars || end > charCount)
        return 1;
    formats->strict = false;
    if (font.DecodeRange(formats, first, n) != 0)
        return 1;

    OcrGapPattern whole;
    search.GetGroupPattern(whole);
    OcrGapPattern cut;
    const int32_t drop = first < whole.count ? first : whole.count;
    for (int32_t i = drop; i < whole.count && cut.count < n + 1 && cut.count < kGapEntryCapacity; ++i)
        cut.entries[cut.count++] = whole.entries[i];
    if (cut.count > 0) {
        if (!formats->HasEdgeGapKind(GapEntryKind(cut.entries[0])))
            cut.entries[0] = kNoGapEntry;
        if (!formats->HasEdgeGapKind(GapEntryKind(cut.entries[cut.count - 1])))
            cut.entries[cut.count - 1] = kNoGapEntry;
    }
    formats->strict = true;
    formats->SetGapPattern(cut);
    if (font.DecodeRange(formats, first, n) != 0)
        return 1;

    if (checker != nullptr) {
        const OcrMatchResult* r = font.GetChosenResult();
        if (r == nullptr || checker->CheckSpace(rowQuads + first, n, formats, r->forward) != 0)
            return 1;
    }

    for (int32_t i = 0; i < first; ++i) {
        if (!hyphenEdges && search.found.count > 0 && search.found.kind[0] == kSeparatorHyphen)
            return 1;
        const int32_t groupsBefore = search.groups.count;
        search.RemoveGroupChar(0, 0);
        if (search.groups.count < groupsBefore && search.found.count > 0)
            search.found.RemoveAt(0);
    }
    for (int32_t i = 0; i < charCount - first - n; ++i) {
        const int32_t last = search.groups.count - 1;
        if (last < 0)
            break;
        const int32_t leading = search.found.count > 0 && search.found.position[0] == 0 ? 1 : 0;
        const int32_t before = last - 1 + leading;
        const bool hasBefore = before >= 0 && before < search.found.count && before < OcrSeparatorList::kCapacity;
        if (!hyphenEdges && hasBefore && search.found.kind[before] == kSeparatorHyphen)
            return 1;
        search.RemoveGroupChar(last, search.groups.lengths[last] - 1);
        if (search.groups.count <= last && hasBefore)
            search.found.RemoveAt(before);
    }

    start = first;
    for (int32_t i = 0; i < n; ++i)
        rowQuads[i] = rowQuads[first + i];
    charCount = n;
    return 0;
}

/*
 * SelectEntry: the entry within its limits whose mean group centre lies nearest (max norm) to the
 * region's centre; the first of equal distances. -1 when none lies nearer than the centre's own
 * max norm.
 */
int32_t OcrVoucherFormatSet::SelectEntry(int32_t inUse) const
{
    const Point px = QuadCentre(region);
    const Point centre{static_cast<int32_t>(MulWrap(px.x, 32)), static_cast<int32_t>(MulWrap(px.y, 32))};
    int32_t bound = MaxNorm(centre);
    int32_t choice = -1;
    for (int32_t i = 0; i < inUse && i < kMaxEntries; ++i) {
        if (!entries[i].IsWithinLimits())
            continue;
        const int32_t d = MaxNorm(entries[i].MeanGroupCentre() - centre);
        if (d < bound) {
            bound = d;
            choice = i;
        }
    }
    return choice;
}

/*
 * AssembleEntries
 *   charGroups: the split reading; search: the separators after its groups
 *   Appends every group with the separator measured after it; without a format set, or when no
 *   format has a space gap, a measured space closes an entry (kept when within its limits, at
 *   most 20). Selects the entry nearest the region's centre and narrows the row to it. Returns 0;
 *   1 when a group does not fit, no entry qualifies, or the spacing check refuses it.
 */
int32_t OcrVoucherFormatSet::AssembleEntries(OcrCharGroups& charGroups, const OcrSeparatorSearch& search,
                                             OcrFormatSet* formats, bool forward, ISpaceChecker* checker)
{
    const bool splitAtSpaces = formats == nullptr || !formats->HasGapKind(kGapSpace);
    int32_t inUse = 1;
    int32_t current = 0;
    const int32_t groupCount = search.groups.count < OcrCharGroups::kMaxGroups ? search.groups.count
                                                                                : OcrCharGroups::kMaxGroups;
    for (int32_t g = 0; g < groupCount; ++g) {
        const int32_t at = forward ? g : groupCount - g - 2;
        const int32_t kind = at >= 0 && at < search.found.count && at < OcrSeparatorList::kCapacity
                                 ? search.found.kind[at]
                                 : kSeparatorNone;
        const int32_t length = charGroups.TextLength(g);
        const int32_t from = g == 0 ? 0 : charGroups.quadEnds[g - 1];
        const Quad* quads = from + length <= OcrCharGroups::kMaxQuads ? charGroups.quads + from : nullptr;
        OcrVoucherFormat& entry = entries[current];
        if (entry.AppendGroup(charGroups.texts[g], length, kind, quads) != 0)
            return 1;
        if (splitAtSpaces && kind == kSeparatorSpace) {
            if (entry.IsWithinLimits()) {
                if (inUse >= kMaxEntries)
                    break;
                current = inUse++;
            }
            entries[current].Empty();
        }
    }
    const int32_t chosen = SelectEntry(inUse);
    if (chosen < 0)
        return 1;
    selected = chosen;
    for (int32_t i = 0; i < chosen; ++i)
        start += entries[i].charTotal;
    const OcrVoucherFormat& e = entries[chosen];
    charCount = e.charTotal;
    for (int32_t i = 0; i < e.charTotal && i < kMaxChars; ++i)
        rowQuads[i] = e.quads[i];
    if (checker != nullptr && formats != nullptr &&
        checker->CheckSpace(rowQuads, charCount, formats, forward ? 1 : 0) != 0)
        return 1;
    return 0;
}

int32_t OcrVoucherFormatSet::SplitAndAssemble(const char* text, int32_t length, bool forward,
                                              OcrFormatSet* formats, ISpaceChecker* checker)
{
    if (groups.Split(text, length, forward, LayoutOf(work_), work_.groups.count) != 0)
        return 1;
    return AssembleEntries(groups, work_, formats, forward, checker);
}

/*
 * Check
 *   formats: null when the reading has variable length
 *   Splits the font's chosen reading into the separator search's groups, assembles and selects an
 *   entry, stores the reading as the row text, and with formats reads the row again strictly
 *   against the groups' gap pattern; a winning OCR-B font has its look-alikes decided, the decided
 *   text matched and assembled again. Without formats the look-alikes are decided too: the
 *   lower-case fonts would otherwise answer 'v' for a capital V and 'g' for a 9. Any other font
 *   has R/P and C/G settled from the glyphs' shapes (DecideShapeTwins), and a changed text is
 *   matched and assembled the same way. Returns 0 accepted, 1 refused (length outside the limits,
 *   no reading, a failed split, assembly or strict reading).
 */
int32_t OcrVoucherFormatSet::Check(const OcrSeparatorSearch& search, OcrFormatSet* formats, OcrFont& font,
                                   ISpaceChecker* checker)
{
    const int32_t lo = formats != nullptr ? formats->GetMinRowLength() : minLength;
    const int32_t hi = formats != nullptr ? formats->GetMaxRowLength() : maxLength;
    if (charCount < lo || charCount > hi)
        return 1;
    work_ = search;
    if (entries[0].minGroupCount >= 1 && entries[0].minGroupCount <= OcrCharGroups::kMaxGroups)
        groups.minGroups = entries[0].minGroupCount;
    if (entries[0].maxGroupCount >= 1 && entries[0].maxGroupCount <= OcrCharGroups::kMaxGroups)
        groups.maxGroups = entries[0].maxGroupCount;

    const OcrMatchResult* r = font.GetChosenResult();
    if (r == nullptr)
        return 1;
    const bool forward = r->forward != 0;
    const int32_t readFrom = start;  // the chosen reading's first glyph; the assembly moves start
    char text[kMaxChars + 1] = {};
    const int32_t length = TextLengthOf(r->text, r->count < kMaxChars ? (r->count < 0 ? 0 : r->count) : kMaxChars);
    std::memcpy(text, r->text, static_cast<size_t>(length));
    uint8_t flags[kMaxChars];
    std::memcpy(flags, r->charFlags, sizeof(flags));
    if (SplitAndAssemble(text, length, forward, formats, checker) != 0)
        return 1;
    std::memcpy(rowText, text, static_cast<size_t>(length));
    rowTextLength = length;
    std::memcpy(rowFlags, flags, sizeof(rowFlags));
    if (formats == nullptr) {
        LookAlikeText decided;
        if (!IsFontMsOcrb(font) && !IsFontOcrbLowerCase(font)) {
            if (DecideShapeTwins(decided, font, charCount, readFrom) == 0)
                return 0;
        } else if (DecideLookAlikes(decided, font, charCount) != 0) {
            return 1;
        }
        ResetEntries();
        const int32_t n = decided.count < kMaxChars ? decided.count : kMaxChars;
        std::memcpy(rowText, decided.text, static_cast<size_t>(n));
        return SplitAndAssemble(decided.text, n, forward, nullptr, checker);
    }

    formats->strict = true;
    OcrGapPattern pattern;
    formats->SetGapPattern(work_.GetGroupPattern(pattern));
    if (font.DecodeRange(formats, start, charCount) != 0)
        return 1;
    r = font.GetChosenResult();
    if (r == nullptr)
        return 1;
    LookAlikeText decided;
    const bool ocrb = IsFontMsOcrb(font) || IsFontOcrbLowerCase(font);
    if (ocrb && DecideLookAlikes(decided, font, charCount) != 0)
        return 1;
    if (ocrb || DecideShapeTwins(decided, font, charCount, start) != 0) {
        ResetEntries();
        const bool fw = r->forward != 0;
        if (formats->Match(decided.text, decided.count, !fw) != 0)
            return 1;
        const int32_t n = decided.count < kMaxChars ? decided.count : kMaxChars;
        std::memcpy(rowText, decided.text, static_cast<size_t>(n));
        rowTextLength = r->count;
        if (SplitAndAssemble(decided.text, n, fw, formats, checker) != 0)
            return 1;
        std::memcpy(rowFlags, r->charFlags, sizeof(rowFlags));
    }
    return 0;
}

}  // namespace Velmora::Ocr
