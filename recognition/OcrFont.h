// The recognition engine a decoder or finder holds: reference fonts, the input row read through
// a finder, the candidate matcher, the threshold level and the reading options. The base answers
// every slot neutrally; the matrix-pattern and Fourier fonts override them.
#pragma once

#include <cstdint>

#include "chars/CharCode.h"
#include "geometry/Quad.h"
#include "recognition/OcrCharCheck.h"
#include "recognition/OcrFontRequest.h"

namespace Velmora::Ocr {

class OcrFormatSet;
struct OcrMatchResult;

class OcrFont {
public:
    virtual ~OcrFont() = default;

    virtual void NoOp();
    virtual void Reset();
    virtual int32_t LoadFontList(const char* folder, const char* listFile, const char* tag);
    virtual int32_t LoadFontFromMemory(const char* text, int32_t length);
    virtual int32_t RecognizeRow(CharCode* out, int32_t capacity, const OcrFormatSet* formats, uint8_t backward,
                                 int32_t fontIndex);
    virtual int32_t Decode(OcrFormatSet* formats, const OcrFontRequest* request);
    // Matches characters first .. first + count - 1 of the row last extracted; 0 accepted.
    virtual int32_t DecodeRange(OcrFormatSet* formats, int32_t first, int32_t count);
    // While on, the row last extracted is ranked once per reference font and direction and the
    // ranking given again to every DecodeRange; the caller changes nothing the ranking reads
    // (the row, its mask, the character check) until it is off again.
    virtual void HoldRankings(bool on);
    virtual int32_t MatchRow(OcrFormatSet* formats);
    virtual int32_t RecognizeChar(CharCode* out, int32_t* scores, int32_t maximum, const Quad& charQuad,
                                  const OcrFontRequest* request, int32_t extra);
    virtual void SetCharCheck(const OcrCharCheck* checks, int32_t count);
    virtual const OcrMatchResult* GetChosenResult() const;
    virtual const OcrMatchResult* GetForwardResult() const;
    virtual const OcrMatchResult* GetBackwardResult() const;
    virtual const char* GetMatchLog() const;
    virtual const char* GetFontTitle(int32_t fontIndex) const;
    virtual int32_t GetFontCount() const;
    virtual int32_t GetGlyphWidth() const;
    virtual int32_t GetGlyphHeight() const;
    virtual bool GetGlyphBit(int32_t index, int32_t x, int32_t y) const;
    virtual const Quad* GetCharQuad(int32_t index) const;
    virtual int32_t GetFoundCharCount() const;
    virtual int32_t RanksByMinimum() const;
    virtual void GetThresholdLevel(uint8_t& out) const;
    virtual void SetThresholdLevel(const uint8_t& level);
    virtual double GetThreshold() const;
    virtual double GetScoreScale() const;
    virtual double GetCharScore(int32_t index) const;
    virtual int32_t GetCharCount() const;
    virtual void SetFontEnabled(int32_t fontIndex, uint8_t on);
    virtual bool IsFontEnabled(int32_t fontIndex) const;
    virtual void EnableForward(uint8_t on);
    virtual bool IsForwardEnabled() const;
    virtual void EnableBackward(uint8_t on);
    virtual bool IsBackwardEnabled() const;
    virtual bool CanReadForward() const;
    virtual bool CanReadBackward() const;
    virtual void SetUseFormat(uint8_t on);
    virtual bool GetUseFormat() const;
    virtual void EnableRetry(uint8_t on);
    virtual bool IsRetryEnabled() const;
    virtual void EnableProfiling(uint8_t on);
    virtual bool IsProfilingEnabled() const;
    virtual bool HasLowerCase() const;
    virtual bool GetCharFlag(int32_t index) const;

protected:
    OcrFont() = default;
    OcrFont(const OcrFont&) = default;
    OcrFont& operator=(const OcrFont&) = default;
};

}  // namespace Velmora::Ocr
