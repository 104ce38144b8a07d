/*
 * Maps the OCRVCH commands to the voucher record. Plain values wait in the table until Write
 * translates them, while format blocks go through the FormatSetMenu base into the format set.
 * Reset therefore has to clear both, and menu mode then replaces two of the defaults.
 */
#include "menu/OcrVoucherMenu.h"

namespace Velmora::Menu {

// The base gets the table, both buffers and the two block command ids before the members are
// initialized, so its constructor may keep the addresses but must not use what is behind them.
OcrVoucherMenu::OcrVoucherMenu(OcrVoucherSetting* record)
    : FormatSetMenu(ownTable_, collected_, kept_, kBlockCapacity, FmtBk2, FmtCa2, record),
      ownTable_("OCRVCH", storage_)
{
    // The 34 entries follow the order of Id. Each last argument is a count, not a maximum: LENMAX
    // with 51 takes 0 to 50, so its default 50 is the top value.
    MenuTable& t = ownTable_;
    t.AddCommand(Dft, "DFT");
    t.AddValue(2, Dcd, "DCD", 3);
    t.AddValue(0, FntEna, "FNTENA", 2);
    t.AddValue(0, Drc, "DRC", 3);
    t.AddValue(0, DrWrn, "DRWRN", 2);
    t.AddValue(2, Vdm, "VDM", 3);
    t.AddValue(0, FmtEna, "FMTENA", 2);
    t.AddCommand(FmtBk2, "FMTBK2");
    t.AddCommand(FmtCa2, "FMTCA2");
    t.AddValue(0, FmtInfEna, "FMTINFENA", 2);
    t.AddValue(0, QzEna, "QZENA", 2);
    t.AddValue(1, Dsp, "DSP", 3);
    t.AddValue(1, ChrHgt, "CHRHGT", 2);
    t.AddValue(1, Opt, "OPT", 3);
    t.AddValue(5, Thr, "THR", 10);
    t.AddValue(0, FltLap, "FLTLAP", 2);
    t.AddValue(0, FltErd, "FLTERD", 3);
    t.AddValue(2, FltWdt, "FLTWDT", 7);
    t.AddValue(0, FltNuf, "FLTNUF", 2);
    t.AddValue(1, FltRul, "FLTRUL", 2);
    t.AddValue(2, Alg, "ALG", 4);
    t.AddValue(0, ChrSizeMin, "CHRSIZEMIN", 31);
    t.AddValue(0, ChrAngleMax, "CHRANGLEMAX", 31);
    t.AddValue(2000, Timeout, "TIMEOUT", 10001);
    t.AddValue(0, CirclEna, "CIRCLENA", 2);
    t.AddValue(1, ChrBinThr, "CHRBINTHR", 4);
    t.AddValue(1, ChrHolEna, "CHRHOLENA", 2);
    t.AddValue(500, Chr7ArMax, "CHR7ARMAX", 1001);
    t.AddValue(5, LenMin, "LENMIN", 51);
    t.AddValue(50, LenMax, "LENMAX", 51);
    t.AddValue(0, CkdEna, "CKDENA", 3);
    t.AddValue(0, CkdMod, "CKDMOD", 2);
    t.AddValue(0, CkdPos, "CKDPOS", 2);
    t.AddValue(0, LotEna, "LOTENA", 8);
}

/*
 * OcrVoucherMenu::Reset: the voucher format set is emptied and every value goes to its default;
 * in menu mode both reading directions and search algorithm 0.
 */
void OcrVoucherMenu::Reset()
{
    // Goes through the base and not straight to the table, because the format set has to be
    // emptied too. It must run first, or it would undo the two menu mode values below.
    BlockMenu::Reset();
    if (menuMode_) {
        ownTable_.SetValue(Drc, 2);
        ownTable_.SetValue(Alg, 0);
    }
}

/*
 * OcrVoucherMenu::Write: every value into the voucher record. FLTERD 0 means no image filter,
 * 1 the minimum and 2 the maximum over a disk of FLTWDT + 2 pixels; LOTENA selects the batch
 * preset (1: factor 2, limit 70, single; 2 and up: factor 5, limit 30).
 */
void OcrVoucherMenu::Write()
{
    if (!record_)
        return;
    OcrVoucherSetting& r = *record_;
    const int32_t dcd = Value(Dcd);
    const int32_t drc = Value(Drc);
    const int32_t vdm = Value(Vdm);
    const int32_t opt = Value(Opt);
    const int32_t erd = Value(FltErd);
    const int32_t lot = Value(LotEna);
    // DCD 0 leaves only line search on, 1 only region search, and the default 2 both.
    r.enableLineSearch = dcd != 1;
    r.enableRegionSearch = dcd != 0;
    r.enableFontCustom = Value(FntEna) == 1;
    WriteDirections(r, drc);
    r.directionWarning = Value(DrWrn) == 1;
    WritePolarities(r, vdm);
    // Inverted: FMTENA 0 means variable length is allowed.
    r.enableVariableLength = Value(FmtEna) == 0;
    r.enableQuietZone = Value(QzEna) == 1;
    r.formatInfo = Value(FmtInfEna) == 1;
    r.delimiterKind = opt == 1 ? 4 : opt == 2 ? 6 : 5;
    r.threshold = ClampThreshold(Value(Thr));
    r.displayMode = InRangeOrZero(Value(Dsp), 2);
    // Inverted as well: CHRHGT 0 frees the character height, and the default 1 does not.
    r.charHeightFree = Value(ChrHgt) == 0;
    r.lapFilter = Value(FltLap) == 1;
    // The kernel is made even for FLTERD 0, with its last flag 0, so an earlier filter does not
    // stay in force. The default FLTWDT 2 gives a width of 4, and the range 0 to 6 gives 2 to 8.
    Ocr::SmallKernel::MakeShape(Value(FltWdt) + 2, erd == 2 ? 1 : 0, erd != 0 ? 1 : 0, r.imageFilter);
    r.nufFilter = Value(FltNuf) == 1;
    r.ruleFilter = Value(FltRul) == 1;
    r.algorithm = InRangeOrZero(Value(Alg), 3);
    r.charSizeMin = Value(ChrSizeMin);
    r.charAngleMax = Value(ChrAngleMax);
    r.timeout = Value(Timeout);
    r.enableCircle = Value(CirclEna) == 1;
    r.charBinarization = InRangeOrZero(Value(ChrBinThr), 3);
    r.enableHole = Value(ChrHolEna) == 1;
    r.sevenArmMax = Value(Chr7ArMax);
    r.lengthMin = Value(LenMin);
    r.lengthMax = Value(LenMax);
    r.checkDigitMode = InRangeOrZero(Value(CkdEna), 2);
    r.checkDigitMod = Value(CkdMod) == 1 ? 1 : 0;
    r.checkDigitPosition = Value(CkdPos);
    r.batchEnabled = lot != 0;
    r.batchPreset = lot;
    // LOTENA 0 still stores factor 4 and limit 30, with batchEnabled false. LOTENA 3 gives factor
    // 5 and limit 30 just as 2 does; only batchPreset tells them apart.
    r.batchFactor = lot == 1 ? 2 : lot >= 2 ? 5 : 4;
    r.batchLimit = lot == 1 ? 70 : 30;
    r.batchSingle = lot == 1;
}

} // namespace Velmora::Menu
