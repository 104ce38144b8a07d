// The interface of every character finder: one row of at most 50 character quads (1/32 pixel),
// found along a scan line or inside a region, read back by the decoders and the fonts. The base
// answers every slot neutrally; each finder overrides what it does.
#pragma once

#include <cstdint>

#include "base/OcrTimeLimit.h"
#include "chars/OcrCharOutline.h"
#include "chars/OcrCharRow.h"
#include "chars/OcrOutlineStore.h"
#include "geometry/Quad.h"

namespace Velmora::Ocr {

class OcrScanLine;
class OcrFormatSet;
class OcrFormatElement;
class OcrFont;

class OcrFinder {
public:
    static constexpr int32_t kMaxChars = 50;

    virtual ~OcrFinder() = default;

    virtual void Reset(const Quad& region);
    virtual int32_t DecodeRegion(const Quad& region, OcrFormatSet* formats, const OcrTimeLimit* limit);
    virtual int32_t Find(const OcrScanLine& scan, uint8_t forward, OcrFormatSet* formats,
                         const OcrTimeLimit* limit);
    virtual int32_t FindAgain(OcrCharOutline& record, const Quad& area, uint8_t inverted,
                              const OcrTimeLimit* limit);
    virtual int32_t TrackCharRow(uint8_t& replaced, OcrCharRow& row, uint8_t inverted, OcrFont* font,
                                 const OcrTimeLimit* limit);
    virtual int32_t VerifyQuietZones(const OcrFormatElement* format);
    virtual const OcrOutlineStore* GetCharStore() const;
    virtual int32_t GetCount() const;
    virtual int32_t CountFlaggedChars() const;
    virtual int32_t GetTextLength() const;
    virtual uint8_t GetTextChar(int32_t index) const;
    virtual Quad GetCharQuad(int32_t index) const;
    virtual int32_t GetCharArea(int32_t index) const;
    virtual void EnableForward(uint8_t on);
    virtual void EnableBackward(uint8_t on);
    virtual void EnablePositive(uint8_t on);
    virtual void EnableNegative(uint8_t on);
    virtual void EnableRowFitCheck(uint8_t on);
    virtual void UseFormatCharCount(uint8_t on);
    virtual void EnableTiming(uint8_t on);
    virtual void SetSizeFactor(int32_t factor);
    virtual void SetLineFilter(uint8_t on);
    virtual void SetLapFilter(uint8_t on);
    virtual void SetNufFilter(uint8_t on);
    virtual bool IsInverted() const;
    virtual bool CanReadForward() const;
    virtual bool CanReadBackward() const;
    virtual bool UsesFormatCharCount() const;
    virtual bool HasRetryHint1() const;
    virtual bool HasRetryHint2() const;
    virtual bool HasFittedGeometry() const;

protected:
    OcrFinder() = default;
    OcrFinder(const OcrFinder&) = default;
    OcrFinder& operator=(const OcrFinder&) = default;
};

// The time-limited calls through which decoders and composite finders search: 1 without calling
// the finder when the limit has run out already, 1 when it ran out during the call, else the
// finder's status.
int32_t RunFinderTimed(OcrFinder& finder, const OcrScanLine& scan, uint8_t forward, OcrFormatSet* formats,
                       const OcrTimeLimit* limit);
int32_t RunDecodeRegionTimed(OcrFinder& finder, const Quad& region, OcrFormatSet* formats,
                             const OcrTimeLimit* limit);

}  // namespace Velmora::Ocr
