/*
 * Tests reading a small XML list that names the OCR font, format and rows-format files. Each test
 * writes a list into the working directory, has a fresh OcrFileList read it by folder and name,
 * then checks the returned status (0 or 1) and the text left in the members. The font and format
 * entries are required, while an unusable rows-format entry just leaves its two members empty. The
 * expected results also fix an order: the entries are filled in before the folder is kept.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/OcrFileList.h"
#include "platform/File.h"

using Velmora::Ocr::OcrFileList;

namespace {

// The file object closes at the end of this function, so the text is complete before a test opens
// the same path for reading. A failed ASSERT returns from this helper only, and the calling test
// carries on.
void WriteFile(const char* path, const std::string& bytes) {
    Velmora::Platform::File f(path, Velmora::Platform::File::Mode::Write);
    ASSERT_TRUE(f.IsOpen());
    ASSERT_TRUE(f.Write(bytes.data(), static_cast<int64_t>(bytes.size())));
}

// The values go in without escaping, so a '<' or '&' in them would change the markup itself.
std::string Entry(const char* element, const std::string& file, const std::string& tag) {
    return std::string("<") + element + "><FileName>" + file + "</FileName><TagName>" + tag + "</TagName></" +
           element + ">";
}

}  // namespace

TEST(OcrFileList, StartsEmpty) {
    OcrFileList list;
    for (const char* f : {list.folder, list.fontFile, list.fontTag, list.formatFile, list.formatTag,
                          list.rowsFormatFile, list.rowsFormatTag}) {
        EXPECT_STREQ(f, "");
    }
}

TEST(OcrFileList, ReadsAllEntries) {
    WriteFile("full_ocr_files.txt",
              "<?xml version=\"1.0\" encoding=\"shift_jis\"?>\r\n<OcrFiles>\r\n" +
                  Entry("OcrFont", "font_list.txt", "ExpirationOcrFont") + "\r\n" +
                  Entry("OcrFormat", "formats.xml", "GenericFormat") + "\r\n<Other>x</Other>\r\n" +
                  Entry("RowsFormat", "rows.xml", "RowsTag") + "\r\n" +
                  Entry("OcrFont", "second.txt", "Ignored") + "\r\n</OcrFiles>\r\n");
    OcrFileList list;
    ASSERT_EQ(list.Read(".", "full_ocr_files.txt"), 0);
    EXPECT_STREQ(list.folder, ".");
    EXPECT_STREQ(list.fontFile, "font_list.txt");  // only the first element of a name counts
    EXPECT_STREQ(list.fontTag, "ExpirationOcrFont");
    EXPECT_STREQ(list.formatFile, "formats.xml");
    EXPECT_STREQ(list.formatTag, "GenericFormat");
    EXPECT_STREQ(list.rowsFormatFile, "rows.xml");
    EXPECT_STREQ(list.rowsFormatTag, "RowsTag");
}

TEST(OcrFileList, OptionalRowsFormatIsEmptiedWhenUnusable) {
    const std::string required = Entry("OcrFont", "f", "ft") + Entry("OcrFormat", "m", "mt");
    const std::string rowsCases[] = {
        "",                                             // missing
        "<RowsFormat><FileName>r</FileName></RowsFormat>",  // no tag
        Entry("RowsFormat", std::string(256, 'r'), "t"),    // too long
    };
    for (const auto& rows : rowsCases) {
        WriteFile("rows_ocr_files.txt", "<L>" + required + rows + "</L>");
        OcrFileList list;
        // Old text is put in first, because a new list is already empty and could not show that
        // Read clears the two members.
        std::strcpy(list.rowsFormatFile, "old");
        std::strcpy(list.rowsFormatTag, "old");
        EXPECT_EQ(list.Read("", "rows_ocr_files.txt"), 0) << rows;
        EXPECT_STREQ(list.rowsFormatFile, "");
        EXPECT_STREQ(list.rowsFormatTag, "");
        EXPECT_STREQ(list.folder, "");
        EXPECT_STREQ(list.formatTag, "mt");
    }
}

TEST(OcrFileList, FailedReads) {
    const std::string font = Entry("OcrFont", "f", "ft");
    const std::string format = Entry("OcrFormat", "m", "mt");
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"no OcrFormat", "<L>" + font + "</L>"},
        {"no OcrFont", "<L>" + format + "</L>"},
        {"no TagName", "<L><OcrFont><FileName>f</FileName></OcrFont>" + format + "</L>"},
        {"value of 256", "<L>" + Entry("OcrFont", std::string(256, 'f'), "t") + format + "</L>"},
        {"malformed", "<L>" + font + format},
        {"unclosed element", "<L>" + font + "<OcrFormat>" + format + "</L>"},
        {"no root", "<?xml version=\"1.0\"?><!-- nothing -->"},
        {"not XML", "OcrFont=f"},
        {"oversize file", "<L>" + font + format + std::string(80000, ' ') + "</L>"},
    };
    // "unclosed element" opens OcrFormat twice but closes it once, so even if </L> is taken as a
    // closer for the outer one, an element stays open at the end. "value of 256" is one character
    // above the longest accepted value, which is tested below with 255.
    for (const auto& c : cases) {
        WriteFile("bad_ocr_files.txt", c.text);
        OcrFileList list;
        EXPECT_EQ(list.Read(nullptr, "bad_ocr_files.txt"), 1) << c.what;
    }
    OcrFileList list;
    // No test writes this name, so the failure comes from the file not being there.
    EXPECT_EQ(list.Read(".", "missing_ocr_files.txt"), 1);
}

TEST(OcrFileList, ValueLimitsAndFolderLength) {
    const std::string format = Entry("OcrFormat", "m", "mt");
    WriteFile("max_ocr_files.txt", "<L>" + Entry("OcrFont", std::string(255, 'f'), "t") + format + "</L>");
    OcrFileList list;
    EXPECT_EQ(list.Read("", "max_ocr_files.txt"), 0);
    EXPECT_EQ(std::strlen(list.fontFile), 255u);

    // A folder of 256 characters still finds the file but cannot be kept.
    std::string folder(256, '/');
    // The folder becomes "." followed by 255 slashes, which a file system that merges repeated
    // slashes resolves to the current directory.
    folder[0] = '.';
    OcrFileList longFolder;
    EXPECT_EQ(longFolder.Read(folder.c_str(), "max_ocr_files.txt"), 1);
    EXPECT_STREQ(longFolder.folder, "");
    EXPECT_EQ(std::strlen(longFolder.fontFile), 255u);  // the entries were read before
}
