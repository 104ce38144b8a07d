/*
 * Saves and loads OcrFormatSet as XML and judges the outcome on raw file bytes and on the state of
 * the set afterwards. Tests either let SaveXml produce a file and compare it byte for byte, or
 * write a hand-made file and give it to LoadXml. Both calls answer 0 for success and 1 for
 * failure, and a failed load must leave the formats already held as they were. The files go into
 * the current directory under fixed names and stay there, so these tests need a writable working
 * directory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "text/OcrFormatSet.h"
#include "platform/File.h"

using namespace Velmora::Ocr;

namespace {

// Expected at the head of a written file down to the CR LF, so a change of the writer's
// declaration must be made here too. Standing alone, it also serves as the input without a root
// element.
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"shift_jis\" standalone=\"yes\"?>\r\n";

// Binary mode keeps CR LF as two bytes on Windows too, which the byte comparisons need. A file
// that can't be opened gives an empty string, so a later find ends in npos instead of an
// exception.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncation matters because bad.xml is rewritten for each case, the empty one included. The
// stream is closed on return, so the LoadXml that follows sees all the bytes.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The title is copied without a length check, so callers pass at most 100 characters. It is set
// before Clear, and the tests rely on Clear leaving it in place. A failing ASSERT_EQ returns from
// this helper only; the calling test runs on.
void Fill(OcrFormatSet& set, const char* title, std::initializer_list<const char*> formats)
{
    std::strcpy(set.title, title);
    set.Clear();
    for (const char* f : formats)
        ASSERT_EQ(set.AddFormat(f, static_cast<int32_t>(std::strlen(f))), 0) << f;
}

std::string FormatFile(const std::string& body)
{
    return std::string(kDeclaration) + "<Formats>\r\n" + body + "</Formats>\r\n";
}

// Row lengths run 1, 2, 3, 4, 5 and start again, so with n = 20 each text occurs four times. The
// tests expect 20 formats from that, which means duplicates are kept and counted.
std::string Formats(int n)
{
    std::string body = "<Title>t</Title>\r\n";
    for (int i = 0; i < n; ++i)
        body += "<Format><Row>" + std::string(static_cast<size_t>(i % 5 + 1), 'd') + "</Row></Format>\r\n";
    return FormatFile(body);
}

} // namespace

TEST(FormatFile, WritesTheExactBytes)
{
    OcrFormatSet set;
    Fill(set, "Serial numbers", {"dddd20dddd", "lldrdd2Edd"});
    // An empty folder name means the current directory; the null folder used further down does the
    // same.
    ASSERT_EQ(set.SaveXml("", "written.xml", "GenericFormat"), 0);
    const std::string expected = std::string(kDeclaration)
                                 + "<GenericFormat>\r\n"
                                   "<Title>Serial numbers</Title>\r\n"
                                   "<Format><Row>dddd20dddd</Row></Format>\r\n"
                                   "<Format><Row>lldrdd2Edd</Row></Format>\r\n"
                                   "</GenericFormat>\r\n";
    EXPECT_EQ(ReadBytes("written.xml"), expected);

    // An empty set still writes its frame.
    OcrFormatSet empty;
    ASSERT_EQ(empty.SaveXml(nullptr, "empty.xml", "R"), 0);
    EXPECT_EQ(ReadBytes("empty.xml"), std::string(kDeclaration) + "<R>\r\n<Title></Title>\r\n</R>\r\n");
}

TEST(FormatFile, RoundTripThroughAFolder)
{
    // SaveXml doesn't create folders, as the no-such-folder cases show, so the folder has to exist
    // first.
    std::filesystem::create_directories("folder");
    OcrFormatSet set;
    Fill(set, "Round trip", {"dddd", "ddd2Dlll", "g0Aa", "20dd2E", "dddrlll"});
    ASSERT_EQ(set.SaveXml("folder", "round.xml", "Root"), 0);
    EXPECT_TRUE(std::filesystem::exists("folder/round.xml"));

    OcrFormatSet back;
    ASSERT_EQ(back.LoadXml("folder", "round.xml"), 0);
    EXPECT_STREQ(back.title, "Round trip");
    ASSERT_EQ(back.count, set.count);
    for (int32_t k = 0; k < set.count; ++k) {
        EXPECT_STREQ(back.formats[k].source, set.formats[k].source);
        // The file holds only the title and the row texts. Equal position counts therefore show
        // that loading parsed each text again.
        EXPECT_EQ(back.formats[k].positions, set.formats[k].positions);
    }
}

TEST(FormatFile, TitleIsEscaped)
{
    OcrFormatSet set;
    Fill(set, "a<b & c>d\r\n", {"dd"});
    ASSERT_EQ(set.SaveXml("", "escaped.xml", "Root"), 0);
    const std::string bytes = ReadBytes("escaped.xml");
    // The carriage return is written as an entity because an XML reader turns a literal CR LF into
    // a single LF, which would lose it. The line feed survives as it is.
    EXPECT_NE(bytes.find("<Title>a&lt;b &amp; c&gt;d&#13;\n</Title>\r\n"), std::string::npos);
    OcrFormatSet back;
    ASSERT_EQ(back.LoadXml("", "escaped.xml"), 0);
    EXPECT_STREQ(back.title, "a<b & c>d\r\n");
    EXPECT_EQ(back.count, 1);

    // The longest title, every character escaped, still fits its line.
    std::memset(set.title, '&', 100);
    // Each & becomes the five characters of "&amp;", so the title line takes 500 characters plus
    // 17 for its tags and line end.
    set.title[100] = '\0';
    ASSERT_EQ(set.SaveXml("", "escaped.xml", "Root"), 0);
    ASSERT_EQ(back.LoadXml("", "escaped.xml"), 0);
    EXPECT_EQ(std::string(back.title), std::string(100, '&'));
}

TEST(FormatFile, ReadsRowsAndSkipsFormatsThatDoNotParse)
{
    OcrFormatSet set;
    ASSERT_EQ(set.LoadXml(VMR_FIXTURES_DIR "/text", "format_rows.xml"), 0);
    EXPECT_STREQ(set.title, "Lot numbers");
    ASSERT_EQ(set.count, 3);
    EXPECT_STREQ(set.formats[0].source, "dddrlll");
    // The row break r takes a position of its own: 3 + 1 + 3 makes 7.
    EXPECT_EQ(set.formats[0].positions, 7);
    EXPECT_EQ(set.formats[0].rows, 2);
    EXPECT_STREQ(set.formats[1].source, "dddd2Ddd");
    EXPECT_STREQ(set.formats[2].source, "g01a");

    // Written back, the two rows become one Row holding the row break.
    ASSERT_EQ(set.SaveXml("", "rows.xml", "GenericFormat"), 0);
    EXPECT_NE(ReadBytes("rows.xml").find("<Format><Row>dddrlll</Row></Format>\r\n"), std::string::npos);
}

TEST(FormatFile, ReadsWithoutTitleOrByteOrderMark)
{
    WriteBytes("notitle.xml", "<A><Format><Row>dd</Row></Format></A>");
    OcrFormatSet set;
    // A leftover title shows whether loading resets it: a file without Title must give an empty
    // one and not keep "old".
    std::strcpy(set.title, "old");
    ASSERT_EQ(set.LoadXml(nullptr, "notitle.xml"), 0);
    EXPECT_STREQ(set.title, "");
    EXPECT_EQ(set.count, 1);

    WriteBytes("bom.xml", "\xEF\xBB\xBF" + Formats(2));
    ASSERT_EQ(set.LoadXml("", "bom.xml"), 0);
    // The set still held one format from the previous load. The count is 2 and not 3, so loading
    // replaces and doesn't append.
    EXPECT_EQ(set.count, 2);
}

TEST(FormatFile, ReadFailuresKeepTheFormats)
{
    // One character over the limit of 100. The format after it is valid, so the title alone must
    // make the load fail.
    std::string longTitle = FormatFile("<Title>" + std::string(101, 'T') + "</Title>\r\n"
                                       "<Format><Row>d</Row></Format>\r\n");
    // Neither row is too long by itself. Joining them adds a row break between, 50 + 1 + 50 = 101,
    // one more than allowed.
    std::string longJoin = FormatFile("<Title>t</Title>\r\n<Format><Row>" + std::string(50, 'd')
                                      + "</Row><Row>" + std::string(50, 'd') + "</Row></Format>\r\n");
    std::string longRow = FormatFile("<Title>t</Title>\r\n<Format><Row>" + std::string(101, 'd')
                                     + "</Row></Format>\r\n");
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"21 formats", Formats(21)},
        {"title of 101 characters", longTitle},
        {"joined rows of 101 characters", longJoin},
        {"row of 101 characters", longRow},
        {"not XML", "this is not xml <"},
        {"no root element", std::string(kDeclaration)},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes("bad.xml", c.bytes);
        OcrFormatSet set;
        Fill(set, "kept", {"dd", "ll"});
        // With 21 formats the file is good up to its last entry, so the old two survive only if
        // nothing is replaced before the whole file has been accepted.
        EXPECT_EQ(set.LoadXml("", "bad.xml"), 1);
        EXPECT_EQ(set.count, 2);
        EXPECT_STREQ(set.formats[1].source, "ll");
    }
    OcrFormatSet set;
    EXPECT_EQ(set.LoadXml("", "missing.xml"), 1);
    // The loop has left bad.xml in the current directory, so a loader that dropped the folder name
    // would open that file instead.
    EXPECT_EQ(set.LoadXml("no-such-folder", "bad.xml"), 1);
}

TEST(FormatFile, TwentyFormatsLoad)
{
    WriteBytes("twenty.xml", Formats(20));
    OcrFormatSet set;
    ASSERT_EQ(set.LoadXml("", "twenty.xml"), 0);
    EXPECT_EQ(set.count, 20);
    // 100 characters joined are the most a format of a file may have.
    std::string spaces;
    // The second row is 25 pairs of "20", which is 50 characters. With the first row and the row
    // break that gives 49 + 1 + 50 = 100.
    for (int i = 0; i < 25; ++i)
        spaces += "20";
    WriteBytes("hundred.xml", FormatFile("<Format><Row>" + std::string(49, 'd') + "</Row><Row>" + spaces
                                         + "</Row></Format>\r\n"));
    ASSERT_EQ(set.LoadXml("", "hundred.xml"), 0);
    ASSERT_EQ(set.count, 1);
    EXPECT_EQ(std::strlen(set.formats[0].source), 100u);
}

TEST(FormatFile, WriteFailures)
{
    OcrFormatSet set;
    Fill(set, "t", {"dd"});
    EXPECT_EQ(set.SaveXml("", std::string(256, 'n').c_str(), "Root"), 1);
    EXPECT_EQ(set.SaveXml("no-such-folder", "x.xml", "Root"), 1);
    // A file name is required, unlike the folder, which may be null.
    EXPECT_EQ(set.SaveXml("", nullptr, "Root"), 1);
    EXPECT_EQ(set.SaveXml(std::string(300, 'f').c_str(), std::string(300, 'n').c_str(), "Root"), 1);

    // The message goes to standard output, so capturing has to start before the call. The text is
    // compared word for word, and rewording it in the writer breaks this test.
    testing::internal::CaptureStdout();
    EXPECT_EQ(set.SaveXml("", "header.xml", std::string(250, 'R').c_str()), 1);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("ERROR : Writing the format header is not succeeded."), std::string::npos);

    // This file object was never opened; writing to it must answer 1, just as a null pointer does.
    Velmora::Platform::File closed;
    EXPECT_EQ(WriteXmlText(&closed, "x", 1), 1);
    EXPECT_EQ(WriteXmlText(nullptr, "x", 1), 1);
}

#if !defined(_WIN32)
// A full disk often shows only when the buffered file is closed: the writers must report it.
TEST(FormatFile, AFullDiskAtCloseIsAFailure)
{
    OcrFormatSet set;
    ASSERT_EQ(set.AddFormat("dddd", 4), 0);
    // On Linux, /dev/full can be opened but refuses written data for lack of space. The folder and
    // name are joined to reach it.
    EXPECT_EQ(set.SaveXml("/dev", "full", "GenericFormat"), 1);
}
#endif
