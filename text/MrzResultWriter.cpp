#include "text/MrzResultWriter.h"

#include "base/BoundedText.h"
#include "base/XmlWriter.h"

namespace Velmora::Ocr::OcrMrzParser {

namespace {

// Collects the writers' pieces: every piece is tried, and a piece that does not fit makes the
// whole text fail.
class Pieces
{
public:
    Pieces(char* destination, int32_t size) : d_(destination), size_(size)
    {
        if (d_ && size_ > 0)
            d_[0] = '\0';
        else
            failed_ = true;
    }

    void Text(const char* text) { Note(AppendText(d_, size_, text)); }
    void Escaped(const char* text) { Note(AppendXmlEscaped(d_, size_, text)); }

    // One character, written only while two bytes remain; 0 writes nothing.
    void Char(char c)
    {
        if (c == '\0')
            return;
        const char text[2] = {c, '\0'};
        Text(text);
    }

    void Open(const char* tag) { Note(WriteXmlTag(d_, size_, "<", tag)); }
    void Close(const char* tag) { Note(WriteXmlTag(d_, size_, "</", tag)); }

    void Element(const char* tag, const char* value)
    {
        Open(tag);
        Escaped(value);
        Close(tag);
    }

    void CharElement(const char* tag, char c)
    {
        const char text[2] = {c, '\0'};
        Element(tag, text);
    }

    // A CD element holding one check-digit character.
    void WriteXmlCheckDigit(char checkDigit) { CharElement("CD", checkDigit); }

    // An element with the children Value and CD.
    void WriteXmlValueAndCheckDigit(const char* tag, const char* value, char checkDigit)
    {
        Open(tag);
        Element("Value", value);
        WriteXmlCheckDigit(checkDigit);
        Close(tag);
    }

    bool Count(uint32_t n)
    {
        const bool ok = WriteXmlCount(d_, size_, n) == 0;
        Note(ok ? 0 : 1);
        return ok;
    }

    void Fail() { failed_ = true; }
    int32_t Result() const { return failed_ ? 1 : 0; }

private:
    void Note(int32_t status)
    {
        if (status != 0)
            failed_ = true;
    }

    char* d_;
    int32_t size_;
    bool failed_ = false;
};

// The error codes in decimal joined by ",", in a text of 30 characters; false when they do not fit.
bool FormatCodes(const MrzErrorList& errors, char (&text)[31])
{
    text[0] = '\0';
    bool ok = true;
    for (int32_t i = 0; i < errors.count && i < MrzErrorList::kCapacity; ++i) {
        char number[12];
        if (FormatInt(number, sizeof(number), errors.codes[i], 0) < 1)
            return false;
        if (i > 0 && AppendText(text, sizeof(text), ",") != 0)
            ok = false;
        if (AppendText(text, sizeof(text), number) != 0)
            ok = false;
    }
    return ok;
}

} // namespace

/*
 * MrzKindName: "MRP" (TD3), "MRTD1", "MRTD2"; an empty text for any other kind.
 */
const char* MrzKindName(int32_t kind)
{
    switch (kind) {
    case 0: return "MRP";
    case 1: return "MRTD1";
    case 2: return "MRTD2";
    default: return "";
    }
}

/*
 * AppendXmlEscaped
 *   Appends the text after the destination's text, '<' as "&lt;" and '>' as "&gt;". Returns 0, or
 *   1 as soon as a character or an entity does not fit (or an argument is missing); what was
 *   appended before stays.
 */
int32_t AppendXmlEscaped(char* destination, int32_t size, const char* text)
{
    if (!destination || !text || size < 1)
        return 1;
    int32_t length = TextLength(destination);
    for (const char* p = text; *p; ++p) {
        const char* piece = *p == '<' ? "&lt;" : *p == '>' ? "&gt;" : nullptr;
        const int32_t n = piece ? 4 : 1;
        if (size - length < n + 1)
            return 1;
        if (piece) {
            for (int32_t i = 0; i < 4; ++i)
                destination[length + i] = piece[i];
        } else {
            destination[length] = *p;
        }
        length += n;
        destination[length] = '\0';
    }
    return 0;
}

/*
 * WriteMrzLines: the stored lines unchanged, joined by ",". 0, or 1 when they do not fit.
 */
int32_t WriteMrzLines(const ITravelDocument& document, char* destination, int32_t size)
{
    Pieces out(destination, size);
    for (int32_t i = 0; i < document.GetLineCount(); ++i) {
        if (i > 0)
            out.Text(",");
        out.Text(document.GetLine(i));
    }
    return out.Result();
}

namespace {

// Every field of a document, read once for a writer.
struct DocumentFields
{
    explicit DocumentFields(const ITravelDocument& d)
    {
        d.GetDocType(docType);
        d.GetIssuingState(issuingState);
        d.GetDocNumber(number);
        d.GetName(name);
        d.GetSex(sex);
        d.GetNationality(nationality);
        d.GetBirthDate(birth);
        d.GetExpiryDate(expiry);
        optionCount = d.GetOptionCount();
        if (optionCount > 2)
            optionCount = 2;
        for (int32_t i = 0; i < optionCount; ++i)
            d.GetOption(options[i], i);
        composite = d.GetCompositeCheckDigit();
    }

    MrzCodeField docType, issuingState, nationality;
    MrzNumberField number;
    MrzNameField name;
    char sex[2] = {};
    MrzDateField birth, expiry;
    int32_t optionCount = 0;
    MrzOptionField options[2];
    char composite = 0;
};

} // namespace

/*
 * WriteMrzCsv: kind, document code, issuing state, number and check digit, last name, given
 * names, sex, nationality, birth and expiry dates with their check digits, each optional data field
 * (with its check digit when it has one), each followed by ","; then the composite check digit.
 * Nothing is escaped. 0, or 1 when the text does not fit.
 */
int32_t WriteMrzCsv(const ITravelDocument& document, char* destination, int32_t size)
{
    Pieces out(destination, size);
    const DocumentFields f(document);
    const auto field = [&out](const char* text, char checkDigit) {
        out.Text(text);
        out.Char(checkDigit);
        out.Text(",");
    };
    field(MrzKindName(document.GetKind()), 0);
    field(f.docType.text, 0);
    field(f.issuingState.text, 0);
    field(f.number.text, f.number.checkDigit);
    field(f.name.last, 0);
    field(f.name.given, 0);
    field(f.sex, 0);
    field(f.nationality.text, 0);
    field(f.birth.text, f.birth.checkDigit);
    field(f.expiry.text, f.expiry.checkDigit);
    for (int32_t i = 0; i < f.optionCount; ++i)
        field(f.options[i].text, f.options[i].checkDigit);
    out.Char(f.composite);
    return out.Result();
}

/*
 * WriteMrzXml: one TravelDocument element without line breaks: MrzType, Issued, DocType,
 * DocNumber (Value, CD), Name (Last, Given, Truncated TRUE or FALSE), Sex, Nationality, Birth and
 * Expiry (Value, CD), one Option per optional data field (Value, and CD when it has its own), the
 * composite CD, and Error (Count, Codes joined by ","). Texts are escaped ('<' and '>').
 * Returns 0, or 1 when a piece does not fit; a Count that does not fit ends the writing there.
 */
int32_t WriteMrzXml(const ITravelDocument& document, char* destination, int32_t size)
{
    Pieces out(destination, size);
    const DocumentFields f(document);
    out.Open("TravelDocument");
    out.Element("MrzType", MrzKindName(document.GetKind()));
    out.Element("Issued", f.issuingState.text);
    out.Element("DocType", f.docType.text);
    out.WriteXmlValueAndCheckDigit("DocNumber", f.number.text, f.number.checkDigit);
    out.Open("Name");
    out.Element("Last", f.name.last);
    out.Element("Given", f.name.given);
    out.Element("Truncated", f.name.truncated ? "TRUE" : "FALSE");
    out.Close("Name");
    out.Element("Sex", f.sex);
    out.Element("Nationality", f.nationality.text);
    out.WriteXmlValueAndCheckDigit("Birth", f.birth.text, f.birth.checkDigit);
    out.WriteXmlValueAndCheckDigit("Expiry", f.expiry.text, f.expiry.checkDigit);
    for (int32_t i = 0; i < f.optionCount; ++i) {
        out.Open("Option");
        out.Element("Value", f.options[i].text);
        if (f.options[i].checkDigit != '\0')
            out.WriteXmlCheckDigit(f.options[i].checkDigit);
        out.Close("Option");
    }
    out.WriteXmlCheckDigit(f.composite);

    MrzErrorList errors;
    document.GetErrors(errors);
    out.Open("Error");
    if (!out.Count(static_cast<uint32_t>(errors.count < 0 ? 0 : errors.count)))
        return 1;
    char codes[31];
    if (!FormatCodes(errors, codes))
        out.Fail();
    out.Element("Codes", codes);
    out.Close("Error");
    out.Close("TravelDocument");
    return out.Result();
}

} // namespace Velmora::Ocr::OcrMrzParser
