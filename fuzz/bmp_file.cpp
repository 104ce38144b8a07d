// Fuzzes the BMP reader on BMP file images in memory, and the writer on what it read.
#include <cstddef>
#include <cstdint>

#include "base/BitmapImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Images whose headers ask for more than 4 M pixels are valid but only slow the search down.
    if (size >= 26) {
        auto le32 = [&](size_t at) {
            return static_cast<int32_t>(uint32_t{data[at]} | uint32_t{data[at + 1]} << 8 |
                                        uint32_t{data[at + 2]} << 16 | uint32_t{data[at + 3]} << 24);
        };
        int64_t w = le32(18), h = le32(22);
        if (w > 0 && h > 0 && w * h > (int64_t{1} << 22)) return 0;
    }
    Velmora::ByteStream stream{data, static_cast<int64_t>(size), 0};
    Velmora::BitmapImage image;
    if (Velmora::DecodeBitmap(image, stream) != 0) return 0;
    if (static_cast<int64_t>(image.pixels.size()) != int64_t{image.biWidth} * image.biHeight) __builtin_trap();
    Velmora::SaveBitmapFile(image, "/dev/null");
    return 0;
}
