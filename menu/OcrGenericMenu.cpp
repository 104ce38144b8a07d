/*
 * Maps the OCRGNR commands to the generic record, while format blocks go through the FormatSetMenu
 * base using the two buffers and the FMTBK2 and FMTCA2 ids given to it. Write translates only the
 * plain values and does not touch the format set.
 */
#include "menu/OcrGenericMenu.h"

namespace Velmora::Menu {

// The base receives the table and both buffers before they are initialized; anything it wrote to
// the buffers while constructing would be zeroed afterwards.
OcrGenericMenu::OcrGenericMenu(OcrGenericSetting* record)
    : FormatSetMenu(ownTable_, collected_, kept_, kBlockCapacity, FmtBk2, FmtCa2, record),
      ownTable_("OCRGNR", storage_)
{
    MenuTable& t = ownTable_;
    t.AddCommand(Dft, "DFT");
    t.AddValue(2, Dcd, "DCD", 3);
    t.AddValue(0, FltLap, "FLTLAP", 2);
    t.AddValue(0, FntEna, "FNTENA", 2);
    t.AddValue(2, Drc, "DRC", 3);
    t.AddValue(2, Vdm, "VDM", 3);
    t.AddValue(0, FmtEna, "FMTENA", 2);
    t.AddCommand(FmtBk2, "FMTBK2");
    t.AddCommand(FmtCa2, "FMTCA2");
    t.AddValue(0, FmtInfEna, "FMTINFENA", 2);
    t.AddValue(0, QzEna, "QZENA", 2);
    t.AddValue(1, Dsp, "DSP", 3);
    t.AddValue(1, Opt, "OPT", 3);
    t.AddValue(5, Thr, "THR", 10);
    t.AddValue(2000, Timeout, "TIMEOUT", 10001);
}

void OcrGenericMenu::Write()
{
    if (!record_)
        return;
    OcrGenericSetting& r = *record_;
    const int32_t dcd = Value(Dcd);
    const int32_t drc = Value(Drc);
    const int32_t vdm = Value(Vdm);
    const int32_t opt = Value(Opt);
    const int32_t dsp = Value(Dsp);
    // DCD 0 leaves only Fourier on, 1 only matrix, and the default 2 both.
    r.enableDecoderFourier = dcd != 1;
    r.enableDecoderMatrix = dcd != 0;
    r.lapFilter = Value(FltLap) == 1;
    r.enableFontCustom = Value(FntEna) == 1;
    WriteDirections(r, drc);
    WritePolarities(r, vdm);
    // The sense is inverted: FMTENA 0, the default, allows variable length.
    r.enableVariableLength = Value(FmtEna) == 0;
    r.enableQuietZone = Value(QzEna) == 1;
    r.formatInfo = Value(FmtInfEna) == 1;
    // OPT 1 gives 3 here, where the voucher menu gives 4.
    r.delimiterKind = opt == 1 ? 3 : opt == 2 ? 6 : 5;
    r.threshold = ClampThreshold(Value(Thr));
    r.displayMode = InRangeOrZero(dsp, 2);
    r.timeout = Value(Timeout);
}

} // namespace Velmora::Menu
