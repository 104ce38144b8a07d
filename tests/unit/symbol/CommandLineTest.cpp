/*
 * Runs the symbol commands in-process as a shell would call them and pins down exit status,
 * printed text and files produced. For the TIFF command, one helper clears the old output file,
 * passes an argument vector, captures standard output and reports whether a new file appeared;
 * small readers then inspect that file. The bitmap command is driven by vectors from the menu
 * argument builder, which ties the builder's length limits to the parser's. Output and message
 * files have fixed names, so the tests must not run concurrently in the same directory.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "symbol/CommandLine.h"
#include "symbol/MenuArguments.h"
#include "symbol/SymbolRaster.h"

using namespace Tarsido;

namespace {

// Compared byte for byte after the messages of a refused run, so a change to the command's usage
// text has to be made here too. It ends without a newline.
const char* const kTiffUsage =
    "\nCommand line: \"SYMTIF FileName /e# /x# /h# /u# /d# /n# /iABC /f /m /r /l /p\"\n"
    " where: \"FileName\" is the Input Message file name (required!)\n"
    "           [alternately, \"/abcde...\" loads Message from the Command line]\n"
    "        /e# specifies Minimum EC Percentage or Symbol Type & Size:\n"
    "           0 = default of 23%+3 codewords, 1 to 99 = fixed EC%,\n"
    "           101 to 104 = #layers (+100) in Compact format,\n"
    "           201 to 232 = #layers (+200) in Full-Range format,\n"
    "           300 = Aztec \"Rune\" format\n"
    "        /x# specifies the X-dimension (1 to N dots, default = 1)\n"
    "        /h# specifies symbol height, adjusting X (N dots, default = 0 = Off)\n"
    "        /u# specifies bar undercut (0 to x-1 dots, default = 0)\n"
    "        /d# specifies dot dimension (in 0.001\" increments, default = 10)\n"
    "        /n# invokes Message Append across # symbols (default = 1 = OFF)\n"
    "        /iABC specifies \"ABC\" as the Message Append ID string (default = none)\n"
    "        /f  invokes \"<Esc>n\" => FLG(n), \"<Esc><Esc>\" => ASCII 27\n"
    "        /m  creates a Reader Initialization (Menuing) symbol\n"
    "        /r  creates the symbol in Reverse Video\n"
    "        /l  Lists all the Encoding Steps\n"
    "        /p  Plots the symbol on the screen\n"
    "The FileName is required, all other arguments optional.  The output will be a\n"
    "TIFF image file named \"AZTEC.TIF\".";

struct ToolRun {
    int32_t status;
    std::string out;
    bool wroteFile;
};

// The first string stands in the program-name slot, so the tests pass "" there and the message or
// file name comes second.
ToolRun RunTiff(std::vector<std::string> args) {
    // A file left by an earlier run would otherwise count as written by this one.
    std::remove(kTiffFileName);
    // The pointers refer into args, which is a by-value parameter and stays unchanged until the
    // command has returned.
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    testing::internal::CaptureStdout();
    const int32_t status = RunTiffCommand(static_cast<int32_t>(argv.size()), argv.data());
    ToolRun r{status, testing::internal::GetCapturedStdout(), false};
    if (std::FILE* f = std::fopen(kTiffFileName, "rb")) {
        r.wroteFile = true;
        std::fclose(f);
    }
    return r;
}

std::vector<uint8_t> TiffBytes() {
    std::vector<uint8_t> d;
    if (std::FILE* f = std::fopen(kTiffFileName, "rb")) {
        // The int keeps EOF distinct from a 0xFF byte in the image.
        for (int c; (c = std::fgetc(f)) != EOF;) d.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    return d;
}

// Reads the little-endian 16-bit value of the first directory entry, taking the directory to
// follow the 8-byte header: 8 + 2 for the entry count + 8 for tag, type and count = 18. A missing
// or short file gives 0, which matches no expected width.
uint32_t TiffWidth() {
    const std::vector<uint8_t> d = TiffBytes();
    return d.size() < 24 ? 0 : static_cast<uint32_t>(d[18] | (d[19] << 8));
}

TEST(RunTiffCommand, MessagesOfRefusedOptions) {
    struct Case {
        std::vector<std::string> args;
        std::string messages;  // printed before the usage text
    };
    // Messages follow a fixed order of checks, not the order of the arguments: in the long case
    // /x0 precedes /E100 but is reported after it, while the unrecognized /Q comes first. A bad
    // X-dimension also suppresses the undercut message, as /x0 with /u5 shows. With /h20 a
    // 19-module symbol gets X = 20 / 19 = 1, which leaves no room for /u3. The escape "\x1b" is
    // split from "9" because a hex escape would swallow the digit.
    const Case cases[] = {
        {{"", ""}, "\nFileName is Required!\n"},
        {{""}, "\nFileName is Required!\n"},
        {{"", "/AB", "/e100"}, "\nIllegal Error Correction Level!\n"},
        {{"", "/AB", "/e150"}, "\nIllegal Error Correction Level!\n"},
        {{"", "/AB", "/e233"}, "\nIllegal Error Correction Level!\n"},
        {{"", "/AB", "/e-1"}, "\nIllegal Error Correction Level!\n"},
        {{"", "/AB", "/x0"}, "\nIllegal X-dimension!\n"},
        {{"", "/AB", "/x0", "/u5"}, "\nIllegal X-dimension!\n"},
        {{"", "/AB", "/x2", "/u2"}, "\nIllegal Undercut!\n"},
        {{"", "/AB", "/u-1"}, "\nIllegal Undercut!\n"},
        {{"", "/AB", "/d0"}, "\nIllegal dot dimension!\n"},
        {{"", "/AB", "/n0"}, "\nIllegal Structured Append Value!\n"},
        {{"", "/AB", "/n27"}, "\nIllegal Structured Append Value!\n"},
        {{"", "/AB", "/n2", "/i" + std::string(28, 'I')}, "\nIllegal Structured Append Value!\n"},
        {{"", "/AB", "/n2", "/iAB CD"}, "\nIllegal Structured Append Value!\n"},  // a reader would see ID "AB"
        {{"", "/AB", "/n2", "/i "}, "\nIllegal Structured Append Value!\n"},
        {{"", "/AB", "/q"}, "\nUnrecognized Argument!\n"},
        {{"", "/AB", "/"}, "\nUnrecognized Argument!\n"},
        {{"", "", "/Q", "/x0", "/E100", "/d-3", "/n99"},
         "\nUnrecognized Argument!\n\nFileName is Required!\n\nIllegal Error Correction Level!\n"
         "\nIllegal X-dimension!\n\nIllegal dot dimension!\n\nIllegal Structured Append Value!\n"},
        {{"", "missing-message.txt"}, "\nCan't Open \"missing-message.txt\"\n"},
        {{"", "/"}, ""},
        {{"", "/A\x1b" "9", "/f"}, "Symbol Encoding Fails!\n"},
        {{"", "/" + std::string(1997, 'a'), "/m"}, "Symbol Encoding Fails!\n"},
        {{"", "/AB", "/e232", "/x500"}, "\nIllegal X-dimension!\n"},
        {{"", "/AB", "/e102", "/h20", "/u3"}, "\nIllegal Undercut!\n"},
    };
    for (const Case& c : cases) {
        const ToolRun r = RunTiff(c.args);
        EXPECT_EQ(r.status, 1) << c.args.back();
        EXPECT_EQ(r.out, c.messages + kTiffUsage) << c.args.back();
        EXPECT_FALSE(r.wroteFile) << c.args.back();
    }
}

TEST(RunTiffCommand, AcceptedOptionsWriteTheFile) {
    // Several cases sit on the edge of a range: /e99, /e104, /e232 and a 27-character ID pass,
    // where /e100, /e233 and 28 characters are refused. /h100 gives X = 5, so the undercut of 3
    // that fails with /h20 is accepted here.
    const std::vector<std::vector<std::string>> cases = {
        {"", "/AB"},
        {"", "-AB"},
        {"", "/AB", "/e99"},
        {"", "/AB", "/e104"},
        {"", "/AB", "/e232"},
        {"", "/300", "/e300"},
        {"", "/AB", "/X2", "/U1", "/M", "/R", "/D4", "/N2", "/IXY"},
        {"", "/AB", "/n2", "/i" + std::string(27, 'I')},
        {"", "/AB", "plain", "/q", "/x0"},  // the options after a plain argument are ignored
        {"", "/AB", "/e102", "/h100", "/u3"},
        {"", "/" + std::string(1998, 'A')},
    };
    for (const auto& args : cases) {
        const ToolRun r = RunTiff(args);
        EXPECT_EQ(r.status, 0) << args.back();
        EXPECT_EQ(r.out, "") << args.back();
        EXPECT_TRUE(r.wroteFile) << args.back();
    }
}

TEST(RunTiffCommand, FileNameOf2000CharactersFailsSilently) {
    // The slash and 1999 letters make 2000 characters, one more than the longest accepted
    // argument. The empty output shows that the command stops before it would complain about /q or
    // print the usage.
    const ToolRun r = RunTiff({"", "/" + std::string(1999, 'A'), "/q"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(r.wroteFile);
}

TEST(RunTiffCommand, SymbolHeightSetsTheXDimension) {
    struct Case {
        const char* height;
        uint32_t width;  // of a 19-module symbol
    };
    // The height is divided by the module count and rounded down: 100 / 19 gives 5, so the width
    // is 5 x 19 = 95. A height below 19 still yields one dot per module, and zero or a negative
    // height leaves the X-dimension as set.
    for (const Case& c : {Case{"/h100", 95}, Case{"/h5", 19}, Case{"/h0", 19}, Case{"/h-40", 19}}) {
        const ToolRun r = RunTiff({"", "/AB", "/e102", c.height});
        ASSERT_EQ(r.status, 0) << c.height;
        EXPECT_EQ(TiffWidth(), c.width) << c.height;
    }
    CommandSettings s;
    s.symbolHeight = 100;
    EXPECT_EQ(EffectiveXDimension(s, 19), 5);
    s.symbolHeight = 5;
    EXPECT_EQ(EffectiveXDimension(s, 19), 1);
    s.symbolHeight = 0;
    s.xDimension = 3;
    EXPECT_EQ(EffectiveXDimension(s, 19), 3);
}

TEST(RunTiffCommand, MessageFromAFileIsCutAt4000Bytes) {
    if (std::FILE* f = std::fopen("message.txt", "wb")) {
        const std::string text(4500, '7');
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    const ToolRun r = RunTiff({"", "message.txt", "/e300", "/l"});
    EXPECT_EQ(r.status, 0);
    // 4016 is the 15-character label, the 4000 digits kept and the newline.
    EXPECT_EQ(r.out.substr(0, 4016), "INPUT MESSAGE: " + std::string(4000, '7') + "\n");
    EXPECT_FALSE(r.wroteFile);

    // A NUL in a message file is a message byte (only a text export's NUL ends its text).
    if (std::FILE* f = std::fopen("zero-byte.txt", "wb")) {
        std::fwrite("AB\0CD", 1, 5, f);
        std::fclose(f);
    }
    const ToolRun nul = RunTiff({"", "zero-byte.txt", "/l"});
    EXPECT_EQ(nul.status, 0);
    const std::string listed = std::string("INPUT MESSAGE: AB") + '\0' + "CD\nBEST PATTERN: 2B1U2\n";
    EXPECT_EQ(nul.out.substr(0, listed.size()), listed);

    if (std::FILE* f = std::fopen("empty.txt", "wb")) std::fclose(f);
    const ToolRun empty = RunTiff({"", "empty.txt"});
    EXPECT_EQ(empty.status, 1);
    // An empty file is refused with the usage alone, just like a lone "/" as the message.
    EXPECT_EQ(empty.out, kTiffUsage);
}

TEST(RunTiffCommand, ListingOfAMenuSymbol) {
    // The listing can be checked by hand. A, B, C and the switch to digits take 5 bits each and
    // the period takes 4, giving 24 bits, or four 6-bit codewords: 000100 001100 100111 101101 =
    // 4, 12, 39, 45. With 13 check words, 13 / 17 is 76.5%. The mode message starts with 2 3
    // rather than 0 3 because /m sets the top bit of the codeword count.
    const ToolRun r = RunTiff({"", "/ABC.", "/m", "/l"});
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.wroteFile);
    EXPECT_EQ(r.out,
              "INPUT MESSAGE: ABC.\n"
              "BEST PATTERN: 3D1\n"
              " # of BITS: 24\n"
              "SIZE: Compact Symbol with 1 Layers; 15 x 15 Modules => 30 Byte Image\n"
              "ERROR CORRECTION: GF(64) with 67 as Prime Modulus Polynomial\n"
              "MESSAGE ENCODING:  2   3   4  30  13 \n"
              "CODEWORDS (4 Data + 13 Checks, 76.5% Redundancy):\n"
              "    4   12   39   45\n"
              "    4    5   43   45   54   25   40   13   58   34   46    0   60\n"
              "MODE MESSAGE:  2  3  7  7  3 14  6\n");
}

TEST(RunTiffCommand, ListingOfARune) {
    // Only the low eight bits of 300 fit a rune: 44, or 0x2C. Inverting alternate bits with 0xAA
    // gives 0x86, the leading 8 and 6 of the mode message.
    const ToolRun r = RunTiff({"", "/300", "/e300", "/l"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "INPUT MESSAGE: 300\n"
              "SIZE: Aztec \"Rune\"; 11 x 11 Modules => 22 Byte Image\n"
              "MODE MESSAGE:  8  6 14  4 13  9  3\n");
}

TEST(RunTiffCommand, PlotReplacesTheFile) {
    const ToolRun r = RunTiff({"", "/AB", "/p"});
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.wroteFile);
    // One character per module and a newline per row: 15 rows of 16.
    ASSERT_EQ(r.out.size(), 15u * 16u);
    for (size_t row = 0; row < 15; ++row) EXPECT_EQ(r.out[row * 16 + 15], '\n') << row;
    EXPECT_EQ(r.out.find_first_not_of(std::string("\xDB \n", 3)), std::string::npos);
}

TEST(RunTiffCommand, DrawingPassThatFailsWritesNoFile) {
    std::string text = "/";
    // Builds 138 characters, to be spread over five symbols whose size is fixed by /e102.
    for (int i = 0; i < 46; ++i) text += "a.b";
    const ToolRun r = RunTiff({"", text, "/n5", "/e102"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, std::string("Symbol Encoding Fails!\n") + kTiffUsage);
    EXPECT_FALSE(r.wroteFile);
}

TEST(RunBitmapCommand, OutputStepsOfTheMenuVector) {
    MenuArguments args;
    ASSERT_TRUE(args.Build("ABC", 3));
    EXPECT_STREQ(args.Vector()[1], "/ABC.");
    EXPECT_STREQ(args.Vector()[2], "/x2");
    EXPECT_STREQ(args.Vector()[3], "/m");

    BitmapRequest width;
    width.output = BitmapOutput::kWidth;
    EXPECT_EQ(RunBitmapCommand(args.Count(), args.Vector(), width), 0);
    // 15 modules at the two dots per module that the builder asks for.
    EXPECT_EQ(width.width, 30);

    std::vector<uint8_t> pixels(900, 9);
    BitmapRequest small;
    small.output = BitmapOutput::kByteArray;
    small.pixels = pixels.data();
    // The 30 x 30 image needs 900 bytes, so this is one short.
    small.size = 899;
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunBitmapCommand(args.Count(), args.Vector(), small), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can match only there, which makes this a starts-with
    // test.
    EXPECT_EQ(out.rfind("\nThe array size is not large enough for the bitmap.\n"
                        "\nCommand line: \"SYMBMP FileName",
                        0),
              0u);
    const std::string last = "\nBMP image file named \"AZTEC.BMP\".";
    ASSERT_GT(out.size(), last.size());
    EXPECT_EQ(out.substr(out.size() - last.size()), last);
    // The fill value survives, so the refused request did not start writing pixels.
    EXPECT_EQ(pixels[0], 9);

    BitmapRequest enough = small;
    enough.size = 900;
    EXPECT_EQ(RunBitmapCommand(args.Count(), args.Vector(), enough), 0);
    size_t dark = 0;
    for (uint8_t p : pixels) {
        // Dark is 0 and light is 1; a leftover 9 would show that part of the array was not filled.
        EXPECT_LE(p, 1);
        dark += p == 0;
    }
    EXPECT_GT(dark, 100u);

    // With no array supplied, the byte-array request still succeeds.
    BitmapRequest none;
    none.output = BitmapOutput::kByteArray;
    EXPECT_EQ(RunBitmapCommand(args.Count(), args.Vector(), none), 0);

    BitmapRequest bmp;
    bmp.output = BitmapOutput::kSaveBitmap;
    bmp.path = "menu.bmp";
    EXPECT_EQ(RunBitmapCommand(args.Count(), args.Vector(), bmp), 0);
    std::FILE* f = std::fopen("menu.bmp", "rb");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 0, SEEK_END);
    // 14 + 40 bytes of headers, 8 for two palette entries, and 30 rows of 30 one-bit pixels padded
    // to 4 bytes: 62 + 120 = 182.
    EXPECT_EQ(std::ftell(f), 182);
    std::fclose(f);
}

TEST(MenuArguments, TextBecomesTheMessageElement) {
    MenuArguments args;
    ASSERT_TRUE(args.Build("AB\0CD", 5));
    // Read as a C string, the element ends at the embedded NUL, so neither CD nor the closing
    // period is seen.
    EXPECT_STREQ(args.Vector()[1], "/AB");
    ASSERT_TRUE(args.Build(nullptr, 0));
    EXPECT_STREQ(args.Vector()[1], "/.");
    EXPECT_FALSE(args.Build("AB", -1));
    EXPECT_FALSE(args.Build(nullptr, 3));

    const std::string longest(1997, 'A');
    ASSERT_TRUE(args.Build(longest.data(), 1997));
    // Slash, 1997 letters and the period make 1999 characters, the longest argument the TIFF
    // command accepts above.
    EXPECT_EQ(std::string(args.Vector()[1]).size(), 1999u);
    const std::string tooLong(5000, 'A');
    // The builder does not refuse overlong text; it leaves an element of at least 2000 characters,
    // which the command then rejects without printing anything.
    ASSERT_TRUE(args.Build(tooLong.data(), 5000));
    EXPECT_GE(std::string(args.Vector()[1]).size(), 2000u);
    BitmapRequest width;
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunBitmapCommand(args.Count(), args.Vector(), width), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(ParseNumber, DecimalWithSignAndSpace) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // Leading blanks and one sign are accepted, parsing stops at the first non-digit, text without
    // digits gives 0, and values out of range are clamped to the int32_t limits instead of
    // wrapping.
    const Case cases[] = {{"", 0},      {"12", 12},        {"  +7x", 7},          {"\t-30", -30},
                          {"x5", 0},    {"-", 0},          {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}};
    for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text), c.value) << c.text;
}

}  // namespace
