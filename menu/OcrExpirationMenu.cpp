/*
 * Maps the OCREXP commands to an expiration-date record. The constructor fills a table with names,
 * defaults and value counts, command strings or a menu file change the table, and Write translates
 * it into the record. Reset touches the table alone, so the record keeps its old settings until
 * the next Write.
 */
#include "menu/OcrExpirationMenu.h"

namespace Velmora::Menu {

// TableMenu is handed ownTable_ before that member is constructed, so the base constructor may
// bind to it but must not use it yet.
OcrExpirationMenu::OcrExpirationMenu(OcrExpirationSetting* record)
    : TableMenu(ownTable_), ownTable_("OCREXP", storage_), record_(record)
{
    // Entries follow the order of Id and fill the 22 places of storage_, so a new entry needs a
    // larger storage as well. The last argument is the number of values counted from 0: THR with
    // 10 takes 0 to 9.
    MenuTable& t = ownTable_;
    t.AddCommand(Dft, "DFT");
    t.AddValue(1, DtpEna, "DTPENA", 2);
    t.AddValue(0, FntEna, "FNTENA", 2);
    t.AddValue(0, Drc, "DRC", 3);
    t.AddValue(2, Vdm, "VDM", 3);
    t.AddValue(0, Ord, "ORD", 4);
    t.AddValue(2, Year, "YEAR", 4);
    t.AddValue(1, MdSngEna, "MDSNGENA", 2);
    t.AddValue(2, Date, "DATE", 3);
    t.AddValue(1, DlmPrdEna, "DLMPRDENA", 2);
    t.AddValue(1, DlmSlsEna, "DLMSLSENA", 2);
    t.AddValue(1, DlmSpcEna, "DLMSPCENA", 2);
    t.AddValue(1, DlmKnjEna, "DLMKNJENA", 2);
    t.AddValue(1, DlmNonEna, "DLMNONENA", 2);
    t.AddValue(1, DlmHpnEna, "DLMHPNENA", 2);
    t.AddValue(0, Opt, "OPT", 2);
    t.AddValue(5, Thr, "THR", 10);
    t.AddValue(2, Alg, "ALG", 3);
    t.AddValue(2000, Timeout, "TIMEOUT", 10001);
    t.AddValue(0, TermChr, "TERMCHR", 3);
    t.AddValue(0, Y2Min, "Y2MIN", 100);
    t.AddValue(99, Y2Max, "Y2MAX", 100);
}

/*
 * OcrExpirationMenu::Reset: every value to its default; in menu mode both reading directions
 * and search algorithm 0.
 */
void OcrExpirationMenu::Reset()
{
    ownTable_.ResetToDefaults();
    // Must follow ResetToDefaults, which would otherwise put back DRC 0 and ALG 2.
    if (menuMode_) {
        ownTable_.SetValue(Drc, 2);
        ownTable_.SetValue(Alg, 0);
    }
}

void OcrExpirationMenu::Write()
{
    if (!record_)
        return;
    OcrExpirationSetting& r = *record_;
    const int32_t drc = Value(Drc);
    const int32_t vdm = Value(Vdm);
    const int32_t ord = Value(Ord);
    const int32_t year = Value(Year);
    const int32_t date = Value(Date);
    const int32_t thr = Value(Thr);
    const int32_t alg = Value(Alg);
    const int32_t term = Value(TermChr);
    r.enableFontDotPrint = Value(DtpEna) == 1;
    r.enableFontCustom = Value(FntEna) == 1;
    WriteDirections(r, drc);
    WritePolarities(r, vdm);
    // ORD 0 and 1 trade places in the record: the default 0 is stored as 1, and 1 as 0; 2 and 3
    // keep their number.
    r.inputFormat = ord == 0 ? 1 : ord == 1 ? 0 : ord == 2 ? 2 : ord == 3 ? 3 : 1;
    // YEAR 2 allows both four and two digits, while 3 turns both off and leaves only the form
    // without a year.
    r.enableFourDigitYear = year == 0 || year == 2;
    r.enableTwoDigitYear = year == 1 || year == 2;
    r.enableNoYear = year == 3;
    r.enableSingleDigitMonthDate = Value(MdSngEna) == 1;
    // DATE 0 accepts only dates with a day part switched on by enableWithDate, 1 only the other
    // form, and 2 sets both flags.
    r.enableWithDate = date != 1;
    r.enableWithoutDate = date != 0;
    r.enableSeparatorPeriod = Value(DlmPrdEna) == 1;
    r.enableSeparatorSlash = Value(DlmSlsEna) == 1;
    r.enableSeparatorSpace = Value(DlmSpcEna) == 1;
    r.enableSeparatorChar = Value(DlmKnjEna) == 1;
    r.enableSeparatorNon = Value(DlmNonEna) == 1;
    r.enableSeparatorHyphen = Value(DlmHpnEna) == 1;
    r.outputFormat = Value(Opt) == 1 ? 1 : 0;
    r.threshold = ClampThreshold(thr);
    r.algorithm = InRangeOrZero(alg, 2);
    r.timeout = Value(Timeout);
    r.terminatorMode = InRangeOrZero(term, 2);
    r.year2Min = Value(Y2Min);
    r.year2Max = Value(Y2Max);
}

} // namespace Velmora::Menu
