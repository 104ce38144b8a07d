#pragma once
#include <cstdint>

namespace Velmora::Menu {

// Image options: the regions of interest and the aimer window (OCRIMG), and the image of the
// decode in progress, which the engine fills in.
struct OcrImageSetting
{
    int32_t roiHorizontal = 0;   // 0 whole width, 1 half, 2 a quarter, centred
    int32_t roiVertical = 0;     // the same for the height
    int32_t aimerModel = 2;      // 1: aimer point 400/844, 327/640, +-20 px; other: 446/832, 320/640, +-10 px
    const uint8_t* pixels = nullptr;  // grey image of the decode in progress (engine)
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    int32_t roiWidthLimit = 0;   // largest region the engine uses, 0 for none (engine)
    int32_t roiHeightLimit = 0;
    bool aimCheck = false;       // the engine applies its aimer-window test
};

} // namespace Velmora::Menu
