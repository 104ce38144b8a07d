// Integer sine of whole degrees, scaled so that 1.0 = 32768.
#pragma once

#include <cstdint>

#include "geometry/GeometryWork.h"

namespace Velmora::Ocr {

// sin(angle degrees) * 32768 for any whole angle: |angle| is reduced modulo 360 and folded into
// the first quadrant; a negative angle gives the negated value.
constexpr int32_t SinDegrees(int32_t angle)
{
    const int64_t a = angle;
    const int32_t r = static_cast<int32_t>((a < 0 ? -a : a) % 360);
    int32_t s;
    if (r <= 90)
        s = kSineTable[r];
    else if (r <= 180)
        s = kSineTable[180 - r];
    else if (r <= 270)
        s = -kSineTable[r - 180];
    else
        s = -kSineTable[360 - r];
    return angle < 0 ? -s : s;
}

// cos(angle degrees) * 32768, taken as SinDegrees(90 - |angle|).
constexpr int32_t CosDegrees(int32_t angle)
{
    const int64_t a = angle;
    const int64_t m = a < 0 ? -a : a;
    // 90 - |angle| reduced modulo 360 keeps the value while staying within 32 bits.
    return SinDegrees(static_cast<int32_t>((90 - m) % 360));
}

}  // namespace Velmora::Ocr
