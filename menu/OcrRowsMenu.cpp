#include "menu/OcrRowsMenu.h"

namespace Velmora::Menu {

OcrRowsMenu::OcrRowsMenu(OcrRowsSetting* record)
    : BlockMenu(ownTable_, collected_, kept_, kBlockCapacity, 2, FmtBk2, FmtCa2),
      ownTable_("OCRRWS", storage_), record_(record)
{
    MenuTable& t = ownTable_;
    t.AddCommand(Dft, "DFT");
    t.AddValue(0, FntEna, "FNTENA", 2);
    t.AddValue(0, Drc, "DRC", 3);
    t.AddValue(2, Vdm, "VDM", 3);
    t.AddValue(0, FmtEna, "FMTENA", 2);
    t.AddCommand(FmtBk2, "FMTBK2");
    t.AddCommand(FmtCa2, "FMTCA2");
    t.AddValue(1, ChrHgt, "CHRHGT", 2);
    t.AddValue(1, Opt, "OPT", 3);
    t.AddValue(5, Thr, "THR", 10);
    t.AddValue(0, FltLap, "FLTLAP", 2);
    t.AddValue(0, FltNuf, "FLTNUF", 2);
    t.AddValue(2, Alg, "ALG", 4);
    t.AddValue(2000, Timeout, "TIMEOUT", 10001);
}

void OcrRowsMenu::ClearSet()
{
    if (record_)
        record_->rowsFormat.ClearRows();
}

int32_t OcrRowsMenu::TakeBlock(const uint8_t* bytes, int32_t count)
{
    return record_ ? ApplyRowsFormat(bytes, count, *record_) : 1;
}

/*
 * OcrRowsMenu::ApplyRowsFormat: turns the text of a row-format block into one row group.
 *   bytes, count  the block's text: row formats separated by "r"; a run of k letters "r" puts
 *                 k - 1 empty lines after the row before it
 *   record        receives the group
 * The text after the last "r" is the last row, also when it is a single character (the row "d"
 * of "ddrd" counts); a leading "r" gives an empty first row. Returns 1 for more than 5 rows or
 * when 4 row groups are held already, else 0.
 */
int32_t OcrRowsMenu::ApplyRowsFormat(const uint8_t* bytes, int32_t count, OcrRowsSetting& record)
{
    Ocr::OcrRowsFormat::Row rows[Ocr::OcrRowGroup::kMaxRows];
    int32_t taken = 0;
    int32_t start = 0;  // where the current row begins; never past i
    const char* t = reinterpret_cast<const char*>(bytes);
    for (int32_t i = 0; i < count;) {
        int32_t r = t[i] == 'r' ? 1 : 0;
        if (r == 1 || i == count - 1) {
            const int32_t length = i - r - start + 1;
            while (i + r < count && t[i + r] == 'r')
                ++r;
            if (taken == Ocr::OcrRowGroup::kMaxRows)
                return 1;
            rows[taken].text = t + start;
            rows[taken].length = length;
            rows[taken].extraBreaks = r > 1 ? r - 1 : 0;
            ++taken;
            start = i + r;
        }
        i += r > 1 ? r : 1;
    }
    return record.rowsFormat.AddGroup(rows, taken);
}

void OcrRowsMenu::Write()
{
    if (!record_)
        return;
    OcrRowsSetting& r = *record_;
    const int32_t drc = Value(Drc);
    const int32_t vdm = Value(Vdm);
    const int32_t opt = Value(Opt);
    r.enableFontCustom = Value(FntEna) == 1;
    WriteDirections(r, drc);
    WritePolarities(r, vdm);
    r.enableVariableLength = Value(FmtEna) == 0;
    r.delimiterKind = opt == 1 ? 4 : opt == 2 ? 6 : 5;
    r.threshold = ClampThreshold(Value(Thr));
    r.charHeightFree = Value(ChrHgt) == 0;
    r.lapFilter = Value(FltLap) == 1;
    r.nufFilter = Value(FltNuf) == 1;
    r.algorithm = InRangeOrZero(Value(Alg), 3);
    r.timeout = Value(Timeout);
}

} // namespace Velmora::Menu
