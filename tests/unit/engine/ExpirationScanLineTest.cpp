// The engine lends its second scan line to the expiration finder's decimal-point search, which
// finds no period without one (the dot-print period readings and the period check never ran).
#include <gtest/gtest.h>

#include "engine/OcrProcess.h"

using namespace Velmora::Ocr;

TEST(ExpirationScanLine, TheEngineLendsItsSecondScanLineToThePeriodSearch)
{
    OcrProcess& p = Process();
    EXPECT_EQ(p.expiration.finder.periodFinder.scanLine, &p.engine.secondScan);
    EXPECT_NE(p.expiration.finder.periodFinder.scanLine, &p.engine.scan);
}
