// The date marks of Japanese expiration dates: the separator character set found by its title,
// the row read with that set alone (the font's settings restored on every path), the marks at
// 69 % and 71 % of the score scale, the turned reading, and a drawn date read with a matrix font.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "recognition/OcrFont.h"
#include "recognition/OcrFontMatch.h"
#include "recognition/OcrMatrixPatternFont.h"
#include "rows/OcrExpirationSeparatorState.h"
#include "rows/OcrSeparatorRecognizer.h"
#include "rows/OcrSeparatorSearch.h"
#include "unit/recognition/MatrixFontBuilder.h"

using namespace Velmora::Ocr;

namespace {

// A font that records what it was asked: three sets, the second titled as the separator set.
class RecordingFont : public OcrFont {
public:
    int32_t Decode(OcrFormatSet* formats, const OcrFontRequest* request) override
    {
        ++decodes;
        sawFormats = formats != nullptr;
        sawRequest = request;
        sawUseFormat = useFormat;
        sawForward = forward;
        sawBackward = backward;
        sawLevel = level;
        for (int32_t i = 0; i < 3; ++i)
            sawEnabled[i] = enabled[i];
        return decodeStatus;
    }
    const OcrMatchResult* GetForwardResult() const override { return &forwardResult; }
    const OcrMatchResult* GetBackwardResult() const override { return &backwardResult; }
    const char* GetFontTitle(int32_t i) const override { return i >= 0 && i < count ? titles[i] : ""; }
    int32_t GetFontCount() const override { return count; }
    void GetThresholdLevel(uint8_t& out) const override { out = level; }
    void SetThresholdLevel(const uint8_t& l) override { level = l; }
    double GetScoreScale() const override { return scale; }
    void SetFontEnabled(int32_t i, uint8_t on) override
    {
        if (i >= 0 && i < 3)
            enabled[i] = on != 0;
    }
    bool IsFontEnabled(int32_t i) const override { return i >= 0 && i < 3 && enabled[i]; }
    void EnableForward(uint8_t on) override { forward = on != 0; }
    bool IsForwardEnabled() const override { return forward; }
    void EnableBackward(uint8_t on) override { backward = on != 0; }
    bool IsBackwardEnabled() const override { return backward; }
    void SetUseFormat(uint8_t on) override { useFormat = on != 0; }
    bool GetUseFormat() const override { return useFormat; }

    const char* titles[3] = {"Digits", kSeparatorCharSetTitle, "Letters"};
    int32_t count = 3;
    bool enabled[3] = {true, false, true};
    bool useFormat = true, forward = true, backward = false;
    uint8_t level = 4;
    double scale = 100000.0;
    int32_t decodeStatus = 0;
    OcrMatchResult forwardResult, backwardResult;

    int32_t decodes = 0;
    bool sawFormats = true;
    const OcrFontRequest* sawRequest = nullptr;
    bool sawUseFormat = true, sawForward = false, sawBackward = false;
    uint8_t sawLevel = 9;
    bool sawEnabled[3] = {};
};

void SetResult(OcrMatchResult& r, const char* text, const std::vector<int32_t>& scores)
{
    r.Clear();
    r.count = static_cast<int32_t>(std::strlen(text));
    std::memcpy(r.text, text, static_cast<size_t>(r.count));
    for (size_t i = 0; i < scores.size(); ++i)
        r.charScores[i] = scores[i];
}

}  // namespace

TEST(DateMarks, FindsTheSeparatorSetByItsExactTitle)
{
    RecordingFont font;
    int32_t index = -1;
    EXPECT_EQ(FindSeparatorCharSet(font, index), 0);
    EXPECT_EQ(index, 1);

    const char* near[] = {"Separator for Expiration in MS-Gothic", "separator for expiration in ms-gothic.",
                          "Separator for Expiration in MS-Gothic. "};
    for (const char* t : near) {
        font.titles[1] = t;
        EXPECT_EQ(FindSeparatorCharSet(font, index), 1) << t;
        EXPECT_EQ(index, 3);  // the number of sets
    }
}

TEST(DateMarks, SaveReadsWithTheSeparatorSetAloneAndRestoresTheFont)
{
    for (const int32_t status : {0, 1}) {
        SCOPED_TRACE(status);
        RecordingFont font;
        font.decodeStatus = status;
        SetResult(font.forwardResult, "12Y", {90000, 91000, 95000});
        SetResult(font.backwardResult, "Y21", {80000, 81000, 85000});
        font.scale = 1000.0;
        OcrExpirationSeparatorState state;
        state.separatorSetIndex = 1;
        OcrFontRequest request;
        EXPECT_EQ(state.Save(font, &request), status);
        EXPECT_EQ(font.decodes, 1);
        EXPECT_FALSE(font.sawFormats);
        EXPECT_EQ(font.sawRequest, &request);
        EXPECT_FALSE(font.sawUseFormat);
        EXPECT_TRUE(font.sawForward);
        EXPECT_TRUE(font.sawBackward);
        EXPECT_EQ(font.sawLevel, 0);
        EXPECT_FALSE(font.sawEnabled[0]);
        EXPECT_TRUE(font.sawEnabled[1]);
        EXPECT_FALSE(font.sawEnabled[2]);
        // Everything as it was, whatever the decode answered.
        EXPECT_TRUE(font.useFormat);
        EXPECT_TRUE(font.forward);
        EXPECT_FALSE(font.backward);
        EXPECT_EQ(font.level, 4);
        EXPECT_TRUE(font.enabled[0]);
        EXPECT_FALSE(font.enabled[1]);
        EXPECT_TRUE(font.enabled[2]);
        // Both readings and the scale are kept.
        EXPECT_EQ(std::string(state.forwardResult.text), "12Y");
        EXPECT_EQ(std::string(state.backwardResult.text), "Y21");
        EXPECT_EQ(state.forwardResult.charScores[2], 95000);
        EXPECT_EQ(state.scoreScale, 1000.0);
    }
}

TEST(DateMarks, AMarkMatchesAboveSeventyPercentOfTheScale)
{
    OcrExpirationSeparatorState state;
    state.scoreScale = 100000.0;
    SetResult(state.forwardResult, "YMDY", {69000, 71000, 70001, 95000});
    SetResult(state.backwardResult, "DMY", {71000, 50000, 99000});
    // What lies just before the turned reading's scores and codes looks like a good 'D', so that
    // a read before the reading's start would answer true.
    state.backwardResult.minimum = 99000;
    state.backwardResult.charScores[OcrMatchResult::kMaxChars - 1] = 0x44444444;
    struct Case {
        uint8_t backward;
        int32_t i;
        char c;
        bool match;
    };
    const Case cases[] = {
        {0, 0, 'Y', false},  // 69 %
        {0, 1, 'M', true},   // 71 %
        {0, 1, 'D', false},  // another code
        {0, 2, 'D', true},
        {0, 3, 'Y', true},
        {0, 4, 'Y', false},  // past the reading
        {0, -1, 'Y', false},
        {1, 0, 'Y', true},   // the turned reading from its end: box 0 is its last character
        {1, 1, 'M', false},  // 50 %
        {1, 2, 'D', true},
        {1, 3, 'D', false},  // at the count: would read before the reading's start
        {1, 4, 'D', false},
    };
    for (const Case& c : cases) {
        state.backwardPass = c.backward;
        EXPECT_EQ(state.Matches(c.i, c.c), c.match) << "pass " << int(c.backward) << " position " << c.i;
    }
}

TEST(DateMarks, ADrawnDateReadWithTheSeparatorSet)
{
    using vmrtest::GlyphShape;
    // Marks for year, month and day as solid shapes (much ink, unlike the open seven-segment
    // digits): a solid Y, a block with a notch from the top, a block with its right corners cut.
    const GlyphShape year = [](double u, double v) {
        const double d = std::abs(u - 0.5);
        return v < 0.5 ? d > 0.35 - 0.7 * v : d < 0.22;
    };
    const GlyphShape month = [](double u, double v) { return v > 0.6 - std::abs(u - 0.5); };
    const GlyphShape day = [](double u, double v) { return !(u > 0.65 && (v < 0.25 || v > 0.75)); };
    auto shapeOf = [&](char c) -> GlyphShape {
        if (c == 'Y')
            return year;
        if (c == 'M')
            return month;
        if (c == 'D')
            return day;
        return vmrtest::SegmentShapeOf(c);
    };
    vmrtest::MatrixFontBuilder builder;
    const std::string digits = builder.Build("Digits", vmrtest::SegmentChars("0123456789"));
    const std::string marks = builder.Build(kSeparatorCharSetTitle, {{"Y", year}, {"M", month}, {"D", day}});
    ASSERT_FALSE(digits.empty());
    ASSERT_FALSE(marks.empty());
    OcrMatrixPatternFont font;
    ASSERT_EQ(font.LoadFontFromMemory(digits.data(), static_cast<int32_t>(digits.size())), 0);
    ASSERT_EQ(font.LoadFontFromMemory(marks.data(), static_cast<int32_t>(marks.size())), 0);

    OcrExpirationSeparatorState state;
    ASSERT_EQ(FindSeparatorCharSet(font, state.separatorSetIndex), 0);
    EXPECT_EQ(state.separatorSetIndex, 1);

    // No "1": fitted to its ink, its one stroke samples as a solid block, like the day mark.
    const std::string date = "2026Y08M25D";
    struct Case {
        bool turned, inverted;
        int32_t y, m, d;
        std::vector<int32_t> lengths;
    };
    const Case cases[] = {
        {false, false, 4, 7, 10, {4, 2, 2}},
        {false, true, 4, 7, 10, {4, 2, 2}},
        {true, false, 6, 3, 0, {2, 2, 4}},  // image order D52M80Y6202, each glyph turned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.turned ? "turned" : "upright") + (c.inverted ? ", light on dark" : ""));
        const std::string drawn = c.turned ? std::string(date.rbegin(), date.rend()) : date;
        vmrtest::Canvas canvas(700, 120, c.inverted);
        vmrtest::RowFinder finder(canvas.DrawRow(
            drawn, [&](char ch) { return c.turned ? vmrtest::Turned(shapeOf(ch)) : shapeOf(ch); }, 20, 30, 30, 60, 12));
        finder.forward = !c.turned;
        finder.inverted = c.inverted;
        OcrFontRequest request;
        InitFontRequest(request, c.inverted ? 1 : 0, 3, 1, nullptr, &finder, nullptr, 0, nullptr);
        font.SetUseFormat(1);
        ASSERT_EQ(state.Save(font, &request), 0);
        EXPECT_TRUE(font.GetUseFormat());
        EXPECT_TRUE(font.IsFontEnabled(0));
        EXPECT_TRUE(font.IsFontEnabled(1));

        // The first box read as each mark, as the date functions look for them.
        state.backwardPass = c.turned ? 1 : 0;
        int32_t pos[3] = {-1, -1, -1};
        const char codes[3] = {'Y', 'M', 'D'};
        for (int32_t i = 0; i < static_cast<int32_t>(date.size()); ++i)
            for (int32_t k = 0; k < 3; ++k)
                if (pos[k] < 0 && state.Matches(i, codes[k]))
                    pos[k] = i;
        EXPECT_EQ(pos[0], c.y);
        EXPECT_EQ(pos[1], c.m);
        EXPECT_EQ(pos[2], c.d);

        OcrSeparatorSearch search;
        ASSERT_EQ(search.CheckDateLayout(pos[0], pos[1], pos[2], finder.quads.data(), finder.GetCount(), !c.turned),
                  0);
        EXPECT_EQ(std::vector<int32_t>(search.groupLengths, search.groupLengths + search.groupCount), c.lengths);
        EXPECT_EQ(search.found.kind[0], kSeparatorCharMark);
        EXPECT_EQ(search.GetDirectionMode(), c.turned ? 1 : 0);
    }
}
