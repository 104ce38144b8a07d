#include "symbol/MessageSymbols.h"

namespace Tarsido {

namespace {

// The pair that a byte starts with the byte after it, or 0.
int32_t PairOf(uint8_t first, uint8_t second) {
    if (first == '\r' && second == '\n') return kPairCrLf;
    if (second != ' ') return 0;
    switch (first) {
        case '.': return kPairPeriodSpace;
        case ',': return kPairCommaSpace;
        case ':': return kPairColonSpace;
        default: return 0;
    }
}

bool IsDigit(int32_t c) { return c >= '0' && c <= '9'; }

// ESC at text[at - 1] with the escape switch on: a literal ESC, FLG(n) or a malformed escape.
// `end` is the text's length; the digit of FLG(n) and its digits stay unread.
int32_t ReadEscape(const uint8_t* text, int32_t end, int32_t& at) {
    if (at >= end) return kMalformedEscape;
    const int32_t c = text[at];
    if (c == kEsc) {
        ++at;
        return kEsc;
    }
    if (c == '0') return kFlag;
    if (c < '1' || c > '6') return kMalformedEscape;
    const int32_t digits = c - '0';
    if (end - (at + 1) < digits) return kMalformedEscape;
    for (int32_t i = 1; i <= digits; ++i) {
        if (!IsDigit(text[at + i])) return kMalformedEscape;
    }
    return kFlag;
}

int32_t HeaderLength(const EncoderState& state) {
    int32_t n = 0;
    while (n < kHeaderCapacity && state.header[n] != '\0') ++n;
    return n;
}

}  // namespace

/*
 * NextMessageSymbol
 *   Reads the next input symbol: first the structured-append header, then the message.
 *   Returns a byte 0..255, a pair 256..259 (CR LF, ". ", ", ", ": "), FLG(n) as 260 when the
 *   escape switch is on, -1 at the end of the message and -2 for a malformed escape. Advances the
 *   header or message position past what it returned; the last byte of the message is always
 *   returned as it is.
 */
int32_t NextMessageSymbol(const SymbolOptions& options, EncoderState& state) {
    const int32_t headerLength = HeaderLength(state);
    if (state.headerPosition >= 0 && state.headerPosition < headerLength) {
        const auto* text = reinterpret_cast<const uint8_t*>(state.header);
        int32_t& at = state.headerPosition;
        const uint8_t c = text[at++];
        if (at < headerLength) {
            const int32_t pair = PairOf(c, text[at]);
            if (pair != 0) {
                ++at;
                return pair;
            }
        }
        if (options.escape != 0 && c == kEsc) return ReadEscape(text, headerLength, at);
        return c;
    }
    int32_t& at = state.messagePosition;
    const int32_t end = options.messageLength;
    if (options.message == nullptr || at < 0 || at >= end) return kEndOfInput;
    const uint8_t c = options.message[at++];
    if (at == end) return c;
    const int32_t pair = PairOf(c, options.message[at]);
    if (pair != 0) {
        ++at;
        return pair;
    }
    if (options.escape != 0 && c == kEsc) return ReadEscape(options.message, end, at);
    return c;
}

namespace {

constexpr int32_t UpperCode(int32_t s) {
    if (s == ' ') return 1;
    if (s >= 'A' && s <= 'Z') return s - 'A' + 2;
    return -1;
}

constexpr int32_t LowerCode(int32_t s) {
    if (s == ' ') return 1;
    if (s >= 'a' && s <= 'z') return s - 'a' + 2;
    return -1;
}

constexpr int32_t MixedCode(int32_t s) {
    if (s == ' ') return 1;
    if (s >= 1 && s <= 13) return s + 1;
    if (s >= 27 && s <= 31) return s - 12;
    switch (s) {
        case '@': return 20;
        case '\\': return 21;
        case '^': return 22;
        case '_': return 23;
        case '`': return 24;
        case '|': return 25;
        case '~': return 26;
        case 127: return 27;
        default: return -1;
    }
}

constexpr int32_t PunctCode(int32_t s) {
    constexpr const char* kSingles = "!\"#$%&'()*+,-./:;<=>?[]{}";
    if (s == '\r') return 1;
    if (s >= kPairCrLf && s <= kPairColonSpace) return s - kPairCrLf + 2;
    for (int32_t i = 0; kSingles[i] != '\0'; ++i) {
        if (s == kSingles[i]) return i + 6;
    }
    return -1;
}

constexpr int32_t DigitCode(int32_t s) {
    if (s == ' ') return 1;
    if (s >= '0' && s <= '9') return s - '0' + 2;
    if (s == ',') return 12;
    if (s == '.') return 13;
    return -1;
}

// Two codes packed as the result of ModeCode: first + 1 in the low byte, second + 1 above it.
constexpr int32_t TwoCodes(int32_t first, int32_t second) { return (first + 1) | ((second + 1) << 8); }

constexpr int32_t ComputeModeCode(int32_t symbol, int32_t mode) {
    if (symbol == kFlag) return mode == kPunct ? 257 : 0;
    if (symbol >= kPairCrLf) {
        switch (mode) {
            case kPunct: return PunctCode(symbol) + 1;
            case kMixed:
                return symbol == kPairCrLf ? TwoCodes(MixedCode('\r'), MixedCode('\n')) : 0;
            case kDigit:
                if (symbol == kPairPeriodSpace) return TwoCodes(DigitCode('.'), DigitCode(' '));
                if (symbol == kPairCommaSpace) return TwoCodes(DigitCode(','), DigitCode(' '));
                return 0;
            case kBinary: return TwoCodes(PairFirstByte(symbol), PairSecondByte(symbol));
            default: return 0;
        }
    }
    switch (mode) {
        case kUpper: return UpperCode(symbol) + 1;
        case kLower: return LowerCode(symbol) + 1;
        case kMixed: return MixedCode(symbol) + 1;
        case kPunct: return PunctCode(symbol) + 1;
        case kDigit: return DigitCode(symbol) + 1;
        case kBinary: return symbol + 1;
        default: return 0;
    }
}

// Every symbol's code in every mode, worked out once at compile time: the search asks for them
// several times per input symbol.
struct ModeCodeTable {
    int32_t codes[kFlag + 1][kModeCount] = {};
    constexpr ModeCodeTable() {
        for (int32_t s = 0; s <= kFlag; ++s) {
            for (int32_t m = 0; m < kModeCount; ++m) codes[s][m] = ComputeModeCode(s, m);
        }
    }
};

constexpr ModeCodeTable kModeCodes{};

}  // namespace

/*
 * ModeCode
 *   The code of an input symbol in a mode, plus one; 0 when the mode cannot code it. A pair that
 *   takes two codes in the mode (CR LF in Mixed, ". " and ", " in Digit, every pair in Binary)
 *   gives the first code plus one in the low byte and the second code plus one in the next byte.
 *   FLG(n) is coded only in Punct, where it gives 257 (code 0 with a mark).
 */
int32_t ModeCode(int32_t symbol, int32_t mode) {
    if (symbol < 0 || symbol > kFlag || mode < 0 || mode >= kModeCount) return 0;
    return kModeCodes.codes[symbol][mode];
}

/*
 * ModeCodeRow
 *   ModeCode of the symbol in each of the six modes, in mode order (all 0 for a value that is no
 *   input symbol).
 */
const int32_t* ModeCodeRow(int32_t symbol) {
    static constexpr int32_t kNone[kModeCount] = {};
    if (symbol < 0 || symbol > kFlag) return kNone;
    return kModeCodes.codes[symbol];
}

}  // namespace Tarsido
