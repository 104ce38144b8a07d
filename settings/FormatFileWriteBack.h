// Writing a format set back to the format file it was read from.
#pragma once

#include <cstdint>

#include "base/OcrFileList.h"
#include "text/OcrFormatSet.h"

namespace Velmora::Menu {

int32_t WriteBackFormatFile(const Ocr::OcrFormatSet& set, const Ocr::OcrFileList& list);

} // namespace Velmora::Menu
