#include "rows/OcrVoucherSeparatorCheck.h"

#include "rows/OcrSeparatorRecognizer.h"

namespace Velmora::Ocr {

/*
 * OcrVoucherSeparatorCheck: shares the recogniser; 2 to 26 groups, no end flags; the search
 * accepts periods, slashes, hyphens, underscores and spaces, neither none nor date marks.
 */
OcrVoucherSeparatorCheck::OcrVoucherSeparatorCheck(OcrSeparatorRecognizer* r) : recogniser(r)
{
    const uint8_t enables[OcrSeparatorList::kEnableCount] = {1, 1, 1, 1, 1, 0, 0};
    for (int32_t i = 0; i < OcrSeparatorList::kEnableCount; ++i)
        search.found.enables[i] = enables[i];
}

/*
 * Run: the hyphen and underscore search over the n cells (marks, a second box per cell, may be
 * null), then with dots two period passes over every gap (with and without the mean character
 * shape). 0 when every pass found a number of separators that fits the group limits, else 1; 1
 * also without a recogniser or cells.
 */
int32_t OcrVoucherSeparatorCheck::Run(const Quad* marks, const Quad* cells, int32_t n, bool dots)
{
    search.Reset();
    if (recogniser == nullptr || cells == nullptr)
        return 1;
    search.SetCharacters(cells, n);
    recogniser->dotTest = dots ? 1 : 0;
    const int32_t lo = minGroups - 1, hi = maxGroups - 1;
    if (search.Search(*recogniser, lo, hi, cells, marks != nullptr ? n : 0, marks, hyphenEnds != 0,
                      underscoreEnds != 0) != 0)
        return 1;
    if (dots) {
        if (search.SearchAllGaps(*recogniser, lo, hi, search.characters, search.charCount, periodEnds != 0, true) !=
            0)
            return 1;
        if (search.SearchAllGaps(*recogniser, lo, hi, search.characters, search.charCount, periodEnds != 0, false) !=
            0)
            return 1;
    }
    return 0;
}

/*
 * CheckGroups: 1 when the first separator is not a period, slash, hyphen, underscore or space, or
 * when none of the mark kinds is enabled; otherwise SplitGroups.
 */
int32_t OcrVoucherSeparatorCheck::CheckGroups()
{
    const OcrSeparatorList& f = search.found;
    if (f.count > 0) {
        const int32_t k = f.kind[0];
        if (k != kSeparatorPeriod && k != kSeparatorSlash && k != kSeparatorHyphen && k != kSeparatorUnderscore &&
            k != kSeparatorSpace)
            return 1;
    }
    if (!f.IsKindEnabled(kSeparatorPeriod) && !f.IsKindEnabled(kSeparatorSlash) &&
        !f.IsKindEnabled(kSeparatorHyphen) && !f.IsKindEnabled(kSeparatorUnderscore))
        return 1;
    return SplitGroups();
}

/*
 * SplitGroups: the first min(group count, maximum groups) groups of the search become its
 * character groups, their boxes taken from the characters one after the other. 1 when fewer
 * groups than the minimum are there or the groups would hold more than 50 boxes.
 */
int32_t OcrVoucherSeparatorCheck::SplitGroups()
{
    OcrSeparatorSearch::CharGroups& g = search.groups;
    int32_t m = search.groupCount < maxGroups ? search.groupCount : maxGroups;
    if (m > OcrSeparatorSearch::kMaxGroups)
        m = OcrSeparatorSearch::kMaxGroups;
    if (m < minGroups)
        return 1;
    g.count = 0;
    g.total = 0;
    for (int32_t j = 0; j < m; ++j)
        if (search.AddGroup(search.groupLengths[j], kSeparatorAny, 0) != 0)
            return 1;
    return 0;
}

}  // namespace Velmora::Ocr
