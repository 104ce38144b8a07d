// Country codes a machine-readable zone may name as issuing state or nationality.
#pragma once

#include <cstdint>

namespace Velmora::Ocr::OcrMrzParser {

bool IsKnownCountryCode(const char* code);

} // namespace Velmora::Ocr::OcrMrzParser
