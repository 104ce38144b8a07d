// The engine lends its second scan line to the voucher finder, whose row segmentation fits boxes
// with it: without one the segmentation of a row of ruled cells never builds a row.
#include <gtest/gtest.h>

#include "engine/OcrProcess.h"

using namespace Velmora::Ocr;

TEST(VoucherScanLine, TheEngineLendsItsSecondScanLineToTheVoucherFinder)
{
    OcrProcess& p = Process();
    EXPECT_EQ(p.voucher.finder.segmentScan, &p.engine.secondScan);
    EXPECT_NE(p.voucher.finder.segmentScan, &p.engine.scan);
}
