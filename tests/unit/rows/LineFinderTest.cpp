#include <gtest/gtest.h>

#include "rows/OcrLineFinder.h"

using namespace Velmora::Ocr;

TEST(LineFinder, ConstructsEmpty)
{
    OcrLineFinder finder;
    EXPECT_EQ(finder.count, 0);
    EXPECT_EQ(finder.chosen, -1);
    EXPECT_EQ(finder.detector.verticalScanLines, 4);
    EXPECT_EQ(finder.detector.horizontalScanLines, 0);
    EXPECT_EQ(finder.detector.minLength, 300);
    EXPECT_EQ(finder.detector.tracer.useLeastSquares, 1);
}
