#include "finders/OcrRowCells.h"

#include "chars/QuadArrays.h"
#include "chars/QuadFunctions.h"
#include "finders/OcrFinderMedicine.h"
#include "geometry/FixedPoint.h"
#include "geometry/Line.h"

namespace Velmora::Ocr::RowCells {

namespace {

int32_t AreaOrMinusOne(const Quad& q)
{
    int32_t area = 0;
    return QuadArea(q, area) == 0 ? area : -1;
}

// Wider than two thirds of its height.
bool IsWide(const Quad& cell)
{
    const int64_t w = MaxNorm(QuadCorner(cell, 1) - QuadCorner(cell, 0));
    const int64_t h = MaxNorm(QuadCorner(cell, 3) - QuadCorner(cell, 0));
    return 100 * h < 150 * w;
}

// The scratch list of the second phase: at most kMaxCells cells, the rest dropped.
struct CellWriter {
    Quad cells[kMaxCells];
    bool split[kMaxCells];
    int32_t n = 0;

    void Write(const Quad& cell, int32_t parts)
    {
        for (int32_t t = 0; t < parts && n < kMaxCells; ++t) {
            if (parts > 1)
                ScaleQuadSide(cell, cells[n], 1, t, parts);
            else
                cells[n] = cell;
            split[n] = parts > 1;
            ++n;
        }
    }
};

// One entry's mark inside row box Q: R the column above the mark. Stores the cut box(es) and
// answers whether Q was consumed (stored without the mark); Q becomes the part after a mark in
// its middle.
bool CutAtMark(OcrPeriod& period, OcrPeriod::Entry& entry, Quad& q, Quad (&cells)[kMaxCells], int32_t& nOut,
               bool& renumbered)
{
    Line qe[4];
    QuadEdges(q, qe);
    const Quad r = OcrPeriod::BoxAboveMark(qe, entry.box);
    bool blank = false;
    bool built = false;
    if (QuadInImage(r))
        period.IsBlank(r, q, entry.inverted, blank, built);
    if (!blank || !built) {
        entry.standalone = false;
        return false;
    }
    const int32_t a = AreaOrMinusOne(entry.box);
    Line re[4];
    QuadEdges(r, re);
    auto store = [&](const Quad& x, int32_t index) {
        if (index < 0 || nOut >= kMaxCells)
            return false;
        entry.charIndex = index;
        renumbered = true;
        cells[nOut++] = x;
        return true;
    };
    Quad x;
    if (Line::Distance(qe[1], QuadCorner(entry.box, 1)) < a / 4) {
        QuadFromLines(qe[0], re[3], qe[2], qe[3], x);
        return QuadInImage(x) && store(x, nOut);
    }
    if (Line::Distance(qe[3], QuadCorner(entry.box, 0)) < a / 4) {
        QuadFromLines(qe[0], qe[1], qe[2], re[1], x);
        return QuadInImage(x) && store(x, nOut - 1);
    }
    Quad x2;
    QuadFromLines(qe[0], re[3], qe[2], qe[3], x);
    QuadFromLines(qe[0], qe[1], qe[2], re[1], x2);
    if (QuadInImage(x) && QuadInImage(x2)) {
        q = x2;
        store(x, nOut);
    }
    return false;
}

}  // namespace

/*
 * FindInRow: the row's character boxes as cells (at most 20): a box that swallowed a free mark
 * (its column above the mark blank) is cut at it, and a wide cell (wider than two thirds of its
 * height) in the group of up to four close cells before the first mark, or after a mark, is cut
 * into equal columns (split set). Every entry's charIndex is renumbered to the cell it follows.
 * Answers the number of cells, or 0 when the last cell is followed by a mark, when there are no
 * entries, when the time limit runs out, or when an entry's index lies outside the cells.
 */
int32_t FindInRow(OcrPeriod& period, Quad (&cells)[kMaxCells], bool (&split)[kMaxCells], const OcrCharRow& row,
                  const OcrFont*, const OcrTimeLimit* limit)
{
    const int32_t count = period.count < 0 ? 0 : (period.count > OcrPeriod::kMaxEntries ? OcrPeriod::kMaxEntries
                                                                                        : period.count);
    const int32_t n = row.count < 0 ? 0 : (row.count > OcrCharRow::kCapacity ? OcrCharRow::kCapacity : row.count);
    // lastCell[c]: the last cell stored from row box c (-1 when none), for the marks that keep
    // their row index.
    int32_t lastCell[OcrCharRow::kCapacity];
    bool renumbered[OcrPeriod::kMaxEntries] = {};
    int32_t nOut = 0;
    for (int32_t c = 0; c < n; ++c) {
        if (limit != nullptr && limit->IsExpired())
            return 0;
        Quad q = row.chars[c];
        bool consumed = false;
        for (int32_t j = 0; j < count && !consumed; ++j) {
            OcrPeriod::Entry& entry = period.entries[j];
            if (PointInQuad(q, QuadCentre(entry.box)))
                consumed = CutAtMark(period, entry, q, cells, nOut, renumbered[j]);
        }
        if (!consumed && nOut < kMaxCells)
            cells[nOut++] = q;
        lastCell[c] = nOut - 1;
    }
    // A mark that stayed free keeps the index of the row box it follows; one box may have become
    // two cells before it, so it moves to the last cell of that box.
    for (int32_t j = 0; j < count; ++j) {
        OcrPeriod::Entry& entry = period.entries[j];
        if (renumbered[j])
            continue;
        entry.charIndex = entry.charIndex >= 0 && entry.charIndex < n ? lastCell[entry.charIndex] : -1;
    }
    if (count == 0)
        return 0;
    int32_t idx[OcrPeriod::kMaxEntries];
    for (int32_t j = 0; j < count; ++j) {
        idx[j] = period.entries[j].charIndex;
        // An index outside the cells has no cell to follow: no mark is found.
        if (idx[j] < 0 || idx[j] >= nOut)
            return 0;
    }

    CellWriter out;
    const int32_t c0 = idx[0];
    int32_t i = c0;
    int32_t g = 1;
    while (i > 0 && QuadGap(cells[i], cells[i - 1]) <= 100) {
        --i;
        ++g;
    }
    if (g >= 2 && g <= 4) {
        const int32_t start = c0 - g + 1;
        for (int32_t k = 0; k < start; ++k)
            out.Write(cells[k], 1);
        const int32_t p = PickWidestChar(&cells[start], g);
        for (int32_t k = 0; k < g; ++k) {
            if (k == p && IsWide(cells[start + k])) {
                const int32_t parts = g == 2 ? 3 : 2;
                for (int32_t j = 0; j < count; ++j)
                    idx[j] += parts - 1;
                out.Write(cells[start + k], parts);
            } else {
                out.Write(cells[start + k], 1);
            }
        }
    } else {
        for (int32_t k = 0; k <= c0; ++k)
            out.Write(cells[k], 1);
    }
    for (int32_t j = 0; j < count; ++j) {
        const int32_t from = period.entries[j].charIndex + 1;
        const int32_t to = j + 1 < count ? period.entries[j + 1].charIndex : nOut - 1;
        for (int32_t k = from; k <= to; ++k) {
            if (IsWide(cells[k])) {
                for (int32_t t = j + 1; t < count; ++t)
                    ++idx[t];
                out.Write(cells[k], 2);
            } else {
                out.Write(cells[k], 1);
            }
        }
    }
    for (int32_t k = 0; k < kMaxCells; ++k)
        split[k] = k < out.n ? out.split[k] : false;
    for (int32_t j = 0; j < count; ++j)
        period.entries[j].charIndex = idx[j];
    CopyQuadArray(out.cells, cells, out.n, kMaxCells);
    return out.n - 1 == idx[count - 1] ? 0 : out.n;
}

/*
 * Verify: for dot-matrix print (the middle character shows at least two dots), re-finds the row
 * with a medicine finder seeded by the larger (by area) of the two widest dot-printed characters
 * whose cell fits the dots, and replaces the row's boxes by the finder's. 0 when the row was
 * replaced; 1, with the row unchanged, when there is no scan line, no dot-print run, no
 * accepted seed or the search fails.
 */
int32_t Verify(OcrPeriod& period, OcrCharRow& row, bool inverted)
{
    int32_t first = 0;
    int32_t last = 0;
    int32_t dotSize = 0;
    if (period.scanLine == nullptr || FindDotPrintRun(period, row, inverted, first, last, dotSize) != 0)
        return 1;
    int32_t order[OcrCharRow::kCapacity];
    const int32_t m = SortWithIndex(order, row, first, last - first + 1);
    OcrFinderMedicine finder(period.scanLine, &period.glyph);
    const uint8_t polarity = inverted ? 1 : 0;
    Quad seed = {};
    int32_t seedArea = -1;
    for (int32_t k = 0; k < m && k < 2; ++k) {
        Quad cell = row.chars[order[k]];
        if (finder.EvaluateCandidate(cell, period.grid, &dotSize, polarity) != 0)
            continue;
        const int32_t a = AreaOrMinusOne(cell);
        if (a > seedArea) {
            seed = cell;
            seedArea = a;
        }
    }
    if (seedArea <= 0 || finder.FindFromSeed(seed, &dotSize, polarity) != 0)
        return 1;
    row.Clear();
    for (int32_t i = 0; i < finder.GetCount(); ++i)
        row.Append(finder.GetCharQuad(i));
    return 0;
}

/*
 * FindDotPrintRun: the run of dot-printed characters around the middle one (index count / 2),
 * which must show at least two dots on its sides; first and last exclude the row's ends. The dot
 * size is the smaller of the two dots' mean width and height. 1 for rows of fewer than 3
 * characters or a middle character with fewer than two dots.
 */
int32_t FindDotPrintRun(OcrPeriod& period, const OcrCharRow& row, bool inverted, int32_t& first, int32_t& last,
                        int32_t& dotSize)
{
    const int32_t count = row.count > OcrCharRow::kCapacity ? OcrCharRow::kCapacity : row.count;
    if (count < 3)
        return 1;
    const int32_t m = count / 2;
    auto searchAt = [&](int32_t i) {
        OcrPeriod::GapSearch s;
        s.a = 20;
        s.b = 20;
        s.left = &row.chars[i - 1];
        s.right = &row.chars[i + 1];
        s.forward = true;
        s.inverted = inverted;
        s.insideTest = false;
        s.dispersionTest = false;
        return s;
    };
    OcrPeriod::Entry dots[2];
    const int32_t n = ScanBoxSides(period, dots, 2, period.FitCharBox(row.chars[m]), searchAt(m));
    if (n < 2)
        return 1;
    const int32_t w = MeanDotWidth(dots, n);
    const int32_t h = MeanDotHeight(dots, n);
    dotSize = w < h ? w : h;
    first = 1;
    last = count - 2;
    OcrPeriod::Entry one[1];
    for (int32_t i = m - 1; i >= 1 && i <= count - 2; --i) {
        if (ScanBoxSides(period, one, 1, row.chars[i], searchAt(i)) > 0)
            continue;
        first = i + 1;
        break;
    }
    for (int32_t i = m + 1; i >= 1 && i <= count - 2; ++i) {
        if (ScanBoxSides(period, one, 1, row.chars[i], searchAt(i)) > 0)
            continue;
        last = i - 1;
        break;
    }
    return 0;
}

/*
 * ScanBoxSides: the dots found (at most max) along the four sides of the box, each side moved 5 %
 * of its length toward the inside; h is the box's left side length.
 */
int32_t ScanBoxSides(OcrPeriod& period, OcrPeriod::Entry* out, int32_t max, const Quad& box,
                     const OcrPeriod::GapSearch& search)
{
    const int32_t h = VectorLength(QuadCorner(box, 3) - QuadCorner(box, 0));
    int32_t found = 0;
    for (int32_t k = 0; k < 4 && found < max; ++k) {
        const Point a = QuadCorner(box, k);
        const Point b = QuadCorner(box, k + 1);
        const Point d = b - a;
        const Point in{static_cast<int32_t>(-int64_t{d.y} * 5 / 100), static_cast<int32_t>(int64_t{d.x} * 5 / 100)};
        found += period.ScanForDots(a + in, b + in, out + found, max - found, h, search);
    }
    return found;
}

/*
 * PickWidestChar: the index of the box with the smallest height-to-width ratio (32 h / w), the
 * first on ties, among the boxes with a top edge; -1 when none has one.
 */
int32_t PickWidestChar(const Quad* boxes, int32_t n)
{
    int32_t best = -1;
    int64_t bestRatio = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t w = MaxNorm(QuadCorner(boxes[i], 1) - QuadCorner(boxes[i], 0));
        if (w <= 0)
            continue;
        const int64_t h = MaxNorm(QuadCorner(boxes[i], 3) - QuadCorner(boxes[i], 0));
        const int64_t ratio = DivideWide(h * 1024, w) / 32;
        if (best < 0 || ratio < bestRatio) {
            best = i;
            bestRatio = ratio;
        }
    }
    return best;
}

/*
 * MeanDotHeight, MeanDotWidth: the mean extent of the entries (top to bottom, left to right);
 * 0 when n < 1.
 */
int32_t MeanDotHeight(const OcrPeriod::Entry* entries, int32_t n)
{
    if (n < 1)
        return 0;
    int64_t sum = 0;
    for (int32_t i = 0; i < n; ++i)
        sum += MaxNorm(entries[i].top - entries[i].bottom);
    return static_cast<int32_t>(sum / n);
}

int32_t MeanDotWidth(const OcrPeriod::Entry* entries, int32_t n)
{
    if (n < 1)
        return 0;
    int64_t sum = 0;
    for (int32_t i = 0; i < n; ++i)
        sum += MaxNorm(entries[i].right - entries[i].left);
    return static_cast<int32_t>(sum / n);
}

}  // namespace Velmora::Ocr::RowCells
