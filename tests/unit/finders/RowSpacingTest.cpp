#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "finders/OcrSpacingRow.h"
#include "text/OcrFormatSet.h"
#include "ScriptedVoucherFont.h"

namespace {

using Velmora::Ocr::CheckQuadSpacing;
using Velmora::Ocr::OcrFormatSet;
using Velmora::Ocr::OcrSpacingRow;
using Velmora::Ocr::Point;
using Velmora::Ocr::Quad;
using Velmora::Ocr::QuadFromCorners;
using Velmora::Ocr::QuadToFixed;

// Boxes 20 pixels wide whose left sides step by the given distances (pixels) from x = 10.
std::vector<Quad> Stepped(const std::vector<int32_t>& steps)
{
    std::vector<Quad> out;
    int32_t x = 10;
    out.push_back(QuadToFixed(QuadFromCorners(Point{x, 20}, Point{x + 20, 50})));
    for (int32_t d : steps) {
        x += d;
        out.push_back(QuadToFixed(QuadFromCorners(Point{x, 20}, Point{x + 20, 50})));
    }
    return out;
}

struct SpacingCase : ::testing::Test {
    OcrFormatSet formats;
    OcrSpacingRow record;
    vmrtest::ScriptedVoucherFont font;

    // Formats, a text matched forward by them, and the font's reading of it.
    void Read(const char* format, const char* text, uint8_t forward = 1)
    {
        formats.Clear();
        ASSERT_EQ(formats.AddFormat(format, static_cast<int32_t>(std::strlen(format))), 0);
        const int32_t n = static_cast<int32_t>(std::strlen(text));
        ASSERT_EQ(formats.Match(text, n, forward == 0), 0);
        font.Script(text, forward);
        font.useFormats = false;
        font.DecodeRange(nullptr, 0, n);
    }
    int32_t Check(const std::vector<Quad>& quads)
    {
        return CheckQuadSpacing(font, quads.data(), static_cast<int32_t>(quads.size()), formats, record);
    }
};

TEST(SpacingTolerance, Modes)
{
    EXPECT_EQ(Velmora::Ocr::SpacingTolerance(0), 50);
    EXPECT_EQ(Velmora::Ocr::SpacingTolerance(1), 150);
    EXPECT_EQ(Velmora::Ocr::SpacingTolerance(2), 250);
    EXPECT_EQ(Velmora::Ocr::SpacingTolerance(3), 50);
    EXPECT_EQ(Velmora::Ocr::SpacingTolerance(-1), 50);
}

TEST(RowPitch, TakesTheClusterOfSmallDistances)
{
    OcrSpacingRow r;
    // Six steps of 100 pixels and one of 200: the pitch is 100 pixels, not the median's pull.
    for (const Quad& q : Stepped({100, 100, 100, 200, 100, 100, 100}))
        r.row.Append(q);
    EXPECT_EQ(Velmora::Ocr::RowPitch(r.row), 100 * 32);
    // All within one whole pixel: the row's median pitch.
    OcrSpacingRow s;
    for (const Quad& q : Stepped({50, 50, 50}))
        s.row.Append(q);
    int32_t median = 0;
    EXPECT_EQ(Velmora::Ocr::RowPitch(s.row), *s.row.MedianPitch(median));
    EXPECT_EQ(median, 50 * 32);
}

TEST_F(SpacingCase, SpaceGapBoundsByDisplayMode)
{
    Read("dddd20dddd", "12345678");
    struct Row {
        int32_t mode;
        int32_t inner;   // step inside the groups, pixels
        int32_t across;  // step across the space
        int32_t expected;
    };
    // Pitch 100 pixels from the cluster of inner steps; mode 0: inside 50 < d < 150, across
    // 150 < d < 250. Mode 2: inside 0 < d < 350, across 0 < d < 450.
    const Row rows[] = {
        {0, 100, 200, 0}, {0, 100, 249, 0}, {0, 100, 250, 1}, {0, 100, 151, 0}, {0, 100, 150, 1},
        {0, 100, 100, 1}, {2, 100, 100, 0}, {2, 100, 449, 0}, {2, 100, 450, 1}, {1, 100, 350, 1},
        {1, 100, 349, 0},
    };
    for (const Row& r : rows) {
        record.displayMode = r.mode;
        record.matchedFormat = nullptr;
        const auto quads = Stepped({r.inner, r.inner, r.inner, r.across, r.inner, r.inner, r.inner});
        EXPECT_EQ(Check(quads), r.expected) << r.mode << " " << r.across;
        if (r.expected == 0) {
            EXPECT_EQ(record.matchedFormat, formats.GetMatchedFormat(false, 0));
        }
    }
}

TEST_F(SpacingCase, HyphenGapIsNotChecked)
{
    Read("dddd2Ddddd", "12345678");
    record.displayMode = 0;
    EXPECT_EQ(Check(Stepped({100, 100, 100, 400, 100, 100, 100})), 0);
    // A plain gap of the same width fails.
    Read("dddddddd", "12345678");
    EXPECT_EQ(Check(Stepped({100, 100, 100, 400, 100, 100, 100})), 1);
}

TEST_F(SpacingCase, OneCharacterAndMissingMatches)
{
    Read("d", "7");
    EXPECT_EQ(Check(Stepped({})), 0);
    EXPECT_EQ(record.matchedFormat, formats.GetMatchedFormat(false, 0));
    // Read backward, but the formats matched forward only: no matched format in that direction.
    font.Script("7", 0);
    font.DecodeRange(nullptr, 0, 1);
    const Velmora::Ocr::OcrFormatElement* before = record.matchedFormat;
    EXPECT_EQ(Check(Stepped({})), 1);
    EXPECT_EQ(record.matchedFormat, before);
    // Fewer quads than characters read.
    Read("ddd", "123");
    EXPECT_EQ(Check(Stepped({100})), 1);
}

TEST_F(SpacingCase, TheFirstMatchedFormatThatFitsIsRecorded)
{
    formats.Clear();
    ASSERT_EQ(formats.AddFormat("dd20dd", 6), 0);
    ASSERT_EQ(formats.AddFormat("dddd", 4), 0);
    ASSERT_EQ(formats.count, 2);
    ASSERT_EQ(formats.Match("1234", 4, false), 0);
    ASSERT_EQ(formats.CountMatched(false), 2);
    font.Script("1234");
    font.DecodeRange(nullptr, 0, 4);
    record.displayMode = 0;
    ASSERT_EQ(Check(Stepped({100, 100, 100})), 0);
    EXPECT_EQ(record.matchedFormat, &formats.formats[1]);
    ASSERT_EQ(Check(Stepped({100, 200, 100})), 0);
    EXPECT_EQ(record.matchedFormat, &formats.formats[0]);
}

}  // namespace
