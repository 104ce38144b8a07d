// Reading what the symbol library writes back into grey images, and decoding them with zxing-cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace decodetest {

// An 8-bit grey image, rows top first, 0 black and 255 white.
struct Grey {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

struct Decoded {
    bool valid = false;
    std::string bytes;
    bool readerInit = false;
    int32_t sequenceIndex = -1;
    int32_t sequenceSize = -1;
    std::string sequenceId;
};

// The image with a white border of q pixels (the writers add no quiet zone).
Grey WithQuietZone(const Grey& g, int32_t q);
Grey Inverted(const Grey& g);
Grey Cropped(const Grey& g, int32_t x, int32_t y, int32_t w, int32_t h);
// The pixel array of the byte-array export: bottom row first, 0 dark, 1 light.
Grey FromPixelArray(const std::vector<uint8_t>& pixels, int32_t width, int32_t height);
// A 1-bit BMP file; an empty image when it is not one.
Grey ReadBmp(const std::string& path);
// A TIFF file through libtiff; counts libtiff's warnings and errors into `complaints`.
Grey ReadTiff(const std::string& path, int32_t& complaints);
Decoded Decode(const Grey& g);

}  // namespace decodetest
