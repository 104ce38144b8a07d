/*
 * Checks a matrix pattern font from loading to reading, on rows drawn with the same seven-segment
 * shapes its glyphs were sampled from. A test builds a font text, loads it, draws a row on a
 * Canvas, wraps the quads in a RowFinder and passes them to Decode through a request. DecodeRange
 * then reads stretches of the row sampled last, so it needs a successful Decode first. The newest
 * living Canvas is the current image, and it must stay alive while a row is sampled from it.
 * Scores are whole numbers in which 100000 stands for 1.0.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "recognition/OcrFontMatch.h"
#include "recognition/OcrMatrixPatternFont.h"
#include "text/OcrFormatSet.h"
#include "unit/recognition/MatrixFontBuilder.h"

using namespace Velmora::Ocr;
using vmrtest::Canvas;
using vmrtest::MatrixFontBuilder;
using vmrtest::RowFinder;

namespace {

const char kDigits[] = "0123456789";

// Sampling the ten glyphs publishes a small canvas for each, and each gives the previous image
// back when it goes. A font can therefore be built before or after a test has drawn its own row.
std::string DigitFont(const std::string& title = "Test font", int32_t w = 32, int32_t h = 48)
{
    MatrixFontBuilder b;
    b.glyphWidth = w;
    b.glyphHeight = h;
    return b.Build(title, vmrtest::SegmentChars(kDigits));
}

int32_t Load(OcrMatrixPatternFont& font, const std::string& text)
{
    return font.LoadFontFromMemory(text.data(), static_cast<int32_t>(text.size()));
}

// A font of the digits, reading without formats at the given level.
std::unique_ptr<OcrMatrixPatternFont> DigitReader(uint8_t level = 5)
{
    // With formats switched off, Decode can be called with a null format set. Tests pass level 0
    // where the text matters and not how well it scores.
    auto font = std::make_unique<OcrMatrixPatternFont>();
    EXPECT_EQ(Load(*font, DigitFont()), 0);
    font->SetUseFormat(0);
    font->SetThresholdLevel(level);
    return font;
}

OcrFontRequest RequestFor(OcrFinder& finder)
{
    OcrFontRequest r;
    // The first 0 means dark ink on a light ground and the 1 is the sampling mode, the same one
    // MatrixFontBuilder uses by default for the reference glyphs. The request refers to the finder
    // by address, so the finder must outlive it.
    InitFontRequest(r, 0, 3, 1, nullptr, &finder, nullptr, 0, nullptr);
    return r;
}

std::string ChosenText(const OcrFont& font)
{
    return font.GetChosenResult()->text;
}

// The limit is 100 times height over width: 450 vetoes a "7" more than 4.5 times as tall as wide.
// Only kind 0 is meant for the font.
OcrCharCheck SevenCheck(uint8_t enabled, int32_t armLimit, int32_t kind = 0)
{
    OcrCharCheck c;
    c.slots[0].enabled = enabled;
    c.slots[0].value2 = armLimit;
    c.kind = kind;
    MakeCharCode(c.character, "7", 1);
    return c;
}

std::string WriteFile(const std::string& name, const std::string& text)
{
    // The temporary stream closes at the end of this statement, so the text is complete on disk
    // before any load opens it.
    std::ofstream(name, std::ios::binary) << text;
    return name;
}

}  // namespace

TEST(MatrixFont, ReadsADrawnRowForwardAndBackward)
{
    auto font = DigitReader();
    Canvas canvas(700, 120);
    // Boxes start at x = 20, 62, 104 and 146. Each quad gets a margin of 12 / 3 = 4 pixels, which
    // leaves 4 pixels between neighbours.
    RowFinder finder(canvas.DrawRow("2026", vmrtest::SegmentShapeOf, 20, 30, 30, 60, 12));
    const OcrFontRequest request = RequestFor(finder);
    ASSERT_EQ(font->Decode(nullptr, &request), 0);
    EXPECT_EQ(ChosenText(*font), "2026");
    EXPECT_EQ(font->GetChosenResult()->forward, 1);
    EXPECT_EQ(font->GetCharCount(), 4);
    // The minimum belongs to the weakest character, so each one must score above 0.9.
    EXPECT_GT(font->GetChosenResult()->minimum, 90000);

    // The same row turned by 180 degrees, read turned (the finder allows backward reading only).
    Canvas turned(700, 120);
    // Turning a row reverses its order as well as its shapes, so "2026" is drawn as the turned
    // characters 6, 2, 0, 2 from left to right.
    RowFinder back(turned.DrawRow("6202", [](char c) { return vmrtest::Turned(vmrtest::SegmentShapeOf(c)); },
                                  20, 30, 30, 60, 12));
    back.forward = false;
    const OcrFontRequest r2 = RequestFor(back);
    ASSERT_EQ(font->Decode(nullptr, &r2), 0);
    EXPECT_EQ(ChosenText(*font), "2026");
    EXPECT_EQ(font->GetChosenResult()->forward, 0);
}

TEST(MatrixFont, DecodeRangeReadsAStretchOfTheLastRow)
{
    auto font = DigitReader();
    Canvas canvas(700, 120);
    RowFinder finder(canvas.DrawRow("31415", vmrtest::SegmentShapeOf, 20, 30, 30, 60, 12));
    const OcrFontRequest request = RequestFor(finder);
    ASSERT_EQ(font->Decode(nullptr, &request), 0);
    // First index and count, not first and last: characters 1 to 3 of "31415" are "141".
    EXPECT_EQ(font->DecodeRange(nullptr, 1, 3), 0);
    EXPECT_EQ(ChosenText(*font), "141");
    EXPECT_EQ(font->DecodeRange(nullptr, 3, 2), 0);
    EXPECT_EQ(ChosenText(*font), "15");
    // Refused are a negative start, an empty stretch, one that runs past the end (4 + 2 = 6 of 5
    // characters) and a start behind the last character.
    const struct {
        int32_t first, count;
    } refused[] = {{-1, 2}, {0, 0}, {4, 2}, {5, 1}};
    for (const auto& r : refused)
        EXPECT_EQ(font->DecodeRange(nullptr, r.first, r.count), 1) << r.first << "+" << r.count;

    // Read backward, the stretch names the finder's characters 0 and 1: the last two of the
    // reading.
    Canvas turned(700, 120);
    RowFinder back(turned.DrawRow("51413", [](char c) { return vmrtest::Turned(vmrtest::SegmentShapeOf(c)); },
                                  20, 30, 30, 60, 12));
    back.forward = false;
    const OcrFontRequest r2 = RequestFor(back);
    ASSERT_EQ(font->Decode(nullptr, &r2), 0);
    EXPECT_EQ(ChosenText(*font), "31415");
    // Finder characters 0 and 1 are the turned "5" and "1"; read backward they come out as "15".
    // Characters 3 and 4, the turned "1" and "3", give "31" in the same way.
    EXPECT_EQ(font->DecodeRange(nullptr, 0, 2), 0);
    EXPECT_EQ(ChosenText(*font), "15");
    EXPECT_EQ(font->DecodeRange(nullptr, 3, 2), 0);
    EXPECT_EQ(ChosenText(*font), "31");
    EXPECT_EQ(font->GetChosenResult()->forward, 0);
}

TEST(MatrixFont, DecodeFailures)
{
    // No finder: a fresh font and a request without one.
    {
        auto font = DigitReader();
        EXPECT_EQ(font->Decode(nullptr, nullptr), 1);
        OcrFontRequest none;
        EXPECT_EQ(font->Decode(nullptr, &none), 1);
    }
    // Fonts of 32 x 48 and 24 x 32 glyphs load, and then every Decode fails.
    {
        OcrMatrixPatternFont font;
        font.SetUseFormat(0);
        ASSERT_EQ(Load(font, DigitFont("Big", 32, 48)), 0);
        ASSERT_EQ(Load(font, DigitFont("Small", 24, 32)), 0);
        EXPECT_EQ(font.GetFontCount(), 2);
        Canvas canvas(700, 120);
        RowFinder finder(canvas.DrawRow("12", vmrtest::SegmentShapeOf, 20, 30, 30, 60, 12));
        const OcrFontRequest request = RequestFor(finder);
        EXPECT_EQ(font.Decode(nullptr, &request), 1);
        // Disabling the second font does not lift the refusal; the two glyph sizes still clash
        // while both fonts are held.
        font.SetFontEnabled(1, 0);
        EXPECT_EQ(font.Decode(nullptr, &request), 1);
    }
    // A row of more than 50 characters fails and then reads as no codes.
    {
        auto font = DigitReader();
        Canvas canvas(1200, 300);
        std::vector<Quad> quads;
        // Three rows of 17 characters make 51, one more than a row may have. Their tops at 10, 100
        // and 190 keep the 60 pixel boxes apart and inside the 300 pixel image.
        for (int32_t row = 0; row < 3; ++row) {
            const auto q = canvas.DrawRow("01234567890123456", vmrtest::SegmentShapeOf, 10, 10 + 90 * row, 30, 60, 12);
            quads.insert(quads.end(), q.begin(), q.end());
        }
        ASSERT_EQ(quads.size(), 51u);
        RowFinder finder(quads);
        const OcrFontRequest request = RequestFor(finder);
        EXPECT_EQ(font->Decode(nullptr, &request), 1);
        CharCode codes[51];
        // After the failed Decode no codes may come back, neither from the refused row nor from
        // part of it.
        EXPECT_EQ(font->RecognizeRow(codes, 51, nullptr, 0, 0), 0);
        // The request still points at this finder, so shortening its quads is enough to test that
        // exactly 50 characters pass.
        finder.quads.resize(50);
        EXPECT_EQ(font->Decode(nullptr, &request), 0);
        EXPECT_EQ(font->GetChosenResult()->count, 50);
    }
    // A character leaving the image fails the extraction.
    {
        auto font = DigitReader();
        Canvas canvas(200, 120);
        RowFinder finder(canvas.DrawRow("1", vmrtest::SegmentShapeOf, 20, 30, 30, 60, 12));
        // This box runs from x = 190 to 220 in an image 200 pixels wide. The first character is
        // fine, which shows that one bad character fails the whole row.
        finder.quads.push_back(Canvas::BoxQuad(190, 30, 30, 60));
        const OcrFontRequest request = RequestFor(finder);
        EXPECT_EQ(font->Decode(nullptr, &request), 1);
    }
}

TEST(MatrixFont, SevenArmLimitFollowsTheDeliveredCheck)
{
    // A "7" 4.7 times as tall as wide: compared at 500, vetoed at 450.
    MatrixFontBuilder b;
    // The "L" gives the vetoed "7" a rival to lose to, and it is also why the finder below forbids
    // backward reading.
    const std::string text = b.Build("Sevens", vmrtest::SegmentChars("17L"));
    Canvas canvas(400, 200);
    RowFinder finder(canvas.DrawRow("7", vmrtest::SegmentShapeOf, 40, 20, 30, 141, 12));
    finder.backward = false;  // a "7" turned is an "L"
    const OcrFontRequest request = RequestFor(finder);

    // The drawn "7" has a ratio of 141 / 30, or 470 on the scale of the limit. Only an enabled
    // check of kind 0 with 450 falls below that; the other cases must end at the default of 500
    // and read the "7".
    const struct {
        const char* name;
        bool deliver;
        OcrCharCheck check;
        int32_t armLimit;
        bool readsSeven;
    } cases[] = {
        {"fresh font", false, {}, 500, true},
        {"enabled 450", true, SevenCheck(1, 450), 450, false},
        {"disabled 450", true, SevenCheck(0, 450), 500, true},
        {"enabled 0 from the rows kind", true, SevenCheck(0, 0), 500, true},
        {"kind 1 is not for the font", true, SevenCheck(1, 450, 1), 500, true},
    };
    for (const auto& c : cases) {
        // A new font each time keeps a check delivered in one case from reaching the next, and
        // lets the first case see the default.
        OcrMatrixPatternFont font;
        ASSERT_EQ(Load(font, text), 0);
        font.SetUseFormat(0);
        // With level 0 a vetoed "7" still gives status 0 and some other text, so the two outcomes
        // can be told apart by the text alone.
        font.SetThresholdLevel(0);
        if (c.deliver)
            font.SetCharCheck(&c.check, 1);
        ASSERT_EQ(font.Decode(nullptr, &request), 0) << c.name;
        const OcrMatrixPattern& g = font.input.set.glyphs[0];
        // These two asserts guard the setup: the sampled sides must lie between both limits, or
        // the cases would prove nothing. Multiplying crosswise avoids rounding: with 30 x 141 it
        // is 14100 against 13500 and 15000.
        ASSERT_GT(100 * int64_t{g.sideHeight}, 450 * int64_t{g.sideWidth}) << c.name;
        ASSERT_LT(100 * int64_t{g.sideHeight}, 500 * int64_t{g.sideWidth}) << c.name;
        EXPECT_EQ(g.armLimit, c.armLimit) << c.name;
        EXPECT_EQ(ChosenText(font) == "7", c.readsSeven) << c.name << ": " << ChosenText(font);
    }
}

// Reads through the real candidate tables, with every kept score replaced by a given one.
class FixedScoreFont : public OcrMatrixPatternFont {
public:
    int32_t fixedScore = 0;
    int32_t RecognizeRow(CharCode* out, int32_t capacity, const OcrFormatSet* formats, uint8_t backward,
                         int32_t fontIndex) override
    {
        // The direction has to be set before the ranking, which is made for that direction.
        input.SetBackward(backward);
        if (input.Recognize(fontIndex) != 0)
            return 0;
        // The scores are replaced between ranking and matching, so the kept candidates are real
        // and only their scores are made up. Matching then takes the given score through the same
        // conversions as a real one.
        OcrCandidateTable& t = references[fontIndex].set.CurrentTable();
        for (int32_t p = 0; p < t.positions; ++p)
            for (int32_t k = 0; k < t.kept; ++k)
                t.score[p][k] = static_cast<float>(fixedScore / 100000.0);
        return input.MatchFormats(out, capacity, formats, fontIndex, 0, input.GetCharCount());
    }
};

TEST(MatrixFont, ThresholdsThroughTheScoreRoundTrips)
{
    const std::string text = DigitFont();
    Canvas canvas(400, 120);
    RowFinder finder(canvas.DrawRow("12", vmrtest::SegmentShapeOf, 20, 30, 30, 60, 12));
    const OcrFontRequest request = RequestFor(finder);
    // Each level has a pair of neighbouring scores around the first one that passes: 65002 for
    // level 4 and 70001 for level 5. A change of rounding or of the comparison would move that
    // edge. A refused row must report a minimum of 0, not the score it missed with.
    const struct {
        uint8_t level;
        int32_t score;
        int32_t status;
        int32_t minimum;
    } cases[] = {
        {4, 65001, 1, 0}, {4, 65002, 0, 65002}, {5, 70000, 1, 0}, {5, 70001, 0, 70001}, {0, 50000, 0, 50000},
    };
    for (const auto& c : cases) {
        FixedScoreFont font;
        ASSERT_EQ(Load(font, text), 0);
        font.SetUseFormat(0);
        font.SetThresholdLevel(c.level);
        font.fixedScore = c.score;
        EXPECT_EQ(font.Decode(nullptr, &request), c.status) << int(c.level) << " " << c.score;
        EXPECT_EQ(font.GetChosenResult()->minimum, c.minimum) << int(c.level) << " " << c.score;
    }
    OcrMatrixPatternFont font;
    // A font whose level was never set starts at 0.70.
    EXPECT_DOUBLE_EQ(font.GetThreshold(), 0.70);
    uint8_t level = 0;
    font.SetThresholdLevel(level);
    EXPECT_DOUBLE_EQ(font.GetThreshold(), 0.0);
}

TEST(MatrixFont, LoadFontList)
{
    const std::string good = DigitFont();
    WriteFile("mf_digits_a.txt", good);
    WriteFile("mf_digits_b.txt", good);
    // Two records are announced and none follows, which makes this load fail.
    WriteFile("mf_broken.txt", "type:font_knn_matrix\nchar_count:2\n");
    auto list = [](std::initializer_list<const char*> names) {
        std::string s = "<FontList>";
        for (const char* n : names)
            s += std::string("<FileName>") + n + "</FileName>";
        return s + "</FontList>";
    };
    // Two files are named repeatedly to reach the limit of five, since each name counts as a font
    // of its own. The list after it has one name too many.
    WriteFile("mf_five.xml", list({"mf_digits_a.txt", "mf_digits_b.txt", "mf_digits_a.txt", "mf_digits_b.txt", "mf_digits_a.txt"}));
    WriteFile("mf_six.xml", list({"mf_digits_a.txt", "mf_digits_b.txt", "mf_digits_a.txt", "mf_digits_b.txt", "mf_digits_a.txt",
                               "mf_digits_b.txt"}));
    WriteFile("mf_broken_second.xml", list({"mf_digits_a.txt", "mf_broken.txt", "mf_digits_b.txt"}));

    OcrMatrixPatternFont font;
    // The list of six is refused as a whole: none of its first five fonts is kept.
    EXPECT_EQ(font.LoadFontList(".", "mf_six.xml", nullptr), 1);
    EXPECT_EQ(font.GetFontCount(), 0);
    EXPECT_EQ(font.LoadFontList(".", "mf_five.xml", nullptr), 0);
    EXPECT_EQ(font.GetFontCount(), 5);
    EXPECT_STREQ(font.GetFontTitle(4), "Test font");
    // Only part of the name is compared, so the test does not depend on how the folder "." is
    // joined to it.
    EXPECT_NE(std::string(font.references[1].GetFileName()).find("mf_digits_b.txt"), std::string::npos);
    EXPECT_EQ(font.LoadFontList(".", "mf_five.xml", nullptr), 1);  // fonts held already
    EXPECT_EQ(font.GetFontCount(), 5);
    // The limit holds for fonts from memory too: a sixth one is refused.
    EXPECT_EQ(font.LoadFontFromMemory(good.data(), static_cast<int32_t>(good.size())), 1);
    // A list is taken only by a font that holds none, so Reset has to come before the next load.
    font.Reset();
    EXPECT_FALSE(font.IsFontEnabled(0));
    // A font that fails keeps those loaded before it.
    EXPECT_EQ(font.LoadFontList(".", "mf_broken_second.xml", nullptr), 1);
    // Loading stops at the broken second file; the good third one is not tried in its place.
    EXPECT_EQ(font.GetFontCount(), 1);
    EXPECT_TRUE(font.IsFontEnabled(0));
    EXPECT_FALSE(font.IsFontEnabled(1));
    font.Reset();
    EXPECT_EQ(font.LoadFontList(".", "mf_missing.xml", nullptr), 1);
}

TEST(MatrixFont, GlyphQueriesOfASampledRow)
{
    // The row below is a filled box that resembles no digit, so level 0 keeps a poor score from
    // failing the Decode.
    auto font = DigitReader(0);
    Canvas canvas(300, 120);
    // The "8" only sets the number of boxes; the shape function ignores it and fills the box.
    RowFinder finder(canvas.DrawRow("8", [](char) { return vmrtest::FullShape(); }, 20, 30, 30, 60, 12));
    const OcrFontRequest request = RequestFor(finder);
    ASSERT_EQ(font->Decode(nullptr, &request), 0);
    EXPECT_EQ(font->GetGlyphWidth(), 32);
    EXPECT_EQ(font->GetGlyphHeight(), 48);
    int32_t ink = 0;
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 32; ++x)
            ink += font->GetGlyphBit(0, x, y) ? 1 : 0;
    // A fully inked box must fill all 1536 cells; an empty one would mean the grid was laid beyond
    // the ink.
    EXPECT_EQ(ink, 32 * 48);
    EXPECT_EQ(font->GetFoundCharCount(), 1);
    EXPECT_EQ(font->RanksByMinimum(), 1);
    EXPECT_FALSE(font->HasLowerCase());
    const Quad* q = font->GetCharQuad(0);
    // The ink starts at pixel 20, which is 640 in 1/32 pixel, and 48 allows 1.5 pixels. The
    // finder's own quad starts at 16 pixels, or 512, and would fail, so the quad returned must be
    // the one fitted to the ink.
    EXPECT_NEAR(QuadCorner(*q, 0).x, 20 * 32, 48);
    CharCode out[3];
    // Reading a single character gives no codes with this font, even for a quad that was just
    // sampled.
    EXPECT_EQ(font->RecognizeChar(out, nullptr, 3, *q, &request, 0), 0);
}

TEST(MatrixFont, SamplingModesAndPolarity)
{
    auto font = DigitReader();
    // The reference glyphs were all sampled in mode 1 from dark ink, so the other modes and the
    // inverted rows must yield cells close enough to match them at level 5.
    const struct {
        int32_t mode;
        bool inverted;
    } cases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {7, false}, {1, true}, {3, true}};
    for (const auto& c : cases) {
        Canvas canvas(700, 120, c.inverted);
        RowFinder finder(canvas.DrawRow("4821", vmrtest::SegmentShapeOf, 20, 30, 30, 60, 12));
        OcrFontRequest request;
        InitFontRequest(request, c.inverted ? 1 : 0, 3, c.mode, nullptr, &finder, nullptr, 0, nullptr);
        EXPECT_EQ(font->Decode(nullptr, &request), 0) << c.mode << " " << c.inverted;
        EXPECT_EQ(ChosenText(*font), "4821") << c.mode << " " << c.inverted;
        // The mode reaches the input set unchanged, 7 included.
        EXPECT_EQ(font->input.set.samplingMode, c.mode);
    }
    // Read as dark on light, a light-on-dark row finds no characters that fit the font.
    Canvas canvas(700, 120, true);
    RowFinder finder(canvas.DrawRow("4821", vmrtest::SegmentShapeOf, 20, 30, 30, 60, 12));
    const OcrFontRequest request = RequestFor(finder);
    // A failed Decode and a wrong text both pass here; only the correct reading would show that
    // the polarity was ignored.
    EXPECT_NE(font->Decode(nullptr, &request) == 0 && ChosenText(*font) == "4821", true);
}

// With formats, a stretch is chosen against formats of its own length, not against the whole row's.
TEST(MatrixFont, DecodeRangeWithFormatsOfTheStretch)
{
    auto font = DigitReader();
    Canvas canvas(700, 120);
    RowFinder finder(canvas.DrawRow("31415", vmrtest::SegmentShapeOf, 20, 30, 30, 60, 12));
    const OcrFontRequest request = RequestFor(finder);
    ASSERT_EQ(font->Decode(nullptr, &request), 0);
    // Formats are switched on only after the row was sampled, because Decode above was given none.
    // DecodeRange matches anew, so the change takes effect without sampling again.
    font->SetUseFormat(1);
    OcrFormatSet three;
    ASSERT_EQ(three.AddFormat("ddd", 3), 0);
    ASSERT_EQ(font->DecodeRange(&three, 1, 3), 0);
    EXPECT_EQ(ChosenText(*font), "141");
    EXPECT_GT(font->GetChosenResult()->minimum, 90000);
    OcrFormatSet two;
    ASSERT_EQ(two.AddFormat("dd", 2), 0);
    // A stretch of three characters has no format of its length in this set, so the call fails and
    // does not fall back to a reading without formats.
    EXPECT_EQ(font->DecodeRange(&two, 1, 3), 1);

    Canvas turned(700, 120);
    RowFinder back(turned.DrawRow("51413", [](char c) { return vmrtest::Turned(vmrtest::SegmentShapeOf(c)); },
                                  20, 30, 30, 60, 12));
    back.forward = false;
    const OcrFontRequest r2 = RequestFor(back);
    // Formats go off again for the Decode with a null set and come back on for the stretch.
    font->SetUseFormat(0);
    ASSERT_EQ(font->Decode(nullptr, &r2), 0);
    font->SetUseFormat(1);
    ASSERT_EQ(font->DecodeRange(&two, 0, 2), 0);
    EXPECT_EQ(ChosenText(*font), "15");
    EXPECT_EQ(font->GetChosenResult()->forward, 0);
}

// Held rankings read every stretch as ranking the row again does: both directions, two fonts that
// rank the row apart, and a character check that changes between two rounds. A row sampled while
// they are held is ranked afresh.
TEST(MatrixFont, HeldRankingsReadEveryStretchAlike)
{
    // Both fonts use the default glyph size of 32 x 48, without which they could not be decoded
    // together. The first knows only even digits, so the two rank the odd characters of the row
    // differently.
    OcrMatrixPatternFont font;
    MatrixFontBuilder even;
    ASSERT_EQ(Load(font, even.Build("Even digits", vmrtest::SegmentChars("02468"))), 0);
    ASSERT_EQ(Load(font, DigitFont("All digits")), 0);
    font.SetUseFormat(0);
    font.SetThresholdLevel(0);
    Canvas canvas(700, 120);
    RowFinder finder(canvas.DrawRow("371415", vmrtest::SegmentShapeOf, 20, 30, 30, 60, 12));
    const OcrFontRequest request = RequestFor(finder);
    ASSERT_EQ(font.Decode(nullptr, &request), 0);

    auto describe = [](const OcrMatchResult& r) {
        // Font index, both scores and the score of each character go into the text, so a stale
        // ranking shows even where the characters read are the same.
        std::string s = std::to_string(r.forward) + " " + std::to_string(r.fontIndex) + " " + std::to_string(r.score) +
                        " " + std::to_string(r.minimum) + " " + r.text;
        for (int32_t j = 0; j < r.count; ++j)
            s += " " + std::to_string(r.charScores[j]);
        return s;
    };
    // The drawn "7" is 60 x 30, a ratio of 200. The first check is disabled and lets it through;
    // the second, with limit 100, vetoes it.
    const OcrCharCheck checks[] = {SevenCheck(0, 500), SevenCheck(1, 100)};
    auto readAll = [&]() {
        std::vector<std::string> out;
        for (const OcrCharCheck& check : checks) {
            font.SetCharCheck(&check, 1);
            // A row of six has 6 + 5 + 4 + 3 + 2 + 1 = 21 stretches, so the entries of the first
            // check are 0 to 20 and those of the second begin at 21.
            for (int32_t first = 0; first < 6; ++first) {
                for (int32_t n = 1; first + n <= 6; ++n) {
                    const int32_t status = font.DecodeRange(nullptr, first, n);
                    // Both directions are recorded, not just the chosen one, and at once, before
                    // the next DecodeRange replaces the results.
                    out.push_back(std::to_string(status) + " | " + describe(*font.GetForwardResult()) + " | " +
                                  describe(*font.GetBackwardResult()));
                }
            }
        }
        return out;
    };
    // The reference readings have to be taken before rankings are held.
    const std::vector<std::string> fresh = readAll();
    // The two checks must read some stretch apart, or the test would not see a stale ranking.
    ASSERT_NE(std::vector<std::string>(fresh.begin(), fresh.begin() + 21),
              std::vector<std::string>(fresh.begin() + 21, fresh.end()));
    font.HoldRankings(true);
    // The first round makes the held rankings and the second reuses them. Each round begins with
    // the first check while the second is still in force, so rankings made under the old check
    // must not be used.
    EXPECT_EQ(readAll(), fresh);
    EXPECT_EQ(readAll(), fresh);

    // The rounds end with the vetoing check in force, which would spoil the "7" of "2718"; the
    // disabled one is put back first.
    font.SetCharCheck(&checks[0], 1);
    Canvas other(700, 120);
    RowFinder next(other.DrawRow("2718", vmrtest::SegmentShapeOf, 20, 30, 30, 60, 12));
    const OcrFontRequest r2 = RequestFor(next);
    // Rankings are still held here, so sampling this row must drop those of "371415", or the
    // stretch below would read characters of the old row.
    ASSERT_EQ(font.Decode(nullptr, &r2), 0);
    EXPECT_EQ(font.DecodeRange(nullptr, 0, 4), 0);
    EXPECT_EQ(ChosenText(font), "2718");
    font.HoldRankings(false);
}
