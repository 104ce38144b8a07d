// The rows that the multi-row reader collects in one decode, kept in the order of their keys.
#pragma once

#include <cstdint>

#include "geometry/Point.h"
#include "geometry/Quad.h"

namespace Velmora::Ocr {
class OcrDecoder;
}

namespace Velmora::Menu {

class OcrRowsResult
{
public:
    static constexpr int32_t kMaxRows = 9;
    static constexpr int32_t kTextSize = 51;
    static constexpr int32_t kMaxChars = 50;

    // What a decoder read for one row: its answer text, its corners (top-left, top-right,
    // bottom-right, bottom-left) and its characters.
    struct Row
    {
        const char* text = nullptr;
        int32_t length = 0;
        Ocr::Point corners[4] = {};
        int32_t charCount = 0;
        const Ocr::Quad* charQuads = nullptr;   // charCount quads
        const uint8_t* charFlags = nullptr;     // charCount flags
    };

    OcrRowsResult();

    int32_t AddRow(const Row& row, int32_t key);
    // The row a decoder has just read (its text, corners, character quads and flags).
    int32_t AddRow(const Ocr::OcrDecoder& decoder, int32_t key);

    char rowTexts[kMaxRows][kTextSize];
    Ocr::Quad charQuads[kMaxRows][kMaxChars];
    Ocr::Quad rowQuads[kMaxChars];          // only the first kMaxRows are used
    uint8_t charFlags[kMaxRows][kMaxChars];
    int32_t charCounts[kMaxRows];
    int32_t keys[kMaxRows];
    int32_t order[kMaxRows];                // order[k]: the row with the k-th smallest key
    int32_t rowCount = 0;
};

} // namespace Velmora::Menu
