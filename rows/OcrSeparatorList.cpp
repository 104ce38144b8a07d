#include "rows/OcrSeparatorList.h"

#include "rows/OcrSeparatorRecognizer.h"

namespace Velmora::Ocr {

/*
 * OcrSeparatorList: enables period, space and none on, the others off; then Clear.
 */
OcrSeparatorList::OcrSeparatorList() : enables{1, 0, 0, 0, 1, 1, 0}
{
    Clear();
}

void OcrSeparatorList::ClearEntry(int32_t i)
{
    position[i] = 0;
    kind[i] = kSeparatorAny;
    forward[i] = 1;
    backward[i] = 1;
    quad[i] = Quad{};
}

/*
 * Clear: count 0 and every entry cleared (position 0, kind 8, both directions 1, zero quad); the
 * enables stay.
 */
void OcrSeparatorList::Clear()
{
    count = 0;
    for (int32_t i = 0; i < kCapacity; ++i)
        ClearEntry(i);
}

/*
 * CopyFrom: every field of the source, the enables and all 27 entries included.
 */
void OcrSeparatorList::CopyFrom(const OcrSeparatorList& source)
{
    *this = source;
}

/*
 * IsKindEnabled: the enable of a kind 0..7 other than the comma; false for the comma and for
 * every other value.
 */
bool OcrSeparatorList::IsKindEnabled(int32_t k) const
{
    if (k < 0 || k > kSeparatorCharMark || k == kSeparatorComma)
        return false;
    const int32_t slot = k < kSeparatorComma ? k : k - 1;
    return enables[slot] != 0;
}

/*
 * AddSeparator: inserts the separator at position p in ascending order, replacing an entry of the
 * same position. 1 with nothing changed when 27 entries are held, or when the entry at p is a
 * hyphen and the new kind is not.
 */
int32_t OcrSeparatorList::AddSeparator(const Quad& region, int32_t p, int32_t k, uint8_t fwd, uint8_t bwd)
{
    if (count >= kCapacity || count < 0)
        return 1;
    for (int32_t i = 0; i < count; ++i) {
        if (position[i] != p)
            continue;
        if (kind[i] == kSeparatorHyphen && k != kSeparatorHyphen)
            return 1;
        RemoveAt(i);
        break;
    }
    int32_t at = count;
    for (int32_t i = 0; i < count; ++i) {
        if (position[i] > p) {
            at = i;
            break;
        }
    }
    for (int32_t i = count; i > at; --i) {
        position[i] = position[i - 1];
        kind[i] = kind[i - 1];
        forward[i] = forward[i - 1];
        backward[i] = backward[i - 1];
        quad[i] = quad[i - 1];
    }
    position[at] = p;
    kind[at] = k;
    forward[at] = fwd;
    backward[at] = bwd;
    quad[at] = region;
    ++count;
    return 0;
}

/*
 * RemoveAt: removes entry i, the later entries moving down one place; the freed slot is cleared.
 * An index outside 0..count-1 changes nothing.
 */
void OcrSeparatorList::RemoveAt(int32_t i)
{
    if (i < 0 || i >= count || count > kCapacity)
        return;
    for (int32_t j = i; j + 1 < count; ++j) {
        position[j] = position[j + 1];
        kind[j] = kind[j + 1];
        forward[j] = forward[j + 1];
        backward[j] = backward[j + 1];
        quad[j] = quad[j + 1];
    }
    --count;
    ClearEntry(count);
}

/*
 * FindInRegion: the first entry whose quad's centre lies inside the region; -1 when none does.
 */
int32_t OcrSeparatorList::FindInRegion(const Quad& region) const
{
    for (int32_t i = 0; i < count && i < kCapacity; ++i)
        if (PointInQuad(region, QuadCentre(quad[i])))
            return i;
    return -1;
}

/*
 * ToGapPositions: turns the mark positions of date marks (after their boxes were removed from the
 * characters) into gap positions. Forward: position i becomes position i - i for all but the last
 * entry, which is dropped (it closes the last field). Backward: position i becomes position
 * i + 1 - i - 1 and the count drops by one (the first mark in image order closes the reading's
 * last field). The other fields stay in their places.
 */
void OcrSeparatorList::ToGapPositions(bool fwd)
{
    if (count <= 0 || count > kCapacity)
        return;
    const int32_t c = count;
    for (int32_t i = 0; i + 1 < c; ++i)
        position[i] = fwd ? position[i] - i : position[i + 1] - i - 1;
    count = c - 1;
    ClearEntry(c - 1);
}

/*
 * SeparatorKindToGapCode: period 3, hyphen 1, underscore 2, space 0, every other kind 4.
 */
int32_t SeparatorKindToGapCode(int32_t k)
{
    switch (k) {
    case kSeparatorPeriod:
        return 3;
    case kSeparatorHyphen:
        return 1;
    case kSeparatorUnderscore:
        return 2;
    case kSeparatorSpace:
        return 0;
    default:
        return 4;
    }
}

}  // namespace Velmora::Ocr
