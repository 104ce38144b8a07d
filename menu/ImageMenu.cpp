#include "menu/ImageMenu.h"

namespace Velmora::Menu {

ImageMenu::ImageMenu(OcrImageSetting* record)
    : TableMenu(ownTable_), ownTable_("OCRIMG", storage_), record_(record)
{
    ownTable_.AddCommand(Dft, "DFT");
    ownTable_.AddValue(0, RoiH, "ROIH", 3);
    ownTable_.AddValue(2, RoiV, "ROIV", 3);
    ownTable_.AddValue(0, AimHit, "AIMHIT", 3);
}

/*
 * ImageMenu::Write: the region sizes, and the aimer test with its geometry: AIMHIT 1 the
 * +-10 pixel window (model 0), AIMHIT 2 the +-20 pixel one (model 1), AIMHIT 0 no test.
 */
void ImageMenu::Write()
{
    if (!record_)
        return;
    const int32_t h = Value(RoiH);
    const int32_t v = Value(RoiV);
    const int32_t aim = Value(AimHit);
    record_->roiHorizontal = InRangeOrZero(h, 2);
    record_->roiVertical = InRangeOrZero(v, 2);
    record_->aimCheck = aim != 0;
    record_->aimerModel = aim == 1 ? 0 : aim == 2 ? 1 : 2;
}

} // namespace Velmora::Menu
