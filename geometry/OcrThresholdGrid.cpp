#include "geometry/OcrThresholdGrid.h"

#include <cstring>
#include <initializer_list>

#include "geometry/FilteredImage.h"
#include "geometry/GeometryWork.h"
#include "geometry/HistogramThreshold.h"
#include "geometry/OrderStatistics.h"
#include "geometry/OcrPatch.h"

namespace Velmora::Ocr {

namespace {

constexpr int32_t kMinCellSize = 4;
constexpr int32_t kMinSamples = 16;
constexpr int32_t kClipPercent = 5;

// Largest cell size whose reciprocal is exact for every offset inside 40 cells.
constexpr int64_t kReciprocalLimit = int64_t{1} << 32;

// The first step index i >= 0 with from + i * step >= 0, and the end of the indices i < count
// with from + i * step < limit: the samples of one axis that lie inside the image.
void InsideRange(int64_t from, int64_t step, int64_t count, int64_t limit, int64_t& first,
                 int64_t& end)
{
    first = from < 0 ? (-from + step - 1) / step : 0;
    const int64_t room = limit - from;
    end = room <= 0 ? 0 : (room + step - 1) / step;
    if (end > count)
        end = count;
}

uint64_t ReciprocalFor(int32_t size)
{
    if (size < 1 || int64_t{OcrThresholdGrid::kMaxCells} * size * size >= kReciprocalLimit)
        return 0;
    return (uint64_t{1} << 32) / static_cast<uint64_t>(size) + 1;
}

}  // namespace

/*
 * OcrThresholdGrid::Build: measures the cells of the region (1/32 pixel) and fills the threshold
 * table. Returns 0; returns 1 when the region (after Prepare) is narrower or lower than 4 pixels,
 * a cell layout fails, a contrasting cell meets a method other than 0, 1 and 2, or the median
 * brightest and darkest cell levels differ by less than minContrast (the thresholds are then
 * filled but not smoothed).
 */
int32_t OcrThresholdGrid::Build(const Quad& quad)
{
    if (PrepareLayout(quad) != 0)
        return 1;
    MeasureCells();
    if (ComputeThresholds() != 0)
        return 1;
    if (TableMedian(cellMax) - TableMedian(cellMin) < minContrast)
        return 1;
    SmoothThresholds();
    return 0;
}

/*
 * OcrThresholdGrid::Prepare: the region becomes EnlargeQuad of the quad when enlarge is on, else
 * the quad, converted to whole pixels (start 0); width and height are the MaxNorm lengths of its
 * sides from corner 0 to 1 and 0 to 3, and origin is its corner 0.
 */
void OcrThresholdGrid::Prepare(const Quad& quad)
{
    region = QuadToPixels(enlarge ? EnlargeQuad(quad, enlargeFactorA, enlargeFactorB) : quad);
    if (debugDraw)
        DrawQuad(region);
    width = MaxNorm(region.corner[1] - region.corner[0]);
    height = MaxNorm(region.corner[3] - region.corner[0]);
    origin = region.corner[0];
}

/*
 * OcrThresholdGrid::CellLayout: count, size and step of the cells along an axis of length
 * pixels: size = length / requested, raised to 4 (count = length / 4) when smaller, at most 40
 * cells (size = length / 40), and step = size / density (at least 1). Returns 0; returns 1 with
 * the outputs untouched when the size stays below 4, no cell fits, or requested or density is
 * below 1.
 */
int32_t OcrThresholdGrid::CellLayout(int32_t length, int32_t requested, int32_t density,
                                     int32_t& count, int32_t& size, int32_t& step)
{
    if (requested < 1 || density < 1)
        return 1;
    int32_t s = length / requested;
    int32_t c = requested;
    if (s < kMinCellSize) {
        s = kMinCellSize;
        c = length / kMinCellSize;
    }
    if (c > kMaxCells) {
        c = kMaxCells;
        s = length / kMaxCells;
    }
    if (s < kMinCellSize || c < 1)
        return 1;
    count = c;
    size = s;
    step = s / density < 1 ? 1 : s / density;
    return 0;
}

/*
 * OcrThresholdGrid::ForEachSample: the samples of the cell whose top-left pixel is corner: the
 * pixels (x0 + i stepX, y0 + j stepY) with i stepX < cellWidth and j stepY < cellHeight, rows
 * outer, read through the current image's element; samples outside the image are skipped.
 */
template <class Visit>
void OcrThresholdGrid::ForEachSample(Point corner, Visit&& visit) const
{
    const FilteredImage& image = CurrentImage();
    if (stepX < 1 || stepY < 1 || cellWidth < 1 || cellHeight < 1)
        return;
    const int64_t columns = (int64_t{cellWidth} + stepX - 1) / stepX;
    const int64_t rows = (int64_t{cellHeight} + stepY - 1) / stepY;
    int64_t i0, i1, j0, j1;
    InsideRange(corner.x, stepX, columns, image.width, i0, i1);
    InsideRange(corner.y, stepY, rows, image.height, j0, j1);
    const SmallKernel& k = image.kernel;
    const bool plain = k.shape == 0 || k.count <= 1;
    for (int64_t j = j0; j < j1; ++j) {
        const int32_t y = static_cast<int32_t>(corner.y + j * stepY);
        if (plain) {
            // Every sample lies inside the image: its pixel as GetPixel reads it.
            for (int64_t i = i0; i < i1; ++i)
                visit(FilteredImage::RawPixel(image, static_cast<int32_t>(corner.x + i * stepX), y));
            continue;
        }
        for (int64_t i = i0; i < i1; ++i)
            visit(FilteredImage::GetPixel(image, static_cast<int32_t>(corner.x + i * stepX), y));
    }
}

/*
 * OcrThresholdGrid::CellRange: the darkest and brightest level of the cell at corner and the
 * number of samples taken. With both clip switches off they are the smallest and largest sample;
 * otherwise bin indices of a 256-bin histogram (bin = value * 255 / 256): the darkest the first
 * bin from below at which more than 5 % (clipLow, else 0 %) of the samples lie at or below it, the
 * brightest likewise from above (clipHigh). Returns 0; 1 when fewer than 16 samples were taken.
 */
int32_t OcrThresholdGrid::CellRange(Point corner, int32_t& dark, int32_t& bright,
                                    int32_t& samples) const
{
    int32_t n = 0;
    int32_t lo = 255;
    int32_t hi = 0;
    if (!clipHigh && !clipLow) {
        ForEachSample(corner, [&](int32_t v) {
            ++n;
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
        });
    } else {
        int32_t bins[256] = {};
        ForEachSample(corner, [&](int32_t v) {
            const int32_t b = v * 255 / 256;
            ++bins[b];
            ++n;
            lo = b < lo ? b : lo;
            hi = b > hi ? b : hi;
        });
        // Bins outside lo..hi are empty, so the scans may start there.
        const int64_t low = int64_t{clipLow ? kClipPercent : 0} * n;
        const int64_t high = int64_t{clipHigh ? kClipPercent : 0} * n;
        int64_t below = 0;
        int32_t d = lo;
        for (; d < hi; ++d) {
            below += bins[d];
            if (100 * below > low)
                break;
        }
        int64_t above = 0;
        int32_t u = hi;
        for (; u > lo; --u) {
            above += bins[u];
            if (100 * above > high)
                break;
        }
        lo = d;
        hi = u;
    }
    samples = n;
    dark = n > 0 ? lo : 0;
    bright = n > 0 ? hi : 0;
    return n < kMinSamples ? 1 : 0;
}

/*
 * OcrThresholdGrid::MeasureCells: the levels of every cell, row by row: cellMax and cellMin take
 * them, or 0 for a cell with fewer than 16 samples. brightest and darkest become the largest
 * brightest and the smallest darkest level over the cells with at least one sample (-1 when no
 * cell has one). Returns 0.
 */
int32_t OcrThresholdGrid::MeasureCells()
{
    brightest = -1;
    darkest = -1;
    const int32_t nx = CellsPresent(cellsX);
    const int32_t ny = CellsPresent(cellsY);
    for (int32_t r = 0; r < ny; ++r) {
        for (int32_t c = 0; c < nx; ++c) {
            const Point corner{origin.x + c * cellWidth, origin.y + r * cellHeight};
            int32_t dark = 0;
            int32_t bright = 0;
            int32_t samples = 0;
            const bool enough = CellRange(corner, dark, bright, samples) == 0;
            cellMax[r][c] = static_cast<uint8_t>(enough ? bright : 0);
            cellMin[r][c] = static_cast<uint8_t>(enough ? dark : 0);
            if (samples > 0) {
                brightest = brightest < 0 || bright > brightest ? bright : brightest;
                darkest = darkest < 0 || dark < darkest ? dark : darkest;
            }
        }
    }
    return 0;
}

/*
 * OcrThresholdGrid::ComputeThresholds: each cell whose levels differ by more than minContrast gets
 * (5 lo + 3 hi) / 8 (method 0), (lo + hi) / 2 (method 1) or (3 lo + 5 hi) / 8 (method 2), the
 * others 0 ("none"); globalThreshold = (median darkest + median brightest level) / 2; then every
 * cell without a threshold, row by row, is filled by NeighbourMean. Returns 0; 1 at the first
 * contrasting cell when the method is none of 0, 1 and 2.
 */
int32_t OcrThresholdGrid::ComputeThresholds()
{
    const int32_t nx = CellsPresent(cellsX);
    const int32_t ny = CellsPresent(cellsY);
    for (int32_t r = 0; r < ny; ++r) {
        for (int32_t c = 0; c < nx; ++c) {
            const int32_t lo = cellMin[r][c];
            const int32_t hi = cellMax[r][c];
            int32_t t = 0;
            if (int64_t{hi} - lo > minContrast) {
                switch (method) {
                case 0: t = (5 * lo + 3 * hi) / 8; break;
                case 1: t = (lo + hi) / 2; break;
                case 2: t = (3 * lo + 5 * hi) / 8; break;
                default: return 1;
                }
            }
            threshold[r][c] = static_cast<uint8_t>(t);
        }
    }
    globalThreshold = (TableMedian(cellMin) + TableMedian(cellMax)) / 2;
    for (int32_t r = 0; r < ny; ++r)
        for (int32_t c = 0; c < nx; ++c)
            if (threshold[r][c] == 0)
                NeighbourMean(r, c);
    return 0;
}

/*
 * OcrThresholdGrid::TableMedian: the median of the per-row medians of a cell table: rowMedian[r]
 * is the element of rank cellsX / 2 of row r's levels, and the result the element of rank
 * cellsY / 2 of the row medians (the upper middle for an even count; QuickSelect on the shared
 * median scratch array). 0 when a cell count lies outside 1..40.
 */
int32_t OcrThresholdGrid::TableMedian(const uint8_t (&table)[kMaxCells][kMaxCells])
{
    if (cellsX < 1 || cellsX > kMaxCells || cellsY < 1 || cellsY > kMaxCells)
        return 0;
    int32_t* scratch = MedianScratch();
    for (int32_t r = 0; r < cellsY; ++r) {
        for (int32_t c = 0; c < cellsX; ++c)
            scratch[c] = table[r][c];
        rowMedian[r] = QuickSelect(scratch, cellsX, cellsX / 2);
    }
    std::memcpy(scratch, rowMedian, sizeof(int32_t) * static_cast<size_t>(cellsY));
    return QuickSelect(scratch, cellsY, cellsY / 2);
}

/*
 * OcrThresholdGrid::NeighbourMean: threshold[row][column] becomes the mean (toward zero) of the
 * non-zero thresholds among the cell and its neighbours inside the grid, or the low 8 bits of
 * globalThreshold when there are none. Nothing happens for a cell outside the grid.
 */
void OcrThresholdGrid::NeighbourMean(int32_t row, int32_t column)
{
    const int32_t nx = CellsPresent(cellsX);
    const int32_t ny = CellsPresent(cellsY);
    if (row < 0 || row >= ny || column < 0 || column >= nx)
        return;
    int32_t sum = 0;
    int32_t n = 0;
    for (int32_t r = row - 1; r <= row + 1; ++r) {
        for (int32_t c = column - 1; c <= column + 1; ++c) {
            if (r < 0 || r >= ny || c < 0 || c >= nx || threshold[r][c] == 0)
                continue;
            sum += threshold[r][c];
            ++n;
        }
    }
    threshold[row][column] = static_cast<uint8_t>(n > 0 ? sum / n : globalThreshold & 0xff);
}

/*
 * OcrThresholdGrid::SmoothThresholds: NeighbourMean on every cell, row by row from the top left,
 * in place, so each cell already sees the smoothed cells before it.
 */
void OcrThresholdGrid::SmoothThresholds()
{
    const int32_t nx = CellsPresent(cellsX);
    const int32_t ny = CellsPresent(cellsY);
    for (int32_t r = 0; r < ny; ++r)
        for (int32_t c = 0; c < nx; ++c)
            NeighbourMean(r, c);
}

/*
 * OcrThresholdGrid::PrepareLayout: Prepare, then the column and row layouts. Returns 0; 1 when
 * the region is narrower or lower than 4 pixels or a layout fails.
 */
int32_t OcrThresholdGrid::PrepareLayout(const Quad& quad)
{
    Prepare(quad);
    int32_t status = 1;
    if (width >= kMinCellSize &&
        CellLayout(width, requestedCellsX, densityX, cellsX, cellWidth, stepX) == 0 &&
        height >= kMinCellSize &&
        CellLayout(height, requestedCellsY, densityY, cellsY, cellHeight, stepY) == 0)
        status = 0;
    UpdateReciprocals();
    return status;
}

void OcrThresholdGrid::UpdateReciprocals()
{
    reciprocalWidth = cellWidth;
    reciprocalHeight = cellHeight;
    reciprocalX = ReciprocalFor(cellWidth);
    reciprocalY = ReciprocalFor(cellHeight);
}

/*
 * OcrThresholdGrid::RegionHistogram: the layout of a build over the quad, then every sample of
 * every cell, row by row, counted into the histogram by its own rule (not cleared first).
 * Returns 0; 1 when the layout fails (nothing counted).
 */
int32_t OcrThresholdGrid::RegionHistogram(const Quad& quad, OcrGrayHistogram& histogram)
{
    if (PrepareLayout(quad) != 0)
        return 1;
    for (int32_t r = 0; r < cellsY; ++r) {
        for (int32_t c = 0; c < cellsX; ++c) {
            const Point corner{origin.x + c * cellWidth, origin.y + r * cellHeight};
            ForEachSample(corner, [&](int32_t v) { histogram.Count(v); });
        }
    }
    return 0;
}

/*
 * OcrThresholdGrid::RegionThreshold: one histogram threshold for the whole quad. The patch's grid
 * is laid out as one cell, its samples are counted into 256 / binWidth bins (0..256 value range),
 * the counts and their total go to the patch, and the best split (HistogramThreshold) becomes
 * thresholdBin, the occupied range brightLevel and darkLevel, and thresholdBin * binWidth (low 8
 * bits) the grid's threshold[0][0]. Returns 0; 1 when no sample was counted or no split found.
 */
int32_t OcrThresholdGrid::RegionThreshold(OcrPatch& patch, const Quad& quad)
{
    OcrThresholdGrid& grid = patch.grid;
    grid.requestedCellsX = 1;
    grid.requestedCellsY = 1;
    OcrGrayHistogram histogram;
    histogram.total = 0;
    histogram.upper = 256;
    histogram.lower = 0;
    histogram.stepX = 2;
    histogram.stepY = 2;
    const int32_t bins = patch.binWidth < 1 ? 0 : 256 / patch.binWidth;
    histogram.binCount = bins < 1 ? 0 : bins > 256 ? 256 : bins;
    grid.RegionHistogram(quad, histogram);
    for (int32_t i = 0; i < histogram.binCount; ++i)
        patch.binCounts[i] = histogram.bins[i];
    patch.sampleCount = histogram.total;
    patch.thresholdBin = HistogramThreshold(patch.binCounts, histogram.binCount);
    if (patch.thresholdBin < 0 || patch.sampleCount <= 0)
        return 1;
    patch.brightLevel = histogram.HighestValue();
    patch.darkLevel = histogram.LowestValue();
    grid.threshold[0][0] = static_cast<uint8_t>((patch.thresholdBin * patch.binWidth) & 0xff);
    return 0;
}

namespace {

// The offsets [from, from + span) around the origin whose cell along one axis is `cell`, the
// border cells reaching as far as any point can; span 0 when the cell's offsets do not all map
// back to it (the cursor then holds nothing and asks the grid every time).
template <class IndexOf>
void CellSpan(int32_t cell, int32_t size, int32_t cells, IndexOf&& indexOf, int64_t& from, uint64_t& span)
{
    constexpr int64_t kFar = int64_t{1} << 40;
    const int64_t lo = cell == 0 || size < 1 ? -kFar : int64_t{cell} * size;
    const int64_t hi = cell == cells - 1 || size < 1 ? kFar : (int64_t{cell} + 1) * size;
    from = lo;
    span = static_cast<uint64_t>(hi - lo);
    if ((lo != -kFar && indexOf(lo) != cell) || (hi != kFar && indexOf(hi - 1) != cell))
        span = 0;
}

}  // namespace

/*
 * OcrThresholdCursor::Move: the grid's threshold at p (ThresholdAt), keeping the pixel bounds of
 * p's cell for the next points.
 */
uint8_t OcrThresholdCursor::Move(Point p)
{
    const OcrThresholdGrid& g = grid_;
    const int32_t c = g.ColumnAt(int64_t{p.x} - g.origin.x);
    const int32_t r = g.RowAt(int64_t{p.y} - g.origin.y);
    int64_t fromX = 0, fromY = 0;
    CellSpan(c, g.cellWidth, OcrThresholdGrid::CellsPresent(g.cellsX),
             [&](int64_t d) { return g.ColumnAt(d); }, fromX, spanX_);
    CellSpan(r, g.cellHeight, OcrThresholdGrid::CellsPresent(g.cellsY),
             [&](int64_t d) { return g.RowAt(d); }, fromY, spanY_);
    x0_ = fromX + g.origin.x;
    y0_ = fromY + g.origin.y;
    if (spanX_ == 0 || spanY_ == 0)
        spanX_ = spanY_ = 0;
    value_ = g.threshold[r][c];
    return value_;
}

/*
 * EnlargeQuad: an axis-parallel box about the centre of the quad (1/32 pixel): with s the sum of
 * the MaxNorm lengths of its sides from corner 0 to 1 (u) and 0 to 3 (w), the box reaches
 * ((s fA) / 32) / 4 along u and ((s fB) / 32) / 4 along w from the centre each way
 * (ExtendAlongDirection), its corners taken to whole pixels and back. The quad itself is returned
 * when either reach is not positive, the box's corners are not both inside the current image, or
 * a reach is too large for any image.
 */
Quad EnlargeQuad(const Quad& region, int32_t factorA, int32_t factorB)
{
    constexpr int64_t kMaxReach = int64_t{1} << 29;
    const Point u = QuadCorner(region, 1) - QuadCorner(region, 0);
    const Point w = QuadCorner(region, 3) - QuadCorner(region, 0);
    const int64_t s = int64_t{MaxNorm(u)} + MaxNorm(w);
    const int64_t dA = MulWrap(s, factorA) / 32 / 4;
    const int64_t dB = MulWrap(s, factorB) / 32 / 4;
    if (dA <= 0 || dB <= 0 || dA > kMaxReach || dB > kMaxReach)
        return region;
    Point ua;
    Point wb;
    ExtendAlongDirection(u, static_cast<int32_t>(dA), ua);
    ExtendAlongDirection(w, static_cast<int32_t>(dB), wb);
    const Point c = QuadCentre(region);
    const int64_t x0 = int64_t{c.x} - ua.x - wb.x;
    const int64_t y0 = int64_t{c.y} - ua.y - wb.y;
    const int64_t x1 = int64_t{c.x} + ua.x + wb.x;
    const int64_t y1 = int64_t{c.y} + ua.y + wb.y;
    for (const int64_t v : {x0, y0, x1, y1})
        if (v < 0 || v > INT32_MAX)
            return region;
    const Point p0{static_cast<int32_t>(x0), static_cast<int32_t>(y0)};
    const Point p1{static_cast<int32_t>(x1), static_cast<int32_t>(y1)};
    if (!PointInImage(p0) || !PointInImage(p1))
        return region;
    return QuadToFixed(QuadFromCorners(Point{p0.x / 32, p0.y / 32}, Point{p1.x / 32, p1.y / 32}));
}

}  // namespace Velmora::Ocr
