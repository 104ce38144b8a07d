#include "chars/OcrFinder.h"

namespace Velmora::Ocr {

namespace {

bool HasExpired(const OcrTimeLimit* limit)
{
    return limit != nullptr && limit->IsExpired();
}

}  // namespace

/*
 * OcrFinder base slots: Reset and the setters do nothing; the searches, FindAgain, TrackCharRow
 * and VerifyQuietZones answer 1; counts, lengths and text bytes 0; GetCharStore null; the
 * queries false.
 */
void OcrFinder::Reset(const Quad&) {}

int32_t OcrFinder::DecodeRegion(const Quad&, OcrFormatSet*, const OcrTimeLimit*)
{
    return 1;
}

int32_t OcrFinder::Find(const OcrScanLine&, uint8_t, OcrFormatSet*, const OcrTimeLimit*)
{
    return 1;
}

int32_t OcrFinder::FindAgain(OcrCharOutline&, const Quad&, uint8_t, const OcrTimeLimit*)
{
    return 1;
}

int32_t OcrFinder::TrackCharRow(uint8_t&, OcrCharRow&, uint8_t, OcrFont*, const OcrTimeLimit*)
{
    return 1;
}

int32_t OcrFinder::VerifyQuietZones(const OcrFormatElement*)
{
    return 1;
}

const OcrOutlineStore* OcrFinder::GetCharStore() const
{
    return nullptr;
}

int32_t OcrFinder::GetCount() const
{
    return 0;
}

int32_t OcrFinder::CountFlaggedChars() const
{
    return 0;
}

int32_t OcrFinder::GetTextLength() const
{
    return 0;
}

uint8_t OcrFinder::GetTextChar(int32_t) const
{
    return 0;
}

/*
 * OcrFinder::GetCharQuad: the base holds no characters and answers the all-zero quad.
 */
Quad OcrFinder::GetCharQuad(int32_t) const
{
    return Quad{};
}

/*
 * OcrFinder::GetCharArea: QuadArea of GetCharQuad(index) (whole pixels squared); -1 when it
 * cannot be formed.
 */
int32_t OcrFinder::GetCharArea(int32_t index) const
{
    int32_t area = 0;
    return QuadArea(GetCharQuad(index), area) == 0 ? area : -1;
}

void OcrFinder::EnableForward(uint8_t) {}

void OcrFinder::EnableBackward(uint8_t) {}

void OcrFinder::EnablePositive(uint8_t) {}

void OcrFinder::EnableNegative(uint8_t) {}

void OcrFinder::EnableRowFitCheck(uint8_t) {}

void OcrFinder::UseFormatCharCount(uint8_t) {}

void OcrFinder::EnableTiming(uint8_t) {}

void OcrFinder::SetSizeFactor(int32_t) {}

void OcrFinder::SetLineFilter(uint8_t) {}

void OcrFinder::SetLapFilter(uint8_t) {}

void OcrFinder::SetNufFilter(uint8_t) {}

bool OcrFinder::IsInverted() const
{
    return false;
}

bool OcrFinder::CanReadForward() const
{
    return false;
}

bool OcrFinder::CanReadBackward() const
{
    return false;
}

bool OcrFinder::UsesFormatCharCount() const
{
    return false;
}

bool OcrFinder::HasRetryHint1() const
{
    return false;
}

bool OcrFinder::HasRetryHint2() const
{
    return false;
}

bool OcrFinder::HasFittedGeometry() const
{
    return false;
}

/*
 * RunFinderTimed: 1 without calling the finder when the limit (not null, not negative) has run
 * out already; otherwise the finder's Find with the scan, the forward flag, the formats and the
 * limit, whose answer becomes 1 when the limit ran out during the call. A null or negative
 * limit never runs out.
 */
int32_t RunFinderTimed(OcrFinder& finder, const OcrScanLine& scan, uint8_t forward, OcrFormatSet* formats,
                       const OcrTimeLimit* limit)
{
    if (HasExpired(limit))
        return 1;
    const int32_t status = finder.Find(scan, forward, formats, limit);
    return HasExpired(limit) ? 1 : status;
}

/*
 * RunDecodeRegionTimed: as RunFinderTimed around the finder's DecodeRegion with the region
 * (whole pixels), the formats and the limit.
 */
int32_t RunDecodeRegionTimed(OcrFinder& finder, const Quad& region, OcrFormatSet* formats,
                             const OcrTimeLimit* limit)
{
    if (HasExpired(limit))
        return 1;
    const int32_t status = finder.DecodeRegion(region, formats, limit);
    return HasExpired(limit) ? 1 : status;
}

}  // namespace Velmora::Ocr
