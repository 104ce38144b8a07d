#include "symbol/SymbolRaster.h"

#include <cstdlib>
#include <cstring>

#include "platform/File.h"

namespace Tarsido {

namespace {

void Put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
    Put16(p, v & 0xFFFFu);
    Put16(p + 2, v >> 16);
}

int64_t PixelWidth(const SymbolBitmap& bitmap, int32_t x) { return static_cast<int64_t>(bitmap.width) * x; }
int64_t PixelHeight(const SymbolBitmap& bitmap, int32_t x) { return static_cast<int64_t>(bitmap.height) * x; }
int64_t BitmapRowStride(const SymbolBitmap& bitmap, int32_t x) { return 4 * ((PixelWidth(bitmap, x) + 31) / 32); }
int64_t TiffRowBytes(const SymbolBitmap& bitmap, int32_t x) { return (PixelWidth(bitmap, x) + 7) / 8; }

bool Drawable(const SymbolBitmap& bitmap, int32_t x) {
    return bitmap.bits != nullptr && bitmap.width > 0 && bitmap.height > 0 && x >= 1;
}

bool WriteAll(std::FILE* file, const uint8_t* data, int64_t n) {
    return n == 0 || std::fwrite(data, 1, static_cast<size_t>(n), file) == static_cast<size_t>(n);
}

// A zeroed work buffer released on every path.
class ByteBuffer {
public:
    explicit ByteBuffer(int64_t n)
        : data_(n > 0 && n < (int64_t{1} << 30) ? static_cast<uint8_t*>(std::calloc(static_cast<size_t>(n), 1))
                                                 : nullptr) {}
    ~ByteBuffer() { std::free(data_); }
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;
    uint8_t* get() const { return data_; }

private:
    uint8_t* data_;
};

}  // namespace

/*
 * BitmapFileBytes
 *   Size of the BMP file of the bitmap at X pixels per module: 62 + rows x padded row bytes.
 */
int64_t BitmapFileBytes(const SymbolBitmap& bitmap, int32_t x) {
    return kBitmapHeaderBytes + PixelHeight(bitmap, x) * BitmapRowStride(bitmap, x);
}

/*
 * PixelArrayBytes
 *   Bytes of the pixel array: one per pixel, (W x X) x (H x X).
 */
int64_t PixelArrayBytes(const SymbolBitmap& bitmap, int32_t x) { return PixelWidth(bitmap, x) * PixelHeight(bitmap, x); }

/*
 * WriteBitmapHeader
 *   Writes "BM" and the 60 bytes after it: file and information headers of a 1-bit bottom-up BMP
 *   and the palette black, white. Returns 1, or 0 when the sizes do not fit the header or the
 *   write fails.
 */
int32_t WriteBitmapHeader(const SymbolBitmap& bitmap, int32_t x, std::FILE* file) {
    const int64_t size = BitmapFileBytes(bitmap, x);
    if (x < 1 || size > INT32_MAX || PixelWidth(bitmap, x) > INT32_MAX || PixelHeight(bitmap, x) > INT32_MAX) return 0;
    uint8_t h[kBitmapHeaderBytes] = {};
    h[0] = 'B';
    h[1] = 'M';
    Put32(h + 2, static_cast<uint32_t>(size));
    Put32(h + 10, static_cast<uint32_t>(kBitmapHeaderBytes));
    Put32(h + 14, 40);
    Put32(h + 18, static_cast<uint32_t>(PixelWidth(bitmap, x)));
    Put32(h + 22, static_cast<uint32_t>(PixelHeight(bitmap, x)));
    Put16(h + 26, 1);
    Put16(h + 28, 1);
    // Palette: entry 0 black, entry 1 white.
    h[58] = 0xFF;
    h[59] = 0xFF;
    h[60] = 0xFF;
    return WriteAll(file, h, kBitmapHeaderBytes) ? 1 : 0;
}

/*
 * WriteSymbolBitmap
 *   Writes the bitmap as a 1-bit BMP file at path (replacing it): module rows bottom first, each X
 *   times, 1 bits for light modules, rows filled up with 1 bits and padded to 4 bytes. Prints
 *   "\nCan't Open \"<path>\"\n" and returns 0 when the file cannot be created; returns 0 when it
 *   cannot be written (a regular file is then removed; a device, a FIFO or a link stays), 1 when
 *   written.
 */
int32_t WriteSymbolBitmap(const char* path, const SymbolBitmap& bitmap, int32_t x) {
    if (!Drawable(bitmap, x) || BitmapFileBytes(bitmap, x) > INT32_MAX) return 0;
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        std::printf("\nCan't Open \"%s\"\n", path);
        return 0;
    }
    const int64_t stride = BitmapRowStride(bitmap, x);
    const int64_t dataBytes = TiffRowBytes(bitmap, x);
    ByteBuffer row(stride);
    bool ok = row.get() != nullptr && WriteBitmapHeader(bitmap, x, file) == 1;
    for (int64_t my = bitmap.height - 1; ok && my >= 0; --my) {
        uint8_t* r = row.get();
        std::memset(r, 0, static_cast<size_t>(stride));
        std::memset(r, 0xFF, static_cast<size_t>(dataBytes));
        for (int64_t mx = 0; mx < bitmap.width; ++mx) {
            if (!ModuleIsDark(bitmap, mx, my)) continue;
            for (int64_t px = mx * x; px < (mx + 1) * x; ++px) r[px / 8] = static_cast<uint8_t>(r[px / 8] & ~(0x80u >> (px % 8)));
        }
        for (int32_t k = 0; ok && k < x; ++k) ok = WriteAll(file, r, stride);
    }
    const bool closed = std::fclose(file) == 0;
    if (ok && closed) return 1;
    Velmora::Platform::RemoveFile(path);  // a device, a FIFO or a link that the path names stays
    return 0;
}

namespace {

// The 16 pixel bytes of 8 modules at 2 pixels a module (the menu exports' X-dimension), for every
// value of a bitmap byte.
struct DoubledPixels {
    uint8_t bytes[256][16] = {};
    constexpr DoubledPixels() {
        for (int32_t v = 0; v < 256; ++v) {
            for (int32_t k = 0; k < 8; ++k) {
                const uint8_t light = ((v >> (7 - k)) & 1) != 0 ? 0 : 1;
                bytes[v][2 * k] = light;
                bytes[v][2 * k + 1] = light;
            }
        }
    }
};
constexpr DoubledPixels kDoubledPixels{};

}  // namespace

/*
 * FillPixelArray
 *   One byte per pixel, 0 dark and 1 light, module rows bottom first, each X times, W x X bytes a
 *   row without padding. The caller checks the array's size (PixelArrayBytes).
 */
void FillPixelArray(const SymbolBitmap& bitmap, int32_t x, uint8_t* pixels) {
    if (!Drawable(bitmap, x) || pixels == nullptr) return;
    const int64_t width = PixelWidth(bitmap, x);
    const int64_t wholeBytes = x == 2 ? bitmap.width / 8 : 0;  // modules taken 8 at a time
    uint8_t* out = pixels;
    for (int64_t my = bitmap.height - 1; my >= 0; --my) {
        uint8_t* first = out;
        const uint8_t* modules = bitmap.bits + my * BitmapRowBytes(bitmap);
        for (int64_t b = 0; b < wholeBytes; ++b) {
            std::memcpy(out, kDoubledPixels.bytes[modules[b]], 16);
            out += 16;
        }
        for (int64_t mx = 8 * wholeBytes; mx < bitmap.width; ++mx) {
            const uint8_t value = ((modules[mx / 8] >> (7 - mx % 8)) & 1) != 0 ? 0 : 1;
            std::memset(out, value, static_cast<size_t>(x));
            out += x;
        }
        for (int32_t k = 1; k < x; ++k) {
            std::memcpy(out, first, static_cast<size_t>(width));
            out += width;
        }
    }
}

/*
 * WriteTiffHeader
 *   Writes the 174 bytes before the strip: little-endian header, a directory of 12 entries (1 bit
 *   per sample, no compression, white is zero, one strip) and the resolutions 1000 / dot dots per
 *   inch. Returns 1, or 0 when a side does not fit 16 bits or the write fails.
 */
int32_t WriteTiffHeader(const SymbolBitmap& bitmap, int32_t x, std::FILE* file, int32_t dot) {
    const int64_t width = PixelWidth(bitmap, x);
    const int64_t height = PixelHeight(bitmap, x);
    if (x < 1 || dot < 1 || width > kLargestImageSide || height > kLargestImageSide) return 0;
    uint8_t h[kTiffHeaderBytes] = {};
    h[0] = 'I';
    h[1] = 'I';
    Put16(h + 2, 42);
    Put32(h + 4, 8);
    Put16(h + 8, 12);
    struct Entry {
        uint16_t tag;
        uint16_t type;  // 3 SHORT, 4 LONG, 5 RATIONAL
        uint32_t value;
    };
    const Entry entries[12] = {
        {256, 3, static_cast<uint32_t>(width)},
        {257, 3, static_cast<uint32_t>(height)},
        {258, 3, 1},
        {259, 3, 1},
        {262, 3, 0},
        {273, 4, static_cast<uint32_t>(kTiffHeaderBytes)},
        {277, 3, 1},
        {278, 3, static_cast<uint32_t>(height)},
        {279, 4, static_cast<uint32_t>(height * TiffRowBytes(bitmap, x))},
        {282, 5, 158},
        {283, 5, 166},
        {296, 3, 2},
    };
    for (int32_t i = 0; i < 12; ++i) {
        uint8_t* e = h + 10 + 12 * i;
        Put16(e, entries[i].tag);
        Put16(e + 2, entries[i].type);
        Put32(e + 4, 1);
        Put32(e + 8, entries[i].value);
    }
    Put32(h + 154, 0);
    Put32(h + 158, 1000);
    Put32(h + 162, static_cast<uint32_t>(dot));
    Put32(h + 166, 1000);
    Put32(h + 170, static_cast<uint32_t>(dot));
    return WriteAll(file, h, kTiffHeaderBytes) ? 1 : 0;
}

/*
 * WriteTiffFile
 *   Writes "aztec.tif" in the current directory: header and one strip of module rows top first,
 *   each X times, 1 bits for dark pixels, rows filled up with 0 bits. A dark module loses the last
 *   `undercut` pixel columns where the module to its right is light, the last rows where the module
 *   below is light, and the corner where the module diagonally below right is light (modules
 *   outside the bitmap count as light). Returns 1 when written; 0 when the image does not fit the
 *   header, when the file cannot be created (after printing "\nCan't Open \"aztec.tif\"\n") or when
 *   it cannot be written (a regular file is then removed, whatever else the name stands for stays).
 */
int32_t WriteTiffFile(int32_t x, int32_t undercut, int32_t dot, const SymbolBitmap& bitmap) {
    if (!Drawable(bitmap, x) || undercut < 0 || undercut >= x || dot < 1 ||
        PixelWidth(bitmap, x) > kLargestImageSide || PixelHeight(bitmap, x) > kLargestImageSide) {
        return 0;
    }
    std::FILE* file = std::fopen(kTiffFileName, "wb");
    if (file == nullptr) {
        std::printf("\nCan't Open \"%s\"\n", kTiffFileName);
        return 0;
    }
    const int64_t rowBytes = TiffRowBytes(bitmap, x);
    const int64_t width = PixelWidth(bitmap, x);
    const int32_t c = x - undercut;
    ByteBuffer row(rowBytes);
    bool ok = row.get() != nullptr && WriteTiffHeader(bitmap, x, file, dot) == 1;
    for (int64_t my = 0; ok && my < bitmap.height; ++my) {
        for (int32_t cy = 0; ok && cy < x; ++cy) {
            uint8_t* r = row.get();
            std::memset(r, 0, static_cast<size_t>(rowBytes));
            for (int64_t px = 0; px < width; ++px) {
                const int64_t mx = px / x;
                if (!ModuleIsDark(bitmap, mx, my)) continue;
                const int32_t cx = static_cast<int32_t>(px % x);
                const bool right = cx >= c && !ModuleIsDark(bitmap, mx + 1, my);
                const bool below = cy >= c && !ModuleIsDark(bitmap, mx, my + 1);
                const bool corner = cx >= c && cy >= c && !ModuleIsDark(bitmap, mx + 1, my + 1);
                if (!right && !below && !corner) r[px / 8] = static_cast<uint8_t>(r[px / 8] | (0x80u >> (px % 8)));
            }
            ok = WriteAll(file, r, rowBytes);
        }
    }
    const bool closed = std::fclose(file) == 0;
    if (ok && closed) return 1;
    Velmora::Platform::RemoveFile(kTiffFileName);
    return 0;
}

/*
 * PlotSymbol
 *   Prints the modules on standard output, rows top first: 0xDB (a full block in the console's
 *   OEM code page) for dark, a space for light, at most 80 columns; a line feed after each row of
 *   fewer than 80 modules.
 */
void PlotSymbol(const SymbolBitmap& bitmap) {
    if (bitmap.bits == nullptr) return;
    for (int32_t y = 0; y < bitmap.height; ++y) {
        for (int32_t x = 0; x < bitmap.width && x < 80; ++x) std::putchar(ModuleIsDark(bitmap, x, y) ? 0xDB : ' ');
        if (bitmap.width < 80) std::putchar('\n');
    }
}

}  // namespace Tarsido
