// The three written forms of a parsed machine-readable zone: its lines, one CSV line of fields,
// and a TravelDocument XML element.
#pragma once

#include <cstdint>

#include "text/ITravelDocument.h"

namespace Velmora::Ocr::OcrMrzParser {

const char* MrzKindName(int32_t kind);

int32_t AppendXmlEscaped(char* destination, int32_t size, const char* text);
int32_t WriteMrzLines(const ITravelDocument& document, char* destination, int32_t size);
int32_t WriteMrzCsv(const ITravelDocument& document, char* destination, int32_t size);
int32_t WriteMrzXml(const ITravelDocument& document, char* destination, int32_t size);

} // namespace Velmora::Ocr::OcrMrzParser
