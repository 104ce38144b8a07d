/*
 * Exercises two fixed-size holders: one collects groups of row formats and writes them as XML, the
 * other keeps recognised rows sorted by a key. The tests feed them through AddGroup and AddRow,
 * which answer 0 when the input is taken and 1 when it is refused, then read the public arrays
 * directly. Slot positions are therefore part of what is checked, not only the counts.
 */
#include <string>

#include <cstring>

#include <gtest/gtest.h>

#include "FileBytes.h"
#include "text/OcrRowsFormat.h"
#include "settings/OcrRowsResult.h"

using Velmora::Menu::OcrRowsResult;
using Velmora::Ocr::OcrRowsFormat;
using Velmora::Ocr::Point;
using Velmora::Ocr::Quad;

namespace {

TEST(OcrRowsFormat, AddsGroupsOfAtMostFiveRowsAndFourGroups)
{
    OcrRowsFormat format;
    const std::string tooLong(151, 'd');
    const OcrRowsFormat::Row rows[] = {
        {"dd", 2, 0}, {tooLong.c_str(), 151, 0}, {"ddd", 3, 2}, {"l", 1, 0}, {"a", 1, 0}, {"e", 1, 0}, {"m", 1, 0},
    };
    ASSERT_EQ(format.AddGroup(rows, 7), 0);
    const auto& g = format.groups[0];
    ASSERT_EQ(g.rowCount, 5);  // the long row is skipped, the seventh finds no slot
    EXPECT_STREQ(g.rowFormats[0], "dd");
    EXPECT_STREQ(g.rowFormats[1], "ddd");
    // The gap was given with the third input row but sits at index 1, because skipping the long
    // row moves everything behind it up.
    EXPECT_EQ(g.gapAfter[1], 2);
    EXPECT_STREQ(g.rowFormats[4], "e");
    // 150 characters are still taken, where the 151 of tooLong were not.
    const std::string longest(150, 'd');
    const OcrRowsFormat::Row one[] = {{longest.c_str(), 150, 0}};
    for (int i = 1; i < 4; ++i)
        ASSERT_EQ(format.AddGroup(one, 1), 0);
    EXPECT_EQ(format.groups[3].rowFormats[0], longest);
    EXPECT_EQ(format.AddGroup(one, 1), 1);
    EXPECT_EQ(format.groupCount, 4);
    format.ClearRows();
    EXPECT_EQ(format.groupCount, 0);
    EXPECT_EQ(format.groups[0].rowCount, 0);
}

TEST(OcrRowsFormat, WritesOneRowLinePerRowWithCrLf)
{
    OcrRowsFormat format;
    const OcrRowsFormat::Row first[] = {{"dd", 2, 0}, {"ddd", 3, 0}};
    // The gap of 1 has no trace in the XML expected below.
    const OcrRowsFormat::Row second[] = {{"llll", 4, 1}};
    format.AddGroup(first, 2);
    format.AddGroup(second, 1);
    ASSERT_EQ(format.WriteFile("", "rows_direct.xml", "RowsFormat"), 0);
    EXPECT_EQ(menutest::ReadFileBytes("rows_direct.xml"),
              "<?xml version=\"1.0\" encoding=\"shift_jis\" standalone=\"yes\"?>\r\n<RowsFormat>\r\n"
              "<Title></Title>\r\n<Format>\r\n<Row>dd</Row>\r\n<Row>ddd</Row>\r\n</Format>\r\n"
              "<Format>\r\n<Row>llll</Row>\r\n</Format>\r\n</RowsFormat>\r\n");
    EXPECT_EQ(format.WriteFile("no_such_folder", "rows.xml", "RowsFormat"), 1);
    // With no folder at all, the overlong name alone must make the write fail.
    const std::string longName(300, 'n');
    EXPECT_EQ(format.WriteFile(nullptr, longName.c_str(), "RowsFormat"), 1);
}

// Builds an upright box 3200 wide and 640 high, corners running from top left round to bottom
// left. Tops 1280 apart therefore never overlap.
OcrRowsResult::Row MakeRow(const char* text, int32_t top)
{
    OcrRowsResult::Row row;
    row.text = text;
    row.length = static_cast<int32_t>(std::strlen(text));
    row.corners[0] = Point{0, top};
    row.corners[1] = Point{3200, top};
    row.corners[2] = Point{3200, top + 640};
    row.corners[3] = Point{0, top + 640};
    return row;
}

TEST(OcrRowsResult, KeepsRowsOrderedByKeyAndRefusesRepeats)
{
    OcrRowsResult result;
    EXPECT_EQ(result.rowQuads[49].start, 0);
    EXPECT_EQ(result.AddRow(MakeRow("A", 0), 30), 0);
    EXPECT_EQ(result.AddRow(MakeRow("B", 1280), 10), 0);
    EXPECT_EQ(result.AddRow(MakeRow("C", 2560), 20), 0);
    EXPECT_EQ(result.rowCount, 3);
    // Texts stay in the slot they arrived in, while order and keys are sorted together: keys 30,
    // 10, 20 give order 1, 2, 0, and keys[0] is 10 although slot 0 was added with 30.
    EXPECT_EQ(result.order[0], 1);
    EXPECT_EQ(result.order[1], 2);
    EXPECT_EQ(result.order[2], 0);
    EXPECT_EQ(result.keys[0], 10);
    EXPECT_STREQ(result.rowTexts[2], "C");
    // The same row read again: its centre in a held row and that row's centre in it.
    EXPECT_EQ(result.AddRow(MakeRow("A2", 100), 40), 1);
    EXPECT_EQ(result.rowCount, 3);
    const std::string tooLong(51, 'x');
    // The box at 5000 is clear of the held rows and key 5 is unused, so only the length of 51 can
    // cause the refusal.
    EXPECT_EQ(result.AddRow(MakeRow(tooLong.c_str(), 5000), 5), 1);
    // Six more rows with free keys 3 to 8 and tops from 5120 to 11520 fill the holder.
    for (int32_t i = 3; i < OcrRowsResult::kMaxRows; ++i)
        EXPECT_EQ(result.AddRow(MakeRow("D", 1280 * (i + 1)), i), 0);
    EXPECT_EQ(result.AddRow(MakeRow("E", 1280 * 20), 99), 1);  // a tenth row
    EXPECT_EQ(result.rowCount, 9);
}

TEST(OcrRowsResult, StoresTheCharactersOfARow)
{
    OcrRowsResult result;
    Quad quads[2] = {{0, {{1, 2}, {3, 4}, {5, 6}, {7, 8}}}, {1, {{9, 9}, {9, 9}, {9, 9}, {9, 9}}}};
    const uint8_t flags[2] = {4, 5};
    OcrRowsResult::Row row = MakeRow("12", 0);
    // Must match the length of both arrays set below.
    row.charCount = 2;
    row.charQuads = quads;
    row.charFlags = flags;
    ASSERT_EQ(result.AddRow(row, 0), 0);
    EXPECT_EQ(result.charCounts[0], 2);
    EXPECT_EQ(result.charQuads[0][0].corner[3].y, 8);
    EXPECT_EQ(result.charQuads[0][1].start, 1);
    EXPECT_EQ(result.charFlags[0][1], 5);
}

} // namespace
