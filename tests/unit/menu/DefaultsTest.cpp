// The two sets of defaults: the records' own until the first successful command string, the
// menus' from then on; and what DFT resets.
#include "SettingsFixture.h"

using menutest::OcrMultiMenu;
using menutest::SettingsTest;
using Velmora::Menu::GetExpirationFlag;
using Velmora::Menu::OcrMenu;
using Velmora::Menu::OcrExpirationMenu;
using Velmora::Menu::OcrVoucherMenu;

namespace {

// FIELD fills the first two members, the name printed on failure and the function that reads the
// field, so a row adds only the two expected values.
struct DefaultCase
{
    const char* field;
    std::function<int32_t(const OcrMultiMenu&)> read;
    int32_t recordDefault;
    int32_t menuDefault;
};

TEST_F(SettingsTest, RecordDefaultsHoldUntilTheFirstCommandStringThenTheMenus)
{
    const DefaultCase cases[] = {
        {FIELD(common, decoderKind), 0, 1},
        {FIELD(common, rereadMode), 2, 2},
        {FIELD(common, rereadTimeout), 0, 2000},
        {FIELD(expiration, enableBackward), 1, 0},
        {FIELD(expiration, enableSeparatorSlash), 0, 1},
        {FIELD(expiration, enableSeparatorHyphen), 0, 1},
        {FIELD(expiration, enableSeparatorChar), 0, 1},
        {FIELD(expiration, algorithm), 0, 2},
        {FIELD(expiration, timeout), 0, 2000},
        {FIELD(expiration, year2Min), 0, 0},
        {FIELD(expiration, year2Max), 99, 99},  // the window is open from load on
        {FIELD(expiration, inputFormat), 1, 1},
        {FIELD(voucher, enableFontCustom), 1, 0},
        {FIELD(voucher, sevenArmMax), 0, 500},
        {FIELD(voucher, lengthMin), 5, 5},  // the menu's limits from load on: 0 to 0 fits no row
        {FIELD(voucher, lengthMax), 50, 50},
        {FIELD(voucher, timeout), 0, 2000},
        {FIELD(voucher, delimiterKind), 4, 4},
        {FIELD(generic, delimiterKind), 3, 3},
        {FIELD(generic, timeout), 0, 2000},
        {FIELD(generic, enableVariableLength), 1, 1},
        {FIELD(rows, enableBackward), 1, 0},
        {FIELD(rows, algorithm), 0, 2},
        {FIELD(rows, batchFactor), 2, 2},
        {FIELD(myNumber, timeout), 0, 2000},
        {FIELD(mrz, timeout), 2000, 2000},
        {FIELD(image, roiVertical), 0, 2},
        {FIELD(image, aimerModel), 2, 2},
    };
    for (const DefaultCase& c : cases)
        EXPECT_EQ(c.read(*menu), c.recordDefault) << c.field;
    // The command names a debug value that no row reads, so each change seen below comes from the
    // menus handing on their values. expiration.algorithm, for one, goes from 0 to 2 although no
    // OCREXP command was run.
    ASSERT_EQ(Run("OCRDBGCFGENA0"), 0);
    for (const DefaultCase& c : cases)
        EXPECT_EQ(c.read(*menu), c.menuDefault) << c.field;
}

TEST_F(SettingsTest, ApplyReplacesWhatWasWrittenDirectlyExceptTheSets)
{
    menu->common.decoderKind = 2;
    menu->expiration.enableBackward = true;
    menu->generic.delimiterKind = 6;
    // The format set is not among the values a menu hands on, so this entry must outlive the next
    // string.
    ASSERT_EQ(menu->generic.formatSet.AddFormat("dddd", 4), 0);
    menu->common.enableOutputError = true;
    // An image command is enough to overwrite the common, expiration and generic records, because
    // an accepted string applies the other menus too.
    ASSERT_EQ(Run("OCRIMGROIH1"), 0);
    EXPECT_EQ(menu->common.decoderKind, 1);
    EXPECT_FALSE(menu->expiration.enableBackward);
    EXPECT_EQ(menu->generic.delimiterKind, 3);
    EXPECT_EQ(menu->generic.formatSet.count, 1);
    EXPECT_FALSE(menu->common.enableOutputError);
    // A refused string applies nothing.
    menu->common.decoderKind = 2;
    // DCD0 is acceptable by itself, but DCD9 lies above the largest value 6 and turns the whole
    // string into -1. The directly written 2 stays, so neither the 0 nor the menu's 1 got through.
    EXPECT_EQ(Run("OCRALLDCD0;OCRALLDCD9"), -1);
    EXPECT_EQ(menu->common.decoderKind, 2);
}

TEST_F(SettingsTest, CommonDefaultResetsEveryMenuAndHonoursMenuMode)
{
    // Moves values away from their defaults, 9 against a threshold of 5 for example, so that a
    // reset which misses a menu shows up below. OCRMRZ has no THR key, hence OPT2.
    ASSERT_EQ(Run("OCREXPTHR9;OCRVCHTHR9;OCRGNRTHR9;OCRIMGROIH2;OCRRWSTHR9;OCRMYNTHR9;OCRMRZOPT2"), 0);
    ASSERT_EQ(menu->generic.formatSet.AddFormat("dd", 2), 0);
    ASSERT_EQ(menu->voucher.formatSet.AddFormat("dd", 2), 0);
    ASSERT_EQ(Run("OCRGRPFMTBK2;KFFCK;MNUSAV;OCRRWSFMTBK2;K6464K;MNUSAV"), 0);
    // Commands work in the order of the string: DCD3 comes first and the DFT after it puts back 1.
    ASSERT_EQ(Run("OCRALLDCD3;OCRALLDFT"), 0);
    EXPECT_EQ(menu->common.decoderKind, 1);
    EXPECT_EQ(menu->expiration.threshold, 5);
    EXPECT_EQ(menu->voucher.threshold, 5);
    EXPECT_EQ(menu->generic.threshold, 5);
    EXPECT_EQ(menu->image.roiHorizontal, 0);
    EXPECT_EQ(menu->rows.threshold, 5);
    EXPECT_EQ(menu->myNumber.threshold, 5);
    EXPECT_EQ(menu->mrz.outputMode, 0);
    EXPECT_EQ(menu->generic.formatSet.count, 0);
    EXPECT_EQ(menu->voucher.formatSet.count, 0);
    EXPECT_EQ(menu->rows.rowsFormat.groupCount, 0);
    EXPECT_EQ(menu->groups.count, 0);
    // Emptied by DFT, the sets are not marked delivered: a final "." writes nothing and succeeds.
    EXPECT_EQ(Run("OCRALLDFT."), 0);
}

TEST_F(SettingsTest, MenuModeChangesTheResetsFromTheNextString)
{
    struct Case
    {
        const char* first;
        const char* second;
        int32_t kind;
        bool expBackward;
        int32_t expAlgorithm;
        bool vchBackward;
        int32_t vchAlgorithm;
    };
    // Outside menu mode a DFT gives 1, false, 2, false, 2; inside it 0, true, 0, true, 0. The
    // third row resets just expiration and voucher, so decoderKind is still the common menu's 1.
    const Case cases[] = {
        {"OCRDBGCFGENA0", "OCRALLDFT", 1, false, 2, false, 2},
        {"OCRDBGMNUMOD1", "OCRALLDFT", 0, true, 0, true, 0},
        {"OCRDBGMNUMOD1", "OCREXPDFT;OCRVCHDFT", 1, true, 0, true, 0},
        // Taken in the same string, the mode does not yet change the DFT after it.
        {"OCRDBGCFGENA0", "OCRDBGMNUMOD1;OCRALLDFT", 1, false, 2, false, 2},
        // The debug menu's own DFT keeps the menu mode.
        {"OCRDBGMNUMOD1", "OCRDBGDFT;OCRALLDFT", 0, true, 0, true, 0},
    };
    for (const Case& c : cases) {
        // Each case needs a new menu, or the mode and values of the case before would still be
        // set.
        menu = std::make_unique<OcrMultiMenu>();
        ASSERT_EQ(Run(c.first), 0) << c.first;
        ASSERT_EQ(Run(c.second), 0) << c.second;
        EXPECT_EQ(menu->common.decoderKind, c.kind) << c.first << " / " << c.second;
        EXPECT_EQ(menu->expiration.enableBackward, c.expBackward) << c.second;
        EXPECT_EQ(menu->expiration.algorithm, c.expAlgorithm) << c.second;
        EXPECT_EQ(menu->voucher.enableBackward, c.vchBackward) << c.second;
        EXPECT_EQ(menu->voucher.algorithm, c.vchAlgorithm) << c.second;
    }
    // The menu of the last case is still in place here, with the mode switched on. A case added at
    // the end must leave it on as well, or these four checks fail.
    EXPECT_TRUE(menu->debugMenu.IsMenuMode());
    EXPECT_TRUE(menu->commonMenu.IsMenuMode());
    EXPECT_TRUE(menu->expirationMenu.IsMenuMode());
    EXPECT_TRUE(menu->voucherMenu.IsMenuMode());
}

TEST_F(SettingsTest, ExpirationFlagOfEachSeparatorKind)
{
    auto& r = menu->expiration;
    r.enableSeparatorPeriod = true;
    r.enableSeparatorSlash = false;
    r.enableSeparatorHyphen = true;
    r.enableSeparatorSpace = false;
    r.enableSeparatorNon = true;
    r.enableSeparatorChar = false;
    // Three of the six flags are on, and just kinds 0, 2 and 6 answer true.
    const bool expected[] = {true, false, true, false, false, false, true, false, false};
    for (int32_t kind = 0; kind < 9; ++kind)
        EXPECT_EQ(GetExpirationFlag(r, kind), expected[kind]) << kind;
    r.enableSeparatorSpace = r.enableSeparatorSlash = r.enableSeparatorChar = true;
    // All six flags are on by now, so a false means that the kind has no flag behind it.
    EXPECT_FALSE(GetExpirationFlag(r, 3));
    EXPECT_FALSE(GetExpirationFlag(r, 5));
    EXPECT_FALSE(GetExpirationFlag(r, -1));
}

TEST_F(SettingsTest, LockedMenusDoNotApply)
{
    menu->SetLockedAll(true);
    // A locked menu still takes commands and reports 0, but nothing reaches the record.
    // decoderKind stays at the record's 0, so the menu's own default 1 is held back as well.
    ASSERT_EQ(Run("OCREXPTHR9;OCRALLDCD3"), 0);
    EXPECT_EQ(menu->expiration.threshold, 5);
    EXPECT_EQ(menu->common.decoderKind, 0);
    menu->SetLockedAll(false);
    // The values taken while locked were kept in the menus, and an unrelated debug command now
    // delivers the 9 and the 3.
    ASSERT_EQ(Run("OCRDBGCFGENA0"), 0);
    EXPECT_EQ(menu->expiration.threshold, 9);
    EXPECT_EQ(menu->common.decoderKind, 3);
}

TEST_F(SettingsTest, ValuesTextAndCounts)
{
    char text[100];
    ASSERT_EQ(menu->mrzMenu.GetValuesText(text, sizeof text), 0);
    EXPECT_STREQ(text, "0,0,1,1,0");
    EXPECT_EQ(menu->mrzMenu.GetValueCount(), 4);
    EXPECT_EQ(menu->groupMenu.GetValueCount(), 0);
    // Equals the number of different OCRVCH value keys run in the VoucherMenu table of
    // MenuTablesTest; a value added to the menu changes it.
    EXPECT_EQ(menu->voucherMenu.GetValueCount(), 31);
}

} // namespace
