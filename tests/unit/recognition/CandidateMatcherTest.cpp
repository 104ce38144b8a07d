#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "recognition/OcrFont.h"
#include "recognition/OcrFontMatch.h"
#include "recognition/OcrScore.h"
#include "text/OcrFormatSet.h"

using namespace Velmora::Ocr;

namespace {

// One font's reading of the row in one direction: its text (one byte a character) and the
// integer score of each character.
struct Reading {
    std::string text;
    std::vector<int32_t> scores;
};

// A font whose readings are given in code. Like the fonts, it hands the character scores to the
// matcher as doubles (score / scale) through GetCharScore, for the font read last.
class ScriptedFont : public OcrFont {
public:
    Reading readings[2][5];
    int32_t fonts = 2;
    uint8_t enabled[5] = {1, 1, 1, 1, 1};
    bool forward = true, backward = true, canForward = true, canBackward = true;
    int32_t byMinimum = 0;
    bool matrixLevels = false;
    uint8_t level = 5;
    int32_t charCount = 0;
    bool flags[50] = {};
    std::vector<std::pair<int32_t, int32_t>> reads;  // (direction, font) of each RecognizeRow

    int32_t RecognizeRow(CharCode* out, int32_t capacity, const OcrFormatSet*, uint8_t back, int32_t i) override
    {
        reads.emplace_back(back, i);
        last = &readings[back][i];
        const int32_t n = static_cast<int32_t>(last->text.size());
        if (n > capacity)
            return 0;
        for (int32_t j = 0; j < n; ++j) {
            out[j] = CharCode{};
            out[j].length = 1;
            out[j].bytes[0] = last->text[j];
        }
        return n;
    }
    double GetCharScore(int32_t j) const override
    {
        if (last == nullptr || j >= static_cast<int32_t>(last->scores.size()))
            return 0.0;
        return last->scores[j] / kScoreScale;
    }
    double GetScoreScale() const override { return kScoreScale; }
    int32_t GetCharCount() const override { return charCount; }
    int32_t GetFontCount() const override { return fonts; }
    bool IsFontEnabled(int32_t i) const override { return enabled[i] != 0; }
    bool IsForwardEnabled() const override { return forward; }
    bool IsBackwardEnabled() const override { return backward; }
    bool CanReadForward() const override { return canForward; }
    bool CanReadBackward() const override { return canBackward; }
    int32_t RanksByMinimum() const override { return byMinimum; }
    void GetThresholdLevel(uint8_t& out) const override { out = level; }
    void SetThresholdLevel(const uint8_t& l) override { level = l; }
    double GetThreshold() const override
    {
        return matrixLevels ? MatrixThresholdOfLevel(level) : FourierThresholdOfLevel(level);
    }
    bool GetCharFlag(int32_t j) const override { return flags[j]; }

private:
    const Reading* last = nullptr;
};

std::unique_ptr<ScriptedFont> Font(int32_t chars)
{
    auto f = std::make_unique<ScriptedFont>();
    f->charCount = chars;
    return f;
}

std::unique_ptr<OcrFormatSet> Formats(std::initializer_list<const char*> texts)
{
    auto set = std::make_unique<OcrFormatSet>();
    for (const char* t : texts)
        EXPECT_EQ(set->AddFormat(t, static_cast<int32_t>(std::string(t).size())), 0);
    return set;
}

}  // namespace

TEST(CandidateMatcher, FreshMatcherAndClearedResults)
{
    auto m = std::make_unique<OcrFontMatch>();
    EXPECT_EQ(m->accepted, -1);
    EXPECT_EQ(&m->GetChosenResult(), &m->GetForwardResult());
    const OcrMatchResult& r = m->GetBackwardResult();
    EXPECT_EQ(r.forward, 1);
    EXPECT_EQ(r.fontIndex, -1);
    EXPECT_EQ(r.count, 0);
    EXPECT_STREQ(r.text, "");
}

// Which reading is accepted without formats, by the ranking key of each font family.
TEST(CandidateMatcher, RanksByAverageOrByMinimum)
{
    struct Case {
        const char* what;
        int32_t byMinimum;
        int32_t expectedFont;
        int32_t expectedScore;
    };
    // Font 0: minimum 96000, average 97000. Font 1: minimum 95500, average 98499 (its 101500 is
    // read back through the double round trip as 101499).
    const Case cases[] = {
        {"Fourier: the higher average wins", 0, 1, 98499},
        {"matrix: the higher minimum wins", 1, 0, 96000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto font = Font(2);
        font->byMinimum = c.byMinimum;
        font->backward = false;
        font->readings[0][0] = {"AB", {96000, 98000}};
        font->readings[0][1] = {"XY", {95500, 101500}};
        auto m = std::make_unique<OcrFontMatch>();
        m->ReadDirectionFlags(*font);
        EXPECT_EQ(m->forwardSettled, 0);
        EXPECT_EQ(m->backwardSettled, 1);
        ASSERT_EQ(m->Match(nullptr, 0, *font), 0);
        const OcrMatchResult& r = m->GetChosenResult();
        EXPECT_EQ(r.fontIndex, c.expectedFont);
        EXPECT_EQ(r.score, c.expectedScore);
        EXPECT_EQ(r.forward, 1);
        EXPECT_EQ(r.count, 2);
        EXPECT_STREQ(r.text, c.expectedFont == 0 ? "AB" : "XY");
        EXPECT_EQ(r.minimum, c.expectedFont == 0 ? 96000 : 95500);
        EXPECT_EQ(r.charScores[1], c.expectedFont == 0 ? 98000 : 101499);
        EXPECT_EQ(m->order[0], c.expectedFont);
    }
}

// Directions: only what is enabled and readable is read; the higher score is chosen, a tie keeps
// forward.
TEST(CandidateMatcher, ForwardBackwardAndBoth)
{
    struct Case {
        const char* what;
        bool forward, canForward, backward, canBackward;
        int32_t forwardScore, backwardScore;
        const char* chosenText;  // "" when nothing is accepted
        uint8_t chosenForward;
        size_t reads;
    };
    const Case cases[] = {
        {"forward only", true, true, false, true, 97000, 99000, "FW", 1, 1},
        {"backward only", true, false, true, true, 97000, 99000, "BW", 0, 1},
        {"both, backward higher", true, true, true, true, 97000, 99000, "BW", 0, 2},
        {"both, forward higher", true, true, true, true, 99000, 97000, "FW", 1, 2},
        {"both, a tie keeps forward", true, true, true, true, 98000, 98000, "FW", 1, 2},
        {"both, backward below threshold", true, true, true, true, 97000, 95000, "FW", 1, 2},
        {"neither", false, true, true, false, 97000, 99000, "", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto font = Font(2);
        font->fonts = 1;
        font->forward = c.forward;
        font->canForward = c.canForward;
        font->backward = c.backward;
        font->canBackward = c.canBackward;
        font->readings[0][0] = {"FW", {c.forwardScore, c.forwardScore}};
        font->readings[1][0] = {"BW", {c.backwardScore, c.backwardScore}};
        font->flags[1] = true;
        auto m = std::make_unique<OcrFontMatch>();
        m->count = 2;
        const bool expectAccept = c.chosenText[0] != '\0';
        ASSERT_EQ(m->Match(nullptr, 0, *font), expectAccept ? 0 : 1);
        EXPECT_EQ(font->reads.size(), c.reads);
        const OcrMatchResult& r = m->GetChosenResult();
        EXPECT_STREQ(r.text, c.chosenText);
        EXPECT_EQ(r.forward, c.chosenForward);
        if (!expectAccept) {
            EXPECT_EQ(&r, &m->GetForwardResult());
            EXPECT_EQ(m->GetBackwardResult().fontIndex, -1);
            continue;
        }
        EXPECT_EQ(r.charFlags[0], 0);
        EXPECT_EQ(r.charFlags[1], 1);
        EXPECT_EQ(m->forwardSettled, c.forward && c.canForward ? 1 : 0);
        EXPECT_EQ(m->backwardSettled, c.backward && c.canBackward ? 1 : 0);
    }
}

// With formats: a better-ranked reading that fits no format is passed over; no format set accepts
// nothing; the format switch off ignores the set.
TEST(CandidateMatcher, WithAndWithoutFormats)
{
    auto font = Font(3);
    font->fonts = 3;
    font->backward = false;
    font->readings[0][0] = {"AB1", {99000, 99000, 99000}};  // best, but not "ddd"
    font->readings[0][1] = {"123", {97000, 97000, 97000}};
    font->readings[0][2] = {"456", {96000, 96000, 96000}};
    auto digits = Formats({"ddd"});
    auto letters = Formats({"lll"});
    struct Case {
        const char* what;
        OcrFormatSet* formats;
        uint8_t useFormat;
        const char* text;
    };
    const Case cases[] = {
        {"the fitting reading", digits.get(), 1, "123"},
        {"format switch off", digits.get(), 0, "AB1"},
        {"no reading fits", letters.get(), 1, ""},
        {"no format set", nullptr, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = std::make_unique<OcrFontMatch>();
        EXPECT_EQ(m->Match(c.formats, c.useFormat, *font), c.text[0] != '\0' ? 0 : 1);
        EXPECT_STREQ(m->GetChosenResult().text, c.text);
    }
}

// A disabled font is not read and never accepted, and the font count is read again at each step.
TEST(CandidateMatcher, DisabledFontsAreSkipped)
{
    auto font = Font(1);
    font->fonts = 3;
    font->backward = false;
    font->enabled[0] = 0;
    font->readings[0][0] = {"A", {99999}};
    font->readings[0][1] = {"B", {96000}};
    font->readings[0][2] = {"C", {97000}};
    auto m = std::make_unique<OcrFontMatch>();
    ASSERT_EQ(m->Match(nullptr, 0, *font), 0);
    EXPECT_STREQ(m->GetChosenResult().text, "C");
    ASSERT_EQ(font->reads.size(), 2u);
    EXPECT_EQ(font->reads[0].second, 1);
    EXPECT_EQ(m->averages[2], 0);  // the disabled font's key, ranked last
}

// The threshold is the integer part of threshold x scale, and a character's score the integer
// part of GetCharScore x scale: a minimum equal to the threshold is refused, one point more
// passes, at each family's levels.
TEST(CandidateMatcher, ThresholdsThroughTheRoundTrip)
{
    struct Case {
        bool matrix;
        uint8_t level;
        int32_t minimum;
        bool accepted;
    };
    const Case cases[] = {
        {true, 4, 65000, false}, {true, 4, 65001, true},  {true, 5, 70000, false}, {true, 5, 70001, true},
        {false, 4, 94000, false}, {false, 4, 94001, true}, {false, 5, 95000, false}, {false, 5, 95001, true},
        {false, 9, 99000, false}, {false, 9, 99001, true}, {false, 0, 0, false},     {false, 0, 1, true},
        {true, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.matrix ? "matrix" : "Fourier") << " level " << int(c.level) << " min "
                                        << c.minimum);
        auto font = Font(2);
        font->fonts = 1;
        font->backward = false;
        font->matrixLevels = c.matrix;
        font->byMinimum = c.matrix ? 1 : 0;
        font->level = c.level;
        font->readings[0][0] = {"AB", {c.minimum, 100000}};
        auto m = std::make_unique<OcrFontMatch>();
        EXPECT_EQ(m->Match(nullptr, 0, *font), c.accepted ? 0 : 1);
    }
}

// Retry: a row refused at its level is read again at level 0; the retry always answers 1, and the
// characters below the first level's threshold are marked '*'. The level is restored.
TEST(CandidateMatcher, RetryMarksWeakCharacters)
{
    struct Case {
        const char* what;
        std::vector<int32_t> scores;
        int32_t status;
        const char* text;
    };
    const Case cases[] = {
        {"accepted at level 5, no retry", {96000, 97000, 99000}, 0, "A1B"},
        {"refused at 5, read at 0", {96000, 94999, 94000}, 1, "A**"},
        {"a score equal to the threshold is not marked", {96000, 95000, 94000}, 1, "A1*"},
        {"refused at both", {96000, 0, 99000}, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto font = Font(3);
        font->fonts = 1;
        font->backward = false;
        font->readings[0][0] = {"A1B", c.scores};
        auto m = std::make_unique<OcrFontMatch>();
        EXPECT_EQ(m->MatchWithRetry(nullptr, 0, *font), c.status);
        EXPECT_STREQ(m->GetChosenResult().text, c.text);
        EXPECT_EQ(font->level, 5);
    }
}

// A stretch of the row: its text, statistics and scores alone; read turned it starts at
// count - first - n.
TEST(CandidateMatcher, MatchesAStretchOfTheRow)
{
    auto font = Font(5);
    font->fonts = 1;
    font->readings[0][0] = {"ab123", {10, 20, 97000, 98000, 99000}};
    font->readings[1][0] = {"321zy", {96000, 96500, 97500, 10, 20}};
    auto m = std::make_unique<OcrFontMatch>();
    EXPECT_EQ(m->MatchRange(nullptr, 0, *font, 2, 4, false), 1);  // beyond the row
    EXPECT_EQ(m->MatchRange(nullptr, 0, *font, -1, 2, false), 1);
    EXPECT_EQ(m->MatchRange(nullptr, 0, *font, 0, 0, false), 1);
    EXPECT_TRUE(font->reads.empty());

    ASSERT_EQ(m->MatchRange(nullptr, 0, *font, 2, 3, false), 0);
    const OcrMatchResult& f = m->GetForwardResult();
    EXPECT_STREQ(f.text, "123");
    EXPECT_EQ(f.count, 3);
    EXPECT_EQ(f.minimum, 97000);
    EXPECT_EQ(f.score, 98000);
    EXPECT_EQ(f.charScores[0], 97000);
    const OcrMatchResult& b = m->GetBackwardResult();
    EXPECT_STREQ(b.text, "321");  // positions 0..2 of the turned reading
    EXPECT_EQ(b.minimum, 96000);
    EXPECT_EQ(b.charScores[2], 97500);
    EXPECT_EQ(&m->GetChosenResult(), &f);

    // The whole row afterwards is read as a whole again.
    ASSERT_EQ(m->Match(nullptr, 0, *font), 1);
}
