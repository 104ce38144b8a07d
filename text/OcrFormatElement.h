// One parsed format: a character class per position, row breaks and the separators between them.
//
// Format strings: d digit, l upper-case letter, m lower-case letter, a digit or upper-case letter,
// e any character, r row break (matches a line feed), gHH a character of user group HH, HH the
// character with code HH. The codes 20, 2D, 5F and 2E (space, '-', '_', '.') are gaps, not positions.
#pragma once

#include <cstdint>

#include "text/OcrGapPattern.h"

namespace Velmora::Menu {
class OcrGroupSet;
}

namespace Velmora::Ocr {

class OcrFormatElement
{
public:
    static constexpr int32_t kTextCapacity = 151; // 150 characters and the terminator
    static constexpr int32_t kMaxPositions = 50;
    static constexpr int32_t kSeparatedCapacity = 52; // room InsertSeparators needs

    // Character classes of the letter tokens. A set may install a judge of its own (the MRZ one
    // also takes the filler '<'); it is never deleted through this base.
    class Judge
    {
    public:
        virtual bool IsDigit(char c);
        virtual bool IsUpper(char c);
        virtual bool IsLower(char c);
        virtual bool IsAlnum(char c);
        virtual bool IsAny(char c);
    };

    OcrFormatElement();
    OcrFormatElement(const OcrFormatElement& other);
    OcrFormatElement& operator=(const OcrFormatElement& other);

    int32_t SetFormat(const char* text, int32_t length);
    int32_t Fits(const char* text, int32_t length) const;
    int32_t CheckCharAt(char c, int32_t position) const;
    int32_t TestPosition(int32_t& tokenIndex, bool test, char c) const;

    int32_t GetGapCount(int32_t p) const;
    int32_t RowLength(int32_t r) const;
    int32_t SegmentCount(int32_t r, bool spacesJoin) const;
    int32_t SegmentLength(int32_t r, int32_t k) const;
    int32_t GapWidth(int32_t r, int32_t k) const;
    bool HasLowerCase() const;
    int32_t GetSource(char* buffer, int32_t size) const;

    int32_t InsertSeparators(char* destination, const char* text, int32_t length, int32_t style) const;
    static bool SameGaps(const OcrGapPattern& a, const OcrGapPattern& b);

    // Installs the judge that position tests call; null gives the element back its own.
    void SetJudge(Judge* j) { judgeInUse = j ? j : &judge; }
    void SetGroupSet(const Menu::OcrGroupSet* groups) { groupSet = groups; }

    Judge judge;
    Judge* judgeInUse;
    const Menu::OcrGroupSet* groupSet = nullptr;
    char tokens[kTextCapacity] = {};
    char source[kTextCapacity] = {};
    int32_t tokenLength = 0;
    int32_t positions = 0;
    int32_t rows = 0;
    OcrGapPattern gaps;

private:
    void Clear();
    int32_t RowStart(int32_t r) const;
    bool GapEntryAt(int32_t index, uint8_t& entry) const;
};

int32_t CountFormatPositions(const char* tokens, int32_t count, const Menu::OcrGroupSet* groups,
                             bool* digitsOnly);
bool IsFormatHexDigit(char c);

// The character a gap entry is written as by InsertSeparators; 0 when it writes none.
char SeparatorChar(uint8_t entry, int32_t style);

} // namespace Velmora::Ocr
