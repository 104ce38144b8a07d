#include "chars/OcrQuadList.h"

namespace Velmora::Ocr {

namespace {

constexpr int32_t kMaxRowOrder = 50;

}  // namespace

/*
 * OcrQuadList::Add: appends a copy of the quad (1/32 pixel); 1 and nothing changed when 100 are
 * held.
 */
int32_t OcrQuadList::Add(const Quad& q)
{
    if (count < 0 || count >= kCapacity)
        return 1;
    quads[count++] = q;
    return 0;
}

/*
 * OcrQuadList::AddPixelQuad: Add of a quad in whole pixels converted with QuadToFixed.
 */
int32_t OcrQuadList::AddPixelQuad(const Quad& pixelQuad)
{
    return Add(QuadToFixed(pixelQuad));
}

/*
 * OcrQuadList::ContainsPoint: true when the point (1/32 pixel) lies in a held quad
 * (PointInQuad), the quads tried in the order added.
 */
bool OcrQuadList::ContainsPoint(Point p) const
{
    const int32_t n = count < kCapacity ? count : kCapacity;
    for (int32_t i = 0; i < n; ++i)
        if (PointInQuad(quads[i], p))
            return true;
    return false;
}

/*
 * OcrQuadList::ContainsPixelPoint: ContainsPoint of the point (whole pixels) times 32.
 */
bool OcrQuadList::ContainsPixelPoint(Point p) const
{
    return ContainsPoint(PixelsToFixed(p));
}

/*
 * BuildRowOrder: the reading order of a two-way search stored as the start group (start
 * entries at 0..), then the before entries found backward, then the after entries found
 * forward, each nearest first: writes the backward entries farthest first, the start group, then
 * the forward entries, and answers their number. Writes nothing and answers 0 when a count is
 * negative or they come to more than 50.
 */
int32_t BuildRowOrder(int32_t before, int32_t start, int32_t after, int32_t* out)
{
    if (out == nullptr || before < 0 || start < 0 || after < 0)
        return 0;
    const int64_t total = int64_t{before} + start + after;
    if (total > kMaxRowOrder)
        return 0;
    int32_t n = 0;
    for (int32_t i = start + before - 1; i >= start; --i)
        out[n++] = i;
    for (int32_t i = 0; i < start; ++i)
        out[n++] = i;
    for (int32_t i = start + before; i < start + before + after; ++i)
        out[n++] = i;
    return n;
}

}  // namespace Velmora::Ocr
