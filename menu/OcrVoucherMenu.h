// "OCRVCH": the settings of the voucher kind, and voucher formats delivered as blocks.
#pragma once

#include "menu/FormatSetMenu.h"
#include "settings/OcrVoucherSetting.h"

namespace Velmora::Menu {

// Keeps its parameter table and two 200-byte block buffers inside the object; Reset sets the
// table's values and Write carries them to the record.
class OcrVoucherMenu : public FormatSetMenu<OcrVoucherSetting>
{
public:
    // Ids run from 0 to 33, matching the 34 of storage_; a new id needs that number raised too.
    enum Id : int32_t {
        Dft, Dcd, FntEna, Drc, DrWrn, Vdm, FmtEna, FmtBk2, FmtCa2, FmtInfEna, QzEna, Dsp, ChrHgt, Opt,
        Thr, FltLap, FltErd, FltWdt, FltNuf, FltRul, Alg, ChrSizeMin, ChrAngleMax, Timeout, CirclEna,
        ChrBinThr, ChrHolEna, Chr7ArMax, LenMin, LenMax, CkdEna, CkdMod, CkdPos, LotEna
    };
    static constexpr int32_t kBlockCapacity = 200;

    explicit OcrVoucherMenu(OcrVoucherSetting* record);

    void SetMenuMode(bool on) { menuMode_ = on; }
    bool IsMenuMode() const { return menuMode_; }
    // TableMenu reaches this from ResetDefaults and from an accepted DFT command while applying.
    void Reset() override;

protected:
    void Write() override;

private:
    MenuTableStorage<34> storage_;
    // Built after storage_ and after the base classes, whose constructors may bind to it but not
    // use it.
    MenuTable ownTable_;
    uint8_t collected_[kBlockCapacity] = {};
    uint8_t kept_[kBlockCapacity] = {};
    bool menuMode_ = false;
};

} // namespace Velmora::Menu
