#include "symbol/SymbolDrawing.h"

#include "symbol/MessageEncoder.h"
#include "symbol/ReedSolomon.h"
#include "symbol/SymbolSizing.h"

namespace Tarsido {

namespace {

// Modules addressed by (row, column) offsets from the state's centre.
class CentredBitmap {
public:
    CentredBitmap(SymbolBitmap& bitmap, const EncoderState& state)
        : bitmap_(bitmap), row_(state.centreRow), column_(state.centreColumn), rowBytes_(BitmapRowBytes(bitmap)) {}
    void Put(int32_t row, int32_t column, bool dark) {
        SetModule(bitmap_, static_cast<int64_t>(column_) + column, static_cast<int64_t>(row_) + row, dark);
    }
    // Sets a module dark; modules outside the bitmap are ignored.
    void Dark(int32_t row, int32_t column) {
        const int64_t x = static_cast<int64_t>(column_) + column;
        const int64_t y = static_cast<int64_t>(row_) + row;
        if (x < 0 || y < 0 || x >= bitmap_.width || y >= bitmap_.height) return;
        bitmap_.bits[y * rowBytes_ + x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
    }

private:
    SymbolBitmap& bitmap_;
    int32_t row_;
    int32_t column_;
    int64_t rowBytes_;
};

void DrawFinder(CentredBitmap& out, int32_t r) {
    for (int32_t row = -(r - 1); row <= r - 1; ++row) {
        for (int32_t column = -(r - 1); column <= r - 1; ++column) {
            const int32_t d = row < 0 ? -row : row;
            const int32_t e = column < 0 ? -column : column;
            out.Put(row, column, ((d > e ? d : e) % 2) == 0);
        }
    }
    // Orientation marks on the mode-message ring: three modules top left, two top right, one
    // bottom right, none bottom left.
    out.Put(-r, -r, true);
    out.Put(-r, -r + 1, true);
    out.Put(-r + 1, -r, true);
    out.Put(-r, r, true);
    out.Put(-r + 1, r, true);
    out.Put(r - 1, r, true);
}

// Reference grid: along the rows and columns 16k from the centre, every other module dark.
void DrawReferenceGrid(CentredBitmap& out, int32_t side) {
    const int32_t reach = side / 4;
    for (int32_t j = -reach; j <= reach; ++j) {
        for (int32_t i = -reach; i <= reach; ++i) {
            if (i % 8 == 0 || j % 8 == 0) out.Put(2 * j, 2 * i, true);
        }
    }
}

// Offset from the centre of index v of the grid-free layout of N modules a side.
int32_t LayoutOffset(int32_t v, int32_t n, bool fullRange) {
    if (!fullRange) return v - (n - 1) / 2;
    const int32_t half = n / 2;
    if (v < half) {
        const int32_t k = half - v;
        return -(k + (k - 1) / 15);
    }
    const int32_t k = v - half + 1;
    return k + (k - 1) / 15;
}

// The codeword bits in placement order: first the bits that do not make a whole codeword (light),
// then each codeword most significant bit first.
class PlacementBits {
public:
    PlacementBits(const int32_t* words, int32_t count, int32_t m, int32_t pad)
        : words_(words), count_(count), m_(m), pad_(pad), bit_(m - 1) {}
    bool Next() {
        if (pad_ > 0) {
            --pad_;
            return false;
        }
        if (word_ >= count_) return false;
        const bool dark = ((words_[word_] >> bit_) & 1) != 0;
        if (bit_-- == 0) {
            bit_ = m_ - 1;
            ++word_;
        }
        return dark;
    }

private:
    const int32_t* words_;
    int32_t count_;
    int32_t m_;
    int32_t pad_;
    int32_t bit_;
    int32_t word_ = 0;
};

// The data layers, outermost first: per layer the left side going down, the bottom going right,
// the right side going up and the top going left, two modules per position, the outer first.
void DrawDataLayers(CentredBitmap& out, const EncoderState& state) {
    const bool full = state.fullRange != 0;
    const int32_t layers = state.layers;
    const int32_t n = full ? 4 * layers + 14 : 4 * layers + 11;
    const int32_t m = CodewordBits(state.fieldSize);
    int32_t words = state.count + state.checkWords;
    if (words > kCodewordCapacity) words = kCodewordCapacity;
    PlacementBits bits(state.codewords, words, m, CapacityBits(state.fullRange, layers) % m);
    int32_t offset[4 * 32 + 14];
    for (int32_t v = 0; v < n; ++v) offset[v] = LayoutOffset(v, n, full);
    // The layers' modules are still light (the bitmap is cleared and nothing else is drawn on
    // them), so only the dark ones are set.
    auto put = [&](int32_t vr, int32_t vc) {
        if (bits.Next()) out.Dark(offset[vr], offset[vc]);
    };
    for (int32_t i = 0; i < layers; ++i) {
        const int32_t lo = 2 * i;
        const int32_t hi = n - 1 - 2 * i;
        const int32_t positions = hi - lo - 1;
        for (int32_t j = 0; j < positions; ++j) {
            put(lo + j, lo);
            put(lo + j, lo + 1);
        }
        for (int32_t j = 0; j < positions; ++j) {
            put(hi, lo + j);
            put(hi - 1, lo + j);
        }
        for (int32_t j = 0; j < positions; ++j) {
            put(hi - j, hi);
            put(hi - j, hi - 1);
        }
        for (int32_t j = 0; j < positions; ++j) {
            put(lo, hi - j);
            put(lo + 1, hi - j);
        }
    }
}

// The mode message clockwise from the top left on the ring at distance r, most significant bit
// first; the full-range form skips the centre line.
void DrawModeMessage(CentredBitmap& out, const int32_t* words, int32_t count, int32_t r, bool full) {
    const int32_t perEdge = full ? 10 : 7;
    int32_t t = 0;
    auto bit = [&]() {
        const int32_t w = t / 4;
        const int32_t b = 3 - t % 4;
        ++t;
        return w < count && ((words[w] >> b) & 1) != 0;
    };
    auto offset = [&](int32_t k) {  // k-th module of an edge, from its start
        if (!full) return k - 3;
        return k < 5 ? k - 5 : k - 4;
    };
    for (int32_t k = 0; k < perEdge; ++k) out.Put(-r, offset(k), bit());
    for (int32_t k = 0; k < perEdge; ++k) out.Put(offset(k), r, bit());
    for (int32_t k = 0; k < perEdge; ++k) out.Put(r, -offset(k), bit());
    for (int32_t k = 0; k < perEdge; ++k) out.Put(-offset(k), -r, bit());
}

bool IsSpace(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

/*
 * RuneValue
 *   The rune's 8-bit value: the message read as a decimal integer (leading white space and a sign
 *   allowed, up to the message length), modulo 256. A negative number counts down from 256.
 */
int32_t RuneValue(const SymbolOptions& options) {
    int32_t at = 0;
    const int32_t end = options.message != nullptr ? options.messageLength : 0;
    while (at < end && IsSpace(options.message[at])) ++at;
    bool negative = false;
    if (at < end && (options.message[at] == '+' || options.message[at] == '-')) {
        negative = options.message[at] == '-';
        ++at;
    }
    int32_t value = 0;
    while (at < end && options.message[at] >= '0' && options.message[at] <= '9') {
        value = (value * 10 + (options.message[at] - '0')) % 256;
        ++at;
    }
    return negative ? (256 - value) % 256 : value;
}

/*
 * ModeMessageWords
 *   The mode-message words, data then check, in GF(16): compact 2 + 5 (layers - 1 in 2 bits, data
 *   codewords - 1 in 6), full-range 4 + 6 (5 and 11 bits), the rune 2 + 5 with its value, every word
 *   then XORed with 1010. The menu switch sets the top bit of the count (not for a rune). Returns
 *   the number of words.
 */
int32_t ModeMessageWords(const EncoderState& state, const SymbolOptions& options, int32_t* words) {
    const GaloisField* field = FindGaloisField(kModeMessageField);
    const bool rune = state.layers == 0;
    const bool full = !rune && state.fullRange != 0;
    int32_t value;
    int32_t dataWords;
    if (rune) {
        value = RuneValue(options);
        dataWords = 2;
    } else if (full) {
        value = ((state.layers - 1) << 11) | ((state.count - 1) & 0x7FF);
        if (options.menu != 0) value |= 0x400;
        dataWords = 4;
    } else {
        value = ((state.layers - 1) << 6) | ((state.count - 1) & 0x3F);
        if (options.menu != 0) value |= 0x20;
        dataWords = 2;
    }
    const int32_t checkWords = full ? 6 : 5;
    for (int32_t i = 0; i < dataWords; ++i) words[i] = (value >> (4 * (dataWords - 1 - i))) & 0xF;
    ReedSolomonEncode(*field, words, dataWords, checkWords, words + dataWords);
    const int32_t total = dataWords + checkWords;
    if (rune) {
        for (int32_t i = 0; i < total; ++i) words[i] ^= 0xA;
    }
    return total;
}

/*
 * DrawSymbol
 *   Draws one symbol around the state's centre: the bull's eye and orientation marks, the reference
 *   grid (full-range), the data layers from state.codewords (count data words, then the check
 *   words; none for a rune) and the mode message, into a bitmap whose modules there are light (as
 *   the encoder clears it): the data layers set only their dark modules. Leaves the mode-message
 *   words in the first entries of state.codewords.
 */
void DrawSymbol(EncoderState& state, const SymbolOptions& options, SymbolBitmap& bitmap) {
    CentredBitmap out(bitmap, state);
    const bool rune = state.layers == 0;
    const bool full = !rune && state.fullRange != 0;
    const int32_t r = full ? 7 : 5;
    DrawFinder(out, r);
    if (full) DrawReferenceGrid(out, SymbolSide(1, state.layers));
    if (!rune) DrawDataLayers(out, state);
    int32_t words[10];
    const int32_t count = ModeMessageWords(state, options, words);
    DrawModeMessage(out, words, count, r, full);
    for (int32_t i = 0; i < count; ++i) state.codewords[i] = words[i];
}

}  // namespace Tarsido
