#include "symbol/AztecSymbol.h"

#include <cstring>
#include <memory>
#include <new>

#include "symbol/AppendHeader.h"
#include "symbol/MessageEncoder.h"
#include "symbol/PatternSearch.h"
#include "symbol/ReedSolomon.h"
#include "symbol/SymbolDrawing.h"
#include "symbol/SymbolListing.h"
#include "symbol/SymbolSizing.h"

namespace Tarsido {

namespace {

// The data codewords must be countable by the mode message's field (less its menu bit).
bool CountFitsModeMessage(const EncoderState& state, const SymbolOptions& options) {
    int32_t most = state.fullRange != 0 ? 2048 : 64;
    if (options.menu != 0) most /= 2;
    return state.count >= 1 && state.count <= most;
}

bool SymbolHolds(const EncoderState& state, const SymbolOptions& options) {
    return state.checkWords >= 2 && CountFitsModeMessage(state, options);
}

void UseFieldOfLayers(EncoderState& state) {
    state.fieldSize = FieldSizeForLayers(state.layers);
    state.primePolynomial = PrimeForField(state.fieldSize);
}

enum class Fit { kHolds, kTooSmall, kSearchFailed };

// Encodes the message at the chosen size without drawing: every symbol of a sequence must keep at
// least two check words.
Fit TryMessage(EncoderState& state, const SymbolOptions& options) {
    BuildAppendHeader(state, options, 'A');
    const int32_t listing = state.listing;
    state.listing = 0;
    UseFieldOfLayers(state);
    const int32_t bits = state.capacity;
    state.capacity = bits / CodewordBits(state.fieldSize);
    state.messagePosition = 0;
    Fit fit = Fit::kHolds;
    for (int32_t k = 0; k + 1 < options.symbolCount && fit == Fit::kHolds; ++k) {
        if (FindBestPattern(state, options, state.symbolBudget) == 0) {
            fit = Fit::kSearchFailed;
            break;
        }
        EncodeMessage(state, options);
        if (!SymbolHolds(state, options)) fit = Fit::kTooSmall;
        AdvanceAppendHeader(state);
    }
    if (fit == Fit::kHolds && options.symbolCount > 1 &&
        FindBestPattern(state, options, kWholeMessageLimit) == 0) {
        fit = Fit::kSearchFailed;
    }
    if (fit == Fit::kHolds) {
        EncodeMessage(state, options);
        if (!SymbolHolds(state, options)) fit = Fit::kTooSmall;
    }
    state.capacity = bits;
    state.listing = listing;
    return fit;
}

// Encodes, checks and draws every symbol. False when a symbol does not keep two check words.
// `encoded`: the state already holds the codewords of a single symbol, as the sizing pass left
// them at this size.
bool DrawMessage(EncoderState& state, const SymbolOptions& options, SymbolBitmap& bitmap, bool encoded) {
    BuildAppendHeader(state, options, 'A');
    UseFieldOfLayers(state);
    if (state.listing != 0) ListErrorCorrection(state);
    state.capacity /= CodewordBits(state.fieldSize);
    state.messagePosition = 0;
    const int32_t side = bitmap.height;
    for (int32_t k = 0; k + 1 < options.symbolCount; ++k) {
        if (FindBestPattern(state, options, state.symbolBudget - 10) == 0) return false;
        EncodeMessage(state, options);
        if (!SymbolHolds(state, options) || ComputeCheckWords(state) == 0) return false;
        if (state.listing != 0) ListCodewords(state);
        DrawSymbol(state, options, bitmap);
        if (state.listing != 0) ListModeMessage(state);
        state.centreColumn += side + 1;
        AdvanceAppendHeader(state);
    }
    if (options.symbolCount > 1 && FindBestPattern(state, options, kWholeMessageLimit) == 0) return false;
    if (!encoded) EncodeMessage(state, options);
    if (!SymbolHolds(state, options) || ComputeCheckWords(state) == 0) return false;
    if (state.listing != 0) ListCodewords(state);
    return true;
}

}  // namespace

/*
 * EncodeAztecSymbol
 *   Builds the symbol (or structured-append sequence, or rune) of the options' message. With draw 0
 *   it only sets the bitmap's width and height; with draw 1 it also fills bitmap.bits, which must
 *   hold ((width + 7) / 8) x height bytes. The error-correction level is raised from the requested
 *   one (0: the default formula, then 24 %, 25 %, ... 99 %) until every symbol keeps at least two
 *   check words; fixed sizes and the rune are tried once. The options' level is restored; a rune
 *   sets the symbol count to 1. With listing 1 it prints the encoding steps.
 *   `sized` (may be null) carries the sizing pass's work to the drawing pass of the same request:
 *   a sizing pass fills it, a drawing pass without listing takes the single symbol's search, size
 *   and codewords from it instead of working them out again. The two passes run the same
 *   computation, so the symbol is the same either way.
 *   Returns the bitmap's size in bytes, 0 on failure (no size fits, malformed escape, no memory).
 */
int64_t EncodeAztecSymbol(SymbolOptions& options, SymbolBitmap& bitmap, int32_t draw, int32_t listing,
                          SizedSymbol* sized) {
    if (listing != 0) ListInputMessage(options);
    const int32_t callerLevel = options.ecLevel;
    const bool reuse = draw != 0 && listing == 0 && sized != nullptr && sized->state != nullptr &&
                       options.symbolCount == 1;
    std::unique_ptr<EncoderState> work;
    if (reuse) work = std::move(sized->state);
    else work.reset(new (std::nothrow) EncoderState());
    if (!work) return 0;
    EncoderState& state = *work;
    state.listing = listing;

    int32_t bits = 0;
    int64_t result = 0;
    if (reuse) {
        bits = sized->bits;
        options.ecLevel = sized->level;
        result = ChooseSymbolSize(state, options, bitmap, bits);
    } else {
        if (options.ecLevel != kRuneLevel) {
            state.messagePosition = 0;
            if (FindBestPattern(state, options, kWholeMessageLimit) == 0) return 0;
            if (listing != 0) ListBestPattern(state);
            bits = state.count;
        }
        for (;;) {
            result = ChooseSymbolSize(state, options, bitmap, bits);
            if (result != 0 && state.layers > 0) {
                const Fit fit = TryMessage(state, options);
                if (fit == Fit::kSearchFailed) {
                    options.ecLevel = callerLevel;
                    return 0;
                }
                if (fit == Fit::kTooSmall) result = 0;
            }
            if (result != 0 || options.ecLevel >= 99) break;
            options.ecLevel = options.ecLevel == 0 ? 24 : options.ecLevel + 1;
        }
    }
    if (draw == 0 && sized != nullptr) {
        sized->state.reset();
        if (result != 0 && state.layers > 0 && options.symbolCount == 1) {
            sized->bits = bits;
            sized->level = options.ecLevel;
            sized->state = std::move(work);
        }
        options.ecLevel = callerLevel;
        return result;
    }
    if (result != 0 && listing != 0) ListSymbolSize(state, options, bitmap.width, bitmap.height, result);

    if (result != 0 && draw != 0) {
        if (bitmap.bits == nullptr) {
            result = 0;
        } else {
            std::memset(bitmap.bits, 0, static_cast<size_t>(result));
            if (state.layers > 0 && !DrawMessage(state, options, bitmap, reuse)) result = 0;
        }
        if (result != 0) {
            DrawSymbol(state, options, bitmap);
            if (listing != 0) ListModeMessage(state);
            if (options.reverse != 0) {
                for (int64_t i = 0; i < result; ++i) bitmap.bits[i] = static_cast<uint8_t>(~bitmap.bits[i]);
            }
        }
    }
    options.ecLevel = callerLevel;
    return result;
}

}  // namespace Tarsido
