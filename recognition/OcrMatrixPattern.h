// The one-bit cell image of one character (a matrix-pattern glyph): sampled from a character quad
// of the current image through a threshold grid, or read from a font file, and compared with
// another glyph byte by byte.
#pragma once

#include <cstdint>

#include "geometry/OcrThresholdGrid.h"
#include "geometry/Quad.h"

namespace Velmora::Ocr {

struct OcrMatrixPattern {
    static constexpr int32_t kMaxCells = 1536;
    static constexpr int32_t kCellBytes = kMaxCells / 8;
    static constexpr int32_t kDefaultArmLimit = 500;

    char text[3];               // the character, at most 2 bytes and a terminator
    uint8_t length = 1;         // text bytes that count
    uint8_t inverted = 0;       // light pixels are ink when set
    uint8_t width = 32;         // cells per row
    uint8_t height = 48;        // rows
    uint8_t value = 1;          // the bit written into every ink cell
    uint8_t cells[kCellBytes] = {};        // cell i is bit (i mod 8) of byte i / 8, row-major
    uint8_t turnedCells[kCellBytes] = {};  // the cells turned by 180 degrees (sampling only)
    uint8_t density = 0;        // percentage of ink cells, set by the font readers
    Quad quad = {};             // the fitted quad of the last sampling, 1/32 pixel
    int32_t sideHeight = 0;     // length of the fitted quad's corner 0 -> 3
    int32_t sideWidth = 0;      // length of the fitted quad's corner 0 -> 1
    int32_t fitParameter = 3;   // ink run that makes a row or column part of the character
    int32_t armLimit = kDefaultArmLimit;  // largest height / width in hundredths compared with "7"

    OcrMatrixPattern();

    int32_t FitQuad(const Quad& source, const OcrThresholdGrid& grid, int32_t sampler);
    int32_t FitQuadReversed(const Quad& source, const OcrThresholdGrid& grid, int32_t sampler);
    int32_t Sample(const Quad& source, const OcrThresholdGrid& grid, int32_t sampler);
    double Similarity(const OcrMatrixPattern& reference, uint8_t turned) const;
    int32_t Density() const;
    int32_t ParseCellsDecimal(const char* cellText, int32_t textLength);
    int32_t ParseCellsHex(const char* cellText, int32_t textLength, uint8_t comma);

    // Cell count width x height, and whether the glyph can be sampled (2..255 per side within
    // the cell arrays).
    int32_t CellCount() const { return int32_t{width} * height; }
    bool HasSampleableSize() const;
    // Cell i (0 or 1); i must lie below the cell count.
    int32_t CellAt(int32_t i) const { return (cells[i >> 3] >> (i & 7)) & 1; }
    void SetCell(int32_t i, int32_t bit);
    // True when the reference forbids a comparison with this (input) glyph.
    bool IsVetoedBy(const OcrMatrixPattern& reference) const;
};

// Number of set bits of each byte value.
extern const uint8_t kPopCount[256];

}  // namespace Velmora::Ocr
