/*
 * Covers the functions that build XML text piece by piece in a buffer of fixed size. A writer
 * appends to the text already present, so the buffer must hold a terminated text before the first
 * call and be emptied before it is reused. When a piece does not fit, the call returns 1 and the
 * pieces written before it stay. The last test sends such text through a file and checks the exact
 * bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/XmlWriter.h"
#include "platform/File.h"

using namespace Velmora;

TEST(XmlWriter, ElementsAppendToWhatIsThere) {
    char b[64] = "x";
    EXPECT_EQ(WriteXmlElement(b, 64, "Code", "OCR"), 0);
    EXPECT_STREQ(b, "x<Code>OCR</Code>");
    char c[64] = "";
    EXPECT_EQ(WriteXmlCount(c, 64, 0), 0);
    EXPECT_STREQ(c, "<Count>0</Count>");
    char d[64] = "";
    EXPECT_EQ(WriteXmlCount(d, 64, 4294967295u), 0);
    EXPECT_STREQ(d, "<Count>4294967295</Count>");
    char e[64] = "";
    EXPECT_EQ(WriteXmlTag(e, 64, "</", "Result"), 0);
    EXPECT_STREQ(e, "</Result>");
}

TEST(XmlWriter, FailedStepsLeaveEarlierPieces) {
    struct Case {
        int32_t size;
        const char* left;  // what stays in the buffer
    } cases[] = {
        {1, ""},                 // "<" does not fit
        {2, "<"},                // the tag does not fit
        {6, "<Code"},            // ">" does not fit
        {9, "<Code>"},           // the value does not fit
        {16, "<Code>OCR"},       // the closing tag does not fit whole
        {17, "<Code>OCR</Code>"},
    };
    for (const auto& c : cases) {
        char b[32];
        std::memset(b, '#', sizeof b);
        b[0] = '\0';
        // The whole element has 16 characters, so only the last case, with 17 places, expects
        // success.
        int32_t expected = std::strlen(c.left) == 16 ? 0 : 1;
        EXPECT_EQ(WriteXmlElement(b, c.size, "Code", "OCR"), expected) << c.size;
        // Only the start of the buffer is compared, so at size 16 parts of the closing tag may
        // follow the value.
        EXPECT_EQ(std::string(b).substr(0, std::strlen(c.left)), c.left) << c.size;
        for (int32_t i = c.size; i < 32; ++i) ASSERT_EQ(b[i], '#') << c.size;
    }
    char b[16] = "";
    EXPECT_EQ(WriteXmlCount(b, 10, 12345), 1);
    EXPECT_EQ(WriteXmlElement(b, 16, "T", nullptr), 1);
    EXPECT_EQ(WriteXmlTag(b, 16, nullptr, "T"), 1);
    EXPECT_EQ(WriteXmlTag(nullptr, 16, "<", "T"), 1);
}

TEST(XmlWriter, FileLinesAreCrLfOnEveryPlatform) {
    {
        // The inner block closes the file before it is opened again for reading.
        Platform::File f("element.xml", Platform::File::Mode::Write);
        char line[64] = "";
        ASSERT_EQ(WriteXmlTag(line, 64, "<", "Root"), 0);
        ASSERT_TRUE(f.WriteText(line));
        ASSERT_TRUE(f.WriteLineEnd());
        // Without this the element would be appended behind "<Root>" and that tag would reach the
        // file twice.
        line[0] = '\0';
        ASSERT_EQ(WriteXmlElement(line, 64, "Title", "T"), 0);
        ASSERT_TRUE(f.WriteText(line));
        ASSERT_TRUE(f.WriteLineEnd());
    }
    Platform::File f("element.xml", Platform::File::Mode::Read);
    char bytes[64] = {};
    int64_t n = f.Read(bytes, sizeof bytes);
    EXPECT_EQ(std::string(bytes, static_cast<size_t>(n)), "<Root>\r\n<Title>T</Title>\r\n");
}
