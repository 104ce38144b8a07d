/*
 * Checks the arithmetic that places a centred region and an aiming window inside an image. The
 * region's size comes from a mode and a limit per direction, its margins from that size, and the
 * pointer to its first pixel from the margins and the stride. The aim point is scaled from a
 * reference position that depends on the aimer model. Expected values are written out, so the
 * truncation of the divisions is tested too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "settings/ImageRegion.h"

using namespace Velmora;
using Velmora::Menu::OcrImageSetting;

namespace {

// The setting only points at the pixels, so the caller's buffer must outlive it. The stride is
// passed separately because rows may be longer than the image is wide.
OcrImageSetting Image(int32_t width, int32_t height, int32_t stride, const uint8_t* pixels = nullptr) {
    OcrImageSetting s;
    s.width = width;
    s.height = height;
    s.stride = stride;
    s.pixels = pixels;
    return s;
}

// Mode 1 takes half and mode 2 a quarter of a side; the limit is applied after that, and the
// margin is half of what remains. For a height of 480 with mode 2 and a limit of 100, 480 / 4 =
// 120 is cut to 100 and the top is (480 - 100) / 2 = 190.
TEST(ImageRegion, SizeAndMarginsOfTheCentredRegion) {
    struct Case {
        int32_t width, height, roiH, roiV, widthLimit, heightLimit;
        int32_t roiWidth, roiHeight, left, top;
    } cases[] = {
        {640, 480, 0, 0, 0, 0, 640, 480, 0, 0},
        {640, 480, 1, 0, 0, 0, 320, 480, 160, 0},
        {640, 480, 1, 0, 200, 0, 200, 480, 220, 0},    // the limit cuts the half
        {640, 480, 2, 2, 0, 0, 160, 120, 240, 180},
        {640, 480, 0, 2, 0, 100, 640, 100, 0, 190},
        {640, 480, 3, -1, 0, 0, 640, 480, 0, 0},       // other values: the whole size
        {640, 480, 1, 1, 1000, 1000, 320, 240, 160, 120},  // a limit above the size changes nothing
        {640, 480, 0, 0, -5, 0, 640, 480, 0, 0},       // a limit of 0 or less is none
        {101, 7, 1, 2, 0, 0, 50, 1, 25, 3},            // every division truncates
    };
    for (const auto& c : cases) {
        OcrImageSetting s = Image(c.width, c.height, c.width);
        s.roiHorizontal = c.roiH;
        s.roiVertical = c.roiV;
        s.roiWidthLimit = c.widthLimit;
        s.roiHeightLimit = c.heightLimit;
        const RoiSize size = GetRoiSize(s);
        const RoiMargins m = GetRoiMargins(s);
        EXPECT_EQ(size.width, c.roiWidth) << c.width << " mode " << c.roiH << " limit " << c.widthLimit;
        EXPECT_EQ(size.height, c.roiHeight) << c.height << " mode " << c.roiV << " limit " << c.heightLimit;
        EXPECT_EQ(m.left, c.left);
        EXPECT_EQ(m.top, c.top);
    }
}

TEST(ImageRegion, OffsetPointsAtTheRegionsFirstPixel) {
    std::vector<uint8_t> pixels(700 * 480);
    OcrImageSetting s = Image(640, 480, 700, pixels.data());
    s.roiHorizontal = 1;
    s.roiVertical = 2;
    // The margins are (640 - 320) / 2 = 160 and (480 - 120) / 2 = 180. Rows are counted by the
    // stride of 700, not by the width of 640, which would land inside an earlier row.
    EXPECT_EQ(GetRoiOffset(s), pixels.data() + 180 * 700 + 160);
    // Without an image there is nothing to offset into.
    EXPECT_EQ(GetRoiOffset(Image(640, 480, 640)), nullptr);
    // With a stride below the width no offset is applied and the start of the image is returned,
    // although the left margin would be 160.
    OcrImageSetting narrowStride = Image(640, 480, 100, pixels.data());
    narrowStride.roiHorizontal = 1;
    EXPECT_EQ(GetRoiOffset(narrowStride), pixels.data());
}

// Model 1 has its own reference point and a half width of 20; models 0 and 2 share the other point
// and a half width of 10. The point scales with the image, but the window keeps its size.
TEST(ImageRegion, AimPointAndWindowFollowTheAimerModel) {
    struct Case {
        int32_t width, height, model;
        int32_t x, y, d;
    } cases[] = {
        {844, 640, 1, 400, 327, 20},
        {832, 640, 2, 446, 320, 10},
        {832, 640, 0, 446, 320, 10},
        {640, 480, 1, 303, 245, 20},  // 640 x 400 / 844 = 303.3, 480 x 327 / 640 = 245.25
        {640, 480, 2, 343, 240, 10},  // 640 x 446 / 832 = 343.08
    };
    for (const auto& c : cases) {
        OcrImageSetting s = Image(c.width, c.height, c.width);
        s.aimerModel = c.model;
        const Ocr::Point p = GetAimPoint(s);
        EXPECT_EQ(p.x, c.x) << c.width << "x" << c.height << " model " << c.model;
        EXPECT_EQ(p.y, c.y) << c.width << "x" << c.height << " model " << c.model;
        const Ocr::Quad q = MakeAimWindow(s);
        EXPECT_EQ(q.start, 0);
        // Corners run from top left through top right and bottom right to bottom left, with y
        // growing downwards. For (303, 245) and 20 they are (283, 225), (323, 225), (323, 265) and
        // (283, 265).
        const Ocr::Point want[4] = {{c.x - c.d, c.y - c.d}, {c.x + c.d, c.y - c.d},
                                    {c.x + c.d, c.y + c.d}, {c.x - c.d, c.y + c.d}};
        for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(q.corner[k], want[k]) << "corner " << k;
    }
}

}  // namespace
