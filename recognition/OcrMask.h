// Per-position lists of the characters a caller rules out for a row, one list for each reading
// direction. The base holds no positions.
#pragma once

#include <cstdint>

#include "chars/OcrCharOutline.h"
#include "chars/ShortEntryList.h"
#include "geometry/Quad.h"

namespace Velmora::Ocr {

class OcrMask {
public:
    virtual ~OcrMask() = default;

    virtual void Clear();
    virtual void AddPosition(const OcrCharOutline& outline, const Quad& box);
    virtual void AddEmptyPosition();
    virtual const ShortEntryList* GetExcluded(int32_t position) const;
    virtual const ShortEntryList* GetExcludedBackward(int32_t position) const;
    virtual int32_t GetCount() const;

protected:
    OcrMask() = default;
    OcrMask(const OcrMask&) = default;
    OcrMask& operator=(const OcrMask&) = default;
};

}  // namespace Velmora::Ocr
