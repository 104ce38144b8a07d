// A font with a scripted row text: reading a stretch answers that part of the text (turned when
// the script reads backward) and, with formats, the set's own match, as the real matcher does.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "chars/OcrFinder.h"
#include "recognition/OcrFont.h"
#include "recognition/OcrFontMatch.h"
#include "text/OcrFormatSet.h"

namespace vmrtest {

// Script fixes the row's text, direction and score. DecodeRange then cuts a stretch out of it into
// the one result that GetChosenResult hands out by address, so the next reading overwrites what a
// caller still points at. Decode is the same reading over the whole row. The setters only record
// what the code under test passed, and change no reading.
class ScriptedVoucherFont : public Velmora::Ocr::OcrFont {
public:
    ScriptedVoucherFont() = default;

    // The text of the whole row in the order found; forward 0 makes every reading backward.
    void Script(const std::string& text, uint8_t forwardFlag = 1, int32_t score = 90000)
    {
        rowText = text;
        forward = forwardFlag;
        rankScore = score;
        result.Clear();
    }

    int32_t DecodeRange(Velmora::Ocr::OcrFormatSet* formats, int32_t first, int32_t n) override
    {
        ++rangeCalls;
        // Refused before the result is touched, so the previous reading stays in place.
        if (first < 0 || n < 1 || first + n > static_cast<int32_t>(rowText.size()) || n > 50)
            return 1;
        std::string piece = rowText.substr(static_cast<size_t>(first), static_cast<size_t>(n));
        // Turned after the cut, since first counts in found order: of "12345678" the first four
        // read backward give "4321", not "8765".
        if (forward == 0)
            piece.assign(piece.rbegin(), piece.rend());
        result.Clear();
        result.forward = forward;
        result.fontIndex = 0;
        result.score = rankScore;
        result.minimum = rankScore;
        std::memcpy(result.text, piece.data(), piece.size());
        result.count = n;
        for (int32_t i = 0; i < n; ++i)
            result.charFlags[i] = static_cast<uint8_t>(i + 1);
        // Tested after the result is filled, so a failed reading still leaves its text and score
        // to look at; a failed format match does the same.
        if (failAll)
            return 1;
        if (formats != nullptr && formats->count > 0 && useFormats)
            return formats->Match(result.text, n, forward == 0);
        return 0;
    }
    int32_t Decode(Velmora::Ocr::OcrFormatSet* formats, const Velmora::Ocr::OcrFontRequest* request) override
    {
        ++decodeCalls;
        int32_t n = static_cast<int32_t>(rowText.size());
        if (request != nullptr && request->finder != nullptr)
            n = request->finder->GetCount();
        // A finder with more boxes than the script has characters fails in DecodeRange. With
        // decodeFails set, rangeCalls and the result do not change.
        return decodeFails ? 1 : DecodeRange(formats, 0, n);
    }
    const Velmora::Ocr::OcrMatchResult* GetChosenResult() const override { return &result; }
    const char* GetFontTitle(int32_t) const override { return title; }
    void SetCharCheck(const Velmora::Ocr::OcrCharCheck* checks, int32_t count) override
    {
        // A null or empty list changes only checkCount; lastCheck keeps the earlier check.
        if (checks != nullptr && count > 0)
            lastCheck = checks[0];
        checkCount = count;
    }
    void SetUseFormat(uint8_t on) override { useFormat = on; }
    void EnableForward(uint8_t on) override { forwardEnabled = on; }
    void EnableBackward(uint8_t on) override { backwardEnabled = on; }
    void EnableRetry(uint8_t on) override { retry = on; }

    std::string rowText;
    uint8_t forward = 1;
    int32_t rankScore = 90000;
    // Set by the test to switch format matching in DecodeRange; SetUseFormat writes useFormat
    // instead and has no effect here.
    bool useFormats = true;
    bool failAll = false;
    bool decodeFails = false;
    const char* title = "Test font";
    Velmora::Ocr::OcrMatchResult result;
    Velmora::Ocr::OcrCharCheck lastCheck;
    int32_t checkCount = -1;
    int32_t rangeCalls = 0;
    int32_t decodeCalls = 0;
    // Neither 0 nor 1, so a test can tell a setter that was not called.
    uint8_t useFormat = 9;
    uint8_t forwardEnabled = 9;
    uint8_t backwardEnabled = 9;
    uint8_t retry = 9;
};

}  // namespace vmrtest
