// The library's product name and version numbers, as the name and version exports and the
// answer header give them.
#pragma once

namespace Velmora::Ocr {

inline constexpr char kProductName[] = "Tavisk Decoder OCR";
inline constexpr char kVersionMajor[] = "1";
inline constexpr char kVersionMinor[] = "20";
inline constexpr char kVersionRevision[] = "20";

}  // namespace Velmora::Ocr
