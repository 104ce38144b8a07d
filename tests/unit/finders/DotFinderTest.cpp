#include <gtest/gtest.h>

#include <cmath>

#include "base/OcrTimeLimit.h"
#include "finders/OcrFinderDot.h"
#include "text/OcrFormatSet.h"
#include "unit/finders/DotPrintScene.h"

namespace {

using namespace Velmora::Ocr;
using vmrtest::DotImage;
using vmrtest::DotPrint;
using vmrtest::DotScene;

OcrScanLine ScanLine(Point s, Point e)
{
    OcrScanLine scan;
    scan.Init();
    scan.start = s;
    scan.end = e;
    return scan;
}

// A scan line through the middle of the print, across the whole image.
OcrScanLine ScanThrough(const DotScene& scene, const DotPrint& p)
{
    const double a = p.degrees * 3.14159265358979 / 180.0;
    const double midY = p.y + (p.Rows() - 1) * p.pitch / 2;
    const double x0 = 8, x1 = scene.width - 9;
    auto yAt = [&](double x) { return static_cast<int32_t>(std::lround(midY + (x - p.x) * std::tan(a))); };
    return ScanLine({static_cast<int32_t>(x0), yAt(x0)}, {static_cast<int32_t>(x1), yAt(x1)});
}

// The centre of character k of the print, turned with it (pixels).
void CharCentre(const DotPrint& p, int32_t k, double& cx, double& cy)
{
    const double a = p.degrees * 3.14159265358979 / 180.0;
    const double dx = k * p.CharPitch() + (p.columns - 1) * p.pitch / 2, dy = (p.Rows() - 1) * p.pitch / 2;
    cx = p.x + dx * std::cos(a) - dy * std::sin(a);
    cy = p.y + dx * std::sin(a) + dy * std::cos(a);
}

OcrTimeLimit Expired()
{
    return OcrTimeLimit{-1.0e9, 0.0};
}

struct PrintCase {
    int32_t columns;
    bool inverted;
    double degrees;
};

class DotFinderRow : public ::testing::TestWithParam<PrintCase> {};

// Every character of a row of dot print is found once, in reading order, in either polarity,
// upright or slightly tilted, each box around its character's centre and about its size.
TEST_P(DotFinderRow, FindsEachCharacter)
{
    const PrintCase pc = GetParam();
    DotScene scene;
    scene.inverted = pc.inverted;
    DotPrint p;
    p.columns = pc.columns;
    p.degrees = pc.degrees;
    p.text = pc.columns == 5 ? "25123108" : "310825";
    p.x = 30;
    p.y = pc.columns == 5 ? 40 : 30;
    scene.width = static_cast<int32_t>(p.x + p.text.size() * p.CharPitch() + 40);
    scene.height = 120;
    scene.prints.push_back(p);
    DotImage image(scene);

    OcrFinderDot finder;
    finder.UseFormatCharCount(0);
    ASSERT_EQ(0, finder.Find(ScanThrough(scene, p), 1, nullptr, nullptr));
    EXPECT_EQ(pc.inverted, finder.IsInverted());
    ASSERT_EQ(static_cast<int32_t>(p.text.size()), finder.GetCount());
    for (int32_t k = 0; k < finder.GetCount(); ++k) {
        double cx = 0, cy = 0;
        CharCentre(p, k, cx, cy);
        const Quad q = finder.GetCharQuad(k);
        const Point c = QuadCentre(q);
        // Each box sits on its own character: its centre near the character's middle column and
        // the character's centre inside it; neighbour boxes keep the height of the box they were
        // found beside, so their top and bottom may carry some slack.
        EXPECT_NEAR(cx, c.x / 32.0, p.pitch * 0.75) << "character " << k;
        EXPECT_TRUE(PointInQuad(q, Point{static_cast<int32_t>(cx * 32), static_cast<int32_t>(cy * 32)}))
            << "character " << k;
        const double w = MaxNorm(QuadCorner(q, 1) - QuadCorner(q, 0)) / 32.0;
        const double h = MaxNorm(QuadCorner(q, 3) - QuadCorner(q, 0)) / 32.0;
        EXPECT_GT(w, p.pitch * 2) << "character " << k;
        EXPECT_LE(w, p.CharPitch()) << "character " << k;
        EXPECT_GT(h, p.CharHeight() * 0.9) << "character " << k;
        EXPECT_LT(h, p.CharHeight() * 1.5) << "character " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(DotPrint, DotFinderRow,
                         ::testing::Values(PrintCase{5, false, 0.0}, PrintCase{5, true, 0.0}, PrintCase{7, false, 0.0},
                                           PrintCase{7, true, 0.0}, PrintCase{5, false, 2.0}, PrintCase{5, true, -2.0},
                                           PrintCase{7, false, -2.0}, PrintCase{7, true, 2.0}));

DotScene LightLabel()
{
    DotScene scene;
    DotPrint p;
    p.text = "1234567";
    scene.width = 300;
    scene.prints.push_back(p);
    return scene;
}

// The polarity is decided once: dark dots on a light label are searched as positive print only,
// so with that search off nothing is found even though the negative search is allowed.
TEST(DotFinder, SearchesTheLabelsPolarityOnly)
{
    const DotScene scene = LightLabel();
    DotImage image(scene);
    const OcrScanLine scan = ScanThrough(scene, scene.prints[0]);
    OcrFinderDot finder;
    finder.UseFormatCharCount(0);
    finder.EnablePositive(0);
    EXPECT_EQ(1, finder.Find(scan, 1, nullptr, nullptr));
    EXPECT_EQ(0, finder.GetCount());
    EXPECT_FALSE(finder.IsInverted());
    finder.EnablePositive(1);
    finder.EnableNegative(0);
    EXPECT_EQ(0, finder.Find(scan, 1, nullptr, nullptr));
    EXPECT_EQ(7, finder.GetCount());
}

// After a negative row the negative list answers. A line whose band has no histogram (bare
// ground) changes nothing; a later search that fails leaves the positive list current and empty.
TEST(DotFinder, NegativeRowThenFailure)
{
    OcrFinderDot finder;
    finder.UseFormatCharCount(0);
    {
        DotScene scene = LightLabel();
        scene.inverted = true;
        DotImage image(scene);
        ASSERT_EQ(0, finder.Find(ScanThrough(scene, scene.prints[0]), 1, nullptr, nullptr));
        EXPECT_TRUE(finder.IsInverted());
        EXPECT_EQ(7, finder.GetCount());
        EXPECT_EQ(7, finder.NegativeList().count);
        EXPECT_EQ(0, finder.PositiveList().count);
        EXPECT_EQ(1, finder.Find(ScanLine({10, 100}, {290, 100}), 1, nullptr, nullptr));
        EXPECT_TRUE(finder.IsInverted());
        EXPECT_EQ(7, finder.GetCount());
    }
    const DotScene light = LightLabel();
    DotImage image(light);
    finder.EnablePositive(0);
    EXPECT_EQ(1, finder.Find(ScanThrough(light, light.prints[0]), 1, nullptr, nullptr));
    EXPECT_FALSE(finder.IsInverted());
    EXPECT_EQ(0, finder.GetCount());
    EXPECT_EQ(0, finder.NegativeList().count);
}

// A line over bare paper fails before any box is fitted; one that leaves the image fails too.
TEST(DotFinder, NoInkNoRow)
{
    const DotScene scene = LightLabel();
    DotImage image(scene);
    OcrFinderDot finder;
    finder.UseFormatCharCount(0);
    DotResultList list;
    list.count = 3;
    EXPECT_EQ(1, finder.SearchRow(ScanLine({10, 100}, {290, 100}), list, nullptr, 0, nullptr));
    EXPECT_EQ(0, list.count);
    EXPECT_EQ(1, finder.SearchRow(ScanLine({-5, 52}, {290, 52}), list, nullptr, 0, nullptr));
    EXPECT_EQ(1, finder.Find(ScanLine({10, 2}, {290, 2}), 1, nullptr, nullptr));
}

// A scan line from border to border: the band along it would reach past the image, so it is
// taken over the line shortened by the band's reach, and the row is found all the same.
TEST(DotFinder, ScanLineAcrossTheWholeImage)
{
    const DotScene scene = LightLabel();
    DotImage image(scene);
    OcrFinderDot finder;
    finder.UseFormatCharCount(0);
    EXPECT_EQ(0, finder.Find(ScanLine({0, 52}, {scene.width - 1, 52}), 1, nullptr, nullptr));
    EXPECT_EQ(7, finder.GetCount());
    EXPECT_EQ(1, finder.SampleBandProfile({0, 52}, {scene.width - 1, 52}, kBandSpread, 0, 4));
}

// An expired time limit ends the search with nothing found.
TEST(DotFinder, TimeLimit)
{
    const DotScene scene = LightLabel();
    DotImage image(scene);
    OcrFinderDot finder;
    finder.UseFormatCharCount(0);
    const OcrTimeLimit expired = Expired();
    EXPECT_EQ(1, finder.Find(ScanThrough(scene, scene.prints[0]), 1, nullptr, &expired));
    EXPECT_EQ(0, finder.GetCount());
    DotResultList list;
    const Quad seed = QuadToFixed(QuadFromCorners({38, 38}, {58, 66}));
    EXPECT_EQ(1, finder.GrowRow(list, &seed, 0, &expired));
}

// Row lengths: without the format counts every row of 1 to 50 characters; with a format set of
// rows 6 to 8 and an extra allowance of 8, rows of 6 to 16; a format maximum of 42 or more caps
// at 50.
TEST(DotFinder, CountLimits)
{
    OcrFinderDot finder;
    EXPECT_TRUE(finder.UsesFormatCharCount());
    finder.UseFormatCharCount(0);
    EXPECT_FALSE(finder.UsesFormatCharCount());
    OcrFormatSet formats;
    ASSERT_EQ(0, formats.AddFormat("dddddd", 6));
    ASSERT_EQ(0, formats.AddFormat("dddddddd", 8));
    OcrFormatSet wide;
    ASSERT_EQ(0, wide.AddFormat("dddddd", 6));
    ASSERT_EQ(0, wide.AddFormat(std::string(42, 'd').c_str(), 42));
    struct Case {
        uint8_t useFormat;
        int32_t extra;
        const OcrFormatSet* set;
        int32_t count;
        bool accepted;
    } const cases[] = {
        {0, 0, &formats, 1, true},   {0, 0, &formats, 50, true},  {0, 0, &formats, 51, false},
        {1, 0, &formats, 5, false},  {1, 0, &formats, 6, true},   {1, 0, &formats, 8, true},
        {1, 0, &formats, 9, false},  {1, 8, &formats, 16, true},  {1, 8, &formats, 17, false},
        {1, 8, &wide, 50, true},     {1, 8, &wide, 51, false},    {1, 8, &wide, 5, false},
        {1, 0, nullptr, 50, true},
    };
    for (const Case& c : cases) {
        OcrFinderDot f;
        f.UseFormatCharCount(c.useFormat);
        f.SetExtraCount(c.extra);
        EXPECT_EQ(c.accepted, f.CountAccepted(c.count, c.set)) << int(c.useFormat) << " " << c.extra << " " << c.count;
    }
    // Switching the format counts off restores the full range.
    OcrFinderDot f;
    f.SetCountRange(3, 4);
    f.UseFormatCharCount(0);
    EXPECT_EQ(0, f.CountLimits().minCount);
    EXPECT_EQ(50, f.CountLimits().maxCount);
}

// A row outside the format's lengths is refused: seven characters against rows of two.
TEST(DotFinder, RowOutsideTheFormatLengthFails)
{
    const DotScene scene = LightLabel();
    DotImage image(scene);
    OcrFormatSet formats;
    ASSERT_EQ(0, formats.AddFormat("dd", 2));
    OcrFinderDot finder;
    EXPECT_EQ(1, finder.Find(ScanThrough(scene, scene.prints[0]), 1, &formats, nullptr));
    EXPECT_EQ(0, finder.GetCount());
    finder.SetExtraCount(5);
    EXPECT_EQ(0, finder.Find(ScanThrough(scene, scene.prints[0]), 1, &formats, nullptr));
    EXPECT_EQ(7, finder.GetCount());
}

// Reset empties both lists and keeps every option.
TEST(DotFinder, ResetKeepsOptions)
{
    const DotScene scene = LightLabel();
    DotImage image(scene);
    OcrFinderDot finder;
    finder.UseFormatCharCount(0);
    finder.EnableNegative(0);
    finder.EnableTiming(1);
    finder.SetGridRangeOption(1);
    finder.SetExtraCount(8);
    ASSERT_EQ(0, finder.Find(ScanThrough(scene, scene.prints[0]), 1, nullptr, nullptr));
    finder.Reset(QuadFromCorners({1, 2}, {3, 4}));
    EXPECT_EQ(0, finder.GetCount());
    EXPECT_EQ(0, finder.NegativeList().count);
    EXPECT_FALSE(finder.UsesFormatCharCount());
    EXPECT_EQ(1, finder.TimingEnabled());
    EXPECT_EQ(1, finder.GridRangeOption());
    EXPECT_EQ(8, finder.CountLimits().extraCount);
    EXPECT_TRUE(finder.CanReadForward());
    EXPECT_TRUE(finder.CanReadBackward());
    EXPECT_EQ(0, finder.Find(ScanThrough(scene, scene.prints[0]), 1, nullptr, nullptr));
}

Quad Box(int32_t w, int32_t h, int32_t x = 0)
{
    return QuadToFixed(QuadFromCorners({x, 10}, {x + w, 10 + h}));
}

int32_t HeightOf(const Quad& q)
{
    return MaxNorm(QuadCorner(q, 3) - QuadCorner(q, 0)) / 32;
}

// Seeds by shape: aspect ratios 20 and 24 fail 32..128 and pass 16..128; 140 fails both.
TEST(DotFinderSeeds, FilterByAspect)
{
    // Heights over widths of 32: 20/32, 24/32, 1, 4, 140/32.
    Quad seeds[5] = {Box(32, 20), Box(32, 24), Box(32, 32), Box(8, 32), Box(32, 140)};
    Quad copy[5];
    for (int32_t i = 0; i < 5; ++i)
        copy[i] = seeds[i];
    ASSERT_EQ(2, OcrFinderDot::FilterByAspect(copy, 5, 32, 128));
    EXPECT_EQ(32, HeightOf(copy[0]));
    EXPECT_EQ(32, MaxNorm(QuadCorner(copy[1], 1) - QuadCorner(copy[1], 0)) / 32 * 4);
    for (int32_t i = 0; i < 5; ++i)
        copy[i] = seeds[i];
    ASSERT_EQ(4, OcrFinderDot::FilterByAspect(copy, 5, 16, 128));
    EXPECT_EQ(20, HeightOf(copy[0]));
    EXPECT_EQ(24, HeightOf(copy[1]));
}

// Seeds by height: more than 10 % from the median (rank n / 2) goes.
TEST(DotFinderSeeds, FilterByHeight)
{
    struct Case {
        std::vector<int32_t> heights;
        std::vector<int32_t> kept;
    } const cases[] = {
        {{40, 42, 60}, {40, 42}},
        {{60, 42, 40}, {42, 40}},
        {{42, 46, 47}, {42, 46, 47}},  // 46 is the median; 42 lies 8.7 % away
        {{40, 46, 47}, {46, 47}},      // 40 lies 13 % away
        {{30}, {30}},
        {{30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 90}, {30, 30, 30, 30, 30, 30, 30, 30, 30, 30}},
    };
    for (const Case& c : cases) {
        Quad seeds[11];
        const int32_t n = static_cast<int32_t>(c.heights.size());
        for (int32_t i = 0; i < n; ++i)
            seeds[i] = Box(20, c.heights[i], i * 30);
        const int32_t kept = OcrFinderDot::FilterByHeight(seeds, n);
        ASSERT_EQ(static_cast<int32_t>(c.kept.size()), kept);
        for (int32_t i = 0; i < kept; ++i)
            EXPECT_EQ(c.kept[i], HeightOf(seeds[i]));
    }
    Quad none[1];
    EXPECT_EQ(0, OcrFinderDot::FilterByHeight(none, 0));
}

// Seeds in order of their distance from the middle of the scan line.
TEST(DotFinderSeeds, OrderByCentre)
{
    Quad seeds[4] = {Box(20, 30, 10), Box(20, 30, 190), Box(20, 30, 300), Box(20, 30, 120)};
    OcrFinderDot::OrderSeedsByCentre(seeds, 4, {0, 25}, {400, 25});
    EXPECT_EQ(190 * 32, QuadCorner(seeds[0], 0).x);
    EXPECT_EQ(120 * 32, QuadCorner(seeds[1], 0).x);
    EXPECT_EQ(300 * 32, QuadCorner(seeds[2], 0).x);
    EXPECT_EQ(10 * 32, QuadCorner(seeds[3], 0).x);
}

// A scan line that starts at the row's first character grows the row one way only and still
// finds every character; the row comes back sorted left to right.
TEST(DotFinder, RowOnOneSideOfTheSeed)
{
    DotScene scene;
    DotPrint p;
    p.text = "9876";
    p.x = 30;
    scene.width = 420;
    scene.prints.push_back(p);
    DotImage image(scene);
    OcrFinderDot finder;
    finder.UseFormatCharCount(0);
    DotResultList list;
    // The seed is the first character; the other three lie to its right.
    const Quad seed = QuadToFixed(QuadFromCorners({28, 38}, {48, 66}));
    ASSERT_EQ(0, finder.GrowRow(list, &seed, 0, nullptr));
    ASSERT_EQ(4, list.count);
    for (int32_t k = 1; k < list.count; ++k)
        EXPECT_LT(QuadCentre(list.quads[k - 1]).x, QuadCentre(list.quads[k]).x);
}

}  // namespace
