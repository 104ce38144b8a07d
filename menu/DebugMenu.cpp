#include "menu/DebugMenu.h"

namespace Velmora::Menu {

DebugMenu::DebugMenu(OcrCommonSetting* record)
    : TableMenu(ownTable_), ownTable_("OCRDBG", storage_), record_(record)
{
    ownTable_.AddCommand(Dft, "DFT");
    ownTable_.AddValue(0, HdrEna, "HDRENA", 2);
    ownTable_.AddValue(0, DcdInf, "DCDINF", 3);
    ownTable_.AddValue(0, CfgEna, "CFGENA", 2);
    ownTable_.AddValue(0, PrfEna, "PRFENA", 2);
    ownTable_.AddValue(0, MnuMod, "MNUMOD", 2);
}

/*
 * DebugMenu::Reset: every value to its default; the menu mode keeps its value.
 */
void DebugMenu::Reset()
{
    const int32_t menuMode = Value(MnuMod);
    ownTable_.ResetToDefaults();
    ownTable_.SetValue(MnuMod, menuMode);
}

/*
 * DebugMenu::Write: DCDINF 1 adds the header to the plain answer whatever HDRENA says; DCDINF 2
 * makes the answer the Result block.
 */
void DebugMenu::Write()
{
    if (!record_)
        return;
    record_->outputHeader = Value(HdrEna) == 1 || Value(DcdInf) == 1;
    record_->enableOutputError = Value(DcdInf) == 2;
    record_->outputConfig = Value(CfgEna) == 1;
    record_->outputPerformance = Value(PrfEna) == 1;
}

} // namespace Velmora::Menu
