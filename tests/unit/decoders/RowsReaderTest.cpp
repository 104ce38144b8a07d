#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoders/OcrDecoderCommon.h"
#include "decoders/OcrDecoderVoucher.h"
#include "decoders/OcrRowsReader.h"
#include "finders/OcrFinderOutline.h"
#include "geometry/GeometryWork.h"
#include "recognition/OcrMatrixPatternFont.h"
#include "settings/OcrRowsSetting.h"
#include "unit/recognition/MatrixFontBuilder.h"
#include "text/OcrFormatElement.h"
#include "unit/geometry/TestImage.h"

using namespace Velmora;
using namespace Velmora::Ocr;

namespace {

// A voucher decoder stand-in over a label of scripted rows: a drive reads the first row lying
// wholly inside its region. Like the voucher finder at its default (variable length), it leaves
// the formats unmatched unless matchFormats is set.
class LabelDecoder : public OcrDecoderCommon {
public:
    struct Row {
        std::string text;
        Quad box;  // whole pixels, image orientation
        bool forward = true;
    };

    LabelDecoder() : OcrDecoderCommon(16) {}

    int32_t DecodeScanLine(const OcrScanLine&, uint8_t) override
    {
        ++drives;
        const Point a = QuadCorner(region, 0), b = QuadCorner(region, 2);
        regions.push_back(region);
        for (size_t i = 0; i < rows.size(); ++i) {
            bool inside = true;
            for (const Point& c : rows[i].box.corner)
                inside = inside && c.x >= a.x && c.x <= b.x && c.y >= a.y && c.y <= b.y;
            if (!inside)
                continue;
            current = static_cast<int32_t>(i);
            found = finished = true;
            if (matchFormats && formats != nullptr)
                formats->Match(rows[i].text.c_str(), static_cast<int32_t>(rows[i].text.size()), !rows[i].forward);
            return 0;
        }
        finished = true;
        return 1;
    }
    void Setup() override
    {
        found = finished = false;
        current = -1;
        if (formats != nullptr)
            formats->matchState = {};
    }
    bool IsEnabled() const override { return true; }
    int32_t GetDataLength() const override { return current < 0 ? 0 : static_cast<int32_t>(Cur().text.size()); }
    const char* GetData() const override { return current < 0 ? "" : Cur().text.c_str(); }

    int32_t LoadFont(const char*, const OcrFileList&, uint8_t) override { return 0; }
    void SetFormatSet(OcrFormatSet* set) override { formats = set; }
    const char* GetMatchText() const override { return ""; }
    int32_t GetFontCount() const override { return 1; }
    const char* GetFontTitle(int32_t) const override { return ""; }
    int32_t GetGlyphWidth() const override { return 0; }
    int32_t GetGlyphHeight() const override { return 0; }
    int32_t GetCharIndexAt(Point) const override { return -1; }
    void SetFontEnabled(int32_t, uint8_t) override {}
    int32_t GetMatchIndex() const override { return 0; }
    void UseFormatCharCount(uint8_t) override {}
    void EnableForward(uint8_t) override {}
    void EnableBackward(uint8_t) override {}
    void EnableRowFitCheck(uint8_t) override {}
    void EnableFormatCheck(uint8_t) override {}
    void SetSizeFactor(int32_t) override {}
    // One "character" spanning the row, turned to the reader's view when read backward.
    Quad GetCharQuad(int32_t) const override
    {
        return current < 0 ? Quad{} : ReaderQuadInPixels(QuadToFixed(Cur().box), Cur().forward);
    }
    int32_t GetCharCount() const override { return current < 0 ? 0 : 1; }
    void GetSearchAreas(OcrSearchAreas&) const override {}
    void GetStatus(int32_t& level) const override { level = found ? 5 : 0; }
    void GetImageFilter(SmallKernel& out) const override { SmallKernel::MakePoint(out); }
    void SetTimer(const OcrTimeLimit*) override {}
    void ResetStep() override {}
    bool IsInverted() const override { return false; }
    bool IsFontEnabled(int32_t) const override { return true; }
    bool UsesLineFinder() const override { return false; }
    bool GetLineFinderOption() const override { return false; }
    bool UseImageVariants() const override { return false; }
    bool IsDirectionWarning() const override { return false; }
    bool IsOk() const override { return found; }
    bool IsForward() const override { return current < 0 || Cur().forward; }
    uint8_t GetCharFlag(int32_t) const override { return 0; }

    void AddRow(const std::string& text, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool forward = true)
    {
        rows.push_back({text, QuadFromCorners({x0, y0}, {x1, y1}), forward});
    }

    std::vector<Row> rows;
    std::vector<Quad> regions;
    OcrFormatSet* formats = nullptr;
    int32_t current = -1;
    int32_t drives = 0;
    bool matchFormats = false;

private:
    const Row& Cur() const { return rows[static_cast<size_t>(current)]; }
};

// Reads the first row as the engine does: the decoder over the first row's area with the
// reader's first-row formats, then the further rows. The format text of the first row, or "".
std::string ReadLabel(OcrRowsReader& reader, LabelDecoder& decoder, vmrtest::TestImage& image, Point p, Point q,
                      int32_t knownGap, OcrFormatSet& firstFormats)
{
    OcrScanLine scan;
    decoder.SetFormatSet(&firstFormats);
    if (RunDecoder(decoder, image.image(), scan, p, q) != 0)
        return "";
    const OcrFormatElement* format = OcrRowsReader::MatchedRowFormat(firstFormats, decoder);
    if (format == nullptr)
        return "";
    const std::string first = format->source;
    reader.BeginRows(decoder, first.c_str());
    reader.ReadRows(decoder, image.image(), knownGap, decoder.IsForward());
    return first;
}

std::vector<std::string> Rows(const OcrRowsReader& reader)
{
    std::vector<std::string> out;
    for (int32_t k = 0; k < reader.result.rowCount; ++k)
        out.push_back(reader.result.rowTexts[reader.result.order[k]]);
    return out;
}

}  // namespace

TEST(RowsReader, NextRowQuadGrowsByWholeOrHalfRows)
{
    const Quad row = QuadFromCorners({10, 100}, {90, 120});
    struct Case {
        bool halve, oneSided, upward;
        int32_t top, bottom;
    };
    const Case cases[] = {{false, false, false, 80, 140}, {true, false, false, 90, 130},
                          {true, true, true, 90, 120},    {true, true, false, 100, 130}};
    for (const Case& c : cases) {
        const OcrNextRowQuad n = NextRowQuad(row, c.halve, c.oneSided, c.upward);
        EXPECT_EQ(QuadCorner(n.quad, 0), (Point{10, c.top}));
        EXPECT_EQ(QuadCorner(n.quad, 1), (Point{90, c.top}));
        EXPECT_EQ(QuadCorner(n.quad, 2), (Point{90, c.bottom}));
        EXPECT_EQ(QuadCorner(n.quad, 3), (Point{10, c.bottom}));
        EXPECT_EQ(n.side, (Point{0, -20}));
    }
}

// Preset 1: the six-digit row is read first; its partner is three empty lines above, searched in
// a quad three row heights tall. The font left the formats unmatched (variable length): the row
// is matched by its text, so the second row is read at the default settings.
TEST(RowsReader, BatchPresetOneReadsTheRowThreeLinesAbove)
{
    vmrtest::TestImage image(300, 200, 200);
    OcrRowsReader reader(nullptr);
    LabelDecoder decoder;
    decoder.AddRow("12", 40, 20, 80, 40);
    decoder.AddRow("345678", 40, 100, 160, 120);
    ASSERT_EQ(reader.LoadPreset(1), 0);
    OcrFormatSet& first = reader.SetSixDigitFormat();

    OcrScanLine scan;
    decoder.SetFormatSet(&first);
    ASSERT_EQ(RunDecoder(decoder, image.image(), scan, {0, 90}, {299, 130}), 0);
    EXPECT_EQ(first.CountMatched(false), 0);  // what the engine's own check would see
    const OcrFormatElement* f = OcrRowsReader::MatchedRowFormat(first, decoder);
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->source, "dddddd");
    reader.BeginRows(decoder, f->source);
    EXPECT_EQ(reader.CountPendingAbove(), 2);  // both groups end in the six-digit row
    EXPECT_EQ(reader.CountPendingBelow(), 0);
    reader.ReadRows(decoder, image.image(), 3, true);
    EXPECT_EQ(Rows(reader), (std::vector<std::string>{"12", "345678"}));
    // The search quad: rows 80..140 moved up by four row heights.
    ASSERT_FALSE(decoder.regions.empty());
    const Quad searched = decoder.regions.back();
    EXPECT_EQ(QuadCorner(searched, 0).y, 0);
    EXPECT_EQ(QuadCorner(searched, 2).y, 60);
    EXPECT_EQ(reader.CompleteGroupRowCount(), 2);
}

// Rows kind: three rows with no empty line between them, the middle row read first; the gaps of
// the candidates are tried, the first quad grown toward the search by half a row.
TEST(RowsReader, ThreeRowsAboveAndBelowTheFirst)
{
    vmrtest::TestImage image(300, 200, 200);
    OcrRowsReader reader(nullptr);
    LabelDecoder decoder;
    decoder.AddRow("123", 40, 20, 100, 40);
    decoder.AddRow("ABC", 40, 44, 100, 64);
    decoder.AddRow("45", 40, 68, 80, 88);
    const char* texts[] = {"ddd", "lll", "dd"};
    const uint8_t gaps[] = {0, 0, 0};
    ASSERT_EQ(reader.AddGroup(texts, 3, gaps), 0);
    OcrFormatSet& first = reader.BuildFormatSet();
    EXPECT_EQ(first.count, 3);
    EXPECT_EQ(ReadLabel(reader, decoder, image, {0, 42}, {299, 66}, -1, first), "lll");
    EXPECT_EQ(Rows(reader), (std::vector<std::string>{"123", "ABC", "45"}));
    EXPECT_EQ(reader.CompleteGroupRowCount(), 3);
    // The row above was looked for one row height up, the quad grown half a row upward.
    bool sawAbove = false;
    for (const Quad& q : decoder.regions)
        sawAbove = sawAbove || (QuadCorner(q, 0).y == 14 && QuadCorner(q, 2).y == 44);
    EXPECT_TRUE(sawAbove);

    // A row that fits none of the candidates is not taken.
    OcrRowsReader other(nullptr);
    LabelDecoder wrong;
    wrong.AddRow("XYZ", 40, 20, 100, 40);
    wrong.AddRow("ABC", 40, 44, 100, 64);
    other.AddGroup(texts, 3, gaps);
    EXPECT_EQ(ReadLabel(other, wrong, image, {0, 42}, {299, 66}, -1, other.BuildFormatSet()), "lll");
    EXPECT_EQ(Rows(other), (std::vector<std::string>{"ABC"}));
    EXPECT_EQ(other.CompleteGroupRowCount(), 0);
}

// A label of two groups sharing their first rows: when the row after them is read but fits none
// of the formats it may have, the two rows complete the short group yet the label goes on (the
// reader counts the unfit row); with nothing after them it counts none.
TEST(RowsReader, UnfitRowBesideTheFoundRowsIsCounted)
{
    struct Case {
        const char* name;
        const char* third;  // the row below the first two; null for none
        int32_t rows, complete, unfit;
    };
    const Case cases[] = {{"no third row", nullptr, 2, 2, 0},
                          {"a third row that fits", "45", 3, 3, 0},
                          {"a third row that fits no format", "XY", 2, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vmrtest::TestImage image(300, 200, 200);
        OcrRowsReader reader(nullptr);
        LabelDecoder decoder;
        decoder.AddRow("123", 40, 20, 100, 40);
        decoder.AddRow("ABC", 40, 44, 100, 64);
        if (c.third != nullptr)
            decoder.AddRow(c.third, 40, 68, 80, 88);
        const char* two[] = {"ddd", "lll"};
        const char* three[] = {"ddd", "lll", "dd"};
        const uint8_t gaps[] = {0, 0, 0};
        ASSERT_EQ(reader.AddGroup(two, 2, gaps), 0);
        ASSERT_EQ(reader.AddGroup(three, 3, gaps), 0);
        EXPECT_EQ(ReadLabel(reader, decoder, image, {0, 18}, {299, 42}, -1, reader.BuildFormatSet()), "ddd");
        EXPECT_EQ(reader.result.rowCount, c.rows);
        EXPECT_EQ(reader.CompleteGroupRowCount(), c.complete);
        EXPECT_EQ(reader.UnfitRowCount(), c.unfit);
    }
}

// Preset 6: a two-line zone of 36 characters whose second line holds the sex 'M' is complete
// with both lines read, and not with one.
TEST(RowsReader, MachineReadableZoneTwoLinesWithTheSexField)
{
    const std::string line1 = "I<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<";
    const std::string line2 = "D231458907UTO7408122M1204159<<<<<<<6";
    ASSERT_EQ(line1.size(), 36u);
    ASSERT_EQ(line2.size(), 36u);
    for (const bool both : {true, false}) {
        vmrtest::TestImage image(400, 200, 200);
        OcrRowsReader reader(nullptr);
        LabelDecoder decoder;
        decoder.AddRow(line1, 20, 20, 380, 40);
        if (both)
            decoder.AddRow(line2, 20, 60, 380, 80);
        ASSERT_EQ(reader.LoadPreset(6), 0);
        OcrFormatSet& first = reader.BuildFormatSet();
        EXPECT_EQ(first.count, 7);
        EXPECT_EQ(ReadLabel(reader, decoder, image, {0, 10}, {399, 50}, 1, first), std::string(36, 'l'));
        EXPECT_EQ(reader.CompleteGroupRowCount(), both ? 2 : 0);
        EXPECT_EQ(reader.result.rowCount, both ? 2 : 1);
    }
    // The second line's format takes the letter at position 21 (with the zone's classes).
    OcrRowsReader reader(nullptr);
    reader.LoadPreset(6);
    OcrFormatSet& set = reader.BuildFormatSet();
    ASSERT_EQ(set.Match(line2.c_str(), 36, false), 0);
    EXPECT_STREQ(set.GetMatchedFormat(false, 0)->source, "aaaaaaaaadllldddddddldddddddaaaaaaad");
}

// Rows read backward stand upside down: the search quads are turned, and only rows read backward
// count; a row read forward is refused when the first was read backward.
TEST(RowsReader, BackwardRowsAreSearchedTurned)
{
    for (const bool partnerForward : {false, true}) {
        vmrtest::TestImage image(300, 200, 200);
        OcrRowsReader reader(nullptr);
        LabelDecoder decoder;
        // Turned label: the six-digit row on top, its partner four row heights below.
        decoder.AddRow("345678", 40, 20, 160, 40, false);
        decoder.AddRow("12", 40, 100, 80, 120, partnerForward);
        reader.LoadPreset(1);
        OcrFormatSet& first = reader.SetSixDigitFormat();
        EXPECT_EQ(ReadLabel(reader, decoder, image, {0, 10}, {299, 50}, 3, first), "dddddd");
        EXPECT_FALSE(decoder.IsForward() && !partnerForward);
        EXPECT_EQ(reader.result.rowCount, partnerForward ? 1 : 2) << partnerForward;
    }
}

TEST(RowsReader, GroupAndRowLimits)
{
    OcrRowsReader reader(nullptr);
    const std::string longText(151, 'd');
    const char* texts[] = {"d", "dd", longText.c_str(), "ddd", "dddd", "ddddd", "dddddd"};
    const uint8_t gaps[] = {0, 1, 2, 3, 4, 5, 6};
    for (int32_t g = 0; g < 4; ++g)
        EXPECT_EQ(reader.AddGroup(texts, 7, gaps), 0);
    EXPECT_EQ(reader.AddGroup(texts, 7, gaps), 1);
    EXPECT_EQ(reader.groupCount, 4);
    // The 151-character text is skipped; five rows are taken.
    EXPECT_EQ(reader.groups[0].rowCount, 5);
    EXPECT_STREQ(reader.groups[0].rowFormats[2], "ddd");
    EXPECT_EQ(reader.groups[0].gapAfter[2], 3);
    EXPECT_STREQ(reader.groups[0].rowFormats[4], "ddddd");
    // At most 20 formats for the first row.
    EXPECT_EQ(reader.BuildFormatSet().count, 20);
    EXPECT_EQ(reader.LoadPreset(8), 1);
    EXPECT_EQ(reader.groupCount, 0);
    EXPECT_EQ(reader.LoadSingleFormat("dddd20dddd20dddd"), 0);
    EXPECT_EQ(reader.groups[0].rowCount, 1);
    EXPECT_EQ(reader.groups[0].gapAfter[0], 1);
}

// Drawn labels of two and three rows read end to end by the voucher decoder at the rows record's
// defaults (variable length, so the font matches no format) and the rows reader.
TEST(RowsReader, DrawnLabelsAtTheDefaultSettings)
{
    vmrtest::MatrixFontBuilder builder;
    builder.samplingMode = 0;
    const std::string fontText = builder.Build("Test digits", vmrtest::SegmentChars("0123456789"));
    struct Case {
        std::vector<std::string> rows;
        std::vector<const char*> formats;
    };
    const Case cases[] = {
        {{"314159", "27182818"}, {"dddddd", "dddddddd"}},
        {{"314159", "27182818", "1414213"}, {"dddddd", "dddddddd", "ddddddd"}},
    };
    for (const Case& c : cases) {
        for (const int32_t knownGap : {1, -1}) {
            SCOPED_TRACE(std::to_string(c.rows.size()) + " rows, known gap " + std::to_string(knownGap));
            OcrMatrixPatternFont font;
            ASSERT_EQ(font.LoadFontFromMemory(fontText.data(), static_cast<int32_t>(fontText.size())), 0);
            const int32_t height = 40 + static_cast<int32_t>(c.rows.size()) * 120;
            vmrtest::Canvas canvas(520, height);
            for (size_t r = 0; r < c.rows.size(); ++r)
                canvas.DrawRow(c.rows[r], vmrtest::SegmentShapeOf, 40, 30 + 120 * static_cast<int32_t>(r), 30, 60, 12);

            OcrFinderOutline outline(nullptr);
            OcrDecoderVoucher decoder(&outline, nullptr, &font);
            Velmora::Menu::OcrRowsSetting settings;  // defaults: variable length, both directions
            decoder.severalRows = true;
            decoder.ConfigureRows(settings);

            OcrRowsReader reader(nullptr);
            const uint8_t gaps[] = {1, 1, 1};
            ASSERT_EQ(reader.AddGroup(c.formats.data(), static_cast<int32_t>(c.formats.size()), gaps), 0);
            OcrFormatSet& first = reader.BuildFormatSet();
            decoder.SetFormatSet(&first);
            OcrScanLine scan;
            ASSERT_EQ(RunDecoder(decoder, CurrentImage(), scan, {0, 0}, {519, height - 1}), 0);
            // The font matched no format: the engine's count of matched formats would stop here.
            EXPECT_EQ(first.CountMatched(!decoder.IsForward()), 0);
            const OcrFormatElement* format = OcrRowsReader::MatchedRowFormat(first, decoder);
            ASSERT_NE(format, nullptr);
            reader.BeginRows(decoder, format->source);
            decoder.SetStep(8);
            reader.ReadRows(decoder, CurrentImage(), knownGap, decoder.IsForward());
            EXPECT_EQ(Rows(reader), c.rows);
            EXPECT_EQ(reader.CompleteGroupRowCount(), static_cast<int32_t>(c.rows.size()));
        }
    }
}
