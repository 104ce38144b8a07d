// "OCRDBG": answer header, XML answer, diagnostics switches and the menu mode.
#pragma once

#include "settings/OcrCommonSetting.h"
#include "menu/TableMenu.h"

namespace Velmora::Menu {

class DebugMenu : public TableMenu
{
public:
    enum Id : int32_t { Dft, HdrEna, DcdInf, CfgEna, PrfEna, MnuMod };

    explicit DebugMenu(OcrCommonSetting* record);

    // MNUMOD = 1; the root copies it into the menu-mode flags after every accepted string.
    bool IsMenuMode() const { return Value(MnuMod) == 1; }
    void Reset() override;

protected:
    void Write() override;

private:
    MenuTableStorage<6> storage_;
    MenuTable ownTable_;
    OcrCommonSetting* record_;
};

} // namespace Velmora::Menu
