#include <gtest/gtest.h>

#include "unit/geometry/TestImage.h"
#include "rows/OcrLineFinder.h"
#include "unit/rows/RowTestImage.h"

using namespace Velmora::Ocr;
using vmrtest::RowPainter;
using vmrtest::TestImage;

namespace {

Quad Region(int32_t w, int32_t h) { return QuadFromCorners(Point{0, 0}, Point{w - 1, h - 1}); }

void Dump(const OcrLineFinder& f)
{
    const OcrLineDetector& d = f.detector;
    printf("candidates %d\n", d.lineCount);
    for (int32_t i = 0; i < d.lineCount; ++i)
        printf("  kind %d slope %d  (%d,%d)-(%d,%d)\n", d.lines[i].kind, d.lines[i].slope, d.lineStart[i].x / 32,
               d.lineStart[i].y / 32, d.lineEnd[i].x / 32, d.lineEnd[i].y / 32);
    printf("valid %d\n", f.count);
}

}  // namespace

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

TEST(LineFinder, Explore)
{
    RowPainter paint(220, 30);
    paint.Box(20, 100, 380, 103);
    TestImage image(400, 200, paint.Shader());
    OcrLineFinder finder;
    EXPECT_EQ(finder.Run(Region(400, 200), nullptr), 0);
    Dump(finder);
    RowPainter step(220, 30);
    step.Box(0, 100, 399, 199);
    TestImage image2(400, 200, step.Shader());
    EXPECT_EQ(finder.Run(Region(400, 200), nullptr), 0);
    Dump(finder);
}

TEST(LineFinder, Debug)
{
    RowPainter step(220, 30);
    step.Box(0, 100, 399, 199);
    TestImage image(400, 200, step.Shader());
    OcrLineDetector d;
    d.Reset(Region(400, 200));
    d.scan.runs.minRun = 64;
    d.scanOptions.enabled = 0;
    ASSERT_EQ(d.scan.Scan({80, 0}, {80, 199}, &d.scanOptions), 0);
    int32_t m = OcrScanLine::RunsToPoints(d.scan.runs, d.edgePoints, 100, {80, 0}, {80, 199});
    printf("m %d first %d\n", m, d.scan.runs.firstColour);
    for (int i = 0; i < m; ++i) printf(" (%d,%d)", d.edgePoints[i].x, d.edgePoints[i].y);
    printf("\n");
    OcrEdgeTracer& t = d.tracer;
    t.Reset(0);
    t.stepLength = 6; t.initialTolerance = 4; t.relaxedMissBudget = 2; t.minLength2 = 90000;
    int8_t sign = 0;
    t.start = d.edgePoints[0]; t.scanDirection = d.edgePoints[1] - d.edgePoints[0]; t.polarity = 0;
    int r = t.Probe(d.scanOptions, 1);
    printf("probe+ %d count %d line %d\n", r, t.pointCount, t.line.kind);
    r = t.Probe(d.scanOptions, -1);
    printf("probe- %d count %d line %d\n", r, t.pointCount, t.line.kind);
    r = t.ChooseDirection(sign, d.scanOptions);
    printf("choose %d sign %d\n", r, sign);
    r = t.Start(d.edgePoints[0], d.edgePoints[1] - d.edgePoints[0], 0, d.scanOptions, &d.bands);
    printf("start %d count %d endA (%d,%d) endB (%d,%d) mean %d miss %d\n", r, t.pointCount, t.endA.x/32, t.endA.y/32, t.endB.x/32, t.endB.y/32, t.meanDistance, t.missCount);
}
