#include "recognition/OcrScore.h"

namespace Velmora::Ocr {

/*
 * MatrixThresholdOfLevel: (5 level + 45) / 100 for levels above 0 (0.50 at 1, 0.70 at 5,
 * 0.90 at 9); 0.0 for level 0 and below, so that any positive score passes.
 */
double MatrixThresholdOfLevel(int32_t level)
{
    if (level <= 0)
        return 0.0;
    return (5.0 * level + 45.0) / 100.0;
}

/*
 * FourierThresholdOfLevel: level x 0.01 + 0.9 for levels above 0 (0.91 at 1, 0.95 at 5, 0.99
 * at 9); 0.0 for level 0 and below.
 */
double FourierThresholdOfLevel(int32_t level)
{
    if (level <= 0)
        return 0.0;
    return level * 0.01 + 0.9;
}

}  // namespace Velmora::Ocr
