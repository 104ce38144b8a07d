// The dot-matrix finder: one row of ink-jet characters whose strokes are separate dots, found
// along a scan line through band profiles (parallel grey lines merged and spread along the line so
// that the dots of one stroke melt into one run), and the refinement of a row found by another
// finder as dot print. One instance serves the whole process; the decoders that share it share its
// options.
#pragma once

#include <cstdint>

#include "chars/OcrCharRow.h"
#include "chars/OcrFinder.h"
#include "geometry/Kernel.h"
#include "geometry/Morphology.h"
#include "geometry/OcrScanLine.h"
#include "geometry/Profile.h"
#include "geometry/Quad.h"
#include "rows/OcrCountLimits.h"

namespace Velmora::Ocr {

class OcrFont;
class OcrFormatSet;
struct OcrThresholdGrid;

// What a candidate column tells about the print around it: the grey levels of its region, the
// mean band grey across it (the sort key) and the mean length of the ground gaps between its dots.
struct DotCandidate {
    int32_t key = 0;       // mean grey of the band profile across the column, 0..255
    int32_t maxGrey = 0;   // region maximum grey
    int32_t minGrey = 0;   // region minimum grey
    int32_t meanGap = 0;   // 1/32 pixel; 0 when unknown
    uint8_t meanRule = 1;  // ground test by the band's mean
    uint8_t strictRule = 0;

    int32_t Mid() const { return (maxGrey + minGrey) / 2; }
    int32_t HalfRange() const { return (maxGrey - minGrey) / 2; }
};

// One polarity's result row.
struct DotResultList {
    static constexpr int32_t kCapacity = 50;
    Quad quads[kCapacity] = {};
    int32_t count = 0;
    uint8_t inverted = 0;
};

// The work area of the band profiles.
struct DotBandWork {
    static constexpr int32_t kBufferSize = 16384;
    static constexpr int32_t kMaxLines = kBufferSize / Profile::kCapacity;
    Kernel element;
    MorphWork morph;
    uint8_t buffer[kBufferSize] = {};
    Profile merged;    // the lines merged sample by sample, spread or not
    Profile filtered;  // spread output
    Profile band;      // the band profile with its count
};

// Band-profile kinds.
inline constexpr int32_t kBandSpread = 2;
inline constexpr int32_t kBandPlain = 4;
// SampleBandRuns with the scan line's automatic threshold.
inline constexpr int32_t kAutoThreshold = -1;

// Width of the band that bridges dots of the given mean gap (1/32 pixel): 4, 6, 8 or -1.
int32_t DotCellSize(int32_t meanGap);
// A part is a stroke piece of its box when its height and its area are each at most 30 % of the
// box's.
bool IsStrokePiece(const Quad& box, const Quad& part);

class OcrFinderDot : public OcrFinder {
public:
    static constexpr int32_t kMaxChars = 50;
    static constexpr int32_t kMaxCandidates = 10;
    static constexpr int32_t kMaxSeeds = 10;
    static constexpr int32_t kMaxEdges = 50;
    static constexpr int32_t kMaxCandidateRuns = 2048;

    OcrFinderDot();

    void Reset(const Quad& region) override;
    int32_t Find(const OcrScanLine& scan, uint8_t forward, OcrFormatSet* formats,
                 const OcrTimeLimit* limit) override;
    int32_t GetCount() const override;
    Quad GetCharQuad(int32_t index) const override;
    void EnablePositive(uint8_t on) override;
    void EnableNegative(uint8_t on) override;
    void UseFormatCharCount(uint8_t on) override;
    void EnableTiming(uint8_t on) override;
    bool IsInverted() const override;
    bool CanReadForward() const override;
    bool CanReadBackward() const override;
    bool UsesFormatCharCount() const override;

    // Options the sharing decoders set.
    void SetGridRangeOption(uint8_t on) { gridRange_ = on; }
    uint8_t GridRangeOption() const { return gridRange_; }
    void SetExtraCount(int32_t extra) { limits_.extraCount = extra; }
    void SetCountRange(int32_t minCount, int32_t maxCount);
    const OcrCountLimits& CountLimits() const { return limits_; }
    uint8_t TimingEnabled() const { return timing_; }

    // Refines a row found by any finder as dot print, in place; 0 when the row ends in one
    // direction (or held fewer than 2 characters), 1 otherwise or on time-out.
    int32_t RefineRow(OcrFont* font, const OcrTimeLimit* limit, OcrCharRow& row, uint8_t inverted);
    // Re-reading of characters read as '1': nothing is replaced (always 1).
    int32_t RecheckOnes(OcrFont* font, OcrCharRow& row, const uint8_t* text, uint8_t flag, uint8_t inverted);

    // Column and box operations (pixels unless a name says otherwise).
    int32_t SampleBandProfile(Point p0, Point p1, int32_t kind, int32_t polarity, int32_t width);
    int32_t SampleBandRuns(const Profile& band, Point p0, Point p1, int32_t threshold);
    int32_t MakeCandidate(Point a, Point b, Point v, int32_t width, int32_t polarity, DotCandidate& out);
    int32_t MeanGapRun(Point a, Point b, int32_t threshold, int32_t width, int32_t polarity);
    static bool IsGround(const Profile& band, int32_t percent, const DotCandidate& c, int32_t polarity);
    int32_t FindCharEnd(Point a, Point b, const DotCandidate& c, int32_t polarity, int32_t end, Point& out);
    int32_t WalkSideToGround(Point s0, Point s1, const DotCandidate& c, int32_t direction, int32_t polarity,
                             Point& out0, Point& out1);
    int32_t FitCharWidth(const Quad& box, const DotCandidate& c, int32_t polarity, Quad& out);
    int32_t FitCharHeight(const Quad& box, const DotCandidate& c, int32_t polarity, Quad& out);
    // Box in 1/32 pixel.
    int32_t FitCharBox(Point a, Point b, const DotCandidate& c, int32_t polarity, int32_t passes,
                       uint8_t endSearch, Quad& out);
    // Boxes below in 1/32 pixel.
    Quad RefineCharBox(const Quad& box, int32_t polarity, uint8_t across, uint8_t along, uint8_t keepLastGround);
    Quad RefineCharBoxPercent(const Quad& box, int32_t polarity, int32_t percent);
    int32_t FindSplitColumn(const Quad& box, int32_t percent, const DotCandidate& c, int32_t polarity, Quad& left,
                            Quad& right);
    Quad TrimStrokeHalf(const Quad& box, const DotCandidate& c, int32_t polarity, uint8_t& found);
    bool IsSplitPair(const Quad& box, const DotCandidate& c, int32_t polarity);
    bool IsTwoChars(const Quad& box, int32_t polarity);

    // Row search.
    int32_t SearchRow(const OcrScanLine& scan, DotResultList& list, const OcrFormatSet* formats, int32_t polarity,
                      const OcrTimeLimit* limit);
    int32_t GrowRow(DotResultList& list, const Quad* seeds, int32_t polarity, const OcrTimeLimit* limit);
    int32_t FindNeighbourChars(const Quad& q, int32_t polarity, const DotResultList& list, Quad out[2]);
    int32_t ScanNeighbourBox(const Quad& s, int32_t threshold, int32_t polarity, const DotResultList& list,
                             Quad out[2], int32_t& seen);
    // Seed filters: each keeps the qualifying quads in order and answers their number.
    static int32_t FilterByAspect(Quad* seeds, int32_t n, int32_t low, int32_t high);
    static int32_t FilterByHeight(Quad* seeds, int32_t n);
    static void OrderSeedsByCentre(Quad* seeds, int32_t n, Point start, Point end);
    // Whether the count lies within the row-length limits for the format set.
    bool CountAccepted(int32_t count, const OcrFormatSet* formats) const;

    // The result lists and the work state, readable by tests.
    const DotResultList& PositiveList() const { return lists_[0]; }
    const DotResultList& NegativeList() const { return lists_[1]; }
    const Profile& BandProfile() const { return work_.band; }
    const OcrScanLine& WorkScanLine() const { return scan_; }

private:
    int32_t BuildGrid(OcrThresholdGrid& grid, const Quad& box, int32_t method);
    Quad TightenSides(const OcrThresholdGrid& grid, const Quad& box, int32_t polarity, int32_t percent,
                      uint8_t keepLastGround, bool countExtremes);
    int32_t RefineCharAsDot(Quad& w, int32_t refHeight, int32_t refWidth, int32_t polarity, uint8_t& leftFound,
                            uint8_t& rightFound, DotCandidate& c);
    bool HasSplitStroke(const OcrCharRow& row, int32_t i, const Quad& w, const DotCandidate& c, int32_t polarity);

    DotResultList lists_[2];
    int32_t current_ = 0;
    uint8_t allowPositive_ = 1;
    uint8_t allowNegative_ = 1;
    uint8_t timing_ = 0;
    uint8_t gridRange_ = 0;
    OcrCountLimits limits_;
    OcrScanLine scan_;
    Profile workProfile_;
    DotBandWork work_;
};

// CentreDistance: MaxNorm of the difference of the two quads' centres.
int32_t CentreDistance(const Quad& a, const Quad& b);
// Lengths within 20 % of the larger.
bool SimilarLength(int32_t a, int32_t b);
// Every step between consecutive centres goes the way of the first-to-last vector.
bool IsRowMonotonic(const OcrCharRow& row);

}  // namespace Velmora::Ocr
