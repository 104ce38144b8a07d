#include "base/BitmapImage.h"

#include <cstring>
#include <new>

#include "base/BoundedText.h"
#include "platform/File.h"

namespace Velmora {

namespace {

constexpr int32_t kFileHeaderSize = 14;
constexpr int32_t kInfoHeaderSize = 40;
constexpr int32_t kChunkPixels = 4096;

// Reads from an open file: positioning past the end is allowed and reads there find nothing.
class FileSource {
public:
    explicit FileSource(Platform::File& file) : file_(file) {}
    void Position(int64_t offset) { file_.Seek(offset); }
    int64_t Read(uint8_t* destination, int64_t count) { return file_.Read(destination, count); }

private:
    Platform::File& file_;
};

// Reads from memory: an offset outside the data moves the position to the end, so that rows the
// data does not reach read as white, exactly as from a file. (Keeping the old position would read
// the palette or other rows as pixels.)
class MemorySource {
public:
    explicit MemorySource(ByteStream& stream) : stream_(stream) {}
    void Position(int64_t offset) {
        stream_.position = offset >= 0 && offset < stream_.count ? offset : stream_.count;
    }
    int64_t Read(uint8_t* destination, int64_t count) {
        int64_t left = stream_.count - stream_.position;
        int64_t n = count < left ? count : left;
        if (n <= 0) return 0;
        std::memcpy(destination, stream_.data + stream_.position, static_cast<size_t>(n));
        stream_.position += n;
        return n;
    }

private:
    ByteStream& stream_;
};

// Reads a little-endian field of 2 or 4 bytes; false, leaving the field, when fewer remain.
template <typename Source, typename Field>
bool ReadLe(Source& source, Field& field) {
    constexpr int32_t size = sizeof(Field);
    uint8_t b[size];
    if (source.Read(b, size) != size) return false;
    uint32_t value = 0;
    for (int32_t i = size - 1; i >= 0; --i) value = (value << 8) | b[i];
    field = static_cast<Field>(value);
    return true;
}

// The file and info headers, field by field; the signature is checked as soon as it is read.
template <typename Source>
bool ReadHeaders(Source& s, BitmapImage& im) {
    if (!ReadLe(s, im.bfType) || im.bfType != 0x4D42) return false;  // "BM"
    return ReadLe(s, im.bfSize) && ReadLe(s, im.bfReserved1) && ReadLe(s, im.bfReserved2) &&
           ReadLe(s, im.bfOffBits) && ReadLe(s, im.biSize) && ReadLe(s, im.biWidth) &&
           ReadLe(s, im.biHeight) && ReadLe(s, im.biPlanes) && ReadLe(s, im.biBitCount) &&
           ReadLe(s, im.biCompression) && ReadLe(s, im.biSizeImage) && ReadLe(s, im.biXPelsPerMeter) &&
           ReadLe(s, im.biYPelsPerMeter) && ReadLe(s, im.biClrUsed) && ReadLe(s, im.biClrImportant);
}

// Bytes of one file row: bit count x width / 8, rounded up to a multiple of 4.
int64_t FileRowSize(int32_t bitCount, int32_t width) {
    int64_t s = int64_t{bitCount} * width / 8;
    if (s % 4 != 0) s += 4 - s % 4;
    return s;
}

template <typename Source>
int32_t ReadBitmap(BitmapImage& image, Source& source) {
    if (!ReadHeaders(source, image)) return 1;
    int32_t bits = image.biBitCount;
    if (bits != 8 && bits != 24 && bits != 32) return 1;
    int32_t w = image.biWidth;
    int32_t h = image.biHeight;
    if (w < 1 || h < 1) return 1;
    int64_t pixelCount = int64_t{w} * h;
    if (pixelCount > kMaxBitmapPixels) return 1;

    std::vector<uint8_t> store;
    try {
        store.resize(static_cast<size_t>(pixelCount));
    } catch (...) {
        return 1;
    }
    const int32_t b = bits / 8;
    const int64_t rowSize = FileRowSize(bits, w);
    uint8_t chunk[kChunkPixels * 4];
    for (int32_t r = 0; r < h; ++r) {
        source.Position(int64_t{image.bfOffBits} + int64_t{h - 1 - r} * rowSize);
        uint8_t* out = store.data() + int64_t{r} * w;
        for (int32_t x0 = 0; x0 < w; x0 += kChunkPixels) {
            int32_t n = w - x0 < kChunkPixels ? w - x0 : kChunkPixels;
            int64_t got = source.Read(chunk, int64_t{n} * b);
            for (int32_t i = 0; i < n; ++i) {
                // A byte past the end of the data counts as -1: a pixel wholly past it reads 255.
                int32_t sum = 0;
                for (int32_t k = 0; k < b; ++k) {
                    int64_t at = int64_t{i} * b + k;
                    sum += at < got ? chunk[at] : -1;
                }
                out[x0 + i] = static_cast<uint8_t>(sum / b);
            }
        }
    }
    image.pixels.swap(store);
    return 0;
}

void Put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

}  // namespace

/*
 * ByteStream::ReadByte: the byte at the position, advancing it; -1 once the position has
 * reached the count.
 */
int32_t ByteStream::ReadByte() {
    if (data == nullptr || position < 0 || position >= count) return -1;
    return data[position++];
}

/*
 * ByteStream::ReadField (field, size): copies the next size bytes into the field and advances;
 * returns 1 and reads nothing when fewer remain.
 */
int32_t ByteStream::ReadField(void* field, int32_t size) {
    if (field == nullptr || size < 0 || data == nullptr || position < 0 || count - position < size) return 1;
    std::memcpy(field, data + position, static_cast<size_t>(size));
    position += size;
    return 0;
}

/*
 * HasBitmapExtension (path): true when the path is longer than four characters and ends in
 * exactly ".bmp" or exactly ".BMP"; false for a null path.
 */
bool HasBitmapExtension(const char* path) {
    int32_t n = TextLength(path);
    if (n <= 4) return false;
    const char* tail = path + n - 4;
    return std::strcmp(tail, ".bmp") == 0 || std::strcmp(tail, ".BMP") == 0;
}

/*
 * DecodeBitmap (image, stream): reads a BMP file image from memory into the image: the headers
 * field by field, then every row (bottom row first in the data) reduced to one grey byte per
 * pixel: 8-bit values as they stand (the palette is not consulted), 24 and 32-bit pixels as the
 * truncated mean of all their bytes. Data that ends early reads as 255; the compression field is
 * not examined. Returns 1 when a header read is short, the signature is not "BM", the bit count
 * is not 8, 24 or 32, the width or height is below 1, or the store of width x height bytes
 * exceeds kMaxBitmapPixels or cannot be allocated. Header fields keep what was read; the pixel
 * store is replaced only by a successful read.
 */
int32_t DecodeBitmap(BitmapImage& image, ByteStream& stream) {
    MemorySource source(stream);
    return ReadBitmap(image, source);
}

/*
 * LoadBitmapFile (image, path): DecodeBitmap from the file at the path, which must end in ".bmp"
 * or ".BMP" and be shorter than kMaxBitmapPath characters. Returns 1 also when the file cannot
 * be opened. Positions beyond the file's end read as 255. The file is closed on every path.
 */
int32_t LoadBitmapFile(BitmapImage& image, const char* path) {
    if (!HasBitmapExtension(path) || TextLength(path) >= kMaxBitmapPath) return 1;
    Platform::File file(path, Platform::File::Mode::Read);
    if (!file.IsOpen()) return 1;
    FileSource source(file);
    return ReadBitmap(image, source);
}

/*
 * SaveBitmapFile (image, path): writes the image as a BMP file: the headers as the image holds
 * them, a grey palette whose entry i is four bytes equal to i, and at bfOffBits the rows, the
 * bottom row first, each padded with zero bytes to a multiple of 4. The palette has biClrUsed
 * entries (256 when 0), at most 256. Rows that would start inside the headers or the palette,
 * or more than kMaxBitmapRowGap bytes after it, start right after it, and bfOffBits says so. An
 * image whose bit count is not 8 is written as an 8-bit file with headers to match. Returns 1
 * when the path is null or has kMaxBitmapPath characters or more, the image does not hold
 * width x height pixels, or the file cannot be created; errors of the individual writes are not
 * checked. The image is never changed.
 */
int32_t SaveBitmapFile(const BitmapImage& image, const char* path) {
    if (path == nullptr || TextLength(path) >= kMaxBitmapPath) return 1;
    const int32_t w = image.biWidth;
    const int32_t h = image.biHeight;
    if (w < 1 || h < 1 || static_cast<int64_t>(image.pixels.size()) != int64_t{w} * h) return 1;
    Platform::File file(path, Platform::File::Mode::Write);
    if (!file.IsOpen()) return 1;

    const int64_t rowSize = FileRowSize(8, w);
    BitmapImage header = image;  // fields only; the pixels are written from the image itself
    header.pixels.clear();
    uint32_t paletteEntries = image.biClrUsed == 0 || image.biClrUsed > 256 ? 256 : image.biClrUsed;
    if (image.biBitCount != 8) {
        header.biBitCount = 8;
        header.biCompression = 0;
        header.biClrUsed = 0;
        paletteEntries = 256;
        header.bfOffBits = static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize + 4 * 256);
        header.biSizeImage = static_cast<uint32_t>(rowSize * h);
        header.bfSize = header.bfOffBits + header.biSizeImage;
    }
    // Rows placed over the headers or the palette would leave a file that cannot be read back; a
    // stored offset far past the palette would write gigabytes of nothing.
    const uint32_t rowsStart = static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize) + 4 * paletteEntries;
    if (header.bfOffBits < rowsStart || header.bfOffBits - rowsStart > kMaxBitmapRowGap) {
        header.bfOffBits = rowsStart;
    }

    uint8_t head[kFileHeaderSize + kInfoHeaderSize];
    Put16(head + 0, header.bfType);
    Put32(head + 2, header.bfSize);
    Put16(head + 6, header.bfReserved1);
    Put16(head + 8, header.bfReserved2);
    Put32(head + 10, header.bfOffBits);
    Put32(head + 14, header.biSize);
    Put32(head + 18, static_cast<uint32_t>(header.biWidth));
    Put32(head + 22, static_cast<uint32_t>(header.biHeight));
    Put16(head + 26, header.biPlanes);
    Put16(head + 28, header.biBitCount);
    Put32(head + 30, header.biCompression);
    Put32(head + 34, header.biSizeImage);
    Put32(head + 38, header.biXPelsPerMeter);
    Put32(head + 42, header.biYPelsPerMeter);
    Put32(head + 46, header.biClrUsed);
    Put32(head + 50, header.biClrImportant);
    file.Write(head, sizeof head);

    uint8_t palette[4 * 256];
    for (uint32_t i = 0; i < 256; ++i) std::memset(palette + 4 * i, static_cast<int>(i), 4);
    file.Seek(kFileHeaderSize + kInfoHeaderSize);
    file.Write(palette, 4 * int64_t{paletteEntries});

    const uint8_t zeros[3] = {0, 0, 0};
    file.Seek(header.bfOffBits);
    for (int32_t r = h - 1; r >= 0; --r) {
        file.Write(image.pixels.data() + int64_t{r} * w, w);
        file.Write(zeros, rowSize - w);
    }
    return 0;
}

}  // namespace Velmora
