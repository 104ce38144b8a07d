// The last stage of reading a voucher: which stretch of the row is the voucher, the candidate
// readings built from its character groups with the configured delimiter, the choice of the one
// nearest the middle of the search region, and the format, spacing and look-alike checks.
#pragma once

#include <cstdint>

#include "chars/OcrCharGroups.h"
#include "geometry/Quad.h"
#include "rows/OcrSeparatorSearch.h"

namespace Velmora::Ocr {

class OcrFont;
class OcrFormatSet;

// Configured delimiter kinds (not the measured separator kinds).
enum VoucherDelimiter : int32_t {
    kDelimiterSlash = 0,
    kDelimiterHyphen = 1,
    kDelimiterUnderscore = 2,
    kDelimiterSpace = 3,
    kDelimiterMeasured = 4,
    kDelimiterComma = 5,
    kDelimiterNone = 6,
};

// "/", "-", "_", " ", ",", "" for kinds 0, 1, 2, 3, 5, 6; "?" for 4 and any other value.
const char* DelimiterText(int32_t kind);

// One candidate reading: groups joined with the delimiter.
struct OcrVoucherFormat {
    static constexpr int32_t kMaxText = 50;
    static constexpr int32_t kMaxGroups = 26;
    static constexpr int32_t kMaxQuads = 50;

    OcrVoucherFormat();
    void Empty();
    int32_t AppendGroup(const char* groupText, int32_t length, int32_t kind, const Quad* groupQuads);
    bool IsWithinLimits() const;
    Point MeanGroupCentre() const;

    char text[kMaxText + 2];
    int32_t textLength;
    int32_t groupCount;
    int32_t delimiterKind;
    const char* delimiterText;
    int32_t minGroupCount;
    int32_t maxGroupCount;
    uint8_t minGroupLengths[kMaxGroups];
    uint8_t maxGroupLengths[kMaxGroups];
    uint8_t groupLengths[kMaxGroups];
    int32_t groupSeparatorKinds[kMaxGroups];
    Quad quads[kMaxQuads];
    int32_t charTotal;
};

class OcrVoucherFormatSet {
public:
    static constexpr int32_t kMaxEntries = 20;
    static constexpr int32_t kMaxChars = 50;

    // Re-checks the spacing of a reading against the format set's matched format; 0 fits.
    class ISpaceChecker {
    public:
        virtual ~ISpaceChecker() = default;
        virtual int32_t CheckSpace(const Quad* quads, int32_t count, OcrFormatSet* formats, uint8_t forward) = 0;
    };

    OcrVoucherFormatSet();

    void SetDelimiterKind(int32_t kind);
    void SetRegion(const Quad& regionQuad, const Quad* quads, int32_t count);
    void ResetEntries();
    int32_t RankCandidates(OcrFont& font, OcrFormatSet* formats, int32_t& first, int32_t& end);
    int32_t CheckSpaces(OcrSeparatorSearch& search, OcrFormatSet* formats, OcrFont& font, ISpaceChecker* checker,
                        int32_t first, int32_t end, bool hyphenEdges);
    int32_t Check(const OcrSeparatorSearch& search, OcrFormatSet* formats, OcrFont& font, ISpaceChecker* checker);

    bool GapsAgree(const OcrFormatSet& formats, int32_t s, int32_t n, bool backward) const;
    int32_t AssembleEntries(OcrCharGroups& charGroups, const OcrSeparatorSearch& search, OcrFormatSet* formats,
                            bool forward, ISpaceChecker* checker);
    int32_t SelectEntry(int32_t inUse) const;

    // The selected entry's text (entry 0 when none is selected).
    const OcrVoucherFormat& ReportedEntry() const { return entries[selected >= 0 ? selected : 0]; }

    OcrVoucherFormat entries[kMaxEntries];
    int32_t selected;
    Quad region;
    OcrCharGroups groups;
    Quad rowQuads[kMaxChars];
    int32_t charCount;
    int32_t start;
    int32_t minLength;
    int32_t maxLength;
    char rowText[kMaxChars + 2];
    int32_t rowTextLength;
    uint8_t rowFlags[kMaxChars];
    uint8_t variableLength;

private:
    int32_t SplitAndAssemble(const char* text, int32_t length, bool forward, OcrFormatSet* formats,
                             ISpaceChecker* checker);
    OcrSeparatorSearch work_;  // Check's copy of the separator search
};

// Median and largest of the n - 1 centre distances (max norm) of consecutive quads; 0, or 1 when
// n lies outside 2..50 or either is not positive.
int32_t PitchStats(const Quad* quads, int32_t n, int32_t& median, int32_t& largest);

}  // namespace Velmora::Ocr
