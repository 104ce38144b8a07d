// The font list: a small XML file in the initialisation folder that names the font files a font
// engine loads, in load order.
#pragma once

#include <cstdint>

namespace Velmora::Ocr {

inline constexpr int32_t kMaxFontFiles = 5;
inline constexpr int32_t kFontFileNameSize = 100;  // a name is shorter than this

int32_t ReadFontFileList(const char* folder, const char* listName, char names[kMaxFontFiles][kFontFileNameSize]);

}  // namespace Velmora::Ocr
