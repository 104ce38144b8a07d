// A font scripted by the test: every decode answers a set status with a set result, and marks the
// formats that the result's text fits so that a decoder's format steps see a matched format.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "recognition/OcrFont.h"
#include "recognition/OcrFontMatch.h"
#include "text/OcrFormatSet.h"

namespace vmrtest {

// The scripted result stays the same from one decode to the next until SetResult() replaces it. Of
// the switches only useFormat changes what Decode() does; the others are just stored for the test
// to look at.
class ScriptedFont : public Velmora::Ocr::OcrFont {
public:
    // The text has to be shorter than result.text: the copy stops at the buffer's size less one,
    // while count takes the full length.
    void SetResult(const std::string& text, bool forward = true, int32_t fontIndex = 0)
    {
        result.Clear();
        std::strncpy(result.text, text.c_str(), sizeof result.text - 1);
        result.count = static_cast<int32_t>(text.size());
        result.forward = forward ? 1 : 0;
        result.fontIndex = fontIndex;
    }

    int32_t LoadFontList(const char*, const char*, const char*) override { return loadStatus; }
    int32_t Decode(Velmora::Ocr::OcrFormatSet* formats, const Velmora::Ocr::OcrFontRequest* request) override
    {
        ++decodes;
        // Copied, so the test can inspect the request after the call; a null request leaves the
        // previous copy in place.
        if (request != nullptr)
            lastRequest = *request;
        // Match flags appear only with useFormat on, and the last argument is true for a result
        // read backward. The outcome of the match does not affect the returned status.
        if (formats != nullptr && useFormat)
            formats->Match(result.text, result.count, result.forward == 0);
        return decodeStatus;
    }
    // Points into the font itself, so a later SetResult() changes what an earlier caller holds.
    const Velmora::Ocr::OcrMatchResult* GetChosenResult() const override { return &result; }
    const char* GetFontTitle(int32_t) const override { return title.c_str(); }
    int32_t GetFontCount() const override { return fontCount; }
    void SetThresholdLevel(const uint8_t& level) override { threshold = level; }
    void SetUseFormat(uint8_t on) override { useFormat = on != 0; }
    bool GetUseFormat() const override { return useFormat; }
    void EnableRetry(uint8_t on) override { retry = on != 0; }
    void EnableForward(uint8_t on) override { forwardOn = on != 0; }
    void EnableBackward(uint8_t on) override { backwardOn = on != 0; }
    bool HasLowerCase() const override { return lowerCase; }

    Velmora::Ocr::OcrMatchResult result;
    Velmora::Ocr::OcrFontRequest lastRequest;
    std::string title = "Scripted";
    int32_t fontCount = 1;
    int32_t loadStatus = 0;
    int32_t decodeStatus = 0;
    int32_t decodes = 0;
    uint8_t threshold = 0;
    bool useFormat = false;
    bool retry = false;
    bool forwardOn = true;
    bool backwardOn = true;
    bool lowerCase = false;
};

}  // namespace vmrtest
