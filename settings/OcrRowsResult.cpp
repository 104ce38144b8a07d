#include "settings/OcrRowsResult.h"

#include "base/BoundedText.h"

namespace Velmora::Menu {

namespace {

constexpr Ocr::Quad kEmptyQuad = {0, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}};

} // namespace

/*
 * OcrRowsResult: no rows; every quad starts at corner 0 with all corners at (0, 0).
 */
OcrRowsResult::OcrRowsResult()
{
    for (int32_t r = 0; r < kMaxRows; ++r) {
        rowTexts[r][0] = '\0';
        for (int32_t c = 0; c < kMaxChars; ++c) {
            charQuads[r][c] = kEmptyQuad;
            charFlags[r][c] = 0;
        }
        charCounts[r] = 0;
        keys[r] = 0;
        order[r] = 0;
    }
    for (Ocr::Quad& q : rowQuads)
        q = kEmptyQuad;
}

/*
 * OcrRowsResult::AddRow: records a row that a decoder has just read.
 *   row  the decoder's text, corners and characters
 *   key  the sort key (the rows reader's step: rows above are negative, below positive)
 * Refuses (1) a tenth row, a text of 51 characters or more, and a row read again: one whose
 * centre lies in a held row's quad while that row's centre lies in the new quad. A refused row
 * leaves the result as it was, except that its text may stand in the next, uncounted, slot.
 * Returns 0 when added; the keys stay sorted ascending with the order entries moved along.
 */
int32_t OcrRowsResult::AddRow(const Row& row, int32_t key)
{
    if (rowCount >= kMaxRows)
        return 1;
    const int32_t n = rowCount;
    if (CopyText(rowTexts[n], kTextSize, row.text, row.length))
        return 1;
    const Ocr::Quad quad = Ocr::QuadFromPoints(row.corners[0], row.corners[1], row.corners[2], row.corners[3]);
    const Ocr::Point centre = Ocr::QuadCentre(quad);
    for (int32_t i = 0; i < n; ++i) {
        const Ocr::Quad& held = rowQuads[i];
        if (Ocr::PointInQuadCorners(centre, held.corner[0], held.corner[1], held.corner[2], held.corner[3]) &&
            Ocr::PointInQuadByTriangles(quad, Ocr::QuadCentre(held)))
            return 1;
    }
    rowQuads[n] = quad;
    int32_t chars = row.charCount < 0 ? 0 : row.charCount > kMaxChars ? kMaxChars : row.charCount;
    if (!row.charQuads || !row.charFlags)
        chars = 0;
    charCounts[n] = chars;
    for (int32_t c = 0; c < chars; ++c) {
        charQuads[n][c] = row.charQuads[c];
        charFlags[n][c] = row.charFlags[c];
    }
    keys[n] = key;
    order[n] = n;
    rowCount = n + 1;
    // Stable insertion sort of the keys, the order entries moving with them.
    for (int32_t i = 1; i < rowCount; ++i) {
        const int32_t k = keys[i];
        const int32_t o = order[i];
        int32_t j = i - 1;
        while (j >= 0 && keys[j] > k) {
            keys[j + 1] = keys[j];
            order[j + 1] = order[j];
            --j;
        }
        keys[j + 1] = k;
        order[j + 1] = o;
    }
    return 0;
}

} // namespace Velmora::Menu
