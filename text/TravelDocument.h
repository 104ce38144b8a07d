// The three travel-document layouts of ICAO 9303 behind ITravelDocument: Passport (TD3, 2 x 44),
// TravelDocument1 (TD1, 3 x 30) and TravelDocument2 (TD2, 2 x 36).
#pragma once

#include <cstdint>

#include "text/ITravelDocument.h"

namespace Velmora::Ocr::OcrMrzParser {

// A stretch of one line: 0-based line, 0-based first character, length.
struct MrzSpan
{
    int8_t line;
    int8_t start;
    int8_t length;
};

// Where a layout keeps its fields.
struct MrzLayout
{
    int32_t kind;
    int32_t lineCount;
    int32_t lineLength;
    MrzSpan docCode, issuingState, name, docNumber, docNumberCd, nationality;
    MrzSpan birthDate, birthDateCd, sex, expiryDate, expiryDateCd;
    int32_t optionCount;
    MrzSpan options[2];
    MrzSpan personalNumberCd; // length 0 when the optional data has no check digit of its own
    int32_t compositeSpanCount;
    MrzSpan composite[4];
    MrzSpan compositeCd;
};

// What the three layouts share; each derived class gives its layout and its document-code rule.
class TravelDocumentBase : public ITravelDocument
{
public:
    static constexpr int32_t kMaxLines = 3;
    static constexpr int32_t kMaxLineLength = 44;

    int32_t SetLine(int32_t index, const char* text, int32_t length) override;
    int32_t Parse() override;
    int32_t GetKind() const override { return layout_->kind; }
    const char* GetLine(int32_t index) const override;
    int32_t GetLineCount() const override { return layout_->lineCount; }
    int32_t GetLineLength() const override { return layout_->lineLength; }
    void SetOption1(bool on) override { option1_ = on; }
    bool GetOption1() const override { return option1_; }
    void SetCheckDigitCheck(bool on) override { checkDigitCheck_ = on; }
    bool GetCheckDigitCheck() const override { return checkDigitCheck_; }
    void SetFieldCheck(bool on) override { fieldCheck_ = on; }
    bool GetFieldCheck() const override { return fieldCheck_; }
    void GetErrors(MrzErrorList& out) const override { out = errors_; }
    void GetDocType(MrzCodeField& out) const override;
    void GetIssuingState(MrzCodeField& out) const override;
    void GetName(MrzNameField& out) const override;
    void GetNationality(MrzCodeField& out) const override;
    void GetBirthDate(MrzDateField& out) const override;
    void GetSex(char out[2]) const override;
    void GetExpiryDate(MrzDateField& out) const override;
    void GetDocNumber(MrzNumberField& out) const override;
    int32_t GetOptionCount() const override { return layout_->optionCount; }
    void GetOption(MrzOptionField& out, int32_t index) const override;
    char GetCompositeCheckDigit() const override { return At(layout_->compositeCd, 0); }

protected:
    explicit TravelDocumentBase(const MrzLayout& layout) : layout_(&layout) {}
    ~TravelDocumentBase() = default;

    virtual bool IsAcceptedDocCode(char first, char second) const = 0;

private:
    char At(const MrzSpan& span, int32_t i) const;
    const char* Text(const MrzSpan& span) const;
    void GetCountry(const MrzSpan& span, MrzCodeField& out) const;
    void GetDate(const MrzSpan& date, const MrzSpan& cd, MrzDateField& out) const;
    // The document number as the check digit covers it (continued into the optional data when the
    // layout allows), its length, and the record.
    void ParseMrzOption(const MrzSpan& span, MrzOptionField& out) const;
    int32_t ReadDocumentNumber(char* assembled, MrzNumberField& out) const;

    const MrzLayout* layout_;
    char lines_[kMaxLines][kMaxLineLength + 1] = {};
    bool option1_ = true;
    bool checkDigitCheck_ = true;
    bool fieldCheck_ = true;
    MrzErrorList errors_;
};

class Passport final : public TravelDocumentBase
{
public:
    Passport();

private:
    bool IsAcceptedDocCode(char first, char second) const override;
};

class TravelDocument1 final : public TravelDocumentBase
{
public:
    TravelDocument1();

private:
    bool IsAcceptedDocCode(char first, char second) const override;
};

class TravelDocument2 final : public TravelDocumentBase
{
public:
    TravelDocument2();

private:
    bool IsAcceptedDocCode(char first, char second) const override;
};

} // namespace Velmora::Ocr::OcrMrzParser
