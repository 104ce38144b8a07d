// Where the engine looks in an image: the centred region of interest that the image options
// choose, and the aimer point with its window. All in whole pixels, divisions toward zero.
#pragma once

#include <cstdint>

#include "geometry/Point.h"
#include "geometry/Quad.h"
#include "settings/OcrImageSetting.h"

namespace Velmora {

struct RoiSize {
    int32_t width = 0;
    int32_t height = 0;
};

struct RoiMargins {
    int32_t left = 0;
    int32_t top = 0;
};

RoiSize GetRoiSize(const Menu::OcrImageSetting& setting);
RoiMargins GetRoiMargins(const Menu::OcrImageSetting& setting);
const uint8_t* GetRoiOffset(const Menu::OcrImageSetting& setting);
Ocr::Point GetAimPoint(const Menu::OcrImageSetting& setting);
Ocr::Quad MakeAimWindow(const Menu::OcrImageSetting& setting);

}  // namespace Velmora
