// Pictures as a scanner ships them: 8-bit grey BMP file images built in code, and the ship header
// that goes before them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace scannertest {

using PixelFunction = std::function<uint8_t(int32_t x, int32_t y)>;

struct BitmapForm {
    bool paletteFourthIsIndex = false;  // palette entry i: (i, i, i, 0), or (i, i, i, i) as saved
    uint8_t padding = 0xEE;             // bytes that fill each row to a multiple of 4
};

inline void Put16(std::string& s, uint32_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// An 8-bit BMP file image: both headers, 256 palette entries, bottom-up padded rows.
inline std::string GreyBitmap(int32_t width, int32_t height, const PixelFunction& pixel,
                              BitmapForm form = {}) {
    const uint32_t row = (static_cast<uint32_t>(width) + 3u) & ~3u;
    const uint32_t offBits = 54 + 1024;
    const uint32_t imageSize = row * static_cast<uint32_t>(height);
    std::string s = "BM";
    Put32(s, offBits + imageSize);
    Put16(s, 0x1234);  // reserved fields travel unchanged
    Put16(s, 0x5678);
    Put32(s, offBits);
    Put32(s, 40);
    Put32(s, static_cast<uint32_t>(width));
    Put32(s, static_cast<uint32_t>(height));
    Put16(s, 1);
    Put16(s, 8);
    Put32(s, 0);
    Put32(s, imageSize);
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, 256);
    Put32(s, 0);
    for (uint32_t i = 0; i < 256; ++i) {
        s.append(3, static_cast<char>(i));
        s.push_back(static_cast<char>(form.paletteFourthIsIndex ? i : 0));
    }
    for (int32_t y = height - 1; y >= 0; --y) {
        for (int32_t x = 0; x < width; ++x) s.push_back(static_cast<char>(pixel(x, y)));
        s.append(row - static_cast<uint32_t>(width), static_cast<char>(form.padding));
    }
    return s;
}

// What the library writes back for GreyBitmap(width, height, pixel): the same headers, palette
// entries (i, i, i, i) and zero padding.
inline std::string SavedBitmap(int32_t width, int32_t height, const PixelFunction& pixel) {
    return GreyBitmap(width, height, pixel, BitmapForm{true, 0});
}

// SYN, 0xFE, the 32-bit little-endian length, CR, the text, GS.
inline std::string ShipHeader(uint32_t length, const std::string& text) {
    std::string s{0x16, static_cast<char>(0xFE)};
    Put32(s, length);
    s.push_back(0x0D);
    s += text;
    s.push_back(0x1D);
    return s;
}

// The header whose length covers the text, the GS and the body, followed by the body.
inline std::string ShipMessage(const std::string& body, const std::string& text = "IMGSHP2P0") {
    return ShipHeader(static_cast<uint32_t>(text.size() + 1 + body.size()), text) + body;
}

}  // namespace scannertest
