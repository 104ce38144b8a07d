// The last step of every ranking: keys sorted ascending with their payload are turned round, so
// that both run from the best down; equal keys come out in the reverse of the order the sort left.
#pragma once

#include <cstdint>
#include <utility>

namespace Velmora::Ocr {

template <class Payload>
void ReverseRanking(int32_t* keys, Payload* payload, int32_t n)
{
    for (int32_t k = 0; k < n / 2; ++k) {
        std::swap(keys[k], keys[n - 1 - k]);
        std::swap(payload[k], payload[n - 1 - k]);
    }
}

}  // namespace Velmora::Ocr
