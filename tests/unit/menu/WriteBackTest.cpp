// A final "." writes the sets the string delivered back to their files.
#include <cstdio>
#include <filesystem>
#include <string>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <csignal>
#include <sys/resource.h>
#endif

#include "SettingsFixture.h"

using menutest::OcrMultiMenu;
using menutest::ReadFileBytes;
using menutest::SettingsTest;
using menutest::WriteFileBytes;

namespace {

// Files are compared byte for byte, so the CRLF belongs to the constant.
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"shift_jis\" standalone=\"yes\"?>\r\n";

// The second format has two Row elements. A rewrite joins them into the single row "dddrlll", so
// any rewrite changes the bytes and an untouched file can be told apart from a rewritten one.
const std::string kInitialFile = std::string(kDeclaration) +
                                 "<GenericFormat>\r\n<Title>Labels</Title>\r\n"
                                 "<Format><Row>dddd</Row></Format>\r\n"
                                 "<Format><Row>ddd</Row><Row>lll</Row></Format>\r\n"
                                 "</GenericFormat>\r\n";

// Gives each test a generic format file on disk and a menu whose generic record already holds its
// two formats. AttachFormatFile has to run before the command string, and again after the menu is
// replaced.
class WriteBackTest : public SettingsTest
{
protected:
    // As an initialisation that read the generic format file leaves the generic record.
    void AttachFormatFile(const char* folder, const char* name)
    {
        // Narrow names go to the C library as they are (std::filesystem would re-encode them).
        const std::string path = folder[0] ? std::string(folder) + "/" + name : std::string(name);
        if (folder[0])
            std::filesystem::create_directories(folder);
        // A temporary file left by an earlier run would spoil the later checks that none remains.
        std::remove((path + ".tmp").c_str());
        ASSERT_TRUE(WriteFileBytes(path.c_str(), kInitialFile));
        auto& generic = menu->generic;
        // A failed ASSERT leaves only this helper, not the calling test; the flag and path below
        // then stay unset.
        ASSERT_EQ(generic.formatSet.LoadXml(folder, name), 0);
        ASSERT_EQ(generic.formatSet.count, 2);
        std::strcpy(generic.fileList.folder, folder);
        std::strcpy(generic.fileList.formatFile, name);
        std::strcpy(generic.fileList.formatTag, "GenericFormat");
        generic.hasFormatFile = true;
        file = path;
    }

    // Path of the attached file, relative to the working directory; the tests append ".tmp" to get
    // the name of the temporary file.
    std::string file;
};

TEST_F(WriteBackTest, DeliveredGenericFormatsRewriteTheFormatFile)
{
    struct Case
    {
        const char* command;
        const char* formats;  // the Format lines expected after the title
    };
    // Between the K marks each pair of hex digits is one format character: 6464 gives "dd", 6C64
    // gives "ld". The first string adds to the two loaded formats. CA2 empties the set, and the
    // emptied set still counts as delivered, so the file keeps only its title. In the last string
    // the command after MNUSAV does not stop the write.
    const Case cases[] = {
        {"OCRGNRFMTBK2;K6464K;MNUSAV.",
         "<Format><Row>dddd</Row></Format>\r\n<Format><Row>dddrlll</Row></Format>\r\n"
         "<Format><Row>dd</Row></Format>\r\n"},
        {"OCRGNRFMTCA2.", ""},
        {"OCRGNRFMTCA2;OCRGNRFMTBK2;K6C64K;MNUSAV;OCREXPTHR1.", "<Format><Row>ld</Row></Format>\r\n"},
    };
    for (const Case& c : cases) {
        // Menu and file both start afresh, so no case builds on the formats of the one before.
        menu = std::make_unique<OcrMultiMenu>();
        AttachFormatFile("", "generic.xml");
        ASSERT_EQ(Run(c.command), 0) << c.command;
        // The title was never part of a command; it has to survive from the loaded file.
        EXPECT_EQ(ReadFileBytes(file.c_str()), std::string(kDeclaration) + "<GenericFormat>\r\n<Title>Labels</Title>\r\n" +
                                                   c.formats + "</GenericFormat>\r\n")
            << c.command;
        EXPECT_FALSE(std::filesystem::exists(file + ".tmp")) << c.command;
    }
}

TEST_F(WriteBackTest, WritesIntoTheFolderOfTheFileList)
{
    AttachFormatFile("formats", "generic.xml");
    ASSERT_EQ(Run("OCRGNRFMTBK2;K6464K;MNUSAV."), 0);
    const std::string bytes = ReadFileBytes(file.c_str());
    // The new format comes last, directly before the closing tag.
    EXPECT_NE(bytes.find("<Format><Row>dd</Row></Format>\r\n</GenericFormat>\r\n"), std::string::npos);
}

// A file name with a character outside ASCII, in the narrow encoding the library's paths use
// (the ANSI code page on Windows); empty when the code page has none of the candidates.
std::string NonAsciiName()
{
#if defined(_WIN32)
    for (const wchar_t* c : {L"\u20ac", L"\u65e5", L"\u00e9"}) {
        // Zeroed, and one byte is held back in the call below, so the result always ends in a null
        // byte.
        char narrow[8] = {};
        BOOL lossy = FALSE;
        // Without WC_NO_BEST_FIT_CHARS a character such as U+00E9 could turn into a plain "e", and
        // the test would run on an ASCII name. A replaced character sets lossy, and the next
        // candidate is tried.
        const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, c, 1, narrow, sizeof narrow - 1,
                                          nullptr, &lossy);
        if (n > 0 && !lossy)
            return std::string("generic_") + narrow + ".xml";
    }
    return {};
#else
    // The UTF-8 bytes of U+65E5, the second candidate above.
    return "generic_\xe6\x97\xa5.xml";
#endif
}

TEST_F(WriteBackTest, ReplacesAFileWhoseNameIsNotAscii)
{
    const std::string name = NonAsciiName();
    if (name.empty())
        GTEST_SKIP() << "no non-ASCII character in this code page";
    AttachFormatFile("", name.c_str());
    ASSERT_EQ(Run("OCRGNRFMTBK2;K6464K;MNUSAV."), 0);
    EXPECT_NE(ReadFileBytes(name.c_str()).find("<Format><Row>dd</Row></Format>\r\n</GenericFormat>"),
              std::string::npos);
    // Read by its narrow name, as std::filesystem could look for a different one.
    EXPECT_EQ(ReadFileBytes((name + ".tmp").c_str()), "");  // no temporary file left behind
}

TEST_F(WriteBackTest, WithoutAStopOrADeliveredSetNothingIsWritten)
{
    AttachFormatFile("", "generic.xml");
    // The three strings run on one menu. The set saved here is not written by the "." of the next
    // string, so delivery counts per string.
    EXPECT_EQ(Run("OCRGNRFMTBK2;K6464K;MNUSAV"), 0);  // no final "."
    EXPECT_EQ(Run("OCRGNRTHR3;OCREXPTHR1."), 0);      // values only
    EXPECT_EQ(Run("OCRGNRDFT."), 0);                  // emptied by DFT: not delivered
    EXPECT_EQ(ReadFileBytes(file.c_str()), kInitialFile);
    // The second string had set 3; the default of 5 shows that DFT took effect even though nothing
    // was written.
    EXPECT_EQ(menu->generic.threshold, 5);
}

TEST_F(SettingsTest, SetsWithoutAFileFailTheStoreAndApplyNothing)
{
    const char* cases[] = {
        "OCREXPTHR9;OCRGNRFMTBK2;K6464K;MNUSAV.",  // no format file was read
        "OCREXPTHR9;OCRGNRFMTCA2.",
        "OCREXPTHR9;OCRVCHFMTBK2;K64646464K;MNUSAV.",
        "OCREXPTHR9;OCRVCHFMTCA2.",
        "OCREXPTHR9;OCRRWSFMTBK2;K6464K;MNUSAV.",
        "OCREXPTHR9;OCRRWSFMTCA2.",
        "OCREXPTHR9;OCRGRPFMTBK2;KFFCK;MNUSAV.",
        "OCREXPTHR9;OCRGRPFMTCA2.",
        "OCREXPTHR9;OCRDBGMNUMOD1;OCRGRPFMTCA2.",
    };
    // Each string sets the expiration threshold to 9 before the store that fails. Finding 5
    // afterwards shows that values wait for ApplyAll, which Run skips on a refusal.
    for (const char* c : cases) {
        menu = std::make_unique<OcrMultiMenu>();
        EXPECT_EQ(Run(c), -1) << c;
        EXPECT_EQ(menu->expiration.threshold, 5) << c;   // nothing applied
        EXPECT_FALSE(menu->commonMenu.IsMenuMode()) << c;  // menu mode not handed on
    }
    // The sets keep what the string delivered.
    menu = std::make_unique<OcrMultiMenu>();
    EXPECT_EQ(Run("OCRVCHFMTBK2;K64646464K;MNUSAV;OCRGRPFMTBK2;KFFCK;MNUSAV."), -1);
    // Unlike the values, the sets are changed while the string is being read, so a refusal does
    // not take them back.
    EXPECT_EQ(menu->voucher.formatSet.count, 1);
    EXPECT_EQ(menu->groups.count, 1);
    // A later string that delivers nothing stores fine.
    EXPECT_EQ(Run("OCRALLENA1."), 0);
}

TEST_F(SettingsTest, GroupAndRowFormatFilesAreWrittenWhenAttached)
{
    // Only flags, file names and tags are set, no folder, and both files land in the working
    // directory.
    menu->hasGroupFile = true;
    std::strcpy(menu->groupFileList.formatFile, "groups.xml");
    std::strcpy(menu->groupFileList.formatTag, "GroupFormat");
    menu->rows.hasFormatFile = true;
    std::strcpy(menu->rows.fileList.rowsFormatFile, "rows.xml");
    std::strcpy(menu->rows.fileList.rowsFormatTag, "RowsFormat");
    ASSERT_EQ(Run("OCRGRPFMTBK2;KFFCK;MNUSAV;OCRRWSFMTBK2;K646472646464K;MNUSAV."), 0);
    // The three digits FFC are filled up with zeros to the full width of a group.
    EXPECT_EQ(ReadFileBytes("groups.xml"), std::string(kDeclaration) +
                                               "<GroupFormat>\r\n<Group>FFC000000000000000</Group>\r\n</GroupFormat>\r\n");
    // 72 is the letter "r", which separates rows: 6464 72 646464 becomes "dd" and "ddd", each in
    // its own Row element.
    EXPECT_EQ(ReadFileBytes("rows.xml"), std::string(kDeclaration) +
                                             "<RowsFormat>\r\n<Title></Title>\r\n<Format>\r\n<Row>dd</Row>\r\n"
                                             "<Row>ddd</Row>\r\n</Format>\r\n</RowsFormat>\r\n");
}

TEST_F(WriteBackTest, AFailedWriteLeavesTheEarlierFileWhole)
{
    AttachFormatFile("", "generic.xml");
    // The temporary file cannot be created: a folder stands in its place.
    std::filesystem::create_directory(file + ".tmp");
    EXPECT_EQ(Run("OCREXPTHR9;OCRGNRFMTBK2;K6464K;MNUSAV."), -1);
    EXPECT_EQ(ReadFileBytes(file.c_str()), kInitialFile);
    // Cleaning up after the failure must not remove something the write did not create.
    EXPECT_TRUE(std::filesystem::is_directory(file + ".tmp"));
    EXPECT_EQ(menu->expiration.threshold, 5);
    std::filesystem::remove(file + ".tmp");
}

#if !defined(_WIN32)
TEST_F(WriteBackTest, AWriteCutShortByADiskLimitLeavesTheEarlierFileWhole)
{
    AttachFormatFile("", "generic.xml");
    // Each such format takes a line of 70 bytes, so the 17 alone come to 1190, well past the
    // limit.
    const std::string longFormat(40, 'd');
    for (int i = 0; i < 17; ++i)
        ASSERT_EQ(menu->generic.formatSet.AddFormat(longFormat.c_str(), 40), 0);
    // The new file is about 1300 bytes; the limit lets 300 through, as a nearly full disk would.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered; a process may raise that again up to its hard limit.
    small.rlim_cur = 300;
    // By default SIGXFSZ ends the process. When it is ignored, the write returns an error instead,
    // which is the path under test.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int32_t result = Run("OCRGNRFMTBK2;K6464K;MNUSAV.");
    // The limit holds for the whole process, so it is lifted before any check can fail and before
    // other files are written.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(ReadFileBytes(file.c_str()), kInitialFile);
    // The partly written temporary file must be gone too.
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}
#endif

} // namespace
