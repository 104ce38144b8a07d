// The separator search state of one row: a copy of the row's character boxes, the separators found
// among them, the lengths of the groups those separators delimit and the character groups with
// their boxes. The operations here edit and group; the image searches that fill the found list
// (Search, SearchAllGaps, SearchKind, Finish, CheckEnd) are in SeparatorImageSearch.cpp.
#pragma once

#include <cstdint>

#include "chars/CharSpacing.h"
#include "geometry/Quad.h"
#include "rows/OcrSeparatorList.h"
#include "text/OcrGapPattern.h"

namespace Velmora::Ocr {

class OcrPeriod;
class OcrSeparatorRecognizer;

class OcrSeparatorSearch {
public:
    static constexpr int32_t kMaxChars = 100;
    static constexpr int32_t kMaxGroups = 26;
    static constexpr int32_t kMaxGroupChars = 50;

    // The character groups a date or voucher reading takes its fields from.
    struct CharGroups {
        int32_t count = 0;
        int32_t lengths[kMaxGroups] = {};
        int32_t total = 0;
        Quad quads[kMaxGroupChars] = {};
    };

    OcrSeparatorSearch();

    void Reset();
    // Characters := the first min(n, 100) quads (n < 0 counts as 0); quads may be the characters.
    void SetCharacters(const Quad* quads, int32_t n);

    int32_t AddFromRecognizer(const OcrSeparatorRecognizer& recogniser, int32_t p, const Quad& region);
    int32_t AddSeparatorChar(int32_t p, int32_t kind, uint8_t fwd, uint8_t bwd);
    int32_t AddKnownSeparators(const OcrPeriod& checker, int32_t m, const Quad* quads, int32_t n);
    void RemoveSeparatorChars();
    int32_t BuildGroups(int32_t n);
    int32_t CheckDateLayout(int32_t pY, int32_t pM, int32_t pD, const Quad* quads, int32_t n, bool forward);
    int32_t AddGroup(int32_t length, int32_t kind, int32_t start);
    int32_t SetGroups(int32_t a, int32_t b, int32_t c);
    void RemoveGroupChar(int32_t g, int32_t j);
    OcrGapPattern& GetGroupPattern(OcrGapPattern& out) const;
    int32_t GetDirectionMode() const;

    // Image searches (SeparatorImageSearch.cpp).
    int32_t Search(OcrSeparatorRecognizer& recogniser, int32_t minimum, int32_t maximum, const Quad* cells,
                   int32_t markCount, const Quad* marks, bool hyphenEnds, bool underscoreEnds);
    int32_t SearchAllGaps(OcrSeparatorRecognizer& recogniser, int32_t minimum, int32_t maximum, const Quad* quads,
                          int32_t n, bool checkEnds, bool shaped);
    int32_t SearchKind(const Quad* quads, int32_t n, int32_t kind, bool keepPrevious, bool widestOnly);
    int32_t Finish(const Quad* quads, int32_t n, bool widestOnly);
    int32_t CheckEnd(const Quad& end, OcrSeparatorRecognizer& recogniser, int32_t p, int32_t kind);
    int32_t SearchWholeRow(OcrSeparatorRecognizer& recogniser);
    int32_t TrimToSeparatorRun();

    OcrSeparatorList found;
    OcrSeparatorList previous;
    Quad characters[kMaxChars];
    int32_t charCount = 0;
    int32_t groupCount = 0;
    int32_t groupLengths[kMaxGroups] = {};
    WideGapList wideGaps;
    CharGroups groups;
    int32_t gapFactors[2] = {32, 32};
    uint8_t wideGapRequired = 0;
    uint8_t dateLayout = 0;

private:
    void InsertCharacter(int32_t at, const Quad& box);
    int32_t Blank(int32_t i) const;
    int32_t WidestMarkBlank() const;
};

// Q with corners 2 and 3 moved 30 % of its height further down (an underscore's region).
Quad ExtendDown(const Quad& q);

}  // namespace Velmora::Ocr
