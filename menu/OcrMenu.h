// "OCRALL": OCR on or off, the decoder kind, buzzers and reread settings. Its DFT resets every
// OCR menu of the root.
#pragma once

#include "settings/OcrCommonSetting.h"
#include "menu/TableMenu.h"

namespace Velmora::Menu {

class OcrMenu : public TableMenu
{
public:
    enum Id : int32_t { Dft, Ena, Dcd, MnuBuz, WrnBuz, RddEna, RddCnt, RddTimeout, IniBuz };
    static constexpr int32_t kOtherMenus = 9;

    explicit OcrMenu(OcrCommonSetting* record);

    // The other nine menus of the root, in registration order, reset by DFT after this one.
    void SetMenus(TableMenu* const (&menus)[kOtherMenus]);
    void SetMenuMode(bool on) { menuMode_ = on; }
    bool IsMenuMode() const { return menuMode_; }
    void Reset() override;

protected:
    void Write() override;

private:
    MenuTableStorage<9> storage_;
    MenuTable ownTable_;
    OcrCommonSetting* record_;
    bool menuMode_ = false;
    TableMenu* others_[kOtherMenus] = {};
};

} // namespace Velmora::Menu
