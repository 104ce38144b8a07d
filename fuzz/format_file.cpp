// Fuzzes the format-file reader with arbitrary file contents; what it reads must write back and
// read again to the same formats.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/OcrFormatSet.h"

using Velmora::Ocr::OcrFormatSet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char kIn[] = "fuzz_format_file_in.xml";
    static const char kOut[] = "fuzz_format_file_out.xml";
    std::FILE* f = std::fopen(kIn, "wb");
    if (!f)
        return 0;
    if (size > 0 && std::fwrite(data, 1, size, f) != size) {
        std::fclose(f);
        return 0;
    }
    std::fclose(f);

    OcrFormatSet set;
    if (set.LoadXml("", kIn) != 0)
        return 0;
    if (set.SaveXml("", kOut, "Formats") != 0)
        return 0;
    OcrFormatSet back;
    if (back.LoadXml("", kOut) != 0 || back.count != set.count || std::strcmp(back.title, set.title) != 0)
        std::abort();
    for (int32_t k = 0; k < set.count; ++k)
        if (std::strcmp(back.formats[k].source, set.formats[k].source) != 0)
            std::abort();
    return 0;
}
