// "OCRIMG": regions of interest and the aimer window.
#pragma once

#include "settings/OcrImageSetting.h"
#include "menu/TableMenu.h"

namespace Velmora::Menu {

class ImageMenu : public TableMenu
{
public:
    enum Id : int32_t { Dft, RoiH, RoiV, AimHit };

    explicit ImageMenu(OcrImageSetting* record);

protected:
    void Write() override;

private:
    MenuTableStorage<4> storage_;
    MenuTable ownTable_;
    OcrImageSetting* record_;
};

} // namespace Velmora::Menu
