// A menu that also takes blocks of bytes (formats, row formats, character groups): FMTBK2 opens
// a block, K..K commands carry its bytes, MNUSAV ends and keeps it, MNUABT drops it; FMTCA2
// empties the menu's set.
#pragma once

#include "menu/ByteMenuImpl.h"
#include "menu/TableMenu.h"

namespace Velmora::Menu {

class BlockMenu : public TableMenu
{
public:
    int32_t Execute(char* echo, int32_t echoSize, const char* text, int32_t length) override;
    // The set is emptied (not marked delivered) and every value goes to its default.
    void Reset() override;

    // Set when a command of the current string delivered (or emptied) the set.
    bool IsDelivered() const { return delivered_; }
    void ClearDelivered() { delivered_ = false; }
    bool IsBlockOpen() const { return collector_.GetState() != ByteMenuImpl::kIdle; }
    const ByteMenuImpl& Collector() const { return collector_; }

protected:
    // openId and clearId: the ids of FMTBK2 and FMTCA2 in the derived menu's table.
    BlockMenu(MenuTable& table, uint8_t* collect, uint8_t* kept, int32_t capacity,
              int32_t digitsPerByte, int32_t openId, int32_t clearId);

    // A block ended with MNUSAV: the kept bytes become one entry of the set. 1 refuses the
    // MNUSAV command.
    virtual int32_t TakeBlock(const uint8_t* bytes, int32_t count) = 0;
    // FMTCA2 and the reset: the set is emptied.
    virtual void ClearSet() = 0;

    void MarkDelivered() { delivered_ = true; }

private:
    int32_t ExecuteInBlock(char* echo, int32_t echoSize, const char* text, int32_t length);

    ByteMenuImpl collector_;
    int32_t openId_;
    int32_t clearId_;
    int32_t blocksExpected_ = 0;
    int32_t openedBy_ = -1;
    bool delivered_ = false;
};

} // namespace Velmora::Menu
