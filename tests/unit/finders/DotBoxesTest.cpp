#include <gtest/gtest.h>

#include <vector>

#include "finders/OcrFinderDot.h"
#include "unit/finders/DotPrintScene.h"
#include "unit/geometry/TestImage.h"

namespace {

using namespace Velmora::Ocr;
using vmrtest::DotImage;
using vmrtest::DotPrint;
using vmrtest::DotScene;
using vmrtest::TestImage;

Quad FixedBox(double l, double t, double r, double b)
{
    return QuadFromCorners({static_cast<int32_t>(l * 32), static_cast<int32_t>(t * 32)},
                           {static_cast<int32_t>(r * 32), static_cast<int32_t>(b * 32)});
}

double Left(const Quad& q) { return QuadCorner(q, 0).x / 32.0; }
double Right(const Quad& q) { return QuadCorner(q, 1).x / 32.0; }
double Top(const Quad& q) { return QuadCorner(q, 0).y / 32.0; }
double Bottom(const Quad& q) { return QuadCorner(q, 3).y / 32.0; }

Profile MakeProfile(const std::vector<int32_t>& values)
{
    Profile p;
    p.count = static_cast<int32_t>(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        p.sample[i] = static_cast<uint8_t>(values[i]);
    return p;
}

DotCandidate Candidate(int32_t maxGrey, int32_t minGrey, uint8_t meanRule, uint8_t strictRule)
{
    DotCandidate c;
    c.maxGrey = maxGrey;
    c.minGrey = minGrey;
    c.meanRule = meanRule;
    c.strictRule = strictRule;
    return c;
}

// One line of dot print: "text" at x = 40, the top dot row at y = 40; 5 x 7 cells, pitch 4.
DotScene Line(const std::string& text, int32_t width = 260, int32_t height = 110)
{
    DotScene scene;
    scene.width = width;
    scene.height = height;
    DotPrint p;
    p.text = text;
    scene.prints.push_back(p);
    return scene;
}

TEST(DotBoxes, CellSizeByGap)
{
    const int32_t gaps[] = {0, 63, 64, 95, 96, 191, 192, 400};
    const int32_t sizes[] = {4, 4, 6, 6, 8, 8, -1, -1};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(sizes[i], DotCellSize(gaps[i])) << gaps[i];
}

// A part of exactly 30 % of the box's height and area is a stroke piece; one unit more in
// either is not.
TEST(DotBoxes, StrokePieceAtThirtyPercent)
{
    const Quad box = FixedBox(0, 0, 100, 100);
    EXPECT_TRUE(IsStrokePiece(box, FixedBox(0, 0, 100, 30)));
    Quad taller = FixedBox(0, 0, 100, 30);
    taller.corner[3].y += 1;
    EXPECT_FALSE(IsStrokePiece(box, taller));
    EXPECT_FALSE(IsStrokePiece(box, FixedBox(0, 0, 105, 30)));  // 3150 square pixels
    EXPECT_TRUE(IsStrokePiece(box, FixedBox(40, 40, 50, 50)));
}

// The ground test's rules in order: the extreme ranks against mid grey, the spread against half
// the range, then the mean rule, the strict rule or ground.
TEST(DotBoxes, GroundRules)
{
    std::vector<int32_t> paper(20, 200), twoDots(20, 200), grey(20, 0), darker(20, 0), dark(20, 40);
    twoDots[5] = twoDots[6] = 40;
    for (int32_t i = 0; i < 20; ++i) {
        grey[i] = 100 + i * 50 / 19;   // 100..150, mean 125
        darker[i] = 80 + i * 50 / 19;  // 80..130, mean 105
    }
    struct Case {
        const std::vector<int32_t>* samples;
        int32_t percent;
        uint8_t meanRule, strictRule;
        int32_t polarity;
        bool ground;
    } const cases[] = {
        {&paper, 5, 1, 0, 0, true},    {&twoDots, 5, 1, 0, 0, false}, {&twoDots, 10, 1, 0, 0, true},
        {&twoDots, 0, 1, 0, 0, false}, {&grey, 5, 1, 0, 0, true},     {&darker, 5, 1, 0, 0, false},
        {&grey, 5, 0, 1, 0, false},    {&grey, 5, 0, 0, 0, true},     {&dark, 5, 1, 0, 1, true},
        {&grey, 5, 1, 0, 1, false},    {&darker, 5, 1, 0, 1, true},   {&paper, 5, 1, 0, 1, false},
    };
    // Range 40..200: mid grey 120, half range 80.
    for (const Case& c : cases) {
        const Profile p = MakeProfile(*c.samples);
        EXPECT_EQ(c.ground, OcrFinderDot::IsGround(p, c.percent, Candidate(200, 40, c.meanRule, c.strictRule), c.polarity))
            << (c.samples == &paper ? "paper" : c.samples == &twoDots ? "dots" : "grey") << " " << c.percent << " "
            << int(c.meanRule) << int(c.strictRule) << " polarity " << c.polarity;
    }
}

// Band profile: the lines merge by minimum for dark print and by maximum for light print, the
// spreading widens a dot by the band's width, and the count is the segment's length.
TEST(DotBoxes, BandProfile)
{
    // A dark pixel row at y = 49 from x = 60 to 62; the band along y = 50 has lines 52, 51, 50, 49.
    TestImage image(200, 100, [](int32_t x, int32_t y) { return (y == 49 && x >= 60 && x <= 62) ? 40 : 200; });
    OcrFinderDot finder;
    ASSERT_EQ(0, finder.SampleBandProfile({20, 50}, {120, 50}, kBandPlain, 0, 4));
    const Profile& band = finder.BandProfile();
    ASSERT_EQ(100, band.count);
    int32_t dark = 0;
    for (int32_t i = 0; i < band.count; ++i)
        dark += band.sample[i] == 40 ? 1 : 0;
    EXPECT_EQ(3, dark);
    ASSERT_EQ(0, finder.SampleBandProfile({20, 50}, {120, 50}, kBandPlain, 1, 4));
    EXPECT_EQ(200, Profile::Min(finder.BandProfile()));
    ASSERT_EQ(0, finder.SampleBandProfile({20, 50}, {120, 50}, kBandSpread, 0, 4));
    int32_t spread = 0;
    for (int32_t i = 0; i < finder.BandProfile().count; ++i)
        spread += finder.BandProfile().sample[i] == 40 ? 1 : 0;
    // The element of length 4 spans 5 samples (two either side).
    EXPECT_EQ(3 + 4, spread);
    // Line 53 lies outside a band of width 2 (lines 51 and 50).
    ASSERT_EQ(0, finder.SampleBandProfile({20, 50}, {120, 50}, kBandPlain, 0, 2));
    EXPECT_EQ(200, Profile::Min(finder.BandProfile()));
}

TEST(DotBoxes, BandProfileRefusals)
{
    TestImage image(2100, 40, 200);
    OcrFinderDot finder;
    EXPECT_EQ(1, finder.SampleBandProfile({20, 20}, {120, 20}, 3, 0, 4));     // kind
    EXPECT_EQ(1, finder.SampleBandProfile({20, 20}, {120, 20}, kBandPlain, 0, 9));  // width
    EXPECT_EQ(1, finder.SampleBandProfile({20, 20}, {120, 20}, kBandPlain, 0, 0));
    EXPECT_EQ(1, finder.SampleBandProfile({3, 20}, {120, 20}, kBandPlain, 0, 4));   // extension leaves
    EXPECT_EQ(0, finder.SampleBandProfile({20, 1}, {120, 1}, kBandPlain, 0, 4));    // lines 3, 2, 1, 0
    EXPECT_EQ(1, finder.SampleBandProfile({20, 0}, {120, 0}, kBandPlain, 0, 4));    // line -1 leaves
    EXPECT_EQ(1, finder.SampleBandProfile({20, 20}, {20, 20}, kBandPlain, 0, 4));   // no sample left
    // Eight lines of 2048 samples fill the sample buffer exactly; one more sample per line is refused.
    ASSERT_EQ(0, finder.SampleBandProfile({20, 20}, {2051, 20}, kBandPlain, 0, 8));
    EXPECT_EQ(2031, finder.BandProfile().count);
    EXPECT_EQ(1, finder.SampleBandProfile({20, 20}, {2052, 20}, kBandPlain, 0, 8));
    EXPECT_EQ(0, finder.SampleBandProfile({20, 20}, {2052, 20}, kBandPlain, 0, 2));
    EXPECT_EQ(1, finder.SampleBandProfile({20, 20}, {2090, 20}, kBandPlain, 0, 2));  // a profile's 2048
}

// A candidate column: the region's grey range, a key darker over ink than over paper, and the
// mean gap between the dots; a box leaving the image fails.
TEST(DotBoxes, Candidate)
{
    const DotScene scene = Line("0");
    DotImage image(scene);
    OcrFinderDot finder;
    DotCandidate ink, paper;
    ASSERT_EQ(0, finder.MakeCandidate({41, 30}, {41, 75}, {6, 0}, 4, 0, ink));
    EXPECT_GE(ink.maxGrey, 200);
    EXPECT_LE(ink.minGrey, 60);
    EXPECT_EQ(1, ink.meanRule);
    EXPECT_EQ(0, ink.strictRule);
    ASSERT_EQ(0, finder.MakeCandidate({62, 30}, {62, 75}, {10, 0}, 4, 0, paper));
    EXPECT_LT(ink.key, paper.key);
    DotCandidate out;
    EXPECT_EQ(1, finder.MakeCandidate({3, 30}, {3, 75}, {6, 0}, 4, 0, out));
    // Bare paper has no grey range.
    EXPECT_EQ(1, finder.MakeCandidate({200, 30}, {200, 75}, {6, 0}, 4, 0, out));
}

// The mean gap along a column of separate dots; more than 50 gaps give 0.
TEST(DotBoxes, MeanGap)
{
    // Dots of radius 1.5 every 5 pixels down x = 30: gaps of about 2 pixels.
    auto column = [](int32_t dots) {
        return [dots](int32_t x, int32_t y) {
            for (int32_t k = 0; k < dots; ++k) {
                const double dx = x + 0.5 - 30, dy = y + 0.5 - (20 + 5 * k);
                if (dx * dx + dy * dy <= 1.5 * 1.5 + 0.5)
                    return uint8_t{40};
            }
            return uint8_t{210};
        };
    };
    {
        TestImage image(60, 80, column(9));
        OcrFinderDot finder;
        const int32_t gap = finder.MeanGapRun({30, 12}, {30, 68}, 125, 2, 0);
        EXPECT_GT(gap, 32);
        EXPECT_LT(gap, 128);
    }
    {
        TestImage image(60, 340, column(60));
        OcrFinderDot finder;
        EXPECT_EQ(0, finder.MeanGapRun({30, 12}, {30, 330}, 125, 2, 0));
        EXPECT_GT(finder.MeanGapRun({30, 12}, {30, 240}, 125, 2, 0), 0);
    }
}

// The character's ends along its column; candidates with gaps of 6 pixels or more are refused.
TEST(DotBoxes, CharacterEnds)
{
    const DotScene scene = Line("0");
    DotImage image(scene);
    OcrFinderDot finder;
    DotCandidate c;
    ASSERT_EQ(0, finder.MakeCandidate({41, 30}, {41, 75}, {6, 0}, 4, 0, c));
    Point top, bottom;
    ASSERT_EQ(0, finder.FindCharEnd({41, 30}, {41, 75}, c, 0, 0, top));
    ASSERT_EQ(0, finder.FindCharEnd({41, 30}, {41, 75}, c, 0, 1, bottom));
    // Ink from y = 38 to 66 (dots of radius 2 at 40 .. 64).
    EXPECT_LE(top.y, 38);
    EXPECT_GE(top.y, 30);
    EXPECT_GE(bottom.y, 66);
    EXPECT_LE(bottom.y, 75);
    c.meanGap = 192;
    EXPECT_EQ(1, finder.FindCharEnd({41, 30}, {41, 75}, c, 0, 0, top));
    c.meanGap = 191;
    EXPECT_EQ(0, finder.FindCharEnd({41, 30}, {41, 75}, c, 0, 0, top));
}

// The box of one character fitted around its column, and the side walks that make it.
TEST(DotBoxes, FitCharBox)
{
    const DotScene scene = Line("00");
    DotImage image(scene);
    OcrFinderDot finder;
    DotCandidate c;
    ASSERT_EQ(0, finder.MakeCandidate({41, 30}, {41, 75}, {6, 0}, 4, 0, c));
    Quad box;
    ASSERT_EQ(0, finder.FitCharBox({41, 30}, {41, 75}, c, 0, 2, 1, box));
    // The first "0" spans x 38..58 and y 38..66; the second begins at x 66.
    EXPECT_NEAR(38, Left(box), 3.0);
    EXPECT_NEAR(58, Right(box), 3.0);
    EXPECT_LT(Right(box), 66);
    EXPECT_NEAR(38, Top(box), 4.0);
    EXPECT_NEAR(66, Bottom(box), 4.0);
    Point a, b;
    ASSERT_EQ(0, finder.WalkSideToGround({48, 36}, {48, 68}, c, 1, 0, a, b));
    EXPECT_LE(a.x, 38);
    EXPECT_GE(a.x, 34);
    ASSERT_EQ(0, finder.WalkSideToGround({48, 36}, {48, 68}, c, 0, 0, a, b));
    EXPECT_GE(a.x, 58);
    EXPECT_LT(a.x, 66);
    // A side at the image border cannot walk outward.
    EXPECT_EQ(1, finder.WalkSideToGround({0, 36}, {0, 68}, c, 1, 0, a, b));
}

// Tightening across a box that no line crosses with ink exchanges its sides; a box around one
// character tightens onto its ink.
TEST(DotBoxes, RefineCharBox)
{
    {
        TestImage image(100, 100, [](int32_t x, int32_t y) { return (x == 30 && y == 30) ? 40 : 200; });
        OcrFinderDot finder;
        const Quad box = FixedBox(20, 20, 50, 50);
        const Quad r = finder.RefineCharBox(box, 0, 1, 0, 0);
        EXPECT_EQ(QuadCorner(box, 1).x, QuadCorner(r, 0).x);
        EXPECT_EQ(QuadCorner(box, 0).x, QuadCorner(r, 1).x);
    }
    const DotScene scene = Line("8");
    DotImage image(scene);
    OcrFinderDot finder;
    const Quad r = finder.RefineCharBox(FixedBox(32, 32, 64, 72), 0, 1, 1, 0);
    EXPECT_NEAR(38, Left(r), 2.0);
    EXPECT_NEAR(58, Right(r), 2.0);
    EXPECT_NEAR(38, Top(r), 2.0);
    EXPECT_NEAR(66, Bottom(r), 2.0);
    // Light print on a dark ground tightens the same way.
    DotScene dark = Line("8");
    dark.inverted = true;
    DotImage inverted(dark);
    const Quad ri = finder.RefineCharBox(FixedBox(32, 32, 64, 72), 1, 1, 1, 0);
    EXPECT_NEAR(38, Left(ri), 2.0);
    EXPECT_NEAR(58, Right(ri), 2.0);
}

// A split between two characters, none inside one; two characters side by side and an upper and
// a lower part are told from one character.
TEST(DotBoxes, SplitsAndPairs)
{
    DotScene scene = Line("00", 260, 130);
    DotPrint lower;
    lower.text = "0";
    lower.y = 80;
    scene.prints.push_back(lower);
    DotImage image(scene);
    OcrFinderDot finder;
    DotCandidate c;
    ASSERT_EQ(0, finder.MakeCandidate({41, 30}, {41, 75}, {6, 0}, 2, 0, c));
    c.meanRule = 0;
    c.strictRule = 1;
    Quad l, r;
    // "00": the first spans x 38..58, the second 66..86.
    ASSERT_EQ(0, finder.FindSplitColumn(FixedBox(36, 36, 88, 68), 25, c, 0, l, r));
    EXPECT_GT(Right(l), 58);
    EXPECT_LT(Right(l), 66);
    EXPECT_EQ(QuadCorner(l, 1), QuadCorner(r, 0));
    EXPECT_EQ(1, finder.FindSplitColumn(FixedBox(36, 36, 60, 68), 25, c, 0, l, r));
    EXPECT_TRUE(finder.IsTwoChars(FixedBox(36, 36, 88, 68), 0));
    EXPECT_FALSE(finder.IsTwoChars(FixedBox(36, 36, 60, 68), 0));
    // The lower "0" spans y 78..106 below the first one (38..66).
    EXPECT_TRUE(finder.IsSplitPair(FixedBox(36, 36, 60, 108), c, 0));
    EXPECT_FALSE(finder.IsSplitPair(FixedBox(36, 36, 60, 68), c, 0));
}

// A stray dot of the next character inside the box is cut off; a box without a blank column
// in either half comes back unchanged.
TEST(DotBoxes, TrimStrokeHalf)
{
    // "07" with three blank dot columns between: the 7's top-left dot at (72, 40) is the only
    // ink of its left column; its second column (76) has dots lower down.
    DotScene scene = Line("07");
    scene.prints[0].gap = 3;
    DotImage image(scene);
    OcrFinderDot finder;
    DotCandidate c;
    ASSERT_EQ(0, finder.MakeCandidate({41, 30}, {41, 75}, {6, 0}, 2, 0, c));
    c.meanRule = 0;
    c.strictRule = 1;
    uint8_t found = 1;
    const Quad plain = FixedBox(36, 36, 60, 68);
    const Quad same = finder.TrimStrokeHalf(plain, c, 0, found);
    EXPECT_EQ(0, found);
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(QuadCorner(plain, k), QuadCorner(same, k));
    const Quad trimmed = finder.TrimStrokeHalf(FixedBox(36, 36, 73, 68), c, 0, found);
    EXPECT_EQ(1, found);
    EXPECT_GT(Right(trimmed), 58);
    EXPECT_LT(Right(trimmed), 70);
    EXPECT_EQ(36, Left(trimmed));
    // The left half, tried when the right half has no blank column: the 0's right column (54..58)
    // lies left of the blank, and only the 7's first dot between the blank and the middle.
    const Quad left = finder.TrimStrokeHalf(FixedBox(55, 36, 92, 68), c, 0, found);
    EXPECT_EQ(1, found);
    EXPECT_GT(Left(left), 58);
    EXPECT_LT(Left(left), 70);
    EXPECT_EQ(92, Right(left));
}

}  // namespace
