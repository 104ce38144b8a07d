#include "chars/QuickSortInts.h"

#include "chars/QuickSortCore.h"

namespace Velmora::Ocr {

/*
 * QuickSortInts: sorts values[0..n-1] ascending in place. Iterative quicksort with an explicit
 * stack of 30 ranges; the pivot of a range is its last value, and of the two parts the larger is
 * pushed first so that the smaller is sorted next, which keeps the stack no deeper than log2(n).
 * Should the stack ever reach 29 ranges the sort stops there, leaving those ranges unsorted.
 */
void QuickSortInts(int32_t* values, int32_t n)
{
    SortCore::Sort(values, n, SortCore::StopTest::AfterPush, [values](int32_t a, int32_t b) {
        const int32_t t = values[a];
        values[a] = values[b];
        values[b] = t;
    });
}

}  // namespace Velmora::Ocr
