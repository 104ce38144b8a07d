/*
 * Maps the OCRMRZ commands to the MRZ record: the constructor sets names and defaults, and Write
 * copies the table's values over.
 */
#include "menu/OcrMrzMenu.h"

namespace Velmora::Menu {

OcrMrzMenu::OcrMrzMenu(OcrMrzSetting* record)
    : TableMenu(ownTable_), ownTable_("OCRMRZ", storage_), record_(record)
{
    ownTable_.AddCommand(Dft, "DFT");
    ownTable_.AddValue(0, Drc, "DRC", 3);
    ownTable_.AddValue(1, Ckd, "CKD", 2);
    ownTable_.AddValue(1, Ckv, "CKV", 2);
    ownTable_.AddValue(0, Opt, "OPT", 3);
}

// A null record makes this a no-op. Both checks are on by default, and an OPT other than 1 or 2 is
// stored as 0.
void OcrMrzMenu::Write()
{
    if (!record_)
        return;
    const int32_t drc = Value(Drc);
    const int32_t opt = Value(Opt);
    WriteDirections(*record_, drc);
    record_->checkDigitCheck = Value(Ckd) == 1;
    record_->fieldCheck = Value(Ckv) == 1;
    record_->outputMode = opt == 1 ? 1 : opt == 2 ? 2 : 0;
}

} // namespace Velmora::Menu
