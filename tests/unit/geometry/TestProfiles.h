// Profiles written and read as lists of samples.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/Profile.h"

namespace vmrtest {

// Each sample is narrowed to a byte, so 300 would be stored as 44. The list must not be longer
// than Profile's sample storage.
inline Velmora::Ocr::Profile MakeProfile(const std::vector<int32_t>& samples, int32_t tag = 7)
{
    Velmora::Ocr::Profile p;
    p.tag = tag;
    p.count = static_cast<int32_t>(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        p.sample[i] = static_cast<uint8_t>(samples[i]);
    return p;
}

// A negative count reads as an empty list.
inline std::vector<int32_t> Samples(const Velmora::Ocr::Profile& p)
{
    return std::vector<int32_t>(p.sample, p.sample + (p.count > 0 ? p.count : 0));
}

}  // namespace vmrtest
