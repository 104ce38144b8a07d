// A machine-readable zone of one travel-document layout (ICAO 9303: TD3 passports, TD1 cards,
// TD2 documents): its lines, the fields read from them, and the list of checks that failed.
#pragma once

#include <cstdint>

namespace Velmora::Ocr::OcrMrzParser {

// Error codes of a parse.
enum MrzError : int32_t {
    kMrzOption1Off = 1,
    kMrzDocTypeField = 2,
    kMrzDocNumberField = 3,
    kMrzIssuingStateField = 4,
    kMrzNationalityField = 5,
    kMrzBirthDateField = 6,
    kMrzExpiryDateField = 7,
    kMrzNameField = 8,
    kMrzSexField = 9,
    kMrzPersonalNumberField = 10,
    kMrzOptionField = 11,
    kMrzOption2Field = 12,
    kMrzDocNumberCheck = 13,
    kMrzBirthDateCheck = 14,
    kMrzExpiryDateCheck = 15,
    kMrzCompositeCheck = 16,
    kMrzPersonalNumberCheck = 17,
    kMrzListFull = 18,
};

// At most nine detected codes; the ninth is followed by kMrzListFull and further codes are dropped.
struct MrzErrorList
{
    static constexpr int32_t kCapacity = 10;
    int32_t codes[kCapacity] = {};
    int32_t count = 0;

    void Clear() { count = 0; }
    void Add(int32_t code);
    bool Contains(int32_t lowest, int32_t highest) const;
};

struct MrzCodeField
{
    char text[4] = {}; // document code or country code, trailing '<' removed
    bool valid = false;
};

struct MrzNumberField
{
    char text[24] = {}; // trailing '<' removed
    char checkDigit = 0;
    bool valid = false;
    bool continued = false; // the number runs on into the first optional data field
};

struct MrzDateField
{
    char text[7] = {}; // YYMMDD
    char checkDigit = 0;
    bool valid = false;
};

struct MrzNameField
{
    char last[40] = {};
    char given[40] = {};
    char raw[40] = {};
    bool truncated = false; // the name fills its whole field
    bool valid = false;
};

struct MrzOptionField
{
    char text[16] = {}; // trailing '<' removed
    char checkDigit = 0; // 0 when the field has no check digit of its own
    bool valid = false;
};

// Slot order of the operations is part of the interface; there is no virtual destructor, objects
// are never deleted through it.
class ITravelDocument
{
public:
    virtual int32_t SetLine(int32_t index, const char* text, int32_t length) = 0;
    virtual int32_t Parse() = 0;
    virtual int32_t GetKind() const = 0;
    virtual const char* GetLine(int32_t index) const = 0;
    virtual int32_t GetLineCount() const = 0;
    virtual int32_t GetLineLength() const = 0;
    virtual void SetOption1(bool on) = 0;
    virtual bool GetOption1() const = 0;
    virtual void SetCheckDigitCheck(bool on) = 0;
    virtual bool GetCheckDigitCheck() const = 0;
    virtual void SetFieldCheck(bool on) = 0;
    virtual bool GetFieldCheck() const = 0;
    virtual void GetErrors(MrzErrorList& out) const = 0;
    virtual void GetDocType(MrzCodeField& out) const = 0;
    virtual void GetIssuingState(MrzCodeField& out) const = 0;
    virtual void GetName(MrzNameField& out) const = 0;
    virtual void GetNationality(MrzCodeField& out) const = 0;
    virtual void GetBirthDate(MrzDateField& out) const = 0;
    virtual void GetSex(char out[2]) const = 0;
    virtual void GetExpiryDate(MrzDateField& out) const = 0;
    virtual void GetDocNumber(MrzNumberField& out) const = 0;
    virtual int32_t GetOptionCount() const = 0;
    virtual void GetOption(MrzOptionField& out, int32_t index) const = 0;
    virtual char GetCompositeCheckDigit() const = 0;

protected:
    ITravelDocument() = default;
    ~ITravelDocument() = default;
    ITravelDocument(const ITravelDocument&) = default;
    ITravelDocument& operator=(const ITravelDocument&) = default;
};

} // namespace Velmora::Ocr::OcrMrzParser
