#include <gtest/gtest.h>


#include "rows/OcrEdgeTracer.h"
#include "rows/TraceSection.h"
#include "unit/geometry/TestImage.h"
#include "unit/rows/RowTestImage.h"

using namespace Velmora::Ocr;
using vmrtest::RowPainter;
using vmrtest::TestImage;

namespace {

// The tracer as the line detector configures it for one scan line.
void ConfigureAsDetector(OcrEdgeTracer& t)
{
    t.Reset(0);
    t.useLeastSquares = 1;
    t.stepLength = 6;
    t.initialTolerance = 4;
    t.initialMissBudget = 2;
    t.relaxedMissBudget = 2;
    t.minLength2 = 300 * 300;
}

}  // namespace

TEST(EdgeTracer, TracesStraightEdgesToTheirEnds)
{
    // Dark ink 30 on paper 220 unless said; the trace starts on the scan line at x = 200 (y = 100
    // for the steep bar) with the scan running down (across for the steep bar).
    struct Case {
        const char* name;
        int32_t w, h;
        RowPainter paint;
        Point start;  // whole pixels
        Point scan;   // scan direction, whole pixels
        int32_t polarity;
        Point endA, endB;  // whole pixels
        int32_t kind;
    };
    Case cases[] = {
        // An edge across the image ends outside it, where the cross-section no longer fits.
        {"edge across", 400, 200, RowPainter(220, 30).Box(0, 100, 399, 199), {200, 99}, {0, 50}, 0, {404, 99}, {-6, 99}, 0},
        // Ends 3 missed steps (of 6 pixels) and one relaxation past the ink.
        {"edge 100..300", 400, 200, RowPainter(220, 30).Box(100, 100, 300, 199), {200, 99}, {0, 50}, 0, {314, 99}, {78, 99}, 0},
        {"rule 50..350", 400, 200, RowPainter(220, 30).Box(50, 100, 350, 103), {200, 99}, {0, 50}, 0, {368, 99}, {30, 99}, 0},
        {"its lower edge", 400, 200, RowPainter(220, 30).Box(50, 100, 350, 103), {200, 104}, {0, 50}, 1, {368, 103}, {30, 103}, 0},
        {"light on dark", 400, 200, RowPainter(30, 220).Box(0, 100, 399, 199), {200, 99}, {0, 50}, 1, {404, 99}, {-6, 99}, 0},
        {"uneven light", 400, 200, RowPainter(230, 90).Gradient(40).Box(0, 100, 399, 199), {200, 99}, {0, 50}, 0, {404, 99}, {-6, 99}, 0},
        {"slanted 5 degrees", 400, 200, RowPainter(220, 30).FlatBar(0, 80, 399, 115, 60), {200, 97}, {0, 50}, 0, {404, 113}, {-6, 78}, 0},
        {"steep", 200, 400, RowPainter(220, 30).SteepBar(80, 0, 115, 399, 60), {97, 200}, {50, 0}, 0, {78, -4}, {113, 400}, 1},
    };
    for (Case& c : cases) {
        TestImage img(c.w, c.h, c.paint.Shader());
        OcrEdgeTracer t;
        ConfigureAsDetector(t);
        OcrTraceBandList bands;
        ASSERT_EQ(t.Start(PixelsToFixed(c.start), PixelsToFixed(c.scan), c.polarity, ProfileOptions{}, &bands), 0) << c.name;
        EXPECT_EQ(FixedToPixels(t.endA), c.endA) << c.name;
        EXPECT_EQ(FixedToPixels(t.endB), c.endB) << c.name;
        EXPECT_EQ(t.line.kind, c.kind) << c.name;
        EXPECT_LE(t.meanDistance, 32) << c.name;
        // Each phase left its band: the trace covers its own start.
        EXPECT_TRUE(bands.crossA[1].x != -32 && bands.crossA[2].x != -32) << c.name;
    }
}

TEST(EdgeTracer, FailsWhenTheSeedPhaseMeetsTheBorderBothWays)
{
    // 15 pixels wide: the seed's 5 steps of 4 pixels leave the image in either sense.
    RowPainter paint(220, 30);
    paint.Box(0, 30, 14, 59);
    TestImage img(15, 60, paint.Shader());
    OcrEdgeTracer t;
    ConfigureAsDetector(t);
    OcrTraceBandList bands;
    EXPECT_EQ(t.Start(PixelsToFixed({7, 29}), PixelsToFixed({0, 20}), 0, ProfileOptions{}, &bands), 1);
    // Near the left border only the sense away from it works, and the trace goes on.
    RowPainter wide(220, 30);
    wide.Box(0, 30, 399, 59);
    TestImage img2(400, 60, wide.Shader());
    int8_t sign = 0;
    t.start = PixelsToFixed({5, 29});
    t.scanDirection = PixelsToFixed({0, 20});
    t.polarity = 0;
    EXPECT_EQ(t.Probe(ProfileOptions{}, 1), 1);  // +1 travels toward -x
    EXPECT_EQ(t.Probe(ProfileOptions{}, -1), 0);
    ASSERT_EQ(t.ChooseDirection(sign, ProfileOptions{}), 0);
    EXPECT_EQ(sign, -1);
    EXPECT_EQ(t.Start(PixelsToFixed({5, 29}), PixelsToFixed({0, 20}), 0, ProfileOptions{}, &bands), 0);
}

TEST(EdgeTracer, WrongPolarityOrNoEdgeFails)
{
    RowPainter paint(220, 30);
    paint.Box(0, 100, 399, 199);
    TestImage img(400, 200, paint.Shader());
    OcrEdgeTracer t;
    ConfigureAsDetector(t);
    OcrTraceBandList bands;
    EXPECT_EQ(t.Start(PixelsToFixed({200, 99}), PixelsToFixed({0, 50}), 1, ProfileOptions{}, &bands), 1);
    EXPECT_EQ(t.Start(PixelsToFixed({200, 40}), PixelsToFixed({0, 50}), 0, ProfileOptions{}, &bands), 1);
}

TEST(EdgeTracer, AForwardPhaseThatUsesUpItsStepsLeavesEndBAtTheStart)
{
    // 300 forward steps of 6 pixels from x = 1900 stop at x = 100, inside the image.
    RowPainter paint(220, 30);
    paint.Box(0, 30, 2047, 63);
    TestImage img(2048, 64, paint.Shader());
    OcrEdgeTracer t;
    ConfigureAsDetector(t);
    OcrTraceBandList bands;
    ASSERT_EQ(t.Start(PixelsToFixed({1900, 29}), PixelsToFixed({0, 20}), 0, ProfileOptions{}, &bands), 0);
    EXPECT_EQ(FixedToPixels(t.endB), (Point{1900, 29}));
    EXPECT_EQ(FixedToPixels(t.endA), (Point{2050, 29}));
    // 151 pixels is below the minimum of 300, but a clean trace of 30 pixels or more passes.
    EXPECT_EQ(t.missCount, -2);
    EXPECT_EQ(t.pointCount, 300 + 25);  // the forward phase's 300, then 25 to the border
}

TEST(EdgeTracer, ABendRelaxesTheToleranceOnceThenEndsThePhase)
{
    // An edge level for 200 pixels, then falling at 45 degrees.
    TestImage img(400, 300, [](int32_t x, int32_t y) {
        const int32_t edge = x < 200 ? 100 : 100 + (x - 200);
        return static_cast<uint8_t>(y >= edge ? 30 : 220);
    });
    OcrEdgeTracer t;
    ConfigureAsDetector(t);
    OcrTraceBandList bands;
    ASSERT_EQ(t.Start(PixelsToFixed({100, 99}), PixelsToFixed({0, 50}), 0, ProfileOptions{}, &bands), 0);
    EXPECT_EQ(t.tolerance, 49);
    EXPECT_EQ(t.missBudget, t.relaxedMissBudget);
    EXPECT_EQ(t.line.kind, 0);
    EXPECT_EQ(t.line.slope, 0);
    // The trace stops within a few steps of the bend.
    EXPECT_GE(t.endA.x / 32, 200);
    EXPECT_LE(t.endA.x / 32, 240);
}

TEST(EdgeTracer, CheckLengthTable)
{
    struct Case {
        int32_t lengthPixels;
        int32_t minLength;
        int32_t meanDistance;
        int32_t missCount;
        int32_t status;
    };
    const Case cases[] = {
        {301, 300, 100, 5, 0},  // longer than the minimum
        {300, 300, 100, 5, 1},  // exactly the minimum
        {40, 300, 32, 0, 0},    // short, but clean: no gap after the seed phase
        {40, 300, 33, 0, 1},    // points too far from the line
        {40, 300, 32, 1, 1},    // a third gap
        {30, 300, 0, -2, 0},    // 30 pixels: L2 = 28800
        {29, 300, 0, -2, 1},
        {4999, 50, 100, 5, 0},
        {5000, 50, 100, 5, 1},  // not below the maximum of 5000 pixels
    };
    OcrEdgeTracer t;
    for (const Case& c : cases) {
        t.minLength2 = c.minLength * c.minLength;
        t.endB = PixelsToFixed({10, 20});
        t.endA = PixelsToFixed({10 + c.lengthPixels, 20});
        t.meanDistance = c.meanDistance;
        t.missCount = c.missCount;
        EXPECT_EQ(t.CheckLength(), c.status) << c.lengthPixels << " / " << c.minLength;
    }
}

TEST(EdgeTracer, ProfileContrastProbe)
{
    Profile a, b;
    a.count = 4;
    b.count = 3;
    const uint8_t va[] = {10, 20, 30, 200}, vb[] = {20, 10, 60};
    for (int32_t i = 0; i < 4; ++i)
        a.sample[i] = va[i];
    for (int32_t i = 0; i < 3; ++i)
        b.sample[i] = vb[i];
    EXPECT_EQ(ProfileMeanDifference(a, b), 16);  // (10 + 10 + 30) / 3 over the common length
    b.count = 0;
    EXPECT_EQ(ProfileMeanDifference(a, b), 0);

    // Pixel noise: the band median differs from a single line by far more than 8 grey levels.
    uint32_t seed = 7;
    TestImage img(100, 100, [&seed](int32_t, int32_t) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint8_t>(seed >> 24);
    });
    OcrEdgeTracer t;
    t.start = PixelsToFixed({50, 50});
    t.scanDirection = PixelsToFixed({0, 20});
    ProfileOptions median;
    median.enabled = 1;
    median.mode = 0;
    median.lineCount = 5;
    EXPECT_TRUE(t.ProbeProfileContrast(median));
    EXPECT_FALSE(t.ProbeProfileContrast(ProfileOptions{}));  // plain sampling both times
}

TEST(TraceBandList, CoversOnlyBandsOfOtherScanLinesInTheSamePass)
{
    TestImage img(400, 200, 200);
    OcrTraceBandList bands;
    bands.ClearCrossSections();
    bands.crossA[1] = PixelsToFixed({20, 90});
    bands.crossB[1] = PixelsToFixed({20, 110});
    bands.crossA[2] = PixelsToFixed({380, 90});
    bands.crossB[2] = PixelsToFixed({380, 110});
    bands.AddBand(3, 0, 0);
    ASSERT_EQ(bands.count, 1);
    const Point inside = PixelsToFixed({200, 100}), outside = PixelsToFixed({200, 120});
    struct Case {
        int32_t scanIndex;
        uint8_t direction;
        Point p;
        bool covered;
    };
    const Case cases[] = {
        {1, 0, inside, true}, {0, 0, inside, false},  // the same scan line may trace it again
        {1, 1, inside, false},                         // the other pass
        {1, 0, outside, false}, {1, 0, PixelsToFixed({10, 100}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bands.Covers(c.scanIndex, c.direction, c.p), c.covered) << c.scanIndex << " " << int(c.direction);

    // Fewer than two phases that ran add nothing.
    bands.ClearCrossSections();
    bands.crossA[2] = PixelsToFixed({380, 90});
    bands.crossB[2] = PixelsToFixed({380, 110});
    bands.AddBand(3, 0, 0);
    EXPECT_EQ(bands.count, 1);
    // A full list adds nothing more and covers every point.
    bands.crossA[1] = PixelsToFixed({20, 90});
    bands.crossB[1] = PixelsToFixed({20, 110});
    for (int32_t i = 0; i < 120; ++i)
        bands.AddBand(3, 5, 0);
    EXPECT_EQ(bands.count, OcrTraceBandList::kCapacity);
    EXPECT_TRUE(bands.Covers(5, 1, outside));
}

TEST(EdgeTracer, StartRefusesAPointInABandOfAnotherScanLine)
{
    RowPainter paint(220, 30);
    paint.Box(0, 100, 399, 199);
    TestImage img(400, 200, paint.Shader());
    OcrEdgeTracer t;
    ConfigureAsDetector(t);
    t.recordBands = 1;
    t.skipCovered = 1;
    t.scanIndex = 0;
    OcrTraceBandList bands;
    ASSERT_EQ(t.Start(PixelsToFixed({100, 99}), PixelsToFixed({0, 50}), 0, ProfileOptions{}, &bands), 0);
    ASSERT_EQ(bands.count, 1);
    EXPECT_EQ(t.Start(PixelsToFixed({300, 99}), PixelsToFixed({0, 50}), 0, ProfileOptions{}, &bands), 0);
    EXPECT_EQ(bands.count, 2);
    t.scanIndex = 1;
    EXPECT_EQ(t.Start(PixelsToFixed({300, 99}), PixelsToFixed({0, 50}), 0, ProfileOptions{}, &bands), 1);
    EXPECT_EQ(bands.count, 2);  // refused before tracing
}

TEST(TraceSection, SearchModesTable)
{
    // Down the cross-section x = 50, y = 0..40: light, dark from y = 10, light again from y = 25.
    TestImage img(100, 60, [](int32_t, int32_t y) { return static_cast<uint8_t>(y >= 10 && y < 25 ? 30 : 220); });
    struct Case {
        int32_t mode;
        int32_t polarity;     // 0 falling grey, 1 rising
        int32_t currentY;     // the tracer's current point
        int32_t status;
        int32_t edgeY;        // near this row
    };
    const Case cases[] = {
        {0, 0, 20, 0, 10},  // the first step of either kind is the fall
        {0, 1, 20, 1, 0},   // ... and a rise is wanted: refused
        {1, 1, 5, 0, 25},   // the first rise
        {2, 1, 5, 0, 25},   // the rise nearest the current point (the only one)
        {2, 0, 30, 0, 10},
    };
    for (const Case& c : cases) {
        TraceSection s;
        InitTraceSection(s, 30, c.polarity, 4, c.mode, 1);
        SetTraceSectionEnds(s, PixelsToFixed({50, 0}), PixelsToFixed({50, 40}), PixelsToFixed({50, c.currentY}));
        ASSERT_EQ(SampleTraceSection(s, ProfileOptions{}), 0);
        ASSERT_EQ(FindTraceSectionEdge(s), c.status) << "mode " << c.mode << " polarity " << c.polarity;
        if (c.status == 0) {
            EXPECT_EQ(s.EdgePoint().x, 50 * 32);
            EXPECT_NEAR(s.EdgePoint().y, c.edgeY * 32, 64) << "mode " << c.mode;
            EXPECT_GT(s.EdgeContrast(), 30);
        }
    }
    // A cross-section leaving the image cannot be sampled.
    TraceSection s;
    InitTraceSection(s, 30, 0, 4, 2, 1);
    SetTraceSectionEnds(s, PixelsToFixed({50, 40}), PixelsToFixed({50, 70}), PixelsToFixed({50, 50}));
    EXPECT_EQ(SampleTraceSection(s, ProfileOptions{}), 1);
}
