// The expiration finder: tried rows, its row and quad operations, the date record, and the date
// decoding of drawn rows (periods, hyphens) and of a date layout filled in code, read with a
// scripted font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finders/OcrFinderDot.h"
#include "finders/OcrFinderExpiration.h"
#include "geometry/OcrScanLine.h"
#include "text/OcrExpirationSetting.h"
#include "unit/finders/ScriptedDateFont.h"
#include "unit/rows/RowTrackScene.h"

using namespace Velmora::Ocr;
using Velmora::Menu::OcrExpirationSetting;
using vmrtest::DateLine;
using vmrtest::ScriptedDateFont;

namespace {

Quad Box(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return QuadFromCorners({x0 * 32, y0 * 32}, {x1 * 32, y1 * 32});
}

struct FixedFinder : OcrFinder {
    std::vector<Quad> quads;
    int32_t GetCount() const override { return static_cast<int32_t>(quads.size()); }
    Quad GetCharQuad(int32_t i) const override { return quads[static_cast<size_t>(i)]; }
};

OcrDateLayout LayoutOf(const char* codes)
{
    OcrDateLayout layout;
    layout.charCount = static_cast<int32_t>(std::string(codes).size());
    for (int32_t i = 0; i < layout.charCount; ++i)
        layout.chars[i].code = codes[i];
    return layout;
}

OcrCharRow RowOf(int32_t n)
{
    OcrCharRow row;
    for (int32_t i = 0; i < n; ++i)
        row.Append(Box(20 * i, 0, 20 * i + 16, 24));
    return row;
}

}  // namespace

TEST(ExpirationFinder, TriedRowsAndCrossing)
{
    OcrExpirationSetting settings;
    OcrFinderExpiration finder(nullptr, &settings, nullptr, nullptr);
    for (int32_t i = 0; i < 11; ++i)
        finder.RememberRow(Box(10, 10 + 40 * i, 30, 40 + 40 * i), Box(90, 10 + 40 * i, 110, 40 + 40 * i));
    EXPECT_EQ(finder.triedRows.count, 10);
    const Quad& first = finder.triedRows.quads[0];
    EXPECT_EQ(first.corner[0].x, 10 * 32);
    EXPECT_EQ(first.corner[1].x, 110 * 32);
    // A horizontal line through the first row crosses it; one through the eleventh (dropped)
    // crosses nothing; a vertical line through the rows crosses none of their diagonals' sides.
    EXPECT_TRUE(finder.CrossesTriedRow({0, 25 * 32}, {200 * 32, 25 * 32}));
    EXPECT_FALSE(finder.CrossesTriedRow({0, 425 * 32}, {200 * 32, 425 * 32}));
    EXPECT_FALSE(finder.CrossesTriedRow({0, 5 * 32}, {200 * 32, 5 * 32}));
    finder.Reset(Box(0, 0, 200, 500));
    EXPECT_EQ(finder.triedRows.count, 0);
    EXPECT_FALSE(finder.CrossesTriedRow({0, 25 * 32}, {200 * 32, 25 * 32}));
    OcrCharRow empty;
    finder.RememberRow(empty);
    EXPECT_EQ(finder.triedRows.count, 0);
}

TEST(ExpirationFinder, DotPrintModeReadsNoRegion)
{
    OcrExpirationSetting settings;
    OcrFinderDot dot;
    OcrFinderExpiration finder(nullptr, &settings, nullptr, &dot);
    settings.algorithm = 2;
    EXPECT_TRUE(finder.IsDotPrintMode());
    EXPECT_EQ(finder.DecodeRegion(Box(0, 0, 10, 10), nullptr, nullptr), 1);
    settings.algorithm = 1;
    EXPECT_FALSE(finder.IsDotPrintMode());
    OcrFinderExpiration noDot(nullptr, &settings, nullptr, nullptr);
    settings.algorithm = 2;
    EXPECT_FALSE(noDot.IsDotPrintMode());
    EXPECT_TRUE(finder.UsesFormatCharCount());
    EXPECT_EQ(finder.GetCharQuad(0).corner[2].x, 0);  // outside the result: the zero quad
}

TEST(ExpirationFinder, TrimToYearRun)
{
    struct Case {
        const char* codes;
        int32_t status;
        int32_t first, count;  // the row's first remaining box and count
    } const cases[] = {
        {"2012345", 0, 0, 7}, {"201234", 1, 0, 6}, {"x20123y12", 1, 0, 9},
        {"ab20251231x", 0, 2, 8}, {"9920a2025123", 0, 5, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes);
        const OcrDateLayout layout = LayoutOf(c.codes);
        OcrCharRow row = RowOf(layout.charCount);
        EXPECT_EQ(OcrFinderExpiration::TrimToYearRun(layout, row), c.status);
        EXPECT_EQ(row.count, c.count);
        EXPECT_EQ(row.chars[0].corner[0].x, 20 * 32 * c.first);
    }
}

TEST(ExpirationFinder, RemoveHyphenMarks)
{
    OcrCharRow one = RowOf(1);
    OcrFinderExpiration::RemoveHyphenMarks(one);
    EXPECT_EQ(one.count, 1);
    // A flat mark a fifth of a digit's height, centred on the middle of its neighbour's box.
    OcrCharRow row;
    row.Append(Box(0, 0, 16, 24));
    row.Append(Box(22, 10, 34, 14));
    row.Append(Box(40, 0, 56, 24));
    OcrFinderExpiration::RemoveHyphenMarks(row);
    ASSERT_EQ(row.count, 2);
    EXPECT_EQ(row.chars[1].corner[0].x, 40 * 32);
    // A low dot is no hyphen.
    OcrCharRow dotted;
    dotted.Append(Box(0, 0, 16, 24));
    dotted.Append(Box(20, 20, 24, 24));
    dotted.Append(Box(28, 0, 44, 24));
    OcrFinderExpiration::RemoveHyphenMarks(dotted);
    EXPECT_EQ(dotted.count, 3);
}

TEST(ExpirationFinder, QuadHelpers)
{
    FixedFinder f;
    f.quads = {Box(0, 0, 10, 30), Box(20, 0, 30, 29), Box(40, 0, 50, 20)};
    EXPECT_EQ(FirstWideEnoughChar(f, 300), 1);
    f.quads.erase(f.quads.begin() + 1);
    EXPECT_EQ(FirstWideEnoughChar(f, 300), 1);
    f.quads.pop_back();
    EXPECT_EQ(FirstWideEnoughChar(f, 300), -1);

    EXPECT_TRUE(QuadsIntersect(Box(0, 0, 10, 10), Box(5, 5, 20, 20)));
    EXPECT_TRUE(QuadsIntersect(Box(0, 0, 30, 30), Box(5, 5, 10, 10)));
    EXPECT_TRUE(QuadsIntersect(Box(5, -10, 10, 40), Box(0, 0, 30, 30)));  // a cross, no corner inside
    EXPECT_FALSE(QuadsIntersect(Box(0, 0, 10, 10), Box(11, 0, 20, 10)));

    const OcrCharRow row = RowOf(3);
    EXPECT_EQ(RowIndexAtPoint(row, {25 * 32, 5 * 32}), 1);
    EXPECT_EQ(RowIndexAtPoint(row, {18 * 32, 5 * 32}), -1);

    uint8_t source[21];
    uint8_t out[20] = {};
    for (int32_t i = 0; i < 21; ++i)
        source[i] = static_cast<uint8_t>(i + 1);
    EXPECT_EQ(CopyMarkBytes(source, 21, out), 1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(CopyMarkBytes(source, 20, out), 0);
    EXPECT_EQ(out[19], 20);
    EXPECT_EQ(CopyMarkBytes(out, 19, out + 1), 0);  // overlapping
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(out[19], 19);

    FixedFinder many;
    for (int32_t i = 0; i < 60; ++i)
        many.quads.push_back(Box(i, 0, i + 1, 1));
    OcrCharRow copied = RowOf(2);
    CopyFinderCharsToRow(many, copied);
    EXPECT_EQ(copied.count, 50);

    const Quad region = Box(0, 0, 100, 40);
    const Quad inside[3] = {Box(10, 5, 20, 30), Box(40, 5, 50, 30), Box(70, 5, 80, 30)};
    const Quad outside[3] = {Box(10, 5, 20, 30), Box(140, 5, 150, 30), Box(170, 5, 180, 30)};
    EXPECT_TRUE(OcrFinderExpiration::IsMiddleCharInRegion(inside, 3, region));
    EXPECT_FALSE(OcrFinderExpiration::IsMiddleCharInRegion(outside, 3, region));
    EXPECT_FALSE(OcrFinderExpiration::IsMiddleCharInRegion(inside, 0, region));
}

// A reading without a day that stops where two more characters of the row follow (in the
// reading direction) left the day unread; one character after it (a date mark) does not.
TEST(ExpirationFinder, ReadingWithoutDayThatLeavesTheDayUnread)
{
    struct Case {
        uint8_t hasDay;
        uint8_t forward;
        int32_t last;  // row index of the reading's last character; -1 outside the row
        bool unread;
    };
    const Case cases[] = {
        {0, 1, 5, true},  {0, 1, 6, true},  {0, 1, 7, false}, {0, 1, 8, false},
        {0, 0, 3, true},  {0, 0, 2, true},  {0, 0, 1, false}, {0, 0, 0, false},
        {1, 1, 5, false}, {1, 0, 2, false}, {0, 1, -1, false},
    };
    const OcrCharRow row = RowOf(9);
    for (const Case& c : cases) {
        DateRecord date;
        date.hasDay = c.hasDay;
        date.forward = c.forward;
        const Quad last = c.last >= 0 ? row.chars[c.last] : Box(500, 0, 510, 24);
        EXPECT_EQ(LeavesDayUnread(date, row, last), c.unread)
            << "day " << int{c.hasDay} << " forward " << int{c.forward} << " last " << c.last;
    }
}

TEST(ExpirationFinder, DateRecord)
{
    DateRecord r;
    EXPECT_EQ(r.forward, 1);
    EXPECT_EQ(r.hasDay, 1);
    EXPECT_EQ(r.fontIndex, -1);
    EXPECT_EQ(r.separatorKind, 8);
    r.hasDay = 0;
    r.charCount = 5;
    EXPECT_TRUE(r.HasShortMonth());
    r.yearKind = 1;
    EXPECT_FALSE(r.HasShortMonth());
    r.charCount = 3;
    EXPECT_TRUE(r.HasShortMonth());
    r.quads[0] = Box(0, 0, 16, 24);
    r.quads[1] = Box(20, 0, 36, 24);
    r.quads[2] = Box(40, 2, 56, 26);
    Quad b = r.BoundingQuad();
    EXPECT_EQ(b.corner[0].x, 0);
    EXPECT_EQ(b.corner[1].x, 56 * 32);
    EXPECT_EQ(b.corner[2].y, 26 * 32);
    r.forward = 0;
    b = r.BoundingQuad();
    EXPECT_EQ(b.corner[0].x, 40 * 32);
    EXPECT_EQ(b.corner[1].x, 16 * 32);
    DateRecord copy;
    copy.CopyFrom(r);
    EXPECT_EQ(copy.charCount, 3);
    EXPECT_EQ(copy.quads[2].corner[2].y, 26 * 32);
    r.Clear();
    EXPECT_EQ(r.charCount, 0);
    EXPECT_EQ(r.quads[2].corner[2].y, 26 * 32);  // the quads stay
}

namespace {

struct Decoding : ::testing::Test {
    OcrExpirationSetting settings;
    ScriptedDateFont font;
    OcrFinderExpiration finder{&font, &settings, nullptr, nullptr};
    vmrtest::RowScene scene;

    void SetUp() override
    {
        finder.Reset(Box(0, 0, 240, 70));
        scene.ripple = 8;
        OcrSeparatorList& found = finder.separators.search.found;
        found.enables[kSeparatorHyphen] = 1;
    }
    // Ring digits at the lefts (16 x 24 from v = 20) read as the given codes.
    OcrCharRow Digits(const std::vector<double>& lefts, const char* codes)
    {
        OcrCharRow row;
        font.label.clear();
        for (size_t i = 0; i < lefts.size(); ++i) {
            scene.Ring(lefts[i], 20, 16, 24);
            const Quad q = scene.Box(lefts[i], 20, lefts[i] + 16, 44);
            row.Append(q);
            font.label.push_back({q, codes[i], '8', 90000});
        }
        return row;
    }
    std::string Date() const { return finder.dateRecord.dateText; }
};

}  // namespace

// "25.12.31" drawn with period dots: the every-gap pass finds them; the Period switch decides.
TEST_F(Decoding, PeriodDate)
{
    for (bool periodOn : {true, false}) {
        SCOPED_TRACE(periodOn ? "Period on" : "Period off");
        finder.dateRecord.Clear();
        settings.enableSeparatorPeriod = periodOn;
        scene = vmrtest::RowScene{};
        scene.ripple = 8;
        OcrCharRow row = Digits({20, 40, 68, 88, 116, 136}, "251231");
        scene.Bar(60, 40, 64, 44);
        scene.Bar(108, 40, 112, 44);
        auto image = scene.Render(240, 70);
        const int32_t r = finder.DecodeRow(row, nullptr, 0, 0, 1, nullptr);
        if (!periodOn) {
            EXPECT_EQ(r, 1);
            continue;
        }
        ASSERT_EQ(r, 0);
        EXPECT_EQ(Date(), "2025-12-31");
        EXPECT_EQ(finder.dateRecord.separatorKind, kSeparatorPeriod);
        EXPECT_EQ(finder.dateRecord.yearKind, 1);
        EXPECT_EQ(finder.dateRecord.filled, 1);
        EXPECT_STREQ(finder.dateRecord.readText, "251231");
        EXPECT_EQ(finder.inverted, 0);
    }
}

// "31-12-2025" with its hyphens boxed as characters: the full search finds them; the Hyphen
// switch decides. Light print on dark ground reads the same.
TEST_F(Decoding, HyphenDateBothPolarities)
{
    settings.inputFormat = 2;
    for (bool inverted : {false, true}) {
        for (bool hyphenOn : {true, false}) {
            SCOPED_TRACE(std::string(inverted ? "light print" : "dark print") + (hyphenOn ? ", on" : ", off"));
            finder.dateRecord.Clear();
            settings.enableSeparatorHyphen = hyphenOn;
            scene = vmrtest::RowScene{};
            scene.ripple = 8;
            OcrCharRow digits = Digits({20, 40, 76, 96, 132, 152, 172, 192}, "31122025");
            scene.Bar(60, 31, 72, 34);
            scene.Bar(116, 31, 128, 34);
            if (inverted)
                scene.Invert();
            OcrCharRow row;
            for (int32_t i = 0; i < digits.count; ++i) {
                if (i == 2)
                    row.Append(scene.Box(59, 20, 73, 44));
                if (i == 4)
                    row.Append(scene.Box(115, 20, 129, 44));
                row.Append(digits.chars[i]);
            }
            auto image = scene.Render(240, 70);
            const int32_t r = finder.DecodeRow(row, nullptr, inverted ? 1 : 0, 0, 1, nullptr);
            if (!hyphenOn) {
                EXPECT_EQ(r, 1);
                continue;
            }
            ASSERT_EQ(r, 0);
            EXPECT_EQ(Date(), "2025-12-31");
            EXPECT_EQ(finder.dateRecord.separatorKind, kSeparatorHyphen);
            EXPECT_EQ(finder.dateRecord.inverted, inverted ? 1 : 0);
        }
    }
}

// Outside dot-print mode a row of narrow pitch is refused before any pass.
TEST_F(Decoding, NarrowPitchRefused)
{
    OcrCharRow row;
    for (int32_t i = 0; i < 8; ++i)
        row.Append(Box(20 + 4 * i, 20, 36 + 4 * i, 44));
    font.decodeCalls = 0;
    EXPECT_EQ(finder.DecodeRow(row, nullptr, 0, 0, 1, nullptr), 1);
    EXPECT_EQ(font.decodeCalls, 0);
}

// The layout pass over a layout filled in code: date marks and slashes, the kind inside the
// date decides by its switch, date marks refuse the European and American orders.
TEST_F(Decoding, LayoutPass)
{
    struct Case {
        const char* text;
        int32_t kind;
        int32_t y, m, d;  // mark positions (slashes: y and m)
        int32_t order;
        bool switchOn;
        int32_t status;
    } const cases[] = {
        {"2025Y12M31D", kSeparatorCharMark, 4, 7, 10, 1, true, 0},
        {"2025Y12M31D", kSeparatorCharMark, 4, 7, 10, 1, false, 1},
        {"2025/12/31", kSeparatorSlash, 4, 7, -1, 1, true, 0},
        {"2025/12/31", kSeparatorSlash, 4, 7, -1, 1, false, 1},
        {"31D12M2025Y", kSeparatorCharMark, 10, 5, 2, 2, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(c.switchOn ? " on" : " off"));
        finder.dateRecord.Clear();
        settings.inputFormat = c.order;
        settings.enableSeparatorChar = c.kind == kSeparatorCharMark && c.switchOn;
        settings.enableSeparatorSlash = c.kind == kSeparatorSlash && c.switchOn;
        OcrSeparatorList& found = finder.separators.search.found;
        found.enables[kSeparatorSlash] = 1;
        found.enables[6] = 1;
        DateLine line(c.text);
        font.label = line.label;
        OcrCharRow row;
        for (const Quad& q : line.boxes)
            row.Append(q);
        OcrDateLayout& layout = finder.dateLayout;
        layout.ResetHeader();
        layout.kind = c.kind;
        layout.charCount = line.Count();
        if (c.kind == kSeparatorSlash) {
            layout.slashCount = 2;
            layout.slashPos[0] = c.y;
            layout.slashPos[1] = c.m;
        } else {
            layout.yearPos = c.y;
            layout.monthPos = c.m;
            layout.dayPos = c.d;
        }
        layout.forward = true;
        EXPECT_EQ(finder.LayoutPass(nullptr, row, 0, 0, nullptr), c.status);
        if (c.switchOn && c.order == 1) {
            EXPECT_EQ(Date(), "2025-12-31");
            EXPECT_EQ(finder.separators.KindInside(finder.dateRecord.BoundingQuad()), c.kind);
        }
    }
}

// An expired limit ends the decoding before any reading.
TEST_F(Decoding, ExpiredLimit)
{
    OcrCharRow row = Digits({20, 40, 68, 88, 116, 136}, "251231");
    const OcrTimeLimit expired{0.0, 0.0};
    font.decodeCalls = 0;
    EXPECT_EQ(finder.DecodeRow(row, nullptr, 0, 0, 1, &expired), 1);
    EXPECT_EQ(font.decodeCalls, 0);
    EXPECT_EQ(finder.TryYearKinds(nullptr, 0, 0, 0, nullptr, &expired), 1);
    EXPECT_EQ(finder.dateRecord.filled, 0);
}

// In dot-print mode with both directions on, a row that fails is decoded once more as a
// backward-only row; the forward switch is on again afterwards. An accepted forward reading is
// not decoded again.
TEST_F(Decoding, DotPrintRetriesBackwardOnly)
{
    OcrFinderDot dot;
    OcrFinderExpiration dotFinder(&font, &settings, nullptr, &dot);
    dotFinder.Reset(Box(0, 0, 240, 70));
    dotFinder.separators.search.found.enables[kSeparatorHyphen] = 1;
    settings.algorithm = 2;
    OcrCharRow row = Digits({20, 40, 68, 88, 116, 136}, "251231");
    scene.Bar(60, 40, 64, 44);
    scene.Bar(108, 40, 112, 44);
    auto image = scene.Render(240, 70);
    font.decodeCalls = 0;
    ASSERT_EQ(dotFinder.DecodeRow(row, nullptr, 0, 0, 1, nullptr), 0);
    EXPECT_EQ(font.decodeCalls, 1);
    EXPECT_STREQ(dotFinder.dateRecord.dateText, "2025-12-31");

    settings.enableSeparatorPeriod = false;
    font.decodeCalls = 0;
    EXPECT_EQ(dotFinder.DecodeRow(row, nullptr, 0, 0, 1, nullptr), 1);
    EXPECT_EQ(font.decodeCalls, 2);
    EXPECT_TRUE(settings.enableForward);
}

// In dot-print mode the period-first attempt reads a row through its two periods; with the
// Period switch off that reading refuses the row and the separator passes are skipped.
TEST_F(Decoding, PeriodFirstInDotPrint)
{
    OcrFinderDot dot;
    OcrFinderExpiration dotFinder(&font, &settings, nullptr, &dot);
    OcrScanLine periodLine;
    dotFinder.periodFinder.scanLine = &periodLine;
    dotFinder.Reset(Box(0, 0, 240, 70));
    settings.algorithm = 2;
    OcrCharRow row = Digits({20, 40, 68, 88, 116, 136}, "251231");
    scene.Bar(60, 40, 64, 44);
    scene.Bar(108, 40, 112, 44);
    auto image = scene.Render(240, 70);
    ASSERT_EQ(dotFinder.DecodeRow(row, nullptr, 0, 0, 1, nullptr), 0);
    EXPECT_STREQ(dotFinder.dateRecord.dateText, "2025-12-31");
    EXPECT_EQ(dotFinder.periodFinder.count, 2);
    EXPECT_EQ(dotFinder.dateRecord.separatorKind, kSeparatorPeriod);

    settings.enableSeparatorPeriod = false;
    dotFinder.dateRecord.Clear();
    font.decodeCalls = 0;
    EXPECT_EQ(dotFinder.DecodeRow(row, nullptr, 0, 0, 1, nullptr), 1);
    EXPECT_EQ(dotFinder.dateRecord.filled, 0);  // read, refused by the switch: the record as it was
    // Both decodings (the second backward-only) read through the periods only.
    EXPECT_EQ(font.decodeCalls, 2);
}

// The dot-print checks of an accepted date: with TERMCHR 2 every date without day is refused;
// TERMCHR 0 and 1 refuse nothing.
TEST(ExpirationFinder, TerminatorModeRefusesDatesWithoutDay)
{
    OcrExpirationSetting settings;
    OcrFinderExpiration finder(nullptr, &settings, nullptr, nullptr);
    DateRecord& d = finder.dateRecord;
    d.charCount = 6;
    for (int32_t i = 0; i < 6; ++i)
        d.quads[i] = Box(20 * i, 0, 20 * i + 16, 24);
    for (int32_t mode : {0, 1, 2}) {
        settings.terminatorMode = mode;
        d.hasDay = 0;
        EXPECT_EQ(finder.CheckDotPrintDate(), mode == 2 ? 1 : 0) << mode;
        d.hasDay = 1;
        EXPECT_EQ(finder.CheckDotPrintDate(), 0) << mode;
    }
}
