/*
 * Checks the outputs made from a module bitmap against bytes worked out by hand: a one-bit BMP
 * file, a TIFF file, an array of one byte per pixel and a text plot. Typically a test darkens a
 * few modules of a TestBitmap, runs one output function and reads the result back from disk,
 * memory or captured stdout. The files go to the working directory under fixed names, so one must
 * be read before the next write replaces it. Polarity differs by output: dark is 0 in the BMP and
 * the pixel array but 1 in the TIFF strip.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "symbol/SymbolRaster.h"

using namespace Tarsido;

namespace {

// A module bitmap of its own storage, all light.
struct TestBitmap {
    // Rows take whole bytes, so 15 modules need 2 bytes and 19 need 3; the zero fill makes every
    // module light.
    TestBitmap(int32_t w, int32_t h) : bits(static_cast<size_t>((w + 7) / 8 * h), 0) {
        // The bitmap only points into this object's vector: resizing bits, or using a copy after
        // the source is gone, would leave the pointer dangling.
        bitmap.bits = bits.data();
        bitmap.width = w;
        bitmap.height = h;
    }
    void Dark(int32_t x, int32_t y) { SetModule(bitmap, x, y, true); }
    std::vector<uint8_t> bits;
    SymbolBitmap bitmap;
};

std::vector<uint8_t> ReadFile(const char* path) {
    std::vector<uint8_t> data;
    std::FILE* f = std::fopen(path, "rb");
    // A missing file reads as empty, so the size assertions in the tests stop before a header byte
    // is indexed.
    if (f == nullptr) return data;
    int c;
    while ((c = std::fgetc(f)) != EOF) data.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    return data;
}

// Both file formats are read low byte first: 0x2A 0x00 gives 42. There is no bounds check, so
// callers assert the file's size beforehand.
uint32_t U16(const std::vector<uint8_t>& d, size_t at) { return d[at] | (d[at + 1] << 8); }
uint32_t U32(const std::vector<uint8_t>& d, size_t at) { return U16(d, at) | (U16(d, at + 2) << 16); }

// The two sizes cover both kinds of row filling. At side 15 and x 2 a row has 30 pixels and fills
// 4 bytes, giving 62 + 30 * 4 = 182; at side 19 and x 1 the 19 pixels take 3 bytes plus one of
// padding, giving 62 + 19 * 4 = 138.
TEST(WriteSymbolBitmap, HeadersAndRowsAtTwoSizes) {
    struct Case {
        int32_t side;
        int32_t x;
        uint32_t fileSize;
        size_t stride;
        std::vector<uint8_t> bottomRow;  // the first pixel row: module (0, side - 1) dark
        std::vector<uint8_t> lightRow;
    };
    // A dark pixel is a 0 bit, highest bit first: two dark pixels make 0x3F, one makes 0x7F.
    // Unused bits in the last pixel byte stay 1, while a whole padding byte is 0x00.
    const Case cases[] = {
        {15, 2, 182, 4, {0x3F, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}},
        {19, 1, 138, 4, {0x7F, 0xFF, 0xFF, 0x00}, {0xFF, 0xFF, 0xFF, 0x00}},
    };
    for (const Case& c : cases) {
        TestBitmap t(c.side, c.side);
        t.Dark(0, c.side - 1);
        ASSERT_EQ(WriteSymbolBitmap("symbol.bmp", t.bitmap, c.x), 1);
        const std::vector<uint8_t> f = ReadFile("symbol.bmp");
        ASSERT_EQ(f.size(), c.fileSize);
        EXPECT_EQ(BitmapFileBytes(t.bitmap, c.x), static_cast<int64_t>(c.fileSize));
        EXPECT_EQ(f[0], 'B');
        EXPECT_EQ(f[1], 'M');
        EXPECT_EQ(U32(f, 2), c.fileSize);
        EXPECT_EQ(U32(f, 6), 0u);
        // The pixels start after 14 bytes of file header, 40 of info header and two palette
        // entries of 4 bytes.
        EXPECT_EQ(U32(f, 10), 62u);
        EXPECT_EQ(U32(f, 14), 40u);
        EXPECT_EQ(U32(f, 18), static_cast<uint32_t>(c.side * c.x));
        // The height is positive, which in a BMP means that the bottom row is stored first.
        EXPECT_EQ(U32(f, 22), static_cast<uint32_t>(c.side * c.x));
        EXPECT_EQ(U16(f, 26), 1u);
        EXPECT_EQ(U16(f, 28), 1u);
        for (size_t at = 30; at < 54; at += 4) EXPECT_EQ(U32(f, at), 0u) << at;
        // Palette entry 0 is black and entry 1 white, which is why dark modules are 0 bits.
        EXPECT_EQ(U32(f, 54), 0x00000000u);
        EXPECT_EQ(U32(f, 58), 0x00FFFFFFu);
        // A module is x pixels high, so its pixel row must appear x times in succession.
        for (int32_t k = 0; k < c.x; ++k) {
            const auto row = std::vector<uint8_t>(f.begin() + 62 + static_cast<long>(k * c.stride),
                                                  f.begin() + 62 + static_cast<long>((k + 1) * c.stride));
            EXPECT_EQ(row, c.bottomRow) << "pixel row " << k;
        }
        // The first pixel row past the bottom module row, at 62 + 2 * 4 = 70 for x 2, must be
        // light again; one repeat too many would show here.
        const size_t next = 62 + static_cast<size_t>(c.x) * c.stride;
        EXPECT_EQ(std::vector<uint8_t>(f.begin() + static_cast<long>(next), f.begin() + static_cast<long>(next + c.stride)),
                  c.lightRow);
    }
}

TEST(WriteSymbolBitmap, ReportsAFileThatCannotBeCreated) {
    TestBitmap t(15, 15);
    testing::internal::CaptureStdout();
    EXPECT_EQ(WriteSymbolBitmap("no-such-folder/symbol.bmp", t.bitmap, 2), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nCan't Open \"no-such-folder/symbol.bmp\"\n");
}

// Opposite corners are darkened so that a missing vertical flip or a mirrored row cannot pass:
// module (0, 14) must come first in the array and (14, 0) last.
TEST(FillPixelArray, BottomRowFirstOneBytePerPixel) {
    TestBitmap t(15, 15);
    t.Dark(0, 14);
    t.Dark(14, 0);
    EXPECT_EQ(PixelArrayBytes(t.bitmap, 2), 900);
    // The fill value is neither 0 nor 1, so a pixel left unwritten in the compared rows fails.
    std::vector<uint8_t> pixels(900, 7);
    FillPixelArray(t.bitmap, 2, pixels.data());
    std::vector<uint8_t> bottom(30, 1);
    bottom[0] = bottom[1] = 0;
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 30), bottom);
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + 30, pixels.begin() + 60), bottom);
    std::vector<uint8_t> top(30, 1);
    top[28] = top[29] = 0;
    EXPECT_EQ(std::vector<uint8_t>(pixels.end() - 30, pixels.end()), top);
    EXPECT_EQ(std::vector<uint8_t>(pixels.end() - 60, pixels.end() - 30), top);
    // Two dark modules of 2 by 2 pixels make 8 zero bytes, so nothing between the compared rows
    // may be dark.
    size_t dark = 0;
    for (uint8_t p : pixels) dark += p == 0;
    EXPECT_EQ(dark, 8u);
}

TEST(WriteTiffFile, HeaderAtTwoSizes) {
    struct Case {
        int32_t side;
        int32_t x;
        int32_t dot;
        uint32_t stripBytes;
    };
    // TIFF rows are padded to whole bytes only: 30 pixels take 4 bytes, but 19 take 3, so the
    // strip is 19 * 3 = 57 bytes. The last two cases differ in the dot size alone, which must
    // change the resolution and not the strip.
    for (const Case& c : {Case{15, 2, 10, 30 * 4}, Case{19, 1, 10, 57}, Case{19, 1, 4, 57}}) {
        TestBitmap t(c.side, c.side);
        ASSERT_EQ(WriteTiffFile(c.x, 0, c.dot, t.bitmap), 1);
        const std::vector<uint8_t> f = ReadFile(kTiffFileName);
        ASSERT_EQ(f.size(), 174 + c.stripBytes);
        EXPECT_EQ(f[0], 'I');
        EXPECT_EQ(f[1], 'I');
        EXPECT_EQ(U16(f, 2), 42u);
        EXPECT_EQ(U32(f, 4), 8u);
        EXPECT_EQ(U16(f, 8), 12u);
        const uint32_t pixels = static_cast<uint32_t>(c.side * c.x);
        // Tag, type and value of the directory entries, in the rising tag order TIFF requires.
        // Values for tags 273, 282 and 283 are file offsets: the strip at 174 and the two
        // resolution fractions at 158 and 166.
        const uint32_t entries[12][3] = {
            {256, 3, pixels}, {257, 3, pixels}, {258, 3, 1},   {259, 3, 1},
            {262, 3, 0},      {273, 4, 174},    {277, 3, 1},   {278, 3, pixels},
            {279, 4, c.stripBytes},             {282, 5, 158}, {283, 5, 166}, {296, 3, 2},
        };
        for (size_t i = 0; i < 12; ++i) {
            const size_t at = 10 + 12 * i;
            EXPECT_EQ(U16(f, at), entries[i][0]) << i;
            EXPECT_EQ(U16(f, at + 2), entries[i][1]) << i;
            // The value is read as 32 bits even for the 16-bit type 3, so the unused upper half
            // must be zero too.
            EXPECT_EQ(U32(f, at + 4), 1u) << i;
            EXPECT_EQ(U32(f, at + 8), entries[i][2]) << i;
        }
        // Twelve entries of 12 bytes from offset 10 end at 154, where a zero says that no further
        // directory follows.
        EXPECT_EQ(U32(f, 154), 0u);
        // The resolution is the fraction 1000 / dot: 100 pixels per inch for a dot of 10, 250 for
        // 4.
        EXPECT_EQ(U32(f, 158), 1000u);
        EXPECT_EQ(U32(f, 162), static_cast<uint32_t>(c.dot));
        EXPECT_EQ(U32(f, 166), 1000u);
        EXPECT_EQ(U32(f, 170), static_cast<uint32_t>(c.dot));
    }
}

// The strip as rows of 'X' (dark) and '.' pixels.
std::vector<std::string> TiffPixels(int32_t width, int32_t height) {
    const std::vector<uint8_t> f = ReadFile(kTiffFileName);
    const size_t rowBytes = static_cast<size_t>((width + 7) / 8);
    std::vector<std::string> rows;
    for (int32_t y = 0; y < height; ++y) {
        std::string row;
        for (int32_t x = 0; x < width; ++x) {
            // The checked at() throws on a short or missing file instead of reading past its end.
            const uint8_t b = f.at(174 + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x / 8));
            // The leftmost pixel is the highest bit: x = 0 shifts by 7, x = 7 by 0.
            row += (b >> (7 - x % 8)) & 1 ? 'X' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(WriteTiffFile, UndercutWhereDarkMeetsLight) {
    TestBitmap t(3, 2);
    for (int32_t x = 0; x < 3; ++x) t.Dark(x, 0);
    t.Dark(0, 1);
    t.Dark(2, 1);
    ASSERT_EQ(WriteTiffFile(3, 1, 10, t.bitmap), 1);
    // (0,0) loses only its corner (light diagonally below right), (1,0) its bottom row, (2,0) its
    // right column at the image's edge; (0,1) and (2,1) their right column and bottom row.
    const std::vector<std::string> expected = {
        "XXXXXXXX.",
        "XXXXXXXX.",
        "XX....XX.",
        "XX....XX.",
        "XX....XX.",
        ".........",
    };
    EXPECT_EQ(TiffPixels(9, 6), expected);
    // No undercut: every dark module is whole, and a row's last byte is filled with 0 bits.
    ASSERT_EQ(WriteTiffFile(3, 0, 10, t.bitmap), 1);
    EXPECT_EQ(TiffPixels(9, 6)[5], "XXX...XXX");
    // Nine pixels need two bytes; the second byte of the top row holds the ninth, dark pixel in
    // its highest bit.
    EXPECT_EQ(ReadFile(kTiffFileName)[174 + 1], 0x80);
}

TEST(PlotSymbol, OneCharacterPerModuleUpToEightyColumns) {
    TestBitmap small(15, 2);
    small.Dark(0, 0);
    small.Dark(14, 1);
    testing::internal::CaptureStdout();
    PlotSymbol(small.bitmap);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("\xDB") + std::string(14, ' ') + "\n" + std::string(14, ' ') + "\xDB\n");

    TestBitmap wide(95, 3);
    wide.Dark(79, 0);
    wide.Dark(80, 0);
    testing::internal::CaptureStdout();
    PlotSymbol(wide.bitmap);
    const std::string plot = testing::internal::GetCapturedStdout();
    // Three rows of 80 characters and no line ends: a plot 80 columns wide gets no newline, and
    // modules from column 80 on are dropped.
    ASSERT_EQ(plot.size(), 240u);
    EXPECT_EQ(plot[79], '\xDB');
    // This is the first character of the second row, where module (0, 1) is light; a dark module
    // 80 spilling over from the first row would show here.
    EXPECT_EQ(plot[80], ' ');
}

}  // namespace

namespace {

TEST(FillPixelArray, EveryPixelFollowsItsModuleAtEachXDimension) {
    // Widths below, at and beyond whole bytes of modules; modules of every byte value.
    for (int32_t w : {7, 8, 15, 16, 23, 109}) {
        TestBitmap t(w, 5);
        uint32_t seed = static_cast<uint32_t>(w);
        for (int32_t y = 0; y < 5; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                seed = seed * 1664525u + 1013904223u;
                // A middle bit is taken because the low bits of such a generator repeat after very
                // few steps.
                if ((seed >> 16) & 1) t.Dark(x, y);
            }
        }
        for (int32_t x : {1, 2, 3}) {
            std::vector<uint8_t> pixels(static_cast<size_t>(PixelArrayBytes(t.bitmap, x)), 9);
            FillPixelArray(t.bitmap, x, pixels.data());
            for (int32_t py = 0; py < 5 * x; ++py) {
                for (int32_t px = 0; px < w * x; ++px) {
                    // Dividing by x maps a pixel to its module, and the row is flipped: with x 3,
                    // pixel row 14 belongs to module row 4 - 14 / 3 = 0, the top.
                    const bool dark = ModuleIsDark(t.bitmap, px / x, 4 - py / x);
                    // Rows follow one another without padding, at w * x bytes each.
                    ASSERT_EQ(pixels[static_cast<size_t>(py * w * x + px)], dark ? 0 : 1)
                        << "width " << w << " x " << x << " at " << px << ", " << py;
                }
            }
        }
    }
}

}  // namespace
