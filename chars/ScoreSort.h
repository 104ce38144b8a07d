// Sorting 32-bit keys with a payload that travels with them: the shared quicksort (byte or 32-bit
// payload, the payload may be null) and the stable insertion sort. Ranking callers sort
// ascending and then reverse both arrays, so the order the quicksort leaves to equal keys is part
// of every ranking built on it.
#pragma once

#include <cstdint>

namespace Velmora::Ocr {

void QuickSortScores(int32_t* keys, uint8_t* payload, int32_t n);
void QuickSortWithPayload(int32_t* keys, int32_t* payload, int32_t n);
// The partition step of QuickSortWithPayload over keys[lower..upper]; answers the pivot's place.
int32_t PartitionWithPayload(int32_t* keys, int32_t* payload, int32_t lower, int32_t upper);

// Stable ascending insertion sort: an element moves down while its left neighbour is strictly
// greater, its payload entry (when a payload is given) moving along.
void InsertionSortWithPayload(int32_t* keys, int32_t n, int32_t* payload);

// The same sort under the name the finders' date code uses.
inline void SortWithPayload(int32_t* keys, int32_t n, int32_t* payload)
{
    InsertionSortWithPayload(keys, n, payload);
}

}  // namespace Velmora::Ocr
