// The quicksort that the integer, score and quad sorts share: an explicit stack of 30 ranges, the
// last key of a range as its pivot, the smaller part sorted first. Internal to the sorts.
#pragma once

#include <cstdint>

namespace Velmora::Ocr::SortCore {

inline constexpr int32_t kStackRanges = 30;

// Where the sort tests for a nearly full stack: after popping a range (29 or more still held)
// or after pushing its two parts (29 or more held).
enum class StopTest { AfterPop, AfterPush };

/*
 * Partition: partitions keys[lower..upper] about the pivot keys[upper] and answers the pivot's
 * place. i scans up while its key is below the pivot, j scans down while the pivot is below its
 * key; as soon as j <= i entries i and upper are exchanged and i is answered, otherwise i and j
 * are exchanged and both scans move on (so equal keys cannot be exchanged for ever).
 * swapEntries(a, b) exchanges the keys at a and b and whatever travels with them.
 */
template <class SwapEntries>
int32_t Partition(const int32_t* keys, int32_t lower, int32_t upper, SwapEntries&& swapEntries)
{
    const int32_t pivot = keys[upper];
    int32_t i = lower - 1;
    int32_t j = upper;
    for (;;) {
        do
            ++i;
        while (keys[i] < pivot);
        do {
            --j;
            if (j <= i) {
                swapEntries(i, upper);
                return i;
            }
        } while (pivot < keys[j]);
        swapEntries(i, j);
    }
}

/*
 * Sort: sorts keys[0..n-1] ascending with Partition; of the two parts the larger is pushed first
 * so that the smaller is sorted next. Ends early, leaving the rest unsorted, when the stack test
 * finds 29 or more ranges held.
 */
template <class SwapEntries>
void Sort(const int32_t* keys, int32_t n, StopTest stop, SwapEntries&& swapEntries)
{
    if (keys == nullptr || n < 2)
        return;
    struct Range {
        int32_t lower;
        int32_t upper;
    };
    Range stack[kStackRanges];
    int32_t top = 0;
    stack[top++] = {0, n - 1};
    while (top > 0) {
        const Range r = stack[--top];
        if (r.lower >= r.upper)
            continue;
        if (stop == StopTest::AfterPop && top >= kStackRanges - 1)
            return;
        const int32_t p = Partition(keys, r.lower, r.upper, swapEntries);
        const Range left{r.lower, p - 1};
        const Range right{p + 1, r.upper};
        if (p - r.lower < r.upper - p) {
            stack[top++] = right;
            stack[top++] = left;
        } else {
            stack[top++] = left;
            stack[top++] = right;
        }
        if (stop == StopTest::AfterPush && top >= kStackRanges - 1)
            return;
    }
}

}  // namespace Velmora::Ocr::SortCore
