// The character classes of machine-readable zones: the digit and letter classes also take the
// filler '<', and no position takes a lower-case letter.
#pragma once

#include "text/OcrFormatElement.h"

namespace Velmora::Ocr::OcrMrzParser {

class JudgeForMrz : public OcrFormatElement::Judge
{
public:
    bool IsDigit(char c) override;
    bool IsUpper(char c) override;
    bool IsLower(char c) override;
    bool IsAlnum(char c) override;
    bool IsAny(char c) override;
};

} // namespace Velmora::Ocr::OcrMrzParser
