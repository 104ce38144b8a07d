/*
 * Turns BMP files, TIFF files and raw pixel arrays into one form, a grey image with its top row
 * first, and hands such images to ZXing. The readers undo the row order, bit packing and polarity
 * of their format, so images from different outputs can be compared pixel by pixel. Border, crop
 * and inversion return new images and leave their input alone. A refused file gives an image of
 * width 0, which Decode answers with an invalid result.
 */
#include "unit/symbol_decode/DecodeSupport.h"

#include <cstdarg>
#include <cstdio>

#include <tiffio.h>

#include <ZXing/ReadBarcode.h>

namespace decodetest {

Grey WithQuietZone(const Grey& g, int32_t q) {
    Grey out;
    out.width = g.width + 2 * q;
    out.height = g.height + 2 * q;
    // Starting from white means that only the inner pixels need copying; a 30-pixel side with q =
    // 8 becomes 46.
    out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 255);
    for (int32_t y = 0; y < g.height; ++y) {
        for (int32_t x = 0; x < g.width; ++x) {
            out.pixels[static_cast<size_t>(y + q) * static_cast<size_t>(out.width) + static_cast<size_t>(x + q)] =
                g.pixels[static_cast<size_t>(y) * static_cast<size_t>(g.width) + static_cast<size_t>(x)];
        }
    }
    return out;
}

Grey Inverted(const Grey& g) {
    Grey out = g;
    for (uint8_t& p : out.pixels) p = static_cast<uint8_t>(255 - p);
    return out;
}

// The rectangle is not checked against the image, so the caller must keep x0 + w within the width
// and y0 + h within the height.
Grey Cropped(const Grey& g, int32_t x0, int32_t y0, int32_t w, int32_t h) {
    Grey out;
    out.width = w;
    out.height = h;
    for (int32_t y = y0; y < y0 + h; ++y) {
        for (int32_t x = x0; x < x0 + w; ++x) {
            out.pixels.push_back(g.pixels[static_cast<size_t>(y) * static_cast<size_t>(g.width) + static_cast<size_t>(x)]);
        }
    }
    return out;
}

Grey FromPixelArray(const std::vector<uint8_t>& pixels, int32_t width, int32_t height) {
    Grey g;
    g.width = width;
    g.height = height;
    g.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Rows are flipped here: with height 30, output row 0 comes from input row 29.
            const uint8_t p = pixels[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            g.pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = p != 0 ? 255 : 0;
        }
    }
    return g;
}

namespace {

// Little-endian read of four bytes. The top byte is widened to unsigned first, because shifting a
// byte of 0x80 or more by 24 as an int would reach the sign bit.
uint32_t U32(const std::vector<uint8_t>& d, size_t at) {
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}

// A global because libtiff's handlers receive no pointer of the caller's; ReadTiff resets it for
// each file.
int g_complaints = 0;

void Complain(const char*, const char*, va_list) { ++g_complaints; }

}  // namespace

Grey ReadBmp(const std::string& path) {
    Grey g;
    std::vector<uint8_t> d;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        for (int c; (c = std::fgetc(f)) != EOF;) d.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    // 62 bytes are the file header (14), the info header (40) and two palette entries of 4 bytes
    // each; bytes 28 and 29 hold the bits per pixel.
    if (d.size() < 62 || d[0] != 'B' || d[1] != 'M' || (d[28] | (d[29] << 8)) != 1) return g;
    const int32_t w = static_cast<int32_t>(U32(d, 18));
    const int32_t h = static_cast<int32_t>(U32(d, 22));
    const size_t offset = U32(d, 10);
    // BMP rows are padded to 4 bytes: 30 pixels take 4 bytes, 46 pixels take 8.
    const size_t stride = 4 * ((static_cast<size_t>(w) + 31) / 32);
    if (d.size() < offset + stride * static_cast<size_t>(h)) return g;
    // Byte 58 starts the second palette entry (54 + 4), so it tells which colour a set bit has.
    const bool oneIsWhite = d[58] == 0xFF;
    g.width = w;
    g.height = h;
    g.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row = d.data() + offset + stride * static_cast<size_t>(h - 1 - y);
        for (int32_t x = 0; x < w; ++x) {
            const bool one = (row[x / 8] >> (7 - x % 8)) & 1;
            g.pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = one == oneIsWhite ? 255 : 0;
        }
    }
    return g;
}

Grey ReadTiff(const std::string& path, int32_t& complaints) {
    Grey g;
    g_complaints = 0;
    TIFFErrorHandler oldWarning = TIFFSetWarningHandler(Complain);
    TIFFErrorHandler oldError = TIFFSetErrorHandler(Complain);
    if (TIFF* tif = TIFFOpen(path.c_str(), "r")) {
        uint32_t w = 0;
        uint32_t h = 0;
        uint16_t bits = 0;
        // The start value differs from PHOTOMETRIC_MINISWHITE, so a file without the tag is
        // counted as a complaint instead of being read.
        uint16_t photometric = 9;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
        TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
        if (bits == 1 && photometric == PHOTOMETRIC_MINISWHITE) {
            std::vector<uint8_t> line(static_cast<size_t>(TIFFScanlineSize(tif)));
            g.width = static_cast<int32_t>(w);
            g.height = static_cast<int32_t>(h);
            g.pixels.resize(static_cast<size_t>(w) * h);
            for (uint32_t y = 0; y < h; ++y) {
                // A failed row adds to the count but does not stop the loop, so the image keeps
                // its full size.
                if (TIFFReadScanline(tif, line.data(), y, 0) != 1) ++g_complaints;
                for (uint32_t x = 0; x < w; ++x) {
                    const bool dark = (line[x / 8] >> (7 - x % 8)) & 1;
                    g.pixels[static_cast<size_t>(y) * w + x] = dark ? 0 : 255;
                }
            }
        } else {
            ++g_complaints;
        }
        TIFFClose(tif);
    } else {
        ++g_complaints;
    }
    // The handlers are process-wide, so the previous ones go back in place, after TIFFClose so
    // that its complaints count too.
    TIFFSetWarningHandler(oldWarning);
    TIFFSetErrorHandler(oldError);
    complaints = g_complaints;
    return g;
}

Decoded Decode(const Grey& g) {
    Decoded out;
    if (g.width <= 0 || g.height <= 0) return out;
    const ZXing::ImageView view(g.pixels.data(), g.width, g.height, ZXing::ImageFormat::Lum);
    const ZXing::Result r = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::Aztec));
    out.valid = r.isValid();
    out.bytes.assign(r.bytes().begin(), r.bytes().end());
    out.readerInit = r.readerInit();
    out.sequenceIndex = r.sequenceIndex();
    out.sequenceSize = r.sequenceSize();
    out.sequenceId = r.sequenceId();
    return out;
}

}  // namespace decodetest
