// What a decoder answered, for tests: its text and how far its last read came.
#pragma once

#include <cstdint>
#include <string>

#include "decoders/Decoder.h"

namespace vmrtest {

inline std::string Data(const Velmora::Decoder& d)
{
    return std::string(d.GetData(), static_cast<size_t>(d.GetDataLength()));
}

inline int32_t Status(const Velmora::Ocr::OcrDecoder& d)
{
    int32_t level = -1;
    d.GetStatus(level);
    return level;
}

}  // namespace vmrtest
