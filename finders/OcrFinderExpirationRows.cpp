// Row and quad operations of the expiration finder and its date reading.
#include <cstring>

#include "chars/QuadFunctions.h"
#include "finders/OcrFinderExpiration.h"
#include "finders/OcrFinderMedicine.h"
#include "geometry/Point.h"

namespace Velmora::Ocr {

namespace {

bool IsDigitCode(char c)
{
    return c >= '0' && c <= '9';
}

Quad MovedToCentre(const Quad& q, Point centre)
{
    Quad out = q;
    const Point d = centre - QuadCentre(q);
    for (Point& p : out.corner)
        p = p + d;
    return out;
}

}  // namespace

/*
 * OcrFinderExpiration::TrimToYearRun: cuts the row to the first run of at least six one-digit
 * layout codes that begins with '2' and '0' (the layout's characters are the row's, one to one).
 * 0 when trimmed, 1 when the layout holds 6 or fewer characters or no such run.
 */
int32_t OcrFinderExpiration::TrimToYearRun(const OcrDateLayout& layout, OcrCharRow& row)
{
    const int32_t n = layout.charCount < OcrDateLayout::kMaxChars ? layout.charCount : OcrDateLayout::kMaxChars;
    if (n <= 6)
        return 1;
    for (int32_t i = 0; i < n - 6; ++i) {
        if (layout.chars[i].code != '2' || layout.chars[i + 1].code != '0')
            continue;
        int32_t run = 0;
        while (i + run < n && IsDigitCode(layout.chars[i + run].code))
            ++run;
        if (run < 6)
            continue;
        if (i > 0 && i <= row.count)
            row.RemoveRange(0, i);
        if (run < row.count)
            row.RemoveRange(run, row.count - run);
        return 0;
    }
    return 1;
}

/*
 * OcrFinderExpiration::RemoveHyphenMarks: removes every character less than a quarter as high
 * as its neighbour (the next one, the previous for the last) that passes the hyphen test when
 * the neighbour's box is centred on it; the character moving into a removed place is not tested.
 */
void OcrFinderExpiration::RemoveHyphenMarks(OcrCharRow& row)
{
    for (int32_t i = 0; i < row.count; ++i) {
        if (row.count < 2)
            return;
        const int32_t j = i == row.count - 1 ? i - 1 : i + 1;
        const Quad& a = row.chars[i];
        const Quad& b = row.chars[j];
        const int64_t hi = MaxNorm(QuadCorner(a, 3) - QuadCorner(a, 0));
        const int64_t hj = MaxNorm(QuadCorner(b, 3) - QuadCorner(b, 0));
        if (100 * hi < 25 * hj && TestGap(MovedToCentre(b, QuadCentre(a)), a, true))
            row.RemoveRange(i, 1);
    }
}

/*
 * OcrFinderExpiration::ProbeGapCharacter: the medicine finder's search from the start quad
 * inside the region (whole pixels) with the size as reference top length; 0 when its first
 * character is less than ratio/100 times as high as wide, else 1.
 */
int32_t OcrFinderExpiration::ProbeGapCharacter(OcrFinderMedicine& medicine, const Quad& area, const Quad& start,
                                               int32_t size, int32_t ratio, uint8_t polarity)
{
    medicine.Reset(area);
    medicine.minResultCount = 1;
    medicine.refineLeadingEdge = 0;
    medicine.refineTrailingEdge = 0;
    const int32_t gap = 0;
    if (medicine.SearchFromQuad(start, &size, &gap, polarity, 1) != 0)
        return 1;
    return FirstWideEnoughChar(medicine, ratio) == 0 ? 0 : 1;
}

/*
 * FirstWideEnoughChar: the first of the finder's characters with 100 x height < ratio x width
 * (Euclidean left side and top edge); -1 when none.
 */
int32_t FirstWideEnoughChar(const OcrFinder& finder, int32_t ratio)
{
    const int32_t n = finder.GetCount();
    for (int32_t i = 0; i < n; ++i) {
        const Quad q = finder.GetCharQuad(i);
        const int64_t w = VectorLength(QuadCorner(q, 1) - QuadCorner(q, 0));
        const int64_t h = VectorLength(QuadCorner(q, 3) - QuadCorner(q, 0));
        if (100 * h < static_cast<int64_t>(ratio) * w)
            return i;
    }
    return -1;
}

/*
 * OcrFinderExpiration::IsMiddleCharInRegion: the middle quad (count / 2) meets the region and
 * its centre lies between the region's corner 0 and corner 1 in x. False without quads.
 */
bool OcrFinderExpiration::IsMiddleCharInRegion(const Quad* quads, int32_t count, const Quad& area)
{
    if (quads == nullptr || count < 1)
        return false;
    const Quad& m = quads[count / 2];
    const Point c = QuadCentre(m);
    return QuadsIntersect(area, m) && QuadCorner(area, 0).x <= c.x && c.x <= QuadCorner(area, 1).x;
}

/*
 * QuadsIntersect: a corner of either quad inside the other, or either centre inside the other.
 */
bool QuadsIntersect(const Quad& a, const Quad& b)
{
    for (int32_t k = 0; k < 4; ++k)
        if (PointInQuad(a, QuadCorner(b, k)))
            return true;
    for (int32_t k = 0; k < 4; ++k)
        if (PointInQuad(b, QuadCorner(a, k)))
            return true;
    return PointInQuad(b, QuadCentre(a)) || PointInQuad(a, QuadCentre(b));
}

/*
 * RowIndexAtPoint: the first character of the row whose quad holds p; -1 when none.
 */
int32_t RowIndexAtPoint(const OcrCharRow& row, Point p)
{
    const int32_t n = row.count < OcrCharRow::kCapacity ? row.count : OcrCharRow::kCapacity;
    for (int32_t i = 0; i < n; ++i)
        if (PointInQuad(row.chars[i], p))
            return i;
    return -1;
}

/*
 * CopyFinderCharsToRow: the row emptied, then the finder's characters appended (at most 50).
 */
void CopyFinderCharsToRow(const OcrFinder& finder, OcrCharRow& row)
{
    row.Clear();
    const int32_t n = finder.GetCount();
    for (int32_t i = 0; i < n && row.count < OcrCharRow::kCapacity; ++i)
        row.Append(finder.GetCharQuad(i));
}

/*
 * CopyDateCharsToRow: the row emptied, then the date record's characters appended (at most 20).
 */
void CopyDateCharsToRow(const DateRecord& record, OcrCharRow& row)
{
    row.Clear();
    const int32_t n = record.charCount < DateRecord::kCapacity ? record.charCount : DateRecord::kCapacity;
    for (int32_t i = 0; i < n; ++i)
        row.Append(record.quads[i]);
}

/*
 * CopyMarkBytes: copies n bytes (source and destination may overlap); 1, copying nothing, for n
 * outside 0..20 or a null pointer.
 */
int32_t CopyMarkBytes(const uint8_t* source, int32_t n, uint8_t* destination)
{
    if (n < 0 || n > 20 || (n > 0 && (source == nullptr || destination == nullptr)))
        return 1;
    if (n > 0)
        std::memmove(destination, source, static_cast<size_t>(n));
    return 0;
}

}  // namespace Velmora::Ocr
