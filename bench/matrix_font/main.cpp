// Speed of the matrix-pattern font: a font of 100 glyphs drawn in code, and one row of 12 of
// those characters drawn into a grey image, read in both directions without formats.
//
//   bench_matrix_font                  timed rows, prints microseconds per character
//   bench_matrix_font --workload ROWS  reads ROWS rows inside RunWorkload (for callgrind.sh)
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "recognition/OcrFontMatch.h"
#include "recognition/OcrMatrixPatternFont.h"
#include "unit/recognition/MatrixFontBuilder.h"

using namespace Velmora::Ocr;

namespace {

constexpr int32_t kGlyphs = 100;
constexpr int32_t kRowChars = 12;

// Glyph k: a 4 x 6 block pattern from a fixed sequence, with a frame so that every glyph fills
// its box.
vmrtest::GlyphShape BlockShape(int32_t k)
{
    uint32_t bits = 2654435761u * static_cast<uint32_t>(k + 1);
    bits ^= bits >> 13;
    return [bits](double u, double v) {
        if (u < 0.08 || u >= 0.92 || v < 0.04 || v >= 0.96)
            return v < 0.04 || v >= 0.96 || u < 0.08;
        const int32_t cx = static_cast<int32_t>(u * 4);
        const int32_t cy = static_cast<int32_t>(v * 6);
        return ((bits >> ((cy * 4 + cx) % 24)) & 1u) != 0;
    };
}

std::string GlyphName(int32_t k)
{
    static const char* kNames = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz<>*+#()/";
    const int32_t n = static_cast<int32_t>(std::strlen(kNames));
    return k < n ? std::string(1, kNames[k]) : std::string("~") + static_cast<char>('A' + (k - n));
}

struct Setup {
    OcrMatrixPatternFont font;
    vmrtest::Canvas canvas{kRowChars * 42 + 60, 130};
    vmrtest::RowFinder finder;
    OcrFontRequest request;

    Setup()
    {
        std::vector<std::pair<std::string, vmrtest::GlyphShape>> chars;
        for (int32_t k = 0; k < kGlyphs; ++k)
            chars.emplace_back(GlyphName(k), BlockShape(k));
        const std::string text = vmrtest::MatrixFontBuilder{}.Build("Bench font", chars);
        if (text.empty() || font.LoadFontFromMemory(text.data(), static_cast<int32_t>(text.size())) != 0) {
            std::fprintf(stderr, "font build failed\n");
            std::exit(1);
        }
        canvas.Publish();
        font.SetUseFormat(0);
        finder.quads = canvas.DrawRow(
            "0123456789AB", [](char c) { return BlockShape(c <= '9' ? c - '0' : c - 'A' + 10); }, 20, 30, 30, 60, 12);
        InitFontRequest(request, 0, 3, 1, nullptr, &finder, nullptr, 0, nullptr);
    }
};

// One row read per run; answers the characters read (kept apart for callgrind's toggle).
__attribute__((noinline)) int64_t RunWorkload(Setup& s, int32_t rows)
{
    int64_t chars = 0;
    for (int32_t r = 0; r < rows; ++r) {
        if (s.font.Decode(nullptr, &s.request) != 0) {
            std::fprintf(stderr, "the row was not read\n");
            std::exit(1);
        }
        chars += s.font.GetCharCount();
    }
    return chars;
}

}  // namespace

int main(int argc, char** argv)
{
    Setup setup;
    if (argc == 3 && std::strcmp(argv[1], "--workload") == 0) {
        const int64_t chars = RunWorkload(setup, std::atoi(argv[2]));
        std::printf("characters %lld\n", static_cast<long long>(chars));
        return 0;
    }
    RunWorkload(setup, 5);  // warm up
    std::printf("read: %s\n", setup.font.GetChosenResult()->text);
    constexpr int32_t kRows = 400;
    const auto t0 = std::chrono::steady_clock::now();
    const int64_t chars = RunWorkload(setup, kRows);
    const auto t1 = std::chrono::steady_clock::now();
    const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
    std::printf("matrix font, %d glyphs, row of %d: %.2f us per character (%lld characters)\n", kGlyphs, kRowChars,
                us / static_cast<double>(chars), static_cast<long long>(chars));
    return 0;
}
