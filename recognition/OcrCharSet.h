// The character records of one feature and, in the families, their candidate tables for 0 and
// 180 degrees. The base answers every slot neutrally.
#pragma once

#include <cstdint>

#include "chars/CharCode.h"

namespace Velmora::Ocr {

class OcrFormatElement;
class OcrMask;

class OcrCharSet {
public:
    virtual ~OcrCharSet() = default;

    virtual int32_t SetCount(int32_t n);
    virtual void Clear();
    // For positions first .. first + count - 1, the first kept candidate the element allows (any
    // with a null element); 1 when a position has none or the element's length is not count.
    virtual int32_t SelectRange(const OcrFormatElement* element, int32_t first, int32_t count);
    virtual int32_t Select(const OcrFormatElement* element);
    virtual int32_t LoadXml(const char* path);
    virtual int32_t LoadXmlFromMemory(const char* text, int32_t length);
    virtual void SetProfiling(uint8_t on);
    virtual int32_t GetCount() const;
    virtual double GetScore(int32_t position) const;
    virtual double GetScoreScale() const;
    virtual CharCode& GetChosen(CharCode& out, int32_t position) const;
    virtual OcrMask* GetMask() const;
    virtual bool IsBackward() const;

protected:
    OcrCharSet() = default;
    OcrCharSet(const OcrCharSet&) = default;
    OcrCharSet& operator=(const OcrCharSet&) = default;
};

}  // namespace Velmora::Ocr
