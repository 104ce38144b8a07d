// The symbol library through its exports only, looked up by name as a host does.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "api/ApiLoader.h"

namespace {

using TextFn = int32_t(VMR_CALL*)(const char*, int32_t);
using ByteArrayFn = int32_t(VMR_CALL*)(const char*, int32_t, uint8_t*, int32_t);
using SaveBitmapFn = int32_t(VMR_CALL*)(const char*, int32_t, const char*, int32_t);
using TiffFn = int32_t(VMR_CALL*)(int32_t, char**);

// argBytes is the size of the parameters at four bytes each: 8 for the exports with two, 16 for
// those with four. TarsidoName makes the exported name from it and the plain name, so a wrong
// count looks up a different name.
template <typename Fn>
Fn Export(const char* plain, int argBytes) {
    return vmrtest::Library("tarsido").Get<Fn>(vmrtest::TarsidoName(plain, argBytes).c_str());
}

// These accessors repeat the lookup on each call. The byte count has to agree with the parameter
// list of the function type beside it.
TextFn Width() { return Export<TextFn>("VmrAztec_MenuBitmapWidth", 8); }
TextFn Height() { return Export<TextFn>("VmrAztec_MenuBitmapHeight", 8); }
ByteArrayFn ByteArray() { return Export<ByteArrayFn>("VmrAztec_MenuByteArray", 16); }
SaveBitmapFn SaveBitmap() { return Export<SaveBitmapFn>("VmrAztec_SaveMenuBitmap", 16); }
TiffFn Tiff() { return Export<TiffFn>("VmrAztec_MenuTiff", 8); }

// The exports take lengths as int32_t, so the size is narrowed here in one place.
int32_t Length(const std::string& s) { return static_cast<int32_t>(s.size()); }

// A file that cannot be opened gives an empty vector, which the size checks of the callers then
// report.
std::vector<uint8_t> ReadFile(const char* path) {
    std::vector<uint8_t> d;
    if (std::FILE* f = std::fopen(path, "rb")) {
        // The byte is held in an int so that a 0xFF in the file is not taken for EOF.
        for (int c; (c = std::fgetc(f)) != EOF;) d.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    return d;
}

// Reads four bytes, lowest first. The caller must make sure that at + 3 lies inside the data; the
// tests assert the file size before they call it. The top byte is cast before the shift to keep it
// out of the sign bit of an int.
uint32_t U32(const std::vector<uint8_t>& d, size_t at) {
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}

// The strings are taken by value, so the export gets writable text that lives until the call
// returns. The pointers lead into args, which must not change once they are collected. No null
// pointer ends the list; the count alone bounds it.
int32_t RunTiff(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return Tiff()(static_cast<int32_t>(argv.size()), argv.data());
}

TEST(TarsidoExports, EveryExportIsThere) {
    ASSERT_TRUE(vmrtest::Library("tarsido").Loaded());
    EXPECT_NE(Width(), nullptr);
    EXPECT_NE(Height(), nullptr);
    EXPECT_NE(ByteArray(), nullptr);
    EXPECT_NE(SaveBitmap(), nullptr);
    EXPECT_NE(Tiff(), nullptr);
}

TEST(TarsidoExports, SizeOfAMenuSymbol) {
    ASSERT_NE(Width(), nullptr);
    EXPECT_EQ(Width()("ABC", 3), 30);
    EXPECT_EQ(Height()("ABC", 3), 30);
    const std::string digits(1860, '5');
    EXPECT_EQ(Width()(digits.data(), Length(digits)), 218);

    // Both lengths answer -1, and the printed text tells them apart. 1998 characters are refused
    // silently, while 1997 letters get as far as the encoder, which fails and says so.
    const std::string tooLong(1998, 'A');
    testing::internal::CaptureStdout();
    EXPECT_EQ(Width()(tooLong.data(), Length(tooLong)), -1);
    EXPECT_EQ(Height()(tooLong.data(), Length(tooLong)), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    const std::string letters(1997, 'A');
    testing::internal::CaptureStdout();
    EXPECT_EQ(Width()(letters.data(), Length(letters)), -1);
    // rfind with position 0 can match at the start only, so this tests a prefix and leaves the
    // rest of the output open.
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("Symbol Encoding Fails!\n", 0), 0u);
}

TEST(TarsidoExports, ByteArray) {
    ASSERT_NE(ByteArray(), nullptr);
    // A null array answers 0, the same as a successful fill.
    EXPECT_EQ(ByteArray()("ABC", 3, nullptr, 0), 0);
    // One byte per pixel, 30 by 30. The fill value 7 is no pixel value, so it shows whether the
    // refused call below wrote to the first byte.
    std::vector<uint8_t> pixels(900, 7);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ByteArray()("ABC", 3, pixels.data(), 899), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("\nThe array size is not large enough for the bitmap.\n\nCommand line: \"SYMBMP ", 0), 0u);
    EXPECT_EQ(pixels[0], 7);
    EXPECT_EQ(ByteArray()("ABC", 3, pixels.data(), 900), 0);
    size_t dark = 0;
    // 0 is a dark pixel and 1 a light one. The wide bounds after the loop rule out a blank or a
    // solid square without fixing the pattern.
    for (uint8_t p : pixels) {
        ASSERT_LE(p, 1);
        dark += p == 0;
    }
    EXPECT_GT(dark, 100u);
    EXPECT_LT(dark, 800u);
}

TEST(TarsidoExports, SaveMenuBitmap) {
    ASSERT_NE(SaveBitmap(), nullptr);
    // The length 8 passed below covers just "menu.bmp". If the export read on to the terminator,
    // the file would get another name and the read would find nothing.
    const char path[] = "menu.bmpIGNORED";
    std::remove("menu.bmp");
    EXPECT_EQ(SaveBitmap()("ABC", 3, path, 8), 0);
    const std::vector<uint8_t> f = ReadFile("menu.bmp");
    // 62 bytes of headers and two-entry palette, then 30 rows. A row of 30 one-bit pixels needs 4
    // bytes, so 62 + 120 = 182.
    ASSERT_EQ(f.size(), 182u);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(U32(f, 2), 182u);
    EXPECT_EQ(U32(f, 18), 30u);
    EXPECT_EQ(U32(f, 22), 30u);

    testing::internal::CaptureStdout();
    EXPECT_EQ(SaveBitmap()("ABC", 3, "no-such-folder/x.bmp", 20), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("\nCan't Open \"no-such-folder/x.bmp\"\n", 0), 0u);
}

TEST(TarsidoExports, MenuTiff) {
    ASSERT_NE(Tiff(), nullptr);
    testing::internal::CaptureStdout();
    // This export answers the other way round from SaveMenuBitmap: 1 is success and 0 a refusal.
    EXPECT_EQ(RunTiff({"tarsido", ""}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("\nFileName is Required!\n\nCommand line: \"SYMTIF ", 0), 0u);

    // A file left by an earlier run must not satisfy the checks below.
    std::remove("aztec.tif");
    EXPECT_EQ(RunTiff({"tarsido", "/HELLO"}), 1);
    const std::vector<uint8_t> f = ReadFile("aztec.tif");
    ASSERT_GT(f.size(), 174u);
    // The first directory entry starts at 10, after the 8-byte file header and the 2-byte entry
    // count, and an entry holds its value at byte 8.
    EXPECT_EQ(U32(f, 10 + 8), 15u);          // image width: 15 modules at X-dimension 1
    EXPECT_EQ(U32(f, 158), 1000u);           // 1000 / 10: 100 dots per inch
    EXPECT_EQ(U32(f, 162), 10u);
    // 15 one-bit pixels take 2 bytes a row, so the rows add 30 bytes to the 174 in front of them.
    EXPECT_EQ(f.size(), 174u + 15u * 2u);

    testing::internal::CaptureStdout();
    EXPECT_EQ(RunTiff({"tarsido", "/HELLO", "/x0"}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("\nIllegal X-dimension!\n", 0), 0u);
}

// Files for the native decoder: the Windows build decodes them with ZXingReader afterwards. Each
// symbol's text goes beside it.
TEST(TarsidoFiles, WritesSymbolsForTheDecoder) {
    // Whole repeats of 24 characters are added until 300 is reached, which gives 13 of them, 312
    // characters. Capitals, small letters, digits and punctuation alternate within each repeat.
    std::string mixed;
    while (mixed.size() < 300) mixed += "TIMEOUT0300;x9, Yes. @~|";
    const struct {
        const char* name;
        std::string text;
    } files[] = {{"decode-menu", "DTPENA1;OCREXP0"}, {"decode-long", mixed}};
    for (const auto& f : files) {
        const std::string bmp = std::string(f.name) + ".bmp";
        EXPECT_EQ(SaveBitmap()(f.text.data(), Length(f.text), bmp.data(), Length(bmp)), 0) << f.name;
        if (std::FILE* t = std::fopen((std::string(f.name) + ".txt").c_str(), "wb")) {
            // Written in binary mode and without a line end, so the file holds exactly the bytes
            // that went into the symbol.
            std::fwrite(f.text.data(), 1, f.text.size(), t);
            std::fclose(t);
        }
    }
}

}  // namespace
