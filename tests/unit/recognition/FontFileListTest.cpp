/*
 * Checks ReadFontFileList, which fills a fixed table of names from an XML list and returns how
 * many it read, or 0 when it refuses the list. The tests write small lists into the working
 * folder, read them back and compare count and names, so that folder must be writable and the
 * files stay behind. One test walks through well-formed and bad lists with no folder given; the
 * other passes a folder and a null table.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/File.h"
#include "recognition/FontFileList.h"

using namespace Velmora;
using namespace Velmora::Ocr;

namespace {

// The ASSERT macros need a void function and return only from this helper, so after a failure here
// the calling test still goes on to its read.
void WriteFile(const std::string& path, const std::string& bytes)
{
    Platform::File f(path.c_str(), Platform::File::Mode::Write);
    ASSERT_TRUE(f.IsOpen());
    ASSERT_TRUE(f.Write(bytes.data(), static_cast<int64_t>(bytes.size())));
}

std::string ListOf(const std::vector<std::string>& names, const char* lineEnd = "\n")
{
    std::string s = std::string("<?xml version=\"1.0\"?>") + lineEnd + "<FontList>" + lineEnd;
    for (const std::string& n : names)
        s += "  <FileName>" + n + "</FileName>" + lineEnd;
    return s + "</FontList>" + lineEnd;
}

struct ListCase {
    const char* what;
    std::string text;
    int32_t expected;
    std::vector<std::string> names;  // read when expected > 0
};

}  // namespace

TEST(FontFileList, CountsNamesAndRefusesBadLists)
{
    const std::string n99(99, 'f');
    // One character more than n99 refuses the whole list: the valid name "a" beside it is not
    // counted either.
    const std::string n100(100, 'f');
    const std::vector<ListCase> cases = {
        {"one name", ListOf({"a.xml"}), 1, {"a.xml"}},
        {"five names", ListOf({"a", "b", "c", "d", "e"}), 5, {"a", "b", "c", "d", "e"}},
        {"six names load none", ListOf({"a", "b", "c", "d", "e", "f"}), 0, {}},
        {"a name of 99 characters", ListOf({"a", n99}), 2, {"a", n99}},
        {"a name of 100 characters", ListOf({"a", n100}), 0, {}},
        {"CR LF lines", ListOf({"a.xml", "b.xml"}, "\r\n"), 2, {"a.xml", "b.xml"}},
        {"other elements ignored",
         "<L><Title>t</Title><FileName>x</FileName><Other/><FileName>y</FileName></L>", 2, {"x", "y"}},
        {"nested names do not count", "<L><Group><FileName>x</FileName></Group></L>", 0, {}},
        {"no FileName", "<L><Title>t</Title></L>", 0, {}},
        {"not well-formed", "<L><FileName>x</FileName>", 0, {}},
        {"empty file", "", 0, {}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("ffl_list.xml", c.text);
        // Zeroed anew for each case, so a name left by an earlier case cannot satisfy a later one.
        char names[kMaxFontFiles][kFontFileNameSize] = {};
        ASSERT_EQ(ReadFontFileList(nullptr, "ffl_list.xml", names), c.expected);
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(std::string(names[i]), c.names[i]);
    }
}

TEST(FontFileList, ListInsideTheFolder)
{
    std::remove("fonts/ffl_list.xml");
    char names[kMaxFontFiles][kFontFileNameSize] = {};
    EXPECT_EQ(ReadFontFileList("fonts", "ffl_list.xml", names), 0);  // folder or file missing

    // The work folder itself, named as the folder: joined with the platform's separator.
    WriteFile("ffl_here.xml", ListOf({"z.xml"}));
    EXPECT_EQ(ReadFontFileList(".", "ffl_here.xml", names), 1);
    EXPECT_STREQ(names[0], "z.xml");
    EXPECT_EQ(ReadFontFileList(".", "ffl_missing.xml", names), 0);
    // The same list gave 1 above; only the null table makes it 0.
    EXPECT_EQ(ReadFontFileList(".", "ffl_here.xml", nullptr), 0);
}
