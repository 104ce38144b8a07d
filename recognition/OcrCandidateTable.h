// The best reference characters of every position of a row, for one reading direction.
#pragma once

#include <cstdint>

#include "chars/CharCode.h"

namespace Velmora::Ocr {

struct OcrCandidateTable {
    static constexpr int32_t kPositions = 50;
    static constexpr int32_t kCandidates = 3;
    static constexpr uint8_t kNoneChosen = 255;

    float score[kPositions][kCandidates] = {};        // similarities (score / 100000), best first
    uint8_t candidate[kPositions][kCandidates] = {};  // record index of each candidate
    uint8_t chosen[kPositions] = {};                  // chosen candidate 0..kept-1, 255 none
    CharCode code[kPositions];                        // code of the chosen candidate
    int32_t kept = 0;                                 // min(3, reference records)
    int32_t positions = 0;                            // characters of the row

    void Clear();
};

}  // namespace Velmora::Ocr
