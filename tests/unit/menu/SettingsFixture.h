// A fresh root menu per test, driven the way the command-string export drives it.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "FileBytes.h"
#include "menu/OcrMultiMenu.h"

namespace menutest {

using Velmora::Menu::OcrMultiMenu;

class SettingsTest : public ::testing::Test
{
protected:
    // 0 when the string was taken and the menus applied, -1 when it was refused.
    int32_t Run(const char* command)
    {
        menu->SetPrefixMode(false);
        const int32_t length = command ? static_cast<int32_t>(std::strlen(command)) : 0;
        if (menu->Execute(command, length, nullptr))
            return -1;
        menu->ApplyAll();
        return 0;
    }

    std::unique_ptr<OcrMultiMenu> menu = std::make_unique<OcrMultiMenu>();
};

// One row of a menu table: a command string, what it returns, and one record field it sets.
struct FieldCase
{
    const char* command;
    int32_t result;
    const char* field;
    std::function<int32_t(const OcrMultiMenu&)> read;
    int32_t expected;
};

// Runs every case on a fresh root menu.
inline void RunFieldCases(const FieldCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const FieldCase& c = cases[i];
        auto m = std::make_unique<OcrMultiMenu>();
        m->SetPrefixMode(false);
        int32_t result = m->Execute(c.command, static_cast<int32_t>(std::strlen(c.command)), nullptr) ? -1 : 0;
        if (result == 0)
            m->ApplyAll();
        EXPECT_EQ(result, c.result) << c.command;
        if (c.read) {
            EXPECT_EQ(c.read(*m), c.expected) << c.command << " -> " << c.field;
        }
    }
}

} // namespace menutest

#define FIELD(record, name) #record "." #name, [](const OcrMultiMenu& m) { return static_cast<int32_t>(m.record.name); }
