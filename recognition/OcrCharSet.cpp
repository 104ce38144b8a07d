#include "recognition/OcrCharSet.h"

namespace Velmora::Ocr {

/*
 * OcrCharSet base slots: status operations answer 1, the count 0, scores and the scale 0.0,
 * GetChosen an empty code, GetMask null, IsBackward false; Clear and SetProfiling do nothing.
 */
int32_t OcrCharSet::SetCount(int32_t)
{
    return 1;
}

void OcrCharSet::Clear() {}

int32_t OcrCharSet::SelectRange(const OcrFormatElement*, int32_t, int32_t)
{
    return 1;
}

int32_t OcrCharSet::Select(const OcrFormatElement*)
{
    return 1;
}

int32_t OcrCharSet::LoadXml(const char*)
{
    return 1;
}

int32_t OcrCharSet::LoadXmlFromMemory(const char*, int32_t)
{
    return 1;
}

void OcrCharSet::SetProfiling(uint8_t) {}

int32_t OcrCharSet::GetCount() const
{
    return 0;
}

double OcrCharSet::GetScore(int32_t) const
{
    return 0.0;
}

double OcrCharSet::GetScoreScale() const
{
    return 0.0;
}

/*
 * OcrCharSet::GetChosen: writes the chosen code of the position into out and answers out; the
 * base writes the empty code.
 */
CharCode& OcrCharSet::GetChosen(CharCode& out, int32_t) const
{
    out = CharCode{};
    return out;
}

OcrMask* OcrCharSet::GetMask() const
{
    return nullptr;
}

bool OcrCharSet::IsBackward() const
{
    return false;
}

}  // namespace Velmora::Ocr
