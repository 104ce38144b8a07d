// "OCREXP": the settings of the expiration-date kind.
#pragma once

#include "text/OcrExpirationSetting.h"
#include "menu/TableMenu.h"

namespace Velmora::Menu {

// Keeps the OCREXP values in a table of its own and copies them to a record it points at but does
// not own. The menu mode flag changes nothing by itself; the next Reset reads it. storage_ must
// stay declared before ownTable_, which is built on it.
class OcrExpirationMenu : public TableMenu
{
public:
    enum Id : int32_t {
        Dft, DtpEna, FntEna, Drc, Vdm, Ord, Year, MdSngEna, Date, DlmPrdEna, DlmSlsEna, DlmSpcEna,
        DlmKnjEna, DlmNonEna, DlmHpnEna, Opt, Thr, Alg, Timeout, TermChr, Y2Min, Y2Max
    };

    explicit OcrExpirationMenu(OcrExpirationSetting* record);

    void SetMenuMode(bool on) { menuMode_ = on; }
    bool IsMenuMode() const { return menuMode_; }
    void Reset() override;

protected:
    void Write() override;

private:
    MenuTableStorage<22> storage_;
    MenuTable ownTable_;
    OcrExpirationSetting* record_;
    bool menuMode_ = false;
};

} // namespace Velmora::Menu
