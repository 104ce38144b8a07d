// Formats, row formats and character groups delivered as blocks: FMTBK2, K<hex>K ..., MNUSAV.
#include <string>

#include "SettingsFixture.h"

using menutest::OcrMultiMenu;
using menutest::SettingsTest;

namespace {

// Reads back the text of format k. The index is not checked here, so k must name a format that was
// added. The zeroed buffer gives an empty string if GetSource writes nothing.
std::string Source(const Velmora::Ocr::OcrFormatSet& set, int32_t k)
{
    char text[128] = {};
    set.formats[k].GetSource(text, sizeof text);
    return text;
}

// Two hex digits make one byte, so K6464K carries "dd". The K parts of a block are joined until
// MNUSAV, which is why K64K;K64K adds one format and not two.
TEST_F(SettingsTest, FormatBlocksAddOneFormatEach)
{
    struct Case
    {
        const char* command;
        // What Run returns: 0 when the string is accepted, -1 when it is refused. A 0 does not
        // prove that a format was added, as the "xy" case shows.
        int32_t result;
        int32_t genericCount;
        int32_t voucherCount;
    };
    const Case cases[] = {
        {"OCRGNRFMTBK2;K6464K;MNUSAV", 0, 1, 0},
        {"OCRGNRFMTBK2;K64K;K64K;MNUSAV", 0, 1, 0},
        {"OCRGNRFMTBK2K6464KMNUSAV", 0, 1, 0},
        {"OCRGNRFMTBK2;K6464K;MNUSAV;OCRGNRFMTBK2;K6C6CK;MNUSAV", 0, 2, 0},
        {"OCRVCHFMTBK2;K64646464K;MNUSAV", 0, 0, 1},
        {"OCRGNRFMTBK2;K646K;MNUSAV", -1, 0, 0},    // odd digit count
        {"OCRGNRFMTBK2;K6464;MNUSAV", -1, 0, 0},    // no closing K
        {"OCRGNRFMTBK2;K7879K;MNUSAV", 0, 0, 0},    // "xy" does not parse: left out
        {"OCRGNRFMTBK2;K6464K", 0, 0, 0},           // never ended: nothing added
        {"OCRGNRFMTBK2;K6464K;MNUABT", 0, 0, 0},    // aborted: nothing added, the string goes on
        {"OCRGNRFMTBK2;K6464K;MNUABT;OCRGNRDRC1", 0, 0, 0},
        {"OCRGNRFMTBK2;K6464K;OCRGNRDRC0", -1, 0, 0},
        {"OCRGNRFMTBK2;OCRVCHFMTBK2;K6464K;MNUSAV;K6C6CK;MNUSAV", 0, 1, 1},  // both open: the voucher block first
        {"K6464K", -1, 0, 0},                        // no block open
        {"MNUSAV", -1, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh menu starts the counts at zero and drops a block that the previous case left
        // open.
        menu = std::make_unique<OcrMultiMenu>();
        EXPECT_EQ(Run(c.command), c.result) << c.command;
        EXPECT_EQ(menu->generic.formatSet.count, c.genericCount) << c.command;
        EXPECT_EQ(menu->voucher.formatSet.count, c.voucherCount) << c.command;
    }
    menu = std::make_unique<OcrMultiMenu>();
    ASSERT_EQ(Run("OCRGNRFMTBK2;K6464K;MNUSAV;OCRVCHFMTBK2;K64646464K;MNUSAV"), 0);
    EXPECT_EQ(Source(menu->generic.formatSet, 0), "dd");
    EXPECT_EQ(Source(menu->voucher.formatSet, 0), "dddd");
    // Saving a block also marks its menu as delivered.
    EXPECT_TRUE(menu->genericMenu.IsDelivered());
    EXPECT_TRUE(menu->voucherMenu.IsDelivered());
}

TEST_F(SettingsTest, FormatBlocksAreBoundedByTheCollector)
{
    // Two hex digits per byte: 100 digits make 50 bytes.
    const std::string fifty = "K" + std::string(100, '6') + "K";  // fifty bytes
    // Generic blocks hold 100 bytes, voucher blocks 200.
    EXPECT_EQ(Run(("OCRGNRFMTBK2;" + fifty + ";" + fifty + ";MNUSAV").c_str()), 0);
    // The two parts fill the 100 bytes exactly; K66K would be byte 101, so it is refused and the
    // string fails.
    EXPECT_EQ(Run(("OCRGNRFMTBK2;" + fifty + ";" + fifty + ";K66K;MNUSAV").c_str()), -1);
    // The refusal closes the block as well, so a later K part would find none open.
    EXPECT_FALSE(menu->genericMenu.IsBlockOpen());
    std::string voucher = "OCRVCHFMTBK2";
    for (int i = 0; i < 4; ++i)
        voucher += ";" + fifty;
    // Four parts of 50 bytes reach the limit of 200 exactly, and the K66K in the next string goes
    // one past it.
    EXPECT_EQ(Run((voucher + ";MNUSAV").c_str()), 0);
    EXPECT_EQ(Run((voucher + ";K66K;MNUSAV").c_str()), -1);
}

// A full set does not fail the string: Run still returns 0 and the count stays at 20. The 21
// blocks make 63 commands, which is below the 100 that one string takes.
TEST_F(SettingsTest, TheTwentyFirstFormatIsIgnored)
{
    std::string text;
    for (int i = 0; i < 21; ++i)
        text += "OCRGNRFMTBK2;K6464K;MNUSAV;";
    // Drops the last ";", since an empty command after it would fail the string.
    text.pop_back();
    EXPECT_EQ(Run(text.c_str()), 0);
    EXPECT_EQ(menu->generic.formatSet.count, 20);
}

TEST_F(SettingsTest, ClearEmptiesTheSetAndMarksItDelivered)
{
    ASSERT_EQ(Run("OCRGNRFMTBK2;K6464K;MNUSAV;OCRVCHFMTBK2;K6464K;MNUSAV"), 0);
    ASSERT_EQ(Run("OCRGNRFMTCA2"), 0);
    EXPECT_EQ(menu->generic.formatSet.count, 0);
    // Clearing the generic set leaves the voucher set alone.
    EXPECT_EQ(menu->voucher.formatSet.count, 1);
    EXPECT_TRUE(menu->genericMenu.IsDelivered());
    ASSERT_EQ(Run("OCRVCHDFT"), 0);
    EXPECT_EQ(menu->voucher.formatSet.count, 0);
    // This is where DFT differs from FMTCA2: both empty the set, but DFT also takes the delivered
    // mark away.
    EXPECT_FALSE(menu->voucherMenu.IsDelivered());
    // Formats added through the setters' path are dropped by DFT too.
    ASSERT_EQ(menu->generic.formatSet.AddFormat("lll", 3), 0);
    ASSERT_EQ(Run("OCRGNRDFT"), 0);
    EXPECT_EQ(menu->generic.formatSet.count, 0);
}

// In a rows block the byte 72 ("r") ends a row. 6464 72 646464 is "ddrddd" and gives the rows "dd"
// and "ddd"; a closing "r" adds no further row.
TEST_F(SettingsTest, RowBlocksBecomeRowGroups)
{
    struct Case
    {
        const char* command;
        int32_t result;
        std::vector<std::string> rows;
        // Empty lines after the row of the same index. Needs as many entries as rows, because the
        // loop below indexes both with r.
        std::vector<int32_t> gaps;
    };
    const Case cases[] = {
        {"OCRRWSFMTBK2;K646472646464K;MNUSAV", 0, {"dd", "ddd"}, {0, 0}},
        {"OCRRWSFMTBK2;K646464647264646464K;MNUSAV", 0, {"dddd", "dddd"}, {0, 0}},
        {"OCRRWSFMTBK2;K646472726464K;MNUSAV", 0, {"dd", "dd"}, {1, 0}},  // ddrrdd: one empty line
        {"OCRRWSFMTBK2;K72646464K;MNUSAV", 0, {"", "ddd"}, {0, 0}},       // rddd: an empty first row
        {"OCRRWSFMTBK2;K64647264K;MNUSAV", 0, {"dd", "d"}, {0, 0}},       // ddrd: the last row counts
        {"OCRRWSFMTBK2;K64K;MNUSAV", 0, {"d"}, {0}},
        {"OCRRWSFMTBK2;K6464646472K;MNUSAV", 0, {"dddd"}, {0}},
        // Six rows are refused at MNUSAV and fail the string.
        {"OCRRWSFMTBK2;K6472647264726472647264K;MNUSAV", -1, {}, {}},
    };
    for (const Case& c : cases) {
        menu = std::make_unique<OcrMultiMenu>();
        EXPECT_EQ(Run(c.command), c.result) << c.command;
        // Refers into the current menu, so it has to be taken after the menu is replaced.
        const auto& format = menu->rows.rowsFormat;
        if (c.result != 0) {
            EXPECT_EQ(format.groupCount, 0) << c.command;
            // A refused block leaves no group whose rows could be compared.
            continue;
        }
        ASSERT_EQ(format.groupCount, 1) << c.command;
        // Stops on a wrong row count, so that the loop doesn't compare rows the group lacks.
        ASSERT_EQ(format.groups[0].rowCount, static_cast<int32_t>(c.rows.size())) << c.command;
        for (size_t r = 0; r < c.rows.size(); ++r) {
            EXPECT_EQ(format.groups[0].rowFormats[r], c.rows[r]) << c.command;
            EXPECT_EQ(format.groups[0].gapAfter[r], c.gaps[r]) << c.command;
        }
    }
    // Five rows are the most one group holds.
    menu = std::make_unique<OcrMultiMenu>();
    EXPECT_EQ(Run("OCRRWSFMTBK2;K647264726472647264K;MNUSAV"), 0);
    EXPECT_EQ(menu->rows.rowsFormat.groups[0].rowCount, 5);
}

TEST_F(SettingsTest, AFifthRowGroupIsRefusedUntilTheGroupsAreCleared)
{
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(Run("OCRRWSFMTBK2;K6464K;MNUSAV"), 0);
    // Unlike a format too many, which is ignored, a row group too many fails the string. The four
    // groups already stored stay.
    EXPECT_EQ(Run("OCRRWSFMTBK2;K6464K;MNUSAV"), -1);
    EXPECT_EQ(menu->rows.rowsFormat.groupCount, 4);
    ASSERT_EQ(Run("OCRRWSFMTCA2"), 0);
    EXPECT_EQ(menu->rows.rowsFormat.groupCount, 0);
    EXPECT_EQ(Run("OCRRWSFMTBK2;K6464K;MNUSAV"), 0);
    EXPECT_EQ(menu->rows.rowsFormat.groupCount, 1);
}

TEST_F(SettingsTest, RowBlocksHoldSevenHundredFiftyBytes)
{
    // 300 digits make 150 bytes, and five such parts fill the 750 bytes exactly.
    const std::string block = "K" + std::string(300, '6') + "K";  // 150 bytes each
    std::string text = "OCRRWSFMTBK2";
    for (int i = 0; i < 5; ++i)
        text += ";" + block;
    EXPECT_EQ(Run((text + ";MNUSAV").c_str()), 0);
    // The group is still counted although its one row was not kept.
    EXPECT_EQ(menu->rows.rowsFormat.groupCount, 1);
    EXPECT_EQ(menu->rows.rowsFormat.groups[0].rowCount, 0);  // a row of 750 characters is too long to keep
    EXPECT_EQ(Run((text + ";K66K;MNUSAV").c_str()), -1);
}

// Each digit fills half a byte, high half first: FFC becomes FF C0, and the rest stays zero.
// Digits of several K parts run on, so KFK;K1K gives F1. A group is nine bytes, hence 18 digits.
TEST_F(SettingsTest, GroupBlocksTakeOneHexDigitPerValue)
{
    struct Case
    {
        const char* command;
        // Bytes 0, 1 and 8 of the stored group.
        uint8_t first, second, last;
    };
    const Case cases[] = {
        {"OCRGRPFMTBK2;KFFCK;MNUSAV", 0xFF, 0xC0, 0x00},
        {"OCRGRPFMTBK2;KFFC000000000000000K;MNUSAV", 0xFF, 0xC0, 0x00},
        {"OCRGRPFMTBK2;K00000000000000000FK;MNUSAV", 0x00, 0x00, 0x0F},
        {"OCRGRPFMTBK2;K00000000000000000FEEEK;MNUSAV", 0x00, 0x00, 0x0F},  // past 18 digits: ignored
        {"OCRGRPFMTBK2;KFK;K1K;MNUSAV", 0xF1, 0x00, 0x00},
    };
    for (const Case& c : cases) {
        menu = std::make_unique<OcrMultiMenu>();
        ASSERT_EQ(Run(c.command), 0) << c.command;
        ASSERT_EQ(menu->groups.count, 1) << c.command;
        EXPECT_EQ(menu->groups.groups[0][0], c.first) << c.command;
        EXPECT_EQ(menu->groups.groups[0][1], c.second) << c.command;
        EXPECT_EQ(menu->groups.groups[0][8], c.last) << c.command;
    }
    // The same digits without the closing K are refused.
    EXPECT_EQ(Run("OCRGRPFMTBK2;KF;K1;MNUSAV"), -1);
}

TEST_F(SettingsTest, TheFiftyFirstGroupIsNotTakenButItsBlockIs)
{
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(Run("OCRGRPFMTBK2;KFFCK;MNUSAV"), 0);
    EXPECT_EQ(Run("OCRGRPFMTBK2;K8K;MNUSAV"), 0);
    EXPECT_EQ(menu->groups.count, 50);
    // K8K would start with 0x80, so 0xFF shows that the last group was not overwritten.
    EXPECT_EQ(menu->groups.groups[49][0], 0xFF);
}

TEST_F(SettingsTest, GroupDefaultAndClearBothEmptyTheSet)
{
    ASSERT_EQ(Run("OCRGRPFMTBK2;KFFCK;MNUSAV"), 0);
    ASSERT_EQ(Run("OCRGRPDFT"), 0);
    EXPECT_EQ(menu->groups.count, 0);
    // DFT takes the delivered mark away, while FMTCA2 below leaves it set.
    EXPECT_FALSE(menu->groupMenu.IsDelivered());
    ASSERT_EQ(Run("OCRGRPFMTBK2;KFFCK;MNUSAV"), 0);
    ASSERT_EQ(Run("OCRGRPFMTCA2"), 0);
    EXPECT_EQ(menu->groups.count, 0);
    EXPECT_TRUE(menu->groupMenu.IsDelivered());
}

TEST_F(SettingsTest, FormatsSeeTheGroupsOfTheRootMenu)
{
    // FFC sets the first ten bits, one for each digit from 0 to 9.
    ASSERT_EQ(Run("OCRGRPFMTBK2;KFFCK;MNUSAV"), 0);
    // "g00" names group 0 (the digits); the format parses only with the group set attached.
    ASSERT_EQ(Run("OCRGNRFMTBK2;K673030K;MNUSAV;OCRVCHFMTBK2;K673030K;MNUSAV"), 0);
    ASSERT_EQ(menu->generic.formatSet.count, 1);
    ASSERT_EQ(menu->voucher.formatSet.count, 1);
    // Match returns 0 for a text that fits and 1 for one that doesn't: "7" is in the group, "A" is
    // not.
    EXPECT_EQ(menu->generic.formatSet.Match("7", 1, false), 0);
    EXPECT_EQ(menu->generic.formatSet.Match("A", 1, false), 1);
    EXPECT_EQ(menu->voucher.formatSet.Match("3", 1, false), 0);
}

} // namespace
