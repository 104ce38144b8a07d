// What the four OCR decoders share: the scan-line walk over the region (phase and step), the one
// sampling attempt per scan line, the found and finished state, and the answer's corners taken
// from its first and last character.
#pragma once

#include <cstdint>

#include "decoders/Decoder.h"

namespace Velmora::Ocr {

class OcrDecoderCommon : public OcrDecoder {
public:
    int32_t NextScanLine(Point& start, Point& end, uint8_t& forward) override;
    void SetStep(int32_t n) override;
    void AdvancePosition() override;
    void ResetPosition() override;
    void ConfigureScan(OcrScanLine& scan, int32_t attempt) override;
    void GetTopLeft(Point& out) const override;
    void GetTopRight(Point& out) const override;
    void GetBottomRight(Point& out) const override;
    void GetBottomLeft(Point& out) const override;
    const ProfileOptions* GetSamplingMode() const override { return nullptr; }
    int32_t GetScanAttempts() const override { return 1; }
    const char* GetAimId() const override { return "]X0"; }
    bool IsFinished() const override { return finished; }
    bool ShouldStop() const override { return finished; }
    bool IsDecoded() const override { return found; }

    bool found = false;     // a text was read in the current region
    bool finished = false;  // the region is done
    int32_t position = 0;   // scan-line phase
    int32_t step;           // scan-line step in pixels

protected:
    explicit OcrDecoderCommon(int32_t initialStep) : step(initialStep) {}
    OcrDecoderCommon(const OcrDecoderCommon&) = default;
    OcrDecoderCommon& operator=(const OcrDecoderCommon&) = default;

    // Logical corner k of the answer: corners 0 and 3 from the first character, 1 and 2 from the
    // last; the origin when no character is held.
    void AnswerCorner(int32_t k, Point& out) const;
};

// Turns a character quad to the reader's view when the row was read backward (its first corner
// advances by two) and gives it in whole pixels.
Quad ReaderQuadInPixels(const Quad& fixed, bool forward);
// The index of the i-th character in reading order among count characters found in order.
constexpr int32_t ReadingIndex(int32_t i, int32_t count, bool forward)
{
    return forward ? i : count - 1 - i;
}

}  // namespace Velmora::Ocr
