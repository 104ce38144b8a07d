#include "chars/QuickSortInts.h"

namespace Velmora::Ocr {

namespace {

constexpr int32_t kStackRanges = 30;

struct Range {
    int32_t lo;
    int32_t hi;
};

}  // namespace

/*
 * QuickSortInts: sorts values[0..n-1] ascending in place. Iterative quicksort with an explicit
 * stack of 30 ranges; the pivot of a range is its last value, and of the two parts the larger is
 * pushed first so that the smaller is sorted next, which keeps the stack no deeper than log2(n).
 * Should the stack ever reach 29 ranges the sort stops there, leaving those ranges unsorted.
 */
void QuickSortInts(int32_t* values, int32_t n)
{
    if (values == nullptr || n < 2)
        return;
    Range stack[kStackRanges];
    int32_t top = 0;
    stack[top++] = {0, n - 1};
    while (top > 0) {
        const Range r = stack[--top];
        if (r.lo >= r.hi)
            continue;
        const int32_t pivot = values[r.hi];
        int32_t i = r.lo - 1;
        int32_t j = r.hi;
        for (;;) {
            while (values[++i] < pivot) {
            }
            while (j > i && pivot < values[--j]) {
            }
            if (i >= j)
                break;
            const int32_t t = values[i];
            values[i] = values[j];
            values[j] = t;
        }
        values[r.hi] = values[i];
        values[i] = pivot;
        const Range left{r.lo, i - 1};
        const Range right{i + 1, r.hi};
        const bool leftLarger = left.hi - left.lo > right.hi - right.lo;
        stack[top++] = leftLarger ? left : right;
        stack[top++] = leftLarger ? right : left;
        if (top >= kStackRanges - 1)
            return;
    }
}

}  // namespace Velmora::Ocr
