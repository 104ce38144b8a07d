#include "menu/OcrMultiMenu.h"

namespace Velmora::Menu {

/*
 * OcrMultiMenu: builds every record and menu, registers the ten menus in the order commands are
 * offered to them (OCRALL, OCREXP, OCRVCH, OCRGNR, OCRDBG, OCRIMG, OCRRWS, OCRMYN, OCRMRZ,
 * OCRGRP), gives OCRALL the other nine for its DFT, and points every format element of the
 * voucher and generic sets at the group set. Prefix mode starts on.
 */
OcrMultiMenu::OcrMultiMenu()
    : commonMenu(&common), expirationMenu(&expiration), voucherMenu(&voucher), genericMenu(&generic),
      debugMenu(&common), imageMenu(&image), rowsMenu(&rows), myNumberMenu(&myNumber), mrzMenu(&mrz),
      groupMenu(&groups)
{
    Register(&commonMenu);
    Register(&expirationMenu);
    Register(&voucherMenu);
    Register(&genericMenu);
    Register(&debugMenu);
    Register(&imageMenu);
    Register(&rowsMenu);
    Register(&myNumberMenu);
    Register(&mrzMenu);
    Register(&groupMenu);
    TableMenu* const others[OcrMenu::kOtherMenus] = {&expirationMenu, &voucherMenu, &genericMenu,
                                                      &debugMenu,      &imageMenu,   &rowsMenu,
                                                      &myNumberMenu,   &mrzMenu,     &groupMenu};
    commonMenu.SetMenus(others);
    voucher.formatSet.SetGroupSet(&groups);
    generic.formatSet.SetGroupSet(&groups);
}

/*
 * OcrMultiMenu::Execute: takes a command string into the menus' values.
 *   text, length  the command string
 *   menuFile      menu file to save into on a final "." (the library passes none)
 * On a final ".", every set the string delivered is written back to its file (voucher formats,
 * generic formats, row formats, character groups); a set without a file, or a failed write,
 * fails the call. The debug menu's menu mode then reaches OCRALL, OCREXP and OCRVCH.
 * Returns 0, or 1 when a command was refused or a write-back failed; the records are untouched
 * (they change when the menus are applied).
 */
int32_t OcrMultiMenu::Execute(const char* text, int32_t length, const char* menuFile)
{
    voucherMenu.ClearDelivered();
    genericMenu.ClearDelivered();
    rowsMenu.ClearDelivered();
    groupMenu.ClearDelivered();
    if (MultiMenu::Execute(text, length, menuFile))
        return 1;
    if (IsStoreRequested() && WriteBackDelivered())
        return 1;
    CopyMenuMode();
    return 0;
}

int32_t OcrMultiMenu::WriteBackDelivered()
{
    if (voucherMenu.IsDelivered() && voucher.SaveFormatFile())
        return 1;
    if (genericMenu.IsDelivered() && generic.SaveFormatFile())
        return 1;
    if (rowsMenu.IsDelivered() && rows.SaveFormatFile())
        return 1;
    if (groupMenu.IsDelivered() && SaveGroupFile())
        return 1;
    return 0;
}

void OcrMultiMenu::CopyMenuMode()
{
    const bool menuMode = debugMenu.IsMenuMode();
    commonMenu.SetMenuMode(menuMode);
    expirationMenu.SetMenuMode(menuMode);
    voucherMenu.SetMenuMode(menuMode);
}

/*
 * OcrMultiMenu::ApplyAll: every menu writes its values into its record, which replaces what the
 * exported setters wrote (the decoder kind included); then the common answer switch is copied
 * into every kind's record. Format sets and the group set are left as they are.
 */
void OcrMultiMenu::ApplyAll()
{
    MultiMenu::ApplyAll();
    const bool outputError = common.enableOutputError;
    generic.outputError = outputError;
    voucher.outputError = outputError;
    expiration.outputError = outputError;
    rows.outputError = outputError;
    myNumber.outputError = outputError;
    mrz.outputError = outputError;
}

/*
 * OcrMultiMenu::LoadFile: reads the menus' values from a menu file; on success the debug
 * menu's menu mode is handed on as after a command string. Returns 0 or 1.
 */
int32_t OcrMultiMenu::LoadFile(const char* path)
{
    if (MultiMenu::LoadFile(path))
        return 1;
    CopyMenuMode();
    return 0;
}

/*
 * OcrMultiMenu::SaveGroupFile: writes the group set to the group file. Returns 1 while no file
 * is attached (always, so far) or when the write fails.
 */
int32_t OcrMultiMenu::SaveGroupFile() const
{
    if (!hasGroupFile)
        return 1;
    return groups.SaveXml(groupFileList.folder, groupFileList.formatFile, groupFileList.formatTag);
}

} // namespace Velmora::Menu
