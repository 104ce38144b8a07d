#include <gtest/gtest.h>

#include "chars/OcrCharRow.h"
#include "geometry/OcrScanLine.h"
#include "rows/EdgeFit.h"
#include "unit/geometry/TestImage.h"
#include "unit/rows/RowTestImage.h"

using namespace Velmora::Ocr;
using vmrtest::CharBox;
using vmrtest::RowPainter;
using vmrtest::TestImage;

namespace {

Line Through(Point a, Point b)  // whole pixels
{
    Line l;
    Line::FromPoints(PixelsToFixed(a), PixelsToFixed(b), l);
    return l;
}

}  // namespace

TEST(EdgeFit, ResegmentCounts)
{
    Quad q = CharBox(10, 10, 30, 40);
    const Quad before = q;
    EXPECT_EQ(Resegment(&q, 0), 1);
    EXPECT_EQ(Resegment(&q, -3), 1);
    EXPECT_EQ(Resegment(&q, 1), 0);
    EXPECT_EQ(q.corner[0], before.corner[0]);
    EXPECT_EQ(q.corner[2], before.corner[2]);
}

TEST(EdgeFit, ResegmentPassStretchesOnlyBoxesThatStopClearlyShort)
{
    // Four boxes 24 pixels tall with tops on y = 50 and bottoms on y = 74; the fifth one's top
    // lies `shift` pixels lower (positive: inside the row) and its bottom on y = 74.
    struct Case {
        int32_t shift;
        bool moved;  // its top corners end on y = 50
    };
    const Case cases[] = {
        {4, true},    // more than an eighth of the height short
        {2, false},   // less than an eighth
        {0, false},   // on the line
        {-4, false},  // rises above the line: its edge lies outside
    };
    for (const Case& c : cases) {
        Quad q[5];
        for (int32_t i = 0; i < 4; ++i)
            q[i] = CharBox(20 + 30 * i, 50, 40 + 30 * i, 74);
        q[4] = CharBox(140, 50 + c.shift, 160, 74);
        const Quad fifth = q[4];
        ASSERT_EQ(ResegmentPass(q, 5, 1), 0) << c.shift;
        if (c.moved) {
            EXPECT_EQ(QuadCorner(q[4], 0), PixelsToFixed({140, 50})) << c.shift;
            EXPECT_EQ(QuadCorner(q[4], 1), PixelsToFixed({160, 50})) << c.shift;
            EXPECT_EQ(QuadCorner(q[4], 2), QuadCorner(fifth, 2));
            EXPECT_EQ(QuadCorner(q[4], 3), QuadCorner(fifth, 3));
        } else {
            for (int32_t k = 0; k < 4; ++k)
                EXPECT_EQ(q[4].corner[k], fifth.corner[k]) << c.shift;
        }
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(q[i].corner[0], CharBox(20 + 30 * i, 50, 40 + 30 * i, 74).corner[0]);
        // The bottoms agree already: the bottom pass changes nothing.
        const Quad topDone = q[4];
        ASSERT_EQ(ResegmentPass(q, 5, 0), 0);
        EXPECT_EQ(q[4].corner[3], topDone.corner[3]);
    }
}

TEST(EdgeFit, ResegmentOnSlantedRowsAndBottoms)
{
    // A row rising by 1 pixel per 10 to the right, boxes 30 tall; the third box's bottom stops
    // 6 pixels short. Both passes: its bottom corners move to where its sides cross the bottom
    // line, the others stay.
    Quad q[6];
    for (int32_t i = 0; i < 6; ++i) {
        const int32_t x0 = 20 + 30 * i, x1 = x0 + 20;
        const int32_t t0 = 100 - x0 / 10, t1 = 100 - x1 / 10;
        const int32_t b = i == 2 ? 24 : 30;
        q[i] = QuadFromPoints(PixelsToFixed({x0, t0}), PixelsToFixed({x1, t1}), PixelsToFixed({x1, t1 + b}),
                              PixelsToFixed({x0, t0 + b}));
    }
    const Quad before[6] = {q[0], q[1], q[2], q[3], q[4], q[5]};
    ASSERT_EQ(Resegment(q, 6), 0);
    for (int32_t i = 0; i < 6; ++i) {
        if (i == 2)
            continue;
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_EQ(q[i].corner[k], before[i].corner[k]) << i;
    }
    EXPECT_EQ(QuadCorner(q[2], 0), QuadCorner(before[2], 0));
    // x0 = 80: bottom at 100 - 8 + 30 = 122; x1 = 100: 100 - 10 + 30 = 120 (within a 32nd).
    EXPECT_NEAR(QuadCorner(q[2], 3).y, 122 * 32, 1);
    EXPECT_NEAR(QuadCorner(q[2], 2).y, 120 * 32, 1);
    EXPECT_EQ(QuadCorner(q[2], 3).x, 80 * 32);
}

TEST(EdgeFit, NoEdgeLineWithoutTwoTallBoxes)
{
    // Only one box is taller than 70 % of the median (the upper middle of two): no line.
    Quad q[2] = {CharBox(10, 10, 30, 40), CharBox(40, 30, 60, 40)};
    const Quad second = q[1];
    EXPECT_EQ(ResegmentPass(q, 2, 1), 1);
    EXPECT_EQ(Resegment(q, 2), 1);
    EXPECT_EQ(q[1].corner[0], second.corner[0]);
}

TEST(EdgeFit, FitEdgeLineDropsTheFarthestPoint)
{
    Point pts[51];
    for (int32_t i = 0; i < 51; ++i)
        pts[i] = PixelsToFixed({10 * i, 20});
    pts[3] = PixelsToFixed({30, 26});  // an outlier
    Line l;
    FitEdgeLine(l, pts, 6);
    EXPECT_EQ(l.kind, 0);
    EXPECT_EQ(l.slope, 0);
    EXPECT_EQ(Line::Distance(l, PixelsToFixed({200, 20})), 0);
    FitEdgeLine(l, pts, 51);  // more than 50 points
    EXPECT_EQ(l.kind, 2);
    FitEdgeLine(l, pts, 1);
    EXPECT_EQ(l.kind, 2);
    // Two points: the second fit has one point and fails, the first stays.
    FitEdgeLine(l, pts + 3, 2);
    EXPECT_NE(l.kind, 2);
    EXPECT_EQ(Line::Distance(l, pts[3]), 0);
    EXPECT_EQ(Line::Distance(l, pts[4]), 0);
}

TEST(EdgeFit, MeanSquaredSideLengthTable)
{
    const Quad q[3] = {CharBox(0, 0, 10, 24), CharBox(20, 0, 30, 12), QuadFromPoints({0, 0}, {32, 0}, {35, 40}, {3, 40})};
    int32_t v = -1;
    MeanSquaredSideLength(v, q, 0);
    EXPECT_EQ(v, 0);
    MeanSquaredSideLength(v, q, 1);
    EXPECT_EQ(v, 768 * 768 / 32);  // 24 pixels = 768
    MeanSquaredSideLength(v, q, 2);
    EXPECT_EQ(v, (768 * 768 / 32 + 384 * 384 / 32) / 2);
    MeanSquaredSideLength(v, q + 2, 1);
    EXPECT_EQ(v, (9 + 1600) / 32);  // (3^2 + 40^2) / 32, truncated
}

TEST(EdgeFit, ExtendQuadToLineAndOuterPoints)
{
    // A slanted top line through (0, 10) and (100, 20) (pixels); the box's sides are upright.
    const Line L = Through({0, 10}, {100, 20});
    Quad q = CharBox(20, 30, 40, 60);
    ASSERT_EQ(ExtendQuadToLine(q, L, 1), 0);
    EXPECT_EQ(q.start, 0);
    // Where the sides cross the line, to the 32nd that the crossing truncates.
    EXPECT_EQ(q.corner[0].x, 20 * 32);
    EXPECT_NEAR(q.corner[0].y, 12 * 32, 1);
    EXPECT_EQ(q.corner[1].x, 40 * 32);
    EXPECT_NEAR(q.corner[1].y, 14 * 32, 1);
    EXPECT_EQ(q.corner[2], PixelsToFixed({40, 60}));
    Quad b = CharBox(20, 30, 40, 60);
    ASSERT_EQ(ExtendQuadToLine(b, Through({0, 70}, {100, 70}), 0), 0);
    EXPECT_EQ(b.corner[3], PixelsToFixed({20, 70}));
    EXPECT_EQ(b.corner[2], PixelsToFixed({40, 70}));
    EXPECT_EQ(b.corner[0], PixelsToFixed({20, 30}));
    EXPECT_EQ(ExtendQuadToLine(b, Line{}, 1), 1);
    EXPECT_EQ(ExtendQuadToLine(b, Through({30, 0}, {30, 100}), 1), 1);  // parallel to the sides

    const Quad box = CharBox(10, 10, 30, 40);
    EXPECT_EQ(OuterPointBefore(box, 1), PixelsToFixed({8, 10}));
    EXPECT_EQ(OuterPointBefore(box, 0), PixelsToFixed({8, 40}));
    EXPECT_EQ(OuterPointAfter(box, 1), PixelsToFixed({32, 10}));
    EXPECT_EQ(OuterPointAfter(box, 0), PixelsToFixed({32, 40}));
    // The corner numbering follows the quad's first corner.
    Quad turned = box;
    turned.start = 1;
    EXPECT_EQ(OuterPointBefore(turned, 1), PixelsToFixed({30, 8}));
}

namespace {

// A row of n boxes 20 pixels wide at a pitch of 30 from x = 20, spanning y0..y1.
OcrCharRow RowOf(int32_t n, int32_t y0, int32_t y1)
{
    OcrCharRow row;
    for (int32_t i = 0; i < n; ++i)
        row.Append(CharBox(20 + 30 * i, y0, 40 + 30 * i, y1));
    return row;
}

}  // namespace

TEST(EdgeFit, RefineMovesTheEdgeOntoTheBandEdgeInTheImage)
{
    // The characters sit in a printed band from y = 40 to y = 100; their boxes stop short of it
    // (y = 50..90). Refining the top finds the band's edge in the gaps and places the top corners
    // one pixel inside it; the bottom likewise. Polarity 1 looks for dark-to-light steps going
    // out of the band, polarity 0 for light-to-dark.
    struct Case {
        const char* name;
        uint8_t paper, band;
        uint8_t polarity;
        bool moves;
    };
    const Case cases[] = {
        {"dark band", 230, 40, 1, true},
        {"dark band, other polarity", 230, 40, 0, false},
        {"light band", 40, 230, 0, true},
        {"light band, other polarity", 40, 230, 1, false},
    };
    for (const Case& c : cases) {
        RowPainter paint(c.paper, c.band);
        paint.Box(0, 40, 299, 100);
        TestImage img(300, 160, paint.Shader());
        OcrScanLine scan;
        scan.Init();
        OcrCharRow row = RowOf(5, 50, 90);
        const OcrCharRow before = row;
        ASSERT_EQ(Refine(row, scan, Through({0, 40}, {299, 40}), c.polarity, 1), 0) << c.name;
        ASSERT_EQ(Refine(row, scan, Through({0, 100}, {299, 100}), c.polarity, 0), 0) << c.name;
        for (int32_t i = 0; i < 5; ++i) {
            const Quad& q = row.chars[i];
            if (!c.moves) {
                for (int32_t k = 0; k < 4; ++k)
                    EXPECT_EQ(q.corner[k], before.chars[i].corner[k]) << c.name << " " << i;
                continue;
            }
            // The step lies between rows 39 and 40 (and 100 and 101): one pixel inside it.
            for (int32_t k : {0, 1})
                EXPECT_NEAR(QuadCorner(q, k).y, 40 * 32 + 16, 24) << c.name << " " << i << " corner " << k;
            for (int32_t k : {2, 3})
                EXPECT_NEAR(QuadCorner(q, k).y, 100 * 32 - 16, 24) << c.name << " " << i << " corner " << k;
            for (int32_t k = 0; k < 4; ++k)
                EXPECT_EQ(QuadCorner(q, k).x, QuadCorner(before.chars[i], k).x) << c.name << " " << i;
        }
    }
}

TEST(EdgeFit, RefineFollowsASlantedBandUnderUnevenLight)
{
    // The band's top edge runs from y = 36 at x = 0 to y = 46 at x = 299, the light falling off
    // to the right; the boxes (y = 50..90) are upright. The top corners land one pixel below the
    // slanted edge, each at its own x.
    RowPainter paint(235, 45);
    paint.Gradient(30).FlatBar(0, 36, 299, 46, 70);
    TestImage img(300, 160, paint.Shader());
    OcrScanLine scan;
    scan.Init();
    OcrCharRow row = RowOf(6, 50, 90);
    ASSERT_EQ(Refine(row, scan, Through({0, 36}, {299, 46}), 1, 1), 0);
    for (int32_t i = 0; i < 6; ++i)
        for (int32_t k : {0, 1}) {
            const Point c = QuadCorner(row.chars[i], k);
            const double edge = 36.0 + 10.0 * (c.x / 32.0) / 299.0;
            EXPECT_NEAR(c.y / 32.0, edge + 1.0, 1.5) << i << " corner " << k;
        }
}

TEST(EdgeFit, RefineNeedsMoreThanHalfTheBoundaries)
{
    // Four characters, five boundaries at x = 18, 45, 75, 105 and 132. The band's top edge lies
    // at y = 40 left of x0 and beyond the search (it reaches y = 0) to its right.
    struct Case {
        int32_t x0;
        bool moves;
    };
    const Case cases[] = {{60, false}, {90, true}, {0, false}};  // 2, 3 and no edge points
    for (const Case& c : cases) {
        const int32_t x0 = c.x0;
        TestImage img(200, 160, [x0](int32_t x, int32_t y) {
            const int32_t top = x < x0 ? 40 : 0;
            return static_cast<uint8_t>(y >= top && y <= 100 ? 40 : 230);
        });
        OcrScanLine scan;
        scan.Init();
        OcrCharRow row = RowOf(4, 50, 90);
        ASSERT_EQ(Refine(row, scan, Through({0, 40}, {199, 40}), 1, 1), 0) << x0;
        if (c.moves)
            EXPECT_NEAR(QuadCorner(row.chars[3], 0).y, 40 * 32 + 16, 24) << x0;
        else
            EXPECT_EQ(QuadCorner(row.chars[3], 0).y, 50 * 32) << x0;
    }
}

TEST(EdgeFit, RefineWithNoGuideOrNoRowDoesNothing)
{
    TestImage img(200, 160, 200);
    OcrScanLine scan;
    scan.Init();
    scan.runs.count = 7;  // left over from an earlier scan
    OcrCharRow row = RowOf(3, 50, 90);
    EXPECT_EQ(Refine(row, scan, Line{}, 1, 1), 0);
    EXPECT_EQ(scan.runs.count, 7);  // nothing was sampled
    EXPECT_EQ(row.chars[0].corner[0], CharBox(20, 50, 40, 90).corner[0]);
    OcrCharRow empty;
    EXPECT_EQ(Refine(empty, scan, Through({0, 40}, {199, 40}), 1, 1), 0);
    EXPECT_EQ(scan.runs.count, 7);
    // A guide parallel to the boundary lines cannot be crossed: the refinement fails.
    EXPECT_EQ(Refine(row, scan, Through({30, 0}, {30, 150}), 1, 1), 1);
}

TEST(EdgeFit, BoundaryPointsAndFindBoundaryEdge)
{
    OcrCharRow row = RowOf(3, 50, 90);
    Point p, q;
    BoundaryPoints(row, 0, p, q);
    EXPECT_EQ(p, PixelsToFixed({18, 50}));
    EXPECT_EQ(q, PixelsToFixed({18, 90}));
    BoundaryPoints(row, 1, p, q);
    EXPECT_EQ(p, PixelsToFixed({45, 50}));
    EXPECT_EQ(q, PixelsToFixed({45, 90}));
    BoundaryPoints(row, 3, p, q);
    EXPECT_EQ(p, PixelsToFixed({102, 50}));
    EXPECT_EQ(q, PixelsToFixed({102, 90}));

    // Two steps above m: the one nearer the crossing X wins, unless it lies 2 pixels or more
    // beyond X as seen from m (the first candidate excepted).
    TestImage img(100, 100, [](int32_t, int32_t y) {
        return static_cast<uint8_t>((y >= 10 && y < 20) || y >= 30 ? 40 : 230);
    });
    OcrScanLine scan;
    scan.Init();
    const Point m = PixelsToFixed({50, 60}), E = PixelsToFixed({50, 0});
    Point f;
    ASSERT_EQ(FindBoundaryEdge(scan, PixelsToFixed({50, 31}), E, m, 1, f), 0);
    EXPECT_NEAR(f.y, 30 * 32, 32);  // the first dark-to-light step going up
    ASSERT_EQ(FindBoundaryEdge(scan, PixelsToFixed({50, 12}), E, m, 1, f), 0);
    EXPECT_NEAR(f.y, 30 * 32, 32);  // the step at y = 10 lies too far beyond X
    ASSERT_EQ(FindBoundaryEdge(scan, PixelsToFixed({50, 9}), E, m, 1, f), 0);
    EXPECT_NEAR(f.y, 10 * 32, 32);
    EXPECT_EQ(FindBoundaryEdge(scan, PixelsToFixed({50, 61}), E, m, 1, f), 1);  // X behind m
    EXPECT_EQ(FindBoundaryEdge(scan, m, m, m, 1, f), 1);  // nothing to sample
}
