// Decimal points and colons between the digits of a printed date, drawn in code: ring digits
// 16 x 24 pixels on the baseline v = 44, square dots of 4 x 4 pixels, both polarities.
#include <gtest/gtest.h>

#include <vector>

#include "chars/QuadFunctions.h"
#include "recognition/OcrFont.h"
#include "rows/OcrPeriod.h"
#include "unit/rows/RowTrackScene.h"

using namespace Velmora::Ocr;
using vmrtest::RowScene;

namespace {

constexpr double kTop = 20, kHeight = 24, kWidth = 16;

struct DateScene {
    RowScene scene;
    std::vector<double> lefts;

    OcrCharRow Row() const
    {
        OcrCharRow row;
        for (double u : lefts)
            row.Append(scene.Box(u, kTop, u + kWidth, kTop + kHeight));
        return row;
    }
};

// Rings at the given left edges and a dot on the baseline at each given dot position.
DateScene Date(const std::vector<double>& lefts, const std::vector<double>& dots, bool inverted)
{
    DateScene d;
    d.scene.ripple = 8;
    d.lefts = lefts;
    for (double u : lefts)
        d.scene.Ring(u, kTop, kWidth, kHeight);
    for (double u : dots)
        d.scene.Bar(u, kTop + kHeight - 4, u + 4, kTop + kHeight);
    if (inverted)
        d.scene.Invert();
    return d;
}

// "25.12.31": the dots after the second and the fourth digit.
const std::vector<double> kDateLefts = {20, 40, 68, 88, 116, 136};
const std::vector<double> kDateDots = {60, 108};

OcrPeriod::Entry Scored(int32_t horizontal, int32_t vertical)
{
    OcrPeriod::Entry e;
    e.horizontalScore = horizontal;
    e.verticalScore = vertical;
    return e;
}

struct PlainFont : OcrFont {
};

}  // namespace

TEST(PeriodTest, DecimalPointsOfADate)
{
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "light print" : "dark print");
        DateScene d = Date(kDateLefts, kDateDots, inverted);
        auto image = d.scene.Render(200, 70);
        OcrScanLine scan;
        OcrPeriod period;
        period.scanLine = &scan;
        const OcrCharRow row = d.Row();
        ASSERT_EQ(period.FindBetweenChars(row, nullptr, inverted, true, false, nullptr), 0);
        ASSERT_EQ(period.count, 2);
        EXPECT_TRUE(period.forward);
        const int32_t indices[2] = {1, 3};
        for (int32_t j = 0; j < 2; ++j) {
            const OcrPeriod::Entry& e = period.entries[j];
            EXPECT_EQ(e.charIndex, indices[j]);
            EXPECT_EQ(e.ScoreMean(), 100);
            EXPECT_FALSE(e.colon);
            EXPECT_TRUE(e.standalone);
            EXPECT_FALSE(e.insideChar);
            EXPECT_EQ(e.inverted, inverted);
            EXPECT_NEAR(QuadCentre(e.box).x / 32.0, kDateDots[j] + 2, 1.0);
            EXPECT_NEAR(QuadCentre(e.box).y / 32.0, kTop + kHeight - 2, 1.0);
        }
        // Below the baseline there is nothing.
        EXPECT_EQ(period.FindBetweenChars(row, nullptr, inverted, true, true, nullptr), 1);
        EXPECT_EQ(period.count, 0);
    }
}

TEST(PeriodTest, ReadBackwardTheBaselineIsTheTopEdge)
{
    // The label upside down, the boxes in image order: the points hang from the top edge.
    DateScene d = Date(kDateLefts, {}, false);
    for (double u : kDateDots)
        d.scene.Bar(u, kTop, u + 4, kTop + 4);
    auto image = d.scene.Render(200, 70);
    OcrScanLine scan;
    OcrPeriod period;
    period.scanLine = &scan;
    ASSERT_EQ(period.FindBetweenChars(d.Row(), nullptr, false, false, false, nullptr), 0);
    EXPECT_FALSE(period.forward);
    ASSERT_EQ(period.count, 2);
    for (int32_t j = 0; j < 2; ++j) {
        const OcrPeriod::Entry& e = period.entries[j];
        EXPECT_EQ(e.charIndex, 2 * j + 1);
        EXPECT_EQ(e.ScoreMean(), 100);
        EXPECT_NEAR(QuadCentre(e.box).y / 32.0, kTop + 2, 1.0);
        EXPECT_GT(e.left.x, e.right.x);  // left and right in the upside-down text's sense
    }
    EXPECT_EQ(period.FindBetweenChars(d.Row(), nullptr, false, true, false, nullptr), 1);
}

TEST(PeriodTest, NothingToSearch)
{
    DateScene d = Date(kDateLefts, kDateDots, false);
    auto image = d.scene.Render(200, 70);
    const OcrCharRow row = d.Row();
    OcrScanLine scan;
    OcrPeriod period;
    EXPECT_EQ(period.FindBetweenChars(row, nullptr, false, true, false, nullptr), 1);  // no scan line
    period.scanLine = &scan;
    OcrCharRow one;
    one.Append(row.chars[0]);
    EXPECT_EQ(period.FindBetweenChars(one, nullptr, false, true, false, nullptr), 1);
    const OcrTimeLimit expired{0.0, 0.0};
    EXPECT_EQ(period.FindBetweenChars(row, nullptr, false, true, false, &expired), 1);
    const DateScene plain = Date(kDateLefts, {}, false);
    auto plainImage = plain.scene.Render(200, 70);
    EXPECT_EQ(period.FindBetweenChars(row, nullptr, false, true, false, nullptr), 1);
}

TEST(PeriodTest, TheDotsOfAColonAreNoDecimalPoint)
{
    // "12:30": a dot on the baseline and one 12 pixels above it.
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "light print" : "dark print");
        DateScene d = Date({20, 40, 68, 88}, {60}, false);
        d.scene.Bar(60, kTop + 8, 64, kTop + 12);
        if (inverted)
            d.scene.Invert();
        auto image = d.scene.Render(200, 70);
        OcrScanLine scan;
        OcrPeriod period;
        period.scanLine = &scan;
        EXPECT_EQ(period.FindBetweenChars(d.Row(), nullptr, inverted, true, false, nullptr), 1);
        EXPECT_EQ(period.count, 0);
    }
}

TEST(PeriodTest, AMissedSecondPointInsideTheFifthCharacter)
{
    // "25.1231" with a point of 8 x 8 pixels, whose fifth character is a plain stroke at its right
    // side: with a font the second point is assumed at the foot of that character, where its
    // column is blank.
    DateScene d;
    d.lefts = {20, 40, 72, 92, 112, 132};
    RowScene& s = d.scene;
    s.ripple = 8;
    for (double u : {20.0, 40.0, 72.0, 92.0, 132.0})
        s.Ring(u, kTop, kWidth, kHeight);
    s.Bar(112 + 12, kTop, 112 + 15, kTop + kHeight);
    s.Bar(60, kTop + kHeight - 8, 68, kTop + kHeight);
    auto image = s.Render(200, 70);
    OcrScanLine scan;
    OcrPeriod period;
    period.scanLine = &scan;
    const OcrCharRow row = d.Row();
    ASSERT_EQ(period.FindBetweenChars(row, nullptr, false, true, false, nullptr), 0);
    EXPECT_EQ(period.count, 1);
    const PlainFont font;
    ASSERT_EQ(period.FindBetweenChars(row, &font, false, true, false, nullptr), 0);
    ASSERT_EQ(period.count, 2);
    EXPECT_EQ(period.entries[0].charIndex, 1);
    EXPECT_EQ(period.entries[1].charIndex, 3);
    EXPECT_NEAR(QuadCorner(period.entries[1].box, 3).x / 32.0, 112, 0.5);
}

TEST(PeriodTest, ClearanceMeasuresTheFacingCorners)
{
    // A mark 3 pixels after the left box and 6 pixels before the right one: the clearance is the
    // nearer gap, 3 pixels (9 pixels^2); measured from the far corners it would be 7 pixels.
    const Quad left = vmrtest::RowScene{}.Box(0, 0, 16, 24);
    const Quad right = vmrtest::RowScene{}.Box(29, 0, 45, 24);
    OcrPeriod::Entry e;
    e.box = vmrtest::RowScene{}.Box(19, 20, 23, 24);
    EXPECT_EQ(OcrPeriod::Clearance(e, left, right), 9);
    EXPECT_EQ(QuadGap(right, e.box), 36);
    EXPECT_EQ(QuadGap(e.box, left), 9);
    e.box = vmrtest::RowScene{}.Box(14, 20, 18, 24);  // a corner inside the left box
    EXPECT_EQ(OcrPeriod::Clearance(e, left, right), 0);
}

TEST(PeriodTest, TheColumnAboveAMark)
{
    const Quad box = vmrtest::RowScene{}.Box(0, 0, 16, 24);
    const Quad mark = vmrtest::RowScene{}.Box(6, 20, 10, 24);
    Line edges[4];
    QuadEdges(box, edges);
    const Quad column = OcrPeriod::BoxAboveMark(edges, mark);
    // 4 x 20 pixels above the mark, shrunk by an eighth about its centre (8, 10).
    EXPECT_EQ(QuadCentre(column), (Point{8 * 32, 10 * 32}));
    EXPECT_NEAR(MaxNorm(QuadCorner(column, 1) - QuadCorner(column, 0)) / 32.0, 3.5, 0.1);
    EXPECT_NEAR(MaxNorm(QuadCorner(column, 3) - QuadCorner(column, 0)) / 32.0, 17.5, 0.1);
}

TEST(PeriodTest, RemovalByCheckers)
{
    OcrPeriod::Entry list[5] = {Scored(100, 100), Scored(80, 78), Scored(80, 80), Scored(88, 100), Scored(0, 0)};
    list[3].colon = true;
    OcrPeriod::CheckerPoorQuality poor(80);
    EXPECT_EQ(OcrPeriod::RemoveAccepted(list, 5, poor), 3);
    EXPECT_EQ(list[0].ScoreMean(), 100);
    EXPECT_EQ(list[1].ScoreMean(), 80);
    EXPECT_EQ(list[2].ScoreMean(), 94);
    OcrPeriod::CheckerColon colon;
    EXPECT_EQ(OcrPeriod::RemoveAccepted(list, 3, colon), 2);
    OcrPeriod::CheckerPoorQuality all(101);
    EXPECT_EQ(OcrPeriod::RemoveAccepted(list, 2, all), 0);

    OcrPeriod period;
    period.count = 3;
    period.entries[0].charIndex = 7;
    period.entries[1].charIndex = 8;
    period.entries[2].charIndex = 9;
    period.RemoveFirst();
    EXPECT_EQ(period.count, 2);
    EXPECT_EQ(period.entries[0].charIndex, 8);
    period.Clear();
    EXPECT_EQ(period.count, 0);
    EXPECT_EQ(period.entries[0].charIndex, 0);
    EXPECT_TRUE(period.entries[0].standalone);
    period.RemoveFirst();
    EXPECT_EQ(period.count, 0);
}

TEST(PeriodTest, SpreadOfTheExtents)
{
    const int32_t values[3] = {10, 20, 30};
    EXPECT_EQ(OcrPeriod::Variance(values, 3, 20), 2);  // (100 / 32 + 0 + 100 / 32) / 3
    EXPECT_EQ(OcrPeriod::Variance(values, 0, 20), 0);
    EXPECT_EQ(OcrPeriod::Dispersion(20, 2), 320);
    EXPECT_EQ(OcrPeriod::Dispersion(0, 2), 0);
    ProfileOptions options;
    OcrPeriod::DotProfileOptions(options, 128);
    EXPECT_EQ(options.mode, 1);
    EXPECT_EQ(options.lineCount, 2);
    EXPECT_EQ(options.enabled, 1);
    OcrPeriod::DotProfileOptions(options, 20);
    EXPECT_EQ(options.lineCount, 1);
    OcrPeriod::DotProfileOptions(options, 1000);
    EXPECT_EQ(options.lineCount, 4);
}
