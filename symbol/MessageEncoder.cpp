#include "symbol/MessageEncoder.h"

#include <cstdio>

#include "symbol/MessageSymbols.h"

namespace Tarsido {

/*
 * CodewordBits
 *   The codeword size in bits of a Galois field of the given size (16, 64, 256, 1024, 4096).
 */
int32_t CodewordBits(int32_t fieldSize) {
    int32_t m = 0;
    while (m < 16 && (1 << m) < fieldSize) ++m;
    return m;
}

/*
 * PutBits
 *   Appends the low n bits of value, most significant first, to the codeword stream. A codeword
 *   whose first m - 1 bits are all 0 or all 1 is completed by a stuffed opposite bit. Completed
 *   codewords are stored only while they fit the state's capacity (in codewords); the count goes
 *   on, so a stream that is too long shows as fewer check words than needed.
 */
void PutBits(EncoderState& state, int32_t n, int32_t value) {
    if (state.listing != 0) std::printf(" %2d ", static_cast<int>(value));
    const int32_t field = state.fieldSize;
    const int32_t half = field / 2;
    const int32_t stored = state.capacity < kCodewordCapacity ? state.capacity : kCodewordCapacity;
    for (int32_t bit = n - 1; bit >= 0; --bit) {
        int32_t word = (state.word << 1) | ((value >> bit) & 1);
        if (word >= half && word < field) {
            if (word == half) word = (word << 1) | 1;             // m - 1 zeros
            else if (word == field - 1) word <<= 1;                 // m - 1 ones
        }
        if (word >= field) {
            if (state.count >= 0 && state.count < stored) state.codewords[state.count] = word - field;
            ++state.count;
            word = 1;
        }
        state.word = word;
    }
}

namespace {

int32_t DigitModeCode(int32_t digit) { return ModeCode(digit, kDigit) - 1; }

void PutCode(EncoderState& state, int32_t mode, int32_t code) { PutBits(state, kModeBits[mode], code); }

// The byte count of a binary shift: 5 bits, or 0 and the count less 31 in 11 bits.
void PutBinaryLength(EncoderState& state, int32_t length) {
    if (length < 32) {
        PutBits(state, 5, length);
    } else {
        PutBits(state, 5, 0);
        PutBits(state, 11, length - 31);
    }
}

// A binary run of n bytes after its B/S code. A run longer than the length field holds goes out as
// runs of 2078 bytes and a last run of the rest, each after its own B/S code and length; a pair whose
// second byte falls past a run's end carries that byte into the next run.
void PutBinaryRun(EncoderState& state, const SymbolOptions& options, int32_t n) {
    int32_t remaining = n;
    int32_t carry = -1;
    bool first = true;
    while (remaining > 0) {
        const int32_t run = remaining < kLongestBinaryRun ? remaining : kLongestBinaryRun;
        if (!first) PutBits(state, 5, 31);
        first = false;
        PutBinaryLength(state, run);
        int32_t written = 0;
        if (carry >= 0) {
            PutBits(state, 8, carry);
            carry = -1;
            ++written;
        }
        while (written < run) {
            const int32_t s = NextMessageSymbol(options, state);
            if (s < 0 || s > kPairColonSpace) return;
            if (s < kPairCrLf) {
                PutBits(state, 8, s);
                ++written;
                continue;
            }
            PutBits(state, 8, PairFirstByte(s));
            ++written;
            if (written < run) {
                PutBits(state, 8, PairSecondByte(s));
                ++written;
            } else {
                carry = PairSecondByte(s);
            }
        }
        remaining -= run;
    }
}

}  // namespace

/*
 * EncodeSymbolChar
 *   Reads one input symbol and puts its code in the mode's width. FLG(n) (Punct) is followed by n in
 *   3 bits and its n digits in Digit-mode codes of 4 bits. Returns 1 when the symbol was a pair that
 *   took two codes (Mixed, Digit, Binary), else 0. A symbol the mode cannot code puts nothing.
 */
int32_t EncodeSymbolChar(EncoderState& state, int32_t mode, const SymbolOptions& options) {
    const int32_t s = NextMessageSymbol(options, state);
    const int32_t code = ModeCode(s, mode);
    if (code == 0) return 0;
    if (s == kFlag) {
        PutCode(state, mode, 0);
        const int32_t n = NextMessageSymbol(options, state) - '0';
        if (n < 0 || n > 6) return 0;
        PutBits(state, 3, n);
        for (int32_t i = 0; i < n; ++i) PutBits(state, 4, DigitModeCode(NextMessageSymbol(options, state)));
        return 0;
    }
    if (TakesTwoCodes(s, mode)) {
        PutCode(state, mode, (code & 0xFF) - 1);
        PutCode(state, mode, (code >> 8) - 1);
        return 1;
    }
    PutCode(state, mode, code - 1);
    return 0;
}

namespace {

// Codes of the latches and shifts, by current mode.
constexpr int32_t kShiftToPunct = 0;   // P/S in U, L, M and D
constexpr int32_t kBinaryShift = 31;   // B/S in U, L, M

// Applies one pattern letter in the current mode; returns the new current mode.
int32_t ApplyLetter(EncoderState& state, const SymbolOptions& options, int32_t mode, char letter) {
    switch (letter) {
        case 'p':
            if (mode == kPunct || mode == kBinary) return mode;
            PutCode(state, mode, kShiftToPunct);
            EncodeSymbolChar(state, kPunct, options);
            return mode;
        case 'u':
            if (mode == kLower) PutCode(state, mode, 28);
            else if (mode == kDigit) PutCode(state, mode, 15);
            else return mode;
            EncodeSymbolChar(state, kUpper, options);
            return mode;
        case 'U':
            if (mode == kMixed) PutCode(state, mode, 29);
            else if (mode == kPunct) PutCode(state, mode, 31);
            else if (mode == kDigit) PutCode(state, mode, 14);
            else if (mode != kBinary) return mode;
            return kUpper;
        case 'L':
            if (mode == kUpper || mode == kMixed) PutCode(state, mode, 28);
            else if (mode != kBinary) return mode;
            return kLower;
        case 'M':
            if (mode == kUpper || mode == kLower) PutCode(state, mode, 29);
            else if (mode != kBinary) return mode;
            return kMixed;
        case 'P':
            if (mode != kMixed) return mode;
            PutCode(state, mode, 30);
            return kPunct;
        case 'D':
            if (mode != kUpper && mode != kLower) return mode;
            PutCode(state, mode, 30);
            return kDigit;
        case 'B':
            if (mode != kUpper && mode != kLower && mode != kMixed) return mode;
            PutCode(state, mode, kBinaryShift);
            return kBinary;
        default:
            return mode;
    }
}

}  // namespace

/*
 * EncodeMessage
 *   Replays state.pattern from the state's message position (after the header) into codewords of the
 *   state's field, starting in Upper mode; a structured-append symbol first gets Mixed latch, Upper
 *   latch. The last codeword is padded with 1 bits. Sets count to the data codewords and check words
 *   to capacity (codewords) less count; the caller judges a result below 2.
 */
void EncodeMessage(EncoderState& state, const SymbolOptions& options) {
    state.headerPosition = 0;
    state.count = 0;
    state.word = 1;
    if (state.listing != 0) std::printf("MESSAGE ENCODING:");
    if (options.symbolCount > 1) {
        PutBits(state, 5, 29);
        PutBits(state, 5, 29);
    }
    int32_t mode = kUpper;
    for (const char* p = state.pattern; *p != '\0';) {
        if (*p >= '0' && *p <= '9') {
            int32_t n = 0;
            while (*p >= '0' && *p <= '9') {
                if (n < 100000) n = n * 10 + (*p - '0');
                ++p;
            }
            if (mode == kBinary) {
                PutBinaryRun(state, options, n);
            } else {
                for (int32_t coded = 0; coded < n;) coded += 1 + EncodeSymbolChar(state, mode, options);
            }
            continue;
        }
        mode = ApplyLetter(state, options, mode, *p);
        ++p;
    }
    while (state.word != 1) PutBits(state, 1, 1);
    if (state.listing != 0) std::printf("\n");
    state.checkWords = state.capacity - state.count;
}

}  // namespace Tarsido
