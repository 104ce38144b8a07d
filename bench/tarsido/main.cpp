// Tarsido against libzint on the same 100 menu command texts (5 to 400 characters): the time to
// encode and raster every text as a reader-initialisation Aztec symbol at 2 pixels per module, the
// ratio of the two times (zint / Tarsido: at least 1 means Tarsido is as fast or faster) and, per
// text, whether Tarsido's symbol is larger, equal or smaller than zint's at the default error
// correction of both (23 % + 3 codewords).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <zint.h>

#include "symbol/TarsidoExports.h"

namespace {

// Scanner-style menu commands: prefix, key and a fixed-width value, ';' between commands.
std::vector<std::string> Corpus() {
    const char* commands[] = {"DTPENA1", "OCREXP0", "TIMEOUT0300", "OCRALLDCD1", "OCRVCHLEN12", "DBGHDRENA0",
                              "IMGSNP1P0L", "OCRGENFMT\"99-AA.99\"", "232BAD7", "PAPHHF", "SCNAIM2",
                              "BEPLVL2", "OCREXPYEAR3", "TRGSTO5000", "OCRMRZCSV1", "ocrgrp:a-z,0-9"};
    std::vector<std::string> corpus;
    uint32_t seed = 20240611;
    for (int i = 0; i < 100; ++i) {
        const size_t length = 5 + static_cast<size_t>(395 * i / 99);
        std::string text;
        while (text.size() < length) {
            seed = seed * 1664525u + 1013904223u;
            if (!text.empty()) text += ';';
            text += commands[(seed >> 16) % 16];
        }
        text.resize(length);
        corpus.push_back(text);
    }
    return corpus;
}

const std::vector<std::string>& Texts() {
    static const std::vector<std::string> corpus = Corpus();
    return corpus;
}

// Side in modules of Tarsido's symbol, 0 when it fails.
int32_t TarsidoSide(const std::string& text) {
    const int32_t width = VmrAztec_MenuBitmapWidth(text.data(), static_cast<int32_t>(text.size()));
    return width > 0 ? width / 2 : 0;
}

// zint's symbol of the same message (Tarsido appends "."): encoded and rastered at 2 pixels a
// module. Returns its side in modules, 0 when it fails.
int32_t ZintSymbol(const std::string& text, bool raster) {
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

void BM_Tarsido(benchmark::State& state) {
    std::vector<uint8_t> pixels(400 * 400);
    for (auto _ : state) {
        for (const std::string& text : Texts()) {
            const int32_t r = VmrAztec_MenuByteArray(text.data(), static_cast<int32_t>(text.size()), pixels.data(),
                                                     static_cast<int32_t>(pixels.size()));
            benchmark::DoNotOptimize(r);
        }
        benchmark::ClobberMemory();
    }
}

void BM_Zint(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& text : Texts()) benchmark::DoNotOptimize(ZintSymbol(text, true));
    }
}

// Several repetitions, so that the ratio can use the fastest of each: the machine is shared.
BENCHMARK(BM_Tarsido)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_Zint)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Console output as usual, and the fastest time per iteration of each benchmark kept for the ratio.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            const std::string name = run.run_name.function_name;
            const double t = run.GetAdjustedRealTime();
            if (times.count(name) == 0 || t < times[name]) times[name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

void PrintSizes() {
    int larger = 0;
    int equal = 0;
    int smaller = 0;
    std::printf("\n text  chars  Tarsido  zint  (modules a side)\n");
    for (size_t i = 0; i < Texts().size(); ++i) {
        const int32_t ours = TarsidoSide(Texts()[i]);
        const int32_t theirs = ZintSymbol(Texts()[i], false);
        const char* verdict = ours > theirs ? "larger" : ours == theirs ? "equal" : "smaller";
        larger += ours > theirs;
        equal += ours == theirs;
        smaller += ours < theirs;
        std::printf(" %4zu  %5zu  %7d  %4d  %s\n", i, Texts()[i].size(), static_cast<int>(ours), static_cast<int>(theirs),
                    verdict);
    }
    std::printf("sizes: %d larger, %d equal, %d smaller than zint\n", larger, equal, smaller);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintSizes();
    const double ours = reporter.times["BM_Tarsido"];
    const double theirs = reporter.times["BM_Zint"];
    if (ours > 0 && theirs > 0) {
        std::printf("fastest time for the corpus: Tarsido %.1f us, zint %.1f us; ratio zint / Tarsido = %.2f "
                    "(target >= 1)\n",
                    ours, theirs, theirs / ours);
    }
    return 0;
}
