// Date separators and group patterns: field orders, the group-pattern window, the month cut,
// the expected groups of unseparated dates, the date marks and slashes read by the separator
// font, the separator searches on drawn rows, and the date layout record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chars/OcrCharRow.h"
#include "finders/OcrDateLayout.h"
#include "finders/OcrExpirationSeparators.h"
#include "rows/OcrSeparatorRecognizer.h"
#include "unit/finders/ScriptedDateFont.h"
#include "unit/recognition/MatrixFontBuilder.h"
#include "unit/rows/RowTrackScene.h"

using namespace Velmora::Ocr;
using vmrtest::DateLine;
using vmrtest::LabelChar;
using vmrtest::ScriptedDateFont;

namespace {

struct Context {
    OcrSeparatorRecognizer recogniser;
    OcrExpirationSeparators separators;

    Context()
    {
        separators.recognizer = &recogniser;
        for (int32_t k = 0; k < OcrSeparatorList::kEnableCount; ++k)
            separators.search.found.enables[k] = 1;
    }
    OcrSeparatorSearch& Search() { return separators.search; }

    // Characters of the given group lengths at a pitch of 20 pixels, groups grouped.
    void Groups(const std::vector<int32_t>& lengths, int32_t kind)
    {
        std::vector<Quad> quads;
        int32_t x = 10;
        for (int32_t l : lengths) {
            for (int32_t i = 0; i < l; ++i, x += 20)
                quads.push_back(QuadFromCorners({x * 32, 0}, {(x + 16) * 32, 24 * 32}));
            x += 10;
        }
        OcrSeparatorSearch& s = Search();
        s.Reset();
        s.SetCharacters(quads.data(), static_cast<int32_t>(quads.size()));
        int32_t p = 0;
        for (size_t g = 0; g + 1 < lengths.size(); ++g) {
            p += lengths[g];
            s.found.AddSeparator(OcrSeparatorRecognizer::InnerGapQuad(quads[p - 1], quads[p]), p, kind, 1, 0);
        }
        ASSERT_EQ(s.BuildGroups(s.charCount), 0);
        recogniser.foundKind = kind;
    }
    std::vector<int32_t> Output() const
    {
        const auto& g = separators.search.groups;
        return std::vector<int32_t>(g.lengths, g.lengths + g.count);
    }
    // Index of output quad j among the characters.
    int32_t OutputIndex(int32_t j) const
    {
        const OcrSeparatorSearch& s = separators.search;
        for (int32_t i = 0; i < s.charCount; ++i)
            if (s.characters[i].corner[0].x == s.groups.quads[j].corner[0].x)
                return i;
        return -1;
    }
};

}  // namespace

TEST(DateGroups, FieldOrders)
{
    struct Case {
        int32_t order;
        bool noDay, noYear, reverse;
        DateFieldOrder want;
    } const cases[] = {
        {1, false, false, false, {0, 1, 2}}, {0, false, true, false, {-1, 0, 1}},
        {1, true, false, false, {0, 1, -1}}, {2, false, false, false, {2, 1, 0}},
        {2, false, true, false, {-1, 1, 0}}, {2, true, false, false, {1, 0, -1}},
        {3, false, false, false, {2, 0, 1}}, {3, false, true, false, {-1, 0, 1}},
        {3, true, false, false, {1, 0, -1}}, {1, false, false, true, {2, 1, 0}},
        {2, false, false, true, {0, 1, 2}},  {3, false, false, true, {0, 2, 1}},
        {1, true, false, true, {1, 0, -1}},  {4, false, false, false, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        const DateFieldOrder o = GetFieldOrder(c.order, c.noDay, c.noYear, c.reverse);
        EXPECT_EQ(o.year, c.want.year) << c.order << c.noDay << c.noYear << c.reverse;
        EXPECT_EQ(o.month, c.want.month) << c.order << c.noDay << c.noYear << c.reverse;
        EXPECT_EQ(o.day, c.want.day) << c.order << c.noDay << c.noYear << c.reverse;
    }
}

// The window over the groups: 4, 2, 2 fits at once; 1, 4, 2, 2 fits the second window and the
// date starts after the first group's character.
TEST(DateGroups, GroupPatternWindow)
{
    Context c;
    c.Groups({4, 2, 2}, kSeparatorSlash);
    ASSERT_EQ(CheckExpirationLayout(c.separators, 0, false, false), 0);
    EXPECT_EQ(c.Output(), (std::vector<int32_t>{4, 2, 2}));
    EXPECT_EQ(c.OutputIndex(0), 0);

    c.Groups({1, 4, 2, 2}, kSeparatorSlash);
    ASSERT_EQ(CheckExpirationLayout(c.separators, 0, false, false), 0);
    EXPECT_EQ(c.Output(), (std::vector<int32_t>{4, 2, 2}));
    EXPECT_EQ(c.OutputIndex(0), 1);
    EXPECT_EQ(c.OutputIndex(7), 8);

    // Day-month-year read backward: the window's first group is the year.
    c.separators.inputOrder = 2;
    c.Groups({4, 2, 2}, kSeparatorHyphen);
    EXPECT_EQ(CheckExpirationLayout(c.separators, 0, true, false), 0);
    EXPECT_EQ(CheckExpirationLayout(c.separators, 0, false, false), 1);
    // A kind that is switched off, and the kinds that never make a date.
    c.Search().found.enables[kSeparatorHyphen] = 0;
    EXPECT_EQ(CheckExpirationLayout(c.separators, 0, true, false), 1);
    for (int32_t kind : {kSeparatorUnderscore, kSeparatorComma, kSeparatorAny}) {
        c.recogniser.foundKind = kind;
        EXPECT_EQ(CheckExpirationLayout(c.separators, 0, true, false), 1) << kind;
    }
}

// Every build starts from empty output groups: a second check (the next year kind, or the
// second window try after a failed first) never appends to what the first built.
TEST(DateGroups, EveryBuildStartsFromEmptyGroups)
{
    for (int32_t kind : {kSeparatorSlash, kSeparatorHyphen, kSeparatorSpace}) {
        SCOPED_TRACE(kind);
        Context c;
        c.Groups({4, 2, 2}, kind);
        ASSERT_EQ(CheckExpirationLayout(c.separators, 0, false, false), 0);
        ASSERT_EQ(CheckExpirationLayout(c.separators, 0, false, false), 0);
        EXPECT_EQ(c.Output(), (std::vector<int32_t>{4, 2, 2}));
        EXPECT_EQ(c.Search().groups.total, 8);
        for (int32_t j = 0; j < 8; ++j)
            EXPECT_EQ(c.OutputIndex(j), j);
        // A four-digit reading of a date with a two-digit year fails, the two-digit one holds
        // and takes the first characters.
        c.Groups({2, 2, 2}, kind);
        EXPECT_EQ(CheckExpirationLayout(c.separators, 0, false, false), 1);
        ASSERT_EQ(CheckExpirationLayout(c.separators, 1, false, false), 0);
        EXPECT_EQ(c.Output(), (std::vector<int32_t>{2, 2, 2}));
        EXPECT_EQ(c.OutputIndex(0), 0);
    }
}

// Separated fields: one separator is a date without day (or without year) only with the short
// forms; a four-digit year in the first group may follow other characters.
TEST(DateGroups, SeparatedFields)
{
    Context c;
    c.Groups({6, 2, 2}, kSeparatorPeriod);
    ASSERT_EQ(CheckExpirationLayout(c.separators, 0, false, false), 0);
    EXPECT_EQ(c.Output(), (std::vector<int32_t>{4, 2, 2}));
    EXPECT_EQ(c.OutputIndex(0), 2);

    c.Groups({4, 2}, kSeparatorPeriod);
    ASSERT_EQ(CheckExpirationLayout(c.separators, 0, false, false), 0);
    EXPECT_EQ(c.Output(), (std::vector<int32_t>{4, 2}));
    c.Groups({2, 2}, kSeparatorPeriod);
    EXPECT_EQ(CheckExpirationLayout(c.separators, 1, false, false), 1);
    ASSERT_EQ(CheckExpirationLayout(c.separators, 1, false, true), 0);
    EXPECT_EQ(c.Output(), (std::vector<int32_t>{2, 2}));
    // No year: month and day.
    ASSERT_EQ(CheckExpirationLayout(c.separators, 2, false, true), 0);
    EXPECT_EQ(c.Output(), (std::vector<int32_t>{2, 2}));

    // Dots fitting both directions give no reading direction.
    c.Groups({4, 2, 2}, kSeparatorPeriod);
    c.Search().found.backward[0] = 1;
    EXPECT_EQ(CheckExpirationLayout(c.separators, 0, false, false), 1);
}

// A three-character month of a date without day is cut after its second character only when
// the third stands relatively far off (100 x d01 < 120 x d12).
TEST(DateGroups, MonthCutByPitch)
{
    for (int32_t third : {16, 17}) {
        Context c;
        const Quad q[3] = {QuadFromCorners({0, 0}, {16 * 32, 24 * 32}),
                           QuadFromCorners({20 * 32, 0}, {36 * 32, 24 * 32}),
                           QuadFromCorners({(20 + third) * 32, 0}, {(36 + third) * 32, 24 * 32})};
        c.Search().Reset();
        c.Search().SetCharacters(q, 3);
        c.Search().groupCount = 1;
        c.Search().groupLengths[0] = 3;
        EXPECT_EQ(MonthWidth(c.Search(), 0, 0, true), third == 17 ? 2 : 0) << third;
        EXPECT_EQ(MonthWidth(c.Search(), 0, 0, false), 2);
    }
}

// Rows without separators take the expected lengths; with spaces off nothing else is tried.
TEST(DateGroups, UnseparatedDates)
{
    Context c;
    c.Groups({8}, kSeparatorNone);
    ASSERT_EQ(CheckExpirationLayout(c.separators, 0, false, false), 0);
    EXPECT_EQ(c.Output(), (std::vector<int32_t>{4, 2, 2}));
    c.separators.inputOrder = 2;
    ASSERT_EQ(CheckExpirationLayout(c.separators, 0, false, false), 0);
    EXPECT_EQ(c.Output(), (std::vector<int32_t>{2, 2, 4}));
    ASSERT_EQ(CheckExpirationLayout(c.separators, 0, true, false), 0);
    EXPECT_EQ(c.Output(), (std::vector<int32_t>{4, 2, 2}));

    c.separators.inputOrder = 1;
    c.Groups({4, 2, 2}, kSeparatorSpace);
    c.Search().found.enables[kSeparatorSpace] = 0;
    EXPECT_EQ(CheckExpirationLayout(c.separators, 0, false, false), 1);
    c.Search().found.enables[kSeparatorSpace] = 1;
    EXPECT_EQ(CheckExpirationLayout(c.separators, 0, false, false), 0);
}

// A four-character month group of a year-month date is not cut when its third character stands
// a separator's step off (within a quarter of the step across the found period): that is a day
// behind a separator whose mark went unseen.
TEST(DateGroups, MonthNotCutAtAnUnseenSeparator)
{
    struct Case {
        int32_t step;  // from the month's second character to the next
        int32_t width;
    } const cases[] = {{20, 2}, {30, 0}, {24, 0}, {45, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.step);
        Context c;
        std::vector<Quad> q;
        int32_t x = 10;
        const int32_t steps[7] = {20, 20, 20, 30, 20, k.step, 20};  // year | month, the period after 4
        q.push_back(QuadFromCorners({x * 32, 0}, {(x + 16) * 32, 24 * 32}));
        for (const int32_t d : steps) {
            x += d;
            q.push_back(QuadFromCorners({x * 32, 0}, {(x + 16) * 32, 24 * 32}));
        }
        OcrSeparatorSearch& s = c.Search();
        s.Reset();
        s.SetCharacters(q.data(), static_cast<int32_t>(q.size()));
        s.found.AddSeparator(OcrSeparatorRecognizer::InnerGapQuad(q[3], q[4]), 4, kSeparatorPeriod, 1, 0);
        ASSERT_EQ(s.BuildGroups(s.charCount), 0);
        EXPECT_EQ(MonthWidth(s, 1, 4, true), k.width);
        EXPECT_EQ(MonthWidth(s, 1, 4, false), 2);
    }
}

// The separator font reads date marks (kind 7) or slashes (kind 1), for rows of 6 to 20.
TEST(DateGroups, SeparatorFontMarksAndSlashes)
{
    ScriptedDateFont font;
    font.withSeparatorSet = true;
    struct Case {
        const char* text;
        int32_t kind;  // -1 refused
        std::vector<int32_t> groups;
    } const cases[] = {
        {"2025Y12M31D", kSeparatorCharMark, {4, 2, 2}},
        {"2025/12/31", kSeparatorSlash, {4, 2, 2}},
        {"12/31", -1, {}},
        {"2025123", -1, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        Context c;
        DateLine line(k.text);
        font.label = line.label;
        OcrFontRequest request;
        // The font reads through a finder that serves the line's boxes.
        struct LineFinder : OcrFinder {
            const std::vector<Quad>* boxes = nullptr;
            int32_t GetCount() const override { return static_cast<int32_t>(boxes->size()); }
            Quad GetCharQuad(int32_t i) const override { return (*boxes)[static_cast<size_t>(i)]; }
        } finder;
        finder.boxes = &line.boxes;
        request.finder = &finder;
        int32_t kind = -5;
        const int32_t r =
            FindExpirationSeparators(c.separators, 2, &font, &request, &kind, line.Count(), line.boxes.data());
        if (k.kind < 0) {
            EXPECT_EQ(r, 1);
            continue;
        }
        ASSERT_EQ(r, 0);
        EXPECT_EQ(kind, k.kind);
        EXPECT_EQ(c.recogniser.foundKind, k.kind);
        EXPECT_EQ(std::vector<int32_t>(c.Search().groupLengths, c.Search().groupLengths + c.Search().groupCount),
                  k.groups);
        // The font's settings are as before the reading.
        EXPECT_TRUE(font.IsFontEnabled(0));
        EXPECT_TRUE(font.GetUseFormat());
        ASSERT_EQ(CheckExpirationLayout(c.separators, 0, false, false), 0);
        EXPECT_EQ(c.Output(), (std::vector<int32_t>{4, 2, 2}));
    }
    // Without the separator set mode 2 fails.
    font.withSeparatorSet = false;
    Context c;
    DateLine line("2025Y12M31D");
    EXPECT_EQ(FindExpirationSeparators(c.separators, 2, &font, nullptr, nullptr, line.Count(), line.boxes.data()), 1);
}

// The separator set holds no digits, so a digit's best mark may pass the mark threshold: a box
// read as '/' is a slash only when the font's other sets do not read it clearly better (dot-print
// digits read as '/' at 70 to 75 %, a dot-print slash reads a little better as a '7').
TEST(DateGroups, SlashesMustReadAboutAsWellAsTheDigits)
{
    ScriptedDateFont font;
    font.withSeparatorSet = true;
    struct Case {
        const char* name;
        int32_t digitAsSlash;  // the separator set's score of '/' for the digits 3 and 1 (0: no '/')
        int32_t slashAsDigit;  // the other sets' score of the slash boxes
        int32_t slashScore;    // the separator set's score of the slash boxes
        std::vector<int32_t> groups;
    } const cases[] = {
        {"solid print", 0, 60000, 95000, {4, 2, 2}},
        {"digits read as weak slashes", 74000, 60000, 95000, {4, 2, 2}},
        {"a dot-print slash reads better as a 7", 74000, 90000, 86000, {4, 2, 2}},
        {"no slash at all", 74000, 90000, 60000, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Context c;
        DateLine line("2035/12/31");
        for (LabelChar& l : line.label) {
            if (l.separator == '/') {
                l.score = k.slashAsDigit;
                l.separatorScore = k.slashScore;
            } else if (k.digitAsSlash > 0 && (l.code == '3' || l.code == '1')) {
                l.separator = '/';
                l.separatorScore = k.digitAsSlash;
            }
        }
        font.label = line.label;
        struct LineFinder : OcrFinder {
            const std::vector<Quad>* boxes = nullptr;
            int32_t GetCount() const override { return static_cast<int32_t>(boxes->size()); }
            Quad GetCharQuad(int32_t i) const override { return (*boxes)[static_cast<size_t>(i)]; }
        } finder;
        finder.boxes = &line.boxes;
        OcrFontRequest request;
        request.finder = &finder;
        int32_t kind = -5;
        const int32_t r =
            FindExpirationSeparators(c.separators, 2, &font, &request, &kind, line.Count(), line.boxes.data());
        if (k.groups.empty()) {
            EXPECT_EQ(r, 1);
            continue;
        }
        ASSERT_EQ(r, 0);
        EXPECT_EQ(kind, kSeparatorSlash);
        EXPECT_EQ(std::vector<int32_t>(c.Search().groupLengths, c.Search().groupLengths + c.Search().groupCount),
                  k.groups);
        EXPECT_TRUE(font.IsFontEnabled(0));
        EXPECT_TRUE(font.IsFontEnabled(1));
    }
}

// The final space search (mode 1) records the space kind; an unknown mode fails.
TEST(DateGroups, SpaceSearchAndModes)
{
    Context c;
    DateLine line("2025 12 31");
    c.recogniser.foundKind = kSeparatorHyphen;
    ASSERT_EQ(FindExpirationSeparators(c.separators, 1, nullptr, nullptr, nullptr, line.Count(), line.boxes.data()), 0);
    EXPECT_EQ(c.recogniser.foundKind, kSeparatorSpace);
    EXPECT_EQ(std::vector<int32_t>(c.Search().groupLengths, c.Search().groupLengths + c.Search().groupCount),
              (std::vector<int32_t>{4, 2, 2}));
    EXPECT_EQ(FindExpirationSeparators(c.separators, 4, nullptr, nullptr, nullptr, line.Count(), line.boxes.data()), 1);
}

namespace {

// Drawn dates: ring digits 16 x 24 pixels from v = 20, hyphens as bars across the middle, and
// period dots on the baseline.
struct DrawnDate {
    vmrtest::RowScene scene;
    std::vector<Quad> boxes;

    DrawnDate(const std::vector<double>& lefts, const std::vector<double>& hyphens, const std::vector<double>& dots)
    {
        scene.ripple = 8;
        for (double u : lefts) {
            scene.Ring(u, 20, 16, 24);
            boxes.push_back(scene.Box(u, 20, u + 16, 44));
        }
        for (double u : hyphens)
            scene.Bar(u, 31, u + 12, 34);
        for (double u : dots)
            scene.Bar(u, 40, u + 4, 44);
    }
};

}  // namespace

// After the period search and the full search, which record no kind themselves, the layout check
// judges by the first found separator's kind, whatever the recogniser named before or last: a
// hyphen date after a row of periods is read with the space kind off, a period date after a
// hyphen row with the hyphen kind off.
TEST(DateGroups, SearchedKindIsTheFirstFoundSeparator)
{
    {
        SCOPED_TRACE("hyphens, full search");
        DrawnDate d({20, 40, 72, 92, 124, 144, 164, 184}, {58, 110}, {});
        auto image = d.scene.Render(230, 70);
        Context c;
        c.separators.inputOrder = 2;
        c.Search().found.enables[kSeparatorSpace] = 0;
        c.recogniser.foundKind = kSeparatorPeriod;  // left by the row before
        ASSERT_EQ(FindExpirationSeparators(c.separators, 3, nullptr, nullptr, nullptr, 8, d.boxes.data()), 0);
        ASSERT_GE(c.Search().found.count, 1);
        EXPECT_EQ(c.Search().found.kind[0], kSeparatorHyphen);
        EXPECT_EQ(c.recogniser.foundKind, kSeparatorHyphen);
        EXPECT_EQ(std::vector<int32_t>(c.Search().groupLengths, c.Search().groupLengths + c.Search().groupCount),
                  (std::vector<int32_t>{2, 2, 4}));
        ASSERT_EQ(CheckExpirationLayout(c.separators, 0, false, false), 0);
        EXPECT_EQ(c.Output(), (std::vector<int32_t>{2, 2, 4}));
    }
    {
        SCOPED_TRACE("hyphens boxed as characters, full search");
        DrawnDate d({20, 40, 76, 96, 132, 152, 172, 192}, {60, 116}, {});
        const Quad h1 = d.scene.Box(59, 20, 73, 44);
        const Quad h2 = d.scene.Box(115, 20, 129, 44);
        std::vector<Quad> boxes = d.boxes;
        boxes.insert(boxes.begin() + 4, h2);
        boxes.insert(boxes.begin() + 2, h1);
        auto image = d.scene.Render(230, 70);
        Context c;
        c.separators.inputOrder = 2;
        c.Search().found.enables[kSeparatorSpace] = 0;
        c.recogniser.foundKind = kSeparatorPeriod;
        ASSERT_EQ(FindExpirationSeparators(c.separators, 3, nullptr, nullptr, nullptr, 10, boxes.data()), 0);
        ASSERT_GE(c.Search().found.count, 1);
        EXPECT_EQ(c.Search().found.kind[0], kSeparatorHyphen);
        EXPECT_EQ(c.recogniser.foundKind, kSeparatorHyphen);
        EXPECT_EQ(std::vector<int32_t>(c.Search().groupLengths, c.Search().groupLengths + c.Search().groupCount),
                  (std::vector<int32_t>{2, 2, 4}));
        ASSERT_EQ(CheckExpirationLayout(c.separators, 0, false, false), 0);
        EXPECT_EQ(c.Output(), (std::vector<int32_t>{2, 2, 4}));
    }
    {
        SCOPED_TRACE("segment digits, hyphens boxed as characters");
        vmrtest::Canvas canvas(600, 130);
        std::vector<Quad> boxes;
        int32_t x = 20;
        const std::string groups[3] = {"31", "12", "2025"};
        for (int32_t g = 0; g < 3; ++g) {
            for (const Quad& q : canvas.DrawRow(groups[g], vmrtest::SegmentShapeOf, x, 30, 30, 60, 12))
                boxes.push_back(q);
            x += static_cast<int32_t>(groups[g].size()) * 42;
            if (g < 2) {
                canvas.Draw(vmrtest::FullShape(), x + 2, 57, 20, 6);
                boxes.push_back(vmrtest::Canvas::BoxQuad(x + 2, 30, 20, 60, 4));
                x += 30;
            }
        }
        Context c;
        c.separators.inputOrder = 2;
        c.Search().found.enables[kSeparatorSpace] = 0;
        c.recogniser.foundKind = kSeparatorPeriod;
        ASSERT_EQ(FindExpirationSeparators(c.separators, 3, nullptr, nullptr, nullptr,
                                           static_cast<int32_t>(boxes.size()), boxes.data()), 0);
        ASSERT_GE(c.Search().found.count, 1);
        EXPECT_EQ(c.Search().found.kind[0], kSeparatorHyphen);
        EXPECT_EQ(c.recogniser.foundKind, kSeparatorHyphen);
        EXPECT_EQ(CheckExpirationLayout(c.separators, 0, false, false), 0);
        EXPECT_EQ(c.Output(), (std::vector<int32_t>{2, 2, 4}));
    }
    {
        SCOPED_TRACE("periods, every gap");
        DrawnDate d({20, 40, 68, 88, 116, 136}, {}, {60, 108});
        auto image = d.scene.Render(200, 70);
        Context c;
        c.recogniser.foundKind = kSeparatorHyphen;
        c.Search().found.enables[kSeparatorHyphen] = 0;
        ASSERT_EQ(FindExpirationSeparators(c.separators, 0, nullptr, nullptr, nullptr, 6, d.boxes.data()), 0);
        EXPECT_EQ(c.recogniser.foundKind, kSeparatorPeriod);
        ASSERT_EQ(CheckExpirationLayout(c.separators, 1, false, false), 0);
        EXPECT_EQ(c.Output(), (std::vector<int32_t>{2, 2, 2}));
    }
}

// The layout record: cleared, and every analysis ends without a layout.
TEST(DateGroups, LayoutRecordAnalysis)
{
    OcrDateLayout layout;
    EXPECT_EQ(layout.kind, 8);
    EXPECT_TRUE(layout.forward);
    EXPECT_FALSE(layout.noYear);
    EXPECT_EQ(layout.yearPos, 0);

    ScriptedDateFont font;
    OcrCharRow row;
    for (int32_t i = 0; i < 12; ++i)
        row.Append(QuadFromCorners({i * 640, 0}, {i * 640 + 512, 768}));
    EXPECT_EQ(layout.Analyse(row, &font, nullptr, 0, false, true), 1);
    EXPECT_EQ(layout.charCount, 12);
    EXPECT_EQ(layout.kind, 8);
    EXPECT_EQ(layout.yearPos, -1);
    EXPECT_EQ(layout.monthPos, -1);
    EXPECT_EQ(layout.dayPos, -1);
    EXPECT_EQ(layout.timePos, -1);
    EXPECT_FALSE(layout.forward);
    EXPECT_TRUE(layout.noYear);
    for (int32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(layout.chars[i].matches, 0);
        EXPECT_EQ(layout.chars[i].code, 0);
    }
    EXPECT_EQ(layout.Analyse(row, nullptr, nullptr, 0, true, false), 1);
    EXPECT_EQ(layout.charCount, 0);
    const OcrTimeLimit expired{0.0, 0.0};
    EXPECT_EQ(layout.Analyse(row, &font, &expired, 0, true, false), 1);
    EXPECT_EQ(layout.charCount, 0);
    OcrCharRow empty;
    EXPECT_EQ(layout.Analyse(empty, &font, nullptr, 0, true, false), 1);
    EXPECT_EQ(layout.charCount, 0);

    // Without a layout no characters are extracted; a layout filled in code gives its
    // characters from the shift on, at most 20.
    Quad out[OcrDateLayout::kMaxDateChars];
    EXPECT_EQ(layout.ExtractChars(out, row, nullptr), 0);
    layout.kind = kSeparatorCharMark;
    layout.charCount = 12;
    layout.shift = 1;
    EXPECT_EQ(layout.ExtractChars(out, row, nullptr), 11);
    EXPECT_EQ(out[0].corner[0].x, row.chars[1].corner[0].x);
    EXPECT_EQ(layout.ExtractChars(out, row, &expired), 0);
}
