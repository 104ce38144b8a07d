/*
 * Runs the File class and the helpers IsRegularFile and RemoveFile against real files. WriteBytes
 * and ReadAllBytes go through File themselves, so a fault in it can show up in several tests at
 * once. A File closes when it goes out of scope, and the tests rely on this to have the bytes on
 * disk before they read them back. Removal is tested separately for Windows and for POSIX, where
 * links, pipes and device nodes come in.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/File.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#endif

using Velmora::Platform::File;

namespace {

// ReadByte gives 0 to 255 for data and a negative value at the end, so every byte value passes
// through. A file that did not open yields an empty string.
std::string ReadAllBytes(const char* path) {
    File f(path, File::Mode::Read);
    std::string bytes;
    for (int32_t c = f.ReadByte(); c >= 0; c = f.ReadByte()) bytes.push_back(static_cast<char>(c));
    return bytes;
}

// Returns void because ASSERT needs it; a failure ends this helper but not the calling test.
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
    // In "a\r\r\nb" the first CR is followed by another CR and stays, while the second stands
    // before LF and goes.
    for (const auto& c : cases) {
        WriteBytes("text.txt", c.bytes);
        File f("text.txt", File::Mode::Read);
        std::string text;
        for (int32_t ch = f.ReadTextChar(); ch >= 0; ch = f.ReadTextChar()) text.push_back(static_cast<char>(ch));
        // The message gives the size, since the bytes themselves hold control characters.
        EXPECT_EQ(text, c.text) << "bytes: " << c.bytes.size();
    }
}

TEST(File, WritesLineEndsAsCrLfAndTextVerbatim) {
    {
        File f("lines.txt", File::Mode::Write);
        ASSERT_TRUE(f.WriteText("<a>"));
        ASSERT_TRUE(f.WriteLineEnd());
        // Only WriteLineEnd produces CRLF; an LF inside the text is written as it is.
        ASSERT_TRUE(f.WriteText("x\ny"));
    }
    EXPECT_EQ(ReadAllBytes("lines.txt"), std::string("<a>\r\nx\ny"));
}

TEST(File, BinaryBytesSurviveAndSeekPastEndReadsEnd) {
    // Bytes that text handling tends to damage: a zero, 0x1a (end of file in Windows text mode), a
    // CRLF pair, and 0xff, which as a signed char equals -1.
    std::string bytes = {'\x00', '\x1a', '\r', '\n', '\xff', 'z'};
    WriteBytes("bin.dat", bytes);
    EXPECT_EQ(ReadAllBytes("bin.dat"), bytes);

    File f("bin.dat", File::Mode::Read);
    ASSERT_TRUE(f.Seek(4));
    EXPECT_EQ(f.ReadByte(), 0xff);
    // The low 32 bits of this offset are zero, so a truncated seek would land on the first byte
    // and read 0 instead of -1.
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
    // A null path gives a closed file, even in Write mode.
    File none(nullptr, File::Mode::Write);
    EXPECT_FALSE(none.IsOpen());
}

TEST(File, MovedFileKeepsItsHandle) {
    WriteBytes("move.txt", "q");
    File a("move.txt", File::Mode::Read);
    File b(std::move(a));
    // The handle has exactly one owner; if the source kept it as well, both destructors would
    // close it.
    EXPECT_FALSE(a.IsOpen());
    EXPECT_EQ(b.ReadByte(), 'q');
}

#if !defined(_WIN32)
namespace {

// A folder of the test's own under the system's temporary folder, removed with all it holds.
struct TempFolder {
    TempFolder() {
        // mkdtemp replaces the X characters in place, so this has to be a writable array. On
        // failure path stays empty, which the test checks first.
        char name[] = "/tmp/platform-test-XXXXXX";
        if (mkdtemp(name) != nullptr) path = name;
    }
    ~TempFolder() {
        std::error_code e;
        // The overload with an error code does not throw, as a destructor must not. The check for
        // an empty path covers a folder that was never made.
        if (!path.empty()) std::filesystem::remove_all(path, e);
    }
    std::string operator/(const char* name) const { return path + "/" + name; }
    std::string path;
};

// Uses lstat so that a dangling link still counts as present.
bool Exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

}  // namespace

TEST(File, RemoveFileRemovesOnlyARegularFile) {
    TempFolder temp;
    ASSERT_FALSE(temp.path.empty());
    const std::string plain = temp / "plain.txt";
    const std::string link = temp / "link.txt";
    const std::string dangling = temp / "dangling";
    const std::string folder = temp / "folder";
    const std::string fifo = temp / "fifo";
    const std::string node = temp / "null-node";
    WriteBytes(plain.c_str(), "x");
    ASSERT_EQ(symlink(plain.c_str(), link.c_str()), 0);
    ASSERT_EQ(symlink((temp / "none").c_str(), dangling.c_str()), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A device node only where the test may make one (root); never a system device.
    const bool madeNode = mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;

    // The plain file comes last because removing it earlier would leave the link dangling, and
    // IsRegularFile would then refuse the link.
    struct Case {
        std::string path;
        bool regular;    // IsRegularFile: links followed
        bool removable;  // RemoveFile: the name itself
    } cases[] = {
        {link, true, false},  // a link to a file is a file to read, but the link is not removed
        {dangling, false, false},
        {folder, false, false},
        {fifo, false, false},
        {temp / "missing", false, false},
        {plain, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Velmora::Platform::IsRegularFile(c.path.c_str()), c.regular) << c.path;
        const bool existed = Exists(c.path);
        EXPECT_EQ(Velmora::Platform::RemoveFile(c.path.c_str()), c.removable) << c.path;
        // A missing path is expected to stay missing, hence the state noted before the call.
        EXPECT_EQ(Exists(c.path), existed && !c.removable) << c.path;
    }
    if (madeNode) {
        EXPECT_FALSE(Velmora::Platform::IsRegularFile(node.c_str()));
        EXPECT_FALSE(Velmora::Platform::RemoveFile(node.c_str()));
        EXPECT_TRUE(Exists(node));
    }
    EXPECT_FALSE(Velmora::Platform::RemoveFile(nullptr));
    EXPECT_FALSE(Velmora::Platform::IsRegularFile(""));
}
#else
TEST(File, RemoveFileRemovesOnlyARegularFile) {
    WriteBytes("plain.txt", "x");
    EXPECT_TRUE(Velmora::Platform::IsRegularFile("plain.txt"));
    EXPECT_TRUE(Velmora::Platform::RemoveFile("plain.txt"));
    EXPECT_FALSE(Velmora::Platform::IsRegularFile("plain.txt"));
    // The folder is not removed afterwards, so a second run finds it in place.
    ASSERT_TRUE(CreateDirectoryA("folder", nullptr) != 0 || GetLastError() == ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(Velmora::Platform::IsRegularFile("folder"));
    EXPECT_FALSE(Velmora::Platform::RemoveFile("folder"));
    // NUL names the null device in any folder, not a file on disk.
    EXPECT_FALSE(Velmora::Platform::IsRegularFile("NUL"));
    EXPECT_FALSE(Velmora::Platform::RemoveFile("NUL"));
}
#endif
