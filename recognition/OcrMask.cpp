#include "recognition/OcrMask.h"

namespace Velmora::Ocr {

/*
 * OcrMask::Clear, AddPosition, AddEmptyPosition: the base holds no positions and does nothing.
 */
void OcrMask::Clear() {}

void OcrMask::AddPosition(const OcrCharOutline&, const Quad&) {}

void OcrMask::AddEmptyPosition() {}

/*
 * OcrMask::GetExcluded, GetExcludedBackward: the base excludes nothing (null list).
 */
const ShortEntryList* OcrMask::GetExcluded(int32_t) const
{
    return nullptr;
}

const ShortEntryList* OcrMask::GetExcludedBackward(int32_t) const
{
    return nullptr;
}

/*
 * OcrMask::GetCount: the base holds no positions (0).
 */
int32_t OcrMask::GetCount() const
{
    return 0;
}

}  // namespace Velmora::Ocr
