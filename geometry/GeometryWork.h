// Process-wide work data of the image primitives: the current image, the constant tables and the
// shared work buffers. They serve one decode at a time on the caller's thread, without locks.
// Everything here is constant-initialised, so objects built while the library loads may use it.
#pragma once

#include <cstdint>

#include "geometry/FilteredImage.h"
#include "geometry/Profile.h"

namespace Velmora::Ocr {

// Size of the scratch array that the median routines share.
inline constexpr int32_t kMedianScratchSize = 1000;

// round(sin(i degrees) * 32768) for i = 0..90. A constant table, so that objects built while the
// library loads can use it.
inline constexpr int32_t kSineTable[91] = {
    0, 572, 1144, 1715, 2286, 2856, 3425, 3993, 4560, 5126,
    5690, 6252, 6813, 7371, 7927, 8481, 9032, 9580, 10126, 10668,
    11207, 11743, 12275, 12803, 13328, 13848, 14365, 14876, 15384, 15886,
    16384, 16877, 17364, 17847, 18324, 18795, 19261, 19720, 20174, 20622,
    21063, 21498, 21926, 22348, 22763, 23170, 23571, 23965, 24351, 24730,
    25102, 25466, 25822, 26170, 26510, 26842, 27166, 27482, 27789, 28088,
    28378, 28660, 28932, 29197, 29452, 29698, 29935, 30163, 30382, 30592,
    30792, 30983, 31164, 31336, 31499, 31651, 31795, 31928, 32052, 32166,
    32270, 32365, 32449, 32524, 32588, 32643, 32688, 32723, 32748, 32763,
    32768,
};

namespace detail {
struct ReciprocalTable {
    int32_t value[256];
};
constexpr ReciprocalTable MakeReciprocalTable()
{
    ReciprocalTable t{};
    for (int32_t i = 1; i < 256; ++i)
        t.value[i] = 8192 / i;
    return t;
}
inline constexpr ReciprocalTable kReciprocal = MakeReciprocalTable();
}  // namespace detail

// Entry 0 is 0 and entry i is 8192 / i: sub-pixel edge positions without a division per edge.
inline constexpr const int32_t (&kReciprocalTable)[256] = detail::kReciprocal.value;

struct GeometryWork {
    // The image of the decode in progress; never null (kNoImage when none is published).
    const FilteredImage* currentImage = &kNoImage;
    // Scratch array of the median routines.
    int32_t medianScratch[kMedianScratchSize] = {};
    // Central differences of the last profile differentiated, read by the edge search.
    int16_t derivative[Profile::kCapacity] = {};
    // Work buffer of Profile::Median.
    int32_t profileMedian[Profile::kCapacity] = {};
    // The two profiles that Profile::FilterChain uses alternately.
    Profile chainScratch[2];
    // The line profiles of a band of parallel lines.
    Profile parallelLines[5];
    // Sums of the mean of parallel lines and column medians of the band median.
    int32_t lineSums[Profile::kCapacity] = {};
    int32_t columnMedians[Profile::kCapacity] = {};
    // The edge search's raw (before filtering) and final profiles.
    Profile traceRaw;
    Profile traceFinal;
};

extern constinit GeometryWork g_geometryWork;

// The current image: the one the decode in progress published, or an empty image.
inline const FilteredImage& CurrentImage() { return *g_geometryWork.currentImage; }

// Publishes image as the current image (nullptr withdraws it). The image must outlive its use.
inline void SetCurrentImage(const FilteredImage* image)
{
    g_geometryWork.currentImage = image != nullptr ? image : &kNoImage;
}

// The shared median scratch array of kMedianScratchSize entries.
inline int32_t* MedianScratch() { return g_geometryWork.medianScratch; }

// The shared derivative buffer of Profile::kCapacity entries (Profile::Derivative and
// Profile::DerivativePadded write it).
inline int16_t* DerivativeBuffer() { return g_geometryWork.derivative; }

}  // namespace Velmora::Ocr
