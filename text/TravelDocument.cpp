#include "text/TravelDocument.h"

#include "base/BoundedText.h"
#include "text/MrzCountryCodes.h"
#include "text/MrzRules.h"

namespace Velmora::Ocr::OcrMrzParser {

namespace {

// Field positions of ICAO 9303, 0-based: {line, first character, length}.
constexpr MrzLayout kPassportLayout = {
    0, 2, 44,
    {0, 0, 2}, {0, 2, 3}, {0, 5, 39}, {1, 0, 9}, {1, 9, 1}, {1, 10, 3},
    {1, 13, 6}, {1, 19, 1}, {1, 20, 1}, {1, 21, 6}, {1, 27, 1},
    1, {{1, 28, 14}, {0, 0, 0}},
    {1, 42, 1},
    3, {{1, 0, 10}, {1, 13, 7}, {1, 21, 22}, {0, 0, 0}},
    {1, 43, 1},
};

constexpr MrzLayout kTd1Layout = {
    1, 3, 30,
    {0, 0, 2}, {0, 2, 3}, {2, 0, 30}, {0, 5, 9}, {0, 14, 1}, {1, 15, 3},
    {1, 0, 6}, {1, 6, 1}, {1, 7, 1}, {1, 8, 6}, {1, 14, 1},
    2, {{0, 15, 15}, {1, 18, 11}},
    {0, 0, 0},
    4, {{0, 5, 25}, {1, 0, 7}, {1, 8, 7}, {1, 18, 11}},
    {1, 29, 1},
};

constexpr MrzLayout kTd2Layout = {
    2, 2, 36,
    {0, 0, 2}, {0, 2, 3}, {0, 5, 31}, {1, 0, 9}, {1, 9, 1}, {1, 10, 3},
    {1, 13, 6}, {1, 19, 1}, {1, 20, 1}, {1, 21, 6}, {1, 27, 1},
    1, {{1, 28, 7}, {0, 0, 0}},
    {0, 0, 0},
    3, {{1, 0, 10}, {1, 13, 7}, {1, 21, 14}, {0, 0, 0}},
    {1, 35, 1},
};

constexpr char kEmptyLine[] = "";

bool AllMrzChars(const char* text, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        if (!IsMrzChar(text[i]))
            return false;
    return true;
}

bool AllFillers(const char* text, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        if (text[i] != '<')
            return false;
    return true;
}

// Copies n characters into a record's text and removes the trailing fillers.
template <int32_t N>
void CopyTrimmed(char (&destination)[N], const char* source, int32_t n)
{
    if (n > N - 1)
        n = N - 1;
    for (int32_t i = 0; i < n; ++i)
        destination[i] = source[i];
    TrimTrailingFiller(destination, n);
}

} // namespace

/*
 * SetLine
 *   Stores the first length characters of the text as line index. Returns 0, or 1 (the line
 *   unchanged) for an index outside the layout, a text shorter than length or longer than a line.
 */
int32_t TravelDocumentBase::SetLine(int32_t index, const char* text, int32_t length)
{
    if (index < 0 || index >= layout_->lineCount)
        return 1;
    char* line = lines_[index];
    if (CopyText(line, layout_->lineLength + 1, text, length) != 0)
        return 1;
    // A shorter line leaves nothing of the previous one behind for the getters to read.
    for (int32_t i = length + 1; i <= kMaxLineLength; ++i)
        line[i] = '\0';
    return 0;
}

const char* TravelDocumentBase::GetLine(int32_t index) const
{
    if (index < 0 || index >= layout_->lineCount)
        return kEmptyLine;
    return lines_[index];
}

char TravelDocumentBase::At(const MrzSpan& span, int32_t i) const
{
    return lines_[span.line][span.start + i];
}

const char* TravelDocumentBase::Text(const MrzSpan& span) const
{
    return lines_[span.line] + span.start;
}

void TravelDocumentBase::GetDocType(MrzCodeField& out) const
{
    out = MrzCodeField();
    const char* code = Text(layout_->docCode);
    CopyTrimmed(out.text, code, 2);
    out.valid = IsAcceptedDocCode(code[0], code[1]);
}

void TravelDocumentBase::GetCountry(const MrzSpan& span, MrzCodeField& out) const
{
    out = MrzCodeField();
    const char* code = Text(span);
    CopyTrimmed(out.text, code, 3);
    out.valid = IsKnownCountryCode(code);
}

void TravelDocumentBase::GetIssuingState(MrzCodeField& out) const
{
    GetCountry(layout_->issuingState, out);
}

void TravelDocumentBase::GetNationality(MrzCodeField& out) const
{
    GetCountry(layout_->nationality, out);
}

void TravelDocumentBase::GetName(MrzNameField& out) const
{
    ParseMrzName(Text(layout_->name), layout_->name.length, out);
}

void TravelDocumentBase::GetDate(const MrzSpan& date, const MrzSpan& cd, MrzDateField& out) const
{
    out = MrzDateField();
    const char* text = Text(date);
    for (int32_t i = 0; i < 6; ++i)
        out.text[i] = text[i];
    out.text[6] = '\0';
    out.checkDigit = At(cd, 0);
    out.valid = IsValidMrzDate(text, out.checkDigit);
}

void TravelDocumentBase::GetBirthDate(MrzDateField& out) const
{
    GetDate(layout_->birthDate, layout_->birthDateCd, out);
}

void TravelDocumentBase::GetExpiryDate(MrzDateField& out) const
{
    GetDate(layout_->expiryDate, layout_->expiryDateCd, out);
}

void TravelDocumentBase::GetSex(char out[2]) const
{
    out[0] = At(layout_->sex, 0);
    out[1] = '\0';
}

/*
 * ReadDocumentNumber
 *   assembled: receives the characters the number's check digit covers (room for 32)
 *   Returns their count. A number whose check-digit place holds '<' on a card (TD1, TD2) runs on
 *   into the first optional data field up to the character before its first filler, which is then
 *   its check digit; with no such character the number is the nine and cannot be valid.
 */
int32_t TravelDocumentBase::ReadDocumentNumber(char* assembled, MrzNumberField& out) const
{
    out = MrzNumberField();
    const char* number = Text(layout_->docNumber);
    const char cd = At(layout_->docNumberCd, 0);
    int32_t n = 0;
    for (; n < 9; ++n)
        assembled[n] = number[n];
    if (layout_->kind == 0 || cd != '<') {
        out.checkDigit = cd;
        out.valid = AllMrzChars(number, 9) && !AllFillers(number, 9) && IsMrzDigit(cd);
    } else {
        out.continued = true;
        const MrzSpan& option = layout_->options[0];
        const char* field = Text(option);
        int32_t p = -1;
        for (int32_t i = 0; i < option.length; ++i)
            if (field[i] == '<') {
                p = i;
                break;
            }
        if (p >= 1) {
            for (int32_t i = 0; i < p - 1; ++i)
                assembled[n++] = field[i];
            out.checkDigit = field[p - 1];
            out.valid = true;
        } else {
            out.checkDigit = '<';
            out.valid = false;
        }
    }
    assembled[n] = '\0';
    CopyTrimmed(out.text, assembled, n);
    return n;
}

void TravelDocumentBase::GetDocNumber(MrzNumberField& out) const
{
    char assembled[32];
    ReadDocumentNumber(assembled, out);
}

/*
 * GetOption
 *   index: TD1 0 the first field, any other the second; the other layouts have one field
 *   The TD3 personal number is valid when it and its check digit are all fillers, or it holds only
 *   zone characters and its check digit is a digit; the cards' fields have no check digit and need
 *   only zone characters.
 */
void TravelDocumentBase::GetOption(MrzOptionField& out, int32_t index) const
{
    ParseMrzOption(layout_->options[layout_->optionCount == 2 && index != 0 ? 1 : 0], out);
}

/*
 * ParseMrzOption: one optional-data field: its text without trailing fillers, its check digit
 * (0 for the cards' fields) and whether it is valid.
 */
void TravelDocumentBase::ParseMrzOption(const MrzSpan& span, MrzOptionField& out) const
{
    out = MrzOptionField();
    const char* field = Text(span);
    CopyTrimmed(out.text, field, span.length);
    if (layout_->personalNumberCd.length > 0) {
        out.checkDigit = At(layout_->personalNumberCd, 0);
        out.valid = (AllFillers(field, span.length) && out.checkDigit == '<')
                    || (AllMrzChars(field, span.length) && IsMrzDigit(out.checkDigit));
    } else {
        out.checkDigit = 0;
        out.valid = AllMrzChars(field, span.length);
    }
}

/*
 * Parse: checks every check digit and every field of the stored lines and refills the error list
 * with the codes of what failed, check digits first. Returns 0.
 */
int32_t TravelDocumentBase::Parse()
{
    const MrzLayout& l = *layout_;
    errors_.Clear();
    if (!option1_)
        errors_.Add(kMrzOption1Off);

    char assembled[32];
    MrzNumberField number;
    const int32_t numberLength = ReadDocumentNumber(assembled, number);
    MrzCheckSum numberSum;
    AddCheckDigitSpan(numberSum, assembled, numberLength);

    MrzCheckSum birthSum;
    AddCheckDigitSpan(birthSum, Text(l.birthDate), 6);
    MrzCheckSum expirySum;
    AddCheckDigitSpan(expirySum, Text(l.expiryDate), 6);
    MrzCheckSum compositeSum;
    for (int32_t i = 0; i < l.compositeSpanCount; ++i)
        AddCheckDigitSpan(compositeSum, Text(l.composite[i]), l.composite[i].length);

    if (!CheckDigitMatches(numberSum, number.checkDigit))
        errors_.Add(kMrzDocNumberCheck);
    if (!CheckDigitMatches(birthSum, At(l.birthDateCd, 0)))
        errors_.Add(kMrzBirthDateCheck);
    if (!CheckDigitMatches(expirySum, At(l.expiryDateCd, 0)))
        errors_.Add(kMrzExpiryDateCheck);
    if (l.personalNumberCd.length > 0) {
        MrzCheckSum personalSum;
        AddCheckDigitSpan(personalSum, Text(l.options[0]), l.options[0].length);
        if (!CheckDigitMatches(personalSum, At(l.personalNumberCd, 0)))
            errors_.Add(kMrzPersonalNumberCheck);
    }
    if (!CheckDigitMatches(compositeSum, At(l.compositeCd, 0)))
        errors_.Add(kMrzCompositeCheck);

    MrzCodeField code;
    GetDocType(code);
    if (!code.valid)
        errors_.Add(kMrzDocTypeField);
    if (!number.valid)
        errors_.Add(kMrzDocNumberField);
    GetIssuingState(code);
    if (!code.valid)
        errors_.Add(kMrzIssuingStateField);
    GetNationality(code);
    if (!code.valid)
        errors_.Add(kMrzNationalityField);
    MrzDateField date;
    GetBirthDate(date);
    if (!date.valid)
        errors_.Add(kMrzBirthDateField);
    GetExpiryDate(date);
    if (!date.valid)
        errors_.Add(kMrzExpiryDateField);
    MrzNameField name;
    GetName(name);
    if (!name.valid)
        errors_.Add(kMrzNameField);
    const char sex = At(l.sex, 0);
    if (sex != 'F' && sex != 'M' && sex != '<')
        errors_.Add(kMrzSexField);
    MrzOptionField option;
    GetOption(option, 0);
    if (!option.valid)
        errors_.Add(l.personalNumberCd.length > 0 ? kMrzPersonalNumberField : kMrzOptionField);
    if (l.optionCount == 2) {
        GetOption(option, 1);
        if (!option.valid)
            errors_.Add(kMrzOption2Field);
    }
    return 0;
}

/*
 * MrzErrorList::Add: stores the code while fewer than nine are held; the ninth is followed by
 * kMrzListFull, after which codes are dropped.
 */
void MrzErrorList::Add(int32_t code)
{
    if (count < 0)
        count = 0;
    if (count >= kCapacity)
        return;
    codes[count++] = code;
    if (count == kCapacity - 1)
        codes[count++] = kMrzListFull;
}

bool MrzErrorList::Contains(int32_t lowest, int32_t highest) const
{
    for (int32_t i = 0; i < count && i < kCapacity; ++i)
        if (codes[i] >= lowest && codes[i] <= highest)
            return true;
    return false;
}

Passport::Passport() : TravelDocumentBase(kPassportLayout) {}
TravelDocument1::TravelDocument1() : TravelDocumentBase(kTd1Layout) {}
TravelDocument2::TravelDocument2() : TravelDocumentBase(kTd2Layout) {}

// Passports: 'P' and any zone character.
bool Passport::IsAcceptedDocCode(char first, char second) const
{
    return first == 'P' && IsMrzChar(second);
}

// Cards: A, C or I, but not a visa.
bool TravelDocument1::IsAcceptedDocCode(char first, char second) const
{
    return (first == 'A' || first == 'C' || first == 'I') && second != 'V';
}

// TD2 documents: A, C or I, neither a visa nor a passport, and not AC.
bool TravelDocument2::IsAcceptedDocCode(char first, char second) const
{
    return (first == 'A' || first == 'C' || first == 'I') && second != 'V' && second != 'P'
           && !(first == 'A' && second == 'C');
}

} // namespace Velmora::Ocr::OcrMrzParser
