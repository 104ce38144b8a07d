// "OCRGNR": the settings of the generic kind, and generic formats delivered as blocks.
#pragma once

#include "menu/FormatSetMenu.h"
#include "settings/OcrGenericSetting.h"

namespace Velmora::Menu {

class OcrGenericMenu : public FormatSetMenu<OcrGenericSetting>
{
public:
    enum Id : int32_t {
        Dft, Dcd, FltLap, FntEna, Drc, Vdm, FmtEna, FmtBk2, FmtCa2, FmtInfEna, QzEna, Dsp, Opt, Thr,
        Timeout
    };
    static constexpr int32_t kBlockCapacity = 100;

    explicit OcrGenericMenu(OcrGenericSetting* record);

protected:
    void Write() override;

private:
    MenuTableStorage<15> storage_;
    MenuTable ownTable_;
    uint8_t collected_[kBlockCapacity] = {};
    uint8_t kept_[kBlockCapacity] = {};
};

} // namespace Velmora::Menu
