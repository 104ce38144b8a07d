// One text row of up to 50 character boxes in reading order, with three flag bytes per character,
// the fitted centre line, the median height, width and pitch and the mean character shape. The
// geometry tests decide which boxes belong to the row; the reshaping operations turn, reverse and
// re-centre the boxes.
#pragma once

#include <cstdint>

#include "geometry/Line.h"
#include "geometry/Quad.h"

namespace Velmora::Ocr {

class OcrCharRow {
public:
    static constexpr int32_t kCapacity = 50;

    // Called as reducer(out, values, values, n); answers the address of its result.
    using Reducer = int32_t* (*)(int32_t* out, int32_t* values, int32_t* values2, int32_t n);

    OcrCharRow();

    void Clear();
    void CopyFrom(const OcrCharRow& source);

    // Editing: the three flag bytes move with their characters.
    int32_t Append(const Quad& quad);
    int32_t AppendRect(const Quad& pixelQuad);
    int32_t InsertAt(int32_t i, const Quad& quad);
    int32_t SetAt(int32_t i, const Quad& quad);
    void RemoveAt(int32_t i);
    int32_t RemoveRange(int32_t i, int32_t n);
    void RemoveUnmarked();

    // Queries.
    int32_t CopyQuads(Quad* out) const;
    int32_t CountUnmarked() const;
    int32_t IndexOfUnmarked(int32_t n) const;
    int32_t* MaxSideLength(int32_t& out);
    int32_t* MedianSideLength(int32_t& out);
    int32_t* MaxTopLength(int32_t& out);
    int32_t* MedianTopLength(int32_t& out);
    int32_t* MedianPitch(int32_t& out);
    int32_t* ReducePitch(int32_t& out, Reducer reducer);
    int32_t* MinGap(int32_t& out);
    int32_t TiltAngle(int32_t& out) const;
    void FitCentreLine(Line& out);
    void ExtensionQuadBefore(Quad& out, int32_t factor) const;
    void ExtensionQuadAfter(Quad& out, int32_t factor) const;
    bool IsNarrowPitch();

    // Geometry tests against the medians of the last UpdateGeometry.
    bool IsSideLengthRegular(int32_t i) const;
    bool IsTopLengthRegular(int32_t i) const;
    bool IsRegularPitchAt(int32_t i) const;
    bool IsPitchRegularNear(int32_t i) const;
    bool IsNearRowLine(int32_t i) const;
    int32_t UpdateGeometry();
    int32_t Configure(uint8_t lineTest, uint8_t heightTest);

    // Reshaping: these change only the quads.
    void Rotate(int32_t degrees);
    void Deskew();
    void RotateToLocalDirection();
    void Reverse(uint8_t turn);
    void RecentreMisplaced();

    // Per-character measures (MaxNorm lengths), for 0 <= i < count (pitch and gap: i < count - 1).
    int32_t HeightAt(int32_t i) const;
    int32_t WidthAt(int32_t i) const;
    int32_t PitchAt(int32_t i) const;
    int32_t GapAt(int32_t i) const;

    uint8_t options[4];       // test switches: [0] pitch, [1] row line, [2] height, [3] width
    int32_t thresholds[7];    // percentages: pitch 130 / 70, row line 50, height 200 / 50, width 150 / 20
    Quad chars[kCapacity];    // entries at or beyond count are stale
    Point centres[kCapacity];  // as stored by the last FitCentreLine
    int32_t work[kCapacity];  // scratch of the measures
    uint8_t fitsRow[kCapacity];
    uint8_t lineFlagA[kCapacity];
    uint8_t lineFlagB[kCapacity];
    int32_t count;
    int32_t medianHeight;
    int32_t medianWidth;
    int32_t medianPitch;
    Line rowLine;
    Quad referenceQuad;

private:
    int32_t Held() const;
    void MoveDown(int32_t from, int32_t by);
    int32_t Median(int32_t n) const;
};

void MeanQuadShape(const Quad* quads, int32_t n, Quad& out);

}  // namespace Velmora::Ocr
