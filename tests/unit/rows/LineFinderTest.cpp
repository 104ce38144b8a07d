#include <gtest/gtest.h>

#include <initializer_list>
#include <cstdlib>
#include <string>
#include <utility>

#include "unit/geometry/TestImage.h"
#include "rows/OcrLineFinder.h"
#include "unit/rows/RowTestImage.h"

using namespace Velmora::Ocr;
using vmrtest::RowPainter;
using vmrtest::TestImage;

namespace {

Quad Region(int32_t w, int32_t h) { return QuadFromCorners(Point{0, 0}, Point{w - 1, h - 1}); }

// A finder holding the given validated lines (whole pixels), as Validate leaves it.
void Hold(OcrLineFinder& f, std::initializer_list<std::pair<Point, Point>> lines)
{
    f.count = 0;
    for (const auto& [a, b] : lines) {
        Line::FromPoints(PixelsToFixed(a), PixelsToFixed(b), f.lines[f.count]);
        f.lineStart[f.count] = PixelsToFixed(a);
        f.lineEnd[f.count] = PixelsToFixed(b);
        ++f.count;
    }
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

TEST(LineFinder, ValidationTable)
{
    // Dark ink 30 on paper 220 unless said. Scan lines run top to bottom unless horizontal ones
    // are asked for.
    struct Case {
        const char* name;
        int32_t w, h;
        RowPainter paint;
        int32_t horizontalScanLines;
        int32_t validated;
    };
    auto textRow = [](RowPainter p) {
        for (int32_t i = 0; i < 12; ++i)
            p.Box(160 + 22 * i, 120, 173 + 22 * i, 143);
        return p;
    };
    Case cases[] = {
        {"a step edge", 600, 200, RowPainter(220, 30).Box(0, 100, 599, 199), 0, 1},
        {"a thin rule", 600, 200, RowPainter(220, 30).Box(150, 100, 450, 103), 0, 1},
        {"a rule and a text row", 600, 200, textRow(RowPainter(220, 30).Box(100, 100, 500, 103)), 0, 1},
        {"light rule on dark", 600, 200, RowPainter(30, 220).Box(100, 100, 500, 102), 0, 1},
        {"slanted rule, uneven light", 600, 200, RowPainter(230, 60).Gradient(30).FlatBar(50, 90, 550, 120, 4), 0, 1},
        {"a box's top and bottom", 600, 200, RowPainter(220, 30).Box(100, 50, 500, 53).Box(100, 150, 500, 153), 0, 0},
        {"a text row alone", 600, 200, textRow(RowPainter(220, 30)), 0, 0},
        {"a vertical rule", 300, 500, RowPainter(220, 30).Box(150, 50, 153, 450), 0, 0},
        {"a vertical rule, scanned across", 300, 500, RowPainter(220, 30).Box(150, 50, 153, 450), 4, 1},
        {"two crossing rules", 500, 500, RowPainter(220, 30).Box(50, 250, 450, 253).Box(250, 50, 253, 450), 4, 2},
    };
    for (Case& c : cases) {
        TestImage image(c.w, c.h, c.paint.Shader());
        OcrLineFinder finder;
        finder.detector.horizontalScanLines = c.horizontalScanLines;
        ASSERT_EQ(finder.Run(Region(c.w, c.h), nullptr), 0) << c.name;
        EXPECT_EQ(finder.count, c.validated) << c.name << ": " << finder.detector.lineCount << " candidates";
        if (std::string(c.name) == "a box's top and bottom") {
            EXPECT_GE(finder.detector.lineCount, 2) << c.name;  // found, then dropped
        }
    }
}

TEST(LineFinder, ValidatedEndsReachTenPercentBeyondTheTrace)
{
    RowPainter paint(220, 30);
    paint.Box(150, 100, 450, 103);
    TestImage image(600, 200, paint.Shader());
    OcrLineFinder finder;
    ASSERT_EQ(finder.Run(Region(600, 200), nullptr), 0);
    ASSERT_EQ(finder.count, 1);
    const Point s = finder.detector.lineStart[0], e = finder.detector.lineEnd[0];
    EXPECT_EQ(finder.lineStart[0].x, (110 * s.x - 10 * e.x) / 100);
    EXPECT_EQ(finder.lineEnd[0].x, (110 * e.x - 10 * s.x) / 100);
    EXPECT_EQ(finder.lineStart[0].y, s.y);
    EXPECT_GT(std::abs(finder.lineStart[0].x - e.x), std::abs(s.x - e.x));  // beyond the traced end
    // With trace filtering the tracer samples through one extra filter step, at threshold 50.
    finder.detector.filterTraceProfiles = 1;
    ASSERT_EQ(finder.Run(Region(600, 200), nullptr), 0);
    EXPECT_EQ(finder.count, 1);
    EXPECT_EQ(finder.detector.scanOptions.stepCount, 1);
    EXPECT_EQ(finder.detector.tracer.edgeThreshold, 50);
    finder.detector.filterTraceProfiles = 0;
    // Across the whole image the stretched ends are clipped to it.
    RowPainter across(220, 30);
    across.Box(0, 100, 599, 199);
    TestImage image2(600, 200, across.Shader());
    ASSERT_EQ(finder.Run(Region(600, 200), nullptr), 0);
    ASSERT_EQ(finder.count, 1);
    for (const Point& p : {finder.lineStart[0], finder.lineEnd[0]}) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 599 * 32);
    }
}

TEST(LineFinder, ATraceOfExactlyTheMinimumLengthIsNotKept)
{
    RowPainter paint(220, 30);
    paint.Box(0, 100, 399, 199);
    TestImage image(400, 200, paint.Shader());
    OcrLineFinder finder;
    finder.detector.minLength = 100;
    ASSERT_EQ(finder.Run(Region(400, 200), nullptr), 0);
    ASSERT_EQ(finder.detector.lineCount, 1);
    const Point gap = finder.detector.lineStart[0] - finder.detector.lineEnd[0];
    ASSERT_EQ(gap.y, 0);
    ASSERT_EQ(gap.x % 32, 0);  // the steps along a level edge are whole pixels
    const int32_t length = gap.x / 32;
    finder.detector.minLength = length;
    ASSERT_EQ(finder.Run(Region(400, 200), nullptr), 0);
    EXPECT_EQ(finder.detector.lineCount, 0);
    finder.detector.minLength = length - 1;
    ASSERT_EQ(finder.Run(Region(400, 200), nullptr), 0);
    EXPECT_EQ(finder.detector.lineCount, 1);
}

TEST(LineFinder, FailuresAndFixedArrays)
{
    RowPainter paint(220, 30);
    paint.Box(0, 100, 399, 199);
    TestImage image(400, 200, paint.Shader());
    OcrLineFinder finder;
    const OcrTimeLimit spent{0.0, 0.0};
    EXPECT_EQ(finder.Run(Region(400, 200), &spent), 1);
    const OcrTimeLimit none{0.0, -1.0};
    EXPECT_EQ(finder.Run(Region(400, 200), &none), 0);
    EXPECT_EQ(finder.count, 1);
    EXPECT_EQ(finder.Run(Region(600, 200), nullptr), 1);  // the last scan line lies outside
    Quad flat = QuadFromCorners(Point{10, 50}, Point{300, 50});
    EXPECT_EQ(finder.Run(flat, nullptr), 1);  // each scan line's ends coincide

    // 40 rules at a pitch of 10 pixels: 80 edges on every scan line, 50 traced, 20 candidates
    // kept, every one with a parallel partner.
    RowPainter rules(220, 30);
    for (int32_t i = 0; i < 40; ++i)
        rules.Box(20, 5 + 10 * i, 380, 8 + 10 * i);
    TestImage image2(400, 410, rules.Shader());
    ASSERT_EQ(finder.Run(Region(400, 410), nullptr), 0);
    EXPECT_EQ(finder.detector.lineCount, OcrLineDetector::kMaxLines);
    EXPECT_EQ(finder.count, 0);
    // 80 stripes 2 pixels apart: more edges than the 100 the scan line keeps.
    RowPainter stripes(220, 30);
    for (int32_t i = 0; i < 80; ++i)
        stripes.Box(20, 2 + 4 * i, 380, 3 + 4 * i);
    TestImage image3(400, 330, stripes.Shader());
    ASSERT_EQ(finder.Run(Region(400, 330), nullptr), 0);
    EXPECT_LE(finder.detector.lineCount, OcrLineDetector::kMaxLines);
}

TEST(LineFinder, IsNearChosenLineTable)
{
    TestImage image(400, 200, 200);
    OcrLineFinder finder;
    Hold(finder, {{{50, 100}, {350, 100}}});
    EXPECT_FALSE(finder.IsNearChosenLine({200, 100}));  // nothing chosen
    finder.chosen = 0;
    struct Case {
        Point p;
        bool near;
    };
    const Case cases[] = {
        {{200, 100}, true}, {{200, 103}, true}, {{200, 97}, true},
        {{200, 104}, false},                       // 4 pixels away
        {{360, 100}, false}, {{40, 101}, false},  // on the extension beyond the ends
        {{50, 100}, false},                        // on an end: not between them
        {{51, 100}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(finder.IsNearChosenLine(c.p), c.near) << c.p.x << ", " << c.p.y;
}

TEST(LineFinder, ChooseLineAlongContourTable)
{
    TestImage image(400, 300, 200);
    OcrLineFinder finder;
    const Point along[] = {{100, 105}, {110, 112}, {120, 105}, {130, 120}};  // 5 pixels below y = 100
    const Point farther[] = {{100, 106}, {110, 112}, {120, 106}};
    const Point crossing[] = {{100, 98}, {110, 103}, {120, 105}};
    EXPECT_EQ(finder.ChooseLineAlongContour(along, 4), 1);  // no validated line
    Hold(finder, {{{0, 100}, {399, 100}}, {{0, 150}, {399, 150}}});
    EXPECT_EQ(finder.ChooseLineAlongContour(along, 4), 0);
    EXPECT_EQ(finder.chosen, 0);
    finder.chosen = -1;
    EXPECT_EQ(finder.ChooseLineAlongContour(farther, 3), 1);
    EXPECT_EQ(finder.chosen, -1);
    EXPECT_EQ(finder.ChooseLineAlongContour(crossing, 3), 1);  // crosses the first, far from the second
    // Beside both lines: the first is too far, the second qualifies.
    const Point nearSecond[] = {{100, 151}, {120, 158}, {140, 153}};
    EXPECT_EQ(finder.ChooseLineAlongContour(nearSecond, 3), 0);
    EXPECT_EQ(finder.chosen, 1);
    // Crossing the second line, far from the first: nothing chosen, the choice stays.
    const Point acrossSecond[] = {{100, 148}, {120, 152}};
    EXPECT_EQ(finder.ChooseLineAlongContour(acrossSecond, 2), 1);
    EXPECT_EQ(finder.chosen, 1);
}

TEST(LineFinder, CutSegmentAtLinesTable)
{
    TestImage image(400, 200, 200);
    OcrLineFinder finder;
    Point a = PixelsToFixed({50, 50}), b = PixelsToFixed({150, 50});
    int32_t ia = 5, ib = 5;
    ASSERT_EQ(finder.CutSegmentAtLines(a, b, ia, ib), 0);  // no lines
    EXPECT_EQ(a, PixelsToFixed({50, 50}));
    EXPECT_EQ(b, PixelsToFixed({150, 50}));
    EXPECT_EQ(ia, -1);
    EXPECT_EQ(ib, -1);

    Hold(finder, {{{100, 0}, {100, 199}}, {{300, 0}, {300, 199}}});
    struct Case {
        Point a, b;
        Point outA, outB;
        int32_t ia, ib;
    };
    const Case cases[] = {
        {{50, 50}, {150, 50}, {50, 50}, {100, 50}, -1, 0},     // crossed half way: B's line
        {{98, 50}, {150, 50}, {100, 50}, {150, 50}, 0, -1},    // A within 3 pixels
        {{150, 50}, {301, 50}, {150, 50}, {300, 50}, -1, 1},   // B just beyond the second line
        {{150, 50}, {299, 50}, {150, 50}, {299, 50}, -1, 1},   // its crossing lies beyond B: B stays
        {{50, 60}, {350, 60}, {100, 60}, {300, 60}, 0, 1},     // each end takes the line nearer it
        {{150, 50}, {250, 50}, {150, 50}, {250, 50}, -1, -1},  // between the lines
    };
    for (const Case& c : cases) {
        a = PixelsToFixed(c.a);
        b = PixelsToFixed(c.b);
        ASSERT_EQ(finder.CutSegmentAtLines(a, b, ia, ib), 0);
        EXPECT_EQ(a, PixelsToFixed(c.outA)) << c.a.x << " - " << c.b.x;
        EXPECT_EQ(b, PixelsToFixed(c.outB)) << c.a.x << " - " << c.b.x;
        EXPECT_EQ(ia, c.ia) << c.a.x << " - " << c.b.x;
        EXPECT_EQ(ib, c.ib) << c.a.x << " - " << c.b.x;
    }
    a = b = PixelsToFixed({100, 50});
    EXPECT_EQ(finder.CutSegmentAtLines(a, b, ia, ib), 1);
    EXPECT_EQ(a, PixelsToFixed({100, 50}));
}
