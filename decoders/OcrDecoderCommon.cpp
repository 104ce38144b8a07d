#include "decoders/OcrDecoderCommon.h"

namespace Velmora::Ocr {

/*
 * NextScanLine: the next horizontal line of the region around its middle, always read forward.
 * Returns 1 (and marks the region finished) when the region is done or used up, else 0.
 */
int32_t OcrDecoderCommon::NextScanLine(Point& start, Point& end, uint8_t& forward)
{
    if (finished)
        return 1;
    forward = 1;
    if (GetRegionScanLine(passIndex, position, step, start, end) != 0) {
        finished = true;
        return 1;
    }
    return 0;
}

/*
 * SetStep: the scan-line step in pixels, at least 1.
 */
void OcrDecoderCommon::SetStep(int32_t n)
{
    step = n > 1 ? n : 1;
}

/*
 * AdvancePosition: moves the phase on by a quarter step, wrapping within one step.
 */
void OcrDecoderCommon::AdvancePosition()
{
    position += step / 4;
    if (position >= step)
        position -= step;
}

/*
 * ResetPosition: the phase back to 0.
 */
void OcrDecoderCommon::ResetPosition()
{
    position = 0;
}

/*
 * ConfigureScan: the sampler options of attempt 0 or 1 (shared by the OCR decoders).
 */
void OcrDecoderCommon::ConfigureScan(OcrScanLine& scan, int32_t attempt)
{
    ConfigureOcrScan(scan, attempt);
}

void OcrDecoderCommon::AnswerCorner(int32_t k, Point& out) const
{
    const int32_t count = GetCharCount();
    if (count < 1) {
        // A failed search can leave no character; there is no row to take corners from.
        out = {0, 0};
        return;
    }
    const Quad q = GetCharQuad(k == 0 || k == 3 ? 0 : count - 1);
    out = QuadCorner(q, k);
}

/*
 * GetTopLeft, GetTopRight, GetBottomRight, GetBottomLeft: the answer's corners in whole pixels,
 * {0, 0} when the decoder holds no character.
 */
void OcrDecoderCommon::GetTopLeft(Point& out) const { AnswerCorner(0, out); }
void OcrDecoderCommon::GetTopRight(Point& out) const { AnswerCorner(1, out); }
void OcrDecoderCommon::GetBottomRight(Point& out) const { AnswerCorner(2, out); }
void OcrDecoderCommon::GetBottomLeft(Point& out) const { AnswerCorner(3, out); }

/*
 * ReaderQuadInPixels: fixed (1/32 pixel) in whole pixels, its first corner advanced by two when
 * the row was read backward so that corner 0 is the reader's top left.
 */
Quad ReaderQuadInPixels(const Quad& fixed, bool forward)
{
    Quad q = fixed;
    if (!forward)
        q.start += 2;
    return QuadToPixels(q);
}

}  // namespace Velmora::Ocr
