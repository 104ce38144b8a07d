/*
 * Builds bit groups from lists of hex digit values and checks them as text, bit by bit and as a
 * written XML file. A group has 18 digits of four bits, 72 bits in all, and bit 0 is the highest
 * bit of the first digit. Adding, formatting and saving answer 0 for success and 1 for failure.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "text/OcrGroupSet.h"

using Velmora::Menu::OcrGroupSet;

namespace {

// Understands 0 to 9 and capital A to F only; a small letter would give a value above 15. For an
// empty string data() may be null with a size of 0, which must still add a group of zeros.
int32_t Add(OcrGroupSet& set, const std::string& hex)
{
    std::vector<uint8_t> values;
    for (char c : hex)
        values.push_back(static_cast<uint8_t>(c <= '9' ? c - '0' : c - 'A' + 10));
    return set.AddGroup(values.data(), static_cast<int32_t>(values.size()));
}

std::string Hex(const OcrGroupSet& set, int32_t g)
{
    // Eighteen digits and the terminator. Zero-filled, so the text is empty if formatting fails.
    char text[19] = {};
    EXPECT_EQ(set.FormatGroupHex(g, text, sizeof(text)), 0);
    return text;
}

} // namespace

TEST(GroupSet, DigitsBecomeBits)
{
    struct Case
    {
        const char* digits;
        const char* stored;
    };
    // Missing digits are filled up with zeros on the right, so "1" sets bit 3 and not the last
    // bit.
    const Case cases[] = {
        {"FFC", "FFC000000000000000"},
        {"FFC000000000000000", "FFC000000000000000"},
        {"0123456789ABCDEF01F", "0123456789ABCDEF01"}, // only the first 18 count
        {"1", "100000000000000000"},
        {"", "000000000000000000"},
        {"00000000000000001", "000000000000000010"},
    };
    for (const Case& c : cases) {
        OcrGroupSet set;
        ASSERT_EQ(Add(set, c.digits), 0) << c.digits;
        EXPECT_EQ(Hex(set, 0), c.stored) << c.digits;
    }
}

TEST(GroupSet, BitTests)
{
    OcrGroupSet set;
    ASSERT_EQ(Add(set, "FFC"), 0);
    ASSERT_EQ(Add(set, "FFFFFFFFFFFFFFFFFF"), 0);
    // FFC is 1111 1111 1100 in binary, which sets exactly bits 0 to 9.
    for (int32_t b = 0; b < 10; ++b)
        EXPECT_TRUE(set.TestBit(0, b)) << b;
    EXPECT_FALSE(set.TestBit(0, 10));
    EXPECT_TRUE(set.TestBit(1, 70));
    EXPECT_FALSE(set.TestBit(1, 71)); // the last bit is never tested
    EXPECT_FALSE(set.TestBit(1, -1));
    EXPECT_FALSE(set.TestBit(2, 0));  // a group not held
    EXPECT_FALSE(set.TestBit(-1, 0));

    EXPECT_TRUE(set.IsDigitsOnly(0));
    EXPECT_FALSE(set.IsDigitsOnly(1));
    EXPECT_FALSE(set.IsDigitsOnly(2));
    ASSERT_EQ(Add(set, "FFE"), 0); // bit 10 too
    EXPECT_FALSE(set.IsDigitsOnly(2));
    ASSERT_EQ(Add(set, "000000000000000001"), 0); // bit 71 alone
    EXPECT_FALSE(set.IsDigitsOnly(3));
}

TEST(GroupSet, FiftyGroupsAtMost)
{
    OcrGroupSet set;
    for (int i = 0; i < OcrGroupSet::kMaxGroups; ++i)
        ASSERT_EQ(Add(set, "F"), 0);
    EXPECT_EQ(Add(set, "1"), 1);
    EXPECT_EQ(set.count, 50);
    EXPECT_EQ(set.AddGroup(nullptr, 3), 1);

    // One byte too small: the 18 digits would fit but not their terminator.
    char small[18];
    EXPECT_EQ(set.FormatGroupHex(0, small, sizeof(small)), 1);
    EXPECT_EQ(set.FormatGroupHex(50, small, sizeof(small)), 1);
}

TEST(GroupSet, WritesTheGroupFile)
{
    OcrGroupSet set;
    ASSERT_EQ(Add(set, "FFC"), 0);
    ASSERT_EQ(Add(set, "0000000000000000FF"), 0);
    ASSERT_EQ(set.SaveXml("", "groups.xml", "Groups"), 0);
    std::ifstream in("groups.xml", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "<?xml version=\"1.0\" encoding=\"shift_jis\" standalone=\"yes\"?>\r\n"
                     "<Groups>\r\n"
                     "<Group>FFC000000000000000</Group>\r\n"
                     "<Group>0000000000000000FF</Group>\r\n"
                     "</Groups>\r\n");
    EXPECT_EQ(set.SaveXml("", std::string(256, 'g').c_str(), "Groups"), 1);
    EXPECT_EQ(set.SaveXml("no-such-folder", "groups.xml", "Groups"), 1);
}
