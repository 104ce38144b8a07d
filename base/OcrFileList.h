// The folder and the font, format and rows-format files named by one OCR list file.
#pragma once

#include <cstdint>

namespace Velmora::Ocr {

class OcrFileList {
public:
    static constexpr int32_t kFieldSize = 256;

    OcrFileList() = default;

    int32_t Read(const char* folder, const char* listName);

    char folder[kFieldSize] = {};
    char fontFile[kFieldSize] = {};
    char fontTag[kFieldSize] = {};
    char formatFile[kFieldSize] = {};
    char formatTag[kFieldSize] = {};
    char rowsFormatFile[kFieldSize] = {};
    char rowsFormatTag[kFieldSize] = {};
};

}  // namespace Velmora::Ocr
