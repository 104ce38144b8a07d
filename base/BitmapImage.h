// BMP image files: reading 8, 24 and 32-bit files (or a BMP file image in memory) into 8-bit
// grey, and writing a grey image back as an 8-bit BMP file.
#pragma once

#include <cstdint>
#include <vector>

namespace Velmora {

// The largest pixel store a read may make (one byte per pixel): 256 MiB, e.g. 16384 x 16384.
// A larger image fails like one whose store cannot be allocated.
inline constexpr int64_t kMaxBitmapPixels = int64_t{16384} * 16384;

// Longest path, in characters, that the reader and the writer accept is one below this.
inline constexpr int32_t kMaxBitmapPath = 256;
// The largest gap SaveBitmapFile keeps between the palette and the rows (writers align rows to a
// few hundred bytes at most); a larger stored offset is not taken over.
inline constexpr uint32_t kMaxBitmapRowGap = 4096;

struct BitmapImage {
    std::vector<uint8_t> pixels;  // width x height grey values, top row first, stride = width

    // The headers as read; the writer writes them back.
    uint16_t bfType = 0;
    uint32_t bfSize = 0;
    uint16_t bfReserved1 = 0;
    uint16_t bfReserved2 = 0;
    uint32_t bfOffBits = 0;
    uint32_t biSize = 0;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 0;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    uint32_t biXPelsPerMeter = 0;
    uint32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

// A BMP file image in memory and the read position in it.
struct ByteStream {
    const uint8_t* data = nullptr;
    int64_t count = 0;
    int64_t position = 0;

    int32_t ReadByte();
    int32_t ReadField(void* field, int32_t size);
};

bool HasBitmapExtension(const char* path);
int32_t LoadBitmapFile(BitmapImage& image, const char* path);
int32_t DecodeBitmap(BitmapImage& image, ByteStream& stream);
int32_t SaveBitmapFile(const BitmapImage& image, const char* path);

}  // namespace Velmora
