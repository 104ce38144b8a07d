#include "symbol/ReedSolomon.h"

#include <array>
#include <cstddef>

namespace Tarsido {

namespace {

template <int32_t N, int32_t P>
struct FieldTables {
    std::array<uint16_t, 2 * N> exp{};
    std::array<uint16_t, N> log{};
    constexpr FieldTables() {
        int32_t x = 1;
        for (int32_t i = 0; i < N - 1; ++i) {
            exp[static_cast<size_t>(i)] = static_cast<uint16_t>(x);
            log[static_cast<size_t>(x)] = static_cast<uint16_t>(i);
            x <<= 1;
            if (x >= N) x ^= P;
        }
        for (int32_t i = N - 1; i < 2 * N; ++i) exp[static_cast<size_t>(i)] = exp[static_cast<size_t>(i - (N - 1))];
    }
};

constexpr FieldTables<16, 19> kTables16{};
constexpr FieldTables<64, 67> kTables64{};
constexpr FieldTables<256, 301> kTables256{};
constexpr FieldTables<1024, 1033> kTables1024{};
constexpr FieldTables<4096, 4201> kTables4096{};

constexpr GaloisField kFields[] = {
    {16, 19, kTables16.exp.data(), kTables16.log.data()},
    {64, 67, kTables64.exp.data(), kTables64.log.data()},
    {256, 301, kTables256.exp.data(), kTables256.log.data()},
    {1024, 1033, kTables1024.exp.data(), kTables1024.log.data()},
    {4096, 4201, kTables4096.exp.data(), kTables4096.log.data()},
};

}  // namespace

/*
 * FindGaloisField
 *   The field of the given size with its prime polynomial, or nullptr for any other size.
 */
const GaloisField* FindGaloisField(int32_t size) {
    for (const GaloisField& f : kFields) {
        if (f.size == size) return &f;
    }
    return nullptr;
}

/*
 * GaloisMultiply
 *   The product of two field elements (0 .. size - 1).
 */
int32_t GaloisMultiply(const GaloisField& field, int32_t a, int32_t b) {
    if (a == 0 || b == 0) return 0;
    return field.exp[field.log[a] + field.log[b]];
}

/*
 * ReedSolomonEncode
 *   The checkCount check words of the data words (the first data word is the highest-degree
 *   coefficient) for the generator polynomial with the roots 2^1 .. 2^checkCount, written highest
 *   first into checks. Returns 1, or 0 when the counts do not form a code of the field.
 */
int32_t ReedSolomonEncode(const GaloisField& field, const int32_t* data, int32_t dataCount, int32_t checkCount,
                          int32_t* checks) {
    if (checkCount < 1 || dataCount < 0 || checkCount > kCodewordCapacity ||
        dataCount + checkCount > field.size - 1) {
        return 0;
    }
    // Generator polynomial, highest coefficient first (monic): g[0] = 1, g[1..k].
    std::array<uint16_t, kCodewordCapacity + 1> g;  // entries 0..checkCount are set before use
    g[0] = 1;
    for (int32_t i = 1; i <= checkCount; ++i) {
        const int32_t root = field.exp[i];
        g[static_cast<size_t>(i)] = static_cast<uint16_t>(GaloisMultiply(field, root, g[static_cast<size_t>(i - 1)]));
        for (int32_t j = i - 1; j >= 1; --j) {
            const int32_t below = g[static_cast<size_t>(j - 1)];
            if (below != 0) g[static_cast<size_t>(j)] ^= field.exp[field.log[below] + i];
        }
    }
    // The division as a shift register of k words kept in a ring, so that a step moves no word:
    // the register's first word sits at `start`. Coefficients as logarithms; a zero coefficient
    // (which contributes nothing) points past the end of the doubled table's products.
    constexpr uint16_t kZeroLog = 0xFFFF;
    std::array<uint16_t, kCodewordCapacity> glog;
    for (int32_t j = 0; j < checkCount; ++j) {
        const int32_t c = g[static_cast<size_t>(j + 1)];
        glog[static_cast<size_t>(j)] = c == 0 ? kZeroLog : field.log[c];
    }
    bool zeroCoefficient = false;
    for (int32_t j = 0; j < checkCount; ++j) zeroCoefficient |= glog[static_cast<size_t>(j)] == kZeroLog;
    std::array<uint16_t, kCodewordCapacity> ring{};
    const size_t k = static_cast<size_t>(checkCount);
    size_t start = 0;
    const int32_t mask = field.size - 1;
    for (int32_t d = 0; d < dataCount; ++d) {
        const int32_t factor = (data[d] & mask) ^ ring[start];
        ring[start] = 0;
        start = start + 1 == k ? 0 : start + 1;
        if (factor == 0) continue;
        const uint16_t* product = field.exp + field.log[factor];  // product[log c] = factor x c
        const size_t tail = k - start;  // register words from start to the ring's end
        if (!zeroCoefficient) {
            uint16_t* upper = ring.data() + start;
            for (size_t j = 0; j < tail; ++j) upper[j] = static_cast<uint16_t>(upper[j] ^ product[glog[j]]);
            for (size_t j = tail; j < k; ++j) ring[j - tail] = static_cast<uint16_t>(ring[j - tail] ^ product[glog[j]]);
        } else {
            for (size_t j = 0; j < k; ++j) {
                if (glog[j] == kZeroLog) continue;
                uint16_t& word = ring[j < tail ? start + j : j - tail];
                word = static_cast<uint16_t>(word ^ product[glog[j]]);
            }
        }
    }
    for (size_t j = 0; j < k; ++j) checks[j] = ring[start + j < k ? start + j : start + j - k];
    return 1;
}

/*
 * ComputeCheckWords
 *   Appends state.checkWords check codewords after the state.count data codewords, over the field
 *   named by state.fieldSize. Returns 1, or 0 when the field or the counts are not usable.
 */
int32_t ComputeCheckWords(EncoderState& state) {
    const GaloisField* field = FindGaloisField(state.fieldSize);
    if (field == nullptr || state.count < 0 || state.checkWords < 1 ||
        static_cast<int64_t>(state.count) + state.checkWords > kCodewordCapacity) {
        return 0;
    }
    return ReedSolomonEncode(*field, state.codewords, state.count, state.checkWords, state.codewords + state.count);
}

}  // namespace Tarsido
