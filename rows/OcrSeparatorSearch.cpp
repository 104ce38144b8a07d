#include "rows/OcrSeparatorSearch.h"

#include <cstring>

#include "rows/OcrPeriod.h"
#include "rows/OcrSeparatorRecognizer.h"

namespace Velmora::Ocr {

/*
 * OcrSeparatorSearch: both lists at their defaults, zeroed characters, gap factors 32, then Reset.
 */
OcrSeparatorSearch::OcrSeparatorSearch() : characters{}
{
    Reset();
}

/*
 * Reset: no characters, no group lengths, empty character groups, the found list cleared (its
 * enables kept), date-layout flag 0. The previous list and the gap factors stay.
 */
void OcrSeparatorSearch::Reset()
{
    charCount = 0;
    groupCount = 0;
    for (int32_t& l : groupLengths)
        l = 0;
    groups.count = 0;
    groups.total = 0;
    for (int32_t& l : groups.lengths)
        l = 0;
    found.Clear();
    dateLayout = 0;
}

/*
 * SetCharacters: the characters become the first min(n, 100) quads; a null array or n < 0 leaves
 * none. The quads may be the characters themselves.
 */
void OcrSeparatorSearch::SetCharacters(const Quad* quads, int32_t n)
{
    if (quads == nullptr || n < 0)
        n = 0;
    if (n > kMaxChars)
        n = kMaxChars;
    if (n > 0 && quads != characters)
        std::memmove(characters, quads, sizeof(Quad) * static_cast<size_t>(n));
    charCount = n;
}

/*
 * AddFromRecognizer: adds the recogniser's found kind at position p with the region. A period or
 * a slash fits the found reading when it was a low dot and the turned one otherwise; every other
 * mark fits both. Answers AddSeparator's status.
 */
int32_t OcrSeparatorSearch::AddFromRecognizer(const OcrSeparatorRecognizer& recogniser, int32_t p,
                                              const Quad& region)
{
    const int32_t k = recogniser.foundKind;
    uint8_t fwd = 1;
    uint8_t bwd = 1;
    if (k == kSeparatorPeriod || k == kSeparatorSlash) {
        fwd = recogniser.lowDot != 0 ? 1 : 0;
        bwd = recogniser.lowDot != 0 ? 0 : 1;
    }
    return found.AddSeparator(region, p, k, fwd, bwd);
}

/*
 * AddSeparatorChar: a separator at mark position p with character p's own quad as its region. 1
 * when p is not a character of the state.
 */
int32_t OcrSeparatorSearch::AddSeparatorChar(int32_t p, int32_t k, uint8_t fwd, uint8_t bwd)
{
    if (p < 0 || p >= charCount)
        return 1;
    return found.AddSeparator(characters[p], p, k, fwd, bwd);
}

/*
 * AddKnownSeparators: a period after character p of each of the checker's first m entries, in the
 * gap between quads p and p + 1, with the checker's direction; then BuildGroups(n). An entry whose
 * p + 1 is not a character of the n quads is skipped (callers never pass one).
 */
int32_t OcrSeparatorSearch::AddKnownSeparators(const OcrPeriod& checker, int32_t m, const Quad* quads, int32_t n)
{
    if (m > checker.count)
        m = checker.count;
    if (m > OcrPeriod::kMaxEntries)
        m = OcrPeriod::kMaxEntries;
    for (int32_t k = 0; k < m && quads != nullptr; ++k) {
        const int32_t p = checker.entries[k].charIndex;
        if (p < 0 || p + 1 >= n)
            continue;
        const Quad region = OcrSeparatorRecognizer::InnerGapQuad(quads[p], quads[p + 1]);
        found.AddSeparator(region, p + 1, kSeparatorPeriod, checker.forward ? 1 : 0, checker.forward ? 0 : 1);
    }
    return BuildGroups(n);
}

/*
 * RemoveSeparatorChars: drops from the characters every box whose index is a position of the
 * found list; the others keep their order.
 */
void OcrSeparatorSearch::RemoveSeparatorChars()
{
    int32_t kept = 0;
    for (int32_t i = 0; i < charCount; ++i) {
        bool mark = false;
        for (int32_t s = 0; s < found.count && !mark; ++s)
            mark = found.position[s] == i;
        if (!mark)
            characters[kept++] = characters[i];
    }
    charCount = kept;
}

/*
 * BuildGroups: the lengths of the groups that the found separators strictly inside the n
 * characters delimit; they add up to n. 1 with the lengths unchanged when more than 27 separators
 * are held or more than 26 groups would be needed.
 */
int32_t OcrSeparatorSearch::BuildGroups(int32_t n)
{
    if (found.count > OcrSeparatorList::kCapacity)
        return 1;
    int32_t lengths[kMaxGroups];
    int32_t g = 0;
    if (found.count <= 0) {
        lengths[g++] = n;
    } else {
        int32_t last = 0;
        for (int32_t i = 0; i < found.count; ++i) {
            const int32_t p = found.position[i];
            if (p <= 0 || p >= n)
                continue;
            if (g >= kMaxGroups)
                return 1;
            const int32_t before = i == 0 ? 0 : (found.position[i - 1] > 0 ? found.position[i - 1] : 0);
            lengths[g++] = p - before;
            last = p;
        }
        if (g >= kMaxGroups)
            return 1;
        lengths[g++] = n - last;
    }
    groupCount = g;
    for (int32_t i = 0; i < kMaxGroups; ++i)
        groupLengths[i] = i < g ? lengths[i] : 0;
    return 0;
}

/*
 * CheckDateLayout: the characters become the quads; the year, month and day marks (indices, -1
 * when absent) that fit a Japanese date layout of the reading direction become character-mark
 * separators, are removed from the characters and turned into gap positions, and the groups are
 * built. The date-layout flag is set. 1 unless two or three marks fit, and also when a mark of the
 * layout is not one of the quads (callers never pass one).
 */
int32_t OcrSeparatorSearch::CheckDateLayout(int32_t pY, int32_t pM, int32_t pD, const Quad* quads, int32_t n,
                                            bool forward)
{
    Reset();
    SetCharacters(quads, n);
    auto near = [](int32_t a, int32_t b) { return a + 2 <= b && b <= a + 3; };
    int32_t marks[3];
    int32_t m = 0;
    const bool y = pY >= 0, mo = pM >= 0, d = pD >= 0;
    if (forward) {
        if (!y && mo && d && pM > 0 && near(pM, pD)) {
            marks[m++] = pM;
            marks[m++] = pD;
        } else if (y && mo && !d && pY >= 2 && near(pY, pM)) {
            marks[m++] = pY;
            marks[m++] = pM;
        } else if (y && mo && d && pY >= 2 && near(pY, pM) && near(pM, pD)) {
            marks[m++] = pY;
            marks[m++] = pM;
            marks[m++] = pD;
        }
    } else {
        if (!y && mo && d && near(pD, pM)) {
            marks[m++] = pD;
            marks[m++] = pM;
        } else if (y && mo && !d && pY == pM + 3) {
            marks[m++] = pM;
            marks[m++] = pY;
        } else if (y && mo && d && near(pD, pM) && near(pM, pY)) {
            marks[m++] = pD;
            marks[m++] = pM;
            marks[m++] = pY;
        }
    }
    int32_t added = 0;
    for (int32_t i = 0; i < m; ++i)
        if (AddSeparatorChar(marks[i], kSeparatorCharMark, forward ? 1 : 0, forward ? 0 : 1) == 0)
            ++added;
    dateLayout = 1;
    if ((added != 2 && added != 3) || added != m)
        return 1;
    RemoveSeparatorChars();
    found.ToGapPositions(forward);
    return BuildGroups(charCount);
}

/*
 * AddGroup: appends a character group of `length` characters taken from characters[start +
 * total], total being the characters the groups hold already. 1 with nothing changed when 26
 * groups are held, when the groups would hold more than 50 characters or when the characters do
 * not reach. The kind is the caller's record only.
 */
int32_t OcrSeparatorSearch::AddGroup(int32_t length, int32_t /*kind*/, int32_t start)
{
    if (groups.count >= kMaxGroups || length < 0 || start < 0)
        return 1;
    const int64_t from = int64_t{start} + groups.total;
    if (int64_t{groups.total} + length > kMaxGroupChars || from + length > charCount)
        return 1;
    for (int32_t i = 0; i < length; ++i)
        groups.quads[groups.total + i] = characters[from + i];
    groups.lengths[groups.count++] = length;
    groups.total += length;
    return 0;
}

/*
 * SetGroups: with the none kind enabled, the first group of the group lengths that holds at least
 * a + b + c characters is split into character groups of a, b and c characters from its start. 1
 * when none is disabled, no group is long enough or a copy fails.
 */
int32_t OcrSeparatorSearch::SetGroups(int32_t a, int32_t b, int32_t c)
{
    if (!found.IsKindEnabled(kSeparatorNone))
        return 1;
    const int64_t t = int64_t{a} + b + c;
    int32_t start = 0;
    int32_t g = 0;
    while (g < groupCount && g < kMaxGroups && groupLengths[g] < t)
        start += groupLengths[g++];
    if (g >= groupCount || g >= kMaxGroups)
        return 1;
    groups.count = 0;
    groups.total = 0;
    if (AddGroup(a, kSeparatorNone, start) != 0 || AddGroup(b, kSeparatorNone, start) != 0 ||
        AddGroup(c, kSeparatorNone, start) != 0)
        return 1;
    return 0;
}

/*
 * RemoveGroupChar: removes character j of character group g (later characters move down); a group
 * left empty is removed. Nothing for g or j outside the groups.
 */
void OcrSeparatorSearch::RemoveGroupChar(int32_t g, int32_t j)
{
    if (g < 0 || g >= groups.count || g >= kMaxGroups || j < 0 || j >= groups.lengths[g])
        return;
    int32_t at = j;
    for (int32_t i = 0; i < g; ++i)
        at += groups.lengths[i];
    if (at >= groups.total || groups.total > kMaxGroupChars)
        return;
    for (int32_t i = at; i + 1 < groups.total; ++i)
        groups.quads[i] = groups.quads[i + 1];
    --groups.total;
    if (--groups.lengths[g] > 0)
        return;
    for (int32_t i = g; i + 1 < groups.count; ++i)
        groups.lengths[i] = groups.lengths[i + 1];
    groups.lengths[--groups.count] = 0;
}

/*
 * GetGroupPattern: one code byte before each character of the character groups and one after the
 * last: 0x40 for no separator, else the gap code of the next found separator in the high four bits
 * and 1 in the low ones. The first group starts with a separator only when the first separator
 * stands before the first character; the last byte is a separator when one is left and the last
 * one stands after the last character. At most 51 bytes. Returns out.
 */
OcrGapPattern& OcrSeparatorSearch::GetGroupPattern(OcrGapPattern& out) const
{
    out = OcrGapPattern{};
    int32_t s = 0;
    auto code = [this](int32_t i) {
        const int32_t k = i < found.count && i < OcrSeparatorList::kCapacity ? found.kind[i] : kSeparatorAny;
        return static_cast<uint8_t>((SeparatorKindToGapCode(k) << 4) | 1);
    };
    auto append = [&out](uint8_t b) {
        if (out.count < kGapEntryCapacity)
            out.entries[out.count++] = b;
    };
    for (int32_t g = 0; g < groups.count && g < kMaxGroups; ++g) {
        for (int32_t j = 0; j < groups.lengths[g]; ++j) {
            if (j == 0 && (g > 0 || (found.count > 0 && found.position[0] == 0))) {
                append(code(s));
                ++s;
            } else {
                append(kNoGapEntry);
            }
        }
    }
    if (s < found.count && found.count <= OcrSeparatorList::kCapacity &&
        found.position[found.count - 1] == groups.total)
        append(code(s));
    else
        append(kNoGapEntry);
    return out;
}

/*
 * GetDirectionMode: from the first found separator: 2 when it fits both readings, 1 when only the
 * turned one, 0 otherwise (also without separators).
 */
int32_t OcrSeparatorSearch::GetDirectionMode() const
{
    if (found.count <= 0)
        return 0;
    if (found.forward[0] != 0 && found.backward[0] != 0)
        return 2;
    return found.backward[0] != 0 ? 1 : 0;
}

/*
 * ExtendDown: corner 2 becomes (130 x Q2 - 30 x Q1) / 100 and corner 3 (130 x Q3 - 30 x Q0) / 100,
 * truncated; the quad reaches 30 % of its height further down.
 */
Quad ExtendDown(const Quad& q)
{
    Quad out = q;
    auto mix = [](Point a, Point b) {
        return Point{static_cast<int32_t>((130 * int64_t{a.x} - 30 * int64_t{b.x}) / 100),
                     static_cast<int32_t>((130 * int64_t{a.y} - 30 * int64_t{b.y}) / 100)};
    };
    QuadCorner(out, 2) = mix(QuadCorner(q, 2), QuadCorner(q, 1));
    QuadCorner(out, 3) = mix(QuadCorner(q, 3), QuadCorner(q, 0));
    return out;
}

void OcrSeparatorSearch::InsertCharacter(int32_t at, const Quad& box)
{
    for (int32_t i = charCount; i > at; --i)
        characters[i] = characters[i - 1];
    characters[at] = box;
    ++charCount;
}

}  // namespace Velmora::Ocr
