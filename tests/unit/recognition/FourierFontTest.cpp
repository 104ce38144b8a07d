/*
 * Runs the Fourier font from loading through decoding, on rows drawn in code. The fonts are
 * learned from the same rows: RowRecords extracts the records, FontOf labels them and LoadText
 * loads the result, so a reading should score close to the full 100000. Decode takes a format set
 * and a request that carries the finder, extracts the row and leaves its choice in the chosen
 * result; DecodeRange then reads part of that row without a new extraction. Other tests cover the
 * score limits, the number of fonts and characters accepted, and font lists read from files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FourierTestRow.h"
#include "platform/File.h"
#include "recognition/OcrFourierFont.h"
#include "text/OcrFormatSet.h"

using namespace Velmora;
using namespace Velmora::Ocr;
using namespace Velmora::Ocr::FourierTest;

namespace {

const std::vector<Glyph> kRow = {{&kBar, nullptr}, {&kEll, nullptr}, {&kTee, nullptr}};

OcrFontRequest RequestFor(OcrFinder* finder, int32_t rowAngle = 0)
{
    OcrFontRequest r;
    InitFontRequest(r, 0, 3, 0, &rowAngle, finder, nullptr, 0, nullptr);
    return r;
}

// The row's records as a font extracts them: as found (turned = false) or turned by 180 degrees.
std::vector<OcrFourierChar> RowRecords(StoreFinder& finder, bool turned)
{
    // No font text has to be loaded for this: PrepareInput only needs the finder and fills both
    // sets. The records are returned as copies because the sets go away with this temporary font.
    auto font = std::make_unique<OcrFourierFont>();
    font->finder = &finder;
    EXPECT_EQ(font->PrepareInput(), 0);
    const OcrFourierCharSet& set = turned ? font->turnedSet : font->input.ownSet;
    return std::vector<OcrFourierChar>(set.records, set.records + set.count);
}

std::string FontOf(const std::vector<OcrFourierChar>& records, const std::string& texts, const char* title = "Test font")
{
    std::vector<std::pair<std::string, const OcrFourierChar*>> chars;
    // Character i of texts labels record i, so texts needs at least as many characters as there
    // are records. The list holds pointers into records, which is enough while FontText runs.
    for (size_t i = 0; i < records.size(); ++i)
        chars.emplace_back(std::string(1, texts[i]), &records[i]);
    return FontText(chars, title);
}

int32_t LoadText(OcrFourierFont& font, const std::string& text)
{
    return font.LoadFontFromMemory(text.data(), static_cast<int32_t>(text.size()));
}

void WriteFile(const std::string& path, const std::string& text)
{
    Platform::File f(path.c_str(), Platform::File::Mode::Write);
    // A failed ASSERT leaves only this function; the calling test is marked as failed but runs on.
    ASSERT_TRUE(f.Write(text.data(), static_cast<int64_t>(text.size())));
}

// The tests use one letter per character: "ddd" accepts "123" and "lll" does not.
std::unique_ptr<OcrFormatSet> Formats(const char* text)
{
    auto set = std::make_unique<OcrFormatSet>();
    EXPECT_EQ(set->AddFormat(text, static_cast<int32_t>(std::string(text).size())), 0);
    return set;
}

// A copy of u moved away from it along a fixed direction until the integer score of the
// correlation is exactly `target`.
OcrFourierChar ScoredAt(const OcrFourierChar& u, int32_t target)
{
    OcrFourierChar v = u;
    float largest = 0.0f;
    for (int32_t i = 0; i < u.coefficientCount; ++i)
        largest = std::fmax(largest, std::fabs(u.coefficients[i]));
    // Writes the moved vector into v and returns its score, so v holds whatever t was tried last.
    // The steps repeat as -2, 0, 2, -1, 1 and are scaled by the largest coefficient, so t = 1
    // moves a coefficient by up to twice that size. The cast truncates: a correlation of 0.950009
    // scores 95000.
    const auto at = [&](double t) {
        for (int32_t i = 0; i < u.coefficientCount; ++i)
            v.coefficients[i] = static_cast<float>(u.coefficients[i] + t * largest * ((i * 7) % 5 - 2));
        return static_cast<int32_t>(
            OcrFourierCharSet::Correlation(u.coefficients, v.coefficients, u.coefficientCount) * 100000.0);
    };
    double lo = 0.0, hi = 1.0;  // score(lo) > target >= score(hi)
    // Checks the upper end of the bracket; at t = 0 the copy equals u and should score close to
    // 100000, above the targets used here.
    EXPECT_LT(at(hi), target);
    // Halves the bracket until its upper end scores exactly the target. The limit of 200 rounds
    // ends the search if rounding to float keeps the target from being hit, and the check after
    // the loop then fails.
    for (int32_t k = 0; k < 200 && at(hi) != target; ++k) {
        const double mid = (lo + hi) / 2.0;
        (at(mid) > target ? lo : hi) = mid;
    }
    // More than a check: the last trial may have been at mid, and this call puts the vector for hi
    // back into v before it is returned.
    EXPECT_EQ(at(hi), target);
    return v;
}

}  // namespace

TEST(FourierFont, LevelsAndNeutralAnswers)
{
    auto font = std::make_unique<OcrFourierFont>();
    uint8_t level = 0;
    // Nothing has been set yet, so this is the level a new font starts with.
    font->GetThresholdLevel(level);
    EXPECT_EQ(level, 5);
    struct Case {
        uint8_t level;
        double threshold;
    };
    // Level n above 0 means 0.90 + n / 100, so 5 gives 0.95; level 0 is a limit of 0.
    for (const Case c : {Case{0, 0.0}, Case{1, 0.91}, Case{5, 0.95}, Case{9, 0.99}}) {
        font->SetThresholdLevel(c.level);
        EXPECT_NEAR(font->GetThreshold(), c.threshold, 1e-12) << int(c.level);
    }
    EXPECT_EQ(font->RanksByMinimum(), 0);
    EXPECT_EQ(font->GetGlyphWidth(), 0);
    EXPECT_FALSE(font->GetGlyphBit(0, 0, 0));
    EXPECT_TRUE(font->CanReadForward());
    EXPECT_TRUE(font->CanReadBackward());
    EXPECT_EQ(font->GetScoreScale(), 100000.0);
    EXPECT_EQ(font->GetFoundCharCount(), 0);
    // With no character found, the call still has to give a quad that can be read, and its corner
    // is zero.
    EXPECT_EQ(font->GetCharQuad(0)->corner[2].x, 0);
    CharCode out[1];
    // The 7 is a marker: the call has to return 0 candidates and leave the output as it was.
    out[0].length = 7;
    EXPECT_EQ(font->RecognizeChar(out, nullptr, 1, Quad{}, nullptr, 0), 0);
    EXPECT_EQ(out[0].length, 7);
}

// A row read against a font learned from it: forward gives the row's text; with only the turned
// reading allowed, a font learned from the turned characters reads them in reversed order.
TEST(FourierFont, DecodesForwardAndBackward)
{
    auto finder = std::make_unique<StoreFinder>();
    finder->Fill(kRow);
    auto digits = Formats("ddd");
    const OcrFontRequest request = RequestFor(finder.get());
    struct Case {
        const char* what;
        bool turnedFont;
        uint8_t forward, backward;
        const char* text;
        uint8_t chosenForward;
    };
    // The turned font labels bar, L and T as 7, 8 and 9 in the order found. A row turned by 180
    // degrees starts with its last character, so the T comes first and the text is "987".
    const Case cases[] = {
        {"both directions, font as found", false, 1, 1, "123", 1},
        {"forward only", false, 1, 0, "123", 1},
        {"backward only, font of the turned characters", true, 0, 1, "987", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto font = std::make_unique<OcrFourierFont>();
        ASSERT_EQ(LoadText(*font, FontOf(RowRecords(*finder, c.turnedFont), c.turnedFont ? "789" : "123")), 0);
        font->EnableForward(c.forward);
        font->EnableBackward(c.backward);
        ASSERT_EQ(font->Decode(digits.get(), &request), 0);
        const OcrMatchResult& r = *font->GetChosenResult();
        EXPECT_STREQ(r.text, c.text);
        EXPECT_EQ(r.forward, c.chosenForward);
        EXPECT_EQ(r.fontIndex, 0);
        // The row is matched against its own records, so even the weakest character must score
        // above 0.99.
        EXPECT_GT(r.minimum, 99000);
        EXPECT_EQ(font->GetCharCount(), 3);
        EXPECT_EQ(font->GetFoundCharCount(), 3);
        // Quads keep the order of the finder even when the text was read backward: index 2 is the
        // T in each case.
        EXPECT_EQ(font->GetCharQuad(2)->corner[0].x, finder->GetCharQuad(2).corner[0].x);

        // Formats that the text does not fit, and the format switch off.
        auto letters = Formats("lll");
        EXPECT_EQ(font->Decode(letters.get(), &request), 1);
        EXPECT_EQ(font->GetChosenResult()->fontIndex, -1);
        // With the switch off the letter formats no longer count, and the digits they refused a
        // moment ago come back.
        font->SetUseFormat(0);
        EXPECT_EQ(font->Decode(letters.get(), nullptr), 0);  // a null request keeps the finder
        EXPECT_STREQ(font->GetChosenResult()->text, c.text);
    }
}

TEST(FourierFont, DecodeWithoutACharacterStore)
{
    auto finder = std::make_unique<StoreFinder>();
    finder->Fill(kRow);
    auto font = std::make_unique<OcrFourierFont>();
    // The records have to be taken while the finder still offers its store, since RowRecords
    // extracts from the same finder.
    ASSERT_EQ(LoadText(*font, FontOf(RowRecords(*finder, false), "123")), 0);
    auto digits = Formats("ddd");
    EXPECT_EQ(font->Decode(digits.get(), nullptr), 1);  // no finder yet
    // The finder keeps its boxes and loses only the outlines, so the failure is due to the store
    // and not to an empty row.
    finder->OfferStore(false);
    const OcrFontRequest request = RequestFor(finder.get());
    EXPECT_EQ(font->Decode(digits.get(), &request), 1);
    EXPECT_EQ(font->GetFoundCharCount(), 0);
    finder->OfferStore(true);
    // The same font and request work again, so the failed attempts left nothing behind that blocks
    // a later one.
    EXPECT_EQ(font->Decode(digits.get(), &request), 0);
    // No font enabled: nothing is read.
    font->SetFontEnabled(0, 0);
    EXPECT_FALSE(font->IsFontEnabled(0));
    EXPECT_EQ(font->Decode(digits.get(), &request), 1);
}

// The similarity of a character is stored as a float in the candidate table and read back as an
// integer, and read back once more as a double by the matcher: 95000 comes back as 94999 and is
// refused at level 5, 95001 passes; at level 4 the same holds for 94000 and 94001.
TEST(FourierFont, ThresholdsThroughTheRoundTrips)
{
    auto finder = std::make_unique<StoreFinder>();
    finder->Fill({{&kEll, nullptr}});
    const OcrFourierChar input = RowRecords(*finder, false)[0];
    const OcrFontRequest request = RequestFor(finder.get());
    struct Case {
        uint8_t level;
        int32_t similarity;
        uint8_t retry;
        int32_t status;
        const char* text;
        int32_t minimum;
    };
    // The nearest float to 0.95 is about 0.94999999, and times 100000 that truncates to 94999. At
    // level 4 the character passes easily and the lost unit shows only in the minimum. With retry
    // on, the refused character is reported as "*" with its score, but the status stays 1; a
    // character that passes is not affected.
    const Case cases[] = {
        {5, 95000, 0, 1, "", 0},     {5, 95001, 0, 0, "7", 95001}, {4, 94000, 0, 1, "", 0},
        {4, 94001, 0, 0, "7", 94001}, {4, 95000, 0, 0, "7", 94999}, {5, 95000, 1, 1, "*", 94999},
        {5, 95001, 1, 0, "7", 95001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << int(c.level) << " similarity " << c.similarity << " retry "
                                        << int(c.retry));
        // The vector reaches the font unchanged through the text, so the score set up here is the
        // one the font computes.
        const std::vector<OcrFourierChar> ref = {ScoredAt(input, c.similarity)};
        auto font = std::make_unique<OcrFourierFont>();
        ASSERT_EQ(LoadText(*font, FontOf(ref, "7")), 0);
        // With the turned reading off, the single reference is compared only with the L as found.
        font->EnableBackward(0);
        font->SetThresholdLevel(c.level);
        font->EnableRetry(c.retry);
        auto digits = Formats("d");
        EXPECT_EQ(font->Decode(digits.get(), &request), c.status);
        EXPECT_STREQ(font->GetChosenResult()->text, c.text);
        EXPECT_EQ(font->GetChosenResult()->minimum, c.minimum);
        uint8_t level = 0;
        font->GetThresholdLevel(level);
        // The level has to read back as it was set, also after a decode with retry.
        EXPECT_EQ(level, c.level);
    }
}

// A stretch of the row last extracted, without extracting again.
TEST(FourierFont, DecodesAStretch)
{
    auto finder = std::make_unique<StoreFinder>();
    finder->Fill(kRow);
    auto font = std::make_unique<OcrFourierFont>();
    ASSERT_EQ(LoadText(*font, FontOf(RowRecords(*finder, false), "123")), 0);
    font->EnableBackward(0);
    font->SetUseFormat(0);
    const OcrFontRequest request = RequestFor(finder.get());
    ASSERT_EQ(font->Decode(nullptr, &request), 0);
    finder->Fill({});  // the stretch is read from the row as extracted
    // The arguments are the first character and the number of characters: 1 and 2 give the L and
    // the T, "23".
    ASSERT_EQ(font->DecodeRange(nullptr, 1, 2), 0);
    EXPECT_STREQ(font->GetChosenResult()->text, "23");
    EXPECT_EQ(font->GetChosenResult()->count, 2);
    // Two characters from index 2 would end at 4 in a row of 3, and a stretch of none is refused
    // as well.
    EXPECT_EQ(font->DecodeRange(nullptr, 2, 2), 1);
    EXPECT_EQ(font->DecodeRange(nullptr, 0, 0), 1);

    // With the format switch on, the stretch is chosen against formats of its own length.
    font->SetUseFormat(1);
    auto two = Formats("dd");
    ASSERT_EQ(font->DecodeRange(two.get(), 1, 2), 0);
    EXPECT_STREQ(font->GetChosenResult()->text, "23");
    // Scores are counted from the start of the stretch, so index 1 is the T here.
    EXPECT_EQ(font->GetChosenResult()->charScores[1], font->GetForwardResult()->charScores[1]);
    EXPECT_GT(font->GetChosenResult()->minimum, 99000);
    auto three = Formats("ddd");
    EXPECT_EQ(font->DecodeRange(three.get(), 1, 2), 1);
    EXPECT_EQ(font->DecodeRange(nullptr, 1, 2), 1);  // no format set to fit

    // Read turned, the stretch of characters 0 and 1 is positions 1 and 2 of the turned reading.
    finder->Fill(kRow);
    auto turned = std::make_unique<OcrFourierFont>();
    ASSERT_EQ(LoadText(*turned, FontOf(RowRecords(*finder, true), "789")), 0);
    turned->EnableForward(0);
    turned->SetUseFormat(0);
    ASSERT_EQ(turned->Decode(nullptr, &request), 0);
    EXPECT_STREQ(turned->GetChosenResult()->text, "987");
    // In a row of 3, a stretch of 2 from character 0 starts at position 3 - 0 - 2 = 1 of "987",
    // which gives "87".
    ASSERT_EQ(turned->DecodeRange(nullptr, 0, 2), 0);
    EXPECT_STREQ(turned->GetChosenResult()->text, "87");
    EXPECT_EQ(turned->GetChosenResult()->forward, 0);
}

TEST(FourierFont, RowsOfNoOrTooManyCharacters)
{
    auto font = std::make_unique<OcrFourierFont>();
    auto finder = std::make_unique<StoreFinder>();
    finder->Fill(kRow);
    ASSERT_EQ(LoadText(*font, FontOf(RowRecords(*finder, false), "123")), 0);
    CharCode out[2];
    out[0].length = 9;
    // The count is set by hand, because ExtractRow already refuses a row of 51. Both 0 and 201
    // have to give no result, and the marker 9 shows that the output was not touched.
    font->input.charCount = 0;
    EXPECT_EQ(font->RecognizeRow(out, 2, nullptr, 0, 0), 0);
    font->input.charCount = 201;
    EXPECT_EQ(font->RecognizeRow(out, 2, nullptr, 0, 0), 0);
    EXPECT_EQ(out[0].length, 9);
}

TEST(FourierFont, LoadsFontsFromMemory)
{
    auto finder = std::make_unique<StoreFinder>();
    finder->Fill(kRow);
    const std::vector<OcrFourierChar> records = RowRecords(*finder, false);
    auto font = std::make_unique<OcrFourierFont>();
    // Font 2 gets its own title and font 3 the only lower-case label, so the checks below show
    // that titles go by index and that one font is enough for HasLowerCase.
    for (int32_t i = 0; i < 5; ++i)
        ASSERT_EQ(LoadText(*font, FontOf(records, i == 3 ? "1a3" : "123", i == 2 ? "Font two" : "Test font")), 0);
    EXPECT_EQ(font->GetFontCount(), 5);
    // Five fonts are the limit; the sixth is refused and the loaded ones stay.
    EXPECT_EQ(LoadText(*font, FontOf(records, "123")), 1);
    EXPECT_EQ(font->GetFontCount(), 5);
    EXPECT_STREQ(font->GetFontTitle(2), "Font two");
    EXPECT_EQ(font->GetFontTitle(5), nullptr);
    EXPECT_TRUE(font->HasLowerCase());
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_TRUE(font->IsFontEnabled(i));

    // Reset has to clear the fonts, their enabled flags and the lower-case answer together.
    font->Reset();
    EXPECT_EQ(font->GetFontCount(), 0);
    EXPECT_FALSE(font->IsFontEnabled(0));
    EXPECT_FALSE(font->HasLowerCase());
    EXPECT_EQ(LoadText(*font, "<FourierFont><Title>t</Title></FourierFont>"), 1);  // no Date, no Notes
    EXPECT_EQ(font->GetFontCount(), 0);
}

// Font lists: five fonts load, six load none, a font that fails keeps the ones before it, and a
// second list needs a Reset first.
TEST(FourierFont, LoadsFontLists)
{
    auto finder = std::make_unique<StoreFinder>();
    finder->Fill(kRow);
    const std::string good = FontOf(RowRecords(*finder, false), "123");
    for (int32_t i = 0; i < 6; ++i)
        WriteFile("ff_" + std::to_string(i) + ".xml", good);
    WriteFile("ff_bad.xml", "<FourierFont><Title>t</Title></FourierFont>");
    const auto list = [](std::vector<std::string> names) {
        std::string s = "<FontList>\r\n";
        for (const std::string& n : names)
            s += "<FileName>" + n + "</FileName>\r\n";
        return s + "</FontList>\r\n";
    };
    WriteFile("ff_five.xml", list({"ff_0.xml", "ff_1.xml", "ff_2.xml", "ff_3.xml", "ff_4.xml"}));
    WriteFile("ff_six.xml", list({"ff_0.xml", "ff_1.xml", "ff_2.xml", "ff_3.xml", "ff_4.xml", "ff_5.xml"}));
    WriteFile("ff_broken.xml", list({"ff_0.xml", "ff_1.xml", "ff_bad.xml", "ff_3.xml"}));
    WriteFile("ff_missing.xml", list({"ff_0.xml", "ff_nowhere.xml"}));

    struct Case {
        const char* list;
        int32_t status;
        int32_t fonts;
    };
    // The list of six is refused before any font loads. In the broken list two fonts load, the
    // third fails and the good one after it is not tried, so 2 remain; ff_nolist.xml is not
    // written by this test.
    for (const Case c : {Case{"ff_five.xml", 0, 5}, Case{"ff_six.xml", 1, 0}, Case{"ff_broken.xml", 1, 2},
                         Case{"ff_missing.xml", 1, 1}, Case{"ff_nolist.xml", 1, 0}}) {
        SCOPED_TRACE(c.list);
        auto font = std::make_unique<OcrFourierFont>();
        EXPECT_EQ(font->LoadFontList(".", c.list, "tag"), c.status);
        EXPECT_EQ(font->GetFontCount(), c.fonts);
        for (int32_t i = 0; i < c.fonts; ++i)
            EXPECT_TRUE(font->IsFontEnabled(i));
        // The index just past the loaded fonts must answer false, also at 5, when all places are
        // taken.
        EXPECT_FALSE(font->IsFontEnabled(c.fonts));
    }

    auto font = std::make_unique<OcrFourierFont>();
    ASSERT_EQ(font->LoadFontList(".", "ff_five.xml", nullptr), 0);
    // The directory and the platform's separator go before the name; with a null directory, as
    // further down, the name stays as listed.
    EXPECT_STREQ(font->references[4].GetFileName(), (std::string(".") + Platform::kPathSeparator + "ff_4.xml").c_str());
    EXPECT_EQ(font->LoadFontList(".", "ff_five.xml", nullptr), 1);  // fonts are loaded already
    EXPECT_EQ(font->GetFontCount(), 5);
    font->Reset();
    EXPECT_EQ(font->LoadFontList(nullptr, "ff_broken.xml", nullptr), 1);
    EXPECT_EQ(font->GetFontCount(), 2);
    EXPECT_STREQ(font->references[1].GetFileName(), "ff_1.xml");
}
