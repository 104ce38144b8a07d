// "OCRMYN": the settings of the My Number kind.
#pragma once

#include "settings/OcrMyNumberSetting.h"
#include "menu/TableMenu.h"

namespace Velmora::Menu {

class OcrMyNumberMenu : public TableMenu
{
public:
    enum Id : int32_t { Dft, Drc, Opt, Thr, Timeout, CkdEna };

    explicit OcrMyNumberMenu(OcrMyNumberSetting* record);

protected:
    void Write() override;

private:
    MenuTableStorage<6> storage_;
    MenuTable ownTable_;
    OcrMyNumberSetting* record_;
};

} // namespace Velmora::Menu
