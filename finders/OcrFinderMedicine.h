// The medicine finder: the characters in and beside one seed quad, found by sweeping a segment
// across the image in both reading directions under a threshold taken around the seed. It never
// searches a scan line itself; Find only hands out a row one of its direct searches found.
#pragma once

#include <cstdint>

#include "chars/OcrCharRow.h"
#include "chars/OcrFinder.h"
#include "geometry/OcrThresholdGrid.h"
#include "geometry/Quad.h"
#include "recognition/OcrMatrixPattern.h"
#include "rows/OcrCountLimits.h"

namespace Velmora::Ocr {

class OcrScanLine;

class OcrFinderMedicine : public OcrFinder {
public:
    OcrFinderMedicine(OcrScanLine* scanLine, OcrMatrixPattern* glyph);

    void Reset(const Quad& region) override;
    int32_t Find(const OcrScanLine& scan, uint8_t forward, OcrFormatSet* formats,
                 const OcrTimeLimit* limit) override;
    int32_t GetCount() const override;
    Quad GetCharQuad(int32_t index) const override;
    void EnablePositive(uint8_t on) override;
    void EnableNegative(uint8_t on) override;
    void UseFormatCharCount(uint8_t on) override;
    bool IsInverted() const override;
    bool CanReadForward() const override;
    bool CanReadBackward() const override;
    bool UsesFormatCharCount() const override;
    bool HasFittedGeometry() const override;

    int32_t SearchFromQuad(const Quad& seed, const int32_t* topLength, const int32_t* gap, uint8_t invertedPrint,
                           uint8_t insideOnly);
    int32_t FindFromSeed(const Quad& seed, const int32_t* gap, uint8_t invertedPrint);
    int32_t EvaluateCandidate(Quad& cell, const OcrThresholdGrid& grid, const int32_t* size,
                              uint8_t invertedPrint);

    OcrCharRow row;
    OcrScanLine* scanLine = nullptr;
    OcrMatrixPattern* glyph = nullptr;
    int32_t pending = 0;
    uint8_t direction = 0;  // 1 forward
    uint8_t inverted = 0;

    // Search parameters, restored by Reset.
    int32_t minResultCount = 3;
    int32_t lookAheadNext = 2;
    uint8_t refineLeadingEdge = 1;
    uint8_t refineTrailingEdge = 1;
    uint8_t enablePositive = 1;
    uint8_t enableNegative = 1;
    uint8_t canReadForward = 1;
    uint8_t canReadBackward = 1;
    OcrCountLimits limits;
};

}  // namespace Velmora::Ocr
