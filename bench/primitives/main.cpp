// Speed of the image and geometry primitives: nanoseconds per pixel or sample under Google
// Benchmark, and fixed workloads for instruction counts under callgrind (callgrind.sh).
//
//   bench_primitives [benchmark flags]          timed runs
//   bench_primitives --workload NAME COUNT      runs one workload COUNT times, prints its items
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/primitives/LabelImage.h"
#include "geometry/FilteredImage.h"
#include "geometry/GeometryWork.h"
#include "geometry/Morphology.h"
#include "geometry/OcrGrayHistogram.h"
#include "geometry/OcrThresholdGrid.h"
#include "geometry/OcrScanLine.h"
#include "geometry/Point.h"
#include "geometry/ProfileSampling.h"
#include "geometry/Quad.h"
#include "chars/OcrContour.h"

using namespace Velmora::Ocr;
using vmrbench::kLabelHeight;
using vmrbench::kLabelWidth;

namespace {

// Shared by all workloads, together with the element set on it. A workload that sets an element
// has to reset it, or later ones read filtered pixels.
FilteredImage g_image;

// Has to run before any workload: the samplers, the grid and the histogram are given no image and
// rely on the current one set here. The pixels live in a static vector, so their address stays
// valid until exit.
void Publish()
{
    FilteredImage::Init(g_image, vmrbench::LabelPixels().data(), kLabelWidth, kLabelHeight, kLabelWidth);
    SetCurrentImage(&g_image);
}

// Takes shape, size, mode, while MakeShape wants size, mode, shape; all are int32_t, so the
// compiler would not catch a swap.
void UseElement(int32_t shape, int32_t size, int32_t mode)
{
    SmallKernel k;
    SmallKernel::MakeShape(size, mode, shape, k);
    FilteredImage::SetKernel(g_image, k);
}

// Every pixel of the image through the element.
int64_t ReadAll()
{
    int64_t sum = 0;
    for (int32_t y = 0; y < kLabelHeight; ++y)
        for (int32_t x = 0; x < kLabelWidth; ++x)
            sum += FilteredImage::GetPixel(g_image, x, y);
    return sum;
}

// Template parameters rather than arguments, so that each element gives a plain function without
// parameters that fits Workload::run.
template <int32_t Shape, int32_t Size, int32_t Mode>
int64_t ReadThrough()
{
    UseElement(Shape, Size, Mode);
    const int64_t s = ReadAll();
    FilteredImage::ResetKernel(g_image);
    return s;
}

// Coordinates are in 1/32 pixel, here 13/32 right of and 7/32 below a pixel, so each sample lies
// between four pixels. The last one starts at (836, 638), which keeps its neighbours inside the
// image. The steps of 2 give 419 * 320 = 134080 samples.
int64_t Bilinear()
{
    int64_t sum = 0;
    for (int32_t y = 0; y < kLabelHeight; y += 2)
        for (int32_t x = 0; x < kLabelWidth; x += 2)
            sum += SampleBilinear({x * 32 + 13, y * 32 + 7});
    return sum;
}

// A slanted quad in 1/32 pixel, tested on a lattice of every fourth pixel that covers the whole
// image, so points both inside and outside are timed. x runs from 0 to 836, giving 210 columns;
// with 160 rows that is 33600 points.
int64_t InQuad()
{
    const Quad q{0, {{100 * 32, 150 * 32}, {700 * 32, 180 * 32}, {690 * 32, 420 * 32}, {90 * 32, 400 * 32}}};
    int64_t n = 0;
    for (int32_t y = 0; y < kLabelHeight; y += 4)
        for (int32_t x = 0; x < kLabelWidth; x += 4)
            n += PointInQuad(q, {x * 32, y * 32}) ? 1 : 0;
    return n;
}

constexpr int32_t kMorphCount = 981;

template <int32_t Shape, int32_t Size, bool Erode>
int64_t Morph()
{
    static MorphWork work;
    static uint8_t out[kMorphCount];
    Kernel::MakeShape(Size, Erode ? 0 : 1, Shape, work.kernel);
    // Row 200 crosses the first text row (180 to 219), so the filter meets both ink and ground.
    const uint8_t* row = vmrbench::LabelPixels().data() + static_cast<size_t>(200) * kLabelWidth;
    if (Erode)
        MorphErode(work, kMorphCount < kLabelWidth ? kMorphCount : kLabelWidth, row, out);
    else
        MorphDilate(work, kMorphCount < kLabelWidth ? kMorphCount : kLabelWidth, row, out);
    return out[100];
}

// The ends are whole pixels. The line is longer in x than in y, and its 832 - 5 + 1 = 828 columns
// are the item count in the table.
int64_t SlantedLine()
{
    static Profile p;
    SampleLineProfile({5, 80}, {832, 560}, p);
    return p.sample[400];
}

int64_t SlantedMean()
{
    static Profile p;
    SampleProfileMean({5, 80}, {832, 560}, p, 4);
    return p.sample[400];
}

int64_t SlantedMedian()
{
    static Profile p;
    SampleProfileMedian({5, 80}, {832, 560}, p, 3);
    return p.sample[400];
}

int64_t ScanLineRuns()
{
    static OcrScanLine s;
    s.Init();
    s.Sample({0, 200}, {kLabelWidth - 1, 200});
    return s.runs.count;
}

// The 300 x 100 pixel region over the first text row, in 1/32 pixel; the grid lays 10 cells of
// 30 x 100 pixels over it, each holding ink, so that the build succeeds.
const Quad kRegion = QuadFromCorners({50 * 32, 150 * 32}, {350 * 32, 250 * 32});

int64_t GridBuild()
{
    static OcrThresholdGrid grid;
    // Each run starts from a default grid, so nothing carries over from the run before; this
    // assignment is part of the measured cost.
    grid = OcrThresholdGrid{};
    grid.requestedCellsX = 10;
    grid.requestedCellsY = 1;
    return grid.Build(kRegion);
}

int64_t GridLookup()
{
    static OcrThresholdGrid grid;
    static bool built = false;
    // Only the first run builds the grid, so with a small COUNT the build still weighs in the
    // counted instructions. Build takes the region in 1/32 pixel, but the lookups below use whole
    // pixels.
    if (!built) {
        grid.requestedCellsX = 10;
        grid.requestedCellsY = 1;
        grid.Build(kRegion);
        built = true;
    }
    int64_t sum = 0;
    for (int32_t y = 150; y < 250; ++y)
        for (int32_t x = 50; x < 350; ++x)
            sum += grid.ThresholdAt({x, y});
    return sum;
}

int64_t Histogram()
{
    static OcrGrayHistogram h;
    h.upper = 256;
    h.lower = 0;
    h.stepX = 1;
    h.stepY = 1;
    // A 300 x 100 rectangle turned by about 2 degrees: its sides are (300, 10) and (-3, 100), so
    // its area is 300 * 100 + 10 * 3 = 30030 pixels, close to the 30000 items in the table.
    const Quad slanted{0, {{50 * 32, 150 * 32}, {350 * 32, 160 * 32}, {347 * 32, 260 * 32}, {47 * 32, 250 * 32}}};
    h.Build(slanted);
    return h.total;
}

// Traces the outer boundary of the first glyph of the first row (dark below 128) by following
// its boundary pixels clockwise, adding each to a contour; then its centroid and polygon.
int64_t ContourTrace()
{
    static OcrContour contour;
    static ContourPolygon polygon;
    static const int32_t kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static const int32_t kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    auto dark = [](int32_t x, int32_t y) { return FilteredImage::GetPixel(g_image, x, y) < 128; };
    Point start{-1, -1};
    for (int32_t y = 170; y < 230 && start.x < 0; ++y)
        for (int32_t x = 55; x < 90; ++x)
            if (dark(x, y)) {
                // The break leaves only the inner loop; start.x >= 0 then ends the outer one. On
                // this label the first hit is (60, 180), the top left corner of the glyph.
                start = {x, y};
                break;
            }
    contour.Reset();
    Point p = start;
    int32_t dir = 2;  // as if arrived moving right: the pixels above are bright
    for (int32_t n = 0; n < OcrContour::kMaxCodes; ++n) {
        contour.AddPoint(p);
        int32_t k = 0;
        for (; k < 8; ++k) {
            // Directions count clockwise from 0 = up. After a move right (2) the search begins at
            // 7, up-left; at the top right corner 7, 0, 1, 2 and 3 are bright, so 4, down, is
            // taken. Starting elsewhere could cut across the stroke instead of following its outer
            // edge.
            const int32_t d = (dir + 5 + k) % 8;  // clockwise from beside the pixel left behind
            if (dark(p.x + kDx[d], p.y + kDy[d])) {
                dir = d;
                break;
            }
        }
        // No dark neighbour: a lone pixel, whose contour is that one point.
        if (k == 8)
            break;
        p = {p.x + kDx[dir], p.y + kDy[dir]};
        // Stops before the start is added a second time. The 24 x 40 glyph thus gives 2 * 24 + 2 *
        // 40 - 4 = 124 points, the item count in the table.
        if (p == start)
            break;
    }
    Point centre;
    contour.Centroid(centre);
    SampleContour(contour, polygon);
    // Packs both results into one number, so that the sink depends on the tracing and on the
    // centroid.
    return int64_t{contour.pointCount} * 100000 + centre.x;
}

// items is entered by hand and only scales the reported figures; it does not control how much work
// run does.
struct Workload {
    const char* name;
    const char* unit;
    int64_t items;  // pixels or samples per run
    int64_t (*run)();
};

constexpr int64_t kPixels = int64_t{kLabelWidth} * kLabelHeight;

// The names are matched exactly by --workload and also name the timed benchmarks. ReadThrough
// takes shape, size and mode, with mode 0 in the min entries and 1 in the max ones.
const Workload kWorkloads[] = {
    {"FilteredImage/plain", "pixel", kPixels, &ReadThrough<0, 1, 0>},
    {"FilteredImage/disk3-min", "pixel", kPixels, &ReadThrough<1, 3, 0>},
    {"FilteredImage/square3x3-min", "pixel", kPixels, &ReadThrough<2, 2, 0>},
    {"FilteredImage/square7x7-min", "pixel", kPixels, &ReadThrough<2, 6, 0>},
    {"FilteredImage/hline9-max", "pixel", kPixels, &ReadThrough<3, 8, 1>},
    {"FilteredImage/vline9-max", "pixel", kPixels, &ReadThrough<4, 8, 1>},
    {"SampleBilinear", "sample", (kLabelWidth / 2) * (kLabelHeight / 2), &Bilinear},
    {"PointInQuad", "point", ((kLabelWidth + 3) / 4) * (kLabelHeight / 4), &InQuad},
    {"MorphErode/hline3", "sample", kMorphCount, &Morph<3, 3, true>},
    {"MorphDilate/hline9", "sample", kMorphCount, &Morph<3, 8, false>},
    {"MorphErode/disk5", "sample", kMorphCount, &Morph<1, 5, true>},
    {"SampleLineProfile/slanted", "sample", 828, &SlantedLine},
    {"SampleProfileMean/slanted-4", "sample", 828, &SlantedMean},
    {"SampleProfileMedian/slanted-3", "sample", 828, &SlantedMedian},
    {"OcrScanLine/row-to-runs", "sample", kLabelWidth, &ScanLineRuns},
    {"OcrThresholdGrid/build-300x100", "pixel", 300 * 100, &GridBuild},
    {"OcrThresholdGrid/ThresholdAt", "point", 300 * 100, &GridLookup},
    {"OcrGrayHistogram/quad-300x100", "sample", 300 * 100, &Histogram},
    {"OcrContour/trace-glyph", "point", 124, &ContourTrace},
};

// Kept out of line so that callgrind can count exactly the workload's instructions.
__attribute__((noinline)) int64_t RunWorkload(const Workload& w, int64_t count)
{
    // The sum is returned and printed, so the results of the runs count as used.
    int64_t sink = 0;
    for (int64_t i = 0; i < count; ++i)
        sink += w.run();
    return sink;
}

void Register()
{
    for (const Workload& w : kWorkloads) {
        const std::string counter = std::string("time/") + w.unit;
        // Captures by copy: the lambda runs after Register has returned, when counter no longer
        // exists.
        benchmark::RegisterBenchmark(w.name, [w, counter](benchmark::State& state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(w.run());
            state.SetItemsProcessed(state.iterations() * w.items);
            // The rate flag multiplies items by the iterations and divides by the time; kInvert
            // turns that into seconds per item. A plain read of 536320 pixels taking 1 ms would
            // show about 1.86 ns.
            state.counters[counter] = benchmark::Counter(static_cast<double>(w.items),
                                                         benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
        });
    }
}

}  // namespace

int main(int argc, char** argv)
{
    Publish();
    // The private options are handled before Google Benchmark sees the arguments. Other argument
    // lists fall through to the timed runs.
    if (argc == 4 && std::strcmp(argv[1], "--workload") == 0) {
        // Text that is not a number gives 0, so the workload runs zero times and prints 0 items.
        const int64_t count = std::atoll(argv[3]);
        for (const Workload& w : kWorkloads) {
            if (std::strcmp(w.name, argv[2]) == 0) {
                const int64_t sink = RunWorkload(w, count);
                std::printf("items %lld unit %s sink %lld\n", static_cast<long long>(w.items * count), w.unit,
                            static_cast<long long>(sink));
                return 0;
            }
        }
        std::fprintf(stderr, "no workload %s\n", argv[2]);
        return 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--list-workloads") == 0) {
        for (const Workload& w : kWorkloads)
            std::printf("%s\n", w.name);
        return 0;
    }
    // Registration has to come before RunSpecifiedBenchmarks, which runs what is registered by
    // then.
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
