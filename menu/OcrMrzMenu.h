// "OCRMRZ": the settings of the MRZ kind.
#pragma once

#include "text/OcrMrzSetting.h"
#include "menu/TableMenu.h"

namespace Velmora::Menu {

class OcrMrzMenu : public TableMenu
{
public:
    enum Id : int32_t { Dft, Drc, Ckd, Ckv, Opt };

    explicit OcrMrzMenu(OcrMrzSetting* record);

protected:
    void Write() override;

private:
    MenuTableStorage<5> storage_;
    MenuTable ownTable_;
    OcrMrzSetting* record_;
};

} // namespace Velmora::Menu
