/*
 * Checks how OcrFourierCharSet loads a font from XML, correlates coefficient vectors, ranks a
 * font's characters against an input set and picks a candidate for a position. Records come from
 * XML or are set by hand; RecognizeAll then fills a table inside the reference set with the best
 * records and their scores, and Select or SelectRange marks one of them by format for GetChosen
 * and GetScore to return. A later ranking overwrites the table it fills, so results must be read
 * before the next run. Loading, ranking and selecting return 0 on success and 1 on failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/File.h"
#include "recognition/OcrFourierCharSet.h"
#include "text/OcrFormatSet.h"

using namespace Velmora;
using namespace Velmora::Ocr;

namespace {

// The defaults make a character that loads, so a case changes just the part it is about. The
// values are raw text rather than numbers, which lets a case write malformed ones.
struct CharSpec {
    std::string ch = "A";
    std::string feature = "1,2,3,4";
    std::string holeCount = "0";
    std::vector<std::string> offsets;
};

std::string CharacterXml(const CharSpec& c)
{
    std::string s = "<Character><Char>" + c.ch + "</Char><Fourier><Connected><Feature>" + c.feature +
                    "</Feature><HoleCount>" + c.holeCount + "</HoleCount>";
    // One Hole element per offset, whatever holeCount says: the two are independent, and a case
    // has to keep them in step itself.
    for (const std::string& o : c.offsets)
        s += "<Hole><Offset>" + o + "</Offset></Hole>";
    return s + "</Connected></Fourier></Character>";
}

std::string FontXml(const std::vector<CharSpec>& chars)
{
    // Title, Date and Notes stand before the characters as siblings, so a load has to pass over
    // them without counting them.
    std::string s = "<?xml version=\"1.0\"?>\r\n<FourierFont>\r\n<Title>T</Title><Date>D</Date><Notes>N</Notes>\r\n";
    for (const CharSpec& c : chars)
        s += CharacterXml(c) + "\r\n";
    return s + "</FourierFont>\r\n";
}

std::string Numbers(int32_t n, double base = 1.0)
{
    std::string s;
    for (int32_t i = 0; i < n; ++i) {
        char buffer[32];
        // With base 1 the list runs 1.000, 1.750, 2.500, 2.500, 3.250 and so on. All are multiples
        // of 0.25, so three decimals write them exactly and nothing is lost in the text.
        std::snprintf(buffer, sizeof buffer, "%s%.3f", i ? "," : "", base + i * 0.5 + (i % 3) * 0.25);
        s += buffer;
    }
    return s;
}

int32_t Load(OcrFourierCharSet& set, const std::string& text)
{
    return set.LoadXmlFromMemory(text.data(), static_cast<int32_t>(text.size()));
}

// Fills a record directly, past the loader and its bounds, so v must fit the coefficient array.
// Entries after v.size() keep their old values, and the text is not set.
void SetVector(OcrFourierChar& r, const std::vector<float>& v, int32_t holes = 0)
{
    r.coefficientCount = static_cast<int32_t>(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        r.coefficients[i] = v[i];
    r.holeCount = holes;
}

}  // namespace

TEST(FourierCharSet, ParsesNumberLists)
{
    struct Case {
        const char* text;
        std::vector<double> numbers;
    };
    // An item that is empty or no number still takes a place, as 0, so the numbers after it keep
    // their index. A comma at the end adds no item, but one at the start does: "1," gives one
    // number and ",1" gives two. Text after a valid number is dropped, as in "2.5abc".
    const Case cases[] = {
        {"1.5,,2", {1.5, 0.0, 2.0}},
        {"3", {3.0}},
        {"", {}},
        {"   ", {}},
        {" 4 , -5e1,x,7", {4.0, -50.0, 0.0, 7.0}},
        {"1,", {1.0}},
        {"1, ", {1.0}},
        {",1", {0.0, 1.0}},
        {"2.5abc,+3", {2.5, 3.0}},
        {"\t.5\r\n,\n-0.25", {0.5, -0.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double out[8] = {};
        const int32_t n = OcrFourierCharSet::ParseDoubleList(out, 8, c.text, static_cast<int32_t>(std::string(c.text).size()));
        ASSERT_EQ(n, static_cast<int32_t>(c.numbers.size()));
        for (int32_t i = 0; i < n; ++i)
            EXPECT_EQ(out[i], c.numbers[i]);
    }
    // The count goes on past the room given; only the room is written.
    double two[2] = {};
    // Returning 3 for a room of 2 lets a caller tell a list that is too long from one that just
    // fits.
    EXPECT_EQ(OcrFourierCharSet::ParseDoubleList(two, 2, "1,2,3", 5), 3);
    EXPECT_EQ(two[1], 2.0);
    // The length bounds the text.
    EXPECT_EQ(OcrFourierCharSet::ParseDoubleList(two, 2, "7,8", 1), 1);
}

TEST(FourierCharSet, Correlation)
{
    const float u[] = {1.0f, 2.0f, 4.0f, 8.0f};
    const float neg[] = {-1.0f, -2.0f, -4.0f, -8.0f};
    const float scaled[] = {10.0f, 20.0f, 40.0f, 80.0f};
    const float flat[] = {3.0f, 3.0f, 3.0f, 3.0f};
    const float v[] = {1.0f, 2.0f, 4.0f, 1.0f};
    EXPECT_DOUBLE_EQ(OcrFourierCharSet::Correlation(u, u, 4), 1.0);
    EXPECT_DOUBLE_EQ(OcrFourierCharSet::Correlation(u, neg, 4), -1.0);
    EXPECT_DOUBLE_EQ(OcrFourierCharSet::Correlation(u, scaled, 4), 1.0);
    // A flat vector has no deviation from its mean, so the quotient would be 0 / 0; the result is
    // exactly 0 instead. The next line expects the same for a length of 0.
    EXPECT_EQ(OcrFourierCharSet::Correlation(u, flat, 4), 0.0);
    EXPECT_EQ(OcrFourierCharSet::Correlation(u, v, 0), 0.0);
    // Over its first n entries only: the first three of u and v are equal.
    EXPECT_DOUBLE_EQ(OcrFourierCharSet::Correlation(u, v, 3), 1.0);
    // Means 3.75 and 2: num = 2.75 + 0 + 0.5 - 4.25, sums of squares 28.75 and 6.
    EXPECT_NEAR(OcrFourierCharSet::Correlation(u, v, 4), -1.0 / std::sqrt(28.75 * 6.0), 1e-12);
}

// The ranking: same hole count and no more coefficients than the input's, else 0; the best three
// kept best first, equal scores in the order the sort and the reversal give.
TEST(FourierCharSet, RanksCandidates)
{
    auto ref = std::make_unique<OcrFourierCharSet>();
    auto in = std::make_unique<OcrFourierCharSet>();
    const std::vector<float> shape = {1, 5, 2, 8, 3, 9, 4};
    ASSERT_EQ(ref->SetCount(5), 0);
    const char texts[] = "ABCDE";
    for (int32_t c = 0; c < 5; ++c)
        ref->records[c].text[0] = texts[c];
    SetVector(ref->records[0], shape);                            // equal: 1.0
    SetVector(ref->records[1], shape);                            // equal: 1.0
    SetVector(ref->records[2], {1, 5, 2, 8, 3, 9, 1});            // close
    SetVector(ref->records[3], shape, 1);                         // another hole count: 0
    // A correlation runs over the reference's count, here 8, while the input has only 7
    // coefficients set; the eighth would compare against a value that was never given.
    SetVector(ref->records[4], {1, 5, 2, 8, 3, 9, 4, 7});         // more coefficients: 0
    ASSERT_EQ(in->SetCount(1), 0);
    SetVector(in->records[0], shape);

    // The reference set comes first and receives the result; the input set is only compared.
    ASSERT_EQ(OcrFourierCharSet::RecognizeAll(*ref, *in), 0);
    const OcrCandidateTable& t = ref->tables[0];
    // Recomputes a score as the table holds it: the correlation times 100000, cut to an integer.
    // For example 0.987659 becomes 98765 and is stored as 0.98765. Comparing with this instead of
    // 1.0 also covers a correlation that rounding leaves just under 1.
    const auto scoreOf = [&](int32_t c) {
        const OcrFourierChar& r = ref->records[c];
        return static_cast<int32_t>(
            OcrFourierCharSet::Correlation(in->records[0].coefficients, r.coefficients, r.coefficientCount) * 100000.0);
    };
    EXPECT_EQ(t.kept, 3);
    EXPECT_EQ(t.positions, 1);
    // Keys (a, a, c, 0, 0) leave the sort as records 3 4 2 1 0; reversed: 0 1 2.
    EXPECT_EQ(t.candidate[0][0], 0);
    EXPECT_EQ(t.candidate[0][1], 1);
    EXPECT_EQ(t.candidate[0][2], 2);
    EXPECT_EQ(t.score[0][0], static_cast<float>(scoreOf(0) / 100000.0));
    EXPECT_EQ(t.score[0][2], static_cast<float>(scoreOf(2) / 100000.0));
    // Makes sure record 2 really scores lower; were it cut to the same integer, the order checked
    // above would be one among equals.
    EXPECT_LT(scoreOf(2), scoreOf(0));

    // Three references (a, a, c): the sort leaves 2 0 1, reversed the equal pair comes out 1, 0.
    ref->count = 3;
    // Ranks again into the same table, so the reference t shows the new row. Records 3 and 4 keep
    // their data and are only hidden by the smaller count, which is why setting it back to 5 is
    // enough below.
    ASSERT_EQ(OcrFourierCharSet::RecognizeAll(*ref, *in), 0);
    EXPECT_EQ(t.candidate[0][0], 1);
    EXPECT_EQ(t.candidate[0][1], 0);
    EXPECT_EQ(t.candidate[0][2], 2);
    ref->count = 5;

    // An input with one hole meets only record 3.
    in->records[0].holeCount = 1;
    ASSERT_EQ(OcrFourierCharSet::RecognizeAll(*ref, *in), 0);
    EXPECT_EQ(t.candidate[0][0], 3);
    EXPECT_EQ(t.score[0][0], static_cast<float>(scoreOf(3) / 100000.0));
    // A record that scores 0 can still fill a place in the row, so being kept does not by itself
    // mean a match.
    EXPECT_EQ(t.score[0][1], 0.0f);

    // Empty sets fail.
    auto empty = std::make_unique<OcrFourierCharSet>();
    EXPECT_EQ(OcrFourierCharSet::RecognizeAll(*ref, *empty), 0);  // no position to rank
    // The same empty input passes in RecognizeAll, which has no position to visit, but asking for
    // position 0 directly fails. A reference set without records fails as well.
    EXPECT_EQ(OcrFourierCharSet::RankCandidates(*ref, ref->tables[0], *empty, 0), 1);
    EXPECT_EQ(OcrFourierCharSet::RankCandidates(*empty, empty->tables[0], *in, 0), 1);
}

// The row's scores are those of Correlation to the last bit, whatever the vectors.
TEST(FourierCharSet, RankingScoresAreTheCorrelations)
{
    // The seed is fixed so that a failing run can be repeated with the same vectors.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> value(-3.0e6f, 3.0e6f);
    auto ref = std::make_unique<OcrFourierCharSet>();
    auto in = std::make_unique<OcrFourierCharSet>();
    ASSERT_EQ(ref->SetCount(50), 0);
    ASSERT_EQ(in->SetCount(12), 0);
    for (int32_t c = 0; c < 50; ++c) {
        // Every seventh record has 40 coefficients against the input's 60, so the ranking must
        // take the length, and with it the means, from each reference and not once for the whole
        // row.
        std::vector<float> v(c % 7 == 0 ? 40 : 60);
        for (float& x : v)
            x = value(random);
        SetVector(ref->records[c], v);
    }
    for (int32_t i = 0; i < 12; ++i) {
        std::vector<float> v(60);
        for (float& x : v)
            x = value(random);
        SetVector(in->records[i], v);
    }
    ASSERT_EQ(OcrFourierCharSet::RecognizeAll(*ref, *in), 0);
    for (int32_t i = 0; i < 12; ++i) {
        // Holds the expected integer score of each reference, indexed by record number, so a
        // candidate from the table looks up its own entry.
        std::vector<int32_t> best;
        for (int32_t c = 0; c < 50; ++c) {
            const OcrFourierChar& r = ref->records[c];
            best.push_back(static_cast<int32_t>(
                OcrFourierCharSet::Correlation(in->records[i].coefficients, r.coefficients, r.coefficientCount) * 100000.0));
        }
        for (int32_t t = 0; t < 3; ++t) {
            const int32_t c = ref->tables[0].candidate[i][t];
            EXPECT_EQ(ref->tables[0].score[i][t], static_cast<float>(best[c] / 100000.0));
            // The condition on t lets this loop run for the first place only: that one must be the
            // maximum. Places two and three are checked only for carrying their own record's
            // score, not for being the next best.
            for (int32_t other = 0; other < 50 && t == 0; ++other) {
                EXPECT_LE(best[other], best[c]);
            }
        }
    }
}

// Read backward, position i compares the input's mirrored character n - 1 - i, into the
// 180-degree table.
TEST(FourierCharSet, BackwardReadsTheMirroredCharacter)
{
    auto ref = std::make_unique<OcrFourierCharSet>();
    auto in = std::make_unique<OcrFourierCharSet>();
    ASSERT_EQ(ref->SetCount(3), 0);
    ASSERT_EQ(in->SetCount(3), 0);
    // Each shape correlates as 1 with itself and as -1/3 with the others: the mean is 0.25, the
    // numerator 0 - 4 * 0.0625 = -0.25 and each sum of squares 0.75. The best candidate therefore
    // names the character compared.
    const std::vector<std::vector<float>> shapes = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    for (int32_t c = 0; c < 3; ++c) {
        SetVector(ref->records[c], shapes[c]);
        SetVector(in->records[c], shapes[c]);
    }
    // The direction is read from the reference set, not the input. With three characters,
    // positions 0, 1 and 2 must find records 2, 1 and 0; the middle one would be the same in
    // either direction.
    ref->backward = 1;
    ASSERT_EQ(OcrFourierCharSet::RecognizeAll(*ref, *in), 0);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(ref->tables[1].candidate[i][0], 2 - i);
    EXPECT_EQ(ref->tables[0].positions, 0);  // the forward table is untouched
}

// Choosing candidates: the first kept one the format element allows; the codes are one byte.
TEST(FourierCharSet, SelectsCandidatesByFormat)
{
    auto set = std::make_unique<OcrFourierCharSet>();
    // The load supplies only the characters. The candidate table below is written by hand, so the
    // scores and their order are fixed and do not depend on a ranking.
    ASSERT_EQ(Load(*set, FontXml({{"AB", "1", "0", {}}, {"8", "1", "0", {}}, {"B", "1", "0", {}}})), 0);
    OcrCandidateTable& t = set->tables[0];
    t.kept = 3;
    t.positions = 2;
    for (int32_t q = 0; q < 2; ++q) {
        t.candidate[q][0] = 0;
        t.candidate[q][1] = 1;
        t.candidate[q][2] = 2;
        t.score[q][0] = 0.9f;
        t.score[q][1] = 0.8f;
        t.score[q][2] = 0.7f;
    }
    OcrFormatSet formats;
    ASSERT_EQ(formats.AddFormat("ld", 2), 0);
    ASSERT_EQ(formats.AddFormat("dd", 2), 0);
    ASSERT_EQ(formats.AddFormat("ddd", 3), 0);

    CharCode code;
    // Without a format each candidate is allowed, so the best one is chosen.
    ASSERT_EQ(set->Select(nullptr), 0);
    set->GetChosen(code, 0);
    EXPECT_EQ(code.length, 1);  // "AB" takes part with its first byte
    EXPECT_EQ(code.bytes[0], 'A');
    EXPECT_EQ(code.bytes[1], '\0');

    // Position 0 accepts 'A' at once. Position 1 wants a digit, passes over 'A' and takes
    // candidate 1, the '8', so its score is that candidate's 0.8 and not the row's best.
    ASSERT_EQ(set->Select(&formats.formats[0]), 0);
    EXPECT_EQ(t.chosen[0], 0);
    EXPECT_EQ(t.chosen[1], 1);
    EXPECT_FLOAT_EQ(static_cast<float>(set->GetScore(1)), 0.8f);
    EXPECT_EQ(set->GetChosen(code, 1).bytes[0], '8');

    // The last two arguments are a first position and a number of positions. This choice replaces
    // the 'A' that position 0 held from the call before.
    ASSERT_EQ(set->SelectRange(&formats.formats[1], 0, 2), 0);
    EXPECT_EQ(set->GetChosen(code, 0).bytes[0], '8');
    // An element of another length fails after choosing; a position with no allowed candidate
    // fails and keeps no choice.
    EXPECT_EQ(set->SelectRange(&formats.formats[2], 0, 2), 1);
    OcrFormatSet symbols;
    ASSERT_EQ(symbols.AddFormat("2F", 2), 0);
    EXPECT_EQ(set->SelectRange(&symbols.formats[0], 1, 1), 1);
    // 255 marks a position without a choice. It held candidate 1 until now, so a failed selection
    // clears the old choice instead of leaving it in place.
    EXPECT_EQ(t.chosen[1], 255);
    EXPECT_FLOAT_EQ(static_cast<float>(set->GetScore(1)), 0.9f);  // candidate 0 when none is chosen
    // With nothing kept there is no candidate to take, so even a null format fails.
    t.kept = 0;
    EXPECT_EQ(set->SelectRange(nullptr, 0, 1), 1);
}

TEST(FourierCharSet, LoadsFontFiles)
{
    auto set = std::make_unique<OcrFourierCharSet>();
    const std::string font = FontXml({{"A", "1.5,,2", "0", {}},
                                      {"8", Numbers(60), "2", {"0.25,-0.5", " 1e-3 , 4"}},
                                      {"B", "3", "x1", {}}});
    ASSERT_EQ(Load(*set, font), 0);
    ASSERT_EQ(set->GetCount(), 3);
    const OcrFourierChar& a = set->records[0];
    EXPECT_STREQ(a.text, "A");
    EXPECT_EQ(a.length, 1);
    ASSERT_EQ(a.coefficientCount, 3);
    // The empty item is stored as 0, which keeps the 2 at index 2 instead of moving it up to index
    // 1.
    EXPECT_EQ(a.coefficients[1], 0.0f);
    EXPECT_EQ(a.coefficients[2], 2.0f);
    const OcrFourierChar& eight = set->records[1];
    EXPECT_EQ(eight.coefficientCount, 60);
    EXPECT_EQ(eight.holeCount, 2);
    EXPECT_EQ(eight.holeOffsets[0][1], -0.5f);
    EXPECT_EQ(eight.holeOffsets[1][0], 1e-3f);
    EXPECT_EQ(set->records[2].holeCount, 0);  // "x1" is no number

    // The same from a file, CR LF lines and all.
    {
        // The inner block ends the File's lifetime before LoadXml opens the same path.
        Platform::File f("fcs_font.xml", Platform::File::Mode::Write);
        ASSERT_TRUE(f.Write(font.data(), static_cast<int64_t>(font.size())));
    }
    auto fromFile = std::make_unique<OcrFourierCharSet>();
    ASSERT_EQ(fromFile->LoadXml("fcs_font.xml"), 0);
    EXPECT_EQ(fromFile->GetCount(), 3);
    // Index 59 is the last coefficient of the longest list, so a list cut short on the way through
    // the file would show here.
    EXPECT_EQ(fromFile->records[1].coefficients[59], set->records[1].coefficients[59]);
    EXPECT_EQ(fromFile->LoadXml("fcs_missing.xml"), 1);

    // A root without characters is an empty font.
    ASSERT_EQ(Load(*set, FontXml({})), 0);
    // The set held three characters before this load, so the count of 0 also shows that a load
    // replaces the earlier font and does not add to it.
    EXPECT_EQ(set->GetCount(), 0);
}

// Font files are outside input: each bound refuses the load.
TEST(FourierCharSet, RefusesFontsBeyondTheBounds)
{
    std::vector<CharSpec> fifty(50);
    std::vector<CharSpec> fiftyOne(51);
    struct Case {
        const char* what;
        std::string text;
        int32_t status;
    };
    const auto one = [](CharSpec c) { return FontXml({c}); };
    // Where a limit exists, the largest accepted size stands beside the first refused one, such as
    // 60 and 61 coefficients. 1e39 is finite as a double but beyond a float's range of about
    // 3.4e38, so a check made before narrowing would miss it. The 80000 spaces follow a complete
    // root and leave the XML well-formed, so it is the size that refuses that text.
    const std::vector<Case> cases = {
        {"50 characters", FontXml(fifty), 0},
        {"51 characters", FontXml(fiftyOne), 1},
        {"60 coefficients", one({"A", Numbers(60), "0", {}}), 0},
        {"61 coefficients", one({"A", Numbers(61), "0", {}}), 1},
        {"3 holes", one({"A", "1,2", "3", {"1,2", "3,4", "5,6"}}), 0},
        {"4 holes", one({"A", "1,2", "4", {"1,2", "3,4", "5,6", "7,8"}}), 1},
        {"a coefficient nan", one({"A", "1,nan,2", "0", {}}), 1},
        {"a coefficient inf", one({"A", "1,-inf", "0", {}}), 1},
        {"a coefficient beyond a float", one({"A", "1,1e39", "0", {}}), 1},
        {"an offset of one number", one({"A", "1,2", "1", {"0.5"}}), 1},
        {"an offset of three numbers", one({"A", "1,2", "1", {"0.5,1,2"}}), 1},
        {"Char of 2 bytes", one({"AB", "1,2", "0", {}}), 0},
        {"Char of 3 bytes", one({"ABC", "1,2", "0", {}}), 1},
        {"no Char", "<F><Character><Fourier><Connected><Feature>1</Feature><HoleCount>0</HoleCount></Connected></Fourier></Character></F>", 1},
        {"no Fourier", "<F><Character><Char>A</Char></Character></F>", 1},
        {"no Connected", "<F><Character><Char>A</Char><Fourier/></Character></F>", 1},
        {"no Feature", "<F><Character><Char>A</Char><Fourier><Connected><HoleCount>0</HoleCount></Connected></Fourier></Character></F>", 1},
        {"no HoleCount", "<F><Character><Char>A</Char><Fourier><Connected><Feature>1</Feature></Connected></Fourier></Character></F>", 1},
        {"a Hole without Offset", "<F><Character><Char>A</Char><Fourier><Connected><Feature>1</Feature><HoleCount>1</HoleCount><Hole/></Connected></Fourier></Character></F>", 1},
        {"not well-formed", "<F><Character>", 1},
        {"no root", "", 1},
        {"80000 bytes", FontXml({}) + std::string(80000, ' '), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new set for each case, so the records examined below hold nothing from an earlier
        // load.
        auto set = std::make_unique<OcrFourierCharSet>();
        EXPECT_EQ(Load(*set, c.text), c.status);
        // Walks the whole record array, not just the loaded count, and does so after refused loads
        // too: even then no record may claim more than 60 coefficients. Values must be finite only
        // where the load succeeded, since a refused one may stop with a bad value already stored.
        for (const OcrFourierChar& r : set->records) {
            EXPECT_LE(r.coefficientCount, 60);
            for (int32_t i = 0; i < 60; ++i)
                ASSERT_TRUE(std::isfinite(r.coefficients[i]) || c.status == 1);
        }
    }
}
