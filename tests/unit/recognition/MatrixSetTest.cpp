/*
 * Exercises matrix font sets along two routes: XML fonts assembled from strings and loaded
 * straight into a set, and fonts drawn from glyph shapes, against which a drawn input row is read.
 * On the second route a font is loaded into a reference feature, the input feature extracts its
 * row, and recognition then ranks the font's glyphs for each position. The ranking lands in the
 * current candidate table of the reference's set, not in the input, so the tests look there.
 * Extraction has to come before recognition, and recognition before anything is read from the
 * table or selected.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "recognition/OcrMaskNumeric.h"
#include "recognition/OcrMatrixPatternFeature.h"
#include "text/OcrFormatElement.h"
#include "unit/recognition/MatrixFontBuilder.h"

using namespace Velmora::Ocr;

namespace {

std::string Character(const std::string& ch, const std::string& matrix)
{
    return "<Character><Char>" + ch + "</Char><Matrix>" + matrix + "</Matrix></Character>";
}

std::string Matrix(int32_t w, int32_t h, const std::string& cells)
{
    return "<ValueMax>1</ValueMax><Width>" + std::to_string(w) + "</Width><Height>" + std::to_string(h) +
           "</Height>" + cells;
}

std::string Font(const std::string& characters)
{
    return "<Font><Title>T</Title><Date>D</Date><Notes>N</Notes>" + characters + "</Font>";
}

int32_t LoadXml(OcrMatrixPatternSet& set, const std::string& text)
{
    return set.LoadXmlFromMemory(text.data(), static_cast<int32_t>(text.size()));
}

std::string Repeat(const std::string& s, int32_t n)
{
    std::string out;
    for (int32_t i = 0; i < n; ++i)
        out += s;
    return out;
}

// The grid is declared first because members are initialised in declaration order and the set is
// constructed from it.
struct Sets {
    OcrThresholdGrid grid;
    OcrMatrixPatternSet set{grid};
};

// A feature pair: a reference font of drawn characters and an input row drawn in a canvas.
struct Reading {
    OcrMatrixPatternFeature reference;
    OcrMatrixPatternFeature input;
    std::unique_ptr<vmrtest::Canvas> canvas;
    // The input keeps raw pointers to this member and to the reference, so a copied or moved
    // Reading would still point into the old object.
    vmrtest::RowFinder finder;

    // Loads the font and extracts the row, leaving recognition to the test so that it can first
    // set the direction or a mask. The checks are EXPECT because ASSERT returns from the function
    // in a way a constructor does not allow; a failed load therefore does not stop the test.
    Reading(const std::string& title, const std::vector<std::pair<std::string, vmrtest::GlyphShape>>& chars,
            const std::string& row, const std::function<vmrtest::GlyphShape(char)>& shapeOf)
    {
        const std::string text = vmrtest::MatrixFontBuilder{}.Build(title, chars);
        EXPECT_EQ(reference.LoadFromMemory(text.data(), static_cast<int32_t>(text.size())), 0);
        canvas = std::make_unique<vmrtest::Canvas>(600, 120);
        finder.quads = canvas->DrawRow(row, shapeOf, 20, 30, 30, 60, 12);
        input.finder = &finder;
        input.references[0] = &reference;
        input.referenceCount = 1;
        EXPECT_EQ(input.ExtractRow(), 0);
    }
    OcrCandidateTable& Table() { return reference.set.CurrentTable(); }
    // The table stores indices into the set's glyphs, so the character takes a second lookup. Rank
    // t = 0 is the best candidate, and only the first byte of its text is returned.
    char Candidate(int32_t position, int32_t t) { return reference.set.glyphs[Table().candidate[position][t]].text[0]; }
};

}  // namespace

TEST(MatrixSet, XmlFontCases)
{
    // The same picture as the decimal list below: the high bit of 80 is cell 0 and the low bit of
    // 01 is cell 15 of an 8 x 2 glyph.
    const std::string byteCells = "<FeatureByte>80,01</FeatureByte>";
    const std::string decimalCells = "<Feature>1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1</Feature>";
    const struct {
        const char* name;
        std::string text;
        int32_t status;
        // The count is checked after failures too: a single bad character still leaves 1, while
        // 101 characters or text without XML leave 0.
        int32_t count;
    } cases[] = {
        {"Feature", Font(Character("1", Matrix(8, 2, decimalCells))), 0, 1},
        {"FeatureByte", Font(Character("1", Matrix(8, 2, byteCells))), 0, 1},
        {"both, Feature wins", Font(Character("1", Matrix(8, 2, decimalCells + "<FeatureByte>FF,FF</FeatureByte>"))), 0, 1},
        {"two-byte Char", Font(Character("\x82\xa0", Matrix(8, 2, byteCells))), 0, 1},
        {"three-byte Char", Font(Character("abc", Matrix(8, 2, byteCells))), 1, 1},
        {"no Matrix", Font("<Character><Char>1</Char></Character>"), 1, 1},
        {"no Width", Font(Character("1", "<ValueMax>1</ValueMax><Height>2</Height>" + byteCells)), 1, 1},
        {"no cells", Font(Character("1", Matrix(8, 2, ""))), 1, 1},
        {"100 characters", Font(Repeat(Character("1", Matrix(8, 2, byteCells)), 100)), 0, 100},
        {"101 characters", Font(Repeat(Character("1", Matrix(8, 2, byteCells)), 101)), 1, 0},
        {"height 1", Font(Character("1", Matrix(8, 1, byteCells))), 1, 1},
        {"width 256", Font(Character("1", Matrix(256, 2, byteCells))), 1, 1},
        {"40 x 40 cells", Font(Character("1", Matrix(40, 40, byteCells))), 1, 1},
        {"more cells than the glyph", Font(Character("1", Matrix(8, 2, "<FeatureByte>80,01,FF</FeatureByte>"))), 1, 1},
        {"no XML", "type of nothing", 1, 0},
    };
    for (const auto& c : cases) {
        Sets s;
        EXPECT_EQ(LoadXml(s.set, c.text), c.status) << c.name;
        EXPECT_EQ(s.set.GetCount(), c.count) << c.name;
        if (c.status == 0) {
            // These checks also decide the case with both cell elements: FF,FF would have set cell
            // 1. Two ink cells of 16 give 2 * 100 / 16 = 12 in whole percent.
            const OcrMatrixPattern& g = s.set.glyphs[0];
            EXPECT_EQ(g.CellAt(0), 1) << c.name;
            EXPECT_EQ(g.CellAt(1), 0) << c.name;
            EXPECT_EQ(g.CellAt(15), 1) << c.name;
            EXPECT_EQ(g.density, 12) << c.name;
            EXPECT_EQ(g.length, 1) << c.name;
        }
    }
    Sets big;
    // The temporary string lives until the end of the full expression, so its data stays valid
    // throughout the call.
    EXPECT_EQ(big.set.LoadXmlFromMemory(std::string(80000, ' ').data(), 80000), 1);
}

TEST(MatrixSet, RankingKeepsTheBestThreeBestFirst)
{
    Reading r("Plain", vmrtest::SegmentChars("0123456789"), "38", vmrtest::SegmentShapeOf);
    r.input.SetBackward(0);
    ASSERT_EQ(r.input.Recognize(0), 0);
    // The number kept is the smaller of three and the font's glyph count: ten glyphs give 3 here,
    // and the smaller fonts below give 1 and 2.
    EXPECT_EQ(r.Table().kept, 3);
    EXPECT_EQ(r.Table().positions, 2);
    EXPECT_EQ(r.Candidate(0, 0), '3');
    EXPECT_EQ(r.Candidate(1, 0), '8');
    for (int32_t p = 0; p < 2; ++p)
        EXPECT_GE(r.Table().score[p][0], r.Table().score[p][1]) << p;

    // A font of one or two characters keeps one or two.
    Reading one("One", vmrtest::SegmentChars("3"), "3", vmrtest::SegmentShapeOf);
    ASSERT_EQ(one.input.Recognize(0), 0);
    EXPECT_EQ(one.Table().kept, 1);
    Reading two("Two", vmrtest::SegmentChars("38"), "3", vmrtest::SegmentShapeOf);
    ASSERT_EQ(two.input.Recognize(0), 0);
    EXPECT_EQ(two.Table().kept, 2);

    // Backward: position 0 is ranked from the last input glyph, turned.
    Reading back("Plain", vmrtest::SegmentChars("0123456789"), "5431",
                 [](char c) { return vmrtest::Turned(vmrtest::SegmentShapeOf(c)); });
    // The row "5431" is drawn with each glyph turned, so reading from its end yields 1, 3, 4, 5,
    // and the turned cells match the upright reference glyphs.
    back.input.SetBackward(1);
    ASSERT_EQ(back.input.Recognize(0), 0);
    EXPECT_EQ(back.Candidate(0, 0), '1');
    EXPECT_EQ(back.Candidate(3, 0), '5');
    EXPECT_GT(back.Table().score[0][0], 0.95f);
}

TEST(MatrixSet, MaskedCandidatesScoreZeroAndRankLast)
{
    Reading r("Plain", vmrtest::SegmentChars("089"), "8", vmrtest::SegmentShapeOf);
    OcrMaskNumeric mask;
    OcrCharOutline noHole;
    mask.AddPosition(noHole, vmrtest::Canvas::BoxQuad(0, 0, 30, 60));  // rules out 0, 8 and 9
    // The mask goes on the reference's set, where the ranking is done. It has one position for the
    // one glyph in the row, and its outline without a hole contradicts all three characters of the
    // font.
    r.input.set.mask = &mask;
    ASSERT_EQ(r.input.Recognize(0), 0);
    for (int32_t t = 0; t < 3; ++t)
        EXPECT_EQ(r.Table().score[0][t], 0.0f) << t;
    // Clearing the mask and recognising again reuses the glyphs already extracted, which shows
    // that the zero scores came from the mask alone.
    r.input.set.mask = nullptr;
    ASSERT_EQ(r.input.Recognize(0), 0);
    EXPECT_EQ(r.Candidate(0, 0), '8');
    EXPECT_GT(r.Table().score[0][0], 0.95f);
}

TEST(MatrixSet, TitleRechecksDemoteContradictedCandidates)
{
    // "Q" drawn exactly as the "0" ring: the ring has no tail, so the zero-or-Q re-check of an
    // "HN font" demotes "Q" to the last place with score 0.0, and nothing else moves.
    auto chars = vmrtest::SegmentChars("08");
    // The identical shapes give "0" and "Q" equal cells, so the cell comparison cannot separate
    // them and only the re-check can.
    chars.emplace_back("Q", vmrtest::SegmentShapeOf('0'));
    for (const char* title : {"HN font 2", "KN font", "Plain"}) {
        Reading r(title, chars, "0", vmrtest::SegmentShapeOf);
        ASSERT_EQ(r.input.Recognize(0), 0);
        const bool demotes = std::string(title) != "Plain";
        EXPECT_EQ(r.Candidate(0, 2) == 'Q', demotes) << title;
        EXPECT_EQ(r.Table().score[0][2] == 0.0f, demotes) << title;
        // For "Plain" this compares the candidate with itself, as either of the two equal shapes
        // may lead there.
        EXPECT_EQ(r.Candidate(0, 0), demotes ? '0' : r.Candidate(0, 0)) << title;
    }
    // "OCR-B Lower Case": a "1" that is two pieces of ink contradicts its reading.
    std::vector<std::pair<std::string, vmrtest::GlyphShape>> ones = {{"1", vmrtest::SegmentShape(0x06)}};
    ones.emplace_back("7", vmrtest::SegmentShapeOf('7'));
    // The character is ignored. The bar at the right edge is blank for v from 0.4 to 0.6, which
    // splits it into two pieces.
    auto broken = [](char) {
        return vmrtest::GlyphShape([](double u, double v) { return u >= 0.78 && (v < 0.4 || v > 0.6); });
    };
    Reading r("OCR-B Lower Case 1", ones, "1", broken);
    ASSERT_EQ(r.input.Recognize(0), 0);
    EXPECT_EQ(r.Candidate(0, 0), '7');
    // With two glyphs in the font the last place is rank 1, so the demoted "1" lands there with
    // score 0.
    EXPECT_EQ(r.Candidate(0, 1), '1');
    EXPECT_EQ(r.Table().score[0][1], 0.0f);
}

TEST(MatrixSet, SelectionAgainstAnElement)
{
    Reading r("Plain", vmrtest::SegmentChars("0123456789"), "12345", vmrtest::SegmentShapeOf);
    ASSERT_EQ(r.input.Recognize(0), 0);
    OcrMatrixPatternSet& set = r.reference.set;
    OcrFormatElement five, six;
    ASSERT_EQ(five.SetFormat("ddddd", 5), 0);
    ASSERT_EQ(six.SetFormat("dddddd", 6), 0);
    EXPECT_EQ(set.Select(&five), 0);
    // The format is one character longer than the row of five, so the call reports failure, yet
    // the choices made up to then stay in the table for the loop below.
    EXPECT_EQ(set.SelectRange(&six, 0, 5), 1);  // fails after choosing all five
    CharCode code;
    for (int32_t p = 0; p < 5; ++p) {
        // The chosen value is a rank within the position's candidates, not a glyph index: 0 means
        // the best one.
        EXPECT_EQ(set.CurrentTable().chosen[p], 0) << p;
        EXPECT_EQ(set.GetChosen(code, p).bytes[0], "12345"[p]) << p;
    }
    EXPECT_EQ(set.SelectRange(nullptr, 3, 2), 0);
    // A start of 49 is refused even without an element; the row has five positions, and the call
    // above covers its last two.
    EXPECT_EQ(set.SelectRange(nullptr, 49, 2), 1);
    // The score of a position is its chosen candidate's, read through the float table.
    EXPECT_DOUBLE_EQ(set.GetScore(0), static_cast<double>(set.CurrentTable().score[0][0]));
}
