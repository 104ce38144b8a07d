// The Fourier feature: a reference font loaded from a Fourier XML file, or the input row turned
// into shape vectors from the outlines the outline finder traced, read as found and turned by
// 180 degrees.
#pragma once

#include <cstdint>

#include "chars/OcrContour.h"
#include "recognition/OcrFeature.h"
#include "recognition/OcrFourierCharSet.h"

namespace Velmora {
struct FileHeader;
}

namespace Velmora::Ocr {

class OcrFourierDescriptor;
struct OcrOutlineStore;

class OcrFourierFeature : public OcrFeature {
public:
    static constexpr int32_t kMaxReferences = 5;

    OcrFourierFeature() = default;

    void Reset() override;
    int32_t ExtractRow() override;
    int32_t Load(const char* path) override;
    int32_t LoadFromMemory(const char* text, int32_t length) override;
    int32_t Recognize(int32_t fontIndex) override;
    int32_t MatchFormats(CharCode* out, int32_t capacity, const OcrFormatSet* formats, int32_t fontIndex,
                         int32_t first, int32_t n) override;
    void SetBackward(uint8_t on) override;
    void SetProfiling(uint8_t on) override;
    void SetUseFormat(uint8_t on) override;
    bool GetUseFormat() const override;
    int32_t GetCharCount() const override;
    double GetScoreScale() const override;

    // The font's shared work areas, given once at construction.
    void Attach(OcrFourierDescriptor* descriptor, ContourPolygon* samples, OcrFourierCharSet* turned);
    void SetReferences(OcrFourierFeature* const* features, int32_t n);
    int32_t ComputeChar(OcrFourierChar& record, int32_t index, uint8_t readAsFound);

private:
    void TakeHeader(const FileHeader& header);

public:

    OcrFourierDescriptor* descriptor = nullptr;
    ContourPolygon* samples = nullptr;
    OcrFourierCharSet ownSet;
    OcrFourierCharSet* turnedSet = nullptr;
    const OcrOutlineStore* store = nullptr;
    OcrContour contour;
    OcrFourierFeature* references[kMaxReferences] = {};
    int32_t referenceCount = 0;
    int32_t charCount = 0;
    uint8_t backward = 0;
    uint8_t profiling = 0;
    uint8_t useFormat = 1;
    int32_t rowAngle = 0;  // 1/32 degree, from the font request
};

}  // namespace Velmora::Ocr
