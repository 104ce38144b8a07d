// A threshold grid laid out by hand: cells of w x h pixels from origin, cellsX x cellsY of them,
// and every entry of the threshold table (the unused ones too) set by threshold(row, column).
#pragma once

#include <cstdint>
#include <functional>

#include "geometry/OcrThresholdGrid.h"

namespace vmrtest {

inline Velmora::Ocr::OcrThresholdGrid CellGrid(Velmora::Ocr::Point origin, int32_t w, int32_t h, int32_t cellsX,
                                               int32_t cellsY, const std::function<uint8_t(int32_t, int32_t)>& threshold)
{
    using Velmora::Ocr::OcrThresholdGrid;
    OcrThresholdGrid grid;
    grid.origin = origin;
    grid.cellWidth = w;
    grid.cellHeight = h;
    grid.cellsX = cellsX;
    grid.cellsY = cellsY;
    for (int32_t r = 0; r < OcrThresholdGrid::kMaxCells; ++r)
        for (int32_t c = 0; c < OcrThresholdGrid::kMaxCells; ++c)
            grid.threshold[r][c] = threshold(r, c);
    return grid;
}

}  // namespace vmrtest
