#include "decoders/OcrDecoderMatrix.h"

#include "base/OcrFileList.h"
#include "recognition/OcrFont.h"
#include "recognition/OcrFontMatch.h"
#include "recognition/OcrFontRequest.h"

namespace Velmora::Ocr {

namespace {
constexpr char kName[] = "OCR_Matrix";
}

OcrDecoderMatrix::OcrDecoderMatrix(OcrFont* f, OcrLineFinder* lineFinder, Menu::OcrGenericSetting* s)
    : OcrDecoderGenericBase(f, nullptr, s), stripFinder(f, lineFinder)
{
    finder = &stripFinder;
}

char OcrDecoderMatrix::GetNameChar(int32_t index) const
{
    return index >= 0 && index < 10 ? kName[index] : 0;
}

/*
 * IsEnabled: the generic kind and its matrix decoder are both on.
 */
bool OcrDecoderMatrix::IsEnabled() const
{
    return settings != nullptr && settings->enabled && settings->enableDecoderMatrix;
}

/*
 * LoadFont: the font list of the entry under any tag; 0 when it loads. The formats flag is not
 * used: the generic formats come with the pair.
 */
int32_t OcrDecoderMatrix::LoadFont(const char* folder, const OcrFileList& files, uint8_t)
{
    if (font == nullptr)
        return 1;
    return font->LoadFontList(folder, files.fontFile, files.fontTag) != 0 ? 1 : 0;
}

/*
 * Setup: the record copied in, the result cleared and the strip finder set for the region.
 */
void OcrDecoderMatrix::Setup()
{
    ApplySettings();
    found = resultOk = finished = false;
    finder->Reset(region);
    finder->EnablePositive(positive);
    finder->EnableNegative(negative);
    finder->UseFormatCharCount(!variableLength);
    if (font != nullptr)
        font->SetUseFormat(!variableLength);
    matchedFormat = nullptr;
    answerLength = 0;
    answer[0] = 0;
    status = 0;
}

/*
 * DecodeScanLine: one region decode per region, on the first scan line; the line itself is not
 * read. 0 when a text was read.
 */
int32_t OcrDecoderMatrix::DecodeScanLine(const OcrScanLine&, uint8_t)
{
    return MatrixDecode();
}

int32_t OcrDecoderMatrix::DecodePass(bool lineFilter)
{
    RaiseStatus(1);
    finder->SetLineFilter(lineFilter);
    if (RunDecodeRegionTimed(*finder, region, formats, timeLimit) != 0)
        return 1;
    RaiseStatus(3);
    OcrFontRequest request;
    InitFontRequest(request, finder->IsInverted(), 3, 0, nullptr, finder, nullptr, 0, timeLimit);
    font->SetUseFormat(!variableLength);
    if (font->Decode(formats, &request) != 0)
        return 1;
    if (variableLength)
        return 0;
    if (CheckSpacing(true) != 0 || matchedFormat == nullptr)
        return 1;
    if (quietZone && finder->VerifyQuietZones(matchedFormat) != 0)
        return 1;
    return 0;
}

int32_t OcrDecoderMatrix::MatrixDecode()
{
    if (font == nullptr || font->GetFontCount() == 0)
        return 1;
    finished = true;
    if (DecodePass(true) != 0) {
        // A finder that met a ruled line asks for one more pass without the line filter.
        if (!finder->HasRetryHint1() && !finder->HasRetryHint2())
            return 1;
        if (DecodePass(false) != 0)
            return 1;
    }
    if (WriteAnswer(!variableLength) != 0)
        return 1;
    found = true;
    RaiseStatus(5);
    return 0;
}

/*
 * GetCharQuad: character i of the answer in reading order, corner 0 at the reader's top left, in
 * whole pixels.
 */
Quad OcrDecoderMatrix::GetCharQuad(int32_t index) const
{
    const bool forward = IsForward();
    return ReaderQuadInPixels(finder->GetCharQuad(ReadingIndex(index, finder->GetCount(), forward)), forward);
}

/*
 * GetSearchAreas: the single area of mode 1, no fixed region.
 */
void OcrDecoderMatrix::GetSearchAreas(OcrSearchAreas& out) const
{
    out.count = 1;
    out.mode[0] = 1;
    out.fixed = {};
    out.useFixed = false;
}

}  // namespace Velmora::Ocr
