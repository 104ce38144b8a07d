#include <string>

#include "SettingsFixture.h"

using menutest::SettingsTest;
using Velmora::Menu::OcrExpirationMenu;

namespace {

TEST_F(SettingsTest, SplitsCommandsAndSeesTheFinalStop)
{
    struct Case
    {
        const char* text;
        int32_t result;
        bool store;
    };
    const Case cases[] = {
        {"OCREXPDTPENA0;OCREXPTIMEOUT3000.", 0, true},
        {"OCREXPDTPENA0;OCREXPTIMEOUT3000", 0, false},
        {"OCREXPDTPENA0OCREXPFNTENA1", 0, false},  // no separator needed
        {"OCREXPDFTX", -1, false},                 // X is the start of the next command
        {"OCREXPDTPENA0;", -1, false},             // the empty command after ";"
        {"OCREXPDTPENA0;;OCREXPFNTENA1", -1, false},
        {"OCREXPDTPENA0;XYZ", -1, false},
        {"OCREXPDTPENA0.;", -1, false},
        {"OCREXPDTPENA0.OCREXPFNTENA1", -1, false},
        {"OCREXPDTPENA0 ", -1, false},
        {"OCREXPDTPENA10", -1, false},              // the extra digit is no command
        {".", -1, false},
        {";", -1, false},
        {"", -1, false},
        {"ocrexpdtpena0", -1, false},
        {"9900OCREXPDTPENA0", -1, false},           // the export turns the prefix off
    };
    for (const Case& c : cases) {
        menu = std::make_unique<menutest::OcrMultiMenu>();
        EXPECT_EQ(Run(c.text), c.result) << c.text;
        if (c.result == 0) {
            EXPECT_EQ(menu->IsStoreRequested(), c.store) << c.text;
        }
    }
    EXPECT_EQ(Run(nullptr), -1);
}

TEST_F(SettingsTest, KeepsEarlierCommandsOfARefusedStringInTheMenusOnly)
{
    EXPECT_EQ(Run("OCREXPTHR9;XYZ"), -1);
    EXPECT_EQ(menu->expirationMenu.Value(OcrExpirationMenu::Thr), 9);
    EXPECT_EQ(menu->expiration.threshold, 5);  // nothing applied
    EXPECT_EQ(Run("OCRDBGCFGENA0"), 0);
    EXPECT_EQ(menu->expiration.threshold, 9);
    // THR has one digit: THR10 is THR1 followed by a refused "0".
    EXPECT_EQ(Run("OCREXPTHR10"), -1);
    EXPECT_EQ(menu->expirationMenu.Value(OcrExpirationMenu::Thr), 1);
}

TEST_F(SettingsTest, TakesAtMostOneHundredCommands)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "OCREXPTHR1;";
    EXPECT_EQ(Run((text + "OCREXPTHR7").c_str()), 0);
    EXPECT_EQ(menu->expiration.threshold, 1);
    // Whatever follows the hundredth command is not looked at, a final "." included.
    EXPECT_EQ(Run((text + "XYZ.").c_str()), 0);
    EXPECT_FALSE(menu->IsStoreRequested());
    text.pop_back();
    EXPECT_EQ(Run((text + ".").c_str()), 0);
    EXPECT_TRUE(menu->IsStoreRequested());
}

TEST_F(SettingsTest, PrefixModeAsksForTheScannerPrefix)
{
    ASSERT_TRUE(menu->IsPrefixMode());
    EXPECT_EQ(menu->Execute("9900OCREXPDTPENA0", 17, nullptr), 0);
    EXPECT_EQ(menu->expirationMenu.Value(OcrExpirationMenu::DtpEna), 0);
    EXPECT_EQ(menu->Execute("OCREXPDTPENA1", 13, nullptr), 1);
    EXPECT_EQ(menu->Execute("990", 3, nullptr), 1);
    EXPECT_EQ(menu->expirationMenu.Value(OcrExpirationMenu::DtpEna), 0);
}

TEST_F(SettingsTest, ReadsNoFurtherThanTheLengthGiven)
{
    const char text[] = "OCREXPTHR9;OCREXPTHR3";
    menu->SetPrefixMode(false);
    EXPECT_EQ(menu->Execute(text, 10, nullptr), 0);
    EXPECT_EQ(menu->expirationMenu.Value(OcrExpirationMenu::Thr), 9);
    EXPECT_EQ(menu->Execute(text, 8, nullptr), 1);  // "OCREXPTH" is no command
}

TEST_F(SettingsTest, OffersEveryCommandInTheFixedMenuOrder)
{
    // OCRALL is offered before OCRGNR, so its command inside a generic block reaches it.
    EXPECT_EQ(Run("OCRGNRFMTBK2;OCRALLENA0;K6464K;MNUSAV"), 0);
    EXPECT_EQ(menu->generic.formatSet.count, 1);
    EXPECT_FALSE(menu->common.enabled);
    // OCRDBG comes after OCRGNR: the open block refuses its command first and is dropped; the
    // debug menu still takes the command, and the block's next K fails the string.
    menu = std::make_unique<menutest::OcrMultiMenu>();
    EXPECT_EQ(Run("OCRGNRFMTBK2;OCRDBGHDRENA1;K6464K;MNUSAV"), -1);
    EXPECT_EQ(menu->debugMenu.Value(Velmora::Menu::DebugMenu::HdrEna), 1);
    EXPECT_FALSE(menu->genericMenu.IsBlockOpen());
    EXPECT_EQ(menu->generic.formatSet.count, 0);
    // Inside a rows block the debug menu, offered first, takes its command.
    menu = std::make_unique<menutest::OcrMultiMenu>();
    EXPECT_EQ(Run("OCRRWSFMTBK2;OCRDBGHDRENA1;K6464K;MNUSAV"), 0);
    EXPECT_EQ(menu->rows.rowsFormat.groupCount, 1);
    EXPECT_TRUE(menu->common.outputHeader);
    // A command of the block's own menu drops the block and fails.
    menu = std::make_unique<menutest::OcrMultiMenu>();
    EXPECT_EQ(Run("OCRGNRFMTBK2;OCRGNRDRC0"), -1);
    EXPECT_FALSE(menu->genericMenu.IsBlockOpen());
}

} // namespace
