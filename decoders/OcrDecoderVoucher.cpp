#include "decoders/OcrDecoderVoucher.h"

#include <cstring>

#include "base/BoundedText.h"
#include "base/OcrFileList.h"
#include "geometry/GeometryWork.h"
#include "recognition/OcrFont.h"
#include "recognition/OcrFontMatch.h"
#include "settings/OcrMyNumberSetting.h"
#include "settings/OcrRowsSetting.h"
#include "settings/OcrVoucherSetting.h"
#include "text/OcrFormatElement.h"
#include "text/OcrMrzSetting.h"

namespace Velmora::Ocr {

namespace {
constexpr char kName[] = "OCR_Voucher";
constexpr char kNoFont[] = "Pointer to the font shall not be null.";
}  // namespace

OcrDecoderVoucher::OcrDecoderVoucher(OcrFinderOutline* outline, OcrFinderDot* dot, OcrFont* font)
    : OcrDecoderCommon(16), finder(font, dot, outline)
{
    SmallKernel::MakePoint(imageFilter);
}

/*
 * ConfigureVoucher: the voucher record into the decoder and its finder. The second search is
 * suppressed with variable length unless the algorithm is 1 or 2, and without it for a
 * digits-only format set.
 */
void OcrDecoderVoucher::ConfigureVoucher(const Menu::OcrVoucherSetting& s)
{
    threshold = s.threshold;
    finder.LoadVoucherSettings(s);
    displayMode = s.displayMode;
    enabled = s.enabled;
    variableLength = s.enableVariableLength;
    outputError = s.outputError;
    directionWarning = s.directionWarning;
    forwardEnabled = s.enableForward;
    backwardEnabled = s.enableBackward;
    ruleFilter = s.ruleFilter;
    noRetry = variableLength ? (s.algorithm != 1 && s.algorithm != 2) : s.formatSet.IsNumericOnly();
    imageFilter = s.imageFilter;
    delimiterKind = s.delimiterKind;
    algorithm = s.algorithm;
}

/*
 * ConfigureRows: the rows record; the second search is suppressed only with variable length and
 * an algorithm other than 1 and 2.
 */
void OcrDecoderVoucher::ConfigureRows(const Menu::OcrRowsSetting& s)
{
    threshold = s.threshold;
    finder.LoadRowsSettings(s);
    displayMode = s.displayMode;
    enabled = s.enabled;
    variableLength = s.enableVariableLength;
    outputError = s.outputError;
    directionWarning = s.directionWarning;
    forwardEnabled = s.enableForward;
    backwardEnabled = s.enableBackward;
    ruleFilter = s.ruleFilter;
    noRetry = variableLength && s.algorithm != 1 && s.algorithm != 2;
    imageFilter = s.imageFilter;
    delimiterKind = s.delimiterKind;
    algorithm = s.algorithm;
}

/*
 * ConfigureFixedLength: a fixed-length record (My Number, MRZ): no filters, display mode 1, the
 * directions and delimiter of the record, ALG 0; noRetryFlag says whether a second find is left out.
 */
template <class Record>
void OcrDecoderVoucher::ConfigureFixedLength(const Record& s, bool noRetryFlag)
{
    threshold = s.threshold;
    displayMode = 1;
    enabled = s.enabled;
    variableLength = false;
    outputError = s.outputError;
    directionWarning = false;
    forwardEnabled = s.enableForward;
    backwardEnabled = s.enableBackward;
    ruleFilter = false;
    noRetry = noRetryFlag;
    SmallKernel::MakePoint(imageFilter);
    delimiterKind = s.delimiterKind;
    algorithm = 0;
}

/*
 * ConfigureMyNumber: the My Number record: fixed length, no second search, no filters.
 */
void OcrDecoderVoucher::ConfigureMyNumber(const Menu::OcrMyNumberSetting& s)
{
    finder.LoadMyNumberSettings(s);
    ConfigureFixedLength(s, true);
}

/*
 * ConfigureMrz: the zone record: fixed length, no filters.
 */
void OcrDecoderVoucher::ConfigureMrz(const Menu::OcrMrzSetting& s)
{
    finder.LoadMrzSettings(s);
    ConfigureFixedLength(s, false);
}

char OcrDecoderVoucher::GetNameChar(int32_t index) const
{
    return index >= 0 && index < 11 ? kName[index] : 0;
}

char OcrDecoderVoucher::GetDataChar(int32_t index) const
{
    return index >= 0 && index < kAnswerSize ? answer[index] : 0;
}

void OcrDecoderVoucher::RaiseStatus(int32_t level)
{
    if (status < level)
        status = level;
}

/*
 * Setup: a new region: the result cleared, the finder reset over it, the font's profiling and
 * threshold level from the configuration.
 */
void OcrDecoderVoucher::Setup()
{
    found = resultOk = finished = false;
    finder.Reset(region);
    finder.EnableTiming(profiling);
    if (finder.font != nullptr) {
        finder.font->EnableProfiling(profiling);
        finder.font->SetThresholdLevel(threshold);
    }
    quadCount = 0;
    answerLength = 0;
    answer[0] = 0;
    inverted = false;
    status = 0;
}

/*
 * FormatMatch: with variable length the quiet zones decide; otherwise the row's spacing must fit
 * a matched format, whose quiet zones then decide. 0 when the row is accepted.
 */
int32_t OcrDecoderVoucher::FormatMatch()
{
    row.matchedFormat = nullptr;
    if (variableLength)
        return finder.VerifyQuietZones(nullptr);
    if (finder.font == nullptr || formats == nullptr)
        return 1;
    row.displayMode = displayMode;
    if (CheckRowSpacing(*finder.font, finder, row, *formats, false) != 0 || row.matchedFormat == nullptr)
        return 1;
    return finder.VerifyQuietZones(row.matchedFormat);
}

/*
 * DecodeScanLine: the row along the scan line, read again without the line filter where a
 * Mincho font met a ruled line, then fitted to the formats. 0 when a row was read.
 */
int32_t OcrDecoderVoucher::DecodeScanLine(const OcrScanLine& scan, uint8_t forward)
{
    OcrFont* font = finder.font;
    if (font == nullptr || font->GetFontCount() == 0)
        return 1;
    RaiseStatus(1);
    bool lineFilter = ruleFilter;
    if (formats != nullptr && formats->NeedsLowerCase() && font->HasLowerCase())
        lineFilter = false;  // ruled-line filtering would cut lower-case descenders
    finder.SetLineFilter(lineFilter);
    if (RunFinderTimed(finder, scan, forward, formats, timeLimit) != 0)
        return 1;
    const OcrMatchResult* r = font->GetChosenResult();
    const char* title = r != nullptr ? font->GetFontTitle(r->fontIndex) : nullptr;
    if (algorithm == 0 && title != nullptr && std::strncmp(title, "MS-Mincho", 9) == 0 &&
        (finder.HasRetryHint1() || finder.HasRetryHint2()) && !noRetry) {
        Setup();
        finder.SetLineFilter(0);
        if (RunFinderTimed(finder, scan, forward, formats, timeLimit) != 0)
            return 1;
    }
    if (FormatMatch() != 0)
        return 1;
    RaiseStatus(5);
    found = finished = true;
    return 0;
}

void OcrDecoderVoucher::CopyRowToAnswer()
{
    inverted = finder.IsInverted();
    const int32_t n = finder.GetCount();
    quadCount = n < 0 ? 0 : (n > kMaxQuads ? kMaxQuads : n);
    for (int32_t i = 0; i < quadCount; ++i)
        quads[i] = finder.GetCharQuad(i);
    int32_t length = finder.GetTextLength();
    length = length < 0 ? 0 : (length > kAnswerSize - 2 ? kAnswerSize - 2 : length);
    for (int32_t i = 0; i < length; ++i)
        answer[i] = static_cast<char>(finder.GetTextChar(i));
    answer[length] = 0;
    answerLength = length;
    if (!variableLength && row.matchedFormat != nullptr) {
        const OcrVoucherFormatSet& set = finder.formatSet;
        const int32_t m =
            row.matchedFormat->InsertSeparators(answer, set.rowText, set.rowTextLength, delimiterKind);
        // The separated text must fit: an empty answer is no read.
        answerLength = m > 0 && m < kAnswerSize ? m : 0;
        answer[answerLength] = 0;
    }
}

/*
 * Accept: the read row becomes the answer; without one, the whole region is searched once. The
 * check digit is verified (and removed where configured). With errors output, a row read but
 * refused is answered unverified: decoded, yet not OK.
 */
void OcrDecoderVoucher::Accept()
{
    if (found) {
        CopyRowToAnswer();
        if (answerLength == 0)
            found = false;
    } else if (RunDecodeRegionTimed(finder, region, formats, timeLimit) == 0 && FormatMatch() == 0) {
        RaiseStatus(5);
        CopyRowToAnswer();
        found = answerLength > 0;
    }
    if (found && OcrFinderVoucher::ApplyCheckDigit(answer, finder, answerLength) != 0)
        found = false;
    if (!found)
        answerLength = 0;  // a refused row leaves no text behind
    answer[answerLength] = 0;
    resultOk = found;
    OcrFont* font = finder.font;
    if (outputError && !found && status >= 2 && font != nullptr) {
        const OcrMatchResult* r = font->GetChosenResult();
        answerLength = 0;
        answer[0] = 0;
        if (r != nullptr && CopyTextZ(answer, 51, r->text) == 0)
            answerLength = TextLength(answer);
        found = true;
    }
}

/*
 * LoadFont: the font list of an entry tagged exactly "DeliveryOcrFont". 0 when loaded.
 */
int32_t OcrDecoderVoucher::LoadFont(const char* folder, const OcrFileList& files, uint8_t)
{
    if (std::strcmp(files.fontTag, "DeliveryOcrFont") != 0 || finder.font == nullptr)
        return 1;
    return finder.font->LoadFontList(folder, files.fontFile, files.fontTag) != 0 ? 1 : 0;
}

/*
 * SetFormatSet: the formats of the next decodes, matched strictly.
 */
void OcrDecoderVoucher::SetFormatSet(OcrFormatSet* set)
{
    formats = set;
    if (set != nullptr)
        set->strict = true;
}

const char* OcrDecoderVoucher::GetMatchText() const
{
    return finder.font != nullptr ? finder.font->GetMatchLog() : kNoFont;
}

int32_t OcrDecoderVoucher::GetFontCount() const
{
    return finder.font != nullptr ? finder.font->GetFontCount() : 0;
}

const char* OcrDecoderVoucher::GetFontTitle(int32_t index) const
{
    return finder.font != nullptr ? finder.font->GetFontTitle(index) : "Anonymous";
}

int32_t OcrDecoderVoucher::GetGlyphWidth() const
{
    return finder.font != nullptr ? finder.font->GetGlyphWidth() : 0;
}

int32_t OcrDecoderVoucher::GetGlyphHeight() const
{
    return finder.font != nullptr ? finder.font->GetGlyphHeight() : 0;
}

bool OcrDecoderVoucher::IsFontEnabled(int32_t index) const
{
    return finder.font != nullptr && finder.font->IsFontEnabled(index);
}

/*
 * GetCharIndexAt: the first answer character whose quad holds the pixel point, -1 when none.
 */
int32_t OcrDecoderVoucher::GetCharIndexAt(Point pixel) const
{
    const Point p{pixel.x * 32, pixel.y * 32};
    for (int32_t i = 0; i < quadCount; ++i)
        if (PointInQuad(quads[i], p))
            return i;
    return -1;
}

int32_t OcrDecoderVoucher::GetMatchIndex() const
{
    const OcrMatchResult* r = finder.font != nullptr ? finder.font->GetChosenResult() : nullptr;
    return r != nullptr ? r->fontIndex : -1;
}

/*
 * GetCharQuad: answer quad i as stored (the finder keeps reading order), corner 0 at the
 * reader's top left, in whole pixels; the zero quad outside the answer.
 */
Quad OcrDecoderVoucher::GetCharQuad(int32_t index) const
{
    if (index < 0 || index >= quadCount)
        return Quad{};
    return ReaderQuadInPixels(quads[index], IsForward());
}

/*
 * GetSearchAreas: with algorithm 2 for a single row, a fixed region of a quarter of the image's
 * width and height in its centre; otherwise the single area of mode 1.
 */
void OcrDecoderVoucher::GetSearchAreas(OcrSearchAreas& out) const
{
    out.count = 1;
    if (algorithm == 2 && !severalRows) {
        out.useFixed = true;
        out.fixed = MakeCenteredRegion(CurrentImage().width / 4, CurrentImage().height / 4);
        return;
    }
    out.mode[0] = 1;
    out.fixed = {};
    out.useFixed = false;
}

bool OcrDecoderVoucher::IsForward() const
{
    const OcrMatchResult* r = finder.font != nullptr ? finder.font->GetChosenResult() : nullptr;
    return r != nullptr && r->forward != 0;
}

/*
 * IsDirectionWarning: a row was read in a direction the configuration turned off.
 */
bool OcrDecoderVoucher::IsDirectionWarning() const
{
    if (!found || !directionWarning)
        return false;
    const bool forward = IsForward();
    return (forward && !forwardEnabled) || (!forward && !backwardEnabled);
}

uint8_t OcrDecoderVoucher::GetCharFlag(int32_t index) const
{
    return index >= 0 && index < OcrVoucherFormatSet::kMaxChars ? finder.formatSet.rowFlags[index] : 0;
}

}  // namespace Velmora::Ocr
