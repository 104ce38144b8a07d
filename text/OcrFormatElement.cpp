#include "text/OcrFormatElement.h"

#include "base/BoundedText.h"
#include "text/OcrGroupSet.h"
#include "chars/CharCode.h"

namespace Velmora::Ocr {

namespace {

int32_t HexValue(char c)
{
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

// Kind of the gap code at text[0..1], or -1 when the two characters are no gap code.
int32_t GapCodeKind(char first, char second)
{
    if (first == '2') {
        if (second == '0')
            return kGapSpace;
        if (second == 'D')
            return kGapHyphen;
        if (second == 'E')
            return kGapFullStop;
    } else if (first == '5' && second == 'F') {
        return kGapUnderscore;
    }
    return -1;
}

bool IsClassLetter(char c)
{
    switch (c) {
    case 'd': case 'l': case 'm': case 'a': case 'e': case 'r':
        return true;
    default:
        return false;
    }
}

// Token length at a token start: a group takes three characters, a literal code two.
int32_t TokenSize(char c)
{
    if (c == 'g')
        return 3;
    return IsFormatHexDigit(c) ? 2 : 1;
}

} // namespace

bool OcrFormatElement::Judge::IsDigit(char c) { return c >= '0' && c <= '9'; }
bool OcrFormatElement::Judge::IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool OcrFormatElement::Judge::IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool OcrFormatElement::Judge::IsAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}
bool OcrFormatElement::Judge::IsAny(char) { return true; }

/*
 * IsFormatHexDigit: true for '0'..'9' and 'A'..'F'. Lower-case a..f are letters in a format.
 */
bool IsFormatHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

OcrFormatElement::OcrFormatElement() : judgeInUse(&judge) {}

// A copy keeps its own judge when the original used its own, so it never points into the original.
OcrFormatElement::OcrFormatElement(const OcrFormatElement& other) : judgeInUse(&judge)
{
    *this = other;
}

OcrFormatElement& OcrFormatElement::operator=(const OcrFormatElement& other)
{
    if (this == &other)
        return *this;
    judgeInUse = other.judgeInUse == &other.judge ? &judge : other.judgeInUse;
    groupSet = other.groupSet;
    for (int32_t i = 0; i < kTextCapacity; ++i) {
        tokens[i] = other.tokens[i];
        source[i] = other.source[i];
    }
    tokenLength = other.tokenLength;
    positions = other.positions;
    rows = other.rows;
    gaps = other.gaps;
    return *this;
}

void OcrFormatElement::Clear()
{
    tokens[0] = '\0';
    tokenLength = 0;
    positions = 0;
    rows = 0;
    gaps = OcrGapPattern();
}

/*
 * OcrFormatElement::SetFormat
 *   text, length: the format string and the number of its characters to parse
 *   Returns 0 when the text is a format of 1..50 positions, 1 otherwise. A text that is null, shorter
 *   than length, or 151 characters or longer changes nothing; any later failure leaves the element
 *   empty. At most 51 gap entries are ever written.
 */
int32_t OcrFormatElement::SetFormat(const char* text, int32_t length)
{
    if (!text || length < 0 || length >= kTextCapacity)
        return 1;
    if (CopyText(source, kTextCapacity, text, length) != 0)
        return 1;

    gaps = OcrGapPattern();
    int32_t runCount = 0;
    int32_t runKind = kGapNone;
    int32_t t = 0;
    int32_t i = 0;
    while (i < length) {
        if (i <= length - 2) {
            const int32_t kind = GapCodeKind(source[i], source[i + 1]);
            if (kind >= 0) {
                ++runCount;
                runKind = kind;
                i += 2;
                continue;
            }
        }
        // Every token is one position, so a 51st token can only fail; refusing it here keeps the
        // closing entry inside the table.
        if (gaps.count >= kMaxPositions) {
            Clear();
            return 1;
        }
        gaps.entries[gaps.count++] = MakeGapEntry(runCount % 16, runKind);
        runCount = 0;
        runKind = kGapNone;
        const int32_t size = TokenSize(source[i]);
        for (int32_t j = 0; j < size; ++j) {
            if (i + j >= length || t >= kTextCapacity - 1) {
                Clear();
                return 1;
            }
            tokens[t++] = source[i + j];
        }
        i += size;
    }
    gaps.entries[gaps.count++] = MakeGapEntry(runCount % 16, runKind);
    tokens[t] = '\0';

    const int32_t n = CountFormatPositions(tokens, t, groupSet, nullptr);
    if (n < 1 || n > kMaxPositions) {
        Clear();
        return 1;
    }
    positions = n;
    tokenLength = t;
    rows = 1;
    for (int32_t k = 0; k < t; ++k)
        if (tokens[k] == 'r')
            ++rows;
    return 0;
}

/*
 * CountFormatPositions
 *   tokens, count: a token text (a format without its gap codes)
 *   groups: the group set that g positions refer to, may be null
 *   digitsOnly: out, may be null: true when every position takes digits only (d, the codes 30..39,
 *   groups of digits)
 *   Returns the number of positions, 0 when the token text is malformed.
 */
int32_t CountFormatPositions(const char* tokens, int32_t count, const Menu::OcrGroupSet* groups,
                             bool* digitsOnly)
{
    bool digits = true;
    bool pending = false;
    char high = 0;
    int32_t n = 0;
    if (digitsOnly)
        *digitsOnly = false;
    if (!tokens || count < 0)
        return 0;
    int32_t i = 0;
    while (i < count) {
        const char c = tokens[i];
        if (c == 'g') {
            if (pending || i + 2 >= count || !IsFormatHexDigit(tokens[i + 1])
                || !IsFormatHexDigit(tokens[i + 2]))
                return 0;
            const int32_t group = HexValue(tokens[i + 1]) * 16 + HexValue(tokens[i + 2]);
            if (!groups || !groups->IsDigitsOnly(group))
                digits = false;
            ++n;
            i += 3;
        } else if (IsClassLetter(c)) {
            if (pending)
                return 0;
            if (c != 'd')
                digits = false;
            ++n;
            ++i;
        } else if (IsFormatHexDigit(c)) {
            if (!pending) {
                pending = true;
                high = c;
            } else {
                const int32_t value = HexValue(high) * 16 + HexValue(c);
                if (value < '0' || value > '9')
                    digits = false;
                pending = false;
                ++n;
            }
            ++i;
        } else {
            return 0;
        }
    }
    if (digitsOnly)
        *digitsOnly = digits;
    return n;
}

/*
 * OcrFormatElement::TestPosition
 *   tokenIndex: in, the start of a position's token; out, the start of the next one
 *   test: when false the position is only stepped over
 *   Returns 0 when the character is allowed there (or nothing is tested), 1 when not or when no
 *   position starts at tokenIndex.
 */
int32_t OcrFormatElement::TestPosition(int32_t& tokenIndex, bool test, char c) const
{
    const int32_t i = tokenIndex;
    if (i < 0 || i >= tokenLength)
        return 1;
    const char t = tokens[i];
    const int32_t size = TokenSize(t);
    if (i + size > tokenLength)
        return 1;
    tokenIndex = i + size;
    if (!test)
        return 0;

    bool allowed = false;
    switch (t) {
    case 'd': allowed = judgeInUse->IsDigit(c); break;
    case 'l': allowed = judgeInUse->IsUpper(c); break;
    case 'm': allowed = judgeInUse->IsLower(c); break;
    case 'a': allowed = judgeInUse->IsAlnum(c); break;
    case 'e': allowed = judgeInUse->IsAny(c); break;
    case 'r': allowed = c == '\n'; break;
    case 'g': {
        if (!groupSet)
            break;
        const int32_t group = HexValue(tokens[i + 1]) * 16 + HexValue(tokens[i + 2]);
        const char text[2] = {c, '\0'};
        const int32_t index = CharIndexOf(text);
        // The lookup answers 0 for a character it does not hold; only '0' itself has index 0.
        if (index == 0 && c != '0')
            break;
        allowed = groupSet->TestBit(group, index);
        break;
    }
    default: {
        // A literal code; characters compare as signed bytes, so codes 80..FF allow none.
        const int32_t value = HexValue(tokens[i]) * 16 + HexValue(tokens[i + 1]);
        allowed = static_cast<int32_t>(static_cast<signed char>(c)) == value;
        break;
    }
    }
    return allowed ? 0 : 1;
}

/*
 * OcrFormatElement::Fits
 *   Returns 0 when the text has exactly one character per position and each passes its position's
 *   test, 1 otherwise. Separators are not part of the text.
 */
int32_t OcrFormatElement::Fits(const char* text, int32_t length) const
{
    if (length != positions || (!text && length > 0))
        return 1;
    int32_t ti = 0;
    for (int32_t i = 0; i < length; ++i)
        if (TestPosition(ti, true, text[i]) != 0)
            return 1;
    return 0;
}

/*
 * OcrFormatElement::CheckCharAt
 *   Returns 0 when c is allowed at the position, 1 when not. A position at or beyond the position
 *   count allows every character; a negative one allows none.
 */
int32_t OcrFormatElement::CheckCharAt(char c, int32_t position) const
{
    if (position >= positions)
        return 0;
    if (position < 0)
        return 1;
    int32_t ti = 0;
    for (int32_t p = 0; p < position; ++p)
        if (TestPosition(ti, false, c) != 0)
            return 1;
    return TestPosition(ti, true, c);
}

bool OcrFormatElement::GapEntryAt(int32_t index, uint8_t& entry) const
{
    if (index < 0 || index >= gaps.count || index >= kGapEntryCapacity)
        return false;
    entry = gaps.entries[index];
    return true;
}

/*
 * OcrFormatElement::GetGapCount: the separator count before position p (p = positions: after the
 * last position); 0 for any other p.
 */
int32_t OcrFormatElement::GetGapCount(int32_t p) const
{
    uint8_t entry = 0;
    if (p < 0 || p > positions || !GapEntryAt(p, entry))
        return 0;
    return GapEntryCount(entry);
}

// Number of the position just after the r-th row break; 0 for row 0 or a missing break.
int32_t OcrFormatElement::RowStart(int32_t r) const
{
    if (r <= 0)
        return 0;
    int32_t ti = 0;
    int32_t breaks = 0;
    for (int32_t p = 0; p < positions; ++p) {
        const bool isBreak = tokens[ti] == 'r';
        if (TestPosition(ti, false, 0) != 0)
            return 0;
        if (isBreak && ++breaks == r)
            return p + 1;
    }
    return 0;
}

/*
 * OcrFormatElement::RowLength
 *   Returns the positions of row r, counting for r > 0 the row break before it and, when another row
 *   follows, the row break after it (dddrdd: 4 and 3). A format without breaks gives its position
 *   count; a row the format does not have gives 0.
 */
int32_t OcrFormatElement::RowLength(int32_t r) const
{
    if (r < 0 || r >= rows)
        return 0;
    if (rows == 1)
        return positions;
    int32_t ti = 0;
    int32_t row = 0;
    int32_t inRow = 0;
    for (int32_t p = 0; p < positions; ++p) {
        const bool isBreak = tokens[ti] == 'r';
        if (TestPosition(ti, false, 0) != 0)
            break;
        if (isBreak)
            ++row;
        else if (row == r)
            ++inRow;
    }
    return inRow + (r > 0 ? 1 : 0) + (r < rows - 1 ? 1 : 0);
}

/*
 * OcrFormatElement::SegmentCount
 *   Returns 1 + the separator runs among gap entries b(r) .. b(r) + RowLength(r) - 1, leaving out
 *   entry 0; with spacesJoin, space runs do not split.
 */
int32_t OcrFormatElement::SegmentCount(int32_t r, bool spacesJoin) const
{
    const int32_t b = RowStart(r);
    const int32_t length = RowLength(r);
    int32_t n = 1;
    for (int32_t j = 0; j < length; ++j) {
        uint8_t entry = 0;
        if (b + j == 0 || !GapEntryAt(b + j, entry))
            continue;
        if (GapEntryCount(entry) != 0 && !(spacesJoin && GapEntryKind(entry) == kGapSpace))
            ++n;
    }
    return n;
}

/*
 * OcrFormatElement::SegmentLength
 *   Returns the positions of segment k of row r; the last segment's length when k is larger than the
 *   number of runs.
 */
int32_t OcrFormatElement::SegmentLength(int32_t r, int32_t k) const
{
    const int32_t b = RowStart(r);
    const int32_t length = RowLength(r);
    int32_t running = 0;
    for (int32_t j = 0; j < length; ++j) {
        uint8_t entry = 0;
        if (GapEntryAt(b + j, entry) && GapEntryCount(entry) != 0) {
            if (k == 0)
                return running;
            --k;
            running = 0;
        }
        ++running;
    }
    return running;
}

/*
 * OcrFormatElement::GapWidth: the separator count of the (k+1)-th run in row r; 0 when fewer.
 */
int32_t OcrFormatElement::GapWidth(int32_t r, int32_t k) const
{
    const int32_t b = RowStart(r);
    const int32_t length = RowLength(r);
    for (int32_t j = 0; j < length; ++j) {
        uint8_t entry = 0;
        if (GapEntryAt(b + j, entry) && GapEntryCount(entry) != 0) {
            if (k == 0)
                return GapEntryCount(entry);
            --k;
        }
    }
    return 0;
}

/*
 * OcrFormatElement::HasLowerCase: true when an m or e position, or a literal code of 'a'..'z',
 * can hold a lower-case letter.
 */
bool OcrFormatElement::HasLowerCase() const
{
    int32_t ti = 0;
    for (int32_t p = 0; p < positions && ti < tokenLength; ++p) {
        const int32_t i = ti;
        if (TestPosition(ti, false, 0) != 0)
            break;
        const char t = tokens[i];
        if (t == 'm' || t == 'e')
            return true;
        if (IsFormatHexDigit(t)) {
            const int32_t value = HexValue(tokens[i]) * 16 + HexValue(tokens[i + 1]);
            if (value >= 'a' && value <= 'z')
                return true;
        }
    }
    return false;
}

/*
 * OcrFormatElement::GetSource
 *   Copies the format string as it was given into the buffer (when it fits) and returns its length
 *   in any case.
 */
int32_t OcrFormatElement::GetSource(char* buffer, int32_t size) const
{
    const int32_t length = TextLength(source);
    CopyText(buffer, size, source, length);
    return length;
}

/*
 * SeparatorChar
 *   style: 0 '/', 1 '-', 2 '_', 3 ' ', 4 the format's own, 5 ',', anything else none
 *   Returns the character written for each separator of the entry, 0 for none (an empty entry or
 *   kind none).
 */
char SeparatorChar(uint8_t entry, int32_t style)
{
    const int32_t kind = GapEntryKind(entry);
    if (GapEntryCount(entry) == 0 || kind == kGapNone)
        return 0;
    switch (style) {
    case 0: return '/';
    case 1: return '-';
    case 2: return '_';
    case 3: return ' ';
    case 4: {
        static constexpr char kOwn[] = {' ', '-', '_', '.'};
        return kind < 4 ? kOwn[kind] : 0;
    }
    case 5: return ',';
    default: return 0;
    }
}

/*
 * OcrFormatElement::InsertSeparators
 *   destination: room for kSeparatedCapacity (52) characters; no terminator is written
 *   text, length: the read text, one character per position
 *   style: the delimiter style of SeparatorChar
 *   Returns the output length: the text with this format's separators written before each position
 *   and after the last; 0 when the output would exceed 50 characters. Nothing is written at index
 *   52 or beyond.
 */
int32_t OcrFormatElement::InsertSeparators(char* destination, const char* text, int32_t length,
                                           int32_t style) const
{
    if (!destination || length < 0 || (!text && length > 0))
        return 0;
    const int32_t entries = gaps.count < kGapEntryCapacity ? gaps.count : kGapEntryCapacity;
    const int32_t n = entries > length ? entries : length;
    int32_t out = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (out > kMaxPositions)
            return 0;
        if (i < entries) {
            const char sep = SeparatorChar(gaps.entries[i], style);
            if (sep) {
                for (int32_t k = GapEntryCount(gaps.entries[i]); k > 0; --k) {
                    if (out >= kSeparatedCapacity)
                        return 0;
                    destination[out++] = sep;
                }
            }
        }
        if (i < length) {
            if (out >= kSeparatedCapacity)
                return 0;
            destination[out++] = text[i];
        }
    }
    if (out > kMaxPositions)
        return 0;
    return out;
}

namespace {

int32_t EffectiveGapLength(const OcrGapPattern& p)
{
    int32_t n = p.count;
    if (n < 0)
        n = 0;
    if (n > kGapEntryCapacity)
        n = kGapEntryCapacity;
    if (n > 1) {
        const uint8_t last = p.entries[n - 1];
        const int32_t kind = GapEntryCount(last) == 0 ? kGapNone : GapEntryKind(last);
        if (kind == kGapSpace || kind == kGapNone)
            --n;
    }
    return n;
}

bool IsSpaceRun(uint8_t entry)
{
    return GapEntryKind(entry) == kGapSpace && GapEntryCount(entry) != 0;
}

} // namespace

/*
 * OcrFormatElement::SameGaps
 *   Returns true when the two gap patterns agree: a trailing space or empty entry is ignored, space
 *   runs on either side match anything, every other entry must be the same byte.
 */
bool OcrFormatElement::SameGaps(const OcrGapPattern& a, const OcrGapPattern& b)
{
    const int32_t n = EffectiveGapLength(a);
    if (n != EffectiveGapLength(b))
        return false;
    for (int32_t i = 0; i < n; ++i) {
        if (IsSpaceRun(a.entries[i]) || IsSpaceRun(b.entries[i]))
            continue;
        if (a.entries[i] != b.entries[i])
            return false;
    }
    return true;
}

} // namespace Velmora::Ocr
