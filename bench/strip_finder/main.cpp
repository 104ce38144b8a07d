// Speed of the strip finder: on a label image drawn in code, every eighth column is a scan line
// across the text handed to Find, and the whole label is one region for DecodeRegion. Prints
// microseconds per scan line, per region and per found row; a fixed workload for instruction
// counts under callgrind (callgrind.sh).
//
//   bench_strip_finder                          timed runs of both labels
//   bench_strip_finder --workload NAME COUNT    runs one workload COUNT times, prints its scan lines
//   bench_strip_finder --list-workloads
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "finders/OcrFinderStrip.h"
#include "geometry/OcrScanLine.h"
#include "unit/rows/StripTestScene.h"

using namespace Velmora::Ocr;

namespace {

constexpr int32_t kWidth = 838;
constexpr int32_t kLineStep = 8;

struct Workload {
    const char* name;
    int32_t height;
};

const Workload kWorkloads[] = {{"label_838x160", 160}, {"label_838x640", 640}};

// One row of twelve characters on the small label; on the large one three more: tilted by about
// 3 degrees, smaller print and larger print.
vmrtest::StripScene DrawLabel(int32_t height)
{
    vmrtest::StripScene scene;
    scene.width = kWidth;
    scene.height = height;
    vmrtest::StripScene::Row r;
    r.x = 120;
    r.y = 60;
    r.count = 12;
    scene.rows.push_back(r);
    if (height > 160) {
        vmrtest::StripScene::Row tilted = r;
        tilted.y = 190;
        tilted.slope = 0.05;
        scene.rows.push_back(tilted);
        vmrtest::StripScene::Row small = r;
        small.y = 330;
        small.charWidth = 10;
        small.charHeight = 18;
        small.pitch = 14;
        scene.rows.push_back(small);
        vmrtest::StripScene::Row large = r;
        large.y = 470;
        large.count = 10;
        large.charWidth = 20;
        large.charHeight = 36;
        large.pitch = 28;
        scene.rows.push_back(large);
    }
    return scene;
}

struct Run {
    int64_t items = 0;
    int64_t found = 0;
};

__attribute__((noinline)) Run RunWorkload(OcrFinderStrip& finder, int32_t height, int64_t count)
{
    Run run;
    OcrScanLine scan;
    const Quad region = QuadFromCorners({0, 0}, {kWidth - 1, height - 1});
    for (int64_t c = 0; c < count; ++c) {
        finder.Reset(region);
        finder.UseFormatCharCount(0);
        for (int32_t x = 4; x < kWidth - 4; x += kLineStep) {
            scan.start = {x, 2};
            scan.end = {x, height - 3};
            ++run.items;
            if (finder.Find(scan, 1, nullptr, nullptr) == 0)
                ++run.found;
        }
    }
    return run;
}

__attribute__((noinline)) Run RunRegions(OcrFinderStrip& finder, int32_t height, int64_t count)
{
    Run run;
    const Quad region = QuadFromCorners({0, 0}, {kWidth - 1, height - 1});
    for (int64_t c = 0; c < count; ++c) {
        ++run.items;
        if (finder.DecodeRegion(region, nullptr, nullptr) == 0)
            ++run.found;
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
    auto finder = std::make_unique<OcrFinderStrip>(nullptr, nullptr);
    finder->UseFormatCharCount(0);
    if (argc == 4 && std::strcmp(argv[1], "--workload") == 0) {
        for (const Workload& w : kWorkloads) {
            if (std::strcmp(argv[2], w.name) != 0)
                continue;
            const vmrtest::SceneImage image(DrawLabel(w.height));
            const Run run = RunWorkload(*finder, w.height, std::atoll(argv[3]));
            std::printf("items %lld unit line found %lld\n", static_cast<long long>(run.items),
                        static_cast<long long>(run.found));
            return 0;
        }
        std::fprintf(stderr, "no workload %s\n", argv[2]);
        return 1;
    }
    std::printf("%-16s %8s %8s %14s %14s %14s\n", "label", "lines", "rows", "us/line", "us/row", "us/region");
    for (const Workload& w : kWorkloads) {
        const vmrtest::SceneImage image(DrawLabel(w.height));
        const int64_t repeats = w.height <= 160 ? 20 : 5;
        const auto t0 = std::chrono::steady_clock::now();
        const Run run = RunWorkload(*finder, w.height, repeats);
        const auto t1 = std::chrono::steady_clock::now();
        const Run regions = RunRegions(*finder, w.height, repeats * 10);
        const auto t2 = std::chrono::steady_clock::now();
        const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
        const double usRegions = std::chrono::duration<double, std::micro>(t2 - t1).count();
        std::printf("%-16s %8lld %8lld %14.2f %14.2f %14.2f\n", w.name, static_cast<long long>(run.items / repeats),
                    static_cast<long long>(run.found / repeats), us / static_cast<double>(run.items),
                    run.found > 0 ? us / static_cast<double>(run.found) : 0.0,
                    usRegions / static_cast<double>(regions.items));
    }
    return 0;
}
