/*
 * Checks the finder base class, whose methods answer as if nothing had been found, and the two
 * wrappers that run a search under a time limit. A test finder with a settable row and status
 * counts the calls that reach it. The wrappers look at the limit both before and after the search,
 * so an expired limit either prevents the call or turns its success into not found.
 */
#include <gtest/gtest.h>

#include "unit/chars/TestFinder.h"
#include "geometry/OcrScanLine.h"
#include "platform/Clock.h"

namespace {

using namespace Velmora::Ocr;

// The base class with nothing overridden.
class BareFinder : public OcrFinder {};

Quad Box(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return QuadToFixed(QuadFromCorners(Point{x0, y0}, Point{x1, y1}));
}

TEST(FinderBase, AnswersNeutrally)
{
    BareFinder f;
    OcrScanLine scan;
    OcrCharOutline outline;
    OcrCharRow row;
    // A planted value shows that a refused TrackCharRow leaves its output alone.
    uint8_t replaced = 7;
    const Quad region = QuadFromCorners(Point{0, 0}, Point{10, 10});
    f.Reset(region);
    EXPECT_EQ(1, f.Find(scan, 1, nullptr, nullptr));
    EXPECT_EQ(1, f.DecodeRegion(region, nullptr, nullptr));
    EXPECT_EQ(1, f.FindAgain(outline, region, 0, nullptr));
    EXPECT_EQ(1, f.TrackCharRow(replaced, row, 0, nullptr, nullptr));
    EXPECT_EQ(7, replaced);
    EXPECT_EQ(1, f.VerifyQuietZones(nullptr));
    EXPECT_EQ(nullptr, f.GetCharStore());
    EXPECT_EQ(0, f.GetCount());
    EXPECT_EQ(0, f.CountFlaggedChars());
    EXPECT_EQ(0, f.GetTextLength());
    EXPECT_EQ(0, f.GetTextChar(0));
    const Quad q = f.GetCharQuad(3);
    EXPECT_EQ(0, q.start);
    for (const Point& c : q.corner)
        EXPECT_EQ((Point{0, 0}), c);
    // The switches are accepted and dropped: CanReadForward stays false even after
    // EnableForward(1).
    f.EnableForward(1);
    f.EnableBackward(1);
    f.EnablePositive(1);
    f.EnableNegative(1);
    f.EnableRowFitCheck(1);
    f.UseFormatCharCount(1);
    f.EnableTiming(1);
    f.SetSizeFactor(5);
    f.SetLineFilter(1);
    f.SetLapFilter(1);
    f.SetNufFilter(1);
    EXPECT_FALSE(f.IsInverted());
    EXPECT_FALSE(f.CanReadForward());
    EXPECT_FALSE(f.CanReadBackward());
    EXPECT_FALSE(f.UsesFormatCharCount());
    EXPECT_FALSE(f.HasRetryHint1());
    EXPECT_FALSE(f.HasRetryHint2());
    EXPECT_FALSE(f.HasFittedGeometry());
}

TEST(FinderBase, CharAreaIsTheQuadAreaOrMinusOne)
{
    vmrtest::TestFinder f;
    f.Add(Box(0, 0, 10, 20));
    f.Add(Quad{});  // corner 0 equals corner 2: no area
    int32_t expected = 0;
    ASSERT_EQ(0, QuadArea(f.row[0], expected));
    // Without this check the comparison below could pass on two areas of 0.
    EXPECT_GT(expected, 0);
    EXPECT_EQ(expected, f.GetCharArea(0));
    EXPECT_EQ(-1, f.GetCharArea(1));
    // The base's own quad is the zero quad, so its area fails too.
    BareFinder bare;
    EXPECT_EQ(-1, bare.GetCharArea(0));
}

struct TimedCase {
    const char* name;
    bool nullLimit;
    double start;        // relative to now
    // Counted in seconds from start; a negative value means no limit, and 0 is used up at once.
    double limit;
    bool expireDuring;   // the limit runs out inside the search
    int32_t finderStatus;
    int32_t expected;
    int32_t expectedCalls;
};

class TimedCalls : public ::testing::TestWithParam<TimedCase> {};

TEST_P(TimedCalls, FindAndDecodeRegion)
{
    const TimedCase& c = GetParam();
    OcrScanLine scan;
    const Quad region = QuadFromCorners(Point{0, 0}, Point{10, 10});
    // Both wrappers follow the same rules, so one table serves both; a new finder per pass starts
    // the call counters at zero.
    for (int32_t which = 0; which < 2; ++which) {
        vmrtest::TestFinder f;
        f.searchStatus = c.finderStatus;
        OcrTimeLimit limit{Velmora::Platform::RuntimeSeconds() + c.start, c.limit};
        // The finder gets the very object that the wrapper checks through p, so it can use up the
        // limit in the middle of the call.
        if (c.expireDuring)
            f.expireDuringSearch = &limit;
        const OcrTimeLimit* p = c.nullLimit ? nullptr : &limit;
        const int32_t status = which == 0 ? RunFinderTimed(f, scan, 1, nullptr, p)
                                          : RunDecodeRegionTimed(f, region, nullptr, p);
        EXPECT_EQ(c.expected, status) << (which == 0 ? "Find" : "DecodeRegion");
        EXPECT_EQ(c.expectedCalls, which == 0 ? f.findCalls : f.regionCalls);
        EXPECT_EQ(0, which == 0 ? f.regionCalls : f.findCalls);
    }
}

// ExpiredBefore starts 10 seconds ago with a limit of 1, so the finder is not called. In
// ExpiredDuring the finder reports 0, yet the wrapper returns 1 because the limit ran out before
// the search came back. The first field becomes part of the test name and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Limits, TimedCalls,
    ::testing::Values(TimedCase{"NullFound", true, 0.0, 0.0, false, 0, 0, 1},
                      TimedCase{"NullNotFound", true, 0.0, 0.0, false, 1, 1, 1},
                      TimedCase{"NegativeNeverExpires", false, -1.0e6, -1.0, false, 0, 0, 1},
                      TimedCase{"AmpleFound", false, 0.0, 1.0e6, false, 0, 0, 1},
                      TimedCase{"AmpleNotFound", false, 0.0, 1.0e6, false, 1, 1, 1},
                      TimedCase{"ExpiredBeforeNotCalled", false, -10.0, 1.0, false, 0, 1, 0},
                      TimedCase{"ZeroLimitNotCalled", false, 0.0, 0.0, false, 0, 1, 0},
                      TimedCase{"ExpiredDuringCountsAsNotFound", false, 0.0, 1.0e6, true, 0, 1, 1}),
    [](const ::testing::TestParamInfo<TimedCase>& info) { return std::string(info.param.name); });

TEST(TestFinderHelper, ServesItsRow)
{
    vmrtest::TestFinder f;
    const Quad quads[2] = {Box(0, 0, 10, 20), Box(12, 0, 22, 20)};
    f.SetQuads(quads, 2);
    f.inverted = true;
    f.backward = false;
    OcrOutlineStore store;
    f.store = &store;
    // Calling through the base type shows that the helper overrides the virtual methods and does
    // not just hide them.
    OcrFinder& base = f;
    EXPECT_EQ(2, base.GetCount());
    EXPECT_EQ(quads[1].corner[2], base.GetCharQuad(1).corner[2]);
    // Index 2 is one past the row and yields the zero quad.
    EXPECT_EQ((Point{0, 0}), base.GetCharQuad(2).corner[2]);
    EXPECT_TRUE(base.IsInverted());
    EXPECT_TRUE(base.CanReadForward());
    EXPECT_FALSE(base.CanReadBackward());
    EXPECT_EQ(&store, base.GetCharStore());
}

}  // namespace
