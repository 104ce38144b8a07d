#include "settings/ImageRegion.h"

namespace Velmora {

namespace {

// One axis of the region: mode 1 half the size, 2 a quarter, anything else the whole; then no
// more than the limit when the limit is above 0.
int32_t RegionExtent(int32_t size, int32_t mode, int32_t limit) {
    int32_t extent = size;
    if (mode == 1) extent = size / 2;
    if (mode == 2) extent = size / 4;
    if (limit > 0 && extent > limit) extent = limit;
    return extent;
}

// a * num / den with the product in 64 bits; the result of a pixel coordinate fits in 32 bits.
int32_t Scale(int32_t a, int32_t num, int32_t den) {
    return static_cast<int32_t>(int64_t{a} * num / den);
}

}  // namespace

/*
 * GetRoiSize (image setting): the region's width from roiHorizontal and its height from
 * roiVertical (1 half, 2 a quarter, other values the whole image), each cut to roiWidthLimit or
 * roiHeightLimit when that limit is above 0.
 */
RoiSize GetRoiSize(const Menu::OcrImageSetting& setting) {
    return {RegionExtent(setting.width, setting.roiHorizontal, setting.roiWidthLimit),
            RegionExtent(setting.height, setting.roiVertical, setting.roiHeightLimit)};
}

/*
 * GetRoiMargins (image setting): the region centred in the image: left = (width - region width)
 * / 2, top = (height - region height) / 2.
 */
RoiMargins GetRoiMargins(const Menu::OcrImageSetting& setting) {
    const RoiSize roi = GetRoiSize(setting);
    return {static_cast<int32_t>((int64_t{setting.width} - roi.width) / 2),
            static_cast<int32_t>((int64_t{setting.height} - roi.height) / 2)};
}

/*
 * GetRoiOffset (image setting): the region's first pixel, pixels + top x stride + left. The
 * pixels themselves when there are none or the geometry is not that of an image (no size, a
 * stride below the width), so that nothing points outside the buffer.
 */
const uint8_t* GetRoiOffset(const Menu::OcrImageSetting& setting) {
    if (setting.pixels == nullptr || setting.width < 1 || setting.height < 1 ||
        setting.stride < setting.width)
        return setting.pixels;
    const RoiMargins m = GetRoiMargins(setting);
    if (m.left < 0 || m.top < 0) return setting.pixels;
    return setting.pixels + int64_t{m.top} * setting.stride + m.left;
}

/*
 * GetAimPoint (image setting): the aimer point for the image's size: aimerModel 1 gives
 * (width x 400 / 844, height x 327 / 640), any other value (width x 446 / 832, height x 320 / 640).
 */
Ocr::Point GetAimPoint(const Menu::OcrImageSetting& setting) {
    if (setting.aimerModel == 1)
        return {Scale(setting.width, 400, 844), Scale(setting.height, 327, 640)};
    return {Scale(setting.width, 446, 832), Scale(setting.height, 320, 640)};
}

/*
 * MakeAimWindow (image setting): the square around the aimer point, 20 pixels each way for
 * aimerModel 1 and 10 otherwise: corners (x - d, y - d), (x + d, y - d), (x + d, y + d),
 * (x - d, y + d), first corner 0, in whole pixels.
 */
Ocr::Quad MakeAimWindow(const Menu::OcrImageSetting& setting) {
    const Ocr::Point p = GetAimPoint(setting);
    const int32_t d = setting.aimerModel == 1 ? 20 : 10;
    return Ocr::Quad{0, {{p.x - d, p.y - d}, {p.x + d, p.y - d}, {p.x + d, p.y + d}, {p.x - d, p.y + d}}};
}

}  // namespace Velmora
