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
    EXPECT_EQ(CheckDigitMod11("", 0), '0');
    EXPECT_EQ(CheckDigitMod11("", 1), '1');
    EXPECT_EQ(MyNumberCheckDigit("12345678901"), '8');
    // ICAO 9303's own specimen fields.
    EXPECT_EQ(MrzCheckDigit("L898902C3"), '6');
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
            ASSERT_EQ(lines.size(), type == 1 ? 3u : 2u);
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
        d.day = c.day ? 9 : 0;
        EXPECT_EQ(PrintDate(d), c.printed);
    }
}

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
    ASSERT_FALSE(manifest.empty());
    EXPECT_EQ(manifest, ReadAll("b/labels.tsv"));
    std::istringstream lines(manifest);
    std::string line;
    int32_t count = 0;
    while (std::getline(lines, line)) {
        const std::string name = line.substr(0, line.find('\t'));
        const std::string a = ReadAll("a/" + name + ".bmp");
        EXPECT_GT(a.size(), 1078u) << name;
        EXPECT_EQ(a, ReadAll("b/" + name + ".bmp")) << name;
        ++count;
    }
    EXPECT_GT(count, 30);
}

}  // namespace
