#include "text/JudgeForMrz.h"

namespace Velmora::Ocr::OcrMrzParser {

bool JudgeForMrz::IsDigit(char c) { return (c >= '0' && c <= '9') || c == '<'; }
bool JudgeForMrz::IsUpper(char c) { return (c >= 'A' && c <= 'Z') || c == '<'; }
bool JudgeForMrz::IsLower(char) { return false; }
// Both go through the virtual tests, so a judge derived from this one changes them too.
bool JudgeForMrz::IsAlnum(char c) { return IsDigit(c) || IsUpper(c); }
bool JudgeForMrz::IsAny(char c) { return IsAlnum(c); }

} // namespace Velmora::Ocr::OcrMrzParser
