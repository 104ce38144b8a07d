#include "menu/OcrGroupMenu.h"

namespace Velmora::Menu {

// One hexadecimal digit per collected value: each value is four bits of the group.
OcrGroupMenu::OcrGroupMenu(OcrGroupSet* groups)
    : BlockMenu(ownTable_, collected_, kept_, kBlockCapacity, 1, FmtBk2, FmtCa2),
      ownTable_("OCRGRP", storage_), groups_(groups)
{
    ownTable_.AddCommand(Dft, "DFT");
    ownTable_.AddCommand(FmtBk2, "FMTBK2");
    ownTable_.AddCommand(FmtCa2, "FMTCA2");
}

void OcrGroupMenu::ClearSet()
{
    if (groups_)
        groups_->count = 0;
}

/*
 * OcrGroupMenu::TakeBlock: the digits of a finished block become the next group. A 51st group
 * is not taken, but its block is still accepted.
 */
int32_t OcrGroupMenu::TakeBlock(const uint8_t* bytes, int32_t count)
{
    if (groups_)
        groups_->AddGroup(bytes, count);
    return 0;
}

} // namespace Velmora::Menu
