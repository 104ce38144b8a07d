#include "menu/OcrMenu.h"

namespace Velmora::Menu {

OcrMenu::OcrMenu(OcrCommonSetting* record)
    : TableMenu(ownTable_), ownTable_("OCRALL", storage_), record_(record)
{
    ownTable_.AddCommand(Dft, "DFT");
    ownTable_.AddValue(1, Ena, "ENA", 2);
    ownTable_.AddValue(1, Dcd, "DCD", 7);
    ownTable_.AddValue(1, MnuBuz, "MNUBUZ", 2);
    ownTable_.AddValue(1, WrnBuz, "WRNBUZ", 2);
    ownTable_.AddValue(0, RddEna, "RDDENA", 3);
    ownTable_.AddValue(2, RddCnt, "RDDCNT", 11);
    ownTable_.AddValue(2000, RddTimeout, "RDDTIMEOUT", 10001);
    ownTable_.AddValue(1, IniBuz, "INIBUZ", 2);
}

void OcrMenu::SetMenus(TableMenu* const (&menus)[kOtherMenus])
{
    for (int32_t i = 0; i < kOtherMenus; ++i)
        others_[i] = menus[i];
}

/*
 * OcrMenu::Reset: every OCRALL value to its default (DCD 0, the expiration kind, in menu mode),
 * then every other OCR menu by its own reset, in registration order. Only menu values and the
 * sets those resets empty change; the records follow at the next apply.
 */
void OcrMenu::Reset()
{
    ownTable_.ResetToDefaults();
    if (menuMode_)
        ownTable_.SetValue(Dcd, 0);
    for (TableMenu* menu : others_) {
        if (menu)
            menu->Reset();
    }
}

void OcrMenu::Write()
{
    if (!record_)
        return;
    const int32_t dcd = Value(Dcd);
    const int32_t rdd = Value(RddEna);
    record_->enabled = Value(Ena) == 1;
    record_->decoderKind = InRangeOrZero(dcd, 6);
    record_->menuBuzzer = Value(MnuBuz) == 1;
    record_->warningBuzzer = Value(WrnBuz) == 1;
    record_->rereadMode = rdd == 0 ? 2 : rdd == 1 ? 0 : rdd == 2 ? 1 : 2;
    record_->rereadCount = Value(RddCnt);
    record_->rereadTimeout = Value(RddTimeout);
    record_->initialBuzzer = Value(IniBuz) == 1;
}

} // namespace Velmora::Menu
