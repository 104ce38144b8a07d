// The library's root settings menu: the ten OCR menus and every settings record they write.
#pragma once

#include "base/OcrFileList.h"
#include "menu/DebugMenu.h"
#include "menu/ImageMenu.h"
#include "menu/MultiMenu.h"
#include "settings/OcrCommonSetting.h"
#include "menu/OcrExpirationMenu.h"
#include "text/OcrExpirationSetting.h"
#include "menu/OcrGenericMenu.h"
#include "settings/OcrGenericSetting.h"
#include "menu/OcrGroupMenu.h"
#include "text/OcrGroupSet.h"
#include "settings/OcrImageSetting.h"
#include "menu/OcrMenu.h"
#include "menu/OcrMrzMenu.h"
#include "text/OcrMrzSetting.h"
#include "menu/OcrMyNumberMenu.h"
#include "settings/OcrMyNumberSetting.h"
#include "menu/OcrRowsMenu.h"
#include "settings/OcrRowsSetting.h"
#include "menu/OcrVoucherMenu.h"
#include "settings/OcrVoucherSetting.h"

namespace Velmora::Menu {

// Owns the ten menus together with the records they write, so a command string first changes menu
// values and ApplyAll then moves them into the records. Menus and format sets hold pointers into
// this same object, which the deleted copying of MultiMenu keeps valid.
class OcrMultiMenu : public MultiMenu
{
public:
    OcrMultiMenu();

    int32_t Execute(const char* text, int32_t length, const char* menuFile) override;
    void ApplyAll() override;
    int32_t LoadFile(const char* path) override;

    int32_t SaveGroupFile() const;

    // Members in construction order; the menus point at the records built before them.
    OcrCommonSetting common;
    OcrMenu commonMenu;
    OcrExpirationSetting expiration;
    OcrExpirationMenu expirationMenu;
    OcrVoucherSetting voucher;
    OcrVoucherMenu voucherMenu;
    OcrGenericSetting generic;
    OcrGenericMenu genericMenu;
    // Built on the same record as commonMenu, so both menus write into common.
    DebugMenu debugMenu;
    OcrImageSetting image;
    ImageMenu imageMenu;
    OcrRowsSetting rows;
    OcrRowsMenu rowsMenu;
    OcrMyNumberSetting myNumber;
    OcrMyNumberMenu myNumberMenu;
    OcrMrzSetting mrz;
    OcrMrzMenu mrzMenu;
    // Destroyed before voucher and generic, whose format sets point here; their destructors must
    // not follow that pointer.
    OcrGroupSet groups;
    Ocr::OcrFileList groupFileList;
    bool hasGroupFile = false;
    OcrGroupMenu groupMenu;

private:
    // Stops at the first failure, so sets later in the order voucher, generic, rows, groups stay
    // unwritten.
    int32_t WriteBackDelivered();
    void CopyMenuMode();
};

} // namespace Velmora::Menu
