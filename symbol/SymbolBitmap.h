// The module bitmap a symbol is drawn into: rows top first, one bit per module, 1 = dark.
#pragma once

#include <cstdint>

namespace Tarsido {

struct SymbolBitmap {
    uint8_t* bits = nullptr;  // height rows of (width + 7) / 8 bytes, owned by the caller
    int32_t width = 0;        // in modules
    int32_t height = 0;       // in modules
};

// Bytes of one bitmap row.
inline int64_t BitmapRowBytes(const SymbolBitmap& bitmap) {
    return (static_cast<int64_t>(bitmap.width) + 7) / 8;
}

// True when module (x, y) is dark; modules outside the bitmap are light.
inline bool ModuleIsDark(const SymbolBitmap& bitmap, int64_t x, int64_t y) {
    if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) return false;
    const uint8_t byte = bitmap.bits[y * BitmapRowBytes(bitmap) + x / 8];
    return ((byte >> (7 - x % 8)) & 1) != 0;
}

// Sets module (x, y) dark or light; modules outside the bitmap are ignored.
inline void SetModule(SymbolBitmap& bitmap, int64_t x, int64_t y, bool dark) {
    if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) return;
    uint8_t& byte = bitmap.bits[y * BitmapRowBytes(bitmap) + x / 8];
    const uint8_t mask = static_cast<uint8_t>(0x80u >> (x % 8));
    byte = dark ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
}

}  // namespace Tarsido
