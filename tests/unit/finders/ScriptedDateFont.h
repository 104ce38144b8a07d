// A font whose readings are scripted for the date tests: every box of the finder's row is read
// as the label character whose box holds the box's centre, with a scripted score; the reading can
// be turned (read backward, as a row turned by 180 degrees reads). A second character set titled
// like the separator font reads the same boxes from its own label (date marks, slashes).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "chars/OcrFinder.h"
#include "geometry/Quad.h"
#include "recognition/OcrFont.h"
#include "recognition/OcrFontMatch.h"
#include "rows/OcrExpirationSeparatorState.h"

namespace vmrtest {

struct LabelChar {
    Velmora::Ocr::Quad box;
    char code;        // as the date font reads it
    char separator;   // as the separator set reads it
    int32_t score;    // of the date font's reading
    int32_t separatorScore = 95000;  // of the separator set's reading
};

class ScriptedDateFont : public Velmora::Ocr::OcrFont {
public:
    static constexpr double kScale = 100000.0;

    std::vector<LabelChar> label;
    bool turned = false;          // the date font reads the row backward
    bool withSeparatorSet = false;
    int32_t decodeCalls = 0;
    std::string lastText;

    int32_t Decode(Velmora::Ocr::OcrFormatSet*, const Velmora::Ocr::OcrFontRequest* request) override
    {
        using namespace Velmora::Ocr;
        ++decodeCalls;
        if (request == nullptr || request->finder == nullptr)
            return 1;
        const OcrFinder& finder = *request->finder;
        const int32_t n = finder.GetCount();
        const bool separatorRead = withSeparatorSet && enabled_[1] && !enabled_[0];
        OcrMatchResult read;
        read.count = 0;
        for (int32_t i = 0; i < n && i < OcrMatchResult::kMaxChars; ++i) {
            const Point c = QuadCentre(finder.GetCharQuad(i));
            char code = '?';
            int32_t score = 0;
            for (const LabelChar& l : label)
                if (PointInQuad(l.box, c)) {
                    code = separatorRead ? l.separator : l.code;
                    score = separatorRead ? l.separatorScore : l.score;
                    break;
                }
            read.text[read.count] = code;
            read.charScores[read.count] = score;
            read.charFlags[read.count] = static_cast<uint8_t>(i + 1);
            ++read.count;
        }
        read.text[read.count] = '\0';
        read.fontIndex = separatorRead ? 1 : 0;
        OcrMatchResult reversed = read;
        reversed.forward = 0;
        for (int32_t i = 0; i < read.count; ++i) {
            reversed.text[i] = read.text[read.count - 1 - i];
            reversed.charScores[i] = read.charScores[read.count - 1 - i];
            reversed.charFlags[i] = read.charFlags[read.count - 1 - i];
        }
        forward_ = read;
        backward_ = reversed;
        chosen_ = turned && !separatorRead ? reversed : read;
        lastText = chosen_.text;
        return 0;
    }
    const Velmora::Ocr::OcrMatchResult* GetChosenResult() const override { return &chosen_; }
    const Velmora::Ocr::OcrMatchResult* GetForwardResult() const override { return &forward_; }
    const Velmora::Ocr::OcrMatchResult* GetBackwardResult() const override { return &backward_; }
    void GetThresholdLevel(uint8_t& out) const override { out = level_; }
    void SetThresholdLevel(const uint8_t& level) override { level_ = level; }
    double GetThreshold() const override { return level_ / 10.0; }
    double GetScoreScale() const override { return kScale; }
    void SetUseFormat(uint8_t on) override { useFormat_ = on != 0; }
    bool GetUseFormat() const override { return useFormat_; }
    int32_t GetFontCount() const override { return withSeparatorSet ? 2 : 1; }
    const char* GetFontTitle(int32_t i) const override
    {
        return i == 1 ? Velmora::Ocr::kSeparatorCharSetTitle : "MS-OCRB digits";
    }
    void SetFontEnabled(int32_t i, uint8_t on) override
    {
        if (i >= 0 && i < 2)
            enabled_[i] = on != 0;
    }
    bool IsFontEnabled(int32_t i) const override { return i >= 0 && i < 2 && enabled_[i]; }
    void EnableForward(uint8_t on) override { fwd_ = on != 0; }
    bool IsForwardEnabled() const override { return fwd_; }
    void EnableBackward(uint8_t on) override { bwd_ = on != 0; }
    bool IsBackwardEnabled() const override { return bwd_; }

    uint8_t Level() const { return level_; }

private:
    Velmora::Ocr::OcrMatchResult chosen_, forward_, backward_;
    uint8_t level_ = 5;
    bool useFormat_ = true;
    bool enabled_[2] = {true, true};
    bool fwd_ = true, bwd_ = true;
};

// A printed date laid out as boxes: digits and mark characters ('Y', 'M', 'D', '/', '-') get a
// box 16 x 24 pixels at a pitch of 20; '.' leaves an extra 8 pixels of blank and ' ' an extra
// 16, and both become gap separators. Quads in 1/32 pixel.
struct DateLine {
    std::vector<Velmora::Ocr::Quad> boxes;  // every boxed character, in found order
    std::vector<int32_t> gaps;              // gap positions of '.' and ' ' (characters before)
    std::vector<LabelChar> label;

    explicit DateLine(const std::string& text, int32_t dateScore = 90000)
    {
        int32_t x = 20;
        for (char ch : text) {
            if (ch == '.' || ch == ' ') {
                gaps.push_back(static_cast<int32_t>(boxes.size()));
                x += ch == '.' ? 8 : 16;
                continue;
            }
            const Velmora::Ocr::Quad q = Velmora::Ocr::QuadFromCorners({x * 32, 20 * 32}, {(x + 16) * 32, 44 * 32});
            boxes.push_back(q);
            const bool digit = ch >= '0' && ch <= '9';
            label.push_back({q, digit ? ch : '?', digit ? '8' : ch, dateScore});
            x += 20;
        }
    }
    int32_t Count() const { return static_cast<int32_t>(boxes.size()); }
};

}  // namespace vmrtest
