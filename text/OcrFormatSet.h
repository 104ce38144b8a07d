// A titled set of up to 20 formats: matching a read text, questions over all formats, and the XML
// format files.
#pragma once

#include <cstdint>

#include "text/OcrFormatElement.h"
#include "text/OcrGapPattern.h"

namespace Velmora::Menu {
class OcrGroupSet;
}
namespace Velmora::Platform {
class File;
}

namespace Velmora::Ocr {

class OcrFormatSet
{
public:
    static constexpr int32_t kMaxFormats = 20;
    static constexpr int32_t kTitleCapacity = 101;    // 100 characters and the terminator
    static constexpr int32_t kReadTextCapacity = 101; // a format text assembled from a file
    static constexpr int32_t kSetFull = 20;           // AddFormat's answer when no slot is free

    // Which formats matched the last text tried in each direction.
    struct MatchState
    {
        OcrFormatSet* owner = nullptr;
        uint8_t forward[kMaxFormats] = {};
        uint8_t backward[kMaxFormats] = {};
    };

    explicit OcrFormatSet(const Menu::OcrGroupSet* groups = nullptr);
    OcrFormatSet(const OcrFormatSet& other);
    OcrFormatSet& operator=(const OcrFormatSet& other);

    // Gives every element the group set its g positions refer to.
    void SetGroupSet(const Menu::OcrGroupSet* groups);

    int32_t AddFormat(const char* text, int32_t length);
    void Clear() { count = 0; }

    int32_t Match(const char* text, int32_t length, bool backward);
    int32_t MatchText(MatchState& state, const char* text, int32_t length, bool strictGaps,
                      bool backward) const;
    const OcrFormatElement* GetMatchedFormat(bool backward, int32_t n) const;
    int32_t CountMatched(bool backward) const;

    void SetGapPattern(const OcrGapPattern& pattern);
    const OcrGapPattern& GetGapPattern(bool backward) const { return backward ? reversed : measured; }
    void SetJudge(OcrFormatElement::Judge* judge);

    int32_t GetMinRowLength() const;
    int32_t GetMaxRowLength() const;
    int32_t GetMaxGapCount() const;
    bool IsNumericOnly() const;
    bool HasGapKind(int32_t kind) const;
    bool HasEdgeGapKind(int32_t kind) const;
    bool NeedsLowerCase() const;
    int32_t GetMinSegmentCount() const;

    int32_t LoadXml(const char* folder, const char* fileName);
    int32_t SaveXml(const char* folder, const char* fileName, const char* rootName) const;
    int32_t WriteXml(Platform::File& file, const char* rootName) const;

    char title[kTitleCapacity] = {};
    OcrFormatElement formats[kMaxFormats];
    MatchState matchState;
    int32_t count = 0;
    char readTexts[kMaxFormats][kReadTextCapacity] = {};
    OcrGapPattern measured;
    OcrGapPattern reversed;
    bool strict = false;
};

// Writes length bytes of the text; 0 when all were written, 1 otherwise or without an open file.
int32_t WriteXmlText(Platform::File* file, const char* text, int32_t length);

// What the library's XML files (format, row-format and group files) share: the file itself, its
// header and its footer.
int32_t CreateXmlFile(const char* folder, const char* fileName, Platform::File& file);
int32_t WriteXmlHeader(Platform::File& file, const char* rootName);
int32_t WriteXmlFooter(Platform::File& file, const char* rootName);
void PrintFormatHeaderError();

} // namespace Velmora::Ocr
