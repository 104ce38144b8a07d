/*
 * Drives RunDecoder with a scripted decoder that records the scan lines it is given, then checks
 * the decoder's counters. RunDecoder answers 0 for a read and 1 otherwise, and leaves the image it
 * was given as the current one. The remaining tests cover helpers used around that loop: centred
 * regions, the character cap and the result rows.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "decoders/Decoder.h"
#include "unit/decoders/ScriptedDecoder.h"
#include "geometry/GeometryWork.h"
#include "settings/OcrRowsResult.h"
#include "text/OcrFormatSet.h"

using namespace Velmora::Ocr;
using Velmora::Ocr::Testing::ScriptedDecoder;

namespace {

// RunDecoder leaves the current image pointing at the member image, so the destructor clears it
// before the storage goes. A copy's destructor would clear it too, while the first object was
// still in use.
struct GreyImage {
    std::vector<uint8_t> pixels;
    FilteredImage image;
    GreyImage(int32_t w, int32_t h) : pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 200)
    {
        FilteredImage::Init(image, pixels.data(), w, h, w);
    }
    ~GreyImage() { SetCurrentImage(nullptr); }
    GreyImage(const GreyImage&) = delete;
    GreyImage& operator=(const GreyImage&) = delete;
};

}  // namespace

TEST(DecodeDrive, ScanLinesAlternateAroundTheMiddleUntilTheRegionIsUsedUp)
{
    GreyImage g(200, 120);
    OcrScanLine scan;
    ScriptedDecoder d;
    EXPECT_EQ(RunDecoder(d, g.image, scan, {0, 0}, {150, 100}), 1);
    // The first line is the middle, 100 / 2 = 50, and the next ones step 16 further out, above and
    // then below. Another pair would be -14 and 114, both outside 0 to 100, so seven lines are
    // read although passIndex ends at 8.
    EXPECT_EQ(d.linesY, (std::vector<int32_t>{50, 34, 66, 18, 82, 2, 98}));
    EXPECT_EQ(d.reads, 7);
    EXPECT_EQ(d.setups, 1);
    EXPECT_EQ(d.accepts, 1);
    EXPECT_EQ(d.passIndex, 8);
    EXPECT_EQ(&CurrentImage(), &g.image);
}

TEST(DecodeDrive, StopsAtTheLineThatDecodes)
{
    GreyImage g(200, 120);
    OcrScanLine scan;
    ScriptedDecoder d;
    // Counted from zero, so the third line, y = 66, decodes and passIndex stays at 2.
    d.decodeAtLine = 2;
    EXPECT_EQ(RunDecoder(d, g.image, scan, {0, 0}, {150, 100}), 0);
    EXPECT_EQ(d.linesY, (std::vector<int32_t>{50, 34, 66}));
    EXPECT_EQ(d.passIndex, 2);
    EXPECT_EQ(d.accepts, 1);
    // The attempt's sampler options were set before sampling.
    EXPECT_EQ(scan.runs.minRun, 32);
    EXPECT_EQ(scan.curveWindow, 32);
}

TEST(DecodeDrive, RefusesDisabledDecodersAndRegionsBeyondTheScanLimit)
{
    GreyImage g(64, 64);
    OcrScanLine scan;
    ScriptedDecoder off;
    off.enabled = false;
    EXPECT_EQ(RunDecoder(off, g.image, scan, {0, 0}, {50, 50}), 1);
    // The enabled check comes before Setup, while a region over the limit is refused after it, so
    // setups is 0 here and 1 in the cases below.
    EXPECT_EQ(off.setups, 0);

    struct Case {
        Point q;
        bool scanned;
    };
    for (const Case& c : {Case{{2049, 10}, false}, Case{{2048, 10}, true}, Case{{10, 2049}, false},
                          Case{{10, 2048}, true}}) {
        ScriptedDecoder d;
        d.attempts = 0;  // no sampling: the region may lie beyond the image
        EXPECT_EQ(RunDecoder(d, g.image, scan, {0, 0}, c.q), 1);
        EXPECT_EQ(d.setups, 1);
        EXPECT_EQ(!d.linesY.empty(), c.scanned) << c.q.x << "x" << c.q.y;
        EXPECT_EQ(d.reads, 0);
        EXPECT_EQ(d.accepts, c.scanned ? 1 : 0);
    }
}

TEST(DecodeDrive, CentredRegions)
{
    GreyImage g(640, 480);
    // MakeCenteredRegion is bounded by the current image, so set that first. The request for 1000
    // x 1000 is cut to 640 x 480; 320 x 240 starts at (640 - 320) / 2 = 160 and ends, inclusively,
    // at 160 + 320 - 1 = 479.
    SetCurrentImage(&g.image);
    const Quad whole = MakeCenteredRegion(1000, 1000);
    EXPECT_EQ(whole.start, 0);
    EXPECT_EQ(whole.corner[0], (Point{0, 0}));
    EXPECT_EQ(whole.corner[2], (Point{639, 479}));
    const Quad half = MakeCenteredRegion(320, 240);
    EXPECT_EQ(half.corner[0], (Point{160, 120}));
    EXPECT_EQ(half.corner[1], (Point{479, 120}));
    EXPECT_EQ(half.corner[2], (Point{479, 359}));
    EXPECT_EQ(half.corner[3], (Point{160, 359}));
}

TEST(DecodeDrive, CappedCharCount)
{
    OcrFormatSet formats;
    EXPECT_EQ(CappedCharCount({false, 3, 20}, &formats), 23);
    // 10 + 45 = 55 is cut to 50.
    EXPECT_EQ(CappedCharCount({false, 10, 45}, &formats), 50);
    EXPECT_EQ(CappedCharCount({true, 2, 45}, &formats), formats.GetMaxRowLength() + 2);
}

TEST(DecodeDrive, RowsResultTakesTheDecodersRow)
{
    ScriptedDecoder d;
    std::strcpy(d.data, "4711");
    Quad q = {0, {{32, 32}, {64, 32}, {64, 64}, {32, 64}}};
    d.charQuads = {q, q};
    d.charFlags = {3, 4};
    Velmora::Menu::OcrRowsResult rows;
    ASSERT_EQ(rows.AddRow(d, 0), 0);
    EXPECT_STREQ(rows.rowTexts[0], "4711");
    EXPECT_EQ(rows.charCounts[0], 2);
    EXPECT_EQ(rows.charFlags[0][1], 4);
    EXPECT_EQ(rows.rowQuads[0].corner[2], (Point{110, 40}));
    // The same row again is refused; one of 51 characters too.
    EXPECT_EQ(rows.AddRow(d, 1), 1);
    std::memset(d.data, 'x', 51);
    d.data[51] = '\0';
    // With new text and a moved corner this cannot pass for the row already held, so the refusal
    // comes from its length.
    d.corners[0] = {500, 500};
    EXPECT_EQ(rows.AddRow(d, 1), 1);
    EXPECT_EQ(rows.rowCount, 1);
}
