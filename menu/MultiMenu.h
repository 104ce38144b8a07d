// The root of a family of menus: splits a command string into commands, offers each to its
// menus, and can keep all menus' values in an XML menu file.
#pragma once

#include <cstdint>

#include "menu/DecoderMenu.h"

namespace Velmora::Menu {

class MultiMenu
{
public:
    static constexpr int32_t kMaxMenus = 14;
    static constexpr int32_t kLineSize = 2000;
    static constexpr int32_t kEchoSize = 800;
    static constexpr int32_t kMaxCommands = 100;

    MultiMenu() = default;
    MultiMenu(const MultiMenu&) = delete;
    MultiMenu& operator=(const MultiMenu&) = delete;
    virtual ~MultiMenu() = default;

    virtual int32_t Execute(const char* text, int32_t length, const char* menuFile);
    virtual void ApplyAll();
    virtual int32_t LoadFile(const char* path);
    virtual int32_t SaveFile(const char* path);
    virtual int32_t GetText(char* buffer, int32_t size);
    virtual void SetPrefixMode(bool on) { prefixMode_ = on; }
    virtual void SetLockedAll(bool locked);

    int32_t ParseCommands(char* echo, const char* text, int32_t length);

    int32_t MenuCount() const { return count_; }
    DecoderMenu* Menu(int32_t i) const { return i >= 0 && i < count_ ? menus_[i] : nullptr; }
    bool IsStoreRequested() const { return store_; }
    bool IsPrefixMode() const { return prefixMode_; }

protected:
    // Appends a sub-menu while fewer than 14 are registered.
    void Register(DecoderMenu* menu);

private:
    int32_t count_ = 0;
    DecoderMenu* menus_[kMaxMenus] = {};
    char line_[kLineSize] = {};
    bool apply_ = false;
    bool store_ = false;
    bool prefixMode_ = true;
};

} // namespace Velmora::Menu
