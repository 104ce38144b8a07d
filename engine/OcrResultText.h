// The outcome of the last decode: the read rows as one text with their quads, the optional answer
// header, and the composed Result block. The exports read the answer only through Length and
// CharAt, which choose between the plain text (with or without the header) and the block.
#pragma once

#include <cstdint>

#include "base/OcrStopwatch.h"
#include "geometry/Quad.h"
#include "text/MrzParser.h"

namespace Velmora {
class Decoder;
}
namespace Velmora::Menu {
class OcrRowsResult;
}

namespace Velmora::Ocr {

class OcrDecoder;

// The answer header "[TK1.20.20:<ms>ms:<decoder name>]" that may open a plain answer.
class OutputHeader {
public:
    static constexpr int32_t kTextSize = 31;  // 30 characters and the terminator
    static constexpr int32_t kTimeSize = 21;

    OutputHeader();

    void Format();
    void StartTimer();
    void StopTimer();
    int32_t Length() const;
    char CharAt(int32_t index) const;

    const Decoder* decoder = nullptr;
    const char* major;
    const char* minor;
    const char* revision;
    char text[kTextSize] = {};
    OcrStopwatch timer{nullptr};
    char timeText[kTimeSize] = {};
};

class OcrResultText {
public:
    static constexpr int32_t kMaxRows = 5;
    static constexpr int32_t kRowsRoom = 255;  // characters of the joined rows
    // The rows text also holds the MRZ output, whose travel-document element needs this room.
    static constexpr int32_t kTextSize = OcrMrzParser::kMrzResultCapacity;
    // The Result block's fixed text; each data character takes at most 5 escaped characters.
    static constexpr int32_t kBlockFixedLength = 142;
    static constexpr int32_t kAnswerSize = kBlockFixedLength + 5 * (kTextSize - 1) + 1;

    OcrResultText();

    void Clear();
    int32_t AddRow(const Quad& quad, bool forward, const char* rowText, int32_t n);
    int32_t SetRows(const Menu::OcrRowsResult& rows, bool forward);
    int32_t SetTravelDocument(const OcrMrzParser::Parser& parser, const Menu::OcrRowsResult& rows, bool forward);
    Quad GetRowQuad(int32_t index) const;
    int32_t Length() const;
    char CharAt(int32_t index) const;
    void ClearAnswer();

    int32_t length = 0;
    char text[kTextSize] = {};
    Quad rows[kMaxRows] = {};
    int32_t rowCount = 0;
    bool direction = true;
    int32_t marginX = 0;
    int32_t marginY = 0;
    OutputHeader header;
    const Decoder* answerDecoder = nullptr;
    char answer[kAnswerSize] = {};
    int32_t answerLength = 0;
    bool answerXml = false;
    bool xml = false;
    bool withHeader = false;
    bool withDebugLog = false;
};

// Composes the Result block of the last read into result.answer (the rows text as its data).
int32_t ComposeAnswer(OcrResultText& result, const OcrDecoder& decoder);
// The same with the read's status given: OK or NG, and how far it came (the decoder's level).
int32_t ComposeAnswer(OcrResultText& result, bool ok, int32_t level);
int32_t AppendProcessElement(char* answer, int32_t size, const char* id, const char* value);
int32_t AppendCrLf(char* answer, int32_t size);

}  // namespace Velmora::Ocr
