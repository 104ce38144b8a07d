/*
 * Tests a row of at most fifty character quads, together with flag arrays that run parallel to the
 * quads and measures derived from them. Most tests build the row from boxes given in pixels, while
 * the row works in 1/32 pixel, so expected values carry a factor of 32. UpdateGeometry turns the
 * stored quads into medians, a row line and a fit mark per character, and the limit tests run it
 * first. Append, InsertAt, SetAt and RemoveRange return 0 when they act and 1 when they refuse,
 * and a refusal must leave the row as it was.
 */
#include <gtest/gtest.h>

#include <vector>

#include "chars/OcrCharRow.h"

namespace {

using namespace Velmora::Ocr;

// Axis-parallel box, given in whole pixels, returned in 1/32 pixel.
Quad Box(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return QuadToFixed(QuadFromCorners(Point{x0, y0}, Point{x1, y1}));
}

// n boxes w x h pixels at the given pitch along y = top.
void FillRow(OcrCharRow& row, int32_t n, int32_t w, int32_t h, int32_t pitch, int32_t top = 0)
{
    // ASSERT_EQ in a void helper leaves only the helper, so after a failed Append the calling test
    // goes on with a shorter row.
    row.Clear();
    for (int32_t i = 0; i < n; ++i)
        ASSERT_EQ(0, row.Append(Box(i * pitch, top, i * pitch + w, top + h)));
}

// Compares start as well as the stored corners, so two quads over the same area that begin at
// different corners count as different.
bool SameQuad(const Quad& a, const Quad& b)
{
    if (a.start != b.start)
        return false;
    for (int32_t k = 0; k < 4; ++k)
        if (!(a.corner[k] == b.corner[k]))
            return false;
    return true;
}

TEST(CharRow, ConstructionDefaults)
{
    const OcrCharRow row;
    for (uint8_t o : row.options)
        EXPECT_EQ(1, o);
    // The limits tested further down agree with these percentages: 130 and 70 for pitch, 200 and
    // 50 for height, 150 and 20 for width, and 50 for the distance from the row line.
    const int32_t expected[7] = {130, 70, 50, 200, 50, 150, 20};
    for (int32_t k = 0; k < 7; ++k)
        EXPECT_EQ(expected[k], row.thresholds[k]);
    EXPECT_EQ(0, row.count);
    EXPECT_EQ(2, row.rowLine.kind);
    EXPECT_EQ(0, row.medianHeight);
    EXPECT_TRUE(SameQuad(Quad{}, row.referenceQuad));
}

TEST(CharRow, AppendStopsAtFiftyAndLeavesTheRowUnchanged)
{
    OcrCharRow row;
    row.lineFlagA[3] = 9;
    for (int32_t i = 0; i < 50; ++i) {
        // Setting the mark before the call shows that Append itself clears it, so a reused slot
        // does not inherit the mark of an earlier character.
        row.fitsRow[i] = 1;
        ASSERT_EQ(0, row.Append(Box(i, 0, i + 1, 2)));
        EXPECT_EQ(0, row.fitsRow[i]);
    }
    EXPECT_EQ(9, row.lineFlagA[3]);  // only the first flag is cleared
    const OcrCharRow before = row;
    EXPECT_EQ(1, row.Append(Box(0, 0, 5, 5)));
    EXPECT_EQ(50, row.count);
    EXPECT_TRUE(SameQuad(before.chars[49], row.chars[49]));
    OcrCharRow pixels;
    ASSERT_EQ(0, pixels.AppendRect(QuadFromCorners(Point{1, 2}, Point{3, 4})));
    EXPECT_EQ((Point{32, 64}), pixels.chars[0].corner[0]);
}

TEST(CharRow, InsertAtBoundsAndFlags)
{
    // The row starts with three characters. Index 3 equals the count and appends, index 4 would
    // leave a hole and is refused, and 51 and -1 lie outside the arrays.
    struct Case {
        int32_t index;
        int32_t status;
        int32_t count;
    } const cases[] = {{3, 0, 4}, {0, 0, 4}, {1, 0, 4}, {4, 1, 3}, {51, 1, 3}, {-1, 1, 3}};
    for (const Case& c : cases) {
        OcrCharRow row;
        FillRow(row, 3, 10, 20, 12);
        row.lineFlagB[0] = 5;
        row.lineFlagB[1] = 6;
        row.lineFlagB[2] = 7;
        const Quad q = Box(100, 0, 110, 20);
        EXPECT_EQ(c.status, row.InsertAt(c.index, q)) << c.index;
        EXPECT_EQ(c.count, row.count);
        if (c.status != 0)
            continue;
        EXPECT_TRUE(SameQuad(q, row.chars[c.index]));
        // Flags move with the characters; the new one keeps the flags of the one it displaced.
        const uint8_t old[3] = {5, 6, 7};
        // Inserting at 1 turns the flags 5, 6, 7 into 5, 6, 6, 7: the slots from the index on move
        // up by one, and slot 1 is not rewritten.
        for (int32_t k = 0; k < 3; ++k)
            EXPECT_EQ(old[k], row.lineFlagB[k < c.index ? k : k + 1]) << c.index;
        if (c.index < 3) {
            EXPECT_EQ(old[c.index], row.lineFlagB[c.index]);
        }
    }
    OcrCharRow full;
    FillRow(full, 50, 1, 2, 1);
    EXPECT_EQ(1, full.InsertAt(0, Box(0, 0, 1, 1)));
}

TEST(CharRow, SetAtOutsideTheRowFailsAndWritesNothing)
{
    OcrCharRow row;
    FillRow(row, 3, 10, 20, 12);
    const OcrCharRow before = row;
    const Quad q = Box(500, 500, 510, 520);
    // Index 3 is inside the array but past the last character, so the bound is the count and not
    // the capacity.
    for (int32_t i : {-1, 3, 49, 50, 1000})
        EXPECT_EQ(1, row.SetAt(i, q)) << i;
    for (int32_t i = 0; i < OcrCharRow::kCapacity; ++i)
        EXPECT_TRUE(SameQuad(before.chars[i], row.chars[i]));
    EXPECT_EQ(0, row.SetAt(2, q));
    EXPECT_TRUE(SameQuad(q, row.chars[2]));
    EXPECT_EQ(3, row.count);
}

TEST(CharRow, RemoveRangeAndRemoveAt)
{
    // The index must name an existing character even when n is 0, so {5, 5, 0} and {0, 0, 0} fail
    // while {5, 2, 0} succeeds and removes nothing. {5, 1, 5} fails as a whole because 1 + 5
    // exceeds the five characters; the range is not cut to fit.
    struct Case {
        int32_t rowCount, index, n, status, count;
    } const cases[] = {
        {5, 1, 2, 0, 3}, {5, 0, 5, 0, 0}, {5, 2, 0, 0, 5}, {5, 4, 1, 0, 4},
        {5, 5, 0, 1, 5}, {5, -1, 1, 1, 5}, {5, 1, 5, 1, 5}, {5, 1, -1, 1, 5}, {0, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        OcrCharRow row;
        FillRow(row, c.rowCount, 10, 20, 12);
        for (int32_t i = 0; i < c.rowCount; ++i)
            row.lineFlagA[i] = static_cast<uint8_t>(i + 1);
        EXPECT_EQ(c.status, row.RemoveRange(c.index, c.n)) << c.index << "," << c.n;
        EXPECT_EQ(c.count, row.count);
        // Only a removal with characters behind it has a gap to close. For {5, 1, 2} slot 1
        // receives the character from slot 3, whose box starts at 36 pixels and whose flag is 4.
        if (c.status == 0 && c.n > 0 && c.index + c.n < c.rowCount) {
            EXPECT_TRUE(SameQuad(Box((c.index + c.n) * 12, 0, (c.index + c.n) * 12 + 10, 20), row.chars[c.index]));
            EXPECT_EQ(c.index + c.n + 1, row.lineFlagA[c.index]);
        }
    }
    OcrCharRow row;
    FillRow(row, 3, 10, 20, 12);
    row.RemoveAt(3);
    row.RemoveAt(-1);
    EXPECT_EQ(3, row.count);
    row.RemoveAt(0);
    EXPECT_EQ(2, row.count);
    EXPECT_TRUE(SameQuad(Box(12, 0, 22, 20), row.chars[0]));
}

TEST(CharRow, UnmarkedCharacters)
{
    OcrCharRow row;
    FillRow(row, 5, 10, 20, 12);
    // Characters 1, 3 and 4 are unmarked. IndexOfUnmarked takes a position among those: 0 gives
    // index 1, 2 gives index 4, and 3 is past the last one, hence -1.
    const uint8_t marks[5] = {1, 0, 1, 0, 0};
    for (int32_t i = 0; i < 5; ++i)
        row.fitsRow[i] = marks[i];
    EXPECT_EQ(3, row.CountUnmarked());
    EXPECT_EQ(1, row.IndexOfUnmarked(0));
    EXPECT_EQ(4, row.IndexOfUnmarked(2));
    EXPECT_EQ(-1, row.IndexOfUnmarked(3));
    EXPECT_EQ(-1, row.IndexOfUnmarked(-1));
    row.RemoveUnmarked();
    ASSERT_EQ(2, row.count);
    EXPECT_TRUE(SameQuad(Box(0, 0, 10, 20), row.chars[0]));
    EXPECT_TRUE(SameQuad(Box(24, 0, 34, 20), row.chars[1]));
    Quad out[2];
    EXPECT_EQ(2, row.CopyQuads(out));
    EXPECT_TRUE(SameQuad(row.chars[1], out[1]));
}

TEST(CharRow, MediansTakeTheLowerMiddle)
{
    struct Case {
        std::vector<int32_t> heights;  // 1/32 pixel
        int32_t median;
        int32_t max;
    } const cases[] = {{{10, 20, 30, 40}, 20, 40}, {{10, 20, 30}, 20, 30}, {{40, 10, 30, 20}, 20, 40}, {{7}, 7, 7}};
    for (const Case& c : cases) {
        OcrCharRow row;
        int32_t x = 0;
        for (int32_t h : c.heights) {
            row.Append(QuadFromCorners(Point{x, 0}, Point{x + 8, h}));
            x += 64;
        }
        int32_t m = -1;
        // The result goes into the argument, whose address is returned. Of four heights the second
        // smallest is taken, so {40, 10, 30, 20} gives 20 and not the average 25.
        EXPECT_EQ(&m, row.MedianSideLength(m));
        EXPECT_EQ(c.median, m);
        int32_t top = -1;
        row.MaxSideLength(top);
        EXPECT_EQ(c.max, top);
        row.MedianTopLength(m);
        EXPECT_EQ(8, m);
        row.MaxTopLength(m);
        EXPECT_EQ(8, m);
    }
}

TEST(CharRow, PitchGapAndReducer)
{
    OcrCharRow row;
    // Centres at 5, 17, 33, 45 pixels: pitches 12, 16, 12 (x 32); gaps 2, 6, 2 pixels.
    for (int32_t x : {0, 12, 28, 40})
        row.Append(Box(x, 0, x + 10, 20));
    int32_t v = 0;
    row.MedianPitch(v);
    EXPECT_EQ(12 * 32, v);
    row.MinGap(v);
    EXPECT_EQ(2 * 32, v);
    // A reducer receives the result slot, the values, a further pointer it may ignore, and the
    // number of values. This one reads values[0] unconditionally, so it needs at least one pitch.
    auto largest = [](int32_t* out, int32_t* values, int32_t*, int32_t n) -> int32_t* {
        *out = values[0];
        for (int32_t i = 1; i < n; ++i)
            *out = values[i] > *out ? values[i] : *out;
        return out;
    };
    row.ReducePitch(v, largest);
    EXPECT_EQ(16 * 32, v);
    OcrCharRow one;
    one.Append(Box(0, 0, 10, 20));
    one.MinGap(v);
    EXPECT_EQ(0, v);
}

// The height test: 200 % of the median fits, 201 % and 49 % do not; the width test 20..150 %.
TEST(CharRow, UpdateGeometryHeightAndWidthLimits)
{
    // Four of the five characters are equal, so the odd one in the middle cannot move the medians
    // away from 100 and 64. For a median width of 64 the limits are 96 and 12.8, which is why 13
    // fits and 12 does not.
    struct Case {
        int32_t height;  // of the middle character, 1/32 pixel (the others are 100)
        int32_t width;   // the others 64
        uint8_t fits;
    } const cases[] = {{100, 64, 1}, {200, 64, 1}, {201, 64, 0}, {50, 64, 1}, {49, 64, 0},
                       {100, 96, 1}, {100, 97, 0}, {100, 13, 1}, {100, 12, 0}};
    for (const Case& c : cases) {
        OcrCharRow row;
        row.options[1] = 0;  // the row line moves with a taller box; test the sizes alone
        for (int32_t i = 0; i < 5; ++i) {
            const int32_t h = i == 2 ? c.height : 100;
            const int32_t w = i == 2 ? c.width : 64;
            // Boxes are built around evenly spaced centres, so a change of width hardly touches
            // the pitch and only the size test can fail.
            const int32_t cx = i * 320;
            row.Append(QuadFromCorners(Point{cx - w / 2, 0}, Point{cx - w / 2 + w, h}));
        }
        ASSERT_EQ(0, row.UpdateGeometry());
        EXPECT_EQ(100, row.medianHeight);
        EXPECT_EQ(64, row.medianWidth);
        EXPECT_EQ(c.fits, row.fitsRow[2]) << c.height << " x " << c.width;
        EXPECT_EQ(1, row.fitsRow[0]);
    }
}

TEST(CharRow, EqualRowFitsAndOneCharacterNeedsConfigure)
{
    OcrCharRow row;
    FillRow(row, 6, 10, 20, 14, 3);
    ASSERT_EQ(0, row.UpdateGeometry());
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(1, row.fitsRow[i]);
    EXPECT_EQ(0, row.rowLine.kind);
    EXPECT_EQ(14 * 32, row.medianPitch);
    EXPECT_EQ((Point{0, 0}), row.referenceQuad.corner[0]);
    EXPECT_EQ((Point{320, 640}), row.referenceQuad.corner[2]);

    OcrCharRow one;
    one.Append(Box(0, 0, 10, 20));
    ASSERT_EQ(0, one.UpdateGeometry());
    EXPECT_EQ(0, one.fitsRow[0]);  // no pitch to test
    // The return value reads the other way round from UpdateGeometry here: 1 goes with a character
    // that fits, 0 with an empty row.
    EXPECT_EQ(1, one.Configure(1, 1));
    EXPECT_EQ(1, one.fitsRow[0]);

    OcrCharRow empty;
    empty.medianHeight = 77;
    EXPECT_EQ(1, empty.UpdateGeometry());
    EXPECT_EQ(77, empty.medianHeight);
    EXPECT_EQ(0, empty.Configure(1, 1));
}

TEST(CharRow, PitchLimits)
{
    // Pitches 320 except one: 130 % and 70 % still fit, beyond them the pair fails.
    struct Case {
        int32_t pitch;
        uint8_t fits;
    } const cases[] = {{416, 1}, {224, 1}};
    for (const Case& c : cases) {
        OcrCharRow row;
        int32_t x = 0;
        for (int32_t i = 0; i < 7; ++i) {
            row.Append(QuadFromCorners(Point{x, 0}, Point{x + 200, 640}));
            // Only the step after character 2 differs, so five of the six pitches are 320 and the
            // median stays there. The limits are then 320 x 1.3 = 416 and 320 x 0.7 = 224, both
            // inclusive.
            x += i == 2 ? c.pitch : 320;
        }
        ASSERT_EQ(0, row.UpdateGeometry());
        EXPECT_TRUE(row.IsRegularPitchAt(2) == (c.fits == 1)) << c.pitch;
    }
    OcrCharRow row;
    int32_t x = 0;
    for (int32_t i = 0; i < 7; ++i) {
        row.Append(QuadFromCorners(Point{x, 0}, Point{x + 200, 640}));
        x += i == 2 ? 417 : 320;
    }
    ASSERT_EQ(0, row.UpdateGeometry());
    EXPECT_FALSE(row.IsRegularPitchAt(2));
    EXPECT_TRUE(row.IsPitchRegularNear(2));  // the pitch before it is regular
    EXPECT_FALSE(row.IsRegularPitchAt(6));   // no pitch after the last character
}

TEST(CharRow, RowLineDistanceAtHalfTheMedianHeightPasses)
{
    // Median height 20 pixels; the fifth box's centre lies 10 pixels (just over) below a line
    // through the others.
    struct Case {
        int32_t offset;  // 1/32 pixel
        uint8_t fits;
    } const cases[] = {{0, 1}, {320, 1}, {352, 0}};
    for (const Case& c : cases) {
        OcrCharRow row;
        for (int32_t i = 0; i < 5; ++i)
            row.Append(QuadFromCorners(Point{i * 448, 0}, Point{i * 448 + 320, 640}));
        row.UpdateGeometry();  // the line through the even centres
        // The line is taken before the box moves; one fitted afterwards could be drawn towards the
        // shifted centre and shrink the distance under test. Half of the median height of 640 is
        // 320, so an offset of 320 passes and 352 does not.
        const Line level = row.rowLine;
        row.chars[2] = QuadFromCorners(Point{2 * 448, c.offset}, Point{2 * 448 + 320, 640 + c.offset});
        row.rowLine = level;
        EXPECT_EQ(c.fits == 1, row.IsNearRowLine(2)) << c.offset;
    }
}

TEST(CharRow, TiltAngle)
{
    OcrCharRow level;
    FillRow(level, 4, 10, 20, 14);
    int32_t t = 99;
    ASSERT_EQ(0, level.TiltAngle(t));
    EXPECT_EQ(0, t);

    // Centres rising 1 pixel per 10 pixels to the right: about -5.7 degrees.
    OcrCharRow rising;
    for (int32_t i = 0; i < 5; ++i)
        rising.Append(Box(i * 10, 50 - i, i * 10 + 8, 70 - i));
    ASSERT_EQ(0, rising.TiltAngle(t));
    // Angles are in 1/32 degree: atan(0.1) is about 5.71 degrees, times 32 is about 183. Since y
    // grows downward, a row that climbs to the right has a negative tilt.
    EXPECT_NEAR(-183, t, 1);

    // The same row listed right to left keeps its tilt sign per reading direction.
    OcrCharRow falling;
    for (int32_t i = 0; i < 5; ++i)
        falling.Append(Box(i * 10, 50 + i, i * 10 + 8, 70 + i));
    ASSERT_EQ(0, falling.TiltAngle(t));
    EXPECT_NEAR(183, t, 1);

    OcrCharRow one;
    one.Append(Box(0, 0, 10, 20));
    t = 42;
    EXPECT_EQ(1, one.TiltAngle(t));
    EXPECT_EQ(42, t);
}

TEST(CharRow, ExtensionQuads)
{
    OcrCharRow row;
    FillRow(row, 3, 10, 20, 20);  // centres at 5, 25, 45 pixels
    Quad q;
    // The distance is in 1/32 of a pitch. With a pitch of 20 pixels, 32 puts the centre at 5 - 20
    // = -15, and 64 after the last character gives 45 + 40 = 85.
    row.ExtensionQuadBefore(q, 32);
    EXPECT_EQ((Point{-15 * 32, 10 * 32}), QuadCentre(q));
    EXPECT_EQ(10 * 32, MaxNorm(QuadCorner(q, 1) - QuadCorner(q, 0)));
    row.ExtensionQuadAfter(q, 32);
    EXPECT_EQ((Point{65 * 32, 10 * 32}), QuadCentre(q));
    row.ExtensionQuadAfter(q, 64);  // two pitches out
    EXPECT_EQ((Point{85 * 32, 10 * 32}), QuadCentre(q));

    OcrCharRow one;
    one.Append(Box(0, 0, 10, 20));
    // A single character has no pitch, so its own first edge serves as the step, and start decides
    // which edge that is.
    one.chars[0].start = 1;
    Quad single;
    one.ExtensionQuadBefore(single, 32);
    EXPECT_EQ(1, single.start);
    // Logical corner 1 - corner 0 is now the right side (10, 0) -> (10, 20): moved by -20 in y.
    EXPECT_EQ((Point{5 * 32, -10 * 32}), QuadCentre(single));

    OcrCharRow empty;
    empty.ExtensionQuadBefore(q, 32);
    EXPECT_TRUE(SameQuad(Quad{}, q));
}

TEST(CharRow, NarrowPitch)
{
    struct Case {
        int32_t pitch;  // pixels, height 100
        bool narrow;
    } const cases[] = {{29, true}, {30, false}, {50, false}};
    for (const Case& c : cases) {
        OcrCharRow row;
        FillRow(row, 4, 20, 100, c.pitch);
        EXPECT_EQ(c.narrow, row.IsNarrowPitch()) << c.pitch;
    }
}

TEST(CharRow, MeanQuadShapeAndCopy)
{
    const Quad quads[2] = {Box(0, 0, 10, 20), Box(50, 5, 56, 29)};
    Quad m;
    // Widths 10 and 6 average to 8, heights 20 and 24 to 22; the positions drop out and the mean
    // sits at the origin.
    MeanQuadShape(quads, 2, m);
    EXPECT_EQ((Point{0, 0}), m.corner[0]);
    EXPECT_EQ((Point{8 * 32, 0}), m.corner[1]);
    EXPECT_EQ((Point{8 * 32, 22 * 32}), m.corner[2]);
    OcrCharRow a;
    FillRow(a, 4, 10, 20, 12);
    a.UpdateGeometry();
    // Clear resets the count and the medians but leaves the quads and the row line in place, so
    // entries beyond the count must not be taken as current.
    a.Clear();
    EXPECT_EQ(0, a.count);
    EXPECT_EQ(0, a.medianHeight);
    EXPECT_EQ(0, a.rowLine.kind);  // kept from the last update
    OcrCharRow b;
    b.CopyFrom(a);
    EXPECT_TRUE(SameQuad(a.chars[3], b.chars[3]));  // stale entries too
}

// Owners write count directly; a count beyond the arrays never takes an operation past them.
TEST(CharRow, CountBeyondTheArraysStaysInside)
{
    OcrCharRow row;
    FillRow(row, 50, 10, 20, 12);
    // The measures below limit themselves to the fifty stored quads and so use 49 pitches, not 76.
    row.count = 77;
    int32_t v = 0;
    row.MedianSideLength(v);
    EXPECT_EQ(20 * 32, v);
    row.MedianPitch(v);
    EXPECT_EQ(12 * 32, v);
    row.MinGap(v);
    EXPECT_EQ(2 * 32, v);
    int32_t tilt = 1;
    EXPECT_EQ(0, row.TiltAngle(tilt));
    EXPECT_EQ(0, tilt);
    Quad q;
    row.ExtensionQuadAfter(q, 32);
    EXPECT_EQ((Point{(49 * 12 + 17) * 32, 10 * 32}), QuadCentre(q));
    Quad out[50];
    EXPECT_EQ(50, row.CopyQuads(out));
    EXPECT_EQ(1, row.UpdateGeometry());
    // These two calls have no result to compare; they only have to return without leaving the
    // arrays.
    row.Reverse(1);
    row.Rotate(3);
    EXPECT_EQ(1, row.Append(Box(0, 0, 1, 1)));
}

}  // namespace
