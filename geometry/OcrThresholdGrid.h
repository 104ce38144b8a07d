// Local threshold grid: a lattice of up to 40 x 40 axis-parallel cells over a region of the
// current image, the darkest and brightest grey level of each cell from a sparse set of samples,
// and one binarisation threshold per cell, so that the threshold follows uneven lighting.
//
// Positions and sizes of the grid are whole pixels; the region handed to Build is in 1/32 pixel.
#pragma once

#include <cstdint>

#include "geometry/OcrGrayHistogram.h"
#include "geometry/Quad.h"

namespace Velmora::Ocr {

struct OcrPatch;

struct OcrThresholdGrid {
    static constexpr int32_t kMaxCells = 40;

    Quad region = {};         // the region in whole pixels, start 0; written by every build
    Point origin;             // corner 0 of region: the top-left corner of cell (0, 0)
    int32_t width = 0;        // MaxNorm of region's side corner 0 -> 1, pixels
    int32_t height = 0;       // MaxNorm of region's side corner 0 -> 3, pixels
    int32_t cellWidth = 4;
    int32_t cellHeight = 4;
    int32_t cellsX = 1;
    int32_t cellsY = 1;
    int32_t requestedCellsX = 1;  // cells the owner asks for along each axis (at least 1)
    int32_t requestedCellsY = 1;
    int32_t densityX = 4;  // samples per cell along each axis (at least 1)
    int32_t densityY = 4;
    int32_t stepX = 1;  // sampling step inside a cell, pixels
    int32_t stepY = 1;
    int32_t globalThreshold = 0;
    // [row][column]. The tables are read only after a build; they start zeroed.
    uint8_t cellMax[kMaxCells][kMaxCells] = {};  // 0 for a cell with too few samples
    uint8_t cellMin[kMaxCells][kMaxCells] = {};
    uint8_t threshold[kMaxCells][kMaxCells] = {};
    int32_t rowWork[kMaxCells] = {};
    int32_t rowMedian[kMaxCells] = {};
    int32_t brightest = 0;  // largest brightest level of the cells of the last sweep
    int32_t darkest = 0;    // smallest darkest level of the cells of the last sweep
    bool debugDraw = false;
    bool enlarge = false;   // a build replaces the region by the box of EnlargeQuad
    bool clipHigh = false;  // brightest level ignores the brightest 5 % (levels from a histogram)
    bool clipLow = false;   // darkest level ignores the darkest 5 % (levels from a histogram)
    int32_t enlargeFactorA = 32;  // 1/32 fixed point
    int32_t enlargeFactorB = 32;
    int32_t method = 1;  // where a threshold lies between a cell's levels: 0, 1 or 2
    int32_t minContrast = 20;

    int32_t Build(const Quad& quad);
    // The threshold of the cell holding the whole-pixel point p, the cell column and row clamped
    // to the grid (points beyond the cells take the border cell's).
    uint8_t ThresholdAt(Point p) const
    {
        return threshold[RowAt(int64_t{p.y} - origin.y)][ColumnAt(int64_t{p.x} - origin.x)];
    }
    // The cell column (row) of the point dx (dy) pixels right of (below) the origin, clamped.
    int32_t ColumnAt(int64_t dx) const
    {
        return CellIndex(dx, cellWidth, CellsPresent(cellsX), cellWidth == reciprocalWidth ? reciprocalX : 0);
    }
    int32_t RowAt(int64_t dy) const
    {
        return CellIndex(dy, cellHeight, CellsPresent(cellsY), cellHeight == reciprocalHeight ? reciprocalY : 0);
    }
    // Cells along one axis actually present (the tables hold 40).
    static int32_t CellsPresent(int32_t cells) { return cells < 1 ? 1 : cells > kMaxCells ? kMaxCells : cells; }
    // Cell index of offset d (pixels from the origin) along an axis of `cells` cells of `size`
    // pixels, clamped to the grid; reciprocal is floor(2^32 / size) + 1 or 0 when not usable.
    static int32_t CellIndex(int64_t d, int32_t size, int32_t cells, uint64_t reciprocal)
    {
        if (d < size || size < 1)
            return 0;
        if (d >= int64_t{cells} * size)
            return cells - 1;
        if (reciprocal != 0)
            return static_cast<int32_t>((static_cast<uint64_t>(d) * reciprocal) >> 32);
        return static_cast<int32_t>(d / size);
    }
    static int32_t RegionThreshold(OcrPatch& patch, const Quad& quad);

    void Prepare(const Quad& quad);
    static int32_t CellLayout(int32_t length, int32_t requested, int32_t density, int32_t& count,
                              int32_t& size, int32_t& step);
    int32_t MeasureCells();
    int32_t CellRange(Point corner, int32_t& dark, int32_t& bright, int32_t& samples) const;
    int32_t ComputeThresholds();
    int32_t TableMedian(const uint8_t (&table)[kMaxCells][kMaxCells]);
    void NeighbourMean(int32_t row, int32_t column);
    void SmoothThresholds();
    int32_t RegionHistogram(const Quad& quad, OcrGrayHistogram& histogram);

private:
    // Prepare and both cell layouts (steps 1 to 3 of a build); 1 when the region is too small.
    int32_t PrepareLayout(const Quad& quad);
    // Calls visit(value) for every sample of the cell at corner that lies inside the image.
    template <class Visit>
    void ForEachSample(Point corner, Visit&& visit) const;

    // Reciprocals of the cell sizes for ThresholdAt, valid while the sizes they were made for
    // are unchanged.
    uint64_t reciprocalX = 0;
    uint64_t reciprocalY = 0;
    int32_t reciprocalWidth = 0;
    int32_t reciprocalHeight = 0;
    void UpdateReciprocals();
};

// ThresholdAt for a run of nearby points: the pixel bounds of the last cell read are kept, so a
// point inside them takes that cell's threshold without the cell arithmetic. The grid must stay
// unchanged while the cursor is used.
class OcrThresholdCursor {
public:
    explicit OcrThresholdCursor(const OcrThresholdGrid& grid) : grid_(grid) {}

    uint8_t At(Point p)
    {
        if (static_cast<uint64_t>(int64_t{p.x} - x0_) < spanX_ && static_cast<uint64_t>(int64_t{p.y} - y0_) < spanY_)
            return value_;
        return Move(p);
    }

private:
    uint8_t Move(Point p);

    const OcrThresholdGrid& grid_;
    int64_t x0_ = 0;
    int64_t y0_ = 0;
    uint64_t spanX_ = 0;  // 0: no cell held
    uint64_t spanY_ = 0;
    uint8_t value_ = 0;
};

Quad EnlargeQuad(const Quad& region, int32_t factorA, int32_t factorB);

}  // namespace Velmora::Ocr
