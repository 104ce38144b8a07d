#include "engine/OcrResultText.h"

#include "base/BoundedText.h"
#include "base/SoftwareIdentity.h"
#include "base/XmlWriter.h"
#include "decoders/Decoder.h"
#include "settings/OcrRowsResult.h"

namespace Velmora::Ocr {

namespace {

constexpr Quad kEmptyQuad = {0, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}};

// Appends count characters of text, '&', '<' and '>' as entities. 1 when any piece does not fit
// (what was appended stays, terminated).
int32_t AppendEscaped(char* destination, int32_t size, const char* text, int32_t count)
{
    int32_t at = TextLength(destination);
    for (int32_t i = 0; i < count; ++i) {
        const char c = text[i];
        const char* piece = c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : nullptr;
        const int32_t n = piece != nullptr ? TextLength(piece) : 1;
        if (size - at < n + 1) {
            return 1;
        }
        if (piece != nullptr) {
            for (int32_t k = 0; k < n; ++k) {
                destination[at + k] = piece[k];
            }
        } else {
            destination[at] = c;
        }
        at += n;
        destination[at] = '\0';
    }
    return 0;
}

}  // namespace

/*
 * OutputHeader: no decoder, the built-in version numbers, an unlabelled stopwatch reporting in
 * "ms:", and the formatted header text.
 */
OutputHeader::OutputHeader() : major(kVersionMajor), minor(kVersionMinor), revision(kVersionRevision)
{
    timer.InitUnlabelled();
    Format();
}

/*
 * OutputHeader::Format: the text "[TK<major>.<minor>.<revision>:", or empty when it does not fit
 * its 30 characters.
 */
void OutputHeader::Format()
{
    text[0] = '\0';
    const char* pieces[] = {"[TK", major, ".", minor, ".", revision, ":"};
    for (const char* piece : pieces) {
        if (AppendText(text, kTextSize, piece) != 0) {
            text[0] = '\0';
            return;
        }
    }
}

/*
 * OutputHeader::StartTimer: clears the stopwatch when it resets on start and starts a run now.
 */
void OutputHeader::StartTimer() { timer.Start(true); }

/*
 * OutputHeader::StopTimer: ends the run (reported into the debug log) and writes its milliseconds
 * with three decimals and "ms:" into the time text, as far as they fit.
 */
void OutputHeader::StopTimer()
{
    timer.StopAndReport();
    timeText[0] = '\0';
    const int32_t n = FormatFixed(timeText, kTimeSize, (timer.last - timer.start) * 1000.0, 3);
    timeText[n] = '\0';
    (void)AppendText(timeText, kTimeSize, "ms:");
}

/*
 * OutputHeader::Length: the header text, the time text, the decoder's name and the closing "]".
 */
int32_t OutputHeader::Length() const
{
    const int32_t name = decoder != nullptr ? decoder->GetNameLength() : 0;
    return TextLength(text) + TextLength(timeText) + name + 1;
}

/*
 * OutputHeader::CharAt (i): character i of the header; 0 outside it.
 */
char OutputHeader::CharAt(int32_t index) const
{
    if (index < 0 || index >= Length()) {
        return 0;
    }
    const int32_t textLength = TextLength(text);
    if (index < textLength) {
        return text[index];
    }
    index -= textLength;
    const int32_t timeLength = TextLength(timeText);
    if (index < timeLength) {
        return timeText[index];
    }
    index -= timeLength;
    const int32_t name = decoder != nullptr ? decoder->GetNameLength() : 0;
    if (index < name) {
        return decoder->GetNameChar(index);
    }
    return ']';
}

/*
 * OcrResultText: no rows, forward, no decoder, no answer.
 */
OcrResultText::OcrResultText() { Clear(); }

/*
 * OcrResultText::Clear: no text, no rows, forward. Margins, switches and the answer stay.
 */
void OcrResultText::Clear()
{
    length = 0;
    text[0] = '\0';
    rowCount = 0;
    direction = true;
    for (Quad& q : rows) {
        q = kEmptyQuad;
    }
}

/*
 * OcrResultText::AddRow (quad, forward, text, n): appends a row of n characters and its quad
 * (whole pixels of the region of interest). 1 when rows of the other direction are held, 5 rows
 * are held, or the text does not fit the 255 characters; what was held stays.
 */
int32_t OcrResultText::AddRow(const Quad& quad, bool forward, const char* rowText, int32_t n)
{
    if (rowCount > 0 && direction != forward) {
        return 1;
    }
    if (rowCount >= kMaxRows) {
        return 1;
    }
    if (rowText == nullptr || n < 0 ||
        CopyBytes(reinterpret_cast<uint8_t*>(text + length), reinterpret_cast<const uint8_t*>(rowText), n,
                  kRowsRoom - length) != 0) {
        return 1;
    }
    rows[rowCount] = quad;
    ++rowCount;
    length += n;
    text[length] = '\0';
    direction = forward;
    return 0;
}

/*
 * OcrResultText::SetRows (rows, forward): the result becomes the reader's rows, in key order,
 * joined by ",". 1 when there is no row or they do not fit 5 rows and 255 characters.
 */
int32_t OcrResultText::SetRows(const Menu::OcrRowsResult& source, bool forward)
{
    Clear();
    if (source.rowCount <= 0) {
        return 1;
    }
    for (int32_t k = 0; k < source.rowCount; ++k) {
        const int32_t r = source.order[k];
        if (k > 0) {
            if (length >= kRowsRoom) {
                return 1;
            }
            text[length++] = ',';
            text[length] = '\0';
        }
        const char* rowText = source.rowTexts[r];
        if (AddRow(source.rowQuads[r], forward, rowText, TextLength(rowText)) != 0) {
            return 1;
        }
    }
    return 0;
}

/*
 * OcrResultText::SetTravelDocument (parser, rows, forward): the rows' quads, and as text the MRZ
 * output in the parser's mode (lines, CSV or the travel-document element). 1 when the parse is
 * not valid, the rows do not fit, or the output does not fit its room.
 */
int32_t OcrResultText::SetTravelDocument(const OcrMrzParser::Parser& parser, const Menu::OcrRowsResult& source,
                                         bool forward)
{
    Clear();
    if (!parser.IsValid()) {
        return 1;
    }
    if (SetRows(source, forward) != 0) {
        return 1;
    }
    length = 0;
    text[0] = '\0';
    if (parser.WriteResult(text, kTextSize) != 0) {
        text[0] = '\0';
        return 1;
    }
    length = TextLength(text);
    return 0;
}

/*
 * OcrResultText::GetRowQuad (i): row i's quad in whole-image pixels (the margins added).
 */
Quad OcrResultText::GetRowQuad(int32_t index) const
{
    if (index < 0 || index >= rowCount) {
        return kEmptyQuad;
    }
    Quad q = rows[index];
    for (Point& c : q.corner) {
        c = {c.x + marginX, c.y + marginY};
    }
    return q;
}

/*
 * OcrResultText::Length: the answer's length: the Result block with XML on, else the rows text
 * after the header when it is on; 0 before the first decode.
 */
int32_t OcrResultText::Length() const
{
    if (xml) {
        return answerLength;
    }
    if (answerDecoder == nullptr) {
        return 0;
    }
    if (withHeader) {
        return header.Length() + length;
    }
    return length;
}

/*
 * OcrResultText::CharAt (i): character i of the answer that Length measures.
 */
char OcrResultText::CharAt(int32_t index) const
{
    if (index < 0 || index >= Length()) {
        return 0;
    }
    if (xml) {
        return answer[index];
    }
    if (withHeader) {
        const int32_t h = header.Length();
        if (index < h) {
            return header.CharAt(index);
        }
        return text[index - h];
    }
    return text[index];
}

/*
 * OcrResultText::ClearAnswer: the empty Result block.
 */
void OcrResultText::ClearAnswer()
{
    answer[0] = '\0';
    answerLength = 0;
}

/*
 * AppendCrLf: appends CR LF; 1 when it does not fit.
 */
int32_t AppendCrLf(char* answer, int32_t size) { return AppendText(answer, size, "\r\n"); }

/*
 * AppendProcessElement (id, value): appends <Process id="id">value</Process> and CR LF; 1 when
 * any piece does not fit.
 */
int32_t AppendProcessElement(char* answer, int32_t size, const char* id, const char* value)
{
    const char* pieces[] = {"<", "Process", " ", "id=\"", id, "\">", value, "</", "Process", ">"};
    for (const char* piece : pieces) {
        if (AppendText(answer, size, piece) != 0) {
            return 1;
        }
    }
    return AppendCrLf(answer, size);
}

/*
 * ComposeAnswer (result, decoder): with the answer's XML switch on, writes the Result block of
 * the last read: its status, the rows text as data (escaped), and how far the read came. Without
 * the switch nothing is written. 1 when a piece does not fit (the answer length stays 0).
 */
int32_t ComposeAnswer(OcrResultText& result, const OcrDecoder& decoder)
{
    int32_t level = 0;
    decoder.GetStatus(level);
    return ComposeAnswer(result, decoder.IsOk(), level);
}

/*
 * ComposeAnswer (result, ok, level): the Result block with the status given: Status OK when ok,
 * Find OK above level 1, Match OK above level 3.
 */
int32_t ComposeAnswer(OcrResultText& result, bool ok, int32_t level)
{
    if (!result.answerXml) {
        return 0;
    }
    char* a = result.answer;
    constexpr int32_t size = OcrResultText::kAnswerSize;
    if (AppendText(a, size, "<Result>") != 0 || AppendCrLf(a, size) != 0 ||
        WriteXmlElement(a, size, "Status", ok ? "OK" : "NG") != 0 || AppendCrLf(a, size) != 0 ||
        WriteXmlElement(a, size, "Code", "OCR") != 0 || AppendCrLf(a, size) != 0 ||
        AppendText(a, size, "<Data>") != 0 || AppendEscaped(a, size, result.text, result.length) != 0 ||
        AppendText(a, size, "</Data>") != 0 || AppendCrLf(a, size) != 0 ||
        AppendProcessElement(a, size, "Find", level > 1 ? "OK" : "NG") != 0 ||
        AppendProcessElement(a, size, "Match", level > 3 ? "OK" : "NG") != 0 ||
        AppendText(a, size, "</Result>") != 0 || AppendCrLf(a, size) != 0) {
        result.answerLength = 0;
        return 1;
    }
    result.answerLength = TextLength(a);
    return 0;
}

}  // namespace Velmora::Ocr
