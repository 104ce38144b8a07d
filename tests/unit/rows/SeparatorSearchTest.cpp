// The separator search on rows drawn in code: periods in every gap and beyond the ends, hyphens
// and underscores in wide gaps and boxed as characters, spaces, slashes and rows without
// separators, in both polarities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rows/OcrSeparatorRecognizer.h"
#include "rows/OcrSeparatorSearch.h"
#include "unit/geometry/TestImage.h"
#include "unit/rows/SeparatorScene.h"

using namespace Velmora::Ocr;
using vmrtest::SeparatorScene;
using vmrtest::TestImage;

namespace {

constexpr int32_t kImageWidth = 600;
constexpr int32_t kImageHeight = 70;

// A row plan: 'd' a character, '.' a low dot, '\'' a raised dot, '-' a hyphen and '_' an
// underscore in the gap before the next character, 'H' a box holding a hyphen, ' ' a wide empty
// gap. Characters stand at a pitch of 40 pixels; a wide gap adds 40 more.
struct Row {
    std::vector<Quad> boxes;
    SeparatorScene scene;

    Row(const std::string& plan, bool inverted, int32_t x0 = 10) : scene(inverted)
    {
        int32_t x = x0;
        for (const char c : plan) {
            switch (c) {
            case 'd':
                boxes.push_back(scene.Char(x));
                x += 40;
                break;
            case 'H':
                boxes.push_back(SeparatorScene::MarkBox(x));
                scene.Hyphen(x + 10, 8);
                x += 40;
                break;
            case '.':
                scene.LowDot(x - 10);
                break;
            case '\'':
                scene.RaisedDot(x - 10);
                break;
            case '-':
                x += 24;
                scene.Hyphen(x - 22);
                break;
            case '_':
                x += 24;
                scene.Underscore(x - 22);
                break;
            case ' ':
                x += 40;
                break;
            default:
                break;
            }
        }
    }
    int32_t n() const { return static_cast<int32_t>(boxes.size()); }
};

std::vector<int32_t> Lengths(const OcrSeparatorSearch& s)
{
    return std::vector<int32_t>(s.groupLengths, s.groupLengths + s.groupCount);
}

std::vector<int32_t> Positions(const OcrSeparatorList& l)
{
    return std::vector<int32_t>(l.position, l.position + l.count);
}

std::vector<int32_t> Kinds(const OcrSeparatorList& l) { return std::vector<int32_t>(l.kind, l.kind + l.count); }

const char* Polarity(bool inverted) { return inverted ? "light on dark" : "dark on light"; }

}  // namespace

TEST(SeparatorSearch, PeriodsInEveryGapAndBeyondTheEnds)
{
    struct Case {
        const char* plan;
        bool ends;
        bool shaped;
        std::vector<int32_t> positions;
        uint8_t forward;
        std::vector<int32_t> lengths;
    };
    const Case cases[] = {
        {"dd.dd.dd", false, false, {2, 4}, 1, {2, 2, 2}},
        {"dd.dd.dd", false, true, {2, 4}, 1, {2, 2, 2}},
        {"dd'dd'dd", false, false, {2, 4}, 0, {2, 2, 2}},  // raised dots fit the turned reading
        {"dd.dd.dd.", true, false, {2, 4, 6}, 1, {2, 2, 2}},
        {"dd.dd.dd.", false, false, {2, 4}, 1, {2, 2, 2}},
    };
    for (const bool inverted : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.plan) + (c.ends ? " ends" : "") + (c.shaped ? " shaped " : " ") +
                         Polarity(inverted));
            Row row(c.plan, inverted);
            TestImage image(kImageWidth, kImageHeight, [&row](int32_t x, int32_t y) { return row.scene.Pixel(x, y); });
            OcrSeparatorRecognizer r;
            r.glyph.inverted = inverted ? 1 : 0;
            OcrSeparatorSearch s;
            ASSERT_EQ(s.SearchAllGaps(r, 1, 3, row.boxes.data(), row.n(), c.ends, c.shaped), 0);
            EXPECT_EQ(Positions(s.found), c.positions);
            EXPECT_EQ(Kinds(s.found), std::vector<int32_t>(c.positions.size(), kSeparatorPeriod));
            EXPECT_EQ(s.found.forward[0], c.forward);
            EXPECT_EQ(s.found.backward[0], 1 - c.forward);
            EXPECT_EQ(Lengths(s), c.lengths);
        }
    }
}

TEST(SeparatorSearch, AllGapsFailsOutsideItsLimitsAndWithoutQuads)
{
    Row row("dddddd", false);
    TestImage image(kImageWidth, kImageHeight, [&row](int32_t x, int32_t y) { return row.scene.Pixel(x, y); });
    OcrSeparatorRecognizer r;
    OcrSeparatorSearch s;
    EXPECT_EQ(s.SearchAllGaps(r, 1, 2, row.boxes.data(), row.n(), false, false), 1);
    EXPECT_EQ(s.SearchAllGaps(r, 0, 2, row.boxes.data(), row.n(), false, false), 0);
    EXPECT_EQ(Lengths(s), (std::vector<int32_t>{6}));

    // No quads: nothing to measure a mean shape over and no end to look beyond.
    OcrSeparatorSearch t;
    EXPECT_EQ(t.SearchAllGaps(r, 0, 2, row.boxes.data(), 0, true, true), 1);
    EXPECT_EQ(t.SearchAllGaps(r, 0, 2, nullptr, 6, true, true), 1);
    EXPECT_EQ(t.found.count, 0);
    EXPECT_EQ(t.groupCount, 0);
}

TEST(SeparatorSearch, HyphensAndUnderscoresOfTheFullSearch)
{
    struct Case {
        const char* name;
        const char* plan;
        uint8_t underscore;
        int32_t factor;
        std::vector<int32_t> positions;
        std::vector<int32_t> kinds;
        std::vector<int32_t> lengths;
    };
    const int32_t h = kSeparatorHyphen, u = kSeparatorUnderscore, sp = kSeparatorSpace;
    const Case cases[] = {
        {"hyphens boxed as characters", "ddHddHdddd", 0, 32, {2, 4}, {h, h}, {2, 2, 4}},
        {"hyphens in wide gaps", "dd-dd-dd", 0, 32, {2, 4}, {h, h}, {2, 2, 2}},
        {"underscores in wide gaps", "dd_dd_dd", 1, 32, {2, 4}, {u, u}, {2, 2, 2}},
        // One hyphen boxed and a wide empty gap: with the voucher finder's factor for a format
        // with spaces the empty gap is a space, and so it is with 32 while the gap is no wider
        // than the one across the hyphen (a separator whose mark went unseen).
        {"hyphen and a space", "ddHdd dddd", 0, 96, {2, 4}, {h, sp}, {2, 2, 4}},
        {"hyphen and an unmarked separator gap", "ddHdd dddd", 0, 32, {2, 4}, {h, sp}, {2, 2, 4}},
        {"unmarked separator gap before the hyphens", "dd ddHddHdd", 0, 32, {2, 4, 6}, {sp, h, h}, {2, 2, 2, 2}},
        // A gap far wider than the one across a mark bounds the mark's run.
        {"hyphen run cut at a wide gap", "ddHdd   dddd", 0, 32, {2}, {h}, {2, 2}},
        {"hyphen run after a wide gap", "dd   ddHddHdd", 0, 32, {2, 4}, {h, h}, {2, 2, 2}},
        // Marks for half the characters or more become separators where they stand.
        {"hyphen boxes in place", "dHdHd", 0, 32, {1, 2}, {h, h}, {1, 1, 1}},
    };
    for (const bool inverted : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + Polarity(inverted));
            Row row(c.plan, inverted);
            TestImage image(kImageWidth, kImageHeight, [&row](int32_t x, int32_t y) { return row.scene.Pixel(x, y); });
            OcrSeparatorRecognizer r;
            r.glyph.inverted = inverted ? 1 : 0;
            OcrSeparatorSearch s;
            s.found.enables[kSeparatorHyphen] = 1;
            s.found.enables[kSeparatorUnderscore] = c.underscore;
            s.found.enables[kSeparatorPeriod] = 0;
            s.gapFactors[0] = s.gapFactors[1] = c.factor;
            s.SetCharacters(row.boxes.data(), row.n());
            ASSERT_EQ(s.Search(r, 1, 5, row.boxes.data(), 0, nullptr, false, false), 0);
            EXPECT_EQ(Positions(s.found), c.positions);
            EXPECT_EQ(Kinds(s.found), c.kinds);
            EXPECT_EQ(Lengths(s), c.lengths);
            if (std::string(c.plan) == "dHdHd") {  // each mark's own box is its region
                EXPECT_EQ(s.found.quad[1].corner[2], row.boxes[3].corner[2]);
                EXPECT_EQ(s.found.backward[1], 1);
                EXPECT_EQ(s.charCount, 3);
            }
        }
    }
}

TEST(SeparatorSearch, MarksBeyondTheEndsAreCodedButDelimitNoGroup)
{
    // A hyphen before the first character, a hyphen or an underscore after the last one.
    struct Case {
        const char* name;
        bool hyphens, underscores;
        std::vector<uint8_t> pattern;
    };
    const Case cases[] = {
        {"hyphens at the ends", true, false, {0x11, 0x40, 0x11, 0x40, 0x11}},
        {"underscores at the ends", false, true, {0x40, 0x40, 0x11, 0x40, 0x21}},
    };
    for (const bool inverted : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + Polarity(inverted));
            Row row("dd-dd", inverted, 70);  // characters at x 70, 110, 174, 214
            row.scene.Hyphen(40, 10);
            if (c.hyphens)
                row.scene.Hyphen(254, 10);
            else
                row.scene.Underscore(254, 10);
            TestImage image(kImageWidth, kImageHeight, [&row](int32_t x, int32_t y) { return row.scene.Pixel(x, y); });
            OcrSeparatorRecognizer r;
            r.glyph.inverted = inverted ? 1 : 0;
            OcrSeparatorSearch s;
            s.found.enables[kSeparatorHyphen] = 1;
            s.found.enables[kSeparatorUnderscore] = 1;
            s.SetCharacters(row.boxes.data(), row.n());
            ASSERT_EQ(s.Search(r, 1, 5, row.boxes.data(), 0, nullptr, c.hyphens, c.underscores), 0);
            EXPECT_EQ(Lengths(s), (std::vector<int32_t>{2, 2}));
            EXPECT_EQ(r.hyphenTest, 1);  // restored from the hyphen enable
            ASSERT_EQ(s.AddGroup(2, kSeparatorHyphen, 0), 0);
            ASSERT_EQ(s.AddGroup(2, kSeparatorHyphen, 0), 0);
            OcrGapPattern out;
            s.GetGroupPattern(out);
            EXPECT_EQ(std::vector<uint8_t>(out.entries, out.entries + out.count), c.pattern);
        }
    }
}

TEST(SeparatorSearch, TheBoxPassClassifiesWithTheMarksAndStopsAtTheMaximum)
{
    Row row("ddHddHdddd", false);
    TestImage image(kImageWidth, kImageHeight, [&row](int32_t x, int32_t y) { return row.scene.Pixel(x, y); });
    // The marks: each box's ink, here the hyphens' own rectangles and the digits' boxes.
    std::vector<Quad> marks = row.boxes;
    marks[2] = SeparatorScene::Box({92, 27, 108, 33});
    marks[5] = SeparatorScene::Box({212, 27, 228, 33});
    OcrSeparatorRecognizer r;
    OcrSeparatorSearch s;
    s.found.enables[kSeparatorHyphen] = 1;
    s.SetCharacters(row.boxes.data(), row.n());
    EXPECT_EQ(s.Search(r, 1, 5, row.boxes.data(), row.n(), marks.data(), false, false), 0);
    EXPECT_EQ(Positions(s.found), (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(Lengths(s), (std::vector<int32_t>{2, 2, 4}));

    // Too few marks: each box is recognised by itself, with the same result. A maximum of one
    // stops the box pass at the first hyphen.
    OcrSeparatorSearch t;
    t.found.enables[kSeparatorHyphen] = 1;
    t.SetCharacters(row.boxes.data(), row.n());
    ASSERT_EQ(t.Search(r, 1, 1, row.boxes.data(), 3, marks.data(), false, false), 0);
    EXPECT_EQ(Positions(t.found), (std::vector<int32_t>{2}));
    EXPECT_EQ(Lengths(t), (std::vector<int32_t>{2, 7}));

    OcrSeparatorSearch u;  // neither hyphens nor underscores enabled
    u.SetCharacters(row.boxes.data(), row.n());
    EXPECT_EQ(u.Search(r, 0, 5, row.boxes.data(), 0, nullptr, false, false), 1);
    Row plain("dddddd", false);  // a row without hyphens never reaches a minimum of one
    TestImage plainImage(kImageWidth, kImageHeight, [&plain](int32_t x, int32_t y) { return plain.scene.Pixel(x, y); });
    OcrSeparatorSearch v;
    v.found.enables[kSeparatorHyphen] = 1;
    v.SetCharacters(plain.boxes.data(), plain.n());
    EXPECT_EQ(v.Search(r, 1, 5, plain.boxes.data(), 0, nullptr, false, false), 1);
}

TEST(SeparatorSearch, SpacesAndRowsWithoutSeparators)
{
    for (const bool inverted : {false, true}) {
        SCOPED_TRACE(Polarity(inverted));
        Row spaced("dd dd dd", inverted);
        Row plain("dddddd", inverted);
        OcrSeparatorSearch s;
        ASSERT_EQ(s.Finish(spaced.boxes.data(), spaced.n(), false), 0);
        EXPECT_EQ(Positions(s.found), (std::vector<int32_t>{2, 4}));
        EXPECT_EQ(Kinds(s.found), (std::vector<int32_t>{kSeparatorSpace, kSeparatorSpace}));
        EXPECT_EQ(Lengths(s), (std::vector<int32_t>{2, 2, 2}));

        ASSERT_EQ(s.Finish(spaced.boxes.data(), spaced.n(), true), 0);  // the first widest gap
        EXPECT_EQ(Positions(s.found), (std::vector<int32_t>{2}));

        ASSERT_EQ(s.Finish(plain.boxes.data(), plain.n(), false), 0);
        EXPECT_EQ(s.found.count, 0);
        EXPECT_EQ(s.found.kind[0], kSeparatorNone);
        EXPECT_EQ(Lengths(s), (std::vector<int32_t>{6}));
        ASSERT_EQ(s.SetGroups(2, 2, 2), 0);  // a date printed without separators
        EXPECT_EQ(s.groups.count, 3);

        s.found.enables[kSeparatorSpace] = 0;
        s.found.enables[5] = 0;  // none
        EXPECT_EQ(s.Finish(plain.boxes.data(), plain.n(), false), 1);
    }
}

TEST(SeparatorSearch, KindSearchTakesWidePitchesAndThePreviousMarks)
{
    // Slashes read as characters: their boxes become slash separators, are removed, and the kind
    // search finds the gaps they leave, taking their kind from the previous list.
    Row row("dddddddd", false);
    OcrSeparatorSearch s;
    s.SetCharacters(row.boxes.data(), row.n());
    s.found.AddSeparator(s.characters[2], 2, kSeparatorSlash, 1, 1);
    s.found.AddSeparator(s.characters[5], 5, kSeparatorSlash, 1, 1);
    s.RemoveSeparatorChars();
    ASSERT_EQ(s.charCount, 6);
    EXPECT_EQ(s.SearchKind(s.characters, s.charCount, kSeparatorSlash, true, false), 0);
    EXPECT_EQ(Positions(s.found), (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(Kinds(s.found), (std::vector<int32_t>{kSeparatorSlash, kSeparatorSlash}));
    EXPECT_EQ(s.previous.count, 2);
    ASSERT_EQ(s.BuildGroups(s.charCount), 0);
    EXPECT_EQ(Lengths(s), (std::vector<int32_t>{2, 2, 2}));

    // Four characters and three previous separators: every gap is taken, without the pitch test;
    // gaps holding no previous mark become spaces.
    Row four("dddd", false);
    OcrSeparatorSearch t;
    t.found.AddSeparator(four.boxes[1], 1, kSeparatorHyphen, 1, 1);
    t.found.AddSeparator(four.boxes[1], 5, kSeparatorHyphen, 1, 1);
    t.found.AddSeparator(four.boxes[1], 6, kSeparatorHyphen, 1, 1);
    EXPECT_EQ(t.SearchKind(four.boxes.data(), 4, kSeparatorHyphen, true, false), 0);
    EXPECT_EQ(Positions(t.found), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Kinds(t.found), (std::vector<int32_t>{kSeparatorSpace, kSeparatorSpace, kSeparatorSpace}));

    // Without keepPrevious an equal pitch finds nothing; the wide-gap requirement drops gaps whose
    // blank is under a third of 1.5 pitches.
    OcrSeparatorSearch u;
    EXPECT_EQ(u.SearchKind(four.boxes.data(), 4, kSeparatorHyphen, false, false), 1);
    EXPECT_EQ(u.found.kind[0], kSeparatorAny);
    Row wide("dd dd", false);
    EXPECT_EQ(u.SearchKind(wide.boxes.data(), 4, kSeparatorHyphen, false, false), 0);
    u.wideGapRequired = 1;  // blank of the wide gap: 60 px less 20 %, against 60 / 3 px
    EXPECT_EQ(u.SearchKind(wide.boxes.data(), 4, kSeparatorHyphen, false, false), 0);
    Row narrow("dddd", false);
    for (int32_t k : {1, 2})  // the last box 100 px wide: its centre 40 px further, its blank 20 px
        narrow.boxes[3].corner[k].x += 32 * 80;
    u.wideGapRequired = 1;
    EXPECT_EQ(u.SearchKind(narrow.boxes.data(), 4, kSeparatorHyphen, false, false), 1);
    u.wideGapRequired = 0;
    EXPECT_EQ(u.SearchKind(narrow.boxes.data(), 4, kSeparatorHyphen, false, false), 0);
}
