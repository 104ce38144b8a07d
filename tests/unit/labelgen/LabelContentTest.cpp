/*
 * Checks the label generator in two ways. The content functions for check digits, machine-readable
 * zones and dates are called directly, and their results are compared with fixed values or handed
 * to the engine's own parser. The generator program itself is run through std::system, and the
 * manifest and pictures it writes are read back and compared. Those runs leave their folders in
 * the current directory, so the tests need a writable one and a shell that knows mkdir -p.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "text/MrzParser.h"
#include "text/OcrMrzSetting.h"
#include "tools/labelgen/LabelContent.h"

using namespace labelgen;

namespace {

TEST(LabelContent, CheckDigits) {
    // The engine's own example: "123" weighs 3 x 2 + 2 x 3 + 1 x 4 = 16, so 11 - 5 = 6.
    EXPECT_EQ(CheckDigitMod11("123", 0), '6');
    EXPECT_EQ(CheckDigitMod11("1-2-3", 0), '6');  // non-digits are skipped
    // With no digits to weigh, the result follows the second argument: 0 gives '0' and 1 gives
    // '1'.
    EXPECT_EQ(CheckDigitMod11("", 0), '0');
    EXPECT_EQ(CheckDigitMod11("", 1), '1');
    // Weights 2 to 7 repeat from the right: the sum is 212, 212 mod 11 is 3, and 11 - 3 = 8.
    EXPECT_EQ(MyNumberCheckDigit("12345678901"), '8');
    // ICAO 9303's own specimen fields.
    EXPECT_EQ(MrzCheckDigit("L898902C3"), '6');
    // Weights 7, 3, 1 repeat from the left: 49 + 12 + 0 + 56 + 3 + 2 = 122, whose last digit is 2.
    EXPECT_EQ(MrzCheckDigit("740812"), '2');
    EXPECT_EQ(MrzCheckDigit("120415"), '9');
}

// Every zone the generator makes passes the engine's own MRZ validation, in each layout.
TEST(LabelContent, ZonesAreValidTravelDocuments) {
    Random random(11);
    Velmora::Menu::OcrMrzSetting settings;
    settings.checkDigitCheck = true;
    for (int32_t type = 1; type <= 3; ++type) {
        for (char sex : {'M', 'F', '<'}) {
            const std::vector<std::string> lines = MakeMrz(random, type, sex);
            const size_t width = type == 1 ? 30 : type == 2 ? 36 : 44;
            // A wrong count stops the test here, because the failure messages below read lines[0]
            // and lines[1].
            ASSERT_EQ(lines.size(), type == 1 ? 3u : 2u);
            // Borrowed pointers into the strings of lines, which must stay unchanged until the
            // parse is done.
            std::vector<const char*> p;
            for (const std::string& l : lines) {
                EXPECT_EQ(l.size(), width);
                p.push_back(l.c_str());
            }
            Velmora::Ocr::OcrMrzParser::Parser parser;
            parser.Configure(settings);
            EXPECT_EQ(parser.TryParse(p.data(), int32_t(p.size())), 0) << lines[0] << "\n" << lines[1];
            EXPECT_TRUE(parser.IsValid()) << lines[0] << "\n" << lines[1];
        }
    }
}

TEST(LabelContent, DatesInEveryOrderAndSeparator) {
    DateText d;
    d.year = 2025;
    d.month = 3;
    d.day = 9;
    const struct {
        DateOrder order;
        DateSeparator separator;
        int32_t yearDigits;
        bool day;
        // UTF-8 text. The Marks row splits its literal after each mark because a \x escape
        // swallows all hex digits that follow, so the "03" would become part of the escape.
        const char* printed;
    } cases[] = {
        {DateOrder::YMD, DateSeparator::Period, 4, true, "2025.03.09"},
        {DateOrder::DMY, DateSeparator::Slash, 4, true, "09/03/2025"},
        {DateOrder::MDY, DateSeparator::Hyphen, 2, true, "03-09-25"},
        {DateOrder::YMD, DateSeparator::Space, 4, false, "2025 03"},
        {DateOrder::YMD, DateSeparator::None, 2, true, "250309"},
        {DateOrder::YMD, DateSeparator::Marks, 4, true, "2025\xE5\xB9\xB4" "03\xE6\x9C\x88" "09\xE6\x97\xA5"},
    };
    for (const auto& c : cases) {
        d.order = c.order;
        d.separator = c.separator;
        d.yearDigits = c.yearDigits;
        // Day 0 leaves out the day and its separator, as in "2025 03".
        d.day = c.day ? 9 : 0;
        EXPECT_EQ(PrintDate(d), c.printed);
    }
}

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string and no error, so callers have to check for that.
std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The same set and seed give the same files byte for byte; the manifest names each picture.
TEST(LabelGenerator, DeterministicForASeed) {
    for (const char* folder : {"a", "b"}) {
        std::string cmd = std::string("mkdir -p ") + folder + " && \"" VMR_LABELGEN "\" " + folder + " clean 5";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    const std::string manifest = ReadAll("a/labels.tsv");
    // Must come before the comparison: two missing manifests would both read as empty and count as
    // equal.
    ASSERT_FALSE(manifest.empty());
    EXPECT_EQ(manifest, ReadAll("b/labels.tsv"));
    std::istringstream lines(manifest);
    std::string line;
    int32_t count = 0;
    while (std::getline(lines, line)) {
        const std::string name = line.substr(0, line.find('\t'));
        const std::string a = ReadAll("a/" + name + ".bmp");
        // Pixels start at byte 1078, so a larger file holds some; a missing picture reads as size
        // 0 and fails here.
        EXPECT_GT(a.size(), 1078u) << name;
        EXPECT_EQ(a, ReadAll("b/" + name + ".bmp")) << name;
        ++count;
    }
    EXPECT_GT(count, 30);
}

// The inverted set is the clean set drawn in the other polarity: the same labels and texts, every
// pixel of the picture the clean one's complement.
TEST(LabelGenerator, InvertedSetIsTheCleanSetInTheOtherPolarity) {
    for (const char* set : {"clean", "inverted"}) {
        std::string cmd = std::string("mkdir -p ") + set + "_6 && \"" VMR_LABELGEN "\" " + set + "_6 " + set + " 6";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::istringstream clean(ReadAll("clean_6/labels.tsv"));
    std::istringstream inverted(ReadAll("inverted_6/labels.tsv"));
    std::string a, b;
    int32_t count = 0;
    while (std::getline(clean, a)) {
        ASSERT_TRUE(static_cast<bool>(std::getline(inverted, b)));
        std::vector<std::string> fa, fb;
        // The pairs hold pointers, so the pushes reach fa and fb although the pairs are copied.
        for (auto [line, fields] : {std::pair{&a, &fa}, std::pair{&b, &fb}}) {
            std::istringstream f(*line);
            std::string field;
            while (std::getline(f, field, '\t')) fields->push_back(field);
        }
        ASSERT_EQ(fa.size(), 6u) << a;
        ASSERT_EQ(fb.size(), 6u) << b;
        // "clean" has five characters; what follows them must be the same in both names.
        EXPECT_EQ(fb[0], "inverted" + fa[0].substr(5));
        for (size_t i = 1; i < 5; ++i) EXPECT_EQ(fa[i], fb[i]) << fa[0];
        const size_t at = fa[5].find("inverted=0");
        ASSERT_NE(at, std::string::npos) << fa[5];
        // "inverted=0" is ten characters long, so the text resumes at at + 10 and nothing but the
        // flag may differ.
        EXPECT_EQ(fb[5], fa[5].substr(0, at) + "inverted=1" + fa[5].substr(at + 10));
        const std::string pa = ReadAll("clean_6/" + fa[0] + ".bmp");
        const std::string pb = ReadAll("inverted_6/" + fb[0] + ".bmp");
        const size_t width = size_t(std::stoi(fa[2]));
        // Rows are padded to a multiple of four bytes: width 5 takes (5 + 3) / 4 * 4 = 8.
        const size_t rowBytes = (width + 3) / 4 * 4;
        ASSERT_EQ(pa.size(), pb.size()) << fa[0];
        ASSERT_EQ(pa.size(), 1078 + rowBytes * size_t(std::stoi(fa[3]))) << fa[0];
        int32_t wrong = 0;
        for (size_t i = 1078; i < pa.size(); ++i) {
            // Padding bytes are skipped. The casts matter where char is signed: a pixel of 200
            // must pair with 55, but would read as -56.
            if ((i - 1078) % rowBytes < width && uint8_t(pb[i]) != 255 - uint8_t(pa[i])) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << fa[0];
        ++count;
    }
    // The loop ends with the clean manifest, so extra lines in the inverted one show up here.
    EXPECT_FALSE(static_cast<bool>(std::getline(inverted, b)));
    EXPECT_GT(count, 30);
}

}  // namespace
