// The score scale of the recognisers and the acceptance thresholds of the threshold levels.
#pragma once

#include <cstdint>

namespace Velmora::Ocr {

// A similarity of 1.0 is the integer score 100000 in every feature and character set.
inline constexpr double kScoreScale = 100000.0;
inline constexpr int32_t kScoreScaleInt = 100000;

// Threshold levels in use run 0..9 (5 by default); higher levels follow the same formulas.
inline constexpr uint8_t kDefaultThresholdLevel = 5;
inline constexpr uint8_t kMaxThresholdLevel = 9;

double MatrixThresholdOfLevel(int32_t level);
double FourierThresholdOfLevel(int32_t level);

}  // namespace Velmora::Ocr
