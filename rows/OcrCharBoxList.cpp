#include "rows/OcrCharBoxList.h"

#include "chars/OcrCharOutline.h"
#include "chars/OcrCharRow.h"

namespace Velmora::Ocr {

/*
 * OcrCharBoxList::Clear: no characters; the stored entries stay as stale values.
 */
void OcrCharBoxList::Clear() { count = 0; }

/*
 * OcrCharBoxList::Add: appends the outline's box (its outer contour's extremes, converted to
 * 1/32 pixel) as both the character's box and its row quad, with the outline's area and polarity.
 * Returns 0; 1 without change when 50 characters are held.
 */
int32_t OcrCharBoxList::Add(const OcrCharOutline& outline)
{
    if (count < 0 || count >= kCapacity)
        return 1;
    Quad box;
    const Quad fixed = QuadToFixed(outline.BoundingQuad(box));
    boxes[count] = fixed;
    rowQuads[count] = fixed;
    areas[count] = outline.outer.area;
    polarity[count] = outline.outer.polarity;
    ++count;
    return 0;
}

/*
 * OcrCharBoxList::RemoveAt: for 0 <= i < count the later entries (box, row quad, area, polarity)
 * move down one place and count drops by one; any other i is ignored.
 */
void OcrCharBoxList::RemoveAt(int32_t i)
{
    if (i < 0 || i >= count || count > kCapacity)
        return;
    for (int32_t k = i; k + 1 < count; ++k) {
        boxes[k] = boxes[k + 1];
        rowQuads[k] = rowQuads[k + 1];
        areas[k] = areas[k + 1];
        polarity[k] = polarity[k + 1];
    }
    --count;
}

/*
 * OcrCharBoxList::GetQuad: the box of character i. Callers pass 0..count-1; any other index
 * answers the zero quad rather than reading past the list.
 */
Quad OcrCharBoxList::GetQuad(int32_t i) const
{
    if (i < 0 || i >= count || i >= kCapacity)
        return Quad{};
    return boxes[i];
}

/*
 * OcrCharBoxList::CopyRowQuads: rowQuads[k] = the row's quad k for k = 0..count-1. The row holds
 * at least count characters; only as many as it holds are copied.
 */
void OcrCharBoxList::CopyRowQuads(const OcrCharRow& row)
{
    const int32_t n = count < row.count ? count : row.count;
    for (int32_t k = 0; k < n && k < kCapacity; ++k)
        rowQuads[k] = row.chars[k];
}

}  // namespace Velmora::Ocr
