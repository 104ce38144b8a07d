// Grey erosion and dilation of a line of samples, with the separable running minimum or maximum
// (the van Herk / Gil-Werman scheme: three comparisons per sample whatever the window).
#pragma once

#include <cstdint>

#include "geometry/Kernel.h"

namespace Velmora::Ocr {

// Work state of the running filter over a set of lines.
struct MorphFilter {
    static constexpr int32_t kBufferSize = 1000;

    bool valid = false;
    bool minimum = false;
    int32_t window = 0;
    int32_t blocks = 0;
    uint8_t forward[kBufferSize] = {};
    uint8_t backward[kBufferSize] = {};
    // The lines being filtered.
    const uint8_t* samples = nullptr;
    int32_t lineLength = 0;
    int32_t lineCount = 0;
    int32_t stepAlong = 0;    // between samples of one line
    int32_t stepBetween = 0;  // between the first samples of two lines
    uint8_t border = 0;

    // Not valid, maximum, window and blocks 0, no lines, border 0.
    static void Reset(MorphFilter& f);
};

// What MorphErode and MorphDilate act on: the caller copies an element built with
// Kernel::MakeShape into kernel; the operations record the sample line as a count x 1 image.
struct MorphWork {
    Kernel kernel;
    MorphFilter filter;
    int32_t width = 0;
    int32_t height = 0;
    const uint8_t* source = nullptr;
};

// Grey erosion (minimum, border 255) of count samples into destination; 1 when it cannot be done.
int32_t MorphErode(MorphWork& work, int32_t count, const uint8_t* source, uint8_t* destination);
// Grey dilation (maximum, border 0) of count samples into destination; 1 when it cannot be done.
int32_t MorphDilate(MorphWork& work, int32_t count, const uint8_t* source, uint8_t* destination);

}  // namespace Velmora::Ocr
