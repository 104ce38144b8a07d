// Fuzzes the BMP reader on BMP file images, from memory and through a file, and the writer on
// what it read: both roads give the same image, and what is saved reads back as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/BitmapImage.h"

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        char name[] = "/tmp/vmr-fuzz-bmp.XXXXXX";
        const char* made = mkdtemp(name);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return folder;
}

bool WriteAll(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Valid images of more than 4 M pixels only slow the search down; those over the reader's
    // limit are refused before any allocation, so they stay in.
    if (size >= 26) {
        auto le32 = [&](size_t at) {
            return static_cast<int32_t>(uint32_t{data[at]} | uint32_t{data[at + 1]} << 8 |
                                        uint32_t{data[at + 2]} << 16 | uint32_t{data[at + 3]} << 24);
        };
        const int64_t w = le32(18), h = le32(22);
        if (w > 0 && h > 0 && w * h > (int64_t{1} << 22) && w * h <= Velmora::kMaxBitmapPixels) return 0;
    }
    Velmora::ByteStream stream{data, static_cast<int64_t>(size), 0};
    Velmora::BitmapImage image;
    const int32_t fromMemory = Velmora::DecodeBitmap(image, stream);

    const std::string input = Folder() + "/input.bmp";
    if (!WriteAll(input, data, size)) __builtin_trap();
    Velmora::BitmapImage loaded;
    const int32_t fromFile = Velmora::LoadBitmapFile(loaded, input.c_str());
    if (fromFile != fromMemory) __builtin_trap();
    if (fromMemory != 0) return 0;
    if (static_cast<int64_t>(image.pixels.size()) != int64_t{image.biWidth} * image.biHeight) __builtin_trap();
    if (loaded.pixels != image.pixels) __builtin_trap();

    const std::string saved = Folder() + "/saved.bmp";
    if (Velmora::SaveBitmapFile(image, saved.c_str()) != 0) __builtin_trap();
    Velmora::BitmapImage back;
    if (Velmora::LoadBitmapFile(back, saved.c_str()) != 0 || back.pixels != image.pixels) __builtin_trap();
    return 0;
}
