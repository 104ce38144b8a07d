#include "recognition/OcrCandidateTable.h"

namespace Velmora::Ocr {

/*
 * OcrCandidateTable::Clear: kept and positions 0; every position's chosen index 0 and its code
 * empty. Scores and candidate indexes are left as they are.
 */
void OcrCandidateTable::Clear()
{
    kept = 0;
    positions = 0;
    for (int32_t p = 0; p < kPositions; ++p) {
        chosen[p] = 0;
        code[p] = CharCode{};
    }
}

}  // namespace Velmora::Ocr
