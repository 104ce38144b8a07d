// A recognised row text and its character quads cut into groups (blocks of a serial number, the
// fields of a date), so that format checks can test each group and the gaps between groups.
#pragma once

#include <cstdint>

#include "geometry/Quad.h"

namespace Velmora::Ocr {

// The grouping a split follows: the group lengths that the separator search measured and the
// row's character quads in the order found. The search state owns the arrays.
struct OcrGroupLayout {
    int32_t groupCount = 0;            // 0..26
    const int32_t* lengths = nullptr;  // groupCount lengths (an array of 26)
    const Quad* quads = nullptr;       // the row's character quads (an array of 100)
    int32_t quadCount = 0;
};

struct OcrCharGroups {
    static constexpr int32_t kMaxGroups = 26;
    static constexpr int32_t kTextCapacity = 51;
    static constexpr int32_t kMaxQuads = 100;

    char texts[kMaxGroups][kTextCapacity];  // group texts, NUL-terminated
    int32_t groupCount = 0;
    int32_t minGroups = 1;
    int32_t maxGroups = kMaxGroups;
    Quad quads[kMaxQuads] = {};  // the characters' quads, group after group
    uint8_t digitOnly = 0;
    int32_t quadCount = 0;
    uint8_t quadEnds[kMaxGroups];  // quads stored up to and including each group

    OcrCharGroups();
    void Clear();
    int32_t Split(const char* text, int32_t length, bool forward, const OcrGroupLayout& layout,
                  int32_t groups);
    static int32_t GroupEnds(int32_t* ends, int32_t limit, const OcrGroupLayout& layout,
                             bool forward);
    int32_t TextLength(int32_t g) const;
    bool HasWideGap(int32_t g) const;
    int32_t& GapVector(int32_t g, int32_t& out) const;
};

}  // namespace Velmora::Ocr
