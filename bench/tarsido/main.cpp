// Tarsido against libzint on the same menu texts: the time to encode and raster each text as a
// reader-initialisation Aztec symbol at 2 pixels per module, in four groups (short and long
// command strings, digit strings, binary texts). The two libraries run alternately, text by text,
// so that a change of load on the machine falls on both alike; the figure is the ratio of the
// times, zint / Tarsido, per group and over all (at least 1 means Tarsido is as fast or faster).
// It also says per group how many of Tarsido's symbols are larger, equal or smaller than zint's
// at the default error correction of both (23 % + 3 codewords).
//
//   bench_tarsido [rounds]                 the timed comparison (default 7 rounds)
//   bench_tarsido --list-groups            the group names, one a line
//   bench_tarsido --run <tarsido|zint> <group> [repeats]
//                                          one library over one group, for instruction counts:
//                                          bench/tarsido/callgrind.sh counts inside RunGroup only
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <zint.h>

#include "symbol/TarsidoExports.h"

namespace {

struct Group {
    const char* name;
    std::vector<std::string> texts;
};

class Lcg {
public:
    explicit Lcg(uint32_t seed) : state_(seed) {}
    uint32_t Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    size_t Between(size_t lo, size_t hi) { return lo + Next() % (hi - lo + 1); }

private:
    uint32_t state_;
};

// Scanner-style menu commands: prefix, key and a fixed-width value, ';' between commands.
std::string Commands(size_t length, Lcg& r) {
    static const char* const kCommands[] = {"DTPENA1", "OCREXP0", "TIMEOUT0300", "OCRALLDCD1", "OCRVCHLEN12",
                                            "DBGHDRENA0", "IMGSNP1P0L", "OCRGENFMT\"99-AA.99\"", "232BAD7",
                                            "PAPHHF", "SCNAIM2", "BEPLVL2", "OCREXPYEAR3", "TRGSTO5000",
                                            "OCRMRZCSV1", "ocrgrp:a-z,0-9"};
    std::string text;
    while (text.size() < length) {
        if (!text.empty()) text += ';';
        text += kCommands[r.Next() % 16];
    }
    text.resize(length);
    return text;
}

std::string DigitString(size_t length, Lcg& r) {
    std::string text;
    while (text.size() < length) text += static_cast<char>('0' + r.Next() % 10);
    return text;
}

// Bytes that only Binary Shift reaches, with some text between them.
std::string BinaryText(size_t length, Lcg& r) {
    std::string text;
    while (text.size() < length) {
        const uint32_t k = r.Next() % 8;
        text += k == 0 ? static_cast<char>('A' + r.Next() % 26) : static_cast<char>(128 + r.Next() % 128);
    }
    return text;
}

std::vector<Group> Groups() {
    Lcg r(20240611);
    std::vector<Group> groups = {{"short", {}}, {"long", {}}, {"digits", {}}, {"binary", {}}};
    for (int i = 0; i < 300; ++i) groups[0].texts.push_back(Commands(r.Between(5, 80), r));
    for (int i = 0; i < 100; ++i) groups[1].texts.push_back(Commands(r.Between(200, 1200), r));
    for (int i = 0; i < 100; ++i) groups[2].texts.push_back(DigitString(r.Between(100, 1800), r));
    for (int i = 0; i < 100; ++i) groups[3].texts.push_back(BinaryText(r.Between(10, 700), r));
    return groups;
}

std::vector<uint8_t>& Pixels() {
    static std::vector<uint8_t> pixels(240 * 240);
    return pixels;
}

// Tarsido's menu symbol of the text, as a pixel array. Returns 0 on success.
int32_t Tarsido(const std::string& text) {
    return VmrAztec_MenuByteArray(text.data(), static_cast<int32_t>(text.size()), Pixels().data(),
                                  static_cast<int32_t>(Pixels().size()));
}

// zint's symbol of the same message (Tarsido appends "."): encoded and, when asked, rastered at 2
// pixels a module. Returns its side in modules, 0 when it fails.
int32_t Zint(const std::string& text, bool raster) {
    zint_symbol* s = ZBarcode_Create();
    if (s == nullptr) return 0;
    s->symbology = BARCODE_AZTEC;
    s->output_options |= READER_INIT;
    s->input_mode = DATA_MODE;
    s->scale = 1.0f;
    const std::string message = text + ".";
    int32_t side = 0;
    if (ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(message.data()), static_cast<int>(message.size())) < 5 &&
        (!raster || ZBarcode_Buffer(s, 0) < 5)) {
        side = s->width;
    }
    ZBarcode_Delete(s);
    return side;
}

// One library over one group's texts; callgrind counts inside this function only.
__attribute__((noinline)) int64_t RunGroup(bool tarsido, const Group& group, int32_t repeats) {
    int64_t sum = 0;
    for (int32_t k = 0; k < repeats; ++k) {
        for (const std::string& text : group.texts) sum += tarsido ? Tarsido(text) : Zint(text, true);
    }
    return sum;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void Compare(const std::vector<Group>& groups, int32_t rounds) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> ours(groups.size(), 0.0);
    std::vector<double> theirs(groups.size(), 0.0);
    int32_t failures = 0;
    for (int32_t round = 0; round < rounds; ++round) {
        for (size_t g = 0; g < groups.size(); ++g) {
            for (const std::string& text : groups[g].texts) {
                const Clock::time_point t0 = Clock::now();
                failures += Tarsido(text) != 0;
                const Clock::time_point t1 = Clock::now();
                failures += Zint(text, true) == 0;
                const Clock::time_point t2 = Clock::now();
                ours[g] += Seconds(t1 - t0);
                theirs[g] += Seconds(t2 - t1);
            }
        }
    }
    std::printf("%-8s %6s %12s %12s %8s   %s\n", "group", "texts", "Tarsido us", "zint us", "ratio",
                "Tarsido's symbols against zint's: larger / equal / smaller");
    double allOurs = 0.0;
    double allTheirs = 0.0;
    for (size_t g = 0; g < groups.size(); ++g) {
        int32_t larger = 0;
        int32_t equal = 0;
        int32_t smaller = 0;
        for (const std::string& text : groups[g].texts) {
            const int32_t width = VmrAztec_MenuBitmapWidth(text.data(), static_cast<int32_t>(text.size()));
            const int32_t side = width > 0 ? width / 2 : 0;
            const int32_t zint = Zint(text, false);
            larger += side > zint;
            equal += side == zint;
            smaller += side < zint;
        }
        const double n = static_cast<double>(rounds) * static_cast<double>(groups[g].texts.size());
        std::printf("%-8s %6zu %12.2f %12.2f %8.2f   %d / %d / %d\n", groups[g].name, groups[g].texts.size(),
                    1e6 * ours[g] / n, 1e6 * theirs[g] / n, theirs[g] / ours[g], larger, equal, smaller);
        allOurs += ours[g];
        allTheirs += theirs[g];
    }
    std::printf("%-8s %6s %12s %12s %8.2f   (time per text; %d rounds, alternating text by text)\n", "all", "", "",
                "", allTheirs / allOurs, rounds);
    std::printf("target: zint / Tarsido >= 1.5 over all, >= 1.0 in every group\n");
    if (failures != 0) std::printf("failed encodings: %d\n", failures);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<Group> groups = Groups();
    if (argc >= 2 && std::strcmp(argv[1], "--list-groups") == 0) {
        for (const Group& g : groups) std::printf("%s\n", g.name);
        return 0;
    }
    if (argc >= 4 && std::strcmp(argv[1], "--run") == 0) {
        const bool tarsido = std::strcmp(argv[2], "tarsido") == 0;
        const int32_t repeats = argc >= 5 ? std::atoi(argv[4]) : 1;
        for (const Group& g : groups) {
            if (std::strcmp(g.name, argv[3]) != 0) continue;
            const int64_t sum = RunGroup(tarsido, g, repeats < 1 ? 1 : repeats);
            std::printf("texts %zu\nresult %lld\n", g.texts.size() * static_cast<size_t>(repeats < 1 ? 1 : repeats),
                        static_cast<long long>(sum));
            return 0;
        }
        std::fprintf(stderr, "no group %s\n", argv[3]);
        return 1;
    }
    const int32_t rounds = argc >= 2 ? std::atoi(argv[1]) : 7;
    Compare(groups, rounds < 1 ? 1 : rounds);
    return 0;
}
