/*
 * Verifies how recognised text and its character boxes are divided into groups by a layout. A
 * layout gives the length of each group and one quad per character; Split fills the groups' texts,
 * the quads and their running ends, and the gap queries then work on that result. Reading backward
 * reverses the group lengths and the quads but takes the text from its start as before. Split
 * returns 0 or 1, and refusals cover bad counts, missing quads and texts that do not fit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chars/OcrCharGroups.h"

using Velmora::Ocr::OcrCharGroups;
using Velmora::Ocr::OcrGroupLayout;
using Velmora::Ocr::Point;
using Velmora::Ocr::Quad;
using Velmora::Ocr::QuadFromCorners;

namespace {

// A row of character boxes, box i at x = 20 i pixels, 10 pixels high (1/32 pixel).
std::vector<Quad> Boxes(int32_t n, int32_t pitch = 20)
{
    // Each box is 8 pixels wide, so with the default pitch box 1 runs from 640 to 896 in units of
    // 1/32 pixel.
    std::vector<Quad> q;
    for (int32_t i = 0; i < n; ++i)
        q.push_back(QuadFromCorners(Point{32 * pitch * i, 0}, Point{32 * (pitch * i + 8), 320}));
    return q;
}

// Owns the arrays that its view points into. A copy would carry a view that still points at the
// first object's arrays, so keep a Layout in place and alive while its view is used.
struct Layout {
    int32_t lengths[26] = {};
    std::vector<Quad> quads;
    OcrGroupLayout view;
    Layout(std::vector<int32_t> groups, std::vector<Quad> boxes) : quads(std::move(boxes))
    {
        for (size_t i = 0; i < groups.size() && i < 26; ++i)
            lengths[i] = groups[i];
        view = OcrGroupLayout{static_cast<int32_t>(groups.size()), lengths, quads.data(),
                              static_cast<int32_t>(quads.size())};
    }
};

std::vector<std::string> Texts(const OcrCharGroups& g)
{
    std::vector<std::string> t;
    for (int32_t i = 0; i < g.groupCount; ++i)
        t.emplace_back(g.texts[i]);
    return t;
}

}  // namespace

TEST(CharGroups, SplitsForwardAndBackward)
{
    Layout layout({4, 4, 4}, Boxes(12));
    const char* text = "123456789012";
    OcrCharGroups g;
    ASSERT_EQ(g.Split(text, 12, true, layout.view, 3), 0);
    EXPECT_EQ(Texts(g), (std::vector<std::string>{"1234", "5678", "9012"}));
    EXPECT_EQ(g.quadCount, 12);
    // The ends are running totals of the group lengths: 4, then 4 + 4, then 8 + 4. The entry after
    // the last group stays 0.
    EXPECT_EQ((std::vector<int32_t>{g.quadEnds[0], g.quadEnds[1], g.quadEnds[2], g.quadEnds[3]}),
              (std::vector<int32_t>{4, 8, 12, 0}));
    for (int32_t p = 0; p < 12; ++p)
        EXPECT_EQ(g.quads[p].corner[0], layout.quads[static_cast<size_t>(p)].corner[0]) << p;
    EXPECT_EQ(g.quads[12].corner[2], (Point{0, 0}));  // the slot after the last quad is cleared

    // The text is the same for both directions, but position p now takes quad 11 - p, so the first
    // character gets the last box.
    ASSERT_EQ(g.Split(text, 12, false, layout.view, 3), 0);
    for (int32_t p = 0; p < 12; ++p)
        EXPECT_EQ(g.quads[p].corner[0], layout.quads[static_cast<size_t>(11 - p)].corner[0]) << p;

    // Backward, the layout's groups are taken from its end: 2, 3, 5 reads as 5, 3, 2.
    Layout uneven({2, 3, 5}, Boxes(10));
    ASSERT_EQ(g.Split("ABCDEFGHIJ", 10, false, uneven.view, 3), 0);
    EXPECT_EQ(Texts(g), (std::vector<std::string>{"ABCDE", "FGH", "IJ"}));
    EXPECT_EQ(g.TextLength(0), 5);
    EXPECT_EQ(g.TextLength(2), 2);
    // An index outside the 26 groups gives a length of 0.
    EXPECT_EQ(g.TextLength(26), 0);
    EXPECT_EQ(g.TextLength(-1), 0);
}

TEST(CharGroups, SplitRefusals)
{
    Layout layout({4, 4, 4}, Boxes(12));
    struct Case {
        const char* name;
        std::string text;
        bool digitOnly;
        int32_t groups;
        int32_t status;
        std::vector<std::string> texts;
    } cases[] = {
        {"a letter last ends the last group", "12345678901A", true, 3, 0, {"1234", "5678", "901"}},
        {"a letter in a middle group fails", "1234A6789012", true, 3, 1, {}},
        {"letters are fine without the switch", "1234A67890AB", false, 3, 0, {"1234", "A678", "90AB"}},
        {"more groups than the layout has", "123456789012", false, 4, 1, {}},
        {"no groups", "123456789012", false, 0, 1, {}},
        {"more than 26 groups", "123456789012", false, 27, 1, {}},
        {"a text shorter than the layout's groups", "123456", false, 3, 1, {}},
    };
    // With the digit switch, the letter in the last group cuts it to "901", while the one in the
    // middle group makes the split fail. The text of 6 fails because it fills the first group and
    // leaves 2 of the 4 characters the middle group needs.
    for (const Case& c : cases) {
        // A new object for each case keeps results and settings from carrying over.
        OcrCharGroups g;
        g.digitOnly = c.digitOnly ? 1 : 0;
        // The text exactly as long as it is, so that a read past it is caught.
        std::vector<char> text(c.text.begin(), c.text.end());
        EXPECT_EQ(g.Split(text.data(), static_cast<int32_t>(text.size()), true, layout.view, c.groups), c.status)
            << c.name;
        if (c.status == 0) {
            EXPECT_EQ(Texts(g), c.texts) << c.name;
        }
    }

    OcrCharGroups g;
    // Fewer quads than characters, read either way.
    Layout fewQuads({4, 4, 4}, Boxes(11));
    EXPECT_EQ(g.Split("123456789012", 12, true, fewQuads.view, 3), 1);
    EXPECT_EQ(g.Split("123456789012", 12, false, fewQuads.view, 3), 1);
    // A layout whose group count is outside the allowed range.
    g.minGroups = 4;
    EXPECT_EQ(g.Split("123456789012", 12, true, layout.view, 3), 1);
    // The minimum goes back to 1 so that the maximum of 2 is the only reason to refuse the three
    // groups.
    g.minGroups = 1;
    g.maxGroups = 2;
    EXPECT_EQ(g.Split("123456789012", 12, true, layout.view, 3), 1);
    // A group of 51 characters does not fit its text.
    Layout wide({51}, Boxes(60, 1));
    // The layout has 60 quads, enough for the 51 characters, so the refusal is due to the text
    // length. The call with 50 passes although the layout's group has 51, because the last group
    // may be shorter.
    std::string longText(51, '7');
    g.maxGroups = 26;
    EXPECT_EQ(g.Split(longText.c_str(), 51, true, wide.view, 1), 1);
    EXPECT_EQ(g.Split(longText.c_str(), 50, true, wide.view, 1), 0);
    EXPECT_EQ(g.TextLength(0), 50);
    EXPECT_EQ(g.Split(nullptr, 12, true, layout.view, 3), 1);
}

TEST(CharGroups, GroupEndsCountFromEitherEnd)
{
    Layout layout({2, 3, 5, 1}, Boxes(11));
    int32_t ends[26] = {};
    // The values are the positions of the last character of every group but the final one: 2 - 1 =
    // 1, 1 + 3 = 4, 4 + 5 = 9. Backward the lengths read 1, 5, 3, 2, which gives 0, 5, 8.
    EXPECT_EQ(OcrCharGroups::GroupEnds(ends, 25, layout.view, true), 3);
    EXPECT_EQ((std::vector<int32_t>(ends, ends + 3)), (std::vector<int32_t>{1, 4, 9}));
    EXPECT_EQ(OcrCharGroups::GroupEnds(ends, 25, layout.view, false), 3);
    EXPECT_EQ((std::vector<int32_t>(ends, ends + 3)), (std::vector<int32_t>{0, 5, 8}));
    int32_t untouched[26] = {-7};
    EXPECT_EQ(OcrCharGroups::GroupEnds(untouched, 2, layout.view, true), 0);  // limit below k
    // When the ends do not fit the limit nothing is written, not even the ones that would have
    // fitted.
    EXPECT_EQ(untouched[0], -7);
    Layout empty({}, {});
    // The result is the group count less one, so a layout without groups gives -1, which differs
    // from the 0 for a limit that is too small.
    EXPECT_EQ(OcrCharGroups::GroupEnds(untouched, 25, empty.view, true), -1);
}

TEST(CharGroups, WideGapsAndGapVectors)
{
    // Boxes 10 pixels high, their centres 20, 30 (three heights: not wider), 100 and 20 pixels
    // apart.
    std::vector<Quad> boxes;
    for (int32_t x : {0, 20, 50, 150, 170})
        boxes.push_back(QuadFromCorners(Point{32 * x, 0}, Point{32 * (x + 6), 320}));
    Layout layout({3, 2}, boxes);
    OcrCharGroups g;
    ASSERT_EQ(g.Split("12345", 5, true, layout.view, 2), 0);
    EXPECT_FALSE(g.HasWideGap(0));
    // The gap of 100 pixels lies between the two groups, and only gaps inside a group count here.
    EXPECT_FALSE(g.HasWideGap(1));
    int32_t gap = -1;
    // From the third box to the fourth it is 100 pixels, 3200 in units of 1/32 pixel.
    EXPECT_EQ(g.GapVector(0, gap), 32 * 100);
    EXPECT_EQ(g.GapVector(1, gap), 0);  // no group after the last
    EXPECT_EQ(g.GapVector(-1, gap), 0);
    EXPECT_EQ(g.GapVector(25, gap), 0);

    // The same boxes as a single group bring the wide gap inside it: 100 pixels is more than three
    // heights of 10.
    Layout one({5}, boxes);
    ASSERT_EQ(g.Split("12345", 5, true, one.view, 1), 0);
    EXPECT_TRUE(g.HasWideGap(0));  // 100 pixels between the third and fourth
    EXPECT_FALSE(g.HasWideGap(26));
}
