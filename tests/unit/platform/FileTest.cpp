#include <gtest/gtest.h>

#include <string>

#include "platform/File.h"

using Velmora::Platform::File;

namespace {

std::string ReadAllBytes(const char* path) {
    File f(path, File::Mode::Read);
    std::string bytes;
    for (int32_t c = f.ReadByte(); c >= 0; c = f.ReadByte()) bytes.push_back(static_cast<char>(c));
    return bytes;
}

void WriteBytes(const char* path, const std::string& bytes) {
    File f(path, File::Mode::Write);
    ASSERT_TRUE(f.IsOpen());
    ASSERT_TRUE(f.Write(bytes.data(), static_cast<int64_t>(bytes.size())));
}

}  // namespace

TEST(File, TextReadDropsOnlyTheCrOfCrLf) {
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb", "a\rb"},          // a lone CR stays
        {"a\r\r\nb", "a\r\nb"},    // only the CR right before LF goes
        {"end\r", "end\r"},        // CR as the last byte
        {"\n\r\n", "\n\n"},
    };
    for (const auto& c : cases) {
        WriteBytes("text.txt", c.bytes);
        File f("text.txt", File::Mode::Read);
        std::string text;
        for (int32_t ch = f.ReadTextChar(); ch >= 0; ch = f.ReadTextChar()) text.push_back(static_cast<char>(ch));
        EXPECT_EQ(text, c.text) << "bytes: " << c.bytes.size();
    }
}

TEST(File, WritesLineEndsAsCrLfAndTextVerbatim) {
    {
        File f("lines.txt", File::Mode::Write);
        ASSERT_TRUE(f.WriteText("<a>"));
        ASSERT_TRUE(f.WriteLineEnd());
        ASSERT_TRUE(f.WriteText("x\ny"));
    }
    EXPECT_EQ(ReadAllBytes("lines.txt"), std::string("<a>\r\nx\ny"));
}

TEST(File, BinaryBytesSurviveAndSeekPastEndReadsEnd) {
    std::string bytes = {'\x00', '\x1a', '\r', '\n', '\xff', 'z'};
    WriteBytes("bin.dat", bytes);
    EXPECT_EQ(ReadAllBytes("bin.dat"), bytes);

    File f("bin.dat", File::Mode::Read);
    ASSERT_TRUE(f.Seek(4));
    EXPECT_EQ(f.ReadByte(), 0xff);
    ASSERT_TRUE(f.Seek(int64_t{1} << 33));  // beyond 32 bits and beyond the end
    EXPECT_EQ(f.ReadByte(), -1);
    EXPECT_FALSE(f.Seek(-1));
}

TEST(File, ClosedFileFailsEveryOperation) {
    File missing("no-such-folder/none.txt", File::Mode::Read);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.ReadByte(), -1);
    EXPECT_EQ(missing.ReadTextChar(), -1);
    char buf[4];
    EXPECT_EQ(missing.Read(buf, 4), 0);
    EXPECT_FALSE(missing.Write("a", 1));
    EXPECT_FALSE(missing.WriteLineEnd());
    File none(nullptr, File::Mode::Write);
    EXPECT_FALSE(none.IsOpen());
}

TEST(File, MovedFileKeepsItsHandle) {
    WriteBytes("move.txt", "q");
    File a("move.txt", File::Mode::Read);
    File b(std::move(a));
    EXPECT_FALSE(a.IsOpen());
    EXPECT_EQ(b.ReadByte(), 'q');
}
