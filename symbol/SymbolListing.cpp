#include "symbol/SymbolListing.h"

#include <cstdio>

namespace Tarsido {

/*
 * ListInputMessage
 *   "INPUT MESSAGE: ", the message bytes as characters, a line feed.
 */
void ListInputMessage(const SymbolOptions& options) {
    std::printf("INPUT MESSAGE: ");
    for (int32_t i = 0; options.message != nullptr && i < options.messageLength; ++i) std::putchar(options.message[i]);
    std::printf("\n");
}

/*
 * ListBestPattern
 *   The pattern text and bit count of the first search.
 */
void ListBestPattern(const EncoderState& state) {
    std::printf("BEST PATTERN: %s\n", state.pattern);
    std::printf(" # of BITS: %d\n", static_cast<int>(state.count));
}

/*
 * ListSymbolSize
 *   The chosen type, layers (and symbol count of a sequence), the size in modules and bitmap bytes.
 */
void ListSymbolSize(const EncoderState& state, const SymbolOptions& options, int32_t width, int32_t height,
                    int64_t bytes) {
    std::printf("SIZE: ");
    if (state.layers == 0) {
        std::printf("Aztec \"Rune\"");
    } else {
        std::printf("%s Symbol with %d Layers", state.fullRange != 0 ? "Full-Range" : "Compact",
                    static_cast<int>(state.layers));
        if (options.symbolCount > 1) std::printf(" (x%d)", static_cast<int>(options.symbolCount));
    }
    std::printf("; %d x %d Modules => %d Byte Image\n", static_cast<int>(height), static_cast<int>(width),
                static_cast<int>(bytes));
}

/*
 * ListErrorCorrection
 *   The field and prime polynomial of the codewords.
 */
void ListErrorCorrection(const EncoderState& state) {
    std::printf("ERROR CORRECTION: GF(%d) with %d as Prime Modulus Polynomial\n", static_cast<int>(state.fieldSize),
                static_cast<int>(state.primePolynomial));
}

/*
 * ListCodewords
 *   The data and check codewords of one symbol with the share of check words.
 */
void ListCodewords(const EncoderState& state) {
    const int32_t all = state.count + state.checkWords;
    const double redundancy = all > 0 ? 100.0 * state.checkWords / all : 0.0;
    std::printf("CODEWORDS (%d Data + %d Checks, %4.1f%% Redundancy):\n", static_cast<int>(state.count),
                static_cast<int>(state.checkWords), redundancy);
    for (int32_t i = 0; i < state.count && i < kCodewordCapacity; ++i) std::printf(" %4d", static_cast<int>(state.codewords[i]));
    std::printf("\n");
    for (int32_t i = state.count; i < all && i < kCodewordCapacity; ++i) {
        std::printf(" %4d", static_cast<int>(state.codewords[i]));
    }
    std::printf("\n");
}

/*
 * ListModeMessage
 *   The mode-message words left in the first codewords by the drawing: 7 (compact, rune) or 10.
 */
void ListModeMessage(const EncoderState& state) {
    const int32_t count = state.layers > 0 && state.fullRange != 0 ? 10 : 7;
    std::printf("MODE MESSAGE:");
    for (int32_t i = 0; i < count; ++i) std::printf(" %2d", static_cast<int>(state.codewords[i]));
    std::printf("\n");
}

}  // namespace Tarsido
