// The multi-row reader: from the row the voucher decoder read first and the multi-row formats
// (row groups) it may belong to, it searches the rows above and below, one or more row heights
// away, with the formats a row there may have, and collects every row found.
#pragma once

#include <cstdint>

#include "decoders/Decoder.h"
#include "geometry/OcrScanLine.h"
#include "settings/OcrRowsResult.h"
#include "text/JudgeForMrz.h"
#include "text/OcrFormatSet.h"
#include "text/OcrRowsFormat.h"

namespace Velmora::Ocr {

// The search quad next to a row (corners top-left, top-right, bottom-right, bottom-left, whole
// pixels) and the row's full side vector (one row height, pointing up).
struct OcrNextRowQuad {
    Quad quad;
    Point side;
};

// The row's quad grown by a row height (half of one when halve is set) on both sides, or on one
// side only, up or down.
OcrNextRowQuad NextRowQuad(const Quad& row, bool halve, bool oneSided, bool upward);

// The group operations of the reader: matching a found row into a group and its candidates.
int32_t MatchRow(OcrRowGroup& group, const char* text, int32_t step);
void UpdateGroup(OcrRowGroup& group, const char* text, int32_t step);
const OcrRowGroup::Candidate& NextBelowCandidate(OcrRowGroup& group, int32_t k);
const OcrRowGroup::Candidate& NextAboveCandidate(OcrRowGroup& group, int32_t k);
int32_t CountPendingBelow(const OcrRowGroup& group);
int32_t CountPendingAbove(const OcrRowGroup& group);

class OcrRowsReader {
public:
    static constexpr int32_t kMaxGroups = 4;
    static constexpr int32_t kMaxGaps = 10;

    explicit OcrRowsReader(const Menu::OcrGroupSet* groupSet);

    int32_t LoadPreset(int32_t n);
    int32_t LoadRowsFormat(const OcrRowsFormat& rows);
    int32_t LoadSingleFormat(const char* text);
    int32_t AddGroup(const char* const* texts, int32_t n, const uint8_t* gapsAfter);
    void ClearGroups();

    OcrFormatSet& BuildFormatSet();
    OcrFormatSet& SetSixDigitFormat();
    OcrFormatSet& BuildBelowFormats();
    OcrFormatSet& BuildAboveFormats();
    int32_t CountPendingBelow() const;
    int32_t CountPendingAbove() const;

    void BeginRows(const OcrDecoder& decoder, const char* firstFormat);
    int32_t ReadRows(OcrDecoder& decoder, const FilteredImage& image, int32_t knownGap, bool forward);
    int32_t SearchBelow(OcrDecoder& decoder, const FilteredImage& image, int32_t knownGap, bool forward);
    int32_t SearchAbove(OcrDecoder& decoder, const FilteredImage& image, int32_t knownGap, bool forward);
    int32_t ReadNextRow(OcrDecoder& decoder, const FilteredImage& image, int32_t step, int32_t knownGap,
                        OcrFormatSet& set, bool forward);
    int32_t AddFoundRow(const OcrDecoder& decoder, const char* formatText, int32_t step);
    int32_t CompleteGroupRowCount() const;
    // Rows read beside the found ones that fit none of the formats a row there may have: the
    // label goes on past the rows found.
    int32_t UnfitRowCount() const { return unfitRows; }

    // The first format of the set that the decoder's row matched in its reading direction. When
    // the font matched none (it matches formats only while they are in use), the row's text is
    // matched here. Null when no format fits.
    static const OcrFormatElement* MatchedRowFormat(OcrFormatSet& set, const OcrDecoder& decoder);

    OcrRowGroup groups[kMaxGroups];
    int32_t gapList[kMaxGaps] = {};
    int32_t groupCount = 0;
    int32_t gapListCount = 0;
    Menu::OcrRowsResult result;
    OcrFormatSet formats;
    Quad region = {};
    OcrMrzParser::JudgeForMrz mrzJudge;
    OcrScanLine scan;  // sampled by the drives of the row searches
    int32_t unfitRows = 0;

private:
    void BeginLoad();
    void StartSet();
    void AddGap(int32_t gap);
    int32_t Search(OcrDecoder& decoder, const FilteredImage& image, int32_t knownGap, bool forward, bool below);
    int32_t TryQuad(OcrDecoder& decoder, const FilteredImage& image, Quad quad, bool forward);
    bool HoldsRowOf(const OcrDecoder& decoder) const;

};

}  // namespace Velmora::Ocr
