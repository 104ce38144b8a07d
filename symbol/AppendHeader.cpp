#include "symbol/AppendHeader.h"

#include <cstring>

#include "symbol/PatternSearch.h"

namespace Tarsido {

/*
 * BuildAppendHeader
 *   The header every symbol of a structured-append sequence carries before its share of the
 *   message: a space, the append ID and a space when an ID is given, then the position letter and
 *   the count letter ('A' + count - 1). Empty for a single symbol.
 */
void BuildAppendHeader(EncoderState& state, const SymbolOptions& options, char position) {
    std::memset(state.header, 0, sizeof state.header);
    if (options.symbolCount <= 1) return;
    size_t n = 0;
    const size_t idLength = strnlen(options.appendId, sizeof options.appendId - 1);
    if (idLength > 0) {
        state.header[n++] = ' ';
        std::memcpy(state.header + n, options.appendId, idLength);
        n += idLength;
        state.header[n++] = ' ';
    }
    state.header[n++] = position;
    state.header[n] = static_cast<char>('A' + options.symbolCount - 1);
}

/*
 * AdvanceAppendHeader
 *   Moves the header's position letter on to the next symbol of the sequence.
 */
void AdvanceAppendHeader(EncoderState& state) {
    const size_t n = strnlen(state.header, sizeof state.header);
    if (n >= 2) ++state.header[n - 2];
}

/*
 * AppendHeaderBits
 *   What the header of the first symbol costs as the search prices it, coded alone from Upper
 *   mode: 5 bits a character when the ID is capitals, more for lower case, digits or punctuation,
 *   which need latches or shifts. Every position letter costs the same, so this holds for each
 *   symbol. Leaves the first symbol's header in the state and the search's pattern and count as
 *   that search left them. Returns the bits, 0 for a single symbol, -1 when the header holds a
 *   malformed escape.
 */
int32_t AppendHeaderBits(EncoderState& state, const SymbolOptions& options) {
    BuildAppendHeader(state, options, 'A');
    if (state.header[0] == '\0') return 0;
    SymbolOptions headerOnly = options;
    headerOnly.messageLength = 0;
    const int32_t position = state.messagePosition;
    const int32_t found = FindBestPattern(state, headerOnly, kWholeMessageLimit);
    state.messagePosition = position;
    return found != 0 ? state.count : -1;
}

}  // namespace Tarsido
