/*
 * Checks that menu values survive a trip through a file and can be had as text. Values set by a
 * command string are saved, compared as raw bytes and loaded into a second menu object, which must
 * then hold them and have handed them on. The text test formats a fresh menu into a large and a
 * small buffer.
 */
#include <string>

#include "SettingsFixture.h"

using menutest::OcrMultiMenu;
using menutest::ReadFileBytes;
using menutest::SettingsTest;
using Velmora::Menu::OcrExpirationMenu;
using Velmora::Menu::OcrVoucherMenu;

namespace {

TEST_F(SettingsTest, MenuFileKeepsEveryMenusValues)
{
    ASSERT_EQ(Run("OCREXPTHR9;OCRVCHCHR7ARMAX1000;OCRDBGMNUMOD1;OCRIMGROIH2"), 0);
    ASSERT_EQ(menu->SaveFile("menu.xml"), 0);
    const std::string bytes = ReadFileBytes("menu.xml");
    // rfind with position 0 matches only at the start, so this pins the opening bytes, line ends
    // included.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"Shift-Jis\" ?>\r\n<VmrMenu>\r\n<OCRALL cm=\"ENA\">1</OCRALL>", 0), 0u);
    EXPECT_NE(bytes.find("<OCRVCH cm=\"CHR7ARMAX\">1000</OCRVCH>"), std::string::npos);
    EXPECT_NE(bytes.find("</OCRMRZ>\r\n</VmrMenu>\r\n"), std::string::npos);  // the group menu has no values
    EXPECT_EQ(bytes.find("OCRGRP"), std::string::npos);

    auto other = std::make_unique<OcrMultiMenu>();
    ASSERT_EQ(other->LoadFile("menu.xml"), 0);
    EXPECT_EQ(other->expirationMenu.Value(OcrExpirationMenu::Thr), 9);
    EXPECT_EQ(other->voucherMenu.Value(OcrVoucherMenu::Chr7ArMax), 1000);
    EXPECT_TRUE(other->expirationMenu.IsMenuMode());  // handed on as after a command string
    // A missing file is reported as 1, unlike the -1 of a refused command string.
    EXPECT_EQ(other->LoadFile("no_such_menu.xml"), 1);
}

TEST_F(SettingsTest, MenuTextListsEveryMenuOnItsOwnLine)
{
    char text[8000];
    ASSERT_EQ(menu->GetText(text, sizeof text), 0);
    const std::string s = text;
    EXPECT_EQ(s.rfind("<OCRALL cm=\"ENA\">1</OCRALL>", 0), 0u);
    EXPECT_EQ(s.substr(s.size() - 4), "\r\n\r\n");  // the group menu's empty line last
    char small[100];
    // 100 bytes cannot hold the text, and the call says so with 1.
    EXPECT_EQ(menu->GetText(small, sizeof small), 1);
}

} // namespace
