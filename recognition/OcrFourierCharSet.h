// The characters of one Fourier font (or of the row being read) as shape vectors, their ranking
// by correlation into candidate tables, and the XML form of a Fourier font file.
#pragma once

#include <cstdint>

#include "base/XmlDocument.h"
#include "recognition/OcrCandidateTable.h"
#include "recognition/OcrCharSet.h"

namespace Velmora::Ocr {

// One character: its text, shape vector and hole offsets.
struct OcrFourierChar {
    static constexpr int32_t kMaxCoefficients = 60;
    static constexpr int32_t kMaxHoles = 3;

    char text[3] = {};    // at most 2 bytes of Shift_JIS, terminated
    int32_t length = 1;   // bytes that take part in the results
    float coefficients[kMaxCoefficients] = {};
    int32_t coefficientCount = 0;
    float holeOffsets[kMaxHoles][2] = {};
    int32_t holeCount = 0;
};

class OcrFourierCharSet : public OcrCharSet {
public:
    static constexpr int32_t kCapacity = 50;

    OcrFourierCharSet();

    int32_t SetCount(int32_t n) override;
    void Clear() override;
    int32_t SelectRange(const OcrFormatElement* element, int32_t first, int32_t n) override;
    int32_t Select(const OcrFormatElement* element) override;
    int32_t LoadXml(const char* path) override;
    int32_t LoadXmlFromMemory(const char* text, int32_t length) override;
    void SetProfiling(uint8_t on) override;
    int32_t GetCount() const override;
    double GetScore(int32_t position) const override;
    double GetScoreScale() const override;
    CharCode& GetChosen(CharCode& out, int32_t position) const override;
    OcrMask* GetMask() const override;
    bool IsBackward() const override;

    static int32_t RecognizeAll(OcrFourierCharSet& reference, const OcrFourierCharSet& input);
    static int32_t RankCandidates(OcrFourierCharSet& reference, OcrCandidateTable& table,
                                  const OcrFourierCharSet& input, int32_t position);
    static double Correlation(const float* u, const float* v, int32_t n);
    static int32_t ParseDoubleList(double* out, int32_t capacity, const char* text, int32_t length);
    static int32_t ParseFloatList(OcrFourierChar& record, const char* text, int32_t length);

    OcrCandidateTable& CurrentTable() { return backward ? tables[1] : tables[0]; }
    const OcrCandidateTable& CurrentTable() const { return backward ? tables[1] : tables[0]; }

    int32_t count = 0;
    OcrFourierChar records[kCapacity];
    OcrCandidateTable tables[2];  // 0 and 180 degrees
    OcrMask* mask = nullptr;
    uint8_t backward = 0;
    uint8_t profiling = 0;

private:
    int32_t SelectCandidates(OcrCandidateTable& table, const OcrFormatElement* element, int32_t first, int32_t n);
    int32_t ReadCharacters(const XmlDocument& document);
    int32_t ReadCharacter(OcrFourierChar& record, const XmlNode* element);
};

}  // namespace Velmora::Ocr
