// The side walk of the dot finder's box fits across the paper between the dots of one character:
// dots of radius 2 every 5 pixels leave about 1-2 pixels of paper between neighbouring dots,
// whose grey (the discs' anti-aliased rims at half cover) lies at mid grey or above, so a band of
// two lines there reads as ground. The walk must not end a character at such a gap.
#include <gtest/gtest.h>

#include "finders/OcrFinderDot.h"
#include "unit/finders/DotPrintScene.h"

namespace {

using namespace Velmora::Ocr;
using vmrtest::DotImage;
using vmrtest::DotPrint;
using vmrtest::DotScene;

// "00" in 5 x 7 cells, dot pitch 5, radius 2, dot centres on pixel centres (x 40 .. 60 and
// 75 .. 95, y 40 .. 70): the first "0" spans x 38..62 and y 38..72, the second begins at x 73.
DotScene GappedLine()
{
    DotScene scene;
    scene.width = 200;
    scene.height = 110;
    DotPrint p;
    p.pitch = 5.0;
    p.radius = 2.0;
    p.x = 40.5;
    p.y = 40.5;
    p.text = "00";
    scene.prints.push_back(p);
    return scene;
}

TEST(DotSeedWidth, SideWalkCrossesTheGapsBetweenDots)
{
    const DotScene scene = GappedLine();
    DotImage image(scene);
    OcrFinderDot finder;
    DotCandidate c;
    ASSERT_EQ(0, finder.MakeCandidate({40, 30}, {40, 80}, {5, 0}, 4, 0, c));
    c.meanGap = 65;  // as measured on the labels: cell size 6, steps of 3 pixels
    Point a, b;
    // From the middle dot column (x 50) out to the left and to the right of the character.
    ASSERT_EQ(0, finder.WalkSideToGround({50, 36}, {50, 74}, c, 1, 0, a, b));
    EXPECT_LE(a.x, 38);
    EXPECT_GE(a.x, 30);
    ASSERT_EQ(0, finder.WalkSideToGround({50, 36}, {50, 74}, c, 0, 0, a, b));
    EXPECT_GE(a.x, 62);
    EXPECT_LT(a.x, 73);
}

TEST(DotSeedWidth, WidthFitSpansTheCharacter)
{
    const DotScene scene = GappedLine();
    DotImage image(scene);
    OcrFinderDot finder;
    DotCandidate c;
    ASSERT_EQ(0, finder.MakeCandidate({40, 30}, {40, 80}, {5, 0}, 4, 0, c));
    c.meanGap = 65;
    // The zero-width box on the left dot column, as FitCharBox starts it.
    const Quad column = QuadFromPoints({40, 38}, {40, 38}, {40, 72}, {40, 72});
    Quad box;
    ASSERT_EQ(0, finder.FitCharWidth(column, c, 0, box));
    EXPECT_LE(QuadCorner(box, 0).x, 38);
    EXPECT_GE(QuadCorner(box, 1).x, 62);
    EXPECT_LT(QuadCorner(box, 1).x, 73);
}

// The split test of a box: the paper between two dot columns of one character is no blank
// column (no split of a single "0"); the gap between two characters is.
TEST(DotSeedWidth, SplitOnlyBetweenCharacters)
{
    const DotScene scene = GappedLine();
    DotImage image(scene);
    OcrFinderDot finder;
    DotCandidate c;
    ASSERT_EQ(0, finder.MakeCandidate({40, 30}, {40, 80}, {5, 0}, 4, 0, c));
    c.meanGap = 65;
    auto box = [](int32_t l, int32_t t, int32_t r, int32_t b) {
        return QuadFromCorners({l * 32, t * 32}, {r * 32, b * 32});
    };
    Quad left, right;
    EXPECT_EQ(1, finder.FindSplitColumn(box(38, 38, 62, 72), 25, c, 0, left, right));
    c.meanGap = 300;  // no cell size: the widest cell
    EXPECT_EQ(1, finder.FindSplitColumn(box(38, 38, 62, 72), 25, c, 0, left, right));
    c.meanGap = 65;
    ASSERT_EQ(0, finder.FindSplitColumn(box(38, 38, 97, 72), 25, c, 0, left, right));
    EXPECT_GE(QuadCorner(left, 1).x, 62 * 32);
    EXPECT_LE(QuadCorner(left, 1).x, 73 * 32);
}

}  // namespace
