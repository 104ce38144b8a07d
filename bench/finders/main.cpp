// Speed of the outline finder: every fourth line of a label image drawn in code is a horizontal
// scan line handed to Find, as a decoder does. Prints microseconds per scan line and per found
// row; a fixed workload for instruction counts under callgrind (callgrind.sh).
//
//   bench_finders                          timed runs of both labels
//   bench_finders --workload NAME COUNT    runs one workload COUNT times, prints its scan lines
//   bench_finders --list-workloads
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "finders/OcrFinderOutline.h"
#include "geometry/FilteredImage.h"
#include "geometry/GeometryWork.h"
#include "geometry/OcrScanLine.h"
#include "unit/finders/OutlineFinderLabels.h"

using namespace Velmora::Ocr;

namespace {

constexpr int32_t kWidth = 838;
constexpr int32_t kLineStep = 4;

struct Workload {
    const char* name;
    int32_t height;
};

const Workload kWorkloads[] = {{"label_838x160", 160}, {"label_838x640", 640}};

// One row of twelve digits on the small label; on the large one four rows: upright, tilted by
// 3 degrees, light print on a dark band, and smaller print.
std::vector<uint8_t> DrawLabel(int32_t height)
{
    vmrtest::Label label(kWidth, height, false);
    if (height <= 160) {
        label.Text("204718365290", 120, 60, 5, 0.0);
    } else {
        label.Text("204718365290", 120, 60, 5, 0.0);
        label.Text("883101927465", 100, 190, 5, 3.0);
        label.Text("5561230987", 200, 470, 3, 0.0);
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * height);
    const auto value = label.Pixel();
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            pixels[static_cast<size_t>(y) * kWidth + x] = value(x, y);
    if (height > 160) {
        // A dark band with light digits.
        vmrtest::Label band(kWidth, height, true);
        band.Text("731904", 260, 330, 6, 0.0);
        const auto light = band.Pixel();
        for (int32_t y = 310; y < 400; ++y)
            for (int32_t x = 200; x < 560; ++x)
                pixels[static_cast<size_t>(y) * kWidth + x] = light(x, y);
    }
    return pixels;
}

struct Run {
    int64_t lines = 0;
    int64_t found = 0;
};

__attribute__((noinline)) Run RunWorkload(OcrFinderOutline& finder, int32_t height, int64_t count)
{
    Run run;
    OcrScanLine scan;
    for (int64_t c = 0; c < count; ++c) {
        finder.Reset(QuadFromCorners({0, 0}, {kWidth - 1, height - 1}));
        finder.UseFormatCharCount(0);
        for (int32_t y = 12; y < height - 12; y += kLineStep) {
            if (scan.Sample({2, y}, {kWidth - 3, y}) != 0)
                continue;
            ++run.lines;
            if (finder.Find(scan, 1, nullptr, nullptr) == 0)
                ++run.found;
        }
    }
    return run;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--list-workloads") == 0) {
        for (const Workload& w : kWorkloads)
            std::printf("%s\n", w.name);
        return 0;
    }
    auto finder = std::make_unique<OcrFinderOutline>(nullptr);
    FilteredImage image;
    if (argc == 4 && std::strcmp(argv[1], "--workload") == 0) {
        for (const Workload& w : kWorkloads) {
            if (std::strcmp(argv[2], w.name) != 0)
                continue;
            const std::vector<uint8_t> pixels = DrawLabel(w.height);
            FilteredImage::Init(image, pixels.data(), kWidth, w.height, kWidth);
            SetCurrentImage(&image);
            const Run run = RunWorkload(*finder, w.height, std::atoll(argv[3]));
            std::printf("items %lld unit line found %lld\n", static_cast<long long>(run.lines),
                        static_cast<long long>(run.found));
            return 0;
        }
        std::fprintf(stderr, "no workload %s\n", argv[2]);
        return 1;
    }
    std::printf("%-16s %8s %8s %14s %14s\n", "label", "lines", "rows", "us/line", "us/row");
    for (const Workload& w : kWorkloads) {
        const std::vector<uint8_t> pixels = DrawLabel(w.height);
        FilteredImage::Init(image, pixels.data(), kWidth, w.height, kWidth);
        SetCurrentImage(&image);
        const int64_t repeats = w.height <= 160 ? 20 : 5;
        const auto t0 = std::chrono::steady_clock::now();
        const Run run = RunWorkload(*finder, w.height, repeats);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%-16s %8lld %8lld %14.2f %14.2f\n", w.name, static_cast<long long>(run.lines / repeats),
                    static_cast<long long>(run.found / repeats), us / static_cast<double>(run.lines),
                    run.found > 0 ? us / static_cast<double>(run.found) : 0.0);
    }
    SetCurrentImage(nullptr);
    return 0;
}
