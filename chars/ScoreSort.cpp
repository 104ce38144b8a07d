#include "chars/ScoreSort.h"

#include "chars/QuickSortCore.h"

namespace Velmora::Ocr {

namespace {

template <class Payload>
struct SwapWithPayload {
    int32_t* keys;
    Payload* payload;

    void operator()(int32_t a, int32_t b) const
    {
        const int32_t k = keys[a];
        keys[a] = keys[b];
        keys[b] = k;
        if (payload != nullptr) {
            const Payload p = payload[a];
            payload[a] = payload[b];
            payload[b] = p;
        }
    }
};

}  // namespace

/*
 * QuickSortScores: sorts keys[0..n-1] ascending, exchanging the byte payload (may be null) with
 * them. Not stable. Nothing happens for n < 2 or null keys.
 */
void QuickSortScores(int32_t* keys, uint8_t* payload, int32_t n)
{
    SortCore::Sort(keys, n, SortCore::StopTest::AfterPop, SwapWithPayload<uint8_t>{keys, payload});
}

/*
 * QuickSortWithPayload: as QuickSortScores with a 32-bit payload (may be null).
 */
void QuickSortWithPayload(int32_t* keys, int32_t* payload, int32_t n)
{
    SortCore::Sort(keys, n, SortCore::StopTest::AfterPop, SwapWithPayload<int32_t>{keys, payload});
}

/*
 * PartitionWithPayload: partitions keys[lower..upper] (lower <= upper) about the pivot
 * keys[upper], moving the payload (may be null) along, and answers the pivot's final place.
 */
int32_t PartitionWithPayload(int32_t* keys, int32_t* payload, int32_t lower, int32_t upper)
{
    return SortCore::Partition(keys, lower, upper, SwapWithPayload<int32_t>{keys, payload});
}

/*
 * InsertionSortWithPayload: stable ascending sort of keys[0..n-1]; each element moves down by
 * exchanges with its left neighbour while that one is strictly greater, the payload (may be
 * null) exchanged at the same places. Counts below 2 change nothing.
 */
void InsertionSortWithPayload(int32_t* keys, int32_t n, int32_t* payload)
{
    if (keys == nullptr)
        return;
    const SwapWithPayload<int32_t> swap{keys, payload};
    for (int32_t k = 1; k < n; ++k)
        for (int32_t j = k; j > 0 && keys[j - 1] > keys[j]; --j)
            swap(j - 1, j);
}

}  // namespace Velmora::Ocr
