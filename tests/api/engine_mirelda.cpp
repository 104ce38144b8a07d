// Labels read end to end through the exports, as a host reads them: initialisation from the data
// folder, decoding BMP files and grey buffers, verification, and the answer forms and codes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "api/ApiLoader.h"

namespace {

using CodeFn = int32_t(VMR_CALL*)(void);
using TextFn = int32_t(VMR_CALL*)(char*, int32_t);
using InitFn = int32_t(VMR_CALL*)(const char*);
using CommandFn = int32_t(VMR_CALL*)(const char*);
using SwitchFn = int32_t(VMR_CALL*)(bool);
using ModeFn = void(VMR_CALL*)(int32_t);
using VoidFn = void(VMR_CALL*)(void);
using DecodeFn = int32_t(VMR_CALL*)(char*, int32_t, const char*);
using DecodeBwFn = int32_t(VMR_CALL*)(char*, int32_t, const uint8_t*, int32_t, int32_t, int32_t);
using VerifyFn = int32_t(VMR_CALL*)(char*, int32_t, int32_t, const char*);

int32_t Code() { return vmrtest::MireldaExport<CodeFn>("VmrOcrErrorCode")(); }

std::string Message()
{
    char buf[128];
    const int32_t n = vmrtest::MireldaExport<TextFn>("VmrOcrErrorMessage")(buf, sizeof buf);
    return n < 0 ? std::string("<none>") : std::string(buf, static_cast<size_t>(n));
}

int32_t Command(const char* text) { return vmrtest::MireldaExport<CommandFn>("VmrOcr_ExecuteCommand")(text); }

int32_t Initialise(const char* folder, const char* name = "VmrOcr_Initialize")
{
    return vmrtest::MireldaExport<InitFn>(name)(folder);
}

// The grey rows of an 8-bit BMP file (top row first), or empty.
struct Grey {
    std::vector<uint8_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
};

uint32_t Le32(const std::string& s, size_t at)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) | static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

Grey ReadGrey(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string s = ss.str();
    Grey g;
    if (s.size() < 54 || s[0] != 'B' || s[1] != 'M' || s[28] != 8) {
        return g;
    }
    const uint32_t offset = Le32(s, 10);
    const int32_t w = static_cast<int32_t>(Le32(s, 18));
    int32_t h = static_cast<int32_t>(Le32(s, 22));
    const bool bottomUp = h > 0;
    h = h < 0 ? -h : h;
    const size_t rowBytes = (static_cast<size_t>(w) + 3) / 4 * 4;
    if (s.size() < offset + rowBytes * static_cast<size_t>(h)) {
        return g;
    }
    // The palette maps each index to its grey (labels use a grey ramp, but read it anyway).
    g.width = w;
    g.height = h;
    g.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int32_t y = 0; y < h; ++y) {
        const size_t row = offset + rowBytes * static_cast<size_t>(bottomUp ? h - 1 - y : y);
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t index = static_cast<uint8_t>(s[row + static_cast<size_t>(x)]);
            g.pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(s[54 + 4 * static_cast<size_t>(index)]);
        }
    }
    return g;
}

// Writes grey rows (top row first) as an 8-bit BMP file with a grey palette.
bool WriteGrey(const std::string& path, const std::vector<uint8_t>& pixels, int32_t w, int32_t h)
{
    const uint32_t rowBytes = (static_cast<uint32_t>(w) + 3u) / 4u * 4u;
    const uint32_t offset = 14u + 40u + 1024u;
    const uint32_t size = offset + rowBytes * static_cast<uint32_t>(h);
    std::string out(size, '\0');
    auto put = [&out](size_t at, uint32_t v, int32_t bytes) {
        for (int32_t i = 0; i < bytes; ++i) {
            out[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFFu);
        }
    };
    out[0] = 'B';
    out[1] = 'M';
    put(2, size, 4);
    put(10, offset, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(w), 4);
    put(22, static_cast<uint32_t>(h), 4);
    put(26, 1, 2);
    put(28, 8, 2);
    put(46, 256, 4);
    for (uint32_t i = 0; i < 256; ++i) {
        put(54 + 4 * i, i | i << 8 | i << 16, 4);
    }
    for (int32_t y = 0; y < h; ++y) {
        const size_t row = offset + rowBytes * static_cast<size_t>(h - 1 - y);
        std::memcpy(&out[row], &pixels[static_cast<size_t>(y) * static_cast<size_t>(w)], static_cast<size_t>(w));
    }
    std::ofstream file(path, std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

struct Label {
    std::string file;
    std::string kind;
    std::string text;
    std::string info;
};

// The labels of one labelgen set, made once per run into the work folder.
const std::vector<Label>& Labels(const char* set)
{
    static std::map<std::string, std::vector<Label>> made;
    auto it = made.find(set);
    if (it != made.end()) {
        return it->second;
    }
    std::vector<Label>& labels = made[set];
#if defined(VMR_LABELGEN)
    const std::string folder = std::string("labels_") + set;
    const std::string command = std::string("mkdir -p ") + folder + " && \"" VMR_LABELGEN "\" " + folder + " " + set +
                                " > /dev/null";
    if (std::system(command.c_str()) != 0) {
        return labels;
    }
#elif defined(VMR_LABEL_ROOT)
    // The cross build reads the labels the native build's run of these cases drew.
    const std::string folder = std::string(VMR_LABEL_ROOT "/labels_") + set;
#else
    const std::string folder;
    return labels;
#endif
    std::ifstream tsv(folder + "/labels.tsv");
    std::string line;
    while (std::getline(tsv, line)) {
        std::stringstream fields(line);
        Label l;
        std::string w, h;
        std::getline(fields, l.file, '\t');
        std::getline(fields, l.kind, '\t');
        std::getline(fields, w, '\t');
        std::getline(fields, h, '\t');
        std::getline(fields, l.text, '\t');
        std::getline(fields, l.info, '\t');
        l.file = folder + "/" + l.file + ".bmp";
        labels.push_back(l);
    }
    return labels;
}

std::string Decode(const std::string& path, int32_t size = 2048, int32_t* result = nullptr)
{
    std::vector<char> answer(static_cast<size_t>(size > 0 ? size : 1), '\0');
    const int32_t n = vmrtest::MireldaExport<DecodeFn>("VmrOcrDecode")(answer.data(), size, path.c_str());
    if (result != nullptr) {
        *result = n;
    }
    return n < 0 ? std::string("<") + std::to_string(Code()) + ">" : std::string(answer.data(), static_cast<size_t>(n));
}

// A copy of the generated data folder in the work folder: a command string ending in "." may
// write format files back into the folder the lists were read from. The copy has a name of its
// own, so that a run from any folder never replaces a folder it did not make.
const char* DataDir()
{
    static std::string folder;
    if (folder.empty()) {
        const char* name = "api_engine_data_copy";
        std::error_code e;
        std::filesystem::remove_all(name, e);
        std::filesystem::copy(VMR_DATA_DIR, name, std::filesystem::copy_options::recursive, e);
        folder = e ? std::string("data-copy-failed") : std::string(name);
    }
    return folder.c_str();
}

// Initialised for the generic kind from the data folder.
class MireldaEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Command("OCRALLDCD2"), 0);
        ASSERT_EQ(Initialise(DataDir()), 0) << Message();
        ASSERT_EQ(Code(), 0);
    }
    void TearDown() override
    {
        vmrtest::MireldaExport<SwitchFn>("VmrOcr_EnableOutputError")(false);
        vmrtest::MireldaExport<SwitchFn>("VmrEnablePassThrough")(false);
        vmrtest::MireldaExport<ModeFn>("VmrOcrSetSerialNumberOutput")(0);
        Command("OCRDBGHDRENA0;OCRALLDCD2");
    }

    std::vector<Label> Of(const char* set, const char* kind)
    {
        std::vector<Label> out;
        for (const Label& l : Labels(set)) {
            if (l.kind == kind) {
                out.push_back(l);
            }
        }
        return out;
    }
};

}  // namespace

// The value of one key=value field of a manifest's info column, or -1.
int32_t InfoValue(const std::string& info, const std::string& key)
{
    const std::string k = key + "=";
    size_t at = info.find(k);
    while (at != std::string::npos && at > 0 && info[at - 1] != ';') {
        at = info.find(k, at + 1);
    }
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + k.size());
}

// The answer of a date label at the default settings: ISO 8601, without the day when it has none.
std::string IsoDate(const Label& l)
{
    char text[48];
    const int32_t day = InfoValue(l.info, "day");
    if (day > 0) {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", InfoValue(l.info, "year"), InfoValue(l.info, "month"), day);
    } else {
        std::snprintf(text, sizeof text, "%04d-%02d", InfoValue(l.info, "year"), InfoValue(l.info, "month"));
    }
    return text;
}

namespace {

// Every menu back to its defaults: a table row's command string starts from the same settings
// whatever the row before it set.
constexpr char kMenuDefaults[] =
    "OCRALLDFT;OCRDBGDFT;OCREXPDFT;OCRVCHDFT;OCRGNRDFT;OCRIMGDFT;OCRRWSDFT;OCRMYNDFT;OCRMRZDFT;";

// What a label should answer.
enum class Want {
    Text,              // the printed text, rows joined by ",", a run of spaces read as one
    IsoDate,           // the date in ISO 8601
    JisDate,           // the date in JIS X 0301 (era letter and year in the era)
    CheckDigitKept,    // the text when its last digit is a right check digit, else no read
    CheckDigitRemoved, // the text without its last digit when that is a right check digit, else no read
    Refused,           // no read (-7)
};

// How the answer is composed around it.
enum class Form {
    Plain,
    Header,  // "[TK1.20.20:<ms>ms:<decoder>]" before the text
    Block,   // the Result block with the text as its data
};

// The check digit of a voucher number (mod 11, weights 2 to 7 from the right).
bool RightCheckDigit(const std::string& text)
{
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    if (digits.size() < 2) {
        return false;
    }
    int32_t sum = 0;
    int32_t k = 0;
    for (size_t i = digits.size() - 1; i-- > 0; ++k) {
        sum += (digits[i] - '0') * (2 + k % 6);
    }
    const int32_t r = sum % 11;
    return digits.back() - '0' == (r <= 1 ? 0 : 11 - r);
}

std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        out += c == '&' ? std::string("&amp;") : c == '<' ? std::string("&lt;") : c == '>' ? std::string("&gt;") : std::string(1, c);
    }
    return out;
}

// The plain answer a label should give, or "<-7>" for no read.
std::string Expected(const Label& l, Want want)
{
    std::string text;
    for (char c : l.text) {
        const char e = c == '|' ? ',' : c;
        if (!(e == ' ' && !text.empty() && text.back() == ' ')) {
            text += e;
        }
    }
    switch (want) {
    case Want::Text:
        return text;
    case Want::IsoDate:
        return IsoDate(l);
    case Want::JisDate: {
        // The era in force on the date (a date without day at its month's end).
        const int32_t year = InfoValue(l.info, "year");
        const int32_t month = InfoValue(l.info, "month");
        const int32_t day = InfoValue(l.info, "day");
        const int32_t key = year * 10000 + month * 100 + (day > 0 ? day : 31);
        const char era = key >= 20190501 ? 'R' : key >= 19890108 ? 'H' : 'S';
        const int32_t eraYear = year - (era == 'R' ? 2018 : era == 'H' ? 1988 : 1925);
        char jis[32];
        if (day > 0) {
            std::snprintf(jis, sizeof jis, "%c%02d.%02d.%02d", era, eraYear, month, day);
        } else {
            std::snprintf(jis, sizeof jis, "%c%02d.%02d", era, eraYear, month);
        }
        return jis;
    }
    case Want::CheckDigitKept:
        return RightCheckDigit(text) ? text : "<-7>";
    case Want::CheckDigitRemoved:
        return RightCheckDigit(text) ? text.substr(0, text.size() - 1) : "<-7>";
    case Want::Refused:
        return "<-7>";
    }
    return text;
}

// The order command of a date label (each is told its printed order).
std::string OrderCommand(const Label& l)
{
    if (l.kind != "expiration") {
        return "";
    }
    return l.info.find("order=dmy") != std::string::npos ? ";OCREXPORD2"
           : l.info.find("order=mdy") != std::string::npos ? ";OCREXPORD3"
                                                           : ";OCREXPORD0";
}

// Whether an answer is the expected plain answer in the given form.
bool Matches(const std::string& answer, const std::string& plain, Form form, const char* decoder)
{
    if (plain == "<-7>" || form == Form::Plain) {
        return answer == plain;
    }
    if (form == Form::Block) {
        return answer == "<Result>\r\n<Status>OK</Status>\r\n<Code>OCR</Code>\r\n<Data>" + Escaped(plain) +
                             "</Data>\r\n<Process id=\"Find\">OK</Process>\r\n<Process id=\"Match\">OK</Process>\r\n"
                             "</Result>\r\n";
    }
    const std::string tail = std::string("ms:") + decoder + "]" + plain;
    return answer.rfind("[TK1.20.20:", 0) == 0 && answer.size() >= tail.size() + 11 &&
           answer.compare(answer.size() - tail.size(), tail.size(), tail) == 0;
}

// One row of the reading table: the labels of one kind of a labelgen set (those whose manifest
// fields hold `only`), the command string sent before each (after every menu's defaults), the
// answer they should give and its form. The share answered so is printed and may not fall below
// the recorded floor, which may only rise; a floor below 1 is a known failure of the named part.
struct ReadingRow {
    const char* set;
    const char* kind;
    const char* only;
    const char* setup;
    Want want;
    Form form;
    const char* decoder;
    double floor;
    const char* knownFailure;
};

}  // namespace

// Run first: until the first command string the records hold their load-time values, which the
// menus replace; a host may read with those values and the setters only.
TEST(MireldaRecordDefaults, TheSampleLabelsDate)
{
    vmrtest::MireldaExport<VoidFn>("VmrOcr_SetDecoderExpiration")();
    ASSERT_EQ(Initialise(DataDir()), 0) << Message();
    EXPECT_EQ(Decode(VMR_SAMPLE_LABEL), "2027-12-31");
}

// Clean date labels at the record defaults (no command string yet) (year, month, day order; every separator): the
// share read is printed and may not fall below the figure recorded here.
TEST(MireldaRecordDefaults, CleanDatesInTheDefaultOrder)
{
    std::vector<Label> labels;
    for (const Label& l : Labels("clean")) {
        if (l.kind == "expiration" && l.info.find("order=ymd") != std::string::npos && InfoValue(l.info, "yeardigits") == 4) {
            labels.push_back(l);
        }
    }
    if (labels.empty()) {
        GTEST_SKIP() << "no label generator in this build";
    }
    vmrtest::MireldaExport<VoidFn>("VmrOcr_SetDecoderExpiration")();
    ASSERT_EQ(Initialise(DataDir()), 0) << Message();
    int32_t read = 0;
    for (const Label& l : labels) {
        const std::string answer = Decode(l.file);
        if (answer == IsoDate(l)) {
            ++read;
        } else {
            std::printf("  %s (%s): %s\n", l.file.c_str(), l.text.c_str(), answer.c_str());
        }
    }
    const double accuracy = static_cast<double>(read) / static_cast<double>(labels.size());
    std::printf("clean expiration, default order: %d of %zu read (%.2f)\n", read, labels.size(), accuracy);
    EXPECT_GE(accuracy + 1e-9, 0.60);
}

// Clean date labels in every order, year length and separator, each read with the setters for
// its order and both year lengths and both forms (with and without the day) allowed. The share
// read per order is printed and may not fall below the figure recorded here.
TEST(MireldaRecordDefaults, CleanDatesInEveryOrderWithTheSetters)
{
    auto setter = [](const char* name) { return vmrtest::MireldaExport<SwitchFn>(name); };
    auto order = [](const char* name) { vmrtest::MireldaExport<VoidFn>(name)(); };
    struct Order {
        const char* order;
        const char* setter;
        double recorded;
    };
    const Order orders[] = {
        {"ymd", "VmrOcrExpiration_SetInputFormatJapaneseCe", 0.54},
        {"dmy", "VmrOcrExpiration_SetInputFormatEuropean", 0.60},
        {"mdy", "VmrOcrExpiration_SetInputFormatAmerican", 0.60},
    };
    vmrtest::MireldaExport<VoidFn>("VmrOcr_SetDecoderExpiration")();
    setter("VmrOcrExpiration_EnableTwoDigitYear")(true);
    setter("VmrOcrExpiration_EnableFourDigitYear")(true);
    setter("VmrOcrExpiration_EnableWithDate")(true);
    setter("VmrOcrExpiration_EnableWithoutDate")(true);
    ASSERT_EQ(Initialise(DataDir()), 0) << Message();
    for (const Order& o : orders) {
        order(o.setter);
        int32_t read = 0;
        int32_t all = 0;
        for (const Label& l : Labels("clean")) {
            if (l.kind != "expiration" || l.info.find(std::string("order=") + o.order) == std::string::npos) {
                continue;
            }
            ++all;
            const std::string answer = Decode(l.file);
            if (answer == IsoDate(l)) {
                ++read;
            } else {
                std::printf("  %s (%s): %s\n", l.file.c_str(), l.text.c_str(), answer.c_str());
            }
        }
        if (all == 0) {
            GTEST_SKIP() << "no label generator in this build";
        }
        const double accuracy = static_cast<double>(read) / static_cast<double>(all);
        std::printf("clean expiration %s: %d of %d read (%.2f)\n", o.order, read, all, accuracy);
        EXPECT_GE(accuracy + 1e-9, o.recorded) << o.order;
    }
    order("VmrOcrExpiration_SetInputFormatJapaneseCe");
}

// The reading table of a host that never sends a command string: the records keep their
// load-time values but for what the setters write; each row names the setters it calls before
// the initialisation (the voucher decoder takes its record there) and the answer it expects.
// Run before the first command string, which would replace the records with the menus' values.
TEST(MireldaRecordDefaults, TheReadingTableWithSettersOnly)
{
    auto on = [](const char* name, bool value) { vmrtest::MireldaExport<SwitchFn>(name)(value); };
    auto call = [](const char* name) { vmrtest::MireldaExport<VoidFn>(name)(); };
    struct Row {
        const char* set;
        const char* kind;
        const char* only;
        const char* what;
        std::function<void()> setters;
        Want want;
        Form form;
        double floor;
        const char* knownFailure;
    };
    const Row rows[] = {
        {"clean", "generic", "", "generic", [&] { call("VmrOcr_SetDecoderGeneric"); }, Want::Text, Form::Plain, 1.00, ""},
        {"inverted", "generic", "", "generic", [&] { call("VmrOcr_SetDecoderGeneric"); }, Want::Text, Form::Plain, 1.00, ""},
        {"clean", "generic", "", "generic, the Result block",
         [&] { on("VmrOcr_EnableOutputError", true); }, Want::Text, Form::Block, 1.00, ""},
        {"inverted", "generic", "", "generic, dark print only",
         [&] {
             on("VmrOcr_EnableOutputError", false);
             on("VmrOcrGeneric_EnableNegativeLabel", false);
         },
         Want::Refused, Form::Plain, 1.00, ""},
        {"clean", "generic", "", "generic, the matrix decoder alone",
         [&] {
             on("VmrOcrGeneric_EnableNegativeLabel", true);
             on("VmrOcrGeneric_EnableDecoderFourier", false);
         },
         Want::Text, Form::Plain, 1.00, ""},
        {"clean", "generic", "", "generic, both decoders off", [&] { on("VmrOcrGeneric_EnableDecoderMatrix", false); },
         Want::Refused, Form::Plain, 1.00, ""},
        {"clean", "expiration", "order=ymd", "expiration, JIS X 0301",
         [&] {
             on("VmrOcrGeneric_EnableDecoderMatrix", true);
             on("VmrOcrGeneric_EnableDecoderFourier", true);
             call("VmrOcr_SetDecoderExpiration");
             call("VmrOcrExpiration_SetInputFormatJapaneseCe");
             call("VmrOcrExpiration_SetOutputFormatJisX0301");
         },
         Want::JisDate, Form::Plain, 0.40, "expiration record defaults: slash, hyphen and marks off"},
        // Light dot print is not read either.
        {"inverted", "expiration", "order=ymd", "expiration", [&] { call("VmrOcrExpiration_SetOutputFormatIso8601"); },
         Want::IsoDate, Form::Plain, 0.63, "expiration record defaults: slash, hyphen and marks off"},
        {"clean", "expiration", "order=ymd;separator=slash", "expiration, slashes on",
         [&] {
             on("VmrOcrExpiration_EnableSeparatorSlash", true);
             call("VmrOcrExpiration_SetInputFormatJapaneseCe");
         },
         Want::IsoDate, Form::Plain, 1.00, ""},
        {"inverted", "expiration", "order=ymd", "expiration, dark print only",
         [&] {
             on("VmrOcrExpiration_EnableSeparatorSlash", false);
             on("VmrOcrExpiration_EnableNegativeLabel", false);
         },
         Want::Refused, Form::Plain, 1.00, ""},
        {"clean", "voucher", "alphabet=digits", "voucher, formats of the labels' lengths",
         [&] {
             on("VmrOcrExpiration_EnableNegativeLabel", true);
             call("VmrOcr_SetDecoderVoucher");
             call("VmrOcrVoucher_ClearFormat");
             vmrtest::MireldaExport<CommandFn>("VmrOcrVoucher_SetFormat")("dddddddd");
             vmrtest::MireldaExport<CommandFn>("VmrOcrVoucher_SetFormat")("dddddddddd");
             on("VmrOcrVoucher_EnableVariableLength", false);
         },
         Want::Text, Form::Plain, 1.00, ""},
        // A 3 in light print reads as 8 at the record's values (a false read).
        {"inverted", "voucher", "alphabet=digits", "voucher", [&] { on("VmrOcrVoucher_EnableVariableLength", true); },
         Want::Text, Form::Plain, 1.00, ""},
        {"inverted", "voucher", "alphabet=digits", "voucher, dark print only",
         [&] { on("VmrOcrVoucher_EnableNegativeLabel", false); }, Want::Refused, Form::Plain, 1.00, ""},
    };
    int32_t below = 0;
    for (const Row& row : rows) {
        std::vector<Label> labels;
        for (const Label& l : Labels(row.set)) {
            if (l.kind == row.kind && l.info.find(row.only) != std::string::npos) {
                labels.push_back(l);
            }
        }
        if (labels.empty()) {
            GTEST_SKIP() << "no label generator in this build";
        }
        row.setters();
        ASSERT_EQ(Initialise(DataDir()), 0) << row.what << ": " << Message();
        int32_t read = 0;
        std::string missed;
        for (const Label& l : labels) {
            const std::string plain = Expected(l, row.want);
            const std::string answer = Decode(l.file, 8192);
            if (Matches(answer, plain, row.form, "")) {
                ++read;
            } else {
                missed += "    " + l.file + " (" + l.text + "): " + answer + " [want " + plain + "]\n";
            }
        }
        const double share = static_cast<double>(read) / static_cast<double>(labels.size());
        std::printf("%-8s %-10s %-16s %s: %d of %zu (%.2f)%s%s\n%s", row.set, row.kind, row.only, row.what, read,
                    labels.size(), share, row.knownFailure[0] != '\0' ? "  known failure: " : "", row.knownFailure,
                    missed.c_str());
        if (share + 1e-9 < row.floor) {
            ++below;
            ADD_FAILURE() << row.set << " " << row.kind << " " << row.what << ": " << share << " below " << row.floor;
        }
    }
    EXPECT_EQ(below, 0);
    on("VmrOcrVoucher_EnableNegativeLabel", true);
    call("VmrOcrVoucher_ClearFormat");
}

// Clean date labels of every order, separator and print read with the menus' values (a command
// string: slash, hyphen and date marks on) and ALG 0, the whole image with its variants; each
// label is told its printed order. Every clean date is read.
TEST(MireldaMenuDefaults, CleanDatesWithTheMenusAndAlgorithmZero)
{
    std::vector<Label> labels;
    for (const Label& l : Labels("clean")) {
        if (l.kind == "expiration") {
            labels.push_back(l);
        }
    }
    if (labels.empty()) {
        GTEST_SKIP() << "no label generator in this build";
    }
    ASSERT_EQ(Command("OCRALLDCD0;OCREXPALG0"), 0);
    ASSERT_EQ(Initialise(DataDir()), 0) << Message();
    int32_t read = 0;
    for (const Label& l : labels) {
        const bool dmy = l.info.find("order=dmy") != std::string::npos;
        const bool mdy = l.info.find("order=mdy") != std::string::npos;
        const std::string order = dmy ? "OCREXPORD2" : mdy ? "OCREXPORD3" : "OCREXPORD0";
        ASSERT_EQ(Command(("OCRALLDCD0;OCREXPALG0;" + order).c_str()), 0);
        const std::string answer = Decode(l.file);
        if (answer == IsoDate(l)) {
            ++read;
        } else {
            std::printf("  %s (%s): %s\n", l.file.c_str(), l.text.c_str(), answer.c_str());
        }
    }
    std::printf("clean expiration, menus and ALG 0: %d of %zu read\n", read, labels.size());
    EXPECT_EQ(read, static_cast<int32_t>(labels.size()));
}

// A host that selects the voucher kind and never sends a command string: the initialisation
// hands the voucher decoder the record, whose length limits are the menu's 5 to 50.
TEST(MireldaRecordDefaults, VouchersWithSettersOnly)
{
    vmrtest::MireldaExport<VoidFn>("VmrOcr_SetDecoderVoucher")();
    ASSERT_EQ(Initialise(DataDir()), 0) << Message();
    int32_t read = 0;
    int32_t all = 0;
    for (const Label& l : Labels("clean")) {
        if (l.kind != "voucher") {
            continue;
        }
        ++all;
        const std::string answer = Decode(l.file);
        read += answer == l.text ? 1 : 0;
        std::printf("  %s: %s\n", l.file.c_str(), answer.c_str());
    }
    if (all == 0) {
        GTEST_SKIP() << "no label generator in this build";
    }
    std::printf("clean voucher, setters only: %d of %d read\n", read, all);
    EXPECT_EQ(read, all);
}

TEST(MireldaInitialisation, AFolderWithoutListsFailsUnderEveryName)
{
    for (const char* name : {"VmrOcr_Initialize", "VmrOcrInitialize", "VmrOcrInitializeDrissel"}) {
        EXPECT_EQ(Initialise("no-such-folder", name), -1) << name;
        EXPECT_EQ(Code(), -2) << name;
        EXPECT_EQ(Message(), "Failed in loading OCR-font files.");
    }
    // The generic lists load under each name.
    ASSERT_EQ(Command("OCRALLDCD2"), 0);
    for (const char* name : {"VmrOcr_Initialize", "VmrOcrInitialize", "VmrOcrInitializeDrissel"}) {
        EXPECT_EQ(Initialise(DataDir(), name), 0) << name << ": " << Message();
        EXPECT_EQ(Code(), 0);
    }
}

// With fixed lengths the generic formats choose the digit or the alpha lists; the format file
// read by the first attempt (digits only) turns an empty set's alpha choice to digits, and the
// fonts that attempt loaded refuse a second list: the initialisation fails and leaves them.
TEST(MireldaInitialisation, GenericFormatsThatChangeTheListChoiceFailIt)
{
    auto variable = vmrtest::MireldaExport<SwitchFn>("VmrOcrGeneric_EnableVariableLength");
    auto generic = vmrtest::MireldaExport<VoidFn>("VmrOcrGeneric_ClearFormat");
    vmrtest::MireldaExport<VoidFn>("VmrOcr_SetDecoderGeneric")();
    generic();
    variable(false);
    EXPECT_EQ(Initialise(DataDir()), -1);
    EXPECT_EQ(Code(), -2);
    // Every initialisation empties the fonts first: with the formats now read, the digit lists load.
    EXPECT_EQ(Initialise(DataDir()), 0) << Message();
    variable(true);
    EXPECT_EQ(Initialise(DataDir()), 0) << Message();
}

// A failed initialisation after a successful one empties the fonts but leaves decoding allowed:
// decodes then fail with -7, not -11, until an initialisation loads the lists again.
TEST(MireldaInitialisation, AFailureAfterASuccessLeavesDecodingAllowed)
{
    std::vector<Label> labels;
    for (const Label& l : Labels("clean")) {
        if (l.kind == "generic") {
            labels.push_back(l);
        }
    }
    if (labels.empty()) {
        GTEST_SKIP() << "no label generator in this build";
    }
    ASSERT_EQ(Command("OCRALLDCD2"), 0);
    ASSERT_EQ(Initialise(DataDir()), 0) << Message();
    EXPECT_EQ(Decode(labels.front().file), labels.front().text);
    for (const char* folder : {"no-such-folder", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(Initialise(folder), -1);
        EXPECT_EQ(Code(), -2);
        EXPECT_EQ(Decode(labels.front().file), "<-7>");
        char serial[64] = "x";
        vmrtest::MireldaExport<SwitchFn>("VmrEnablePassThrough")(true);
        EXPECT_EQ(vmrtest::MireldaExport<VerifyFn>("VmrOcrVerify")(serial, 1, 64, labels.front().file.c_str()), 1);
        EXPECT_EQ(Code(), -12);
        vmrtest::MireldaExport<SwitchFn>("VmrEnablePassThrough")(false);
        ASSERT_EQ(Initialise(DataDir()), 0) << Message();
        EXPECT_EQ(Decode(labels.front().file), labels.front().text);
    }
}

// The custom-font switch of each kind that has one: the data folder holds no custom lists, so
// the initialisation falls back to the kind's own lists and the kind reads as without it.
TEST(MireldaInitialisation, TheCustomSwitchFallsBackToTheKindsLists)
{
    struct Case {
        const char* kind;
        const char* setup;
    };
    const Case cases[] = {
        {"expiration", "OCRALLDCD0;OCREXPALG0;OCREXPFNTENA1"},
        {"voucher", "OCRALLDCD1;OCRVCHALG1;OCRVCHFNTENA1"},
        {"generic", "OCRALLDCD2;OCRGNRFNTENA1"},
        {"rows", "OCRALLDCD3;OCRRWSFNTENA1;OCRRWSFMTBK2;K646464646464726464646464646464K;MNUSAV"},
    };
    for (const Case& c : cases) {
        const Label* label = nullptr;
        for (const Label& l : Labels("clean")) {
            if (label == nullptr && l.kind == c.kind) {
                label = &l;
            }
        }
        if (label == nullptr) {
            GTEST_SKIP() << "no label generator in this build";
        }
        ASSERT_EQ(Command((std::string(kMenuDefaults) + c.setup).c_str()), 0) << c.setup;
        EXPECT_EQ(Initialise(DataDir()), 0) << c.setup << ": " << Message();
        EXPECT_EQ(Decode(label->file), Expected(*label, c.kind == std::string("expiration") ? Want::IsoDate : Want::Text))
            << c.setup;
    }
    ASSERT_EQ(Command((std::string(kMenuDefaults) + "OCRALLDCD2").c_str()), 0);
}

TEST_F(MireldaEngine, EveryCleanGenericLabelIsRead)
{
    const auto labels = Of("clean", "generic");
    if (labels.empty()) {
        GTEST_SKIP() << "no label generator in this build";
    }
    for (const Label& l : labels) {
        EXPECT_EQ(Decode(l.file), l.text) << l.file << " " << l.info;
    }
}

TEST_F(MireldaEngine, AnswerBufferMustHoldTheAnswerAndItsNul)
{
    const auto labels = Of("clean", "generic");
    if (labels.empty()) {
        GTEST_SKIP() << "no label generator in this build";
    }
    const Label& l = labels.front();
    const int32_t n = static_cast<int32_t>(l.text.size());
    char answer[64];
    std::memset(answer, 'u', sizeof answer);
    auto decode = vmrtest::MireldaExport<DecodeFn>("VmrOcrDecode");
    EXPECT_EQ(decode(answer, n, l.file.c_str()), -1);
    EXPECT_EQ(Code(), -8);
    EXPECT_EQ(Message(), "The array size for the answer text data is not large enough.");
    EXPECT_EQ(answer[0], 'u');
    EXPECT_EQ(answer[n - 1], 'u');
    EXPECT_EQ(decode(answer, n + 1, l.file.c_str()), n);
    EXPECT_EQ(Code(), 0);
    EXPECT_EQ(std::string(answer), l.text);
}

TEST_F(MireldaEngine, UnreadableFilesAndBlankImagesAnswerMinusSeven)
{
    EXPECT_EQ(Decode("no-such-label.bmp"), "<-7>");
    EXPECT_EQ(Message(), "Failed in pattern matching of found characters.");
    std::vector<uint8_t> blank(200u * 100u, 230);
    char answer[32] = "untouched";
    auto decodeBw = vmrtest::MireldaExport<DecodeBwFn>("VmrOcrDecodeBw");
    EXPECT_EQ(decodeBw(answer, sizeof answer, blank.data(), 200, 100, 200), -1);
    EXPECT_EQ(Code(), -7);
    // Arguments that cannot describe an image are refused before any pixel is read.
    struct Case {
        const uint8_t* pixels;
        int32_t w, h, stride;
    };
    for (const Case& c : {Case{nullptr, 200, 100, 200}, Case{blank.data(), 0, 100, 200}, Case{blank.data(), 200, 0, 200},
                          Case{blank.data(), -5, 100, 200}, Case{blank.data(), 200, 100, 199}}) {
        EXPECT_EQ(decodeBw(answer, sizeof answer, c.pixels, c.w, c.h, c.stride), -1);
        EXPECT_EQ(Code(), -7) << c.w << "x" << c.h << " stride " << c.stride;
    }
    EXPECT_STREQ(answer, "untouched");
}

TEST_F(MireldaEngine, GreyBuffersReadAsTheirFiles)
{
    const auto labels = Of("clean", "generic");
    if (labels.empty()) {
        GTEST_SKIP() << "no label generator in this build";
    }
    auto decodeBw = vmrtest::MireldaExport<DecodeBwFn>("VmrOcrDecodeBw");
    for (const Label& l : labels) {
        const Grey g = ReadGrey(l.file);
        ASSERT_FALSE(g.pixels.empty()) << l.file;
        char answer[256];
        const int32_t n = decodeBw(answer, sizeof answer, g.pixels.data(), g.width, g.height, g.width);
        EXPECT_EQ(n >= 0 ? std::string(answer) : std::to_string(Code()), l.text) << l.file;
        // The same rows with padding at their ends (stride above the width).
        const int32_t stride = g.width + 13;
        std::vector<uint8_t> padded(static_cast<size_t>(stride) * static_cast<size_t>(g.height), 0);
        for (int32_t y = 0; y < g.height; ++y) {
            std::memcpy(&padded[static_cast<size_t>(y) * static_cast<size_t>(stride)],
                        &g.pixels[static_cast<size_t>(y) * static_cast<size_t>(g.width)], static_cast<size_t>(g.width));
        }
        const int32_t m = decodeBw(answer, sizeof answer, padded.data(), g.width, g.height, stride);
        EXPECT_EQ(m >= 0 ? std::string(answer) : std::to_string(Code()), l.text) << l.file << " padded";
    }
}

TEST_F(MireldaEngine, ResultBlockAndHeader)
{
    const auto labels = Of("clean", "generic");
    if (labels.empty()) {
        GTEST_SKIP() << "no label generator in this build";
    }
    const Label& l = labels.front();
    vmrtest::MireldaExport<SwitchFn>("VmrOcr_EnableOutputError")(true);
    EXPECT_EQ(Decode(l.file), "<Result>\r\n<Status>OK</Status>\r\n<Code>OCR</Code>\r\n<Data>" + l.text +
                                  "</Data>\r\n<Process id=\"Find\">OK</Process>\r\n<Process id=\"Match\">OK</Process>\r\n"
                                  "</Result>\r\n");
    vmrtest::MireldaExport<SwitchFn>("VmrOcr_EnableOutputError")(false);
    // A command string sets the kind from the OCRALL menu: it is named again with the header.
    ASSERT_EQ(Command("OCRALLDCD2;OCRDBGHDRENA1"), 0);
    const std::string a = Decode(l.file);
    EXPECT_EQ(a.rfind("[TK1.20.20:", 0), 0u) << a;
    const std::string tail = "ms:OCR_Fourier]" + l.text;
    ASSERT_GE(a.size(), tail.size());
    EXPECT_EQ(a.substr(a.size() - tail.size()), tail) << a;
}

TEST_F(MireldaEngine, VerificationByMode)
{
    const auto labels = Of("clean", "generic");
    if (labels.empty()) {
        GTEST_SKIP() << "no label generator in this build";
    }
    const Label& l = labels.front();
    const int32_t n = static_cast<int32_t>(l.text.size());
    auto verify = vmrtest::MireldaExport<VerifyFn>("VmrOcrVerify");
    auto passThrough = vmrtest::MireldaExport<SwitchFn>("VmrEnablePassThrough");
    auto mode = vmrtest::MireldaExport<ModeFn>("VmrOcrSetSerialNumberOutput");
    char serial[64];

    // Strict: the same text passes, a changed one fails.
    std::strcpy(serial, l.text.c_str());
    EXPECT_EQ(verify(serial, n, 64, l.file.c_str()), n);
    EXPECT_EQ(Code(), 0);
    serial[0] = serial[0] == '1' ? '2' : '1';
    EXPECT_EQ(verify(serial, n, 64, l.file.c_str()), -1);
    EXPECT_EQ(Code(), -12);
    EXPECT_EQ(Message(), "Failed in verification of serial numbers.");

    // Copy-out: the read text replaces the expected one.
    mode(2);
    std::strcpy(serial, std::string(static_cast<size_t>(n), 'x').c_str());
    EXPECT_EQ(verify(serial, n, 64, l.file.c_str()), n);
    EXPECT_EQ(std::string(serial), l.text);
    // Tolerant: a read digit against an 'S' passes only as a 5 or a 6.
    mode(1);
    std::strcpy(serial, l.text.c_str());
    serial[0] = 'S';
    const bool readFiveOrSix = l.text[0] == '5' || l.text[0] == '6';
    EXPECT_EQ(verify(serial, n, 64, l.file.c_str()), readFiveOrSix ? n : -1);
    mode(0);

    // An expected length below 1 is refused whatever pass-through says.
    passThrough(true);
    EXPECT_EQ(verify(serial, 0, 64, l.file.c_str()), -1);
    EXPECT_EQ(Code(), -10);
    // With pass-through, an unreadable label answers the expected length with -12, and a read
    // that does not stay below the capacity limit counts as unreadable.
    EXPECT_EQ(verify(serial, 4, 64, "no-such-label.bmp"), 4);
    EXPECT_EQ(Code(), -12);
    std::strcpy(serial, l.text.c_str());
    EXPECT_EQ(verify(serial, n, n, l.file.c_str()), n);
    EXPECT_EQ(Code(), -12);
    // A read that differs fails even with pass-through.
    serial[0] = serial[0] == '1' ? '2' : '1';
    EXPECT_EQ(verify(serial, n, 64, l.file.c_str()), -1);
    EXPECT_EQ(Code(), -12);
    passThrough(false);
    EXPECT_EQ(verify(serial, 4, 64, "no-such-label.bmp"), -1);
    EXPECT_EQ(Code(), -12);
}

// The kinds read after a command string that selects them: the share of clean labels read is
// printed and may not fall below the figure recorded here, which may only rise.
TEST_F(MireldaEngine, CleanLabelsOfTheRowKinds)
{
    struct Kind {
        const char* kind;
        const char* setup;
        double recorded;
    };
    const Kind kinds[] = {
        {"voucher", "OCRALLDCD1", 1.00},
        // The labels are solid print: ALG 1 reads them as such (the default ALG 2 is dot print).
        {"voucher", "OCRALLDCD1;OCRVCHALG1", 0.75},
        {"mynumber", "OCRALLDCD5", 1.00},
        {"mrz", "OCRALLDCD6", 1.00},
        // Row groups of 6 and 8 digits, and of 6, 8 and 10 digits, rows with no empty line between.
        {"rows",
         "OCRALLDCD3;OCRRWSFMTBK2;K646464646464726464646464646464K;MNUSAV;OCRRWSFMTBK2;"
         "K6464646464647264646464646464647264646464646464646464K;MNUSAV",
         1.00},
    };
    for (const Kind& k : kinds) {
        const auto labels = Of("clean", k.kind);
        if (labels.empty()) {
            GTEST_SKIP() << "no label generator in this build";
        }
        ASSERT_EQ(Command(k.setup), 0) << k.setup;
        ASSERT_EQ(Initialise(DataDir()), 0) << k.kind << ": " << Message();
        int32_t read = 0;
        for (const Label& l : labels) {
            // Rows are joined by ","; the My Number's groups by one space.
            std::string expected;
            for (char c : l.text) {
                const char e = c == '|' ? ',' : c;
                if (!(e == ' ' && !expected.empty() && expected.back() == ' ')) {
                    expected += e;
                }
            }
            const std::string answer = Decode(l.file);
            if (answer == expected) {
                ++read;
            } else {
                std::printf("  %s: %s\n", l.file.c_str(), answer.c_str());
            }
        }
        const double accuracy = static_cast<double>(read) / static_cast<double>(labels.size());
        std::printf("clean %s: %d of %zu read (%.2f)\n", k.kind, read, labels.size(), accuracy);
        EXPECT_GE(accuracy + 1e-9, k.recorded) << k.kind;
    }
}

// The zone's three answer forms: the lines joined by ",", CSV, and the travel-document element,
// which is longer than a plain answer's 255 characters.
TEST_F(MireldaEngine, MrzAnswerForms)
{
    const auto labels = Of("clean", "mrz");
    if (labels.empty()) {
        GTEST_SKIP() << "no label generator in this build";
    }
    ASSERT_EQ(Command("OCRALLDCD6"), 0);
    ASSERT_EQ(Initialise(DataDir()), 0) << Message();
    for (const Label& l : labels) {
        ASSERT_EQ(Command("OCRALLDCD6;OCRMRZOPT1"), 0);
        const std::string csv = Decode(l.file);
        const bool known = csv.rfind("MRP,", 0) == 0 || csv.rfind("MRTD1,", 0) == 0 || csv.rfind("MRTD2,", 0) == 0;
        EXPECT_TRUE(known) << l.file << ": " << csv;
        // The document's class and its holder's sex as drawn (the TD2 zone's holder is 'M').
        const std::string type = l.info.substr(l.info.find("type=TD") + 7, 1);
        const std::string sex = l.info.substr(l.info.find("sex=") + 4, 1);
        EXPECT_EQ(csv.substr(0, csv.find(',')), type == "3" ? "MRP" : "MRTD" + type) << l.file;
        EXPECT_NE(csv.find("," + sex + ","), std::string::npos) << l.file << ": " << csv;
        ASSERT_EQ(Command("OCRALLDCD6;OCRMRZOPT2"), 0);
        int32_t n = 0;
        const std::string xml = Decode(l.file, 2048, &n);
        EXPECT_EQ(xml.rfind("<TravelDocument>", 0), 0u) << l.file << ": " << xml;
        EXPECT_NE(xml.find("<Sex>" + sex + "</Sex>"), std::string::npos) << l.file << ": " << xml;
        EXPECT_GT(n, 255);
        // Escaped into the Result block.
        vmrtest::MireldaExport<SwitchFn>("VmrOcr_EnableOutputError")(true);
        const std::string block = Decode(l.file, 8192);
        EXPECT_NE(block.find("<Data>&lt;TravelDocument&gt;"), std::string::npos) << block;
        vmrtest::MireldaExport<SwitchFn>("VmrOcr_EnableOutputError")(false);
    }
    ASSERT_EQ(Command("OCRMRZOPT0;OCRALLDCD2"), 0);
}


// Every kind through the exports, in both polarities where the kind reads both, each answer form
// and the header, with the settings each row names.
TEST_F(MireldaEngine, TheReadingTable)
{
    const ReadingRow rows[] = {
        // Expiration: each print and separator, both answer forms and the header.
        {"clean", "expiration", "print=dots", "OCRALLDCD0;OCREXPALG0", Want::IsoDate, Form::Plain, "", 1.00, ""},
        // At the menu default ALG 2 the slash dates in dot print are found whole and refused.
        {"clean", "expiration", "print=dots", "OCRALLDCD0", Want::IsoDate, Form::Plain, "", 1.00, ""},
        {"clean", "expiration", "separator=marks", "OCRALLDCD0;OCREXPALG0", Want::IsoDate, Form::Plain, "", 1.00, ""},
        // At ALG 2 the date without day reads 2085-07 for 2035-07 (a false read).
        {"clean", "expiration", "separator=marks", "OCRALLDCD0", Want::IsoDate, Form::Plain, "", 1.00, ""},
        {"clean", "expiration", "", "OCRALLDCD0;OCREXPALG0;OCREXPOPT1", Want::JisDate, Form::Plain, "", 1.00, ""},
        {"clean", "expiration", "", "OCRALLDCD0;OCREXPALG0;OCRDBGHDRENA1", Want::IsoDate, Form::Header, "OCR_Expiration", 1.00, ""},
        {"clean", "expiration", "", "OCRALLDCD0;OCREXPALG0;OCRDBGDCDINF2", Want::IsoDate, Form::Block, "", 1.00, ""},
        // Light dot print on dark paper is not read.
        {"inverted", "expiration", "", "OCRALLDCD0;OCREXPALG0", Want::IsoDate, Form::Plain, "", 1.00, ""},
        // One polarity only: the other is never read.
        {"inverted", "expiration", "", "OCRALLDCD0;OCREXPALG0;OCREXPVDM0", Want::Refused, Form::Plain, "", 1.00, ""},
        {"clean", "expiration", "", "OCRALLDCD0;OCREXPALG0;OCREXPVDM1", Want::Refused, Form::Plain, "", 1.00, ""},
        // Generic: the Fourier decoder first, the matrix decoder alone.
        {"clean", "generic", "", "OCRALLDCD2;OCRDBGHDRENA1", Want::Text, Form::Header, "OCR_Fourier", 1.00, ""},
        {"clean", "generic", "", "OCRALLDCD2;OCRGNRDCD1;OCRDBGHDRENA1", Want::Text, Form::Header, "OCR_Matrix", 1.00, ""},
        {"clean", "generic", "", "OCRALLDCD2;OCRDBGDCDINF2", Want::Text, Form::Block, "", 1.00, ""},
        {"inverted", "generic", "", "OCRALLDCD2", Want::Text, Form::Plain, "", 1.00, ""},
        {"inverted", "generic", "", "OCRALLDCD2;OCRGNRDCD1", Want::Text, Form::Plain, "", 1.00, ""},
        {"inverted", "generic", "", "OCRALLDCD2;OCRGNRVDM0", Want::Refused, Form::Plain, "", 1.00, ""},
        // Voucher: solid print (ALG 1), formats of the labels' lengths, the check digit kept or removed.
        {"clean", "voucher", "alphabet=digits", "OCRALLDCD1;OCRVCHALG1;OCRDBGHDRENA1", Want::Text, Form::Header, "OCR_Voucher", 1.00, ""},
        {"clean", "voucher", "alphabet=digits",
         "OCRALLDCD1;OCRVCHALG1;OCRVCHFMTENA1;OCRVCHFMTBK2;K6464646464646464K;MNUSAV;OCRVCHFMTBK2;K64646464646464646464K;"
         "MNUSAV",
         Want::Text, Form::Plain, "", 1.00, ""},
        {"clean", "voucher", "alphabet=digits", "OCRALLDCD1;OCRVCHALG1;OCRVCHCKDENA2", Want::CheckDigitKept, Form::Plain, "", 1.00, ""},
        {"clean", "voucher", "alphabet=digits", "OCRALLDCD1;OCRVCHALG1;OCRVCHCKDENA1", Want::CheckDigitRemoved, Form::Plain, "", 1.00, ""},
        {"clean", "voucher", "alphabet=digits",
         "OCRALLDCD1;OCRVCHALG1;OCRVCHCKDENA1;OCRVCHFMTENA1;OCRVCHFMTBK2;K6464646464646464K;MNUSAV;OCRVCHFMTBK2;"
         "K64646464646464646464K;MNUSAV",
         Want::CheckDigitRemoved, Form::Plain, "", 1.00, ""},
        {"inverted", "voucher", "alphabet=digits", "OCRALLDCD1;OCRVCHALG1", Want::Text, Form::Plain, "", 1.00, ""},
        // The batch preset of the zone reads vouchers as the MRZ kind.
        {"clean", "mrz", "", "OCRALLDCD1;OCRVCHLOTENA6;OCRVCHALG1", Want::Text, Form::Plain, "", 1.00, ""},
        // Rows, My Number and MRZ in the other polarity and in the Result block.
        {"inverted", "rows", "",
         "OCRALLDCD3;OCRRWSFMTBK2;K646464646464726464646464646464K;MNUSAV;OCRRWSFMTBK2;"
         "K6464646464647264646464646464647264646464646464646464K;MNUSAV",
         Want::Text, Form::Plain, "", 1.00, ""},
        {"clean", "rows", "",
         "OCRALLDCD3;OCRDBGDCDINF2;OCRRWSFMTBK2;K646464646464726464646464646464K;MNUSAV;OCRRWSFMTBK2;"
         "K6464646464647264646464646464647264646464646464646464K;MNUSAV",
         Want::Text, Form::Block, "", 1.00, ""},
        // My Number and the zone are read in dark print only.
        {"inverted", "mynumber", "", "OCRALLDCD5", Want::Refused, Form::Plain, "", 1.00, ""},
        {"clean", "mynumber", "", "OCRALLDCD5;OCRDBGHDRENA1", Want::Text, Form::Header, "OCR_Voucher", 1.00, ""},
        {"inverted", "mrz", "", "OCRALLDCD6", Want::Refused, Form::Plain, "", 1.00, ""},
        {"clean", "mrz", "", "OCRALLDCD6;OCRDBGDCDINF2", Want::Text, Form::Block, "", 1.00, ""},
        // Kind 4 has no format set, and the OCR switch off reads nothing.
        {"clean", "generic", "", "OCRALLDCD4", Want::Refused, Form::Plain, "", 1.00, ""},
        {"clean", "generic", "", "OCRALLDCD2;OCRALLENA0", Want::Refused, Form::Plain, "", 1.00, ""},
        {"clean", "expiration", "", "OCRALLDCD0;OCREXPALG0;OCRALLENA0", Want::Refused, Form::Plain, "", 1.00, ""},
    };
    int32_t below = 0;
    std::map<std::string, std::pair<int32_t, int32_t>> byKind;  // read, all
    for (const ReadingRow& row : rows) {
        std::vector<Label> labels;
        for (const Label& l : Labels(row.set)) {
            if (l.kind == row.kind && l.info.find(row.only) != std::string::npos) {
                labels.push_back(l);
            }
        }
        if (labels.empty()) {
            GTEST_SKIP() << "no label generator in this build";
        }
        ASSERT_EQ(Command((std::string(kMenuDefaults) + row.setup).c_str()), 0) << row.setup;
        ASSERT_EQ(Initialise(DataDir()), 0) << row.setup << ": " << Message();
        int32_t read = 0;
        std::string missed;
        for (const Label& l : labels) {
            ASSERT_EQ(Command((std::string(kMenuDefaults) + row.setup + OrderCommand(l)).c_str()), 0) << row.setup;
            const std::string plain = Expected(l, row.want);
            const std::string answer = Decode(l.file, 8192);
            if (Matches(answer, plain, row.form, row.decoder)) {
                ++read;
            } else {
                missed += "    " + l.file + " (" + l.text + "): " + answer + " [want " + plain + "]\n";
            }
        }
        byKind[row.kind].first += read;
        byKind[row.kind].second += static_cast<int32_t>(labels.size());
        const double share = static_cast<double>(read) / static_cast<double>(labels.size());
        std::printf("%-8s %-10s %-16s %s: %d of %zu (%.2f)%s%s\n%s", row.set, row.kind, row.only, row.setup, read,
                    labels.size(), share, row.knownFailure[0] != '\0' ? "  known failure: " : "", row.knownFailure,
                    missed.c_str());
        if (share + 1e-9 < row.floor) {
            ++below;
            ADD_FAILURE() << row.set << " " << row.kind << " " << row.only << " " << row.setup << ": " << share
                          << " below " << row.floor;
        }
    }
    for (const auto& [kind, counts] : byKind) {
        std::printf("reading table, %s: %d of %d answered as expected\n", kind.c_str(), counts.first, counts.second);
    }
    EXPECT_EQ(below, 0);
    ASSERT_EQ(Command((std::string(kMenuDefaults) + "OCRALLDCD2").c_str()), 0);
}

// Over the varied set (blur, noise, tilt, uneven light, both polarities) each kind's accuracy is
// printed and may not fall below the figure recorded here, which may only rise.
TEST_F(MireldaEngine, VariedLabelsKeepTheirAccuracy)
{
    struct Floor {
        const char* kind;
        const char* setup;
        Want want;
        double recorded;
    };
    const Floor floors[] = {
        {"generic", "OCRALLDCD2", Want::Text, 1.00},
        // Dates with the menus' values and ALG 0, each told its printed order.
        {"expiration", "OCRALLDCD0;OCREXPALG0", Want::IsoDate, 0.95},
        {"voucher", "OCRALLDCD1;OCRVCHALG1", Want::Text, 0.87},
        // The set draws My Number cards and zones dark on light only, as they are printed.
        {"mynumber", "OCRALLDCD5", Want::Text, 1.00},
        {"mrz", "OCRALLDCD6", Want::Text, 0.83},
        {"rows",
         "OCRALLDCD3;OCRRWSFMTBK2;K646464646464726464646464646464K;MNUSAV;OCRRWSFMTBK2;"
         "K6464646464647264646464646464647264646464646464646464K;MNUSAV",
         Want::Text, 0.50},
    };
    for (const Floor& f : floors) {
        const auto labels = Of("varied", f.kind);
        if (labels.empty()) {
            GTEST_SKIP() << "no label generator in this build";
        }
        ASSERT_EQ(Command((std::string(kMenuDefaults) + f.setup).c_str()), 0);
        ASSERT_EQ(Initialise(DataDir()), 0);
        int32_t read = 0;
        for (const Label& l : labels) {
            ASSERT_EQ(Command((std::string(kMenuDefaults) + f.setup + OrderCommand(l)).c_str()), 0);
            if (Decode(l.file) == Expected(l, f.want)) {
                ++read;
            }
        }
        const double accuracy = static_cast<double>(read) / static_cast<double>(labels.size());
        std::printf("varied %s: %d of %zu read (%.2f)\n", f.kind, read, labels.size(), accuracy);
        EXPECT_GE(accuracy + 1e-9, f.recorded) << f.kind;
    }
    ASSERT_EQ(Command((std::string(kMenuDefaults) + "OCRALLDCD2").c_str()), 0);
}

// The plain answer and the Result block need their whole length and a NUL: one character less is -8 with the buffer
// untouched, from a file and from a grey buffer alike.
TEST_F(MireldaEngine, AnswerBufferRulesInEveryForm)
{
    const auto labels = Of("clean", "generic");
    if (labels.empty()) {
        GTEST_SKIP() << "no label generator in this build";
    }
    const Label& l = labels.back();
    const Grey g = ReadGrey(l.file);
    ASSERT_FALSE(g.pixels.empty());
    auto decode = vmrtest::MireldaExport<DecodeFn>("VmrOcrDecode");
    auto decodeBw = vmrtest::MireldaExport<DecodeBwFn>("VmrOcrDecodeBw");
    // (The header's length follows the decode's milliseconds, so it is left out here.)
    for (const char* form : {"OCRDBGHDRENA0", "OCRDBGDCDINF2"}) {
        ASSERT_EQ(Command((std::string(kMenuDefaults) + "OCRALLDCD2;" + form).c_str()), 0) << form;
        int32_t n = 0;
        const std::string whole = Decode(l.file, 8192, &n);
        ASSERT_GT(n, static_cast<int32_t>(l.text.size()) - 1) << form << ": " << whole;
        EXPECT_NE(whole.find(l.text), std::string::npos) << form << ": " << whole;
        std::vector<char> answer(static_cast<size_t>(n) + 8, 'u');
        EXPECT_EQ(decode(answer.data(), n, l.file.c_str()), -1) << form;
        EXPECT_EQ(Code(), -8) << form;
        EXPECT_EQ(decodeBw(answer.data(), n, g.pixels.data(), g.width, g.height, g.width), -1) << form;
        EXPECT_EQ(Code(), -8) << form;
        EXPECT_EQ(std::string(answer.data(), answer.size()), std::string(answer.size(), 'u')) << form;
        EXPECT_EQ(decodeBw(answer.data(), n + 1, g.pixels.data(), g.width, g.height, g.width), n) << form;
        EXPECT_EQ(answer[static_cast<size_t>(n)], '\0') << form;
        EXPECT_EQ(answer[static_cast<size_t>(n) + 1], 'u') << form;
        EXPECT_EQ(std::strlen(answer.data()), static_cast<size_t>(n)) << form;
    }
    ASSERT_EQ(Command((std::string(kMenuDefaults) + "OCRALLDCD2").c_str()), 0);
}

// The verification compares the composed answer as the host would receive it; the tolerant mode
// lets an expected 'S' stand for a read 5 or 6 and hands back the read text; a failed comparison
// leaves the serial buffer as it was.
TEST_F(MireldaEngine, VerificationModesOverTheComposedAnswer)
{
    const auto labels = Of("clean", "generic");
    if (labels.empty()) {
        GTEST_SKIP() << "no label generator in this build";
    }
    auto verify = vmrtest::MireldaExport<VerifyFn>("VmrOcrVerify");
    auto mode = vmrtest::MireldaExport<ModeFn>("VmrOcrSetSerialNumberOutput");
    auto passThrough = vmrtest::MireldaExport<SwitchFn>("VmrEnablePassThrough");
    // A label with a 5 or a 6 and one with another digit.
    const Label* fiveOrSix = nullptr;
    for (const Label& l : labels) {
        if (fiveOrSix == nullptr && l.text.find_first_of("56") != std::string::npos) {
            fiveOrSix = &l;
        }
    }
    ASSERT_NE(fiveOrSix, nullptr);
    const std::string text = fiveOrSix->text;
    const int32_t n = static_cast<int32_t>(text.size());
    std::string withS = text;
    for (char& c : withS) {
        c = c == '5' || c == '6' ? 'S' : c;
    }
    const size_t other = text.find_first_not_of("56");
    ASSERT_NE(other, std::string::npos);
    std::string wrongS = text;
    wrongS[other] = 'S';
    struct Case {
        int32_t mode;
        std::string expected;
        int32_t result;
        std::string after;  // the serial buffer afterwards
    };
    const Case cases[] = {
        {0, text, n, text},
        {0, withS, -1, withS},
        {1, withS, n, text},
        {1, wrongS, -1, wrongS},
        {2, std::string(static_cast<size_t>(n), '*'), n, text},
        // Copy-out of a text of another length fails and copies nothing.
        {2, std::string(static_cast<size_t>(n) + 1, '*'), -1, std::string(static_cast<size_t>(n) + 1, '*')},
        // Any mode out of 1 and 2 is the strict comparison.
        {7, withS, -1, withS},
    };
    for (const bool through : {false, true}) {
        passThrough(through);
        for (const Case& c : cases) {
            mode(c.mode);
            char serial[64] = {};
            std::memcpy(serial, c.expected.data(), c.expected.size());
            const int32_t length = static_cast<int32_t>(c.expected.size());
            EXPECT_EQ(verify(serial, length, 64, fiveOrSix->file.c_str()), c.result) << c.mode << " " << c.expected;
            EXPECT_EQ(Code(), c.result < 0 ? -12 : 0) << c.mode << " " << c.expected;
            EXPECT_EQ(std::string(serial), c.after) << c.mode << " " << c.expected;
        }
    }
    passThrough(false);
    mode(0);
    // With the Result block on, the block itself is compared: the plain text no longer passes.
    char serial[8192] = {};
    std::memcpy(serial, text.data(), text.size());
    ASSERT_EQ(Command((std::string(kMenuDefaults) + "OCRALLDCD2;OCRDBGDCDINF2").c_str()), 0);
    EXPECT_EQ(verify(serial, n, 8192, fiveOrSix->file.c_str()), -1);
    EXPECT_EQ(Code(), -12);
    const std::string block = Decode(fiveOrSix->file, 8192);
    std::memcpy(serial, block.data(), block.size());
    EXPECT_EQ(verify(serial, static_cast<int32_t>(block.size()), 8192, fiveOrSix->file.c_str()),
              static_cast<int32_t>(block.size()));
    EXPECT_EQ(Code(), 0);
    // The capacity limit counts the composed answer: the block does not stay below its own length.
    EXPECT_EQ(verify(serial, static_cast<int32_t>(block.size()), static_cast<int32_t>(block.size()),
                     fiveOrSix->file.c_str()),
              -1);
    EXPECT_EQ(Code(), -12);
    ASSERT_EQ(Command((std::string(kMenuDefaults) + "OCRALLDCD2").c_str()), 0);
}

// The decode exports read the whole image and reset the region of interest; the verification
// keeps the region the menus set: a centred quarter of the width holds a short row, not a long one.
TEST_F(MireldaEngine, VerificationKeepsTheRegionOfInterest)
{
    const auto labels = Of("clean", "generic");
    if (labels.empty()) {
        GTEST_SKIP() << "no label generator in this build";
    }
    const Label* shortest = &labels.front();
    const Label* longest = &labels.front();
    for (const Label& l : labels) {
        shortest = l.text.size() < shortest->text.size() ? &l : shortest;
        longest = l.text.size() > longest->text.size() ? &l : longest;
    }
    auto verify = vmrtest::MireldaExport<VerifyFn>("VmrOcrVerify");
    auto check = [&](const Label& l) {
        char serial[64] = {};
        std::memcpy(serial, l.text.data(), l.text.size());
        return verify(serial, static_cast<int32_t>(l.text.size()), 64, l.file.c_str());
    };
    ASSERT_EQ(Command((std::string(kMenuDefaults) + "OCRALLDCD2;OCRIMGROIH2;OCRIMGROIV1").c_str()), 0);
    EXPECT_EQ(check(*shortest), static_cast<int32_t>(shortest->text.size())) << shortest->text;
    EXPECT_EQ(check(*longest), -1) << longest->text;
    EXPECT_EQ(Code(), -12);
    // A decode reads the whole image and leaves the region reset for the verifications after it.
    EXPECT_EQ(Decode(longest->file), longest->text);
    EXPECT_EQ(check(*longest), static_cast<int32_t>(longest->text.size())) << longest->text;
    ASSERT_EQ(Command((std::string(kMenuDefaults) + "OCRALLDCD2").c_str()), 0);
}

// The aimer test: with AIMHIT on, a row read must cover the aimer point (width x 446 / 832,
// height x 320 / 640) or a corner of its window; the same label read beside the point is refused.
// The label is pasted into a wider grey buffer, so the row's place in the whole image is known.
TEST_F(MireldaEngine, TheAimerTestInWholeImagePixels)
{
    const auto labels = Of("clean", "generic");
    if (labels.empty()) {
        GTEST_SKIP() << "no label generator in this build";
    }
    const Label* l = &labels.front();
    for (const Label& c : labels) {
        l = c.text.size() < l->text.size() ? &c : l;
    }
    const Grey g = ReadGrey(l->file);
    ASSERT_FALSE(g.pixels.empty());
    const int32_t width = 1200;
    const int32_t aimX = width * 446 / 832;
    struct Case {
        int32_t labelCentre;  // where the label's middle lies in the wide image
        const char* aim;
        bool read;
    };
    const Case cases[] = {
        {aimX, "OCRIMGAIMHIT1", true},
        {aimX - 180, "OCRIMGAIMHIT1", false},
        {aimX - 180, "OCRIMGAIMHIT0", true},
    };
    auto decodeBw = vmrtest::MireldaExport<DecodeBwFn>("VmrOcrDecodeBw");
    auto widen = [&](int32_t labelCentre) {
        std::vector<uint8_t> wide(static_cast<size_t>(width) * static_cast<size_t>(g.height), 225);
        const int32_t left = labelCentre - g.width / 2;
        for (int32_t y = 0; y < g.height; ++y) {
            for (int32_t x = 0; x < g.width; ++x) {
                const int32_t to = left + x;
                if (to >= 0 && to < width) {
                    wide[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(to)] =
                        g.pixels[static_cast<size_t>(y) * static_cast<size_t>(g.width) + static_cast<size_t>(x)];
                }
            }
        }
        return wide;
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> wide = widen(c.labelCentre);
        ASSERT_EQ(Command((std::string(kMenuDefaults) + "OCRALLDCD2;" + c.aim).c_str()), 0);
        char answer[64] = "untouched";
        const int32_t n = decodeBw(answer, sizeof answer, wide.data(), width, g.height, width);
        EXPECT_EQ(n >= 0 ? std::string(answer) : std::to_string(Code()), c.read ? l->text : "-7")
            << c.aim << " label centre " << c.labelCentre;
    }
    // The verification keeps the region of interest (a centred quarter of the width here): the
    // row is found in the region's pixels and judged at its place in the whole image.
    ASSERT_TRUE(WriteGrey("aimed_label.bmp", widen(aimX), width, g.height));
    ASSERT_EQ(Command((std::string(kMenuDefaults) + "OCRALLDCD2;OCRIMGAIMHIT1;OCRIMGROIH2;OCRIMGROIV0").c_str()), 0);
    EXPECT_EQ(Decode("aimed_label.bmp"), l->text);
    ASSERT_EQ(Command((std::string(kMenuDefaults) + "OCRALLDCD2;OCRIMGAIMHIT1;OCRIMGROIH2;OCRIMGROIV0").c_str()), 0);
    char serial[64] = {};
    std::memcpy(serial, l->text.data(), l->text.size());
    const int32_t n = static_cast<int32_t>(l->text.size());
    EXPECT_EQ(vmrtest::MireldaExport<VerifyFn>("VmrOcrVerify")(serial, n, 64, "aimed_label.bmp"), n);
    EXPECT_EQ(Code(), 0);
    ASSERT_EQ(Command((std::string(kMenuDefaults) + "OCRALLDCD2").c_str()), 0);
}

// A voucher whose last digit is no right check digit, read with the check digit kept: with the
// Result block on it is answered unverified (Status NG) and with the switch off again, whether
// by the export or by a command string, it is no read, never a plain success.
TEST_F(MireldaEngine, AnUnverifiedVoucherIsNeverAPlainSuccess)
{
    const Label* wrong = nullptr;
    for (const Label& l : Labels("clean")) {
        if (wrong == nullptr && l.kind == "voucher" && l.info.find("alphabet=digits") != std::string::npos &&
            !RightCheckDigit(l.text)) {
            wrong = &l;
        }
    }
    if (wrong == nullptr) {
        GTEST_SKIP() << "no label without a right check digit";
    }
    auto outputError = vmrtest::MireldaExport<SwitchFn>("VmrOcr_EnableOutputError");
    const std::string setup = std::string(kMenuDefaults) + "OCRALLDCD1;OCRVCHALG1;OCRVCHCKDENA2";
    ASSERT_EQ(Command(setup.c_str()), 0);
    ASSERT_EQ(Initialise(DataDir()), 0) << Message();
    EXPECT_EQ(Decode(wrong->file), "<-7>");
    for (const bool byCommand : {false, true}) {
        if (byCommand) {
            ASSERT_EQ(Command((setup + ";OCRDBGDCDINF2").c_str()), 0);
        } else {
            outputError(true);
        }
        const std::string block = Decode(wrong->file, 8192);
        EXPECT_EQ(block.rfind("<Result>\r\n<Status>NG</Status>\r\n", 0), 0u) << block;
        EXPECT_NE(block.find("<Data>" + wrong->text + "</Data>"), std::string::npos) << block;
        if (byCommand) {
            ASSERT_EQ(Command(setup.c_str()), 0);
        } else {
            outputError(false);
        }
        EXPECT_EQ(Decode(wrong->file), "<-7>") << (byCommand ? "command" : "export");
    }
    ASSERT_EQ(Command((std::string(kMenuDefaults) + "OCRALLDCD2").c_str()), 0);
}

// Every command string applies the OCRALL menu, so the kind a setter chose gives way to its DCD
// value (the voucher kind unless a string named another).
TEST_F(MireldaEngine, ACommandStringSetsTheKindFromItsMenu)
{
    const auto vouchers = Of("clean", "voucher");
    if (vouchers.empty()) {
        GTEST_SKIP() << "no label generator in this build";
    }
    ASSERT_EQ(Command("OCRALLDFT"), 0);
    vmrtest::MireldaExport<VoidFn>("VmrOcr_SetDecoderGeneric")();
    ASSERT_EQ(Command("OCRDBGHDRENA1;OCRVCHALG1"), 0);
    ASSERT_EQ(Initialise(DataDir()), 0) << Message();
    const std::string answer = Decode(vouchers.front().file);
    const std::string tail = "ms:OCR_Voucher]" + vouchers.front().text;
    ASSERT_GE(answer.size(), tail.size()) << answer;
    EXPECT_EQ(answer.substr(answer.size() - tail.size()), tail) << answer;
    ASSERT_EQ(Command((std::string(kMenuDefaults) + "OCRALLDCD2").c_str()), 0);
}
