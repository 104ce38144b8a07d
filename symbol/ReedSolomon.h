// Galois fields of the symbol's codewords and mode message, and the Reed-Solomon check words.
#pragma once

#include <cstdint>

#include "symbol/EncoderState.h"

namespace Tarsido {

struct GaloisField {
    int32_t size;        // 16, 64, 256, 1024 or 4096
    int32_t polynomial;  // the prime polynomial, 19, 67, 301, 1033 or 4201
    const uint16_t* exp; // 2^i for i in 0 .. 2 (size - 1), generator element 2
    const uint16_t* log;
};

const GaloisField* FindGaloisField(int32_t size);
int32_t GaloisMultiply(const GaloisField& field, int32_t a, int32_t b);
int32_t ReedSolomonEncode(const GaloisField& field, const int32_t* data, int32_t dataCount, int32_t checkCount,
                          int32_t* checks);
int32_t ComputeCheckWords(EncoderState& state);

}  // namespace Tarsido
