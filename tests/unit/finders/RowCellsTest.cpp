#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chars/QuadFunctions.h"
#include "finders/OcrRowCells.h"
#include "geometry/OcrScanLine.h"
#include "unit/finders/MedicineLabels.h"
#include "unit/geometry/TestImage.h"

using namespace Velmora::Ocr;
using vmrtest::BoxPx;
using vmrtest::Label;
using vmrtest::TestImage;

namespace {

OcrCharRow RowOf(const std::vector<Quad>& quads)
{
    OcrCharRow row;
    for (const Quad& q : quads)
        row.Append(q);
    return row;
}

void AddMark(OcrPeriod& period, const Quad& box, int32_t charIndex, bool inverted = false)
{
    OcrPeriod::Entry& e = period.entries[period.count++];
    e = OcrPeriod::Entry{};
    e.box = box;
    e.charIndex = charIndex;
    e.inverted = inverted;
}

void ExpectQuad(const Quad& got, const Quad& want, const std::string& what)
{
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(QuadCorner(got, k), QuadCorner(want, k)) << what << " corner " << k;
}

Quad Column(const Quad& q, int32_t t, int32_t n)
{
    Quad out;
    ScaleQuadSide(q, out, 1, t, n);
    return out;
}

// Solid digits of 5 x 7 blocks of 3 x 5 pixels (15 x 35, narrower than two thirds of their
// height) with the top-left corner at (x, y); answers the ink box.
Quad TallDigit(Label& label, char c, int32_t x, int32_t y)
{
    vmrtest::DrawDotDigit(label, c, x, y, 3, 5, 3, 5);
    return BoxPx(x, y, x + 15, y + 35);
}

// "25.12.31" in tall digits on a 400 x 80 label: the first period touches the 5 and the 1 and
// sits inside one row box that spans "5.1"; the second period stands free between the 2 and the
// 3. Row boxes: 2, 5.1, 2, 3, 1.
struct DateLabel {
    Label label{400, 80, false};
    std::vector<Quad> digits;
    Quad firstMark, secondMark;
    OcrCharRow row;

    explicit DateLabel(bool light) : label(400, 80, light)
    {
        const int32_t xs[6] = {20, 44, 72, 96, 124, 148};
        const char* text = "251231";
        for (int32_t i = 0; i < 6; ++i)
            digits.push_back(TallDigit(label, text[i], xs[i], 20));
        label.Box(62, 47, 8, 8);   // the 5 ends at 59, the 1 starts at 72
        label.Box(114, 47, 8, 8);  // between the 2 (ends at 111) and the 3 (at 124)
        firstMark = BoxPx(62, 47, 69, 54);
        secondMark = BoxPx(114, 47, 121, 54);
        const Quad fiveOne = BoxPx(44, 20, 87, 55);
        row = RowOf({digits[0], fiveOne, digits[3], digits[4], digits[5]});
    }
};

}  // namespace

// A mark swallowed in the middle of a box cuts it in two cells, the mark's index on the first;
// the free mark after it is renumbered to the cell it follows, so the date groups 25 / 12 / 31
// (read literally it kept index 2, one less than its cell, and grouped 2 / 1 / 3).
TEST(RowCells, MidBoxMarkThenFreeMark)
{
    for (const bool light : {false, true}) {
        DateLabel date(light);
        TestImage image(date.label.width, date.label.height, vmrtest::Rippled(date.label, 8));
        OcrPeriod period;
        AddMark(period, date.firstMark, 0, light);
        AddMark(period, date.secondMark, 2, light);
        Quad cells[RowCells::kMaxCells];
        bool split[RowCells::kMaxCells];
        const std::string what = light ? "light" : "dark";
        ASSERT_EQ(RowCells::FindInRow(period, cells, split, date.row, nullptr, nullptr), 6) << what;
        EXPECT_EQ(period.entries[0].charIndex, 1) << what;
        EXPECT_EQ(period.entries[1].charIndex, 3) << what;
        EXPECT_TRUE(period.entries[0].standalone);
        // The cells: 2, 5 (up to the mark's column), 1 (from it), 2, 3, 1.
        for (const int32_t k : {0, 2, 3, 4, 5})
            EXPECT_TRUE(PointInQuad(cells[k], QuadCentre(date.digits[k]))) << what << " cell " << k;
        EXPECT_TRUE(PointInQuad(cells[1], QuadCentre(date.digits[1]))) << what;
        EXPECT_FALSE(PointInQuad(cells[1], QuadCentre(date.firstMark))) << what;
        EXPECT_FALSE(PointInQuad(cells[2], QuadCentre(date.firstMark))) << what;
        for (const bool s : split)
            EXPECT_FALSE(s);
    }
}

// Marks at a box's side: at its right side the box loses the mark's column and the mark follows
// that box; at the left side of the first box it is not cut (its index would be -1). A mark whose
// column holds ink leaves the box whole and is no longer standalone.
TEST(RowCells, MarksAtBoxSides)
{
    Label label(300, 80, false);
    const Quad two = TallDigit(label, '2', 20, 20);     // 20..35
    const Quad three = TallDigit(label, '3', 60, 20);   // 60..75
    label.Box(39, 49, 6, 6);
    label.Box(11, 49, 6, 6);
    const Quad right = BoxPx(39, 49, 44, 54);
    const Quad left = BoxPx(11, 49, 16, 54);
    TestImage image(label.width, label.height, vmrtest::Rippled(label, 8));
    Quad cells[RowCells::kMaxCells];
    bool split[RowCells::kMaxCells];
    {
        OcrPeriod period;
        AddMark(period, right, 0);
        const OcrCharRow row = RowOf({BoxPx(20, 20, 44, 55), three});
        ASSERT_EQ(RowCells::FindInRow(period, cells, split, row, nullptr, nullptr), 2);
        EXPECT_EQ(period.entries[0].charIndex, 0);
        const Quad px = QuadToPixels(cells[0]);
        EXPECT_LE(px.corner[1].x, 40);
        EXPECT_GE(px.corner[1].x, 36);
        ExpectQuad(cells[1], three, "second cell");
    }
    {
        OcrPeriod period;
        AddMark(period, left, 0);
        AddMark(period, right, 0);
        const Quad whole = BoxPx(11, 20, 35, 55);
        const OcrCharRow row = RowOf({whole, three});
        // The left mark is not cut; the free mark after the box keeps it.
        const int32_t n = RowCells::FindInRow(period, cells, split, row, nullptr, nullptr);
        EXPECT_EQ(n, 2);
        ExpectQuad(cells[0], whole, "left mark not cut");
        EXPECT_EQ(period.entries[1].charIndex, 0);
    }
    {
        // A mark inside the 2's box under its top bar: the column above holds ink.
        OcrPeriod period;
        AddMark(period, BoxPx(26, 40, 30, 44), 0);
        AddMark(period, right, 0);
        const OcrCharRow row = RowOf({two, three});
        EXPECT_EQ(RowCells::FindInRow(period, cells, split, row, nullptr, nullptr), 2);
        ExpectQuad(cells[0], two, "ink above");
        EXPECT_FALSE(period.entries[0].standalone);
        EXPECT_TRUE(period.entries[1].standalone);
    }
}

// Wide cells: a group of two close cells before the first mark whose wider cell is 1.6 times as
// wide as high becomes 3 columns and every mark index grows by 2; after a mark a cell 0.6 times as
// wide as high stays, one of 0.7 becomes 2 columns and the later marks move on by 1. A row whose
// last cell is followed by a mark answers 0; no entries answers 0.
TEST(RowCells, WideCellsAreCut)
{
    TestImage image(400, 100, 200);
    Quad cells[RowCells::kMaxCells];
    bool split[RowCells::kMaxCells];
    // Heights 40: widths 64 (1.6), 20; then after the mark 24 (0.6), 28 (0.7); then 20.
    const Quad a = BoxPx(10, 10, 74, 50);
    const Quad b = BoxPx(78, 10, 98, 50);
    const Quad c = BoxPx(130, 10, 154, 50);
    const Quad d = BoxPx(160, 10, 188, 50);
    const Quad e = BoxPx(220, 10, 240, 50);
    OcrPeriod period;
    AddMark(period, BoxPx(110, 45, 114, 49), 1);
    AddMark(period, BoxPx(200, 45, 204, 49), 3);
    const OcrCharRow row = RowOf({a, b, c, d, e});
    ASSERT_EQ(RowCells::FindInRow(period, cells, split, row, nullptr, nullptr), 8);
    EXPECT_EQ(period.entries[0].charIndex, 3);
    EXPECT_EQ(period.entries[1].charIndex, 6);
    const Quad want[8] = {Column(a, 0, 3), Column(a, 1, 3), Column(a, 2, 3), b, c, Column(d, 0, 2), Column(d, 1, 2), e};
    const bool wantSplit[8] = {true, true, true, false, false, true, true, false};
    for (int32_t k = 0; k < 8; ++k) {
        ExpectQuad(cells[k], want[k], "cell " + std::to_string(k));
        EXPECT_EQ(split[k], wantSplit[k]) << k;
    }
    EXPECT_FALSE(split[8]);

    OcrPeriod ends;
    AddMark(ends, BoxPx(110, 45, 114, 49), 1);
    AddMark(ends, BoxPx(250, 45, 254, 49), 2);
    const OcrCharRow three = RowOf({b, BoxPx(100, 10, 106, 50), c});
    EXPECT_EQ(RowCells::FindInRow(ends, cells, split, three, nullptr, nullptr), 0);
    OcrPeriod none;
    EXPECT_EQ(RowCells::FindInRow(none, cells, split, three, nullptr, nullptr), 0);
}

// A row of 25 boxes fills 20 cells; a mark after box 22 or at index 48 (where the period-first
// attempt leaves it) has no cell: the answer is 0 and nothing is read past the cells. A mark
// after box 10 of the same row is found.
TEST(RowCells, IndexOutsideTheCells)
{
    TestImage image(800, 60, 200);
    std::vector<Quad> boxes;
    for (int32_t i = 0; i < 25; ++i)
        boxes.push_back(BoxPx(10 + 30 * i, 10, 30 + 30 * i, 40));
    const OcrCharRow row = RowOf(boxes);
    Quad cells[RowCells::kMaxCells];
    bool split[RowCells::kMaxCells];
    for (const int32_t index : {22, 48, 20, -1}) {
        OcrPeriod period;
        AddMark(period, BoxPx(33 + 30 * 3, 35, 36 + 30 * 3, 38), 3);
        AddMark(period, BoxPx(800, 35, 803, 38), index);
        EXPECT_EQ(RowCells::FindInRow(period, cells, split, row, nullptr, nullptr), 0) << index;
    }
    OcrPeriod period;
    AddMark(period, BoxPx(33 + 30 * 10, 35, 36 + 30 * 10, 38), 10);
    EXPECT_EQ(RowCells::FindInRow(period, cells, split, row, nullptr, nullptr), 20);
    EXPECT_EQ(period.entries[0].charIndex, 10);
}

// An expired time limit ends the cells at once with 0.
TEST(RowCells, TimeLimit)
{
    TestImage image(200, 60, 200);
    const OcrCharRow row = RowOf({BoxPx(10, 10, 30, 40), BoxPx(40, 10, 60, 40)});
    OcrPeriod period;
    AddMark(period, BoxPx(33, 35, 36, 38), 0);
    Quad cells[RowCells::kMaxCells];
    bool split[RowCells::kMaxCells];
    const OcrTimeLimit expired{0.0, 0.0};
    EXPECT_EQ(RowCells::FindInRow(period, cells, split, row, nullptr, &expired), 0);
    const OcrTimeLimit never{0.0, -1.0};
    EXPECT_EQ(RowCells::FindInRow(period, cells, split, row, nullptr, &never), 2);
}

TEST(RowCells, PickWidestAndMeanDots)
{
    const Quad narrow = BoxPx(0, 0, 20, 32);
    const Quad wide = BoxPx(0, 0, 40, 32);
    const Quad flat[2] = {narrow, wide};
    EXPECT_EQ(RowCells::PickWidestChar(flat, 2), 1);
    const Quad same[2] = {narrow, narrow};
    EXPECT_EQ(RowCells::PickWidestChar(same, 2), 0);
    const Quad line[1] = {BoxPx(5, 0, 5, 32)};
    EXPECT_EQ(RowCells::PickWidestChar(line, 1), -1);
    EXPECT_EQ(RowCells::PickWidestChar(line, 0), -1);

    OcrPeriod::Entry dots[2];
    dots[0].top = {0, 0};
    dots[0].bottom = {0, 96};
    dots[0].left = {0, 0};
    dots[0].right = {128, 0};
    dots[1].top = {0, 0};
    dots[1].bottom = {0, 65};
    dots[1].left = {0, 0};
    dots[1].right = {64, 0};
    EXPECT_EQ(RowCells::MeanDotHeight(dots, 2), 80);
    EXPECT_EQ(RowCells::MeanDotWidth(dots, 2), 96);
    EXPECT_EQ(RowCells::MeanDotHeight(dots, 0), 0);
    EXPECT_EQ(RowCells::MeanDotWidth(dots, 0), 0);
}

// Dot-matrix print: the middle character shows its dots, the run spans the inner characters, and
// the row is re-found by a medicine finder from the larger of its two widest dot characters: one
// cell per digit, in order, in both polarities. Solid print, a row without scan line and a row of
// two characters stay as they are with 1; a row of three examines only its middle character.
TEST(RowCells, VerifyRefindsDotPrint)
{
    for (const bool light : {false, true}) {
        Label label(300, 90, light);
        const char* text = "250831";
        std::vector<Quad> boxes;
        for (int32_t i = 0; i < 6; ++i) {
            vmrtest::DrawDotDigit(label, text[i], 20 + 30 * i, 30, 3, 4);
            boxes.push_back(BoxPx(20 + 30 * i, 30, 20 + 30 * i + 18, 57));
        }
        // Solid digits lower down for the refusal.
        std::vector<Quad> solid;
        for (int32_t i = 0; i < 4; ++i)
            solid.push_back(label.Text("8", 20 + 24 * i, 66, 3, 0.0)[0]);
        TestImage image(label.width, label.height, vmrtest::Rippled(label, 8));
        OcrScanLine scan;
        OcrPeriod period;
        period.scanLine = &scan;
        const std::string what = light ? "light" : "dark";

        OcrCharRow row = RowOf(boxes);
        int32_t first = 0, last = 0, dot = 0;
        ASSERT_EQ(RowCells::FindDotPrintRun(period, row, light, first, last, dot), 0) << what;
        EXPECT_EQ(first, 1);
        EXPECT_EQ(last, 4);
        EXPECT_NEAR(dot, 3 * 32, 20) << what;
        ASSERT_EQ(RowCells::Verify(period, row, light), 0) << what;
        ASSERT_EQ(row.count, 6) << what;
        for (int32_t i = 0; i < 6; ++i)
            EXPECT_TRUE(PointInQuad(boxes[i], QuadCentre(row.chars[i]))) << what << " cell " << i;

        OcrCharRow three = RowOf({boxes[0], boxes[1], boxes[2]});
        ASSERT_EQ(RowCells::FindDotPrintRun(period, three, light, first, last, dot), 0);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(last, 1);

        OcrCharRow plain = RowOf(solid);
        EXPECT_EQ(RowCells::Verify(period, plain, light), 1) << what;
        EXPECT_EQ(plain.count, 4);
        ExpectQuad(plain.chars[0], solid[0], "solid kept");
        OcrCharRow two = RowOf({boxes[0], boxes[1]});
        EXPECT_EQ(RowCells::Verify(period, two, light), 1);
        EXPECT_EQ(two.count, 2);
        OcrPeriod blind;
        OcrCharRow again = RowOf(boxes);
        EXPECT_EQ(RowCells::Verify(blind, again, light), 1);
        ExpectQuad(again.chars[3], boxes[3], "no scan line");
    }
}
