// One set of character features: a reference font loaded from a file, or the input row
// extracted from a finder. The base keeps the font file's texts and the per-character scores of
// the last row, their statistics, and the choice of the row's characters from a reference set's
// candidate table, with or without the format set.
#pragma once

#include <cstdint>

#include "chars/CharCode.h"

namespace Velmora::Ocr {

class OcrCharSet;
class OcrFormatSet;

class OcrFeature {
public:
    static constexpr int32_t kTextCapacity = 200;  // title, date, notes and file name
    static constexpr int32_t kMaxScores = 200;

    virtual ~OcrFeature() = default;

    virtual void Reset();
    virtual int32_t ExtractRow();
    virtual int32_t Load(const char* path);
    virtual int32_t LoadFromMemory(const char* text, int32_t length);
    virtual int32_t Recognize(int32_t fontIndex);
    virtual int32_t MatchFormats(CharCode* out, int32_t capacity, const OcrFormatSet* formats,
                                 int32_t fontIndex, int32_t first, int32_t count);
    virtual void SetBackward(uint8_t on);
    virtual void SetProfiling(uint8_t on);
    virtual void SetUseFormat(uint8_t on);
    virtual bool GetUseFormat() const;
    virtual int32_t GetCharCount() const;
    virtual const char* GetTitle() const;
    virtual int32_t SetTitle(const char* text, int32_t n);
    virtual const char* GetNotes() const;
    virtual int32_t SetNotes(const char* text, int32_t n);
    virtual const char* GetFileName() const;
    virtual double GetScore(int32_t index) const;
    virtual double GetMeanScore() const;
    virtual double GetMaxScore() const;
    virtual double GetMinScore() const;
    virtual double GetScoreScale() const;

    char title[kTextCapacity] = {};
    char date[kTextCapacity] = {};
    char notes[kTextCapacity] = {};
    char fileName[kTextCapacity] = {};
    int32_t score[kMaxScores] = {};

protected:
    OcrFeature() = default;
    OcrFeature(const OcrFeature&) = default;
    OcrFeature& operator=(const OcrFeature&) = default;

    // The choice steps of MatchFormats once the reference set's direction is the input's: by
    // format when GetUseFormat is on, else the top candidate of every position.
    int32_t ChooseCharacters(CharCode* out, int32_t capacity, const OcrFormatSet* formats, OcrCharSet& set,
                             int32_t first, int32_t count);
    int32_t ChooseByFormat(CharCode* out, int32_t capacity, const OcrFormatSet* formats, OcrCharSet& set,
                           int32_t first, int32_t count);
    int32_t ChooseWithoutFormat(CharCode* out, int32_t capacity, OcrCharSet& set, int32_t first, int32_t count);
};

}  // namespace Velmora::Ocr
