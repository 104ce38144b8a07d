// The reader of one kind of text: the engine and the multi-row reader drive every decoder through
// these virtual operations, scan line by scan line, without knowing which decoder they hold.
// Decoder gives each operation a neutral default; OcrDecoder adds the operations only the OCR
// decoders implement. Also the drive loop and the small helpers the decoders share.
#pragma once

#include <cstdint>

#include "base/OcrTimeLimit.h"
#include "geometry/FilteredImage.h"
#include "geometry/Kernel.h"
#include "geometry/OcrScanLine.h"
#include "geometry/Point.h"
#include "geometry/Profile.h"
#include "geometry/Quad.h"

namespace Velmora::Ocr {
class OcrFileList;
class OcrFinder;
class OcrFormatSet;
}  // namespace Velmora::Ocr

namespace Velmora {

class Decoder {
public:
    virtual ~Decoder() = default;

    virtual int32_t NextScanLine(Ocr::Point& start, Ocr::Point& end, uint8_t& forward);
    virtual void SetStep(int32_t step);
    virtual void AdvancePosition();
    virtual void ResetPosition();
    virtual int32_t DecodeScanLine(const Ocr::OcrScanLine& scan, uint8_t forward);
    virtual void Setup();
    virtual void Accept();
    virtual void ConfigureScan(Ocr::OcrScanLine& scan, int32_t attempt);
    virtual int32_t Reserved1();
    virtual int32_t Reserved2();
    virtual int32_t GetNameLength() const;
    virtual char GetNameChar(int32_t index) const;
    virtual int32_t GetDataLength() const;
    virtual const char* GetData() const;
    virtual char GetDataChar(int32_t index) const;
    virtual void GetTopLeft(Ocr::Point& out) const;
    virtual void GetTopRight(Ocr::Point& out) const;
    virtual void GetBottomRight(Ocr::Point& out) const;
    virtual void GetBottomLeft(Ocr::Point& out) const;
    virtual void EnablePositive(uint8_t on);
    virtual void EnableNegative(uint8_t on);
    virtual void Reserved3(int32_t a);
    virtual void Reserved4(int32_t a);
    virtual void Reserved5(int32_t a, int32_t b);
    virtual void Reserved6(int32_t a);
    virtual void SetEnabled(uint8_t on);
    virtual int32_t Reserved7();
    virtual void SetProfiling(uint8_t on);
    virtual const Ocr::ProfileOptions* GetSamplingMode() const;
    virtual int32_t GetScanAttempts() const;
    virtual const char* GetAimId() const;
    virtual bool IsFinished() const;
    virtual bool IsEnabled() const;
    virtual bool ShouldStop() const;
    virtual bool IsDecoded() const;
    virtual bool Reserved8() const;
    virtual bool IsTimingEnabled() const;
    virtual bool Reserved9() const;
    virtual bool Reserved10() const;

    // Publishes image as the current image, copies the region (whole pixels of that image) and
    // calls Setup.
    void SetDecodeRegion(const Ocr::Quad& region, const Ocr::FilteredImage& image);
    // Scan line n of the region around its vertical middle shifted by position: middle, middle -
    // step, middle + step, middle - 2 step, ... 0 with the line's ends, 1 when it leaves the region.
    int32_t GetRegionScanLine(int32_t n, int32_t position, int32_t step, Ocr::Point& start,
                              Ocr::Point& end) const;

    int32_t passIndex = 0;  // scan lines handed out in the current region
    Ocr::Quad region = {};  // whole pixels of the current image, first corner 0

protected:
    Decoder() = default;
    Decoder(const Decoder&) = default;
    Decoder& operator=(const Decoder&) = default;
};

namespace Ocr {

// The areas in which the engine asks a decoder to search: two area modes, how many of them are
// used (1 or 2), and a fixed region that replaces them when useFixed is set.
struct OcrSearchAreas {
    int32_t mode[2] = {1, 0};
    int32_t count = 1;
    Quad fixed = {};
    bool useFixed = false;
};

class OcrDecoder : public Decoder {
public:
    ~OcrDecoder() override = default;

    virtual int32_t LoadFont(const char* folder, const OcrFileList& files, uint8_t withFormats) = 0;
    virtual void SetFormatSet(OcrFormatSet* formats) = 0;
    virtual const char* GetMatchText() const = 0;
    virtual int32_t GetFontCount() const = 0;
    virtual const char* GetFontTitle(int32_t index) const = 0;
    virtual int32_t GetGlyphWidth() const = 0;
    virtual int32_t GetGlyphHeight() const = 0;
    virtual int32_t GetCharIndexAt(Point pixel) const = 0;
    virtual void SetFontEnabled(int32_t index, uint8_t on) = 0;
    virtual int32_t GetMatchIndex() const = 0;
    virtual void UseFormatCharCount(uint8_t on) = 0;
    virtual void EnableForward(uint8_t on) = 0;
    virtual void EnableBackward(uint8_t on) = 0;
    virtual void EnableRowFitCheck(uint8_t on) = 0;
    virtual void EnableFormatCheck(uint8_t on) = 0;
    virtual void SetSizeFactor(int32_t factor) = 0;
    virtual Quad GetCharQuad(int32_t index) const = 0;
    virtual int32_t GetCharCount() const = 0;
    virtual void GetSearchAreas(OcrSearchAreas& out) const = 0;
    virtual void GetStatus(int32_t& level) const = 0;
    virtual void GetImageFilter(SmallKernel& out) const = 0;
    virtual void SetTimer(const OcrTimeLimit* limit) = 0;
    virtual void ResetStep() = 0;
    virtual bool IsInverted() const = 0;
    virtual bool IsFontEnabled(int32_t index) const = 0;
    virtual bool UsesLineFinder() const = 0;
    virtual bool GetLineFinderOption() const = 0;
    virtual bool UseImageVariants() const = 0;
    virtual bool IsDirectionWarning() const = 0;
    virtual bool IsOk() const = 0;
    virtual bool IsForward() const = 0;
    virtual uint8_t GetCharFlag(int32_t index) const = 0;

protected:
    OcrDecoder() = default;
    OcrDecoder(const OcrDecoder&) = default;
    OcrDecoder& operator=(const OcrDecoder&) = default;
};

// Which options decide a row's character count: the format set's longest row or a fixed count,
// plus extra characters.
struct OcrCountOptions {
    bool useFormat = false;
    int32_t extra = 0;
    int32_t fixedCount = 0;
};

// Drives decoder over the axis-aligned region with corners p and q (whole pixels of image),
// sampling each scan line into scan. 0 when the decoder found a text, else 1.
int32_t RunDecoder(Decoder& decoder, const FilteredImage& image, OcrScanLine& scan, Point p, Point q);
// A region of w x h pixels (at most the image) centred in the current image.
Quad MakeCenteredRegion(int32_t width, int32_t height);
// True when both sides from the region's first corner measure at most 2048 pixels.
bool RegionWithinScanLimit(const Quad& region);
// The sampler options of one scan attempt, shared by the OCR decoders.
void ConfigureOcrScan(OcrScanLine& scan, int32_t attempt);
// Index of the first character of finder whose quad holds the pixel point, or -1.
int32_t CharIndexAtPoint(const OcrFinder& finder, Point pixel);
// The row length a finder searches for: the longest format row or the fixed count, plus extra,
// at most 50.
int32_t CappedCharCount(const OcrCountOptions& options, const OcrFormatSet* formats);
// The answer's row quad (start corner 0) from the decoder's four corners, in whole pixels.
Quad DecoderRowQuad(const Decoder& d);

}  // namespace Ocr
}  // namespace Velmora
