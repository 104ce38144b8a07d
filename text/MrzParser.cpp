#include "text/MrzParser.h"

#include "base/BoundedText.h"
#include "text/MrzResultWriter.h"
#include "text/OcrMrzSetting.h"

namespace Velmora::Ocr::OcrMrzParser {

namespace {

bool MatchesLayout(const ITravelDocument& document, const char* const* lines, int32_t lineCount)
{
    if (lineCount != document.GetLineCount() || !lines)
        return false;
    for (int32_t i = 0; i < lineCount; ++i)
        if (TextLength(lines[i]) != document.GetLineLength())
            return false;
    return true;
}

} // namespace

/*
 * Parser::Configure: option 1 on in every layout, the check-digit and field checks and the output
 * mode from the MRZ settings.
 */
void Parser::Configure(const Menu::OcrMrzSetting& settings)
{
    ITravelDocument* documents[3] = {&passport_, &td1_, &td2_};
    for (ITravelDocument* d : documents) {
        d->SetOption1(true);
        d->SetCheckDigitCheck(settings.checkDigitCheck);
        d->SetFieldCheck(settings.fieldCheck);
    }
    outputMode_ = settings.outputMode;
}

/*
 * Parser::TryParse
 *   lines, lineCount: the read rows (a null row counts as empty)
 *   Returns 0 when the rows have the line count and line length of a layout (tried as TD3, TD1,
 *   TD2); that layout then holds and has parsed them and is the current document. 1 otherwise,
 *   with no current document.
 */
int32_t Parser::TryParse(const char* const* lines, int32_t lineCount)
{
    current_ = nullptr;
    ITravelDocument* documents[3] = {&passport_, &td1_, &td2_};
    for (ITravelDocument* d : documents) {
        if (!MatchesLayout(*d, lines, lineCount))
            continue;
        for (int32_t i = 0; i < lineCount; ++i)
            d->SetLine(i, lines[i], TextLength(lines[i]));
        current_ = d;
        d->Parse();
        return 0;
    }
    return 1;
}

/*
 * Parser::IsValid: false without a current document or with option 1 off; true in the XML mode,
 * which reports the errors itself; otherwise false when an enabled check failed (codes 13..17 for
 * check digits, 2..12 for fields).
 */
bool Parser::IsValid() const
{
    if (!current_ || !current_->GetOption1())
        return false;
    if (outputMode_ == kMrzOutputXml)
        return true;
    MrzErrorList errors;
    current_->GetErrors(errors);
    if (current_->GetCheckDigitCheck() && errors.Contains(kMrzDocNumberCheck, kMrzPersonalNumberCheck))
        return false;
    if (current_->GetFieldCheck() && errors.Contains(kMrzDocTypeField, kMrzOption2Field))
        return false;
    return true;
}

/*
 * Parser::WriteResult
 *   Writes the current document in the output mode (lines, CSV or XML; kMrzResultCapacity holds any
 *   of them). Returns 0, or 1 when the document is not valid, the mode is unknown or the text does
 *   not fit.
 */
int32_t Parser::WriteResult(char* destination, int32_t size) const
{
    if (!IsValid())
        return 1;
    switch (outputMode_) {
    case kMrzOutputLines:
        return WriteMrzLines(*current_, destination, size);
    case kMrzOutputCsv:
        return WriteMrzCsv(*current_, destination, size);
    case kMrzOutputXml:
        return WriteMrzXml(*current_, destination, size);
    default:
        return 1;
    }
}

} // namespace Velmora::Ocr::OcrMrzParser
