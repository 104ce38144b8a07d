#include "decoders/Decoder.h"

#include "base/OcrNamedStopwatches.h"
#include "chars/OcrFinder.h"
#include "geometry/GeometryWork.h"
#include "text/OcrFormatSet.h"

namespace Velmora {

// The neutral answers of a reader that reads nothing: no scan line, nothing decoded, no name,
// no text, every corner at the origin.
int32_t Decoder::NextScanLine(Ocr::Point&, Ocr::Point&, uint8_t&) { return 1; }
void Decoder::SetStep(int32_t) {}
void Decoder::AdvancePosition() {}
void Decoder::ResetPosition() {}
int32_t Decoder::DecodeScanLine(const Ocr::OcrScanLine&, uint8_t) { return 1; }
void Decoder::Setup() {}
void Decoder::Accept() {}
void Decoder::ConfigureScan(Ocr::OcrScanLine&, int32_t) {}
int32_t Decoder::Reserved1() { return 7; }
int32_t Decoder::Reserved2() { return 3; }
int32_t Decoder::GetNameLength() const { return 0; }
char Decoder::GetNameChar(int32_t) const { return 0; }
int32_t Decoder::GetDataLength() const { return 0; }
const char* Decoder::GetData() const { return nullptr; }
char Decoder::GetDataChar(int32_t) const { return 0; }
void Decoder::GetTopLeft(Ocr::Point& out) const { out = {0, 0}; }
void Decoder::GetTopRight(Ocr::Point& out) const { out = {0, 0}; }
void Decoder::GetBottomRight(Ocr::Point& out) const { out = {0, 0}; }
void Decoder::GetBottomLeft(Ocr::Point& out) const { out = {0, 0}; }
void Decoder::EnablePositive(uint8_t) {}
void Decoder::EnableNegative(uint8_t) {}
void Decoder::Reserved3(int32_t) {}
void Decoder::Reserved4(int32_t) {}
void Decoder::Reserved5(int32_t, int32_t) {}
void Decoder::Reserved6(int32_t) {}
void Decoder::SetEnabled(uint8_t) {}
int32_t Decoder::Reserved7() { return 2; }
void Decoder::SetProfiling(uint8_t) {}
const Ocr::ProfileOptions* Decoder::GetSamplingMode() const { return nullptr; }
int32_t Decoder::GetScanAttempts() const { return 0; }
const char* Decoder::GetAimId() const { return ""; }
bool Decoder::IsFinished() const { return false; }
bool Decoder::IsEnabled() const { return false; }
bool Decoder::ShouldStop() const { return false; }
bool Decoder::IsDecoded() const { return false; }
bool Decoder::Reserved8() const { return false; }
bool Decoder::IsTimingEnabled() const { return false; }
bool Decoder::Reserved9() const { return false; }
bool Decoder::Reserved10() const { return false; }

/*!
 * SetDecodeRegion: publishes image as the current image (it must outlive the decode), takes the
 * region over (whole pixels of that image) and lets the decoder set itself up for it.
 */
void Decoder::SetDecodeRegion(const Ocr::Quad& quad, const Ocr::FilteredImage& image)
{
    Ocr::SetCurrentImage(&image);
    region = quad;
    Setup();
}

/*!
 * GetRegionScanLine: the horizontal scan line n around the region's middle (shifted by position):
 * even n below the middle by (n + 1) / 2 steps, odd n above. Returns 0 with its ends when the line
 * lies strictly between the region's top and bottom corners, else 1.
 */
int32_t Decoder::GetRegionScanLine(int32_t n, int32_t position, int32_t step, Ocr::Point& start,
                                   Ocr::Point& end) const
{
    const Ocr::Point top = Ocr::QuadCorner(region, 0);
    const Ocr::Point bottom = Ocr::QuadCorner(region, 2);
    const int64_t middle = (static_cast<int64_t>(top.y) + bottom.y) / 2 + position;
    const int64_t k = ((static_cast<int64_t>(n) + 1) / 2) * step;
    const int64_t y = (n % 2 == 0) ? middle + k : middle - k;
    if (top.y < y && y < bottom.y) {
        start = {top.x, static_cast<int32_t>(y)};
        end = {bottom.x, static_cast<int32_t>(y)};
        return 0;
    }
    return 1;
}

namespace Ocr {

/*!
 * RunDecoder: drives decoder over the axis-aligned region p..q (whole pixels of image): every scan
 * line it hands out is sampled into scan once per attempt and read, until the decoder has a text,
 * asks to stop or has no line left. Returns 0 when it decoded a text, 1 otherwise (also for a
 * disabled decoder or a region beyond the scan limit).
 */
int32_t RunDecoder(Decoder& decoder, const FilteredImage& image, OcrScanLine& scan, Point p, Point q)
{
    if (!decoder.IsEnabled()) {
        return 1;
    }
    Quad quad = {};
    quad.start = 0;
    quad.corner[0] = {p.x, p.y};
    quad.corner[1] = {q.x, p.y};
    quad.corner[2] = {q.x, q.y};
    quad.corner[3] = {p.x, q.y};
    decoder.SetDecodeRegion(quad, image);
    if (!RegionWithinScanLimit(decoder.region)) {
        return 1;
    }
    decoder.passIndex = 0;
    uint8_t forward = 1;
    Point start = {0, 0};
    Point end = {0, 0};
    OcrStopwatch& watch = GetNamedStopwatch(NamedStopwatch::RunLen);
    bool done = false;
    while (!decoder.IsFinished()) {
        if (decoder.NextScanLine(start, end, forward) == 0) {
            for (int32_t i = 0; i < decoder.GetScanAttempts(); ++i) {
                const bool timing = decoder.IsTimingEnabled();
                if (timing) {
                    watch.Start(true);
                }
                scan.Init();
                decoder.ConfigureScan(scan, i);
                (void)scan.Scan(start, end, decoder.GetSamplingMode());
                if (timing) {
                    watch.StopAndReport();
                }
                if (decoder.IsEnabled()) {
                    (void)decoder.DecodeScanLine(scan, forward);
                }
                if (decoder.IsDecoded() || decoder.ShouldStop()) {
                    done = true;
                    break;
                }
            }
        }
        if (done) {
            break;
        }
        ++decoder.passIndex;
    }
    decoder.Accept();
    return decoder.IsDecoded() ? 0 : 1;
}

/*!
 * MakeCenteredRegion: the region of w x h pixels (each at most the current image's side) centred
 * in the current image, first corner 0.
 */
Quad MakeCenteredRegion(int32_t width, int32_t height)
{
    const FilteredImage& image = CurrentImage();
    const int32_t w = width < image.width ? width : image.width;
    const int32_t h = height < image.height ? height : image.height;
    const int32_t x0 = (image.width - w) / 2;
    const int32_t y0 = (image.height - h) / 2;
    Quad quad = {};
    quad.start = 0;
    quad.corner[0] = {x0, y0};
    quad.corner[1] = {x0 + w - 1, y0};
    quad.corner[2] = {x0 + w - 1, y0 + h - 1};
    quad.corner[3] = {x0, y0 + h - 1};
    return quad;
}

namespace {

int64_t SideMeasure(Point a, Point b)
{
    const int64_t dx = static_cast<int64_t>(b.x) - a.x;
    const int64_t dy = static_cast<int64_t>(b.y) - a.y;
    const int64_t ax = dx < 0 ? -dx : dx;
    const int64_t ay = dy < 0 ? -dy : dy;
    return ax > ay ? ax : ay;
}

}  // namespace

/*!
 * RegionWithinScanLimit: true when the sides from the region's first corner to its neighbours
 * each measure (larger of |dx| and |dy|) at most 2048 pixels, the longest line a profile holds.
 */
bool RegionWithinScanLimit(const Quad& region)
{
    constexpr int64_t kLimit = 2048;
    const Point s = QuadCorner(region, 0);
    return SideMeasure(s, QuadCorner(region, 1)) <= kLimit && SideMeasure(s, QuadCorner(region, 3)) <= kLimit;
}

/*!
 * ConfigureOcrScan: attempt 0 merges runs below one pixel, attempt 1 below four pixels, with the
 * matching curve window; the threshold is the envelope's.
 */
void ConfigureOcrScan(OcrScanLine& scan, int32_t attempt)
{
    static constexpr int32_t kMinRunPixels[2] = {1, 4};
    static constexpr int32_t kCurveWindow[2] = {32, 128};
    const int32_t i = attempt > 0 ? 1 : 0;
    scan.runs.minRun = 32 * kMinRunPixels[i];
    scan.curveWindow = kCurveWindow[i];
    scan.thresholdMode = 0;
}

/*!
 * CharIndexAtPoint: the first character of finder whose quad (1/32 pixel) holds the pixel point;
 * -1 when none does.
 */
int32_t CharIndexAtPoint(const OcrFinder& finder, Point pixel)
{
    const Point p = PixelsToFixed(pixel);
    const int32_t count = finder.GetCount();
    for (int32_t i = 0; i < count; ++i) {
        if (PointInQuad(finder.GetCharQuad(i), p)) {
            return i;
        }
    }
    return -1;
}

/*!
 * CappedCharCount: the longest format row (with useFormat and a format set) or the fixed count,
 * plus extra, at most 50.
 */
int32_t CappedCharCount(const OcrCountOptions& options, const OcrFormatSet* formats)
{
    int32_t base = options.fixedCount;
    if (options.useFormat) {
        base = formats != nullptr ? formats->GetMaxRowLength() : 0;
    }
    const int64_t n = static_cast<int64_t>(base) + options.extra;
    return n > 50 ? 50 : static_cast<int32_t>(n);
}

/*
 * DecoderRowQuad: the quad of the decoder's top-left, top-right, bottom-right and bottom-left
 * corners, start corner 0.
 */
Quad DecoderRowQuad(const Decoder& d)
{
    Point c[4];
    d.GetTopLeft(c[0]);
    d.GetTopRight(c[1]);
    d.GetBottomRight(c[2]);
    d.GetBottomLeft(c[3]);
    return QuadFromPoints(c[0], c[1], c[2], c[3]);
}

}  // namespace Ocr
}  // namespace Velmora
