// Speed of the dot-matrix finder: every fourth line of a dot-print label drawn in code is a
// horizontal scan line handed to Find, as a decoder does, and every row found is refined as dot
// print. Prints microseconds per scan line and per found row.
//
//   bench_dot_finder              timed runs of both labels
//   bench_dot_finder COUNT        the same, each label COUNT times (default 5)
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "chars/OcrCharRow.h"
#include "finders/OcrFinderDot.h"
#include "geometry/OcrScanLine.h"
#include "unit/finders/DotPrintScene.h"

using namespace Velmora::Ocr;

namespace {

constexpr int32_t kWidth = 838;
constexpr int32_t kLineStep = 4;

vmrtest::DotPrint Text(const char* text, double x, double y, int32_t columns, double degrees)
{
    vmrtest::DotPrint p;
    p.text = text;
    p.x = x;
    p.y = y;
    p.columns = columns;
    p.degrees = degrees;
    return p;
}

// One row of twelve 5 x 7 digits on the small label; on the large one also a 7 x 9 row, a row
// tilted by 2 degrees and a row of light dots on a dark band.
vmrtest::DotScene Label(int32_t height, bool inverted)
{
    vmrtest::DotScene scene;
    scene.width = kWidth;
    scene.height = height;
    scene.inverted = inverted;
    if (inverted) {
        scene.prints.push_back(Text("731904", 260, 450, 5, 0.0));
    } else if (height <= 160) {
        scene.prints.push_back(Text("204718365290", 120, 60, 5, 0.0));
    } else {
        scene.prints.push_back(Text("204718365290", 120, 60, 5, 0.0));
        scene.prints.push_back(Text("88310192", 100, 170, 7, 0.0));
        scene.prints.push_back(Text("5561230987", 200, 300, 5, 2.0));
    }
    return scene;
}

struct Run {
    int64_t lines = 0;
    int64_t found = 0;
    int64_t chars = 0;
};

__attribute__((noinline)) Run RunLabel(OcrFinderDot& finder, int32_t height, int64_t count)
{
    Run run;
    OcrScanLine scan;
    scan.Init();
    OcrCharRow row;
    for (int64_t c = 0; c < count; ++c) {
        finder.Reset(QuadFromCorners({0, 0}, {kWidth - 1, height - 1}));
        for (int32_t y = 12; y < height - 12; y += kLineStep) {
            scan.start = {2, y};
            scan.end = {kWidth - 3, y};
            ++run.lines;
            if (finder.Find(scan, 1, nullptr, nullptr) != 0)
                continue;
            ++run.found;
            run.chars += finder.GetCount();
            row.Clear();
            for (int32_t i = 0; i < finder.GetCount(); ++i)
                row.Append(finder.GetCharQuad(i));
            finder.RefineRow(nullptr, nullptr, row, finder.IsInverted() ? 1 : 0);
        }
    }
    return run;
}

// The large label: the positive rows with the dark band pasted over its lower part.
std::vector<uint8_t> LargeLabel()
{
    std::vector<uint8_t> pixels = Label(640, false).Render();
    const std::vector<uint8_t> band = Label(640, true).Render();
    for (int32_t y = 420; y < 520; ++y)
        for (int32_t x = 200; x < 500; ++x)
            pixels[static_cast<size_t>(y) * kWidth + x] = band[static_cast<size_t>(y) * kWidth + x];
    return pixels;
}

}  // namespace

int main(int argc, char** argv)
{
    const int64_t count = argc > 1 ? std::atoll(argv[1]) : 5;
    OcrFinderDot finder;
    finder.UseFormatCharCount(0);
    for (const int32_t height : {160, 640}) {
        const std::vector<uint8_t> pixels = height <= 160 ? Label(height, false).Render() : LargeLabel();
        vmrtest::TestImage image(kWidth, height,
                                 [&pixels](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * kWidth + x]; });
        const auto t0 = std::chrono::steady_clock::now();
        const Run run = RunLabel(finder, height, count);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        std::printf("label_%dx%d: %lld scan lines, %lld rows (%lld characters), %.1f us per line, %.1f us per row\n",
                    kWidth, height, static_cast<long long>(run.lines), static_cast<long long>(run.found),
                    static_cast<long long>(run.chars), us / static_cast<double>(run.lines > 0 ? run.lines : 1),
                    us / static_cast<double>(run.found > 0 ? run.found : 1));
    }
    return 0;
}
