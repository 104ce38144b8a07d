#include "menu/BlockMenu.h"

namespace Velmora::Menu {

BlockMenu::BlockMenu(MenuTable& table, uint8_t* collect, uint8_t* kept, int32_t capacity,
                     int32_t digitsPerByte, int32_t openId, int32_t clearId)
    : TableMenu(table), collector_(collect, kept, capacity, digitsPerByte), openId_(openId),
      clearId_(clearId)
{
}

void BlockMenu::Reset()
{
    ClearSet();
    table_.ResetToDefaults();
}

/*
 * BlockMenu::Execute: while a block is open every command goes to the byte collector; otherwise
 * the menu's table takes it. When applying, FMTBK2 opens a block, FMTCA2 empties the set (and
 * marks it delivered) and DFT runs the menu's reset. Returns 0 accepted, 1 refused.
 */
int32_t BlockMenu::Execute(char* echo, int32_t echoSize, const char* text, int32_t length)
{
    if (IsBlockOpen())
        return ExecuteInBlock(echo, echoSize, text, length);
    if (table_.ParseCommand(echo, echoSize, text, length))
        return 1;
    if (apply_) {
        const int32_t id = table_.CurrentId();
        if (id == MenuTable::kDefaultId) {
            Reset();
        } else if (id == openId_) {
            collector_.Open();
            openedBy_ = openId_;
            blocksExpected_ = 1;
        } else if (id == clearId_) {
            ClearSet();
            delivered_ = true;
        }
        table_.CommitValue();
    }
    return 0;
}

/*
 * BlockMenu::ExecuteInBlock: a command offered while a block is open. A command the collector
 * refuses drops the whole block (also while only checking), so that the string fails. MNUSAV
 * hands the kept bytes to the set; MNUABT ends the block and leaves the set as it was.
 */
int32_t BlockMenu::ExecuteInBlock(char* echo, int32_t echoSize, const char* text, int32_t length)
{
    const bool abort = TextStartsWith(text, length, "MNUABT", 6);
    collector_.SetApply(apply_);
    if (collector_.Execute(echo, echoSize, text, length)) {
        blocksExpected_ = 0;
        collector_.Drop();
        return 1;
    }
    if (collector_.GetState() != ByteMenuImpl::kIdle)
        return 0;
    if (abort) {
        blocksExpected_ = 0;
        return 0;
    }
    blocksExpected_ -= 1;
    if (blocksExpected_ > 0)
        collector_.Open();
    if (openedBy_ == openId_) {
        if (TakeBlock(collector_.Kept(), collector_.KeptCount()))
            return 1;
        delivered_ = true;
    }
    return 0;
}

} // namespace Velmora::Menu
