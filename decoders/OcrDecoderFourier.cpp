#include "decoders/OcrDecoderFourier.h"

#include "base/OcrFileList.h"
#include "base/OcrNamedStopwatches.h"
#include "finders/GenericOutlineSearch.h"
#include "finders/OcrFinderOutline.h"
#include "recognition/OcrFont.h"
#include "recognition/OcrFontMatch.h"
#include "recognition/OcrFontRequest.h"
#include "text/OcrFormatElement.h"

#include <cstring>

namespace Velmora::Ocr {

namespace {
constexpr char kName[] = "OCR_Fourier";
}

OcrDecoderFourier::OcrDecoderFourier(OcrFont* f, OcrFinderOutline* fd, Menu::OcrGenericSetting* s)
    : OcrDecoderGenericBase(f, fd, s), outline(fd)
{
}

char OcrDecoderFourier::GetNameChar(int32_t index) const
{
    return index >= 0 && index < 11 ? kName[index] : 0;
}

/*
 * GetDataLength: the answer's length while the finder counts by the formats, else the number of
 * characters it found.
 */
int32_t OcrDecoderFourier::GetDataLength() const
{
    if (outline == nullptr)
        return 0;
    return outline->UsesFormatCharCount() ? answerLength : outline->GetCount();
}

/*
 * IsEnabled: the generic kind and its Fourier decoder are both on.
 */
bool OcrDecoderFourier::IsEnabled() const
{
    return settings != nullptr && settings->enabled && settings->enableDecoderFourier;
}

/*
 * LoadFont: the font list of the entry under any tag; a list tagged "PelandorOcrFont" limits the
 * outline search to 130, any other to 200. 0 when it loads.
 */
int32_t OcrDecoderFourier::LoadFont(const char* folder, const OcrFileList& files, uint8_t)
{
    if (font == nullptr || font->LoadFontList(folder, files.fontFile, files.fontTag) != 0)
        return 1;
    sizeLimit = std::strcmp(files.fontTag, "PelandorOcrFont") == 0 ? 130 : 200;
    return 0;
}

/*
 * Setup: the record copied in and the result cleared for the region.
 */
void OcrDecoderFourier::Setup()
{
    ApplySettings();
    found = resultOk = finished = false;
    if (outline != nullptr)
        outline->Reset(region);
    if (font != nullptr) {
        font->EnableProfiling(profiling);
        font->SetUseFormat(!variableLength);
    }
    matchedFormat = nullptr;
    answerLength = 0;
    answer[0] = 0;
    status = 0;
}

/*
 * DecodeScanLine: traces and reads the row the scan line crosses. 0 when a text was read.
 */
int32_t OcrDecoderFourier::DecodeScanLine(const OcrScanLine& scan, uint8_t forward)
{
    return FourierDecode(scan, forward) != 0 ? 1 : 0;
}

int32_t OcrDecoderFourier::FourierDecode(const OcrScanLine& scan, uint8_t forward)
{
    if (outline == nullptr || font == nullptr)
        return 1;
    GenericSearchSettings search;
    search.variableLength = variableLength;
    search.sizeLimit = sizeLimit;
    search.lapFilter = settings != nullptr && settings->lapFilter ? 1 : 0;
    search.positive = positive;
    search.negative = negative;
    SetGenericSearchProfile(*outline, search, formats);
    RaiseStatus(1);

    OcrStopwatch& searchWatch = GetNamedStopwatch(NamedStopwatch::OfSr);
    searchWatch.Start(profiling);
    const int32_t searched = RunFinderTimed(*outline, scan, forward, formats, timeLimit);
    if (profiling)
        searchWatch.StopAndReport();
    if (searched != 0)
        return 1;

    const int32_t angle = GenericRowAngle(*outline);
    OcrFontRequest request;
    InitFontRequest(request, 0, 0, 1, &angle, outline, nullptr, 0, timeLimit);
    RaiseStatus(3);
    OcrStopwatch& decodeWatch = GetNamedStopwatch(NamedStopwatch::OfDc);
    decodeWatch.Start(profiling);
    const int32_t decoded = font->Decode(formats, &request);
    if (profiling)
        decodeWatch.StopAndReport();
    if (decoded != 0)
        return 1;

    const bool fitFormats = formatCheck && !variableLength;
    if (fitFormats) {
        if (CheckSpacing(false) != 0 || matchedFormat == nullptr)
            return 1;
        if (quietZone && CheckQuietZones() != 0)
            return 1;
    }
    if (WriteAnswer(fitFormats) != 0)
        return 1;
    found = finished = true;
    RaiseStatus(5);
    return 0;
}

int32_t OcrDecoderFourier::CheckQuietZones()
{
    if (matchedFormat == nullptr)
        return 1;
    const int32_t count = outline->GetCount();
    const bool inverted = outline->IsInverted();
    OcrCharRow group;
    group.Clear();
    for (int32_t p = 0; p < count && p < OcrCharRow::kCapacity; ++p) {
        if (p > 0 && matchedFormat->GetGapCount(p) > 0) {
            if (quiet.Check(group, 1, 1, inverted) != 0)
                return 1;
            group.Clear();
        }
        group.Append(outline->GetCharQuad(p));
    }
    return quiet.Check(group, 1, 1, inverted) != 0 ? 1 : 0;
}

/*
 * GetCharQuad: the bounding box of character i in reading order from the finder's store, corner 0
 * at the reader's top left, in whole pixels; an empty quad when the store holds no such character.
 */
Quad OcrDecoderFourier::GetCharQuad(int32_t index) const
{
    Quad box = {};
    const OcrOutlineStore* store = outline != nullptr ? outline->GetCharStore() : nullptr;
    if (store == nullptr)
        return box;
    const bool forward = IsForward();
    const int32_t k = ReadingIndex(index, outline->GetCount(), forward);
    if (k < 0 || k >= store->orderCount || k >= OcrOutlineStore::kCapacity)
        return box;
    store->CharQuad(store->order[k], box);
    return ReaderQuadInPixels(QuadToFixed(box), forward);
}

/*
 * GetSearchAreas: two areas, modes 0 and 1, no fixed region.
 */
void OcrDecoderFourier::GetSearchAreas(OcrSearchAreas& out) const
{
    out.count = 2;
    out.mode[0] = 0;
    out.mode[1] = 1;
    out.fixed = {};
    out.useFixed = false;
}

}  // namespace Velmora::Ocr
