// The one object through which a read machine-readable zone is parsed, judged and written out.
#pragma once

#include <cstdint>

#include "text/TravelDocument.h"

namespace Velmora::Menu {
struct OcrMrzSetting;
}

namespace Velmora::Ocr::OcrMrzParser {

// Output modes of WriteResult.
enum MrzOutputMode : int32_t {
    kMrzOutputLines = 0,
    kMrzOutputCsv = 1,
    kMrzOutputXml = 2,
};

// Room the answer needs for any result in any mode (the XML element of the largest layout, every
// character escaped, fits with margin).
constexpr int32_t kMrzResultCapacity = 1024;

class Parser
{
public:
    Parser() = default;
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    void Configure(const Menu::OcrMrzSetting& settings);
    int32_t TryParse(const char* const* lines, int32_t lineCount);
    bool IsValid() const;
    int32_t WriteResult(char* destination, int32_t size) const;

    const ITravelDocument* Current() const { return current_; }
    int32_t OutputMode() const { return outputMode_; }

private:
    Passport passport_;
    TravelDocument1 td1_;
    TravelDocument2 td2_;
    ITravelDocument* current_ = nullptr;
    int32_t outputMode_ = kMrzOutputLines;
};

} // namespace Velmora::Ocr::OcrMrzParser
