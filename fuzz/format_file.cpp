// Fuzzes the format-file reader with arbitrary file contents; what it reads must write back and
// read again to the same formats.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "text/OcrFormatSet.h"

using Velmora::Ocr::OcrFormatSet;

namespace {

// Removes the work folder when the fuzzer exits.
struct WorkFolder
{
    std::string path;
    ~WorkFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A folder of this process's own, away from the corpus folder the fuzzer watches.
    static const std::string folder = [] {
        std::error_code error;
        auto dir = std::filesystem::temp_directory_path(error) / ("vmr-format-file-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir, error);
        return dir.string();
    }();
    static const WorkFolder cleanup{folder};
    static const std::string in = folder + "/in.xml";
    static const char kIn[] = "in.xml";
    static const char kOut[] = "out.xml";
    std::FILE* f = std::fopen(in.c_str(), "wb");
    if (!f)
        return 0;
    if (size > 0 && std::fwrite(data, 1, size, f) != size) {
        std::fclose(f);
        return 0;
    }
    std::fclose(f);

    OcrFormatSet set;
    if (set.LoadXml(folder.c_str(), kIn) != 0)
        return 0;
    if (set.SaveXml(folder.c_str(), kOut, "Formats") != 0)
        return 0;
    OcrFormatSet back;
    if (back.LoadXml(folder.c_str(), kOut) != 0 || back.count != set.count || std::strcmp(back.title, set.title) != 0)
        std::abort();
    for (int32_t k = 0; k < set.count; ++k)
        if (std::strcmp(back.formats[k].source, set.formats[k].source) != 0)
            std::abort();
    return 0;
}
