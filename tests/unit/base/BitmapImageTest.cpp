/*
 * Builds small BMP files byte by byte and checks how they become 8-bit grey pixels and how those
 * are written back. MakeBmp lays out a valid file from a BmpSpec; a test may then overwrite single
 * fields with Put or cut the bytes short. The result goes to Decode in memory, or through
 * WriteFile to LoadBitmapFile. Files store the bottom row first, while the decoded pixels start
 * with the top row, so expected values are listed in the opposite order to the file. Loading and
 * saving answer 0 for success and 1 for a refusal, and the tests that use files write them to the
 * current folder first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/BitmapImage.h"
#include "platform/File.h"

using namespace Velmora;

namespace {

using Bytes = std::vector<uint8_t>;

// Stores the low byte first, as BMP fields are laid out: 0x1234 in two bytes becomes 0x34, 0x12.
// It overwrites in place, so the vector must already reach at + size.
void Put(Bytes& b, size_t at, uint32_t v, int size) {
    for (int i = 0; i < size; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The defaults describe a 3 by 2 file of 8 bits with the pixels 0, 1, 2 in the top row and 10, 11,
// 12 below. The tens give the row and the units the column, so a swapped or shifted row shows at
// once.
struct BmpSpec {
    int32_t bits = 8;
    int32_t width = 3;
    int32_t height = 2;
    uint32_t paletteEntries = 256;  // written for 8-bit files
    uint8_t pad = 0x77;             // padding bytes, which must never be read
    // Bytes of the pixel at (x, y), y counted from the top.
    std::function<Bytes(int32_t, int32_t)> pixel = [](int32_t x, int32_t y) {
        return Bytes{static_cast<uint8_t>(10 * y + x)};
    };
};

// Expects a positive width and height and 8, 24 or 32 bits. Tests that need a bad header build a
// valid file first and spoil it afterwards, because the sizes here are computed from the same
// values.
Bytes MakeBmp(const BmpSpec& s) {
    const int32_t b = s.bits / 8;
    // Rows are rounded up to a multiple of four bytes: 5 pixels of 24 bits are 15 bytes, (15 + 3)
    // / 4 * 4 = 16. Three 8-bit pixels take 4.
    int64_t row = (int64_t{s.bits} * s.width / 8 + 3) / 4 * 4;
    uint32_t palette = s.bits == 8 ? 4 * s.paletteEntries : 0;
    // 14 bytes of file header and 40 of info header come before the palette. With 256 entries of
    // four bytes the rows start at 1078.
    uint32_t off = 54 + palette;
    // Everything starts as zero, so header fields that are not set below, and the fourth byte of
    // each palette entry, stay 0.
    Bytes f(off + row * s.height, 0);
    f[0] = 'B';
    f[1] = 'M';
    Put(f, 2, static_cast<uint32_t>(f.size()), 4);
    // Two different values, so that a reader that swaps or skips the reserved fields is noticed.
    Put(f, 6, 0x1234, 2);
    Put(f, 8, 0x5678, 2);
    Put(f, 10, off, 4);
    Put(f, 14, 40, 4);
    Put(f, 18, static_cast<uint32_t>(s.width), 4);
    Put(f, 22, static_cast<uint32_t>(s.height), 4);
    Put(f, 26, 1, 2);
    Put(f, 28, static_cast<uint32_t>(s.bits), 2);
    Put(f, 34, static_cast<uint32_t>(row * s.height), 4);
    Put(f, 38, 2835, 4);
    Put(f, 42, 2835, 4);
    Put(f, 46, s.bits == 8 ? s.paletteEntries : 0, 4);
    for (uint32_t i = 0; i < palette / 4; ++i) {
        // An inverted palette: index 0 is white. The reader must not consult it.
        std::memset(&f[54 + 4 * i], 255 - static_cast<int>(i & 0xFF), 3);
    }
    for (int32_t y = 0; y < s.height; ++y) {
        size_t start = off + static_cast<size_t>((s.height - 1 - y) * row);  // bottom row first
        for (int32_t x = 0; x < s.width; ++x) {
            Bytes px = s.pixel(x, y);
            // The pixel function has to return at least as many bytes as a pixel has; its result
            // is indexed without a check.
            for (int32_t k = 0; k < b; ++k) f[start + static_cast<size_t>(x * b + k)] = px[static_cast<size_t>(k)];
        }
        // Fills from the end of the pixels to the rounded row length. With the default spec that
        // is one byte of 0x77, which would stand out among the expected values.
        for (int64_t p = int64_t{s.width} * b; p < row; ++p) f[start + static_cast<size_t>(p)] = s.pad;
    }
    return f;
}

// The stream points into the caller's bytes and starts at position 0 on each call. The image is
// passed in so that a test can decode into one that already holds pixels.
int32_t Decode(BitmapImage& im, const Bytes& bytes) {
    ByteStream st{bytes.data(), static_cast<int64_t>(bytes.size()), 0};
    return DecodeBitmap(im, st);
}

// A failed ASSERT leaves just this helper, not the test that called it. The test goes on, and its
// next load reports the missing data.
void WriteFile(const char* path, const Bytes& bytes) {
    Platform::File f(path, Platform::File::Mode::Write);
    ASSERT_TRUE(f.IsOpen());
    ASSERT_TRUE(f.Write(bytes.data(), static_cast<int64_t>(bytes.size())));
}

Bytes ReadFile(const char* path) {
    Platform::File f(path, Platform::File::Mode::Read);
    Bytes out;
    // The loop ends at the first negative value, so a byte of 255 is still read as data.
    for (int32_t c = f.ReadByte(); c >= 0; c = f.ReadByte()) out.push_back(static_cast<uint8_t>(c));
    return out;
}

}  // namespace

// The ending must be entirely small or entirely capital letters, and at least one character must
// stand before it: "a.bmp" passes, ".bmp" and "scan.Bmp" do not.
TEST(BitmapImage, ExtensionRule) {
    struct Case {
        const char* path;
        bool ok;
    } cases[] = {{"scan.bmp", true}, {"SCAN.BMP", true}, {"a.bmp", true}, {"scan.Bmp", false},
                 {".bmp", false},    {"scan.bmpx", false}, {"scan.bm", false}, {nullptr, false}};
    for (const auto& c : cases) EXPECT_EQ(HasBitmapExtension(c.path), c.ok) << (c.path ? c.path : "null");
}

TEST(BitmapImage, EightBitRowsBottomUpPaddingAndPaletteIgnored) {
    BitmapImage im;
    ASSERT_EQ(Decode(im, MakeBmp(BmpSpec{})), 0);
    EXPECT_EQ(im.biWidth, 3);
    EXPECT_EQ(im.biHeight, 2);
    EXPECT_EQ(im.pixels, (Bytes{0, 1, 2, 10, 11, 12}));  // top row first, padding skipped
    EXPECT_EQ(im.bfReserved1, 0x1234);
    EXPECT_EQ(im.bfReserved2, 0x5678);

    // Same result from a file.
    WriteFile("eight.bmp", MakeBmp(BmpSpec{}));
    // A separate image, so pixels left from the decode above cannot make the file load look right.
    BitmapImage fromFile;
    ASSERT_EQ(LoadBitmapFile(fromFile, "eight.bmp"), 0);
    EXPECT_EQ(fromFile.pixels, im.pixels);
}

// In 32-bit files the fourth byte counts like the others: 255, 255, 255, 0 gives 765 / 4 = 191,
// and 0, 0, 0, 255 gives 63. Fractions are dropped, so 1, 1, 2 becomes 1.
TEST(BitmapImage, ColourPixelsBecomeTheTruncatedMeanOfAllBytes) {
    struct Case {
        int32_t bits;
        Bytes px;
        uint8_t grey;
    } cases[] = {
        {24, {30, 60, 90}, 60},     {24, {255, 255, 255}, 255}, {24, {1, 1, 2}, 1},
        {32, {255, 255, 255, 0}, 191}, {32, {4, 4, 4, 4}, 4},   {32, {0, 0, 0, 255}, 63},
    };
    for (const auto& c : cases) {
        BmpSpec s;
        s.bits = c.bits;
        s.width = 5;  // 24-bit rows of 15 bytes are padded to 16
        s.height = 3;
        s.pixel = [&](int32_t, int32_t) { return c.px; };
        BitmapImage im;
        ASSERT_EQ(Decode(im, MakeBmp(s)), 0);
        // 5 by 3 pixels at one byte each: the decoded store has no row padding. A reader that took
        // the padding byte for colour would give a wrong grey in the rows that follow.
        ASSERT_EQ(im.pixels.size(), 15u);
        for (uint8_t g : im.pixels) ASSERT_EQ(g, c.grey) << c.bits;
    }
}

TEST(BitmapImage, ShortDataReadsAsWhite) {
    BmpSpec s;
    s.bits = 24;
    s.width = 2;
    s.height = 2;
    s.pixel = [](int32_t, int32_t) { return Bytes{0, 0, 0}; };
    Bytes full = MakeBmp(s);
    // Rows of 8 bytes: the bottom row at 54, the top row at 62. Cut inside the top row's first
    // pixel: its bytes are 0, then two missing (-1 each): (0 - 2) / 3 truncates to 0.
    Bytes cut(full.begin(), full.begin() + 63);
    BitmapImage im;
    ASSERT_EQ(Decode(im, cut), 0);
    // The second pixel of the top row has none of its bytes: three times -1 divided by 3 is -1,
    // which is stored in a byte as 255. The bottom row is complete and stays 0, 0.
    EXPECT_EQ(im.pixels, (Bytes{0, 255, 0, 0}));

    // Only the headers are left. That is still accepted, and the pixels come out white.
    Bytes headersOnly(full.begin(), full.begin() + 54);
    ASSERT_EQ(Decode(im, headersOnly), 0);
    EXPECT_EQ(im.pixels, (Bytes{255, 255, 255, 255}));

    WriteFile("cut.bmp", cut);
    BitmapImage fromFile;
    ASSERT_EQ(LoadBitmapFile(fromFile, "cut.bmp"), 0);
    EXPECT_EQ(fromFile.pixels, (Bytes{0, 255, 0, 0}));
}

TEST(BitmapImage, OffsetsOutsideTheData) {
    Bytes bmp = MakeBmp(BmpSpec{});
    // Field 10 holds the offset of the rows. This value lies far beyond the 1086 bytes of the
    // file.
    Put(bmp, 10, 0xFFFFFFF0u, 4);
    // Rows past the end read as 255, from memory as from a file; the palette (entry 0 holds 255,
    // entry 1 holds 254) is never read as pixels.
    BitmapImage im;
    ASSERT_EQ(Decode(im, bmp), 0);
    EXPECT_EQ(im.pixels, Bytes(6, 255));

    // A received 8-bit image cut inside its rows: the two top rows lie past the end, the bottom
    // row is whole.
    BmpSpec three;
    three.height = 3;
    Bytes cut = MakeBmp(three);
    // Rows take 4 bytes, so this drops the last two stored rows, which are the upper two of the
    // image. What remains is y = 2 with 20, 21, 22.
    cut.resize(cut.size() - 8);
    ASSERT_EQ(Decode(im, cut), 0);
    EXPECT_EQ(im.pixels, (Bytes{255, 255, 255, 255, 255, 255, 20, 21, 22}));
    WriteFile("far.bmp", bmp);
    ASSERT_EQ(LoadBitmapFile(im, "far.bmp"), 0);
    EXPECT_EQ(im.pixels, Bytes(6, 255));
}

// The good image is decoded once and then reused for each refusal, so a refusal that cleared or
// resized the pixels would show.
TEST(BitmapImage, RefusedFilesKeepThePixels) {
    BitmapImage im;
    ASSERT_EQ(Decode(im, MakeBmp(BmpSpec{})), 0);
    const Bytes kept = im.pixels;

    // Each entry breaks one thing. Offsets 18, 22 and 28 are width, height and bits per pixel. 53
    // bytes are one short of both headers, and 5 end inside the first. A height of -2 is how a BMP
    // marks rows stored from the top. In the last case the product of the two sides does not fit
    // in 32 bits, so the size check has to multiply in a wider type.
    struct Case {
        const char* what;
        std::function<void(Bytes&)> spoil;
    } cases[] = {
        {"signature", [](Bytes& b) { b[1] = 'A'; }},
        {"16 bits", [](Bytes& b) { Put(b, 28, 16, 2); }},
        {"1 bit", [](Bytes& b) { Put(b, 28, 1, 2); }},
        {"width 0", [](Bytes& b) { Put(b, 18, 0, 4); }},
        {"top-down rows", [](Bytes& b) { Put(b, 22, static_cast<uint32_t>(-2), 4); }},
        {"short info header", [](Bytes& b) { b.resize(53); }},
        {"short file header", [](Bytes& b) { b.resize(5); }},
        {"empty", [](Bytes& b) { b.clear(); }},
        {"above the cap", [](Bytes& b) { Put(b, 18, 16385, 4); Put(b, 22, 16384, 4); }},
        {"largest header", [](Bytes& b) { Put(b, 18, 0x7FFFFFFF, 4); Put(b, 22, 0x7FFFFFFF, 4); }},
    };
    for (const auto& c : cases) {
        // Rebuilt for each case so that the damage does not add up.
        Bytes bmp = MakeBmp(BmpSpec{});
        c.spoil(bmp);
        EXPECT_EQ(Decode(im, bmp), 1) << c.what;
        EXPECT_EQ(im.pixels, kept) << c.what;
    }
    // The headers read before a refusal stay as read.
    Bytes sixteen = MakeBmp(BmpSpec{});
    Put(sixteen, 28, 16, 2);
    Decode(im, sixteen);
    // The header now tells of the refused file while the pixels are those of the earlier one.
    // After a refusal the two need not belong together.
    EXPECT_EQ(im.biBitCount, 16);
    EXPECT_EQ(im.biWidth, 3);
}

TEST(BitmapImage, FileLoadRefusals) {
    WriteFile("good.bmp", MakeBmp(BmpSpec{}));
    // The content is valid, so the refusal below can come from the name alone.
    WriteFile("good.Bmp", MakeBmp(BmpSpec{}));
    BitmapImage im;
    EXPECT_EQ(LoadBitmapFile(im, "good.Bmp"), 1);
    EXPECT_EQ(LoadBitmapFile(im, "missing.bmp"), 1);
    EXPECT_EQ(LoadBitmapFile(im, nullptr), 1);
    // 252 letters and the 4 of the ending. The ending itself is valid.
    std::string longPath = std::string(252, 'x') + ".bmp";  // 256 characters
    EXPECT_EQ(LoadBitmapFile(im, longPath.c_str()), 1);
    // The refusals above leave the image usable for a later load.
    EXPECT_EQ(LoadBitmapFile(im, "good.bmp"), 0);
}

TEST(BitmapImage, SaveReproducesAnEightBitFile) {
    BmpSpec s;
    s.pad = 0;  // the writer pads with zeros
    s.paletteEntries = 256;
    Bytes original = MakeBmp(s);
    // Replaces the inverted palette of MakeBmp by a grey ramp with all four bytes equal to the
    // index. The writer produces this form, and the comparison below needs the two to agree.
    for (uint32_t i = 0; i < 256; ++i) std::memset(&original[54 + 4 * i], static_cast<int>(i), 4);
    WriteFile("round.bmp", original);
    BitmapImage im;
    ASSERT_EQ(LoadBitmapFile(im, "round.bmp"), 0);
    ASSERT_EQ(SaveBitmapFile(im, "copy.bmp"), 0);
    // The whole file is compared, so the header fields have to survive too, among them the
    // reserved words and the two values at 38 and 42.
    EXPECT_EQ(ReadFile("copy.bmp"), original);
}

TEST(BitmapImage, SaveWritesThePaletteCountItHolds) {
    BmpSpec s;
    s.paletteEntries = 2;
    BitmapImage im;
    ASSERT_EQ(Decode(im, MakeBmp(s)), 0);
    ASSERT_EQ(SaveBitmapFile(im, "two.bmp"), 0);
    Bytes out = ReadFile("two.bmp");
    // Headers, then two palette entries of four bytes, then two rows of three pixels padded to
    // four.
    ASSERT_EQ(out.size(), 54u + 8u + 8u);
    EXPECT_EQ(Bytes(out.begin() + 54, out.begin() + 62), (Bytes{0, 0, 0, 0, 1, 1, 1, 1}));
    // The bottom row comes first again and the padding is zero. Pixel values above the last
    // palette index, such as 12, are written as they are.
    EXPECT_EQ(Bytes(out.begin() + 62, out.end()), (Bytes{10, 11, 12, 0, 0, 1, 2, 0}));
}

TEST(BitmapImage, SavedColourImageReadsBackAsTheSameGrey) {
    BmpSpec s;
    s.bits = 32;
    s.width = 7;
    s.height = 3;
    s.pixel = [](int32_t x, int32_t y) {
        // The largest value is 30 * 6 + 2 = 182, so nothing wraps. Four equal bytes have exactly
        // that value as their mean, so decoding loses nothing.
        uint8_t v = static_cast<uint8_t>(30 * x + y);
        return Bytes{v, v, v, v};
    };
    BitmapImage im;
    ASSERT_EQ(Decode(im, MakeBmp(s)), 0);
    ASSERT_EQ(SaveBitmapFile(im, "grey.bmp"), 0);
    BitmapImage back;
    ASSERT_EQ(LoadBitmapFile(back, "grey.bmp"), 0);
    // The colour image was saved with 8 bits per pixel, because the pixels hold one grey byte
    // each.
    EXPECT_EQ(back.biBitCount, 8);
    EXPECT_EQ(back.pixels, im.pixels);
    EXPECT_EQ(im.biBitCount, 32);  // the saved image is not changed
}

// The stored pixel offset is kept for a gap of a few kilobytes after the palette; an offset inside
// the headers, or one far beyond (a 1206-byte file claiming 0xFFFFFFF0), puts the rows right
// behind the palette instead of writing a file of gigabytes.
TEST(BitmapImage, SaveBoundsTheStoredPixelOffset) {
    // 1078 is where the palette ends: 54 + 4 * 256. The cases sit on both sides of each limit:
    // 1077 is one byte inside the palette, a gap of exactly kMaxBitmapRowGap is kept, and one byte
    // more falls back to 1078.
    const struct {
        uint32_t stored;
        uint32_t written;
    } cases[] = {
        {0, 1078},
        {1077, 1078},
        {1078 + 16, 1078 + 16},
        {1078 + kMaxBitmapRowGap, 1078 + kMaxBitmapRowGap},
        {1078 + kMaxBitmapRowGap + 1, 1078},
        {0xFFFFFFF0u, 1078},
    };
    for (const auto& c : cases) {
        BmpSpec s;
        s.width = 64;
        s.height = 2;
        Bytes bytes = MakeBmp(s);
        ASSERT_EQ(bytes.size(), 1206u);
        // Just the claimed offset changes; the rows stay where they are. The loaded pixels can
        // therefore differ from the pattern, and the last check compares with what was loaded, not
        // with the spec.
        Put(bytes, 10, c.stored, 4);
        WriteFile("offset.bmp", bytes);
        BitmapImage im;
        ASSERT_EQ(LoadBitmapFile(im, "offset.bmp"), 0) << c.stored;
        ASSERT_EQ(SaveBitmapFile(im, "saved.bmp"), 0) << c.stored;
        const Bytes out = ReadFile("saved.bmp");
        // Two rows of 64 pixels need no padding, so 128 bytes follow the offset. The file size
        // thus shows where the rows were put.
        EXPECT_EQ(out.size(), c.written + 128u) << c.stored;
        BitmapImage back;
        ASSERT_EQ(LoadBitmapFile(back, "saved.bmp"), 0) << c.stored;
        EXPECT_EQ(back.bfOffBits, c.written) << c.stored;
        EXPECT_EQ(back.pixels, im.pixels) << c.stored;
    }
}

// Saving refuses an image that was never loaded, a null name, a name of 256 characters and a
// folder that does not exist.
TEST(BitmapImage, SaveRefusals) {
    BitmapImage empty;
    EXPECT_EQ(SaveBitmapFile(empty, "empty.bmp"), 1);
    BitmapImage im;
    ASSERT_EQ(Decode(im, MakeBmp(BmpSpec{})), 0);
    EXPECT_EQ(SaveBitmapFile(im, nullptr), 1);
    EXPECT_EQ(SaveBitmapFile(im, std::string(256, 'x').c_str()), 1);
    EXPECT_EQ(SaveBitmapFile(im, "no-such-folder/x.bmp"), 1);
    // Leaves 5 bytes where the header's 3 by 2 pixels need 6.
    im.pixels.pop_back();  // a store smaller than its header says is never read past
    EXPECT_EQ(SaveBitmapFile(im, "short.bmp"), 1);
}

// A field is read whole or not at all. After the first two bytes a second read of two answers 1
// and leaves the position alone, which is why ReadByte still finds the 3.
TEST(ByteStream, ReadsStopAtTheCount) {
    const uint8_t data[3] = {1, 2, 3};
    ByteStream s{data, 3, 0};
    uint8_t two[2];
    EXPECT_EQ(s.ReadField(two, 2), 0);
    EXPECT_EQ(two[1], 2);
    EXPECT_EQ(s.ReadField(two, 2), 1);  // one byte left: nothing read
    EXPECT_EQ(s.ReadByte(), 3);
    // The end is reported as -1, a value no byte can have.
    EXPECT_EQ(s.ReadByte(), -1);
}
