// The work record of one symbol run, shared by the message encoder, the sizing and the drawing.
#pragma once

#include <cstdint>

namespace Tarsido {

constexpr int32_t kPatternLimit = 2044;      // longest pattern text a search may build
constexpr int32_t kCodewordCapacity = 1664;  // codewords of the largest symbol (32 layers, 12 bits)
constexpr int32_t kHeaderCapacity = 52;

struct EncoderState {
    // Best pattern of the last search; room for the longest text, a final count and the NUL.
    char pattern[kPatternLimit + 8] = {};
    int32_t fullRange = 0;
    int32_t centreRow = 0;
    int32_t centreColumn = 0;
    int32_t layers = 0;            // 0 for a rune
    int32_t capacity = 0;          // in bits after sizing, in codewords while encoding
    int32_t count = 0;             // search: bits; encoding: completed codewords
    int32_t checkWords = 0;
    int32_t fieldSize = 64;        // 64, 256, 1024 or 4096
    int32_t primePolynomial = 67;  // 67, 301, 1033 or 4201
    int32_t codewords[kCodewordCapacity] = {};
    int32_t messagePosition = 0;
    char header[kHeaderCapacity] = {};
    int32_t headerPosition = 0;
    int32_t symbolBudget = 0;      // bits per symbol of a structured-append sequence
    int32_t listing = 0;
    int32_t word = 1;              // the codeword being filled, behind its leading marker bit
};

}  // namespace Tarsido
