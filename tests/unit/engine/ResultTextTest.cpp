/*
 * Checks how decoded rows become the answer a caller reads. Rows are gathered in a text buffer
 * with their quads, either one at a time, from a rows result or from a parsed travel document. The
 * answer is then read character by character, as plain text, with a header in front, or as an XML
 * block. The block has to be composed after the rows are in and before it is read, and the buffers
 * are cleared before the next one is built.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/OcrResultText.h"
#include "settings/OcrRowsResult.h"
#include "text/OcrMrzSetting.h"
#include "unit/decoders/ScriptedDecoder.h"

using namespace Velmora::Ocr;
using Velmora::Ocr::Testing::ScriptedDecoder;

namespace {

// Corners run from top left through top right and bottom right to bottom left, so corner 0 and
// corner 2 are enough to check a box.
Quad Box(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { return {0, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}; }

// Goes through Length and CharAt, so it sees the header or the block when these are switched on;
// the text field holds just the joined rows.
std::string Answer(const OcrResultText& r)
{
    std::string s;
    for (int32_t i = 0; i < r.Length(); ++i) {
        s += r.CharAt(i);
    }
    return s;
}

}  // namespace

TEST(ResultText, RowsJoinAndStayWithinTheirRoom)
{
    auto r = std::make_unique<OcrResultText>();
    EXPECT_EQ(r->Length(), 0);  // before the first decode
    ASSERT_EQ(r->AddRow(Box(0, 0, 10, 10), true, "1234", 4), 0);
    // AddRow puts no separator between rows; whoever adds them appends it and advances the length,
    // as here.
    r->text[r->length++] = ',';
    ASSERT_EQ(r->AddRow(Box(0, 20, 10, 30), true, "5678", 4), 0);
    EXPECT_EQ(std::string(r->text, static_cast<size_t>(r->length)), "1234,5678");
    EXPECT_EQ(r->rowCount, 2);
    // A row read the other way is refused.
    EXPECT_EQ(r->AddRow(Box(0, 40, 10, 50), false, "9", 1), 1);

    r->Clear();
    const std::string big(250, '7');
    ASSERT_EQ(r->AddRow(Box(0, 0, 1, 1), true, big.c_str(), 250), 0);
    // 250 + 6 = 256 characters exceed the limit of 255, and the refused row leaves length and row
    // count untouched; 250 + 5 = 255 still fits.
    EXPECT_EQ(r->AddRow(Box(0, 0, 1, 1), true, "123456", 6), 1);
    EXPECT_EQ(r->length, 250);
    EXPECT_EQ(r->rowCount, 1);
    EXPECT_EQ(r->AddRow(Box(0, 0, 1, 1), true, "12345", 5), 0);
    EXPECT_EQ(r->length, 255);
    // Two rows are in already, so three empty ones make five. The sixth is refused for its count
    // alone, as it needs no text room.
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r->AddRow(Box(0, 0, 1, 1), true, "", 0), 0);
    }
    EXPECT_EQ(r->AddRow(Box(0, 0, 1, 1), true, "", 0), 1);  // a sixth row
}

TEST(ResultText, SetRowsJoinsTheReadersRowsInKeyOrder)
{
    auto rows = std::make_unique<Velmora::Menu::OcrRowsResult>();
    auto r = std::make_unique<OcrResultText>();
    // A result without rows is reported as a failure, not as an empty answer.
    EXPECT_EQ(r->SetRows(*rows, true), 1);
    Velmora::Menu::OcrRowsResult::Row row;
    row.text = "5678";
    row.length = 4;
    row.corners[0] = {0, 100};
    row.corners[1] = {100, 100};
    row.corners[2] = {100, 130};
    row.corners[3] = {0, 130};
    ASSERT_EQ(rows->AddRow(row, 0), 0);
    row.text = "12";
    row.length = 2;
    // Moves the same row up from 100 to 40. The first row still reports 100 at the end, so its
    // corners were copied when it was added.
    for (auto& c : row.corners) {
        c.y -= 60;
    }
    // Key -1 sorts before key 0 although this row is added second, which gives "12,5678"; SetRows
    // supplies the comma itself.
    ASSERT_EQ(rows->AddRow(row, -1), 0);
    ASSERT_EQ(r->SetRows(*rows, true), 0);
    EXPECT_EQ(std::string(r->text, static_cast<size_t>(r->length)), "12,5678");
    EXPECT_EQ(r->rows[0].corner[0].y, 40);
    EXPECT_EQ(r->rows[1].corner[0].y, 100);
}

TEST(ResultText, RowQuadsInImagePixels)
{
    OcrResultText r;
    // Rows are given in region pixels and the margins shift them into the image: (5, 6) becomes
    // (245, 126) and (50, 60) becomes (290, 180).
    r.marginX = 240;
    r.marginY = 120;
    ASSERT_EQ(r.AddRow(Box(5, 6, 50, 60), true, "1", 1), 0);
    const Quad q = r.GetRowQuad(0);
    EXPECT_EQ(q.corner[0], (Point{245, 126}));
    EXPECT_EQ(q.corner[2], (Point{290, 180}));
}

TEST(ResultText, HeaderOpensThePlainAnswer)
{
    ScriptedDecoder d;
    d.name = "OCR_Voucher";
    auto r = std::make_unique<OcrResultText>();
    EXPECT_STREQ(r->header.text, "[TK1.20.20:");
    ASSERT_EQ(r->AddRow(Box(0, 0, 1, 1), true, "ABC", 3), 0);
    r->answerDecoder = &d;
    r->header.decoder = &d;
    // The header text exists from construction on, but stays out of the answer until withHeader is
    // set.
    EXPECT_EQ(Answer(*r), "ABC");
    r->withHeader = true;
    r->header.StartTimer();
    r->header.StopTimer();
    const std::string a = Answer(*r);
    ASSERT_EQ(a.rfind("[TK1.20.20:", 0), 0u) << a;
    EXPECT_NE(a.find("ms:OCR_Voucher]ABC"), std::string::npos) << a;
    // The opening text is 11 characters long and has dots of its own, so the search starts behind
    // it and finds the decimal point of the time. Three digits follow that point, which puts "ms:"
    // at dot + 4.
    const size_t dot = a.find('.', 11);
    ASSERT_NE(dot, std::string::npos);
    EXPECT_EQ(a.substr(dot + 4, 3), "ms:");  // three decimals
}

TEST(ResultText, ResultBlockEscapesItsDataAndReportsTheLevels)
{
    ScriptedDecoder d;
    auto r = std::make_unique<OcrResultText>();
    r->answerDecoder = &d;
    r->answerXml = true;
    r->xml = true;
    r->withHeader = true;  // the block goes without the header
    ASSERT_EQ(r->AddRow(Box(0, 0, 1, 1), true, "1234", 4), 0);
    ASSERT_EQ(ComposeAnswer(*r, d), 0);
    EXPECT_EQ(Answer(*r),
              "<Result>\r\n<Status>OK</Status>\r\n<Code>OCR</Code>\r\n<Data>1234</Data>\r\n"
              "<Process id=\"Find\">OK</Process>\r\n<Process id=\"Match\">OK</Process>\r\n</Result>\r\n");

    r->ClearAnswer();
    r->Clear();
    // At level 3 with a failed check the Find step still counts as passed, while the Match step
    // and the overall status turn to NG.
    d.level = 3;
    d.ok = false;
    ASSERT_EQ(r->AddRow(Box(0, 0, 1, 1), true, "P<A&B>", 6), 0);
    ASSERT_EQ(ComposeAnswer(*r, d), 0);
    const std::string a = Answer(*r);
    EXPECT_NE(a.find("<Status>NG</Status>"), std::string::npos);
    EXPECT_NE(a.find("<Data>P&lt;A&amp;B&gt;</Data>"), std::string::npos) << a;
    EXPECT_NE(a.find("<Process id=\"Find\">OK</Process>"), std::string::npos);
    EXPECT_NE(a.find("<Process id=\"Match\">NG</Process>"), std::string::npos);

    // The fixed text, and the largest block: the whole text room of '&'.
    r->ClearAnswer();
    r->Clear();
    // With no text the block consists of its fixed parts alone. OK and NG are equally long, so the
    // verdict does not alter this length.
    ASSERT_EQ(ComposeAnswer(*r, d), 0);
    EXPECT_EQ(r->answerLength, OcrResultText::kBlockFixedLength);
    r->ClearAnswer();
    // Filled directly because AddRow stops at 255 characters. Each ampersand grows to five
    // characters when escaped, the worst case, so the answer room must hold the fixed length plus
    // five times the text room, with one place left for the terminator.
    std::memset(r->text, '&', OcrResultText::kTextSize - 1);
    r->length = OcrResultText::kTextSize - 1;
    ASSERT_EQ(ComposeAnswer(*r, d), 0);
    EXPECT_EQ(r->answerLength, OcrResultText::kAnswerSize - 1);
}

TEST(ResultText, TravelDocumentAnswersInEveryFormWithTheRowQuads)
{
    const char* lines[2] = {"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<", "L898902C36UTO7408122F1204159ZE184226B<<<<<10"};
    auto rows = std::make_unique<Velmora::Menu::OcrRowsResult>();
    // Row k gets key k and lies at 100 * k, so the second quad can be recognised by its top at
    // 100.
    for (int32_t k = 0; k < 2; ++k) {
        Velmora::Menu::OcrRowsResult::Row row;
        row.text = lines[k];
        row.length = 44;
        row.corners[0] = {0, 100 * k};
        row.corners[1] = {400, 100 * k};
        row.corners[2] = {400, 100 * k + 30};
        row.corners[3] = {0, 100 * k + 30};
        ASSERT_EQ(rows->AddRow(row, k), 0);
    }
    for (int32_t mode : {0, 1, 2}) {
        Velmora::Menu::OcrMrzSetting settings;
        settings.outputMode = mode;
        // With both checks off, validity does not hang on the check digits or field contents of
        // the sample lines.
        settings.checkDigitCheck = false;
        settings.fieldCheck = false;
        OcrMrzParser::Parser parser;
        parser.Configure(settings);
        ASSERT_EQ(parser.TryParse(lines, 2), 0);
        ASSERT_TRUE(parser.IsValid());
        auto r = std::make_unique<OcrResultText>();
        // The parser supplies the text in its configured output mode and the rows result supplies
        // the quads, so both quads are there in all three modes.
        ASSERT_EQ(r->SetTravelDocument(parser, *rows, true), 0) << mode;
        EXPECT_EQ(r->rowCount, 2);
        EXPECT_EQ(r->rows[1].corner[0].y, 100);
        const std::string text(r->text, static_cast<size_t>(r->length));
        if (mode == 0) {
            EXPECT_EQ(text, std::string(lines[0]) + "," + lines[1]);
        } else if (mode == 2) {
            // The element is longer than a plain answer's 255 characters.
            EXPECT_GT(r->length, 255);
            EXPECT_EQ(text.rfind("<TravelDocument>", 0), 0u) << text;
            ScriptedDecoder d;
            r->answerXml = r->xml = true;
            r->answerDecoder = &d;
            ASSERT_EQ(ComposeAnswer(*r, d), 0);
            // The travel document element is itself markup, so inside the block's data it appears
            // escaped, as ordinary characters.
            EXPECT_NE(std::string(r->answer).find("<Data>&lt;TravelDocument&gt;"), std::string::npos);
        }
    }
}
