/*
 * Maps the OCRMYN commands to the My Number record. Command strings change the table only; Write
 * then replaces the record's settings in one pass, or does nothing when the record is null.
 */
#include "menu/OcrMyNumberMenu.h"

namespace Velmora::Menu {

OcrMyNumberMenu::OcrMyNumberMenu(OcrMyNumberSetting* record)
    : TableMenu(ownTable_), ownTable_("OCRMYN", storage_), record_(record)
{
    ownTable_.AddCommand(Dft, "DFT");
    ownTable_.AddValue(0, Drc, "DRC", 2);
    ownTable_.AddValue(1, Opt, "OPT", 3);
    ownTable_.AddValue(5, Thr, "THR", 10);
    ownTable_.AddValue(2000, Timeout, "TIMEOUT", 10001);
    ownTable_.AddValue(0, CkdEna, "CKDENA", 3);
}

/*
 * OcrMyNumberMenu::Write: DRC has two values here, 0 forward only and 1 backward only.
 */
void OcrMyNumberMenu::Write()
{
    if (!record_)
        return;
    const int32_t drc = Value(Drc);
    const int32_t opt = Value(Opt);
    const int32_t thr = Value(Thr);
    const int32_t ckd = Value(CkdEna);
    WriteDirections(*record_, drc);
    // The default OPT 1 is stored as 4, 2 as 6, and 0 as 5; the menu number itself is never
    // stored.
    record_->delimiterKind = opt == 1 ? 4 : opt == 2 ? 6 : 5;
    record_->threshold = ClampThreshold(thr);
    record_->timeout = Value(Timeout);
    record_->checkDigitMode = InRangeOrZero(ckd, 2);
}

} // namespace Velmora::Menu
