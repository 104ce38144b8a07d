#include "finders/DateRecord.h"

#include <cstring>

namespace Velmora::Ocr {

/*
 * DateRecord: every quad zeroed and every mark 0, then Clear.
 */
DateRecord::DateRecord()
{
    std::memset(charMarks, 0, sizeof(charMarks));
    for (Quad& q : quads)
        q = Quad{};
    Clear();
}

/*
 * DateRecord::Clear: forward, not inverted, not filled, with day, no font (-1), no characters,
 * no text, year kind 0, separator kind 8; the marks and quads stay.
 */
void DateRecord::Clear()
{
    forward = 1;
    inverted = 0;
    filled = 0;
    hasDay = 1;
    fontIndex = -1;
    charCount = 0;
    dateTextLength = 0;
    yearKind = 0;
    separatorKind = 8;
    std::memset(dateText, 0, sizeof(dateText));
    std::memset(readText, 0, sizeof(readText));
}

/*
 * DateRecord::CopyFrom: every field of other.
 */
void DateRecord::CopyFrom(const DateRecord& other)
{
    if (&other != this)
        *this = other;
}

/*
 * DateRecord::HasShortMonth: a date without day of 5 characters with a four-digit year, or of 3
 * with any other year kind (a year and a one-digit month).
 */
bool DateRecord::HasShortMonth() const
{
    return hasDay == 0 && charCount == (yearKind == 0 ? 5 : 3);
}

/*
 * DateRecord::BoundingQuad: from the left side of the first character in reading order to the
 * right side of the last (first corner 0); the zero quad without characters.
 */
Quad DateRecord::BoundingQuad() const
{
    if (charCount < 1)
        return Quad{};
    const int32_t last = charCount < kCapacity ? charCount - 1 : kCapacity - 1;
    const Quad& f = forward != 0 ? quads[0] : quads[last];
    const Quad& l = forward != 0 ? quads[last] : quads[0];
    return QuadFromPoints(QuadCorner(f, 0), QuadCorner(l, 1), QuadCorner(l, 2), QuadCorner(f, 3));
}

}  // namespace Velmora::Ocr
