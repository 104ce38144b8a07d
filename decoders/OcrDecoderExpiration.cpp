#include "decoders/OcrDecoderExpiration.h"

#include <cstring>

#include "base/OcrFileList.h"
#include "geometry/GeometryWork.h"
#include "recognition/OcrFont.h"

namespace Velmora::Ocr {

namespace {
constexpr char kName[] = "OCR_Expiration";
constexpr char kNoFont[] = "Pointer to the font shall not be null.";
}  // namespace

OcrDecoderExpiration::OcrDecoderExpiration(OcrFont* f, Menu::OcrExpirationSetting* s, OcrFinderOutline* outline,
                                           OcrFinderDot* dot)
    : OcrDecoderCommon(32), font(f), settings(s), finder(f, s, outline, dot), formats(nullptr)
{
    LoadDefaultExpirationFormats(false);
}

/*
 * LoadDefaultExpirationFormats: the formats fixing only a date's length: 8, 6, 4, 5, 7 and 3
 * characters of any kind, then 2 when withTwo is set (dates without a year).
 */
void OcrDecoderExpiration::LoadDefaultExpirationFormats(bool withTwo)
{
    formats.Clear();
    static const char* const kLengths[] = {"eeeeeeee", "eeeeee", "eeee", "eeeee", "eeeeeee", "eee"};
    for (const char* text : kLengths)
        formats.AddFormat(text, static_cast<int32_t>(std::strlen(text)));
    if (withTwo)
        formats.AddFormat("ee", 2);
}

char OcrDecoderExpiration::GetNameChar(int32_t index) const
{
    return index >= 0 && index < 14 ? kName[index] : 0;
}

/*
 * GetDataChar: character i of the date text; 0 outside it.
 */
char OcrDecoderExpiration::GetDataChar(int32_t index) const
{
    return index >= 0 && index < DateRecord::kCapacity ? finder.dateRecord.dateText[index] : 0;
}

void OcrDecoderExpiration::EnablePositive(uint8_t on)
{
    if (settings != nullptr)
        settings->enablePositiveLabel = on != 0;
}

void OcrDecoderExpiration::EnableNegative(uint8_t on)
{
    if (settings != nullptr)
        settings->enableNegativeLabel = on != 0;
}

void OcrDecoderExpiration::SetEnabled(uint8_t on)
{
    if (settings != nullptr)
        settings->enabled = on != 0;
}

bool OcrDecoderExpiration::IsEnabled() const
{
    return settings != nullptr && settings->enabled;
}

void OcrDecoderExpiration::EnableForward(uint8_t on)
{
    if (settings != nullptr)
        settings->enableForward = on != 0;
}

void OcrDecoderExpiration::EnableBackward(uint8_t on)
{
    if (settings != nullptr)
        settings->enableBackward = on != 0;
}

/*
 * Setup: a new region: nothing found or tried, the finder reset over it, the font and the
 * finder set from the record (read afresh at every region), the built-in formats rebuilt.
 */
void OcrDecoderExpiration::Setup()
{
    found = finished = regionTried = false;
    finder.Reset(region);
    status = 0;
    if (settings == nullptr)
        return;
    if (font != nullptr) {
        font->EnableForward(settings->enableForward);
        font->EnableBackward(settings->enableBackward);
        font->SetUseFormat(1);
        font->SetThresholdLevel(settings->threshold);
        font->EnableRetry(settings->outputError);
    }
    // The finder reads the record's separator switches itself.
    finder.EnablePositive(settings->enablePositiveLabel);
    finder.EnableNegative(settings->enableNegativeLabel);
    LoadDefaultExpirationFormats(settings->enableNoYear);
}

int32_t OcrDecoderExpiration::Found()
{
    if (status < 5)
        status = 5;
    found = finished = true;
    return 0;
}

/*
 * DecodeScanLine: the date along the scan line; when that fails, the whole region once per
 * region. 0 when a date was found.
 */
int32_t OcrDecoderExpiration::DecodeScanLine(const OcrScanLine& scan, uint8_t forward)
{
    if (font == nullptr || font->GetFontCount() == 0)
        return 1;
    finder.EnableTiming(profiling);
    if (RunFinderTimed(finder, scan, forward, &formats, timeLimit) == 0)
        return Found();
    if (!regionTried) {
        regionTried = true;
        if (RunDecodeRegionTimed(finder, region, &formats, timeLimit) == 0)
            return Found();
    }
    return 1;
}

/*
 * LoadFont: the font list of an entry tagged exactly "ExpirationOcrFont"; with withFormats the
 * entry's format file, else the built-in formats. 0 when loaded.
 */
int32_t OcrDecoderExpiration::LoadFont(const char* folder, const OcrFileList& files, uint8_t withFormats)
{
    if (std::strcmp(files.fontTag, "ExpirationOcrFont") != 0 || font == nullptr)
        return 1;
    if (font->LoadFontList(folder, files.fontFile, files.fontTag) != 0)
        return 1;
    if (withFormats)
        return formats.LoadXml(folder, files.formatFile) != 0 ? 1 : 0;
    LoadDefaultExpirationFormats(false);
    return 0;
}

const char* OcrDecoderExpiration::GetMatchText() const
{
    return font != nullptr ? font->GetMatchLog() : kNoFont;
}

int32_t OcrDecoderExpiration::GetFontCount() const
{
    return font != nullptr ? font->GetFontCount() : 0;
}

const char* OcrDecoderExpiration::GetFontTitle(int32_t index) const
{
    return font != nullptr ? font->GetFontTitle(index) : "Anonymous";
}

int32_t OcrDecoderExpiration::GetGlyphWidth() const
{
    return font != nullptr ? font->GetGlyphWidth() : 0;
}

int32_t OcrDecoderExpiration::GetGlyphHeight() const
{
    return font != nullptr ? font->GetGlyphHeight() : 0;
}

void OcrDecoderExpiration::SetFontEnabled(int32_t index, uint8_t on)
{
    if (font != nullptr)
        font->SetFontEnabled(index, on);
}

bool OcrDecoderExpiration::IsFontEnabled(int32_t index) const
{
    return font != nullptr && font->IsFontEnabled(index);
}

/*
 * GetCharQuad: character i of the date in reading order, corner 0 at the reader's top left, in
 * whole pixels; the zero quad outside the date.
 */
Quad OcrDecoderExpiration::GetCharQuad(int32_t index) const
{
    const DateRecord& r = finder.dateRecord;
    const bool forward = r.forward != 0;
    const int32_t count = r.charCount < DateRecord::kCapacity ? r.charCount : DateRecord::kCapacity;
    const int32_t k = ReadingIndex(index, r.charCount, forward);
    if (k < 0 || k >= count)
        return Quad{};
    return ReaderQuadInPixels(r.quads[k], forward);
}

/*
 * GetSearchAreas: the single area of mode 1; with algorithm 2 instead a fixed region of half the
 * image's width and height in its centre.
 */
void OcrDecoderExpiration::GetSearchAreas(OcrSearchAreas& out) const
{
    out.count = 1;
    if (settings != nullptr && settings->algorithm == 2) {
        out.useFixed = true;
        out.fixed = MakeCenteredRegion(CurrentImage().width / 2, CurrentImage().height / 2);
        return;
    }
    out.mode[0] = 1;
    out.fixed = {};
    out.useFixed = false;
}

void OcrDecoderExpiration::GetImageFilter(SmallKernel& out) const
{
    SmallKernel::MakePoint(out);
}

/*
 * UseImageVariants: dot print in the plain algorithm is read over three image passes.
 */
bool OcrDecoderExpiration::UseImageVariants() const
{
    return settings != nullptr && settings->enableFontDotPrint && settings->algorithm == 0;
}

uint8_t OcrDecoderExpiration::GetCharFlag(int32_t index) const
{
    return index >= 0 && index < DateRecord::kCapacity ? finder.dateRecord.charMarks[index] : 0;
}

/*
 * SetImageVariant: the size (fit option) and numeric-mask switch of an image pass.
 */
void OcrDecoderExpiration::SetImageVariant(int32_t size, bool numericMask)
{
    finder.fitOption = size;
    finder.maskSwitch = numericMask ? 1 : 0;
}

/*
 * ReadsLightPrint: the record's negative-label switch (false without a record).
 */
bool OcrDecoderExpiration::ReadsLightPrint() const
{
    return settings != nullptr && settings->enableNegativeLabel;
}

/*
 * SetPlainDecode: a decode without image passes reads at size 1, whatever pass ran last.
 */
void OcrDecoderExpiration::SetPlainDecode()
{
    finder.fitOption = 1;
}

}  // namespace Velmora::Ocr
