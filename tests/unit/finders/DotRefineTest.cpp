#include <gtest/gtest.h>

#include <cmath>

#include "base/OcrTimeLimit.h"
#include "chars/OcrCharRow.h"
#include "finders/OcrFinderDot.h"
#include "unit/finders/DotPrintScene.h"

namespace {

using namespace Velmora::Ocr;
using vmrtest::DotImage;
using vmrtest::DotPrint;
using vmrtest::DotScene;

Quad FixedBox(double l, double t, double r, double b)
{
    return QuadFromCorners({static_cast<int32_t>(l * 32), static_cast<int32_t>(t * 32)},
                           {static_cast<int32_t>(r * 32), static_cast<int32_t>(b * 32)});
}

DotScene Print(const std::string& text, bool inverted = false, double degrees = 0.0)
{
    DotScene scene;
    scene.width = 300;
    scene.height = 110;
    scene.inverted = inverted;
    DotPrint p;
    p.text = text;
    p.x = 40;
    p.y = 40;
    p.degrees = degrees;
    scene.prints.push_back(p);
    return scene;
}

// The ink box of character k: its dots' extent (pixels).
void InkBox(const DotPrint& p, int32_t k, double& l, double& t, double& r, double& b)
{
    l = t = 1e9;
    r = b = -1e9;
    for (int32_t ry = 0; ry < p.Rows(); ++ry)
        for (int32_t cx = 0; cx < p.columns; ++cx)
            if (p.Dot(p.text[k], cx, ry)) {
                const double x = p.x + k * p.CharPitch() + cx * p.pitch, y = p.y + ry * p.pitch;
                l = std::min(l, x - p.radius);
                r = std::max(r, x + p.radius);
                t = std::min(t, y - p.radius);
                b = std::max(b, y + p.radius);
            }
}

OcrCharRow RowOf(const std::vector<Quad>& quads)
{
    OcrCharRow row;
    for (const Quad& q : quads)
        row.Append(q);
    return row;
}

// The measures every case below relies on.
TEST(DotRefine, Helpers)
{
    EXPECT_EQ(96, CentreDistance(FixedBox(0, 0, 10, 10), FixedBox(3, 1, 13, 11)));
    EXPECT_EQ(0, CentreDistance(FixedBox(0, 0, 10, 10), FixedBox(0, 0, 10, 10)));
    EXPECT_TRUE(SimilarLength(100, 81));
    EXPECT_FALSE(SimilarLength(100, 80));
    EXPECT_FALSE(SimilarLength(80, 100));
    EXPECT_TRUE(SimilarLength(0, 0) == false);
    OcrCharRow one = RowOf({FixedBox(0, 0, 10, 10)});
    EXPECT_FALSE(IsRowMonotonic(one));
    OcrCharRow forward = RowOf({FixedBox(0, 0, 10, 10), FixedBox(12, 0, 22, 10), FixedBox(24, 1, 34, 11)});
    EXPECT_TRUE(IsRowMonotonic(forward));
    OcrCharRow back = RowOf({FixedBox(0, 0, 10, 10), FixedBox(24, 0, 34, 10), FixedBox(12, 0, 22, 10), FixedBox(36, 0, 46, 10)});
    EXPECT_FALSE(IsRowMonotonic(back));
    // Steps across the row's direction alone do not turn it back.
    OcrCharRow across = RowOf({FixedBox(0, 0, 10, 10), FixedBox(0, 20, 10, 30), FixedBox(20, 20, 30, 30)});
    EXPECT_TRUE(IsRowMonotonic(across));
}

// A row of one character is not touched; RecheckOnes never replaces anything.
TEST(DotRefine, OneCharacterAndOnes)
{
    const DotScene scene = Print("1");
    DotImage image(scene);
    OcrFinderDot finder;
    OcrCharRow row = RowOf({FixedBox(35, 35, 60, 70)});
    EXPECT_EQ(0, finder.RefineRow(nullptr, nullptr, row, 0));
    ASSERT_EQ(1, row.count);
    EXPECT_EQ(35 * 32, QuadCorner(row.chars[0], 0).x);
    OcrCharRow two = RowOf({FixedBox(35, 35, 60, 70), FixedBox(63, 35, 88, 70)});
    const uint8_t text[] = {'1', '1'};
    EXPECT_EQ(1, finder.RecheckOnes(nullptr, two, text, 1, 0));
    EXPECT_EQ(2, two.count);
    EXPECT_EQ(63 * 32, QuadCorner(two.chars[1], 0).x);
}

// Boxes a few pixels off their dots, in both polarities: every side that cut into the ink is
// walked out to the ground beside it (a box over the previous character starts at that
// character's right side), so the box holds its whole character; a side already on ground stays
// where it was.
TEST(DotRefine, RefitsBoxesOntoTheirDots)
{
    for (const bool inverted : {false, true}) {
        const DotScene scene = Print("25083", inverted);
        DotImage image(scene);
        const DotPrint& p = scene.prints[0];
        std::vector<Quad> quads;
        for (int32_t k = 0; k < 5; ++k) {
            double l, t, r, b;
            InkBox(p, k, l, t, r, b);
            const double shift = (k % 2 == 0) ? 4 : -4;
            quads.push_back(FixedBox(l + shift, t + 5, r + shift, b - 4));
        }
        OcrCharRow row = RowOf(quads);
        OcrFinderDot finder;
        EXPECT_EQ(0, finder.RefineRow(nullptr, nullptr, row, inverted ? 1 : 0));
        ASSERT_EQ(5, row.count);
        for (int32_t k = 0; k < 5; ++k) {
            double l, t, r, b;
            InkBox(p, k, l, t, r, b);
            const Quad& q = row.chars[k];
            const double ql = QuadCorner(q, 0).x / 32.0, qr = QuadCorner(q, 1).x / 32.0;
            const std::string what = std::to_string(k) + (inverted ? " inverted" : "");
            // A walk ends within one step (3 pixels here) and the band's width past the ink.
            if (k % 2 == 0) {
                EXPECT_LE(ql, l + 1) << what;
                EXPECT_GE(ql, l - 4.5) << what;
                EXPECT_NEAR(r + 4, qr, 0.5) << what;
            } else {
                EXPECT_NEAR(l - 4, ql, 0.5) << what;
                EXPECT_GE(qr, r - 1) << what;
                EXPECT_LE(qr, r + 4.5) << what;
            }
            EXPECT_NEAR(t, QuadCorner(q, 0).y / 32.0, 2.5) << what;
            EXPECT_NEAR(b, QuadCorner(q, 3).y / 32.0, 2.5) << what;
        }
    }
}

// Two overlapping boxes that each hold half of one character become one box: the count falls
// by one and the merged box covers the character.
TEST(DotRefine, MergesTheHalvesOfOneCharacter)
{
    const DotScene scene = Print("20831");
    DotImage image(scene);
    const DotPrint& p = scene.prints[0];
    std::vector<Quad> quads;
    for (int32_t k = 0; k < 5; ++k) {
        double l, t, r, b;
        InkBox(p, k, l, t, r, b);
        if (k == 2) {
            const double m = (l + r) / 2;
            quads.push_back(FixedBox(l, t, m + 2, b));
            quads.push_back(FixedBox(m - 2, t, r, b));
        } else {
            quads.push_back(FixedBox(l, t, r, b));
        }
    }
    OcrCharRow row = RowOf(quads);
    ASSERT_EQ(6, row.count);
    OcrFinderDot finder;
    EXPECT_EQ(0, finder.RefineRow(nullptr, nullptr, row, 0));
    ASSERT_EQ(5, row.count);
    double l, t, r, b;
    InkBox(p, 2, l, t, r, b);
    EXPECT_NEAR(l, QuadCorner(row.chars[2], 0).x / 32.0, 3.0);
    EXPECT_NEAR(r, QuadCorner(row.chars[2], 1).x / 32.0, 3.0);
    InkBox(p, 3, l, t, r, b);
    EXPECT_NEAR(l, QuadCorner(row.chars[3], 0).x / 32.0, 3.0);
}

// A row whose boxes stay out of order after the refit answers 1, the boxes still written.
TEST(DotRefine, RowOutOfOrder)
{
    const DotScene scene = Print("2508");
    DotImage image(scene);
    const DotPrint& p = scene.prints[0];
    std::vector<Quad> quads;
    for (const int32_t k : {0, 2, 1, 3}) {
        double l, t, r, b;
        InkBox(p, k, l, t, r, b);
        quads.push_back(FixedBox(l, t, r, b));
    }
    OcrCharRow row = RowOf(quads);
    OcrFinderDot finder;
    EXPECT_EQ(1, finder.RefineRow(nullptr, nullptr, row, 0));
    EXPECT_EQ(4, row.count);
}

// An expired time limit stops before the first character: 1, the row as it was.
TEST(DotRefine, TimeLimit)
{
    const DotScene scene = Print("2508");
    DotImage image(scene);
    OcrCharRow row = RowOf({FixedBox(36, 36, 62, 70), FixedBox(64, 36, 90, 70)});
    OcrFinderDot finder;
    const OcrTimeLimit expired{-1.0e9, 0.0};
    EXPECT_EQ(1, finder.RefineRow(nullptr, &expired, row, 0));
    EXPECT_EQ(36 * 32, QuadCorner(row.chars[0], 0).x);
    EXPECT_EQ(62 * 32, QuadCorner(row.chars[0], 1).x);
}

// A tilted row: the refined boxes are turned by the row's tilt in whole degrees.
TEST(DotRefine, LevelsATiltedRow)
{
    const DotScene scene = Print("250831", false, 3.0);
    DotImage image(scene);
    const DotPrint& p = scene.prints[0];
    std::vector<Quad> quads;
    const double a = 3.0 * 3.14159265358979 / 180.0;
    for (int32_t k = 0; k < 6; ++k) {
        const double dx = k * p.CharPitch() + 8, dy = 12;
        const double cx = p.x + dx * std::cos(a) - dy * std::sin(a), cy = p.y + dx * std::sin(a) + dy * std::cos(a);
        quads.push_back(FixedBox(cx - 10, cy - 14, cx + 10, cy + 14));
    }
    OcrCharRow row = RowOf(quads);
    OcrFinderDot finder;
    EXPECT_EQ(0, finder.RefineRow(nullptr, nullptr, row, 0));
    ASSERT_EQ(6, row.count);
    for (int32_t k = 0; k < row.count; ++k) {
        const Point top = QuadCorner(row.chars[k], 1) - QuadCorner(row.chars[k], 0);
        // Turned clockwise on the screen (y down) by about 3 degrees: the top edge descends.
        EXPECT_GT(top.y, 0) << k;
        EXPECT_NEAR(3.0, std::atan2(top.y, top.x) * 180.0 / 3.14159265358979, 1.0) << k;
    }
}

}  // namespace
