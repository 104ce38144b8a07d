// The Fourier font reading one row of 12 traced characters against a font of 50 records:
// microseconds per character for the whole decode (shape vectors of the row as found and turned,
// ranking both directions, choice by format, matching) and for the ranking alone, beside the
// ranking done with the plain correlation of every pair. FourierCallgrind runs a fixed number of
// decodes for instruction counts (fourier-callgrind.sh).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chars/OcrFinder.h"
#include "recognition/OcrFourierFont.h"
#include "tests/unit/recognition/FourierTestRow.h"
#include "text/OcrFormatSet.h"

using namespace Velmora::Ocr;

namespace {

constexpr int32_t kRowChars = 12;
constexpr int32_t kFontChars = 50;
constexpr int32_t kCallgrindRows = 20;

using FourierTest::Polygon;

// Character k of a family of bars, ells, tees and wedges whose proportions change with k.
Polygon Shape(int32_t k)
{
    const int32_t p = k / 4;
    switch (k % 4) {
    case 0:
        return {{0, 0}, {0, 30}, {8 + p, 30}, {8 + p, 0}};
    case 1:
        return {{0, 0}, {0, 30}, {20, 30}, {20, 24 - p}, {6, 24 - p}, {6, 0}};
    case 2:
        return {{0, 0}, {0, 6}, {7, 6}, {7, 30}, {13 + p / 2, 30}, {13 + p / 2, 6}, {20 + p, 6}, {20 + p, 0}};
    default:
        return {{10 + p / 2, 0}, {0, 30}, {20 + p, 30}};
    }
}

// The first n characters of the family as a row in an outline store.
void FillRow(FourierTest::StoreFinder& finder, int32_t n)
{
    static std::vector<Polygon> shapes;
    if (shapes.empty())
        for (int32_t k = 0; k < kFontChars; ++k)
            shapes.push_back(Shape(k));
    std::vector<FourierTest::Glyph> glyphs;
    for (int32_t k = 0; k < n; ++k)
        glyphs.push_back({&shapes[k], nullptr});
    finder.Fill(glyphs);
}

// The font of 50 records learned from the shape family, as its XML text.
std::string FontText()
{
    auto finder = std::make_unique<FourierTest::StoreFinder>();
    FillRow(*finder, kFontChars);
    auto font = std::make_unique<OcrFourierFont>();
    font->finder = finder.get();
    if (font->PrepareInput() != 0)
        std::abort();
    static const char labels[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    std::vector<std::pair<std::string, const OcrFourierChar*>> chars;
    for (int32_t c = 0; c < kFontChars; ++c)
        chars.emplace_back(std::string(1, labels[c]), &font->input.ownSet.records[c]);
    return FourierTest::FontText(chars, "bench");
}

struct Setup {
    FourierTest::StoreFinder finder;
    OcrFourierFont font;
    OcrFormatSet formats;
    OcrFontRequest request;

    Setup()
    {
        FillRow(finder, kRowChars);
        const std::string text = FontText();
        if (font.LoadFontFromMemory(text.data(), static_cast<int32_t>(text.size())) != 0)
            std::abort();
        formats.AddFormat("eeeeeeeeeeee", kRowChars);
        int32_t angle = 0;
        InitFontRequest(request, 0, 3, 0, &angle, &finder, nullptr, 0, nullptr);
    }
};

Setup& TheSetup()
{
    static auto* setup = new Setup();
    return *setup;
}

// One whole decode of the row; kept out of line so that callgrind can count it alone.
__attribute__((noinline)) int32_t FourierWorkload(Setup& s)
{
    return s.font.Decode(&s.formats, &s.request);
}

void PerChar(benchmark::State& state)
{
    // Seconds per character, printed with its SI prefix (u: microseconds).
    state.counters["per_char"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRowChars,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void FourierDecodeRow(benchmark::State& state)
{
    Setup& s = TheSetup();
    for (auto _ : state)
        benchmark::DoNotOptimize(FourierWorkload(s));
    if (FourierWorkload(s) != 0)
        state.SkipWithError("the row was not read");
    PerChar(state);
}

// The ranking of the 12 positions against the 50 records, as RecognizeRow runs it.
void FourierRankRow(benchmark::State& state)
{
    Setup& s = TheSetup();
    FourierWorkload(s);
    for (auto _ : state)
        benchmark::DoNotOptimize(OcrFourierCharSet::RecognizeAll(s.font.references[0].ownSet, s.font.input.ownSet));
    PerChar(state);
}

// The same ranking's correlations computed pair by pair with the plain formula.
void FourierPlainCorrelations(benchmark::State& state)
{
    Setup& s = TheSetup();
    FourierWorkload(s);
    const OcrFourierCharSet& ref = s.font.references[0].ownSet;
    const OcrFourierCharSet& in = s.font.input.ownSet;
    for (auto _ : state) {
        double sum = 0.0;
        for (int32_t i = 0; i < in.count; ++i)
            for (int32_t c = 0; c < ref.count; ++c)
                sum += OcrFourierCharSet::Correlation(in.records[i].coefficients, ref.records[c].coefficients,
                                                      ref.records[c].coefficientCount);
        benchmark::DoNotOptimize(sum);
    }
    PerChar(state);
}

void FourierCallgrind(benchmark::State& state)
{
    Setup& s = TheSetup();
    for (auto _ : state)
        for (int32_t k = 0; k < kCallgrindRows; ++k)
            benchmark::DoNotOptimize(FourierWorkload(s));
    state.counters["chars"] = static_cast<double>(state.iterations()) * kCallgrindRows * kRowChars;
}

}  // namespace

BENCHMARK(FourierDecodeRow);
BENCHMARK(FourierRankRow);
BENCHMARK(FourierPlainCorrelations);
BENCHMARK(FourierCallgrind)->Iterations(1);
