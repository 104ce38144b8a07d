// Before a decode with a decoder that uses the line finder, the engine stores that decoder's
// line-finder option in the line finder (its trace-profile filter): on for the voucher decoder.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "decoders/OcrDecoderVoucher.h"
#include "engine/OcrMulti.h"
#include "finders/OcrFinderOutline.h"
#include "menu/OcrMultiMenu.h"
#include "recognition/OcrMatrixPatternFont.h"
#include "rows/OcrLineFinder.h"

using namespace Velmora::Ocr;

TEST(LineFinderOption, TheVoucherDecodersOptionReachesTheLineFinder)
{
    auto menu = std::make_unique<Velmora::Menu::OcrMultiMenu>();
    auto font = std::make_unique<OcrMatrixPatternFont>();
    auto outline = std::make_unique<OcrFinderOutline>(nullptr);
    auto voucher = std::make_unique<OcrDecoderVoucher>(outline.get(), nullptr, font.get());
    auto lines = std::make_unique<OcrLineFinder>();
    auto engine = std::make_unique<OcrMulti>(menu.get(), lines.get(), nullptr, nullptr, voucher.get());
    menu->common.decoderKind = 1;
    voucher->algorithm = 1;
    ASSERT_TRUE(voucher->UsesLineFinder());
    ASSERT_TRUE(voucher->GetLineFinderOption());
    lines->detector.filterTraceProfiles = 0;
    std::vector<uint8_t> blank(200u * 80u, 230);
    (void)engine->Decode(blank.data(), 200, 80, 200);
    EXPECT_EQ(lines->detector.filterTraceProfiles, 1);
}
