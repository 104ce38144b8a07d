// The Fourier font reading one row of 12 traced characters against a font of 50 records:
// microseconds per character for the whole decode (shape vectors of the row as found and turned,
// ranking both directions, choice by format, matching) and for the ranking alone, beside the
// ranking done with the plain correlation of every pair. FourierCallgrind runs a fixed number of
// decodes for instruction counts (fourier-callgrind.sh).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chars/OcrFinder.h"
#include "recognition/OcrFourierFont.h"
#include "text/OcrFormatSet.h"

using namespace Velmora::Ocr;

namespace {

constexpr int32_t kRowChars = 12;
constexpr int32_t kFontChars = 50;
constexpr int32_t kCallgrindRows = 20;

using Polygon = std::vector<std::pair<int32_t, int32_t>>;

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

int32_t Sign(int32_t v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

void Walk(OcrContour& c, const Polygon& polygon, int32_t x, int32_t y)
{
    c.Reset();
    Point p{polygon[0].first + x, polygon[0].second + y};
    c.AddPoint(p);
    for (size_t k = 1; k <= polygon.size(); ++k) {
        const auto& v = polygon[k % polygon.size()];
        const Point target{v.first + x, v.second + y};
        while (p.x != target.x || p.y != target.y) {
            p = Point{p.x + Sign(target.x - p.x), p.y + Sign(target.y - p.y)};
            c.AddPoint(p);
        }
    }
}

class StoreFinder : public OcrFinder {
public:
    OcrOutlineStore store;
    const OcrOutlineStore* GetCharStore() const override { return &store; }
    int32_t GetCount() const override { return store.orderCount; }
    bool CanReadForward() const override { return true; }
    bool CanReadBackward() const override { return true; }

    void Fill(int32_t n)
    {
        store.count = store.orderCount = 0;
        for (int32_t k = 0; k < n; ++k) {
            OcrCharOutline& o = store.outlines[k];
            o.Reset();
            Walk(o.outer, Shape(k), 20 + 40 * k, 20);
            store.order[store.orderCount++] = store.count++;
        }
    }
};

// The font of 50 records learned from the shape family, loaded from its XML text.
std::string FontText()
{
    auto finder = std::make_unique<StoreFinder>();
    finder->Fill(kFontChars);
    auto font = std::make_unique<OcrFourierFont>();
    font->finder = finder.get();
    if (font->PrepareInput() != 0)
        std::abort();
    const char labels[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    std::string s = "<FourierFont><Title>bench</Title><Date>-</Date><Notes>-</Notes>\n";
    for (int32_t c = 0; c < kFontChars; ++c) {
        const OcrFourierChar& r = font->input.ownSet.records[c];
        s += std::string("<Character><Char>") + labels[c] + "</Char><Fourier><Connected><Feature>";
        for (int32_t i = 0; i < r.coefficientCount; ++i) {
            char number[40];
            std::snprintf(number, sizeof number, "%s%.9g", i ? "," : "", static_cast<double>(r.coefficients[i]));
            s += number;
        }
        s += "</Feature><HoleCount>0</HoleCount></Connected></Fourier></Character>\n";
    }
    return s + "</FourierFont>\n";
}

struct Setup {
    StoreFinder finder;
    OcrFourierFont font;
    OcrFormatSet formats;
    OcrFontRequest request;

    Setup()
    {
        finder.Fill(kRowChars);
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
