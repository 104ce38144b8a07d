/*
 * Checks how a strip search over a fixed region hands character rows to a reader and reacts to its
 * verdict. Each test draws a synthetic row, binds it as the current image through SceneImage, and
 * runs FindAndDecode with a recording reader in place of real decoding. The image is not passed to
 * the search, so the SceneImage must outlive every run. A return of 0 means a strip was accepted,
 * 1 that none was.
 */
#include <gtest/gtest.h>

#include <vector>

#include "rows/OcrStripUtil.h"
#include "text/OcrFormatSet.h"
#include "unit/rows/StripTestScene.h"

using namespace Velmora::Ocr;
using vmrtest::SceneImage;
using vmrtest::StripScene;

namespace {

// A reader that records the strips handed to it and accepts the n-th one (0: none).
class FakeDecode : public OcrStripUtil::DecodeFunc {
public:
    explicit FakeDecode(int32_t acceptAt = 1) : acceptAt_(acceptAt) {}
    int32_t Decode(OcrCharRow& row, OcrFormatSet* /*formats*/, uint8_t inverted, const OcrTimeLimit* /*limit*/) override
    {
        counts.push_back(row.count);
        polarities.push_back(inverted);
        // Box coordinates are in 1/32 pixel, so the division gives whole pixels; -1 marks an empty
        // row.
        firstX.push_back(row.count > 0 ? QuadCentre(row.chars[0]).x / 32 : -1);
        // The strip is recorded before this comparison, so calls count from 1 and rejected strips
        // are recorded too. With acceptAt 0 nothing ever matches and every strip is refused.
        return static_cast<int32_t>(counts.size()) == acceptAt_ ? 0 : 1;
    }
    std::vector<int32_t> counts;
    std::vector<uint8_t> polarities;
    std::vector<int32_t> firstX;

private:
    int32_t acceptAt_;
};

StripScene RowAt(int32_t x, int32_t count, bool inverted = false)
{
    StripScene s;
    s.inverted = inverted;
    StripScene::Row r;
    r.x = x;
    r.count = count;
    s.rows.push_back(r);
    return s;
}

// 360 pixels wide, so a sixth is 60. The default row, 40 to 66 in height, lies inside it.
const Quad kRegion = QuadFromCorners({20, 20}, {380, 100});

// A utility as its owners set it: lengths from the stored limits.
struct Util {
    OcrStripUtil util{nullptr};
    FakeDecode reader;
    explicit Util(int32_t acceptAt = 1, int32_t minLength = 3) : reader(acceptAt)
    {
        // The pointer refers to this object's own member, so a copied Util would still report to
        // the original's reader.
        util.callback = &reader;
        util.useFormatCounts = 0;
        util.minLength = minLength;
    }
    int32_t Run(OcrFormatSet* formats = nullptr) { return util.FindAndDecode(kRegion, formats, 1, nullptr); }
};

}  // namespace

TEST(StripUtil, HandsTheFirstStripToTheReader)
{
    const StripScene scene = RowAt(40, 8);
    SceneImage image(scene);
    Util u;
    ASSERT_EQ(u.Run(), 0);
    ASSERT_EQ(u.reader.counts.size(), 1u);
    EXPECT_EQ(u.reader.counts[0], 8);
    EXPECT_EQ(u.reader.polarities[0], 0);
    EXPECT_EQ(u.util.row.count, 8);
    EXPECT_EQ(u.util.inverted, 0);
    EXPECT_EQ(u.util.scanner.gapFactor, 3);
    EXPECT_EQ(u.util.scanner.lineFilter, 0);
}

TEST(StripUtil, RejectedStripsAreSkippedAndScannedBoxesNotScannedAgain)
{
    const StripScene scene = RowAt(40, 8);
    SceneImage image(scene);
    // Eight characters from x = 40 end at 194, so the search lines at x = 80 and 140 both cross
    // the row and give it a second chance to be handed on.
    Util u(0);
    EXPECT_EQ(u.Run(), 1);
    // The row is handed on once: every later seed lies inside an already scanned box.
    EXPECT_EQ(u.reader.counts.size(), 1u);

    // With the centre search the midpoint of each line is scanned again regardless.
    Util centre(0);
    centre.util.centreSearch = 1;
    EXPECT_EQ(centre.Run(), 1);
    EXPECT_GT(centre.reader.counts.size(), 1u);
}

TEST(StripUtil, PolaritiesAndNoReader)
{
    const StripScene scene = RowAt(40, 8, true);
    SceneImage image(scene);
    {
        Util u;
        // The row is light on dark, so with that polarity off nothing may reach the reader.
        u.util.negative = 0;
        EXPECT_EQ(u.Run(), 1);
        EXPECT_TRUE(u.reader.counts.empty());
    }
    {
        Util u;
        u.util.positive = 0;
        ASSERT_EQ(u.Run(), 0);
        EXPECT_EQ(u.reader.counts[0], 8);
        EXPECT_EQ(u.reader.polarities[0], 1);
        EXPECT_EQ(u.util.inverted, 1);
    }
    {
        Util u;
        u.util.positive = 0;
        u.util.negative = 0;
        u.util.centreSearch = 1;
        EXPECT_EQ(u.Run(), 1);
        EXPECT_TRUE(u.reader.counts.empty());
    }
    {
        // No callback is set here, so the search has to fail although a readable row is present.
        OcrStripUtil bare(nullptr);
        bare.useFormatCounts = 0;
        EXPECT_EQ(bare.FindAndDecode(kRegion, nullptr, 1, nullptr), 1);
    }
}

TEST(StripUtil, FourLinesAtSixthsOfTheRegion)
{
    // The lines cross the region at x = 80, 140, 200 and 260; a row of two characters met only by
    // the fourth line is found, one beyond it never.
    {
        const StripScene scene = RowAt(250, 2);
        SceneImage image(scene);
        // The minimum is lowered to 2 because the helper's default of 3 would rule out a
        // two-character row whatever line met it.
        Util u(1, 2);
        ASSERT_EQ(u.Run(), 0);
        EXPECT_EQ(u.reader.counts[0], 2);
        // The first character spans 250 to 264, which puts its centre at 257.
        EXPECT_NEAR(u.reader.firstX[0], 257, 2);
    }
    {
        const StripScene scene = RowAt(290, 2);
        SceneImage image(scene);
        Util u(1, 2);
        EXPECT_EQ(u.Run(), 1);
        EXPECT_TRUE(u.reader.counts.empty());
    }
}

TEST(StripUtil, LengthsFromTheFormatSet)
{
    const StripScene scene = RowAt(40, 8);
    SceneImage image(scene);
    OcrFormatSet formats;
    ASSERT_EQ(formats.AddFormat("ddddddddd", 9), 0);
    Util u;
    u.util.useFormatCounts = 1;
    EXPECT_EQ(u.Run(&formats), 1);  // nine wanted, eight printed
    formats.Clear();
    ASSERT_EQ(formats.AddFormat("dddddddd", 8), 0);
    // The same util and reader run again: the reader accepts only its first strip, so success also
    // shows that the failed run handed none over.
    ASSERT_EQ(u.Run(&formats), 0);
    EXPECT_EQ(u.reader.counts.back(), 8);
}

TEST(StripUtil, SingleCharacterReachesTheReaderWithoutTheGeometryCheck)
{
    const StripScene scene = RowAt(75, 1);
    SceneImage image(scene);
    // The character covers x = 75 to 89, where the line at 80 crosses it.
    Util u(1, 1);
    ASSERT_EQ(u.Run(), 0);
    EXPECT_EQ(u.reader.counts[0], 1);
}

TEST(StripUtil, ExpiredLimitEndsTheSearchAndANegativeOneNever)
{
    const StripScene scene = RowAt(40, 8);
    SceneImage image(scene);
    Util expired;
    const OcrTimeLimit spent{0.0, 0.0};
    EXPECT_EQ(expired.util.FindAndDecode(kRegion, nullptr, 1, &spent), 1);
    // The empty record shows that the limit takes effect before any strip is handed over, not
    // merely after a decode.
    EXPECT_TRUE(expired.reader.counts.empty());
    Util open;
    const OcrTimeLimit never{0.0, -1.0};
    EXPECT_EQ(open.util.FindAndDecode(kRegion, nullptr, 1, &never), 0);
}
