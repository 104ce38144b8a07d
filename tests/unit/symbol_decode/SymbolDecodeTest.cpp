// What the symbol library writes, read back by an independent decoder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "symbol/TarsidoExports.h"
#include "unit/symbol_decode/DecodeSupport.h"

using namespace decodetest;

namespace {

int32_t Length(const std::string& s) { return static_cast<int32_t>(s.size()); }

// Binary mode keeps bytes such as \r\n and 0x1A unchanged on platforms that translate text files.
void WriteFile(const char* path, const std::string& data) {
    if (std::FILE* f = std::fopen(path, "wb")) {
        std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
    }
}

// The TIFF tool on a message file; the argument vector as a host passes it.
int32_t Tiff(const std::string& message, std::vector<std::string> options) {
    WriteFile("message.bin", message);
    // Without this, a run that writes nothing would leave the image of an earlier call to be read
    // as its result.
    std::remove("aztec.tif");
    std::vector<std::string> args = {"tarsido", "message.bin"};
    args.insert(args.end(), options.begin(), options.end());
    // The pointers refer to the strings inside args, so they are collected only once args has its
    // final size; a later insert could move the strings.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return VmrAztec_MenuTiff(static_cast<int32_t>(argv.size()), argv.data());
}

// Reads the image that the last Tiff call left in the working directory. A complaint fails the
// test but still returns the image, so the caller's own checks run too.
Grey TiffImage() {
    int32_t complaints = -1;
    Grey g = ReadTiff("aztec.tif", complaints);
    EXPECT_EQ(complaints, 0) << "libtiff reported the file";
    return g;
}

// The step 7 shares no factor with 10, so the text runs through all ten digits (0741852963) before
// it repeats.
std::string Digits(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>('0' + (i * 7) % 10);
    return s;
}

// The step 5 shares no factor with 26, so all the letters appear before the text repeats: a, f, k,
// p, u, z, e and so on.
std::string Letters(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>('a' + (i * 5) % 26);
    return s;
}

// Gives 0x80, 0x8D, 0x9A and so on; no byte falls below 0x80, and 128 of them cover the whole
// upper half.
std::string HighBytes(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>(0x80 + (i * 13) % 128);
    return s;
}

// Whole parts are appended until n is reached and the surplus is cut, so the text has exactly n
// characters and may end in the middle of a command.
std::string MixedCommands(size_t n) {
    const std::string parts[] = {"DTPENA1;", "OCREXP0;", "TIMEOUT0300;", "x9, ", "Yes. ", "@~|", "\r\n", "1.25;"};
    std::string s;
    for (size_t i = 0; s.size() < n; ++i) s += parts[i % 8];
    s.resize(n);
    return s;
}

// A side of 0 leaves the symbol size unchecked; the text must then only survive the round trip.
struct MenuCase {
    const char* name;
    std::string text;
    int32_t side;  // modules
};

// Sends each text through the three outputs (BMP, pixel array, TIFF) and expects the same pixels
// and the same decoded bytes from each. The BMP is the reference for the other two.
TEST(MenuSymbolDecode, BitmapPixelArrayAndTiffDecodeToTheText) {
    const MenuCase cases[] = {
        {"one capital", "A", 15},
        {"ABC", "ABC", 15},
        {"lower with space", "hello world", 19},
        {"pairs and punctuation", "Hello, World! one. two: three", 23},
        {"mixed", "a@b|c~d\\e^f_g`h", 23},
        {"punct", "!\"#$%&'()*+,-./:;<=>?[]{}", 23},
        {"digits", "0123456789", 15},
        {"digit pairs", "12.34, 56. 7", 15},
        {"crlf", "LINE1\r\nLINE2", 19},
        {"controls", std::string("\x01\x02\x0d\x1b\x1f\x7f"), 15},
        {"binary shift", std::string("\x0e\x1a\x80\xa0\xff\xfe") + "Z", 19},
        {"menu commands", "DTPENA1;OCREXP0;TIMEOUT0300;OCRALL1DCD1", 0},
        {"mixed commands", MixedCommands(400), 0},
        {"binary run", HighBytes(300), 0},
        {"long letters", Letters(1200), 0},
        {"longest digits", Digits(1860), 109},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The menu exports are expected to append a period, so the decoded bytes are one longer
        // than the input: "A" reads back as "A.".
        const std::string expected = c.text + ".";
        const int32_t width = VmrAztec_MenuBitmapWidth(c.text.data(), Length(c.text));
        ASSERT_GT(width, 0);
        EXPECT_EQ(VmrAztec_MenuBitmapHeight(c.text.data(), Length(c.text)), width);
        if (c.side > 0) {
            // Menu symbols have two pixels to a module, so 15 modules make 30 pixels.
            EXPECT_EQ(width, 2 * c.side);
        }

        ASSERT_EQ(VmrAztec_SaveMenuBitmap(c.text.data(), Length(c.text), "menu.bmp", 8), 0);
        const Grey bmp = ReadBmp("menu.bmp");
        ASSERT_EQ(bmp.width, width);
        ASSERT_EQ(bmp.height, width);
        // Eight white pixels are a margin of four modules at two pixels each.
        Decoded d = Decode(WithQuietZone(bmp, 8));
        EXPECT_TRUE(d.valid) << "BMP";
        EXPECT_EQ(d.bytes, expected) << "BMP";
        EXPECT_TRUE(d.readerInit) << "BMP";

        // The export writes one byte per pixel, so a 30-pixel side needs 900 bytes.
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(width));
        ASSERT_EQ(VmrAztec_MenuByteArray(c.text.data(), Length(c.text), pixels.data(), static_cast<int32_t>(pixels.size())), 0);
        const Grey array = FromPixelArray(pixels, width, width);
        // FromPixelArray has already turned the rows top first, so a wrong row order in either
        // output shows up here even if the decoder could cope with it.
        EXPECT_EQ(array.pixels, bmp.pixels);
        d = Decode(WithQuietZone(array, 8));
        EXPECT_EQ(d.bytes, expected) << "pixel array";
        EXPECT_TRUE(d.readerInit) << "pixel array";

        // The tool gets the text with its period, since it encodes the message file as it stands.
        // The /x2 option matches the two pixels per module of the menu bitmap, which the pixel
        // comparison below depends on, and /m asks for the reader-initialisation flag. The tool
        // answers 1 on success, while the exports above answer 0.
        ASSERT_EQ(Tiff(expected, {"/m", "/x2"}), 1);
        const Grey tiff = TiffImage();
        EXPECT_EQ(tiff.pixels, bmp.pixels);
        d = Decode(WithQuietZone(tiff, 8));
        EXPECT_EQ(d.bytes, expected) << "TIFF";
        EXPECT_TRUE(d.readerInit) << "TIFF";
    }
}

// The two exports report the same failure differently: the width is -1, the byte array returns 1.
TEST(MenuSymbolDecode, LettersBeyondTheMenuLimitFail) {
    const std::string text(1997, 'A');
    testing::internal::CaptureStdout();
    EXPECT_EQ(VmrAztec_MenuBitmapWidth(text.data(), Length(text)), -1);
    const std::string out = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the rest of the message stays free.
    EXPECT_EQ(out.rfind("Symbol Encoding Fails!\n\nCommand line: \"SYMBMP", 0), 0u);
    std::vector<uint8_t> pixels(400 * 400);
    // The first capture has to be fetched before a second can begin. This one only keeps the
    // message out of the test log, and its text is dropped.
    testing::internal::CaptureStdout();
    EXPECT_EQ(VmrAztec_MenuByteArray(text.data(), Length(text), pixels.data(), 400 * 400), 1);
    testing::internal::GetCapturedStdout();
}

struct SizeCase {
    const char* name;
    std::string message;
    std::vector<std::string> options;
    int32_t side;  // modules, 0: not checked
    std::string expected = "";  // the decoded text when it is not the message
};

// Each case gives the tool a message and its switches, then checks size and content. In the
// compact cases the side grows by 4 modules per layer: /e101 gives 15, /e102 gives 19 and /e104
// gives 27.
TEST(TiffSymbolDecode, CompactAndFullRangeSizesAndXDimensions) {
    const SizeCase cases[] = {
        {"compact 1", "AZTEC", {"/e101"}, 15},
        {"compact 2", "AZTEC", {"/e102"}, 19},
        {"compact 3", "AZTEC CODE 24778", {"/e103"}, 23},
        {"compact 4", "AZTEC CODE 24778", {"/e104"}, 27},
        {"compact by default", Letters(60), {}, 0},
        {"full-range 1", "AZTEC", {"/e201"}, 19},
        {"full-range 5 with grid", "AZTEC", {"/e205"}, 37},
        {"full-range 12", MixedCommands(300), {"/e212"}, 67},
        {"fixed percentage", MixedCommands(200), {"/e50"}, 0},
        {"32 layers and a split binary run", HighBytes(2200), {"/e232"}, 151},
        {"x-dimension 1", "X1", {"/x1"}, 15},
        {"x-dimension 3", "X3", {"/x3"}, 15},
        {"x-dimension 5 with undercut", "X5", {"/x5", "/u1"}, 15},
        {"symbol height", "H", {"/h100", "/e201"}, 19},
        {"escape switch keeps a literal escape", "A\x1b\x1b" "B", {"/f"}, 15, "A\x1b" "B"},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Tiff(c.message, c.options), 1);
        const Grey g = TiffImage();
        if (c.side > 0) {
            // The pixels per module differ between cases, so the height is only required to be a
            // multiple of the side: at /x3, 15 modules make 45 pixels.
            EXPECT_EQ(g.height % c.side, 0) << g.height;
        }
        const Decoded d = Decode(WithQuietZone(g, 10));
        EXPECT_TRUE(d.valid);
        EXPECT_EQ(d.bytes, c.expected.empty() ? c.message : c.expected);
        // None of these cases passes /m, so the reader-initialisation flag must stay clear.
        EXPECT_FALSE(d.readerInit);
    }
}

TEST(TiffSymbolDecode, ReverseVideoDecodesInverted) {
    const std::string text = "REVERSE VIDEO 123";
    ASSERT_EQ(Tiff(text, {"/r", "/m", "/x3"}), 1);
    const Grey g = TiffImage();
    // The quiet zone of an inverted symbol is dark: invert the symbol alone, then add light margins.
    const Decoded d = Decode(WithQuietZone(Inverted(g), 10));
    EXPECT_EQ(d.bytes, text);
    EXPECT_TRUE(d.readerInit);
}

// Splits one text over three symbols drawn side by side in one image, then cuts them apart and
// decodes each alone. The pieces, joined in order, must give back the text, and each symbol must
// report its own index and the total.
TEST(TiffSymbolDecode, StructuredAppendSymbolsDecodeAlone) {
    const std::string text = MixedCommands(240);
    for (const char* id : {"", "/iSEQ7"}) {
        SCOPED_TRACE(id);
        std::vector<std::string> options = {"/n3", "/x2"};
        // An empty id adds no switch, and the decoder must then report an empty sequence ID.
        if (id[0] != '\0') options.push_back(id);
        ASSERT_EQ(Tiff(text, options), 1);
        const Grey g = TiffImage();
        const int32_t side = g.height;
        // Symbols are square, so the image height is one side. Two gaps of 2 pixels separate the
        // three: with a side of 46 the width is 142 and the crops start at 0, 48 and 96.
        ASSERT_EQ(g.width, 3 * side + 2 * 2);
        std::string joined;
        for (int32_t k = 0; k < 3; ++k) {
            const Decoded d = Decode(WithQuietZone(Cropped(g, k * (side + 2), 0, side, side), 10));
            EXPECT_TRUE(d.valid) << k;
            EXPECT_EQ(d.sequenceIndex, k);
            EXPECT_EQ(d.sequenceSize, 3);
            EXPECT_EQ(d.sequenceId, id[0] != '\0' ? "SEQ7" : "");
            joined += d.bytes;
        }
        EXPECT_EQ(joined, text);
    }
}

// Every symbol of a sequence must carry its whole header (ID, position and count letters): an ID
// whose characters cost more than 5 bits each (lower case, digits, punctuation) once let the
// search stop inside the header, and a reader took such a symbol for plain text.
TEST(TiffSymbolDecode, AppendIdsOfEveryKindKeepWholeHeaders) {
    const char* const ids[] = {"SEQ", "seq", "z1", "42", "a.b", "#!?", "Mix9-x", "lower case: 27 characters!"};
    const std::string texts[] = {"AB", "ab", MixedCommands(70), Digits(150)};
    for (const char* id : ids) {
        for (const std::string& text : texts) {
            for (int32_t n : {2, 3, 5}) {
                // A symbol that holds its header and nothing else (a text shorter than the
                // sequence) makes zxing-cpp 1.4 crash: every symbol here gets some text.
                if (static_cast<int32_t>(text.size()) < n) continue;
                SCOPED_TRACE(std::string(id) + " n" + std::to_string(n) + " text of " + std::to_string(text.size()));
                const std::string idOption = std::string("/i") + id;
                // An ID with a space must make the tool answer 0, so there is no image to check
                // and the loop goes on to the next count.
                if (std::string(id).find(' ') != std::string::npos) {
                    EXPECT_EQ(Tiff(text, {"/n" + std::to_string(n), idOption}), 0);  // a space is refused
                    continue;
                }
                ASSERT_EQ(Tiff(text, {"/n" + std::to_string(n), idOption, "/x3"}), 1);
                const Grey g = TiffImage();
                const int32_t side = g.height;
                // At /x3 the gap is 3 pixels wide, one module, and there is one gap fewer than
                // symbols: five symbols take 5 * side + 12.
                ASSERT_EQ(g.width, n * side + (n - 1) * 3);
                std::string joined;
                for (int32_t k = 0; k < n; ++k) {
                    // The margin of 12 pixels is four modules at /x3.
                    const Decoded d = Decode(WithQuietZone(Cropped(g, k * (side + 3), 0, side, side), 12));
                    EXPECT_TRUE(d.valid) << k;
                    EXPECT_EQ(d.sequenceIndex, k);
                    EXPECT_EQ(d.sequenceSize, n);
                    EXPECT_EQ(d.sequenceId, id);
                    joined += d.bytes;
                }
                EXPECT_EQ(joined, text);
            }
        }
    }
}

// The size export must predict what the TIFF tool draws. The tool does not add the menu's period,
// so it is added here; otherwise the two would encode different texts and could differ in size.
TEST(TiffSymbolDecode, SizeExportAgreesWithTheImages) {
    for (const std::string& text : {std::string("S"), MixedCommands(90), Digits(700)}) {
        const int32_t width = VmrAztec_MenuBitmapWidth(text.data(), Length(text));
        ASSERT_EQ(Tiff(text + ".", {"/m", "/x2"}), 1);
        const Grey g = TiffImage();
        EXPECT_EQ(g.width, width);
        EXPECT_EQ(g.height, width);
    }
}

#if defined(VMR_TIFFINFO)
// Runs the tiffinfo program on the written file as a second reader beside libtiff. The resolution
// is expected to be the same for both x-dimensions, as it follows /d4.
TEST(TiffSymbolDecode, TiffinfoReadsTheFileCleanly) {
    for (const char* x : {"/x1", "/x3"}) {
        ASSERT_EQ(Tiff("TIFFINFO", {x, "/d4"}), 1);
        // The macro must be a string literal, since it is joined to the arguments at compile time.
        // Standard error is merged into the pipe because warnings would otherwise never reach the
        // text searched below.
        std::FILE* p = popen(VMR_TIFFINFO " aztec.tif 2>&1", "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
        EXPECT_EQ(pclose(p), 0) << out;
        EXPECT_EQ(out.find("Warning"), std::string::npos) << out;
        EXPECT_EQ(out.find("Error"), std::string::npos) << out;
        EXPECT_NE(out.find("Resolution: 250, 250 pixels/inch"), std::string::npos) << out;
        EXPECT_NE(out.find("min-is-white"), std::string::npos) << out;
    }
}
#endif

}  // namespace
