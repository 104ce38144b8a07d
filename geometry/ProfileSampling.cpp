#include "geometry/ProfileSampling.h"

#include "geometry/GeometryWork.h"

namespace Velmora::Ocr {

namespace {

constexpr int32_t kMaxBandLines = 5;

constexpr int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

// Reads n samples stepping along the major axis, the minor coordinate advancing in 1/1024 pixel.
// Plain reads go straight to the pixels; an element reads through FilteredImage::GetPixel.
template <bool Plain>
void ReadLine(const FilteredImage& image, Point p0, Point p1, int32_t n, uint8_t* out)
{
    const int32_t dx = p1.x - p0.x, dy = p1.y - p0.y;
    auto read = [&image](int32_t x, int32_t y) -> uint8_t {
        if constexpr (Plain)
            return static_cast<uint8_t>(FilteredImage::RawPixel(image, x, y));
        else
            return static_cast<uint8_t>(FilteredImage::GetPixel(image, x, y));
    };
    if (Abs(dx) >= Abs(dy)) {
        const int32_t sx = dx < 0 ? -1 : 1;
        const int64_t inc = dx == 0 ? 0 : (dy < 0 ? -1 : 1) * (int64_t{Abs(dy)} * 1024 / Abs(dx));
        int32_t x = p0.x;
        int64_t ry = int64_t{p0.y} * 1024;
        for (int32_t i = 0; i < n; ++i, x += sx, ry += inc)
            out[i] = read(x, static_cast<int32_t>(ry >> 10));
    } else {
        const int32_t sy = dy < 0 ? -1 : 1;
        const int64_t inc = (dx < 0 ? -1 : 1) * (int64_t{Abs(dx)} * 1024 / Abs(dy));
        int32_t y = p0.y;
        int64_t rx = int64_t{p0.x} * 1024;
        for (int32_t i = 0; i < n; ++i, y += sy, rx += inc)
            out[i] = read(static_cast<int32_t>(rx >> 10), y);
    }
}

// The r-th smallest of n (at most 5) values by insertion sort: the value QuickSelect gives, found
// without its partitioning overhead.
int32_t SmallSelect(int32_t* v, int32_t n, int32_t r)
{
    for (int32_t i = 1; i < n; ++i) {
        const int32_t x = v[i];
        int32_t j = i;
        for (; j > 0 && v[j - 1] > x; --j)
            v[j] = v[j - 1];
        v[j] = x;
    }
    return v[r];
}

}  // namespace

/*
 * SampleLineProfile: the grey values of the current image along p0..p1 (whole pixels), read
 * through the image's element: n = max(|dx|, |dy|) + 1 samples, one pixel per sample along the
 * major axis; the minor coordinate advances by (minor difference * 1024) / (major difference),
 * truncated, from the first point, so the last sample can fall a pixel short of p1. Returns 1 with
 * count 0 when an end lies outside the image or n exceeds the profile's capacity.
 */
int32_t SampleLineProfile(Point p0, Point p1, Profile& profile)
{
    const FilteredImage& image = CurrentImage();
    if (!FilteredImage::Contains(image, p0.x, p0.y) || !FilteredImage::Contains(image, p1.x, p1.y)) {
        profile.count = 0;
        return 1;
    }
    // Both ends lie in an image of at most 2^31 pixels a side, so the differences fit.
    const int32_t n = (Abs(p1.x - p0.x) > Abs(p1.y - p0.y) ? Abs(p1.x - p0.x) : Abs(p1.y - p0.y)) + 1;
    const int32_t capacity = profile.capacity < Profile::kCapacity ? profile.capacity : Profile::kCapacity;
    if (n > capacity) {
        profile.count = 0;
        return 1;
    }
    const SmallKernel& k = image.kernel;
    if (k.shape == 0 || k.count <= 1)
        ReadLine<true>(image, p0, p1, n, profile.sample);
    else
        ReadLine<false>(image, p0, p1, n, profile.sample);
    profile.count = n;
    return 0;
}

/*
 * SampleProfileMean: the mean of L lines parallel to p0..p1, offset across the segment by
 * 0, -1, +1, -2, +2, ... one-pixel steps. Line 0 fixes the length N; a shorter later line
 * repeats its last sample over the remaining positions. Sample j = (sum_j * (65536 / L)) >> 16.
 * Returns 1 when L < 1 or a line leaves the image (the profile then holds the last line read).
 */
int32_t SampleProfileMean(Point p0, Point p1, Profile& profile, int32_t L)
{
    if (L < 1)
        return 1;
    const Point d = PixelsToFixed(p1 - p0);
    Point u;
    ExtendAlongDirection(RotateVector(d, 90), 32, u);
    int32_t* sum = g_geometryWork.lineSums;
    int32_t N = 0;
    for (int32_t i = 0; i < L; ++i) {
        const int32_t k = (i % 2 == 0) ? (i + 1) / 2 : -(i + 1) / 2;
        const Point shift{static_cast<int32_t>(int64_t{k} * u.x), static_cast<int32_t>(int64_t{k} * u.y)};
        if (SampleLineProfile(FixedToPixels(PixelsToFixed(p0) + shift), FixedToPixels(PixelsToFixed(p1) + shift), profile) != 0)
            return 1;
        const int32_t n = profile.count;
        if (i == 0) {
            N = n;
            for (int32_t j = 0; j < N; ++j)
                sum[j] = profile.sample[j];
            continue;
        }
        for (int32_t j = 0; j < N; ++j)
            sum[j] += profile.sample[j < n ? j : n - 1];
    }
    const int64_t r = 65536 / L;
    profile.count = N;
    for (int32_t j = 0; j < N; ++j)
        profile.sample[j] = static_cast<uint8_t>((sum[j] * r) >> 16);
    return 0;
}

/*
 * SampleParallelLines: k lines (1..5) parallel to p0..p1 across a band of half-width (k / 2)
 * pixels: line j runs from a + (a' - a) j / m to b + (b' - b) j / m (m = k - 1 for odd k, k for
 * even k), where a, a' and b, b' are the ends moved across the band. Each line is read into line
 * profile j. Returns 1 for k outside 1..5 or when a line leaves the image.
 */
int32_t SampleParallelLines(Point p0, Point p1, int32_t k)
{
    if (k < 1 || k > kMaxBandLines)
        return 1;
    const Point d = PixelsToFixed(p1 - p0);
    Point e;
    ExtendAlongDirection({d.y, -d.x}, (k / 2) * 32, e);
    const Point a = PixelsToFixed(p0) - e, a2 = PixelsToFixed(p0) + e;
    const Point b = PixelsToFixed(p1) - e, b2 = PixelsToFixed(p1) + e;
    int32_t m = (k % 2 == 1) ? k - 1 : k;
    if (m < 1)
        m = 1;
    for (int32_t j = 0; j < k; ++j) {
        Point s, t;
        DirectionStep(a, a2, 32 * j, 32 * m, s);
        DirectionStep(b, b2, 32 * j, 32 * m, t);
        if (SampleLineProfile(FixedToPixels(s), FixedToPixels(t), g_geometryWork.parallelLines[j]) != 0)
            return 1;
    }
    return 0;
}

/*
 * ParallelLineProfile: line profile k (clamped to 0..4) of the last SampleParallelLines.
 */
const Profile& ParallelLineProfile(int32_t k)
{
    if (k < 0)
        k = 0;
    if (k >= kMaxBandLines)
        k = kMaxBandLines - 1;
    return g_geometryWork.parallelLines[k];
}

/*
 * SampleProfileMedian: a band of k parallel lines (k clamped to 1..5); for each position i the
 * median (rank k / 2, the upper middle for even k) of the k column medians around i,
 * each column being the k line samples at one position. The first and last k / 2 samples repeat
 * their nearest computed neighbour; a band of exactly k samples with k even has one window, at
 * k / 2, which every sample repeats. Lines shorter than line 0 repeat their last sample. The
 * output takes line 0's tag, count and capacity. Returns 1 when the band leaves the image or is
 * shorter than k.
 */
int32_t SampleProfileMedian(Point p0, Point p1, Profile& profile, int32_t k)
{
    if (k < 1)
        k = 1;
    if (k > kMaxBandLines)
        k = kMaxBandLines;
    if (SampleParallelLines(p0, p1, k) != 0)
        return 1;
    const Profile* lines = g_geometryWork.parallelLines;
    const int32_t count = lines[0].count;
    if (count < k)
        return 1;
    profile.tag = lines[0].tag;
    profile.count = count;
    profile.capacity = lines[0].capacity;
    const int32_t h = k / 2;
    // The median of every column once; each window then takes the median of k of them.
    int32_t* medians = g_geometryWork.columnMedians;
    for (int32_t c = 0; c < count; ++c) {
        int32_t column[kMaxBandLines];
        for (int32_t j = 0; j < k; ++j) {
            const int32_t n = lines[j].count;
            column[j] = lines[j].sample[c < n ? c : n - 1];
        }
        medians[c] = SmallSelect(column, k, h);
    }
    // For an even k the window at i reaches i + h - 1, so a band of exactly k samples has one
    // full window, at h, although the loop below computes none: every sample comes from it.
    const int32_t last = (k % 2 == 0 && count == k) ? h : count - h - 1;
    for (int32_t i = h; i <= last; ++i) {
        int32_t window[kMaxBandLines];
        for (int32_t c = 0; c < k; ++c)
            window[c] = medians[i - h + c];
        profile.sample[i] = static_cast<uint8_t>(SmallSelect(window, k, h));
    }
    for (int32_t i = 0; i < h; ++i)
        profile.sample[i] = profile.sample[h];
    for (int32_t i = last + 1; i < count; ++i)
        profile.sample[i] = profile.sample[last];
    return 0;
}

/*
 * SampleProfileByMode: a single line unless options.enabled is above 0; then mode 0 the band
 * median and mode 1 the mean, each with options.lineCount lines, and mode 2 the caller's sampler;
 * any other mode, or mode 2 without a sampler, a single line.
 */
int32_t SampleProfileByMode(const ProfileOptions& options, Point p0, Point p1, Profile& profile)
{
    if (options.enabled > 0) {
        switch (options.mode) {
        case 0:
            return SampleProfileMedian(p0, p1, profile, options.lineCount);
        case 1:
            return SampleProfileMean(p0, p1, profile, options.lineCount);
        case 2:
            if (options.sampler != nullptr)
                return options.sampler(profile, p0, p1);
            break;
        default:
            break;
        }
    }
    return SampleLineProfile(p0, p1, profile);
}

}  // namespace Velmora::Ocr
