// The voucher separator check on rows drawn in code: the groups of a row with and without
// separators, the group limits, the kinds a voucher accepts, and the period passes of dot print.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rows/OcrSeparatorRecognizer.h"
#include "rows/OcrVoucherSeparatorCheck.h"
#include "unit/geometry/TestImage.h"
#include "unit/rows/SeparatorScene.h"

using namespace Velmora::Ocr;
using vmrtest::SeparatorScene;
using vmrtest::TestImage;

namespace {

// 'd' a character at a pitch of 40 pixels, '-' a hyphen in a gap 24 pixels wider, '.' a low dot in
// the gap before the next character.
struct VoucherRow {
    std::vector<Quad> boxes;
    SeparatorScene scene;

    VoucherRow(const std::string& plan, bool inverted) : scene(inverted)
    {
        int32_t x = 10;
        for (const char c : plan) {
            if (c == 'd') {
                boxes.push_back(scene.Char(x));
                x += 40;
            } else if (c == '-') {
                x += 24;
                scene.Hyphen(x - 22);
            } else if (c == '.') {
                scene.LowDot(x - 10);
            }
        }
    }
    int32_t n() const { return static_cast<int32_t>(boxes.size()); }
};

std::vector<int32_t> GroupLengths(const OcrSeparatorSearch& s)
{
    return std::vector<int32_t>(s.groups.lengths, s.groups.lengths + s.groups.count);
}

}  // namespace

TEST(VoucherSeparatorCheck, ConstructorSettings)
{
    OcrSeparatorRecognizer r;
    OcrVoucherSeparatorCheck check(&r);
    EXPECT_EQ(check.recogniser, &r);
    EXPECT_EQ(check.minGroups, 2);
    EXPECT_EQ(check.maxGroups, 26);
    EXPECT_EQ(check.hyphenEnds + check.periodEnds + check.underscoreEnds, 0);
    const bool enabled[] = {true, true, true, true, true, false, false, false};  // by kind 0..7
    for (int32_t k = 0; k < 8; ++k)
        EXPECT_EQ(check.search.found.IsKindEnabled(k), enabled[k] && k != kSeparatorComma) << "kind " << k;
}

TEST(VoucherSeparatorCheck, GroupsOfDrawnRows)
{
    struct Case {
        const char* plan;
        bool dots;
        std::vector<int32_t> lengths;
        std::vector<uint8_t> pattern;
    };
    const Case cases[] = {
        {"dddddd", false, {6}, {0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40}},
        {"dd-dddd", false, {2, 4}, {0x40, 0x40, 0x11, 0x40, 0x40, 0x40, 0x40}},
        // With dots the gap passes add the period and keep the hyphen.
        {"dd-dd.dd", true, {2, 2, 2}, {0x40, 0x40, 0x11, 0x40, 0x31, 0x40, 0x40}},
        {"dd-dd.dd", false, {2, 4}, {0x40, 0x40, 0x11, 0x40, 0x40, 0x40, 0x40}},
    };
    for (const bool inverted : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.plan) + (c.dots ? " dots" : "") + (inverted ? ", light on dark" : ""));
            VoucherRow row(c.plan, inverted);
            TestImage image(500, 70, [&row](int32_t x, int32_t y) { return row.scene.Pixel(x, y); });
            OcrSeparatorRecognizer r;
            r.glyph.inverted = inverted ? 1 : 0;
            OcrVoucherSeparatorCheck check(&r);
            check.minGroups = 1;
            ASSERT_EQ(check.Run(nullptr, row.boxes.data(), row.n(), c.dots), 0);
            EXPECT_EQ(r.dotTest, c.dots ? 1 : 0);
            ASSERT_EQ(check.CheckGroups(), 0);
            EXPECT_EQ(GroupLengths(check.search), c.lengths);
            EXPECT_EQ(check.search.groups.total, row.n());
            OcrGapPattern out;
            check.search.GetGroupPattern(out);
            EXPECT_EQ(std::vector<uint8_t>(out.entries, out.entries + out.count), c.pattern);
        }
    }
}

TEST(VoucherSeparatorCheck, LimitsAndKindsThatFail)
{
    VoucherRow row("dddddd", false);
    TestImage image(500, 70, [&row](int32_t x, int32_t y) { return row.scene.Pixel(x, y); });
    OcrSeparatorRecognizer r;

    // Two groups at least: a row without separators fails, in the search and in the split.
    OcrVoucherSeparatorCheck check(&r);
    EXPECT_EQ(check.Run(nullptr, row.boxes.data(), row.n(), false), 1);
    check.search.SetCharacters(row.boxes.data(), row.n());
    ASSERT_EQ(check.search.BuildGroups(row.n()), 0);
    EXPECT_EQ(check.CheckGroups(), 1);
    EXPECT_EQ(check.search.groups.count, 0);

    // The maximum caps the groups taken.
    check.search.found.AddSeparator(row.boxes[2], 2, kSeparatorSpace, 1, 1);
    check.search.found.AddSeparator(row.boxes[4], 4, kSeparatorSpace, 1, 1);
    ASSERT_EQ(check.search.BuildGroups(row.n()), 0);
    check.maxGroups = 2;
    ASSERT_EQ(check.CheckGroups(), 0);
    EXPECT_EQ(GroupLengths(check.search), (std::vector<int32_t>{2, 2}));

    // A date mark first, or no mark kind enabled, is no voucher layout.
    OcrVoucherSeparatorCheck marks(&r);
    marks.minGroups = 1;
    marks.search.SetCharacters(row.boxes.data(), row.n());
    marks.search.found.AddSeparator(row.boxes[2], 2, kSeparatorCharMark, 1, 0);
    ASSERT_EQ(marks.search.BuildGroups(row.n()), 0);
    EXPECT_EQ(marks.CheckGroups(), 1);
    marks.search.found.Clear();
    ASSERT_EQ(marks.search.BuildGroups(row.n()), 0);
    for (int32_t k = 0; k < 4; ++k)
        marks.search.found.enables[k] = 0;
    EXPECT_EQ(marks.CheckGroups(), 1);
    marks.search.found.enables[kSeparatorSlash] = 1;
    EXPECT_EQ(marks.CheckGroups(), 0);

    OcrVoucherSeparatorCheck none(nullptr);  // no recogniser shared
    EXPECT_EQ(none.Run(nullptr, row.boxes.data(), row.n(), false), 1);
}
