// A block menu whose blocks are formats of its record's format set (generic and voucher).
#pragma once

#include "menu/BlockMenu.h"

namespace Velmora::Menu {

template <class Record>
class FormatSetMenu : public BlockMenu
{
protected:
    FormatSetMenu(MenuTable& table, uint8_t* collect, uint8_t* kept, int32_t capacity, int32_t openId,
                  int32_t clearId, Record* record)
        : BlockMenu(table, collect, kept, capacity, 2, openId, clearId), record_(record)
    {
    }

    // The bytes of a finished block become the next format; a text that does not parse, or a
    // 21st format, is left out.
    int32_t TakeBlock(const uint8_t* bytes, int32_t count) override
    {
        if (record_)
            record_->formatSet.AddFormat(reinterpret_cast<const char*>(bytes), count);
        return 0;
    }
    void ClearSet() override
    {
        if (record_)
            record_->formatSet.Clear();
    }

    Record* record_;
};

} // namespace Velmora::Menu
