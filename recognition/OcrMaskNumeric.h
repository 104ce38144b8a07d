// The hole-topology mask: for every character of a row, the characters its holes rule out when
// the row is read as found and when it is read turned by 180 degrees (a glyph without a hole is
// no "8", one with a hole in its upper part no "6", and so on).
#pragma once

#include <cstdint>

#include "chars/OcrCharOutline.h"
#include "chars/ShortEntryList.h"
#include "geometry/Quad.h"
#include "recognition/OcrMask.h"

namespace Velmora::Ocr {

class OcrMaskNumeric : public OcrMask {
public:
    static constexpr int32_t kMaxPositions = 50;

    // Where the one hole that counts lies in the character box.
    enum class HolePlace : int32_t { Upper, Centre, Lower, Undecided };

    OcrMaskNumeric() = default;
    ~OcrMaskNumeric() override = default;

    void Clear() override;
    void AddPosition(const OcrCharOutline& outline, const Quad& box) override;
    void AddEmptyPosition() override;
    const ShortEntryList* GetExcluded(int32_t position) const override;
    const ShortEntryList* GetExcludedBackward(int32_t position) const override;
    int32_t GetCount() const override;

    // The regions of a character box (1/32 pixel, start 0).
    static Quad UpperHalf(const Quad& box);
    static Quad MiddleBand(const Quad& box);
    static Quad LowerHalf(const Quad& box);
    // Percentage of the points of hole 0's chain (its start and every step) inside the region.
    static int32_t Coverage(const Quad& region, const OcrCharOutline& outline);
    static HolePlace HolePosition(const OcrCharOutline& outline, const Quad& box);

    ShortEntryList forward[kMaxPositions];
    ShortEntryList backward[kMaxPositions];
    int32_t positionCount = 0;
    OcrCharOutline outline;  // the finders trace a character into it before AddPosition

private:
    enum class HoleClass : int32_t { NoHole, OneHole, TwoHoles, None };
    static bool IsSmallHole(const OcrContour& hole, int32_t boxArea);
    static void FillLists(ShortEntryList& fwd, ShortEntryList& bwd, HoleClass kind, HolePlace place);
};

}  // namespace Velmora::Ocr
