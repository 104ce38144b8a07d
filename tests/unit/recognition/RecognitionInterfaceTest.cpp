/*
 * Pins down what the recognition base classes promise their callers. Bare subclasses that override
 * nothing show the neutral answers a derived class inherits, such as status 1 from a load and 0
 * from a count. The later tests drive the shared choice step of OcrFeature: ScoredFeature passes
 * the call on, ListedSet plays the reference set and selects candidates for a format element, and
 * the winning element's codes go to the caller's buffer while its scores go to the feature. Scores
 * are held as integers on a scale of 100000 and read through the getters as fractions of 1.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "recognition/OcrCandidateTable.h"
#include "recognition/OcrCharSet.h"
#include "recognition/OcrFeature.h"
#include "recognition/OcrFont.h"
#include "recognition/OcrFontRequest.h"
#include "recognition/OcrMask.h"
#include "recognition/OcrScore.h"
#include "text/OcrFormatSet.h"
#include "unit/chars/TestFinder.h"

namespace {

using namespace Velmora::Ocr;

// Deriving without overriding anything reaches the base classes' own answers. Objects of these
// types compile only while the bases have no pure virtual functions, so adding one there breaks
// the build here.
class BareFont : public OcrFont {};
class BareFeature : public OcrFeature {};
class BareSet : public OcrCharSet {};
class BareMask : public OcrMask {};

CharCode Code(char c)
{
    CharCode code;
    code.length = 1;
    code.bytes[0] = c;
    return code;
}

TEST(FontRequest, InitFillsTheFieldsInOrder)
{
    vmrtest::TestFinder finder;
    BareMask mask;
    const OcrTimeLimit limit{1.0, 2.0};
    const int32_t angle = -96;
    OcrFontRequest r;
    // The 9s prove that the call writes both reserved fields: they become 0 and 1, although
    // neither has an argument of its own.
    r.reserved0 = 9;
    r.reserved1 = 9;
    // The angle comes in by pointer but is stored by value. Finder, mask and time limit stay
    // pointers, so those objects must live as long as the request is used.
    InitFontRequest(r, 1, 3, 2, &angle, &finder, &mask, 17, &limit);
    EXPECT_EQ(1, r.inverted);
    EXPECT_EQ(0, r.reserved0);
    EXPECT_EQ(1, r.reserved1);
    EXPECT_EQ(3, r.fitParameter);
    EXPECT_EQ(2, r.samplingMode);
    EXPECT_EQ(-96, r.fourierValue);
    EXPECT_EQ(&finder, r.finder);
    EXPECT_EQ(&mask, r.mask);
    EXPECT_EQ(17, r.value);
    EXPECT_EQ(&limit, r.timeLimit);
    // Refilling a used request must leave nothing behind: the null angle stores 0 over -96, and
    // the null finder replaces the old pointer.
    InitFontRequest(r, 0, 0, 1, nullptr, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(0, r.fourierValue);
    EXPECT_EQ(nullptr, r.finder);
}

TEST(Thresholds, LevelsAndTheIntegerLimit)
{
    // Level 0 gives 0 for both thresholds. The other rows follow 0.50 + 0.05 x (level - 1) for the
    // matrix and 0.90 + 0.01 x level for Fourier, so level 4 gives 0.65 and 0.94.
    struct Case {
        int32_t level;
        double matrix;
        double fourier;
        int32_t matrixLimit;  // the threshold times the scale, truncated
        int32_t fourierLimit;
    } const cases[] = {
        {0, 0.0, 0.0, 0, 0},           {1, 0.50, 0.91, 50000, 91000}, {4, 0.65, 0.94, 65000, 94000},
        {5, 0.70, 0.95, 70000, 95000}, {9, 0.90, 0.99, 90000, 99000}, {10, 0.95, 1.00, 95000, 100000},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.matrix, MatrixThresholdOfLevel(c.level)) << c.level;
        EXPECT_DOUBLE_EQ(c.fourier, FourierThresholdOfLevel(c.level)) << c.level;
        // The cast truncates, so a product a hair below 65000 would become 64999. The double
        // comparisons above tolerate such a rounding error and this one does not, so a rewritten
        // threshold formula can pass there and fail here.
        EXPECT_EQ(c.matrixLimit, static_cast<int32_t>(MatrixThresholdOfLevel(c.level) * kScoreScale)) << c.level;
        EXPECT_EQ(c.fourierLimit, static_cast<int32_t>(FourierThresholdOfLevel(c.level) * kScoreScale)) << c.level;
    }
    EXPECT_EQ(100000.0, kScoreScale);
}

TEST(FontBase, AnswersNeutrally)
{
    BareFont f;
    f.NoOp();
    f.Reset();
    EXPECT_EQ(1, f.LoadFontList("folder", "list.xml", "tag"));
    EXPECT_EQ(1, f.LoadFontFromMemory("x", 1));
    CharCode out[4];
    EXPECT_EQ(0, f.RecognizeRow(out, 4, nullptr, 0, 0));
    EXPECT_EQ(1, f.Decode(nullptr, nullptr));
    EXPECT_EQ(1, f.DecodeRange(nullptr, 0, 1));
    EXPECT_EQ(0, f.MatchRow(nullptr));
    EXPECT_EQ(nullptr, f.GetChosenResult());
    EXPECT_EQ(nullptr, f.GetForwardResult());
    EXPECT_EQ(nullptr, f.GetBackwardResult());
    // Unlike the result and title getters, which answer null, the match log is an empty string.
    ASSERT_NE(nullptr, f.GetMatchLog());
    EXPECT_STREQ("", f.GetMatchLog());
    EXPECT_EQ(nullptr, f.GetFontTitle(0));
    EXPECT_EQ(0, f.GetFontCount());
    EXPECT_EQ(0, f.GetGlyphWidth());
    EXPECT_EQ(0, f.GetGlyphHeight());
    EXPECT_FALSE(f.GetGlyphBit(0, 0, 0));
    EXPECT_EQ(nullptr, f.GetCharQuad(0));
    EXPECT_EQ(0, f.GetFoundCharCount());
    EXPECT_EQ(0, f.RanksByMinimum());
    // Starting from 0 shows that the 5 is written by the call and was not there before.
    uint8_t level = 0;
    f.GetThresholdLevel(level);
    EXPECT_EQ(5, level);
    const uint8_t nine = 9;
    // The base keeps no level: the 9 is dropped and the getter still answers 5. A derived font has
    // to override both the setter and the getter.
    f.SetThresholdLevel(nine);
    f.GetThresholdLevel(level);
    EXPECT_EQ(5, level);
    EXPECT_EQ(0.0, f.GetThreshold());
    EXPECT_EQ(0.0, f.GetScoreScale());
    EXPECT_EQ(0.0, f.GetCharScore(0));
    EXPECT_EQ(0, f.GetCharCount());
    f.SetFontEnabled(0, 1);
    EXPECT_FALSE(f.IsFontEnabled(0));
    // Each switch is turned on first, so the false answers below show that the base ignores the
    // setters and not merely that the switches start off.
    f.EnableForward(1);
    f.EnableBackward(1);
    f.SetUseFormat(1);
    f.EnableRetry(1);
    f.EnableProfiling(1);
    EXPECT_FALSE(f.IsForwardEnabled());
    EXPECT_FALSE(f.IsBackwardEnabled());
    EXPECT_FALSE(f.CanReadForward());
    EXPECT_FALSE(f.CanReadBackward());
    EXPECT_FALSE(f.GetUseFormat());
    EXPECT_FALSE(f.IsRetryEnabled());
    EXPECT_FALSE(f.IsProfilingEnabled());
    EXPECT_FALSE(f.HasLowerCase());
    EXPECT_FALSE(f.GetCharFlag(0));
}

TEST(FontBase, RecognizeCharWritesNothing)
{
    BareFont f;
    // Known values in both buffers make any write visible. The base answers 0 characters with a
    // request as well as with null, and leaves the codes and scores alone.
    CharCode out[3] = {Code('A'), Code('B'), Code('C')};
    int32_t scores[3] = {7, 8, 9};
    OcrFontRequest r;
    EXPECT_EQ(0, f.RecognizeChar(out, scores, 3, Quad{}, &r, 0));
    EXPECT_EQ(0, f.RecognizeChar(out, scores, 3, Quad{}, nullptr, 5));
    EXPECT_EQ('A', out[0].bytes[0]);
    EXPECT_EQ('C', out[2].bytes[0]);
    EXPECT_EQ(9, scores[2]);
}

TEST(CharSetAndMaskBase, AnswerNeutrally)
{
    BareSet s;
    EXPECT_EQ(1, s.SetCount(10));
    s.Clear();
    EXPECT_EQ(1, s.SelectRange(nullptr, 0, 1));
    EXPECT_EQ(1, s.Select(nullptr));
    EXPECT_EQ(1, s.LoadXml("font.xml"));
    EXPECT_EQ(1, s.LoadXmlFromMemory("<a/>", 4));
    s.SetProfiling(1);
    EXPECT_EQ(0, s.GetCount());
    EXPECT_EQ(0.0, s.GetScore(0));
    EXPECT_EQ(0.0, s.GetScoreScale());
    // GetChosen returns the caller's own object, not a copy, and empties it: the 'Z' of length 1
    // comes back with length 0 and a zero byte.
    CharCode c = Code('Z');
    EXPECT_EQ(&c, &s.GetChosen(c, 0));
    EXPECT_EQ(0, c.length);
    EXPECT_EQ(0, c.bytes[0]);
    EXPECT_EQ(nullptr, s.GetMask());
    EXPECT_FALSE(s.IsBackward());

    BareMask m;
    m.Clear();
    m.AddPosition(OcrCharOutline{}, Quad{});
    m.AddEmptyPosition();
    EXPECT_EQ(nullptr, m.GetExcluded(0));
    EXPECT_EQ(nullptr, m.GetExcludedBackward(0));
    EXPECT_EQ(0, m.GetCount());
}

TEST(CandidateTable, Clear)
{
    OcrCandidateTable t;
    // Entries well past index 0 are filled as well, so a Clear that reset just the counters or the
    // first entries would fail.
    t.kept = 3;
    t.positions = 12;
    t.chosen[49] = 255;
    t.code[7] = Code('Q');
    t.score[2][1] = 0.5f;
    t.Clear();
    EXPECT_EQ(0, t.kept);
    EXPECT_EQ(0, t.positions);
    EXPECT_EQ(0, t.chosen[49]);
    EXPECT_EQ(0, t.code[7].length);
    EXPECT_EQ(0, t.code[7].bytes[0]);
}

// A feature with a settable row length and format switch that opens the shared choice steps.
class ScoredFeature : public OcrFeature {
public:
    int32_t GetCharCount() const override { return rowLength; }
    // Without this override the inherited scale of 0 would turn the score statistics into 0, as
    // the bare feature shows further down.
    double GetScoreScale() const override { return kScoreScale; }
    bool GetUseFormat() const override { return useFormat; }
    int32_t Choose(CharCode* out, int32_t capacity, const OcrFormatSet* formats, OcrCharSet& set, int32_t first,
                   int32_t count)
    {
        return ChooseCharacters(out, capacity, formats, set, first, count);
    }

    // The row length that the mean, maximum and minimum run over. Choose takes its own count and
    // works in these tests while this stays 0.
    int32_t rowLength = 0;
    bool useFormat = true;
};

TEST(FeatureBase, ScoreStatistics)
{
    ScoredFeature f;
    f.score[0] = 70000;
    f.score[1] = 90000;
    f.score[2] = 80001;
    f.rowLength = 0;
    EXPECT_DOUBLE_EQ(0.0, f.GetMeanScore());
    EXPECT_DOUBLE_EQ(0.7, f.GetMaxScore());  // score[0] for an empty row
    EXPECT_DOUBLE_EQ(0.7, f.GetMinScore());
    f.rowLength = 3;
    EXPECT_DOUBLE_EQ(0.8, f.GetMeanScore());  // (2 x 240001 + 1) / 6 = 80000
    EXPECT_DOUBLE_EQ(0.9, f.GetMaxScore());
    EXPECT_DOUBLE_EQ(0.7, f.GetMinScore());
    // One position reads as its integer over the scale, 80001 / 100000; position 200 answers 0.
    EXPECT_DOUBLE_EQ(0.80001, f.GetScore(2));
    EXPECT_DOUBLE_EQ(0.0, f.GetScore(200));
    // The base feature's scale is 0: its statistics stay 0.
    BareFeature bare;
    bare.score[0] = 5;
    EXPECT_EQ(0.0, bare.GetScore(0));
    EXPECT_EQ(0.0, bare.GetMaxScore());
    EXPECT_EQ(1, bare.ExtractRow());
    EXPECT_EQ(1, bare.Load("x"));
    EXPECT_EQ(1, bare.LoadFromMemory("x", 1));
    EXPECT_EQ(1, bare.Recognize(0));
    EXPECT_EQ(0, bare.MatchFormats(nullptr, 0, nullptr, 0, 0, 0));
    EXPECT_FALSE(bare.GetUseFormat());
}

TEST(FeatureBase, TitleAndNotesAreBoundedCopies)
{
    BareFeature f;
    // 199 characters is the longest text accepted and 200 is refused as a whole, not cut short.
    const std::string longest(199, 't');
    const std::string tooLong(200, 'u');
    // The length selects a prefix: 7 characters of "HN font 1" give "HN font".
    EXPECT_EQ(0, f.SetTitle("HN font 1", 7));
    EXPECT_STREQ("HN font", f.GetTitle());
    // A length beyond the end of the text is an error, and a refused call keeps the previous
    // title.
    EXPECT_EQ(1, f.SetTitle("abc", 4));  // shorter than n
    EXPECT_STREQ("HN font", f.GetTitle());
    EXPECT_EQ(0, f.SetTitle(longest.c_str(), 199));
    EXPECT_EQ(199u, std::strlen(f.GetTitle()));
    EXPECT_EQ(1, f.SetTitle(tooLong.c_str(), 200));
    EXPECT_EQ(0, f.SetNotes("notes", 5));
    EXPECT_STREQ("notes", f.GetNotes());
    EXPECT_EQ(1, f.SetNotes(tooLong.c_str(), 200));
    EXPECT_STREQ("", f.GetFileName());
}

// A reference set whose positions hold given candidates, best first; SelectRange picks the first
// candidate a format element allows.
class ListedSet : public OcrCharSet {
public:
    struct Candidate {
        char c;
        int32_t score;
    };

    // Returns 0 when each position found a candidate and 1 otherwise. Positions count from first
    // in this set but from 0 in the element, so with first = 1 the element's character 0 is
    // checked against positions[1]. A null element allows the top candidate everywhere.
    int32_t SelectRange(const OcrFormatElement* e, int32_t first, int32_t count) override
    {
        ++selectCalls;
        if (first < 0 || count < 0 || first + count > static_cast<int32_t>(positions.size()))
            return 1;
        if (e != nullptr && e->positions != count)
            return 1;
        for (int32_t p = 0; p < count; ++p) {
            const auto& list = positions[static_cast<size_t>(first + p)];
            int32_t pick = -1;
            for (size_t k = 0; k < list.size() && pick < 0; ++k)
                if (e == nullptr || e->CheckCharAt(list[k].c, p) == 0)
                    pick = static_cast<int32_t>(k);
            // Picks made for earlier positions stay in chosen after this failure, so scores and
            // codes mean something only after a return of 0.
            if (pick < 0)
                return 1;
            chosen[static_cast<size_t>(first + p)] = pick;
        }
        return 0;
    }
    double GetScore(int32_t position) const override
    {
        // Reads the candidate picked by the last selection, so the answer changes with each
        // SelectRange: '0' at 80000 gives 0.8. The position is not checked and must lie within the
        // list.
        const auto& list = positions[static_cast<size_t>(position)];
        return list[static_cast<size_t>(chosen[static_cast<size_t>(position)])].score / kScoreScale;
    }
    double GetScoreScale() const override { return kScoreScale; }
    CharCode& GetChosen(CharCode& out, int32_t position) const override
    {
        out = Code(positions[static_cast<size_t>(position)][static_cast<size_t>(chosen[static_cast<size_t>(position)])].c);
        return out;
    }
    bool IsBackward() const override { return backward; }

    std::vector<std::vector<Candidate>> positions;
    // Starts at 0, the best candidate of each position. The 50 entries are indexed without a
    // check, so a test must not list more than 50 positions.
    std::vector<int32_t> chosen = std::vector<int32_t>(50, 0);
    bool backward = false;
    int32_t selectCalls = 0;
};

// Takes the first byte of each code. A count of 0 gives an empty string, so comparing the text
// also checks how many codes were written.
std::string Text(const CharCode* codes, int32_t n)
{
    std::string s;
    for (int32_t i = 0; i < n; ++i)
        s += codes[i].bytes[0];
    return s;
}

// Uses EXPECT because the ASSERT macros return without a value and so compile only in functions
// returning void.
OcrFormatSet Formats(std::initializer_list<const char*> texts)
{
    OcrFormatSet set;
    for (const char* t : texts)
        EXPECT_EQ(0, set.AddFormat(t, static_cast<int32_t>(std::strlen(t))));
    return set;
}

TEST(FeatureChoice, ByFormat)
{
    ListedSet set;
    // "O0" / "1I" look-alikes: read as digits the smallest score is 80000, as letters 70000.
    set.positions = {{{'O', 90000}, {'0', 80000}}, {{'1', 85000}, {'I', 70000}}, {{'5', 99000}}};
    struct Case {
        const char* name;
        std::vector<const char*> formats;
        int32_t first, count, capacity;
        int32_t written;
        const char* text;
        std::vector<int32_t> scores;  // score[0..2] afterwards
    } const cases[] = {
        {"DigitsWin", {"ll", "dd"}, 0, 2, 51, 2, "01", {80000, 85000, 0}},
        {"LettersAlone", {"ll"}, 0, 2, 51, 2, "OI", {90000, 70000, 0}},
        {"WrongLengthSkipped", {"ddd", "lll"}, 0, 2, 51, 0, "", {0, 0, 0}},
        {"Stretch", {"dd"}, 1, 2, 51, 2, "15", {0, 85000, 99000}},
        {"NoRoomForCodes", {"dd"}, 0, 2, 1, 0, "", {80000, 85000, 0}},
        {"NoElement", {}, 0, 2, 51, 0, "", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        OcrFormatSet formats;
        for (const char* t : c.formats)
            ASSERT_EQ(0, formats.AddFormat(t, static_cast<int32_t>(std::strlen(t))));
        ScoredFeature f;
        // A value that no case expects shows that scores outside the chosen stretch are cleared to
        // 0, even when no element fits.
        f.score[0] = f.score[1] = f.score[2] = 12345;
        CharCode out[51];
        const int32_t n = f.Choose(out, c.capacity, &formats, set, c.first, c.count);
        EXPECT_EQ(c.written, n) << c.name;
        EXPECT_EQ(std::string(c.text), Text(out, n)) << c.name;
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(c.scores[static_cast<size_t>(i)], f.score[i]) << c.name << " " << i;
    }
    // Without a format set nothing is chosen and the scores stay.
    ScoredFeature f;
    f.score[1] = 4;
    CharCode out[51];
    // A null set differs from the empty one in NoElement, which does clear the scores.
    EXPECT_EQ(0, f.Choose(out, 51, nullptr, set, 0, 2));
    EXPECT_EQ(4, f.score[1]);
}

TEST(FeatureChoice, EqualMinimumNeedsABetterAverage)
{
    ListedSet set;
    set.positions = {{{'A', 60000}, {'4', 60000}}, {{'B', 70000}, {'8', 90000}}};
    ScoredFeature f;
    CharCode out[51];
    OcrFormatSet first = Formats({"dd", "ll"});
    EXPECT_EQ("48", Text(out, f.Choose(out, 51, &first, set, 0, 2)));  // (60000, 75000) beats (60000, 65000)
    // With the letters listed first, the digits have to replace a choice already held, so the
    // average decides and not the order.
    OcrFormatSet second = Formats({"ll", "dd"});
    EXPECT_EQ("48", Text(out, f.Choose(out, 51, &second, set, 0, 2)));
    // Equal on both counts: the first element stays.
    ListedSet same;
    same.positions = {{{'A', 60000}, {'4', 60000}}};
    OcrFormatSet both = Formats({"l", "d"});
    EXPECT_EQ("A", Text(out, f.Choose(out, 51, &both, same, 0, 1)));
    // Scores of 0 are never chosen.
    ListedSet zero;
    zero.positions = {{{'A', 0}}};
    OcrFormatSet any = Formats({"l"});
    EXPECT_EQ(0, f.Choose(out, 51, &any, zero, 0, 1));
}

TEST(FeatureChoice, StrictSetMatchesTheMeasuredGaps)
{
    ListedSet set;
    set.positions = {{{'1', 90000}}, {{'2', 90000}}};
    OcrFormatSet formats = Formats({"dd", "d2Dd"});  // the second with a hyphen gap
    formats.strict = true;
    // The pattern comes from the second element itself, so that element is certain to fit the gaps
    // and "dd" is not.
    formats.SetGapPattern(formats.formats[1].gaps);
    ScoredFeature f;
    CharCode out[51];
    EXPECT_EQ(2, f.Choose(out, 51, &formats, set, 0, 2));
    // Only the hyphenated element fits the measured gaps: with it taken away nothing is chosen.
    OcrFormatSet plain = Formats({"dd"});
    plain.strict = true;
    plain.SetGapPattern(formats.formats[1].gaps);
    EXPECT_EQ(0, f.Choose(out, 51, &plain, set, 0, 2));
    // The gap pattern is still set, but without strict it no longer rules out "dd".
    plain.strict = false;
    EXPECT_EQ(2, f.Choose(out, 51, &plain, set, 0, 2));
}

TEST(FeatureChoice, WithoutFormatTakesTheTopCandidates)
{
    ListedSet set;
    set.positions = {{{'O', 90000}, {'0', 80000}}, {{'1', 85000}, {'I', 70000}}};
    OcrFormatSet formats = Formats({"dd"});
    ScoredFeature f;
    // With the format switched off "dd" is ignored; applied, it would have read "01" here.
    f.useFormat = false;
    // Lies beyond the two positions chosen, and must still be cleared.
    f.score[5] = 3;
    CharCode out[51];
    EXPECT_EQ(2, f.Choose(out, 51, &formats, set, 0, 2));
    EXPECT_EQ("O1", Text(out, 2));
    EXPECT_EQ(90000, f.score[0]);
    EXPECT_EQ(85000, f.score[1]);
    EXPECT_EQ(0, f.score[5]);
    EXPECT_EQ(0, f.Choose(out, 51, nullptr, set, 1, 2));  // past the set's positions
}

}  // namespace
