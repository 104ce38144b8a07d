/*
 * Exercises the path from XML text to parsed nodes: text is loaded from a file or from memory into
 * one shared buffer, then parsed there into an XmlDocument. Loading and parsing are separate steps
 * that report 0 or 1, and each load replaces the text of the one before. The tests fix the size
 * limits of both ways in, the nesting limit that guards the parser's recursion, and what stays
 * behind after a failure. The file header reader and the path joining that build on these steps
 * are covered as well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/FileHeader.h"
#include "base/TextFile.h"
#include "base/XmlDocument.h"
#include "platform/File.h"

using namespace Velmora;

namespace {

// Leaving the function closes the file, so the reader that follows sees all the bytes. The asserts
// end only this helper, not the test that called it.
void WriteFile(const char* path, const std::string& bytes) {
    Platform::File f(path, Platform::File::Mode::Write);
    ASSERT_TRUE(f.IsOpen());
    ASSERT_TRUE(f.Write(bytes.data(), static_cast<int64_t>(bytes.size())));
}

// A 1 can come from either step: text too long for the buffer, or text the parser refuses. Parsing
// works in the shared buffer, so read names and values of one document before the next call
// overwrites them.
int32_t ParseText(XmlDocument& doc, const std::string& text) {
    if (LoadXmlBuffer(text.data(), static_cast<int32_t>(text.size())) == 1) return 1;
    return ParseXmlBuffer(doc);
}

std::string Header(const std::string& title, const std::string& date, const std::string& notes) {
    return "<Font><Title>" + title + "</Title><Date>" + date + "</Date><Notes>" + notes + "</Notes></Font>";
}

}  // namespace

TEST(TextFile, FileSizeLimitAndCrLf) {
    // 79998 is the longest text a file may hold. One character more is reported as too long,
    // although text from memory may have 79999.
    WriteFile("fits.txt", std::string(79998, 'a'));
    EXPECT_EQ(ReadTextFile("fits.txt"), 0);
    EXPECT_EQ(std::strlen(SharedTextBuffer()), 79998u);

    WriteFile("too-long.txt", std::string(79999, 'a'));
    EXPECT_EQ(ReadTextFile("too-long.txt"), 1);
    EXPECT_EQ(std::strlen(SharedTextBuffer()), 79999u);  // stored, terminated, not to be used

    // Characters are counted after CR LF became LF.
    std::string crlf;
    // The cut at 80000 bytes leaves 26666 groups of "a\r\n" (79998 bytes) and a final "a\r". Each
    // group shrinks to two characters, 53332 in all, so the text fits although the file has more
    // bytes than the limit.
    for (int i = 0; i < 40000; ++i) crlf += "a\r\n";
    crlf.resize(79998 + 2);  // 26666 CR LF pairs plus some: more than 79998 bytes
    WriteFile("crlf.txt", crlf);
    EXPECT_EQ(ReadTextFile("crlf.txt"), 0);
    EXPECT_EQ(SharedTextBuffer()[1], '\n');

    EXPECT_EQ(ReadTextFile("missing.txt"), 1);
    EXPECT_EQ(ReadTextFile(nullptr), 1);
}

TEST(TextFile, MemoryTextLimit) {
    std::string big(80000, 'x');
    // A known text is loaded first so that the refused load can be seen to leave it alone.
    ASSERT_EQ(LoadXmlBuffer("<a/>", 4), 0);
    EXPECT_EQ(LoadXmlBuffer(big.data(), 80000), 1);
    EXPECT_STREQ(SharedTextBuffer(), "<a/>");  // unchanged by the refused text
    EXPECT_EQ(LoadXmlBuffer(big.data(), 79999), 0);
    EXPECT_EQ(std::strlen(SharedTextBuffer()), 79999u);
    EXPECT_EQ(LoadXmlBuffer(nullptr, 1), 1);
    EXPECT_EQ(LoadXmlBuffer("a", -1), 1);
    // A text that already lies inside the buffer moves correctly.
    std::strcpy(SharedTextBuffer(), "xx<b/>");
    // Source and destination overlap by two bytes here, so the load has to move the text in a way
    // that allows overlap.
    EXPECT_EQ(LoadXmlBuffer(SharedTextBuffer() + 2, 4), 0);
    EXPECT_STREQ(SharedTextBuffer(), "<b/>");
}

TEST(TextFile, JoinPath) {
    char sep[2] = {Platform::kPathSeparator, '\0'};
    char path[32];
    EXPECT_EQ(JoinPath(path, 32, "C:\\ocr", "a.xml"), 0);
    EXPECT_EQ(std::string(path), std::string("C:\\ocr") + sep + "a.xml");
    // With an empty or null folder no separator is added, as "/a.xml" would point to the root
    // directory instead of the current one.
    EXPECT_EQ(JoinPath(path, 32, "", "a.xml"), 0);
    EXPECT_STREQ(path, "a.xml");
    EXPECT_EQ(JoinPath(path, 32, nullptr, "a.xml"), 0);
    EXPECT_STREQ(path, "a.xml");
    // 6 characters of folder, 1 separator and 5 of name make 12, and the terminator needs a 13th
    // place.
    EXPECT_EQ(JoinPath(path, 13, "folder", "a.xml"), 0);   // exactly 12 characters
    EXPECT_EQ(JoinPath(path, 12, "folder", "a.xml"), 1);
    EXPECT_EQ(JoinPath(path, 32, "folder", nullptr), 1);
#if defined(_WIN32)
    EXPECT_EQ(sep[0], '\\');
#else
    EXPECT_EQ(sep[0], '/');  // a backslash would become part of the file name
#endif
}

TEST(XmlDocument, ParsesInPlaceAndRejectsBadText) {
    XmlDocument doc;
    // The declaration and the comment produce no nodes, so the first node is the root element.
    ASSERT_EQ(ParseText(doc, "<?xml version=\"1.0\"?><!-- c --><Root><A>1</A></Root>"), 0);
    ASSERT_NE(doc.first_node(), nullptr);
    EXPECT_STREQ(doc.first_node()->name(), "Root");
    EXPECT_STREQ(doc.first_node()->first_node("A")->value(), "1");

    ASSERT_EQ(ParseText(doc, "\xEF\xBB\xBF<Root><A>2</A></Root>"), 0);  // byte-order mark skipped
    EXPECT_STREQ(doc.first_node()->name(), "Root");

    // The default flags do not compare closing tag names; everything else malformed is refused.
    ASSERT_EQ(ParseText(doc, "<Root><A>1</B></Root>"), 0);
    const char* bad[] = {"<Root><A>1</A>", "<Root", "text", "<Root a=></Root>", "<<>>"};
    for (const char* text : bad) {
        EXPECT_EQ(ParseText(doc, text), 1) << text;
        // The document still held the tree of the last good text when the first bad one was
        // parsed, so a null here shows that a failed parse empties it.
        EXPECT_EQ(doc.first_node(), nullptr) << text;
    }
    // Empty text is no error but gives a document without a root, so a status of 0 does not by
    // itself mean that first_node() can be followed.
    EXPECT_EQ(ParseText(doc, ""), 0);
    EXPECT_EQ(doc.first_node(), nullptr);
}

TEST(XmlDocument, DeepNestingFailsInsteadOfExhaustingTheStack) {
    XmlDocument doc;
    std::string deep;
    // 60000 characters fit the buffer, so the text does reach the parser. It has no closing tags
    // and must be refused in any case; the point is that the call returns at all.
    for (int i = 0; i < 20000; ++i) deep += "<a>";
    EXPECT_EQ(ParseText(doc, deep), 1);
    std::string ok;
    for (int i = 0; i < kXmlMaxDepth; ++i) ok += "<a>";
    for (int i = 0; i < kXmlMaxDepth; ++i) ok += "</a>";
    EXPECT_EQ(ParseText(doc, ok), 0);
    // Siblings do not add up to depth.
    std::string wide = "<r>";
    // A counter that did not come down after "/>" or "</b>" would stand at 10001 at the end, while
    // the real depth never passes 2.
    for (int i = 0; i < 5000; ++i) wide += "<a/><b></b>";
    wide += "</r>";
    EXPECT_EQ(ParseText(doc, wide), 0);
}

TEST(XmlDocument, DepthIsCountedAsTheParserSeesTheMarkup) {
    // Each opener nests one element, with markup that a naive count of "<name", "</" and "/>"
    // would misread: a digit name, "/>" in character data or an attribute value, "</" inside a
    // comment, CDATA or processing instruction, '<' inside a name.
    struct Case {
        const char* open;
        const char* close;
    } cases[] = {
        {"<1>", "</1>"},
        {"<a>/>", "</a>"},
        {"<a b=\"/>\">", "</a>"},
        {"<a b='</'>", "</a>"},
        {"<a><!--</-->", "</a>"},
        {"<a><![CDATA[</]]>", "</a>"},
        {"<a><?p </ ?>", "</a>"},
        {"<a<b>", "</a>"},
        {"<a><!DOCTYPE x [<!-- ] </ -->]>", "</a>"},
    };
    for (const auto& c : cases) {
        // The limit itself must pass and one level more must fail, so a count that is off by one
        // in either direction shows up.
        for (int32_t depth : {kXmlMaxDepth, kXmlMaxDepth + 1, 20000}) {
            std::string text = "\xEF\xBB\xBF";
            // The caps keep openers and closers together below the 79999 characters the buffer
            // takes. They also bound kXmlMaxDepth: the longest opener has 31 characters, so above
            // a depth of about 1935 its text would be cut short and no longer balance.
            for (int32_t i = 0; i < depth && text.size() < 60000; ++i) text += c.open;
            std::string closing;
            for (int32_t i = 0; i < depth && closing.size() < 19000; ++i) closing += c.close;
            // The deepest case has no closers, so it tests that the depth is noticed while the
            // elements are still being opened.
            if (depth == 20000) closing.clear();
            XmlDocument doc;
            EXPECT_EQ(ParseText(doc, text + closing), depth > kXmlMaxDepth ? 1 : 0) << c.open << " " << depth;
        }
    }
}

TEST(XmlDocument, LargeDocumentsUseTheHeapHooks) {
    // Far more nodes than the parser's own block holds.
    std::string text = "<r>";
    while (text.size() < 79000) text += "<c>v</c>";
    text += "</r>";
    XmlDocument doc;
    ASSERT_EQ(ParseText(doc, text), 0);
    int32_t n = 0;
    for (auto* c = doc.first_node()->first_node("c"); c; c = c->next_sibling("c")) ++n;
    EXPECT_GT(n, 9000);
}

TEST(XmlDocument, CountCharacterElements) {
    XmlDocument doc;
    ASSERT_EQ(ParseText(doc, "<F><Character/><Other/><Character/><character/></F>"), 0);
    // The name is compared with its case, so "character" is not counted.
    EXPECT_EQ(CountCharacterElements(doc.first_node()), 2);
    EXPECT_EQ(CountCharacterElements(nullptr), 0);
    ASSERT_EQ(ParseText(doc, "<F><Other/></F>"), 0);
    EXPECT_EQ(CountCharacterElements(doc.first_node()), 0);
}

TEST(XmlDocument, LoadXmlFilePathLimit) {
    WriteFile("list.xml", "<R><A>x</A></R>");
    XmlDocument doc;
    EXPECT_EQ(LoadXmlFile(doc, "", "list.xml"), 0);
    EXPECT_EQ(LoadXmlFile(doc, ".", "list.xml"), 0);
    EXPECT_STREQ(doc.first_node()->first_node("A")->value(), "x");
    std::string longFolder(510, 'f');  // folder + separator + name reaches 512 characters
    EXPECT_EQ(LoadXmlFile(doc, longFolder.c_str(), "a"), 1);
    EXPECT_EQ(LoadXmlFile(doc, "", "none.xml"), 1);
}

TEST(FileHeader, FieldsAndLimits) {
    FileHeader h;
    std::string text = Header("T", "2024", "N");
    EXPECT_EQ(ReadFileHeaderFromMemory(h, text.data(), static_cast<int32_t>(text.size())), 0);
    EXPECT_STREQ(h.title, "T");
    EXPECT_STREQ(h.date, "2024");
    EXPECT_STREQ(h.notes, "N");

    // 199 characters is the longest accepted field; the next case shows 200 being refused.
    std::string t199 = Header(std::string(199, 't'), "d", "n");
    EXPECT_EQ(ReadFileHeaderFromMemory(h, t199.data(), static_cast<int32_t>(t199.size())), 0);
    EXPECT_EQ(std::strlen(h.title), 199u);

    // A new header is used because h still holds values from the reads above, which would hide
    // what this failing read did and did not fill.
    FileHeader g;
    std::string d200 = Header("new", std::string(200, 'd'), "n");
    EXPECT_EQ(ReadFileHeaderFromMemory(g, d200.data(), static_cast<int32_t>(d200.size())), 1);
    EXPECT_STREQ(g.title, "new");  // filled before the failure
    EXPECT_STREQ(g.date, "");

    struct Case {
        const char* text;
    } failing[] = {{"<Font><Title>a</Title><Date>b</Date></Font>"}, {"<Font/>"}, {""}, {"<Font><Title>"}};
    // The texts lack the notes, lack every field, have no root, and end inside an element. The
    // first three are not refused as XML, so the header reader itself has to notice what is
    // absent.
    for (const auto& c : failing) {
        FileHeader f;
        EXPECT_EQ(ReadFileHeaderFromMemory(f, c.text, static_cast<int32_t>(std::strlen(c.text))), 1) << c.text;
    }
    std::string big(80000, ' ');
    EXPECT_EQ(ReadFileHeaderFromMemory(h, big.data(), 80000), 1);

    // The root is called F here and Font above, so the reader does not depend on the root's name.
    WriteFile("header.xml", "<?xml version=\"1.0\"?>\r\n<F>\r\n<Title>A</Title>\r\n<Date>B</Date>\r\n<Notes>C</Notes>\r\n</F>\r\n");
    FileHeader fromFile;
    EXPECT_EQ(ReadFileHeader(fromFile, "header.xml"), 0);
    EXPECT_STREQ(fromFile.notes, "C");
    EXPECT_EQ(ReadFileHeader(fromFile, "none.xml"), 1);
}
