/*
 * Tests ByteMenuImpl on its own, with buffers supplied by a small helper. After Open, K commands
 * collect bytes; MNUSAV turns them into the kept bytes, and MNUABT discards them. Execute returns
 * 0 for a command it takes and 1 for one it refuses. With apply switched off it just recognises
 * and echoes a command, and the state stays as it was.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "menu/ByteMenuImpl.h"

using Velmora::Menu::ByteMenuImpl;

namespace {

// Owns the two buffers that the menu works on. The menu is declared last because members are built
// in declaration order and it needs the addresses of both vectors; resizing them later would leave
// it with stale pointers.
struct Collector
{
    explicit Collector(int32_t capacity, int32_t digits)
        : collect(capacity), kept(capacity), menu(collect.data(), kept.data(), capacity, digits)
    {
        menu.Open();
    }
    int32_t Apply(const char* text)
    {
        menu.SetApply(true);
        return menu.Execute(nullptr, 0, text, static_cast<int32_t>(std::strlen(text)));
    }
    // Copies just the first KeptCount() bytes, since the vector itself has the full capacity.
    std::vector<uint8_t> Kept() const { return {kept.begin(), kept.begin() + menu.KeptCount()}; }

    std::vector<uint8_t> collect;
    std::vector<uint8_t> kept;
    ByteMenuImpl menu;
};

TEST(ByteMenuImpl, CollectsHexBytesUntilSavedOrAborted)
{
    struct Case
    {
        // Hex digits per value: with 2, K4142K gives 0x41 0x42; with 1, KFFCK gives 15, 15, 12.
        int32_t digits;
        std::vector<const char*> commands;
        std::vector<int32_t> results;
        std::vector<uint8_t> kept;
    };
    const Case cases[] = {
        {2, {"K4142K", "MNUSAV"}, {0, 0}, {0x41, 0x42}},
        {2, {"K41K", "K4243K", "MNUSAV"}, {0, 0, 0}, {0x41, 0x42, 0x43}},
        {2, {"K414K"}, {1}, {}},                              // odd digit count
        {2, {"KGGK", "K1gK", "MNUSAV"}, {0, 0, 0}, {0xFF, 0xFF}},  // a pair that is not hexadecimal: 255
        {2, {"K6162", "MNUSAV"}, {1, 0}, {}},                  // no closing K
        {2, {"KK", "MNUSAV"}, {0, 0}, {}},
        {2, {"k4142k"}, {1}, {}},
        {2, {"K6162K", "MNUABT", "MNUSAV"}, {0, 0, 0}, {}},    // abort discards what was collected
        {1, {"KFFCK", "MNUSAV"}, {0, 0}, {15, 15, 12}},
        {1, {"KFFXK", "MNUSAV"}, {0, 0}, {15, 15, 255}},
        {2, {"OCRGNRDRC0"}, {1}, {}},
    };
    for (const Case& c : cases) {
        Collector col(100, c.digits);
        for (size_t i = 0; i < c.commands.size(); ++i)
            EXPECT_EQ(col.Apply(c.commands[i]), c.results[i]) << c.commands[i];
        EXPECT_EQ(col.Kept(), c.kept) << c.commands[0];
    }
}

TEST(ByteMenuImpl, AbortKeepsTheBytesOfTheLastSave)
{
    Collector col(100, 2);
    EXPECT_EQ(col.Apply("K31K"), 0);
    EXPECT_EQ(col.Apply("MNUSAV"), 0);
    // A second block is opened, so the abort has something to discard besides the saved byte.
    col.menu.Open();
    EXPECT_EQ(col.Apply("K32K"), 0);
    EXPECT_EQ(col.Apply("MNUABT"), 0);
    EXPECT_EQ(col.menu.GetState(), ByteMenuImpl::kIdle);
    EXPECT_EQ(col.Kept(), std::vector<uint8_t>{0x31});
}

TEST(ByteMenuImpl, RefusesBytesPastItsCapacity)
{
    Collector col(200, 2);
    const std::string hundred = "K" + std::string(200, '6') + "K";
    EXPECT_EQ(col.Apply(hundred.c_str()), 0);
    EXPECT_EQ(col.Apply(hundred.c_str()), 0);
    EXPECT_EQ(col.menu.CollectedCount(), 200);
    // The buffer is exactly full, so one more byte is refused; the 200 collected ones survive for
    // the save.
    EXPECT_EQ(col.Apply("K64K"), 1);
    EXPECT_EQ(col.Apply("MNUSAV"), 0);
    EXPECT_EQ(col.menu.KeptCount(), 200);
}

TEST(ByteMenuImpl, CheckingEchoesWithoutChangingAnything)
{
    Collector col(100, 2);
    col.menu.SetApply(false);
    char echo[800];
    // Handles one command per call and stops before the ";".
    EXPECT_EQ(col.menu.Execute(echo, sizeof echo, "K414K;MNUSAV", 12), 0);  // digit count not tested here
    EXPECT_STREQ(echo, "K414K");
    EXPECT_EQ(col.menu.Execute(echo, sizeof echo, "MNUSAVX", 7), 0);
    EXPECT_STREQ(echo, "MNUSAV");
    EXPECT_EQ(col.menu.Execute(echo, sizeof echo, "MNUABT", 6), 0);
    // Neither the save nor the abort above closed the block.
    EXPECT_EQ(col.menu.GetState(), ByteMenuImpl::kCollecting);
    EXPECT_EQ(col.menu.CollectedCount(), 0);
    // An echo too small for the command refuses it.
    char small[5];
    EXPECT_EQ(col.menu.Execute(small, sizeof small, "K4142K", 6), 1);
    EXPECT_EQ(col.menu.Execute(small, sizeof small, "MNUSAV", 6), 1);
}

} // namespace
