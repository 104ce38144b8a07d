// Writing a format set back to the format file it was read from.
#pragma once

#include <cstdint>

#include "engine/OcrFileList.h"
#include "engine/OcrFormatSet.h"

namespace Velmora::Menu {

int32_t WriteBackFormatFile(const Ocr::OcrFormatSet& set, const Ocr::OcrFileList& list);

} // namespace Velmora::Menu
