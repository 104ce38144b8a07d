#include "decoders/OcrDecoderGenericBase.h"

#include "base/BoundedText.h"
#include "chars/OcrFinder.h"
#include "finders/OcrSpacingRow.h"
#include "recognition/OcrFont.h"
#include "recognition/OcrFontMatch.h"
#include "text/OcrFormatElement.h"
#include "text/OcrFormatSet.h"

namespace Velmora::Ocr {

OcrDecoderGenericBase::OcrDecoderGenericBase(OcrFont* f, OcrFinder* fd, Menu::OcrGenericSetting* s)
    : OcrDecoderCommon(16), finder(fd), font(f), settings(s)
{
}

/*
 * GetDataChar: character i of the answer; 0 outside it.
 */
char OcrDecoderGenericBase::GetDataChar(int32_t index) const
{
    return index >= 0 && index < kAnswerSize ? answer[index] : 0;
}

void OcrDecoderGenericBase::ApplySettings()
{
    if (settings == nullptr)
        return;
    EnableForward(settings->enableForward);
    EnableBackward(settings->enableBackward);
    EnablePositive(settings->enablePositiveLabel);
    EnableNegative(settings->enableNegativeLabel);
    formats = &settings->formatSet;
    quietZone = settings->enableQuietZone;
    delimiterKind = settings->delimiterKind;
    variableLength = settings->enableVariableLength;
    if (font != nullptr) {
        font->SetThresholdLevel(settings->threshold);
        font->EnableRetry(settings->outputError);
    }
}

void OcrDecoderGenericBase::RaiseStatus(int32_t level)
{
    if (status < level)
        status = level;
}

const OcrMatchResult* OcrDecoderGenericBase::ChosenResult() const
{
    return font != nullptr ? font->GetChosenResult() : nullptr;
}

/*
 * Accept: fixes the result of the region. With errors output, characters found but not accepted
 * (status 2 or more) are answered unverified: decoded, yet not OK.
 */
void OcrDecoderGenericBase::Accept()
{
    resultOk = found;
    if (settings == nullptr || !settings->outputError || found || status < 2)
        return;
    const OcrMatchResult* r = ChosenResult();
    answerLength = 0;
    answer[0] = 0;
    if (r != nullptr && CopyTextZ(answer, kCopySize, r->text) == 0)
        answerLength = TextLength(answer);
    found = true;
}

/*
 * CheckSpacing: the row's gaps against the formats matched in the direction read (the check
 * takes the matched formats in order and records the first that fits); reverse turns a row read
 * backward first. 0 when one fits, with matchedFormat set.
 */
int32_t OcrDecoderGenericBase::CheckSpacing(bool reverse)
{
    matchedFormat = nullptr;
    if (font == nullptr || finder == nullptr || formats == nullptr)
        return 1;
    row.matchedFormat = nullptr;
    row.displayMode = settings != nullptr ? settings->displayMode : 1;
    if (CheckRowSpacing(*font, *finder, row, *formats, reverse) != 0 || row.matchedFormat == nullptr)
        return 1;
    matchedFormat = row.matchedFormat;
    return 0;
}

int32_t OcrDecoderGenericBase::WriteAnswer(bool separated)
{
    const OcrMatchResult* r = ChosenResult();
    answerLength = 0;
    answer[0] = 0;
    if (r == nullptr)
        return 1;
    if (separated) {
        if (matchedFormat == nullptr)
            return 1;
        const int32_t n = matchedFormat->InsertSeparators(answer, r->text, r->count, delimiterKind);
        // The separated text must fit: an empty answer is no read.
        if (n <= 0 || n >= kAnswerSize) {
            answer[0] = 0;
            return 1;
        }
        answer[n] = 0;
        answerLength = n;
        return 0;
    }
    if (CopyText(answer, kCopySize, r->text, r->count) != 0)
        return 1;
    answerLength = r->count;
    return 0;
}

const char* OcrDecoderGenericBase::GetMatchText() const
{
    return font != nullptr ? font->GetMatchLog() : "Pointer to the font shall not be null.";
}

int32_t OcrDecoderGenericBase::GetFontCount() const
{
    return font != nullptr ? font->GetFontCount() : 0;
}

const char* OcrDecoderGenericBase::GetFontTitle(int32_t index) const
{
    return font != nullptr ? font->GetFontTitle(index) : "Anonymous";
}

int32_t OcrDecoderGenericBase::GetGlyphWidth() const
{
    return font != nullptr ? font->GetGlyphWidth() : 0;
}

int32_t OcrDecoderGenericBase::GetGlyphHeight() const
{
    return font != nullptr ? font->GetGlyphHeight() : 0;
}

/*
 * GetCharIndexAt: the character whose quad holds the pixel point, -1 when none.
 */
int32_t OcrDecoderGenericBase::GetCharIndexAt(Point pixel) const
{
    return finder != nullptr ? CharIndexAtPoint(*finder, pixel) : -1;
}

void OcrDecoderGenericBase::SetFontEnabled(int32_t index, uint8_t on)
{
    if (font != nullptr)
        font->SetFontEnabled(index, on);
}

/*
 * GetMatchIndex: the reference font of the chosen result, -1 without one.
 */
int32_t OcrDecoderGenericBase::GetMatchIndex() const
{
    const OcrMatchResult* r = ChosenResult();
    return r != nullptr ? r->fontIndex : -1;
}

void OcrDecoderGenericBase::UseFormatCharCount(uint8_t on)
{
    if (finder != nullptr)
        finder->UseFormatCharCount(on);
}

void OcrDecoderGenericBase::EnableForward(uint8_t on)
{
    if (font != nullptr)
        font->EnableForward(on);
}

void OcrDecoderGenericBase::EnableBackward(uint8_t on)
{
    if (font != nullptr)
        font->EnableBackward(on);
}

void OcrDecoderGenericBase::SetSizeFactor(int32_t factor)
{
    if (finder != nullptr)
        finder->SetSizeFactor(factor);
}

int32_t OcrDecoderGenericBase::GetCharCount() const
{
    return finder != nullptr ? finder->GetCount() : 0;
}

/*
 * GetImageFilter: the one-point element, no filtering.
 */
void OcrDecoderGenericBase::GetImageFilter(SmallKernel& out) const
{
    SmallKernel::MakePoint(out);
}

bool OcrDecoderGenericBase::IsInverted() const
{
    return finder != nullptr && finder->IsInverted();
}

bool OcrDecoderGenericBase::IsFontEnabled(int32_t index) const
{
    return font != nullptr && font->IsFontEnabled(index);
}

/*
 * IsForward: the reading direction of the font's chosen result; forward without one.
 */
bool OcrDecoderGenericBase::IsForward() const
{
    const OcrMatchResult* r = ChosenResult();
    return r == nullptr || r->forward != 0;
}

}  // namespace Velmora::Ocr
