#include "finders/OcrFinderMedicine.h"

#include "chars/QuadFunctions.h"
#include "finders/OcrMedicineContext.h"

namespace Velmora::Ocr {

/*
 * OcrFinderMedicine: keeps the scan line and glyph (neither owned; the glyph may be null), starts
 * with an empty row, nothing pending, direction and polarity 0, and the parameters of Reset.
 */
OcrFinderMedicine::OcrFinderMedicine(OcrScanLine* scan, OcrMatrixPattern* pattern) : scanLine(scan), glyph(pattern)
{
    Reset(Quad{});
}

/*
 * OcrFinderMedicine::Reset: the region is ignored; every search parameter and the count limits
 * return to their first values. The row, pending, direction and polarity stay.
 */
void OcrFinderMedicine::Reset(const Quad&)
{
    minResultCount = 3;
    lookAheadNext = 2;
    refineLeadingEdge = 1;
    refineTrailingEdge = 1;
    enablePositive = 1;
    enableNegative = 1;
    canReadForward = 1;
    canReadBackward = 1;
    limits = OcrCountLimits{};
}

/*
 * OcrFinderMedicine::Find: hands out a row found earlier by a direct search: 0 (one fewer
 * pending) while one is pending, else 1. The row is not changed.
 */
int32_t OcrFinderMedicine::Find(const OcrScanLine&, uint8_t, OcrFormatSet*, const OcrTimeLimit*)
{
    if (pending > 0) {
        --pending;
        return 0;
    }
    return 1;
}

int32_t OcrFinderMedicine::GetCount() const { return row.count; }

/*
 * OcrFinderMedicine::GetCharQuad: quad i of the row; the zero quad for an index outside it
 * (callers never pass one).
 */
Quad OcrFinderMedicine::GetCharQuad(int32_t index) const
{
    if (index < 0 || index >= row.count || index >= OcrCharRow::kCapacity)
        return Quad{};
    return row.chars[index];
}

void OcrFinderMedicine::EnablePositive(uint8_t on) { enablePositive = on; }
void OcrFinderMedicine::EnableNegative(uint8_t on) { enableNegative = on; }

/*
 * OcrFinderMedicine::UseFormatCharCount: on keeps the other limits; off also opens the count to
 * 0..50. No search of this finder reads them.
 */
void OcrFinderMedicine::UseFormatCharCount(uint8_t on)
{
    if (on != 0) {
        limits.useFormatCharCount = 1;
        return;
    }
    limits.useFormatCharCount = 0;
    limits.minCount = 0;
    limits.maxCount = 50;
}

bool OcrFinderMedicine::IsInverted() const { return inverted != 0; }
bool OcrFinderMedicine::CanReadForward() const { return canReadForward != 0 && direction == 1; }
bool OcrFinderMedicine::CanReadBackward() const { return canReadBackward != 0 && direction == 0; }
bool OcrFinderMedicine::UsesFormatCharCount() const { return limits.useFormatCharCount != 0; }
bool OcrFinderMedicine::HasFittedGeometry() const { return true; }

/*
 * OcrFinderMedicine::SearchFromQuad: the characters in (insideOnly set) or in and beside the seed
 * quad, in reading order from the side of its corner 0. The row is emptied first; on success it
 * holds at least minResultCount cells, each tightened to the glyph fitted into it and close narrow
 * neighbours merged, and one more result is pending. 1 when the grid over the seed cannot be
 * built, the search fails or too few cells remain. A null length or gap reads as 0.
 */
int32_t OcrFinderMedicine::SearchFromQuad(const Quad& seed, const int32_t* topLength, const int32_t* gap,
                                          uint8_t invertedPrint, uint8_t insideOnly)
{
    row.Clear();
    pending = 0;
    inverted = invertedPrint;
    direction = 1;
    OcrMedicineContext context;
    BuildContextFromQuad(context, seed, topLength != nullptr ? *topLength : 0, gap != nullptr ? *gap : 0,
                         invertedPrint);
    // The sweep does not read the glyph; it is set aside so that nothing below it can.
    OcrMatrixPattern* const kept = glyph;
    glyph = nullptr;
    const int32_t status = SearchTwoWays(*this, seed, context, insideOnly);
    glyph = kept;
    if (context.gridValid == 0 || status != 0)
        return 1;
    PruneByGlyphFit(row, glyph, context);
    MergeCloseCells(row, context);
    if (row.count < minResultCount)
        return 1;
    ++pending;
    return 0;
}

/*
 * OcrFinderMedicine::FindFromSeed: SearchFromQuad with the seed's own Euclidean top length and the
 * search running on beyond the seed on both sides.
 */
int32_t OcrFinderMedicine::FindFromSeed(const Quad& seed, const int32_t* gap, uint8_t invertedPrint)
{
    int32_t top = 0;
    QuadEuclideanTopLength(seed, top);
    return SearchFromQuad(seed, &top, gap, invertedPrint, 0);
}

/*
 * OcrFinderMedicine::EvaluateCandidate: fits the cell's top and bottom edges to the ink it holds
 * under the caller's grid, for print of the given dot size (1/32 pixel). 1 when a sweep fails or
 * no size or scan line is given; the row and pending are not touched.
 */
int32_t OcrFinderMedicine::EvaluateCandidate(Quad& cell, const OcrThresholdGrid& grid, const int32_t* size,
                                             uint8_t invertedPrint)
{
    if (size == nullptr || scanLine == nullptr)
        return 1;
    return EvaluateCellHeight(*scanLine, cell, grid, *size, invertedPrint);
}

}  // namespace Velmora::Ocr
