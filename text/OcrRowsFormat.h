// Multi-row formats: groups of up to 5 row formats with the empty lines between them, as the
// rows settings hold them and the rows reader follows them.
#pragma once

#include <cstdint>

namespace Velmora::Platform {
class File;
}

namespace Velmora::Ocr {

// One multi-row format and the rows reader's state while it follows it.
struct OcrRowGroup
{
    static constexpr int32_t kMaxRows = 5;
    static constexpr int32_t kRowTextSize = 151;  // 150 characters and the terminator

    struct Candidate
    {
        char text[kRowTextSize] = {};
        int32_t gap = -1;
    };

    char rowFormats[kMaxRows][kRowTextSize] = {};  // top row first
    int32_t rowCount = 0;
    uint8_t gapAfter[kMaxRows] = {};          // empty text lines between row i and row i + 1
    uint8_t anchorCandidates[kMaxRows] = {};  // row i may be the first row found
    uint8_t matched[kMaxRows] = {};
    uint8_t pendingAbove[kMaxRows] = {};
    uint8_t pendingBelow[kMaxRows] = {};
    uint8_t hits[kMaxRows] = {};
    int32_t found = 0;
    Candidate above;
    Candidate below;

    // Empties the row formats and the reading state.
    void Clear();
};

// The row formats of the rows settings: up to 4 groups, of which only the row formats, the row
// count and the gaps after are used.
class OcrRowsFormat
{
public:
    static constexpr int32_t kMaxGroups = 4;
    static constexpr int32_t kTitleSize = 101;

    // One row handed to AddGroup: its format text and the extra empty lines after it.
    struct Row
    {
        const char* text;
        int32_t length;
        int32_t extraBreaks;
    };

    int32_t AddGroup(const Row* rows, int32_t count);
    void Reset();
    void ClearRows();

    int32_t WriteFile(const char* folder, const char* fileName, const char* rootName) const;
    int32_t WriteXml(Platform::File& file, const char* rootName) const;

    OcrRowGroup groups[kMaxGroups];
    int32_t groupCount = 0;
    char title[kTitleSize] = {};
};

} // namespace Velmora::Ocr
