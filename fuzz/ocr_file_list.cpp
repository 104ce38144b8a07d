// Fuzzes the OCR list file reader: the file is written to a scratch file and read back by name.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "base/OcrFileList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string name = "fuzz_ocr_files_" + std::to_string(getpid()) + ".txt";
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    Velmora::Ocr::OcrFileList list;
    if (list.Read("", name.c_str()) == 0) {
        // Every field must be a terminated text of at most 255 characters.
        for (const char* field : {list.folder, list.fontFile, list.fontTag, list.formatFile, list.formatTag,
                                  list.rowsFormatFile, list.rowsFormatTag}) {
            if (std::memchr(field, '\0', Velmora::Ocr::OcrFileList::kFieldSize) == nullptr) __builtin_trap();
        }
    }
    std::remove(name.c_str());
    return 0;
}
