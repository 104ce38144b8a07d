#include "symbol/SymbolSizing.h"

#include "symbol/AppendHeader.h"

namespace Tarsido {

/*
 * SymbolSide
 *   Side in modules: 4L + 11 (compact), 4L + 15 plus two lines of reference grid per 15 layers'
 *   worth of modules (full-range).
 */
int32_t SymbolSide(int32_t fullRange, int32_t layers) {
    if (fullRange == 0) return 4 * layers + 11;
    return 4 * layers + 15 + 2 * ((4 * layers + 13) / 30);
}

/*
 * CapacityBits
 *   Bits of all data layers: (88 + 16L) L compact, (112 + 16L) L full-range.
 */
int32_t CapacityBits(int32_t fullRange, int32_t layers) {
    return ((fullRange != 0 ? 112 : 88) + 16 * layers) * layers;
}

/*
 * SizingWordBits
 *   The codeword size used while sizing, from a capacity in bits.
 */
int32_t SizingWordBits(int32_t capacityBits) {
    if (capacityBits <= 382) return 6;
    if (capacityBits <= 2046) return 8;
    if (capacityBits <= 10234) return 10;
    return 12;
}

/*
 * UsableBits
 *   The capacity of a size rounded down to whole codewords.
 */
int32_t UsableBits(int32_t fullRange, int32_t layers) {
    const int32_t bits = CapacityBits(fullRange, layers);
    const int32_t m = SizingWordBits(bits);
    return bits / m * m;
}

/*
 * FieldSizeForLayers
 *   The Galois field of the codewords: GF(64) up to 2 layers, GF(256) up to 8, GF(1024) up to 22,
 *   GF(4096) above.
 */
int32_t FieldSizeForLayers(int32_t layers) {
    if (layers <= 2) return 64;
    if (layers <= 8) return 256;
    if (layers <= 22) return 1024;
    return 4096;
}

/*
 * PrimeForField
 *   The prime polynomial of a field size.
 */
int32_t PrimeForField(int32_t fieldSize) {
    switch (fieldSize) {
        case 16: return 19;
        case 64: return 67;
        case 256: return 301;
        case 1024: return 1033;
        default: return 4201;
    }
}

/*
 * IsLegalErrorCorrectionLevel
 *   0, 1..99, 101..104, 201..232 and 300 are levels.
 */
bool IsLegalErrorCorrectionLevel(int32_t level) {
    if (level < 0 || level == 100) return false;
    if (level >= 105 && level <= 200) return false;
    return level <= 232 || level == kRuneLevel;
}

namespace {

// The smallest number of layers, up to `most`, whose usable capacity holds d bits; 0 when none.
int32_t SmallestLayers(int32_t fullRange, int64_t d, int32_t most) {
    for (int32_t layers = 1; layers <= most; ++layers) {
        if (UsableBits(fullRange, layers) >= d) return layers;
    }
    return 0;
}

}  // namespace

/*
 * ChooseSymbolSize
 *   Chooses type and size for a message of `bits` bits at the options' error-correction level (a
 *   sequence of n symbols: bits / n, 10 bits of prefix and the cost of the header per symbol):
 *   a fixed compact (101..104) or full-range (201..232) size, the rune (300; the symbol count
 *   becomes 1), or the smallest size that holds the bits plus the error correction of the level
 *   (0 the default formula, 1..99 a percentage). A menu symbol is compact only with 1 layer and
 *   full-range with at most 22. Sets the state's layers, full-range switch, capacity in bits,
 *   centre and symbol budget, and the bitmap's width and height (the symbols of a sequence side
 *   by side, one module apart). Returns the bitmap's size in bytes, 0 when no size fits.
 */
int64_t ChooseSymbolSize(EncoderState& state, SymbolOptions& options, SymbolBitmap& bitmap, int32_t bits) {
    int64_t b = bits;
    if (options.symbolCount > 1) {
        // Each symbol's share, the prefix (Mixed latch, Upper latch: 10 bits) and its whole header
        // at what the header really costs: priced at 5 bits an ID character, an ID of lower case,
        // digits or punctuation let the search stop inside the header. A malformed escape in the
        // header counts nothing here; the search of the message then fails on it.
        const int32_t header = AppendHeaderBits(state, options);
        b = b / options.symbolCount + 10 + (header > 0 ? header : 0);
    }
    state.symbolBudget = b > INT32_MAX ? INT32_MAX : static_cast<int32_t>(b);

    const int32_t level = options.ecLevel;
    const bool menu = options.menu != 0;
    int32_t fullRange = 0;
    int32_t layers = 0;
    int32_t side = 0;
    if (level >= 101 && level <= 104) {
        layers = level - 100;
        if ((menu && layers > 1) || UsableBits(0, layers) < b) layers = 0;
    } else if (level >= 201 && level <= 232) {
        fullRange = 1;
        layers = level - 200;
        if ((menu && layers > kMenuFullRangeLayers) || UsableBits(1, layers) < b) layers = 0;
    } else if (level == kRuneLevel) {
        options.symbolCount = 1;
        side = kRuneSide;
    } else if (level >= 0 && level <= 99) {
        int64_t d;
        if (level == 0) {
            d = static_cast<int64_t>(static_cast<double>(b + 18) / 0.77);
        } else {
            d = b + ((b - 1) * level + 99) / (100 - level);
        }
        if ((!menu && b <= 512 && d <= 608) || d <= 102) {
            layers = SmallestLayers(0, d, 4);
        } else {
            fullRange = 1;
            layers = SmallestLayers(1, d, menu ? kMenuFullRangeLayers : 32);
        }
    }
    if (layers > 0) side = SymbolSide(fullRange, layers);
    if (side == 0 || options.symbolCount < 1 || options.symbolCount > kMaxSymbolCount) return 0;

    state.fullRange = fullRange;
    state.layers = layers;
    state.capacity = layers > 0 ? CapacityBits(fullRange, layers) : 0;
    state.centreRow = side / 2;
    state.centreColumn = side / 2;
    const int64_t n = options.symbolCount > 1 ? options.symbolCount : 1;
    const int64_t width = (side + 1) * n - 1;
    bitmap.width = static_cast<int32_t>(width);
    bitmap.height = side;
    return (width + 7) / 8 * side;
}

}  // namespace Tarsido
