/*
 * Checks how a matrix pattern feature fills its reference glyphs from a text or XML font, how it
 * picks its limit for the character "7", and how it samples a row. The helpers put a header in
 * front of glyph lines, and the tests read the feature's fields directly, since a failed load can
 * still leave records behind. The file test writes its fonts into the working directory and loads
 * them from there. The row test needs a living Canvas, because sampling reads the image published
 * as current.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "recognition/OcrMatrixPatternFeature.h"
#include "unit/recognition/MatrixFontBuilder.h"

using namespace Velmora::Ocr;

namespace {

// The header of a text-form font of w x h cells and n records.
std::string Header(int32_t n, int32_t w = 8, int32_t h = 2, const std::string& end = "\n")
{
    // The default 8 x 2 grid has 16 cells, so a matching glyph line holds two bytes such as
    // "8001". The count n is written as given, which lets a case announce more or fewer records
    // than follow.
    return "type:font_knn_matrix" + end + "title:Seed" + end + "char_count:" + std::to_string(n) + end +
           "value_max:1" + end + "width:" + std::to_string(w) + end + "height:" + std::to_string(h) + end;
}

int32_t LoadText(OcrMatrixPatternFeature& f, const std::string& text)
{
    return f.LoadFromMemory(text.data(), static_cast<int32_t>(text.size()));
}

std::string Glyphs(int32_t n, const std::string& end = "\n")
{
    std::string s;
    // The letters wrap after "Z", so record 26 is "A" again. The case of 100 records therefore
    // also needs repeated characters to be kept as separate records.
    for (int32_t i = 0; i < n; ++i)
        s += std::string(1, static_cast<char>('A' + i % 26)) + ":8001" + end;
    return s;
}

std::unique_ptr<OcrMatrixPatternFeature> NewFeature()
{
    return std::make_unique<OcrMatrixPatternFeature>();
}

}  // namespace

TEST(MatrixFeature, TextFormCases)
{
    const std::string longTitle(199, 't');
    const struct {
        const char* name;
        std::string text;
        int32_t status;
        // The count is compared after failures too. It comes from char_count, not from the lines
        // read: a header for 3 with two glyph lines fails but leaves 3, while a refused count of
        // 101 leaves 0.
        int32_t count;
    } cases[] = {
        {"LF lines", Header(2) + Glyphs(2), 0, 2},
        {"CR LF lines", Header(2, 8, 2, "\r\n") + Glyphs(2, "\r\n"), 0, 2},
        {"100 records", Header(100) + Glyphs(100), 0, 100},
        {"char_count 101", Header(101) + Glyphs(101), 1, 0},
        {"more lines than char_count", Header(2) + Glyphs(3), 1, 2},
        {"fewer lines", Header(3) + Glyphs(2), 1, 3},
        {"no record", Header(0), 1, 0},
        {"a line before width is ignored",
         "type:font_knn_matrix\nchar_count:1\nvalue_max:1\nX:8001\nwidth:8\nheight:2\nA:8001\n", 0, 1},
        {"a space after the colon reads as 0", "type:font_knn_matrix\nchar_count:1\nvalue_max:1\nwidth: 8\nheight:2\nA:8001\n", 1, 1},
        {"width 1", Header(1, 1, 2) + Glyphs(1), 1, 1},
        {"width 255", Header(1, 255, 6) + "A:00\n", 0, 1},
        {"width 256", Header(1, 256, 2) + Glyphs(1), 1, 1},
        {"1600 cells", Header(1, 40, 40) + Glyphs(1), 1, 1},
        {"more cells than the glyph", Header(1, 8, 2) + "A:800180\n", 1, 1},
        {"an empty line ends the reading", Header(2) + "A:8001\n\nB:8001\n", 1, 2},
        {"a line of 500 characters ends it", Header(2) + "A:8001\nB:" + std::string(498, '0') + "\n", 1, 2},
        {"title of 199 characters", Header(1) + "title:" + longTitle + "\n" + Glyphs(1), 0, 1},
    };
    for (const auto& c : cases) {
        // A fresh feature for each case keeps the records of one case from hiding a wrong count in
        // the next.
        auto f = NewFeature();
        EXPECT_EQ(LoadText(*f, c.text), c.status) << c.name;
        EXPECT_EQ(f->set.GetCount(), c.count) << c.name;
    }
}

TEST(MatrixFeature, TextFormRecordsAndHeader)
{
    auto f = NewFeature();
    const std::string text = Header(2) + "date:2026-12-26\nnotes:a note\nAB:8001\n7:FF00\nABC:0000\n";
    EXPECT_EQ(LoadText(*f, text), 1);  // three records for a count of 2
    EXPECT_STREQ(f->GetTitle(), "Seed");
    EXPECT_STREQ(f->date, "2026-12-26");
    EXPECT_STREQ(f->GetNotes(), "a note");
    // The third line went to record 0 and, its text being longer than 2, left "AB" in place.
    const OcrMatrixPattern& g0 = f->set.glyphs[0];
    EXPECT_STREQ(g0.text, "AB");
    EXPECT_EQ(g0.length, 1);
    EXPECT_EQ(g0.cells[0], 0);
    EXPECT_EQ(f->set.glyphs[1].text[0], '7');
    EXPECT_EQ(f->set.glyphs[1].cells[0], 0xFF);
    // FF00 sets 8 of the 16 cells, which is a density of 50 percent.
    EXPECT_EQ(f->set.glyphs[1].density, 50);

    // A title of 200 characters is not stored; a first line of 500 characters makes the text XML.
    auto g = NewFeature();
    // An overlong title is no error: the status stays 0 and the title from the header remains.
    EXPECT_EQ(LoadText(*g, Header(1) + "title:" + std::string(200, 't') + "\n" + Glyphs(1)), 0);
    EXPECT_STREQ(g->GetTitle(), "Seed");
    // The 20 characters of the type line and 480 spaces make exactly 500.
    EXPECT_EQ(LoadText(*g, "type:font_knn_matrix" + std::string(480, ' ') + "\n" + Glyphs(1)), 1);
}

TEST(MatrixFeature, FilesInBothFormsAndTheirLines)
{
    // The empty line stands between header and glyphs; in a text read from memory an empty line
    // ends the reading instead.
    std::ofstream("mf_text_font.txt", std::ios::binary) << Header(2, 8, 2, "\r\n") << "\r\n" << Glyphs(2, "\r\n");
    std::ofstream("mf_xml_font.xml", std::ios::binary)
        << "<Font><Title>X font</Title><Date>d</Date><Notes>n</Notes><Character><Char>1</Char><Matrix>"
           "<ValueMax>1</ValueMax><Width>8</Width><Height>2</Height><FeatureByte>80,01</FeatureByte></Matrix>"
           "</Character></Font>";
    // A line of 600 characters is read as two pieces, the second of them an ignored line.
    std::ofstream("mf_long_line.txt", std::ios::binary) << Header(1) << "notes:" << std::string(594, 'n') << "\n"
                                                      << Glyphs(1);
    // One feature takes all the loads in turn, so the count going from 2 to 1 also shows that a
    // load replaces the records before it.
    auto f = NewFeature();
    EXPECT_EQ(f->Load("mf_text_font.txt"), 0);  // the empty line is skipped in a file
    EXPECT_EQ(f->set.GetCount(), 2);
    EXPECT_EQ(f->Load("mf_xml_font.xml"), 0);
    EXPECT_STREQ(f->GetTitle(), "X font");
    EXPECT_EQ(f->set.GetCount(), 1);
    // The bytes 80 and 01 are read with the highest bit first, which sets the first and the last
    // of the 16 cells.
    EXPECT_EQ(f->set.glyphs[0].CellAt(0), 1);
    EXPECT_EQ(f->set.glyphs[0].CellAt(15), 1);
    EXPECT_EQ(f->Load("mf_long_line.txt"), 0);
    EXPECT_EQ(f->Load("mf_no_such_font.txt"), 1);
}

TEST(MatrixFeature, CharCheckForSevenOnly)
{
    auto f = NewFeature();
    EXPECT_EQ(f->ArmLimit(), 500);
    OcrCharCheck checks[3];
    MakeCharCode(checks[0].character, "1", 1);  // another character
    // The limits 300 and 350 differ from both 450 and the default 500, so a check taken by mistake
    // would show in the result.
    checks[0].slots[0] = {1, 0, 300};
    MakeCharCode(checks[1].character, "7", 1);
    checks[1].kind = 1;  // another kind
    checks[1].slots[0] = {1, 0, 350};
    f->SetCharCheck(checks, 2);
    EXPECT_EQ(f->ArmLimit(), 500);
    MakeCharCode(checks[2].character, "7", 1);
    checks[2].slots[0] = {1, 0, 450};
    // The fitting check stands last, so the search has to pass over the two that do not apply.
    f->SetCharCheck(checks, 3);
    EXPECT_EQ(f->ArmLimit(), 450);
    EXPECT_EQ(f->check.slots[0].value2, 450);
    checks[2].slots[0].enabled = 0;
    // A disabled check brings back the default of 500; the 450 taken before must not linger.
    f->SetCharCheck(checks, 3);
    EXPECT_EQ(f->ArmLimit(), 500);
}

TEST(MatrixFeature, ExtractRowNeedsAFinderAndFitsTheTables)
{
    auto f = NewFeature();
    EXPECT_EQ(f->ExtractRow(), 1);
    vmrtest::Canvas canvas(300, 100);
    vmrtest::RowFinder finder(canvas.DrawRow("12", vmrtest::SegmentShapeOf, 20, 20, 20, 40, 10));
    f->finder = &finder;
    EXPECT_EQ(f->ExtractRow(), 0);
    EXPECT_EQ(f->GetCharCount(), 2);
    // One quad more than the 50 the tables hold. The failure must also clear the 2 characters of
    // the row before, so that no stale row can be read.
    finder.quads.assign(51, finder.quads[0]);
    EXPECT_EQ(f->ExtractRow(), 1);
    EXPECT_EQ(f->GetCharCount(), 0);
    EXPECT_EQ(f->set.GetCount(), 0);
}
