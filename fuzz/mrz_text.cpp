// Fuzzes the MRZ parser: lines split from the input at line feeds, parsed in every output mode
// and check setting, written into the result room and into short buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "text/MrzParser.h"
#include "text/OcrMrzSetting.h"

using namespace Velmora::Ocr::OcrMrzParser;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 300)
        return 0;
    const uint8_t options = data[0];
    std::vector<std::string> lines(1);
    for (size_t i = 1; i < size && lines.size() <= 4; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\0')
            lines.back() += c;
    }
    std::vector<const char*> pointers;
    for (const std::string& l : lines)
        pointers.push_back(l.c_str());

    Velmora::Menu::OcrMrzSetting settings;
    settings.checkDigitCheck = (options & 1) != 0;
    settings.fieldCheck = (options & 2) != 0;
    settings.outputMode = (options >> 2) % 4;
    Parser parser;
    parser.Configure(settings);
    if (parser.TryParse(pointers.data(), static_cast<int32_t>(pointers.size())) != 0)
        return 0;
    parser.IsValid();
    char result[kMrzResultCapacity];
    const int32_t status = parser.WriteResult(result, sizeof(result));
    // Any parsed zone in the XML form fits the result room.
    if (settings.outputMode == kMrzOutputXml && status != 0)
        std::abort();
    const int32_t shortSize = options >> 4;
    std::vector<char> small(static_cast<size_t>(shortSize) * 16 + 1);
    parser.WriteResult(small.data(), static_cast<int32_t>(small.size()));
    return 0;
}
