// Decimal points and colons of a printed row: small dot-shaped marks between character boxes,
// found by scanning grey profiles along the baseline of each gap, measured in 18 directions, and
// kept (up to five) with the index of the character each one follows.
#pragma once

#include <cstdint>

#include "base/OcrTimeLimit.h"
#include "chars/OcrCharRow.h"
#include "geometry/Line.h"
#include "geometry/OcrPatch.h"
#include "geometry/OcrScanLine.h"
#include "geometry/OcrThresholdGrid.h"
#include "geometry/Profile.h"
#include "geometry/Quad.h"
#include "recognition/OcrMatrixPattern.h"

namespace Velmora::Ocr {

class OcrFont;

class OcrPeriod {
public:
    static constexpr int32_t kMaxEntries = 5;

    struct Entry {
        Point top, right, bottom, left;  // ends of the mark's extents, in the text's own sense
        Point centre;                    // middle of the vertical extent
        bool inverted = false;
        int32_t meanExtent = 0;
        int32_t dispersion = 0;
        int32_t horizontalScore = 0;
        int32_t verticalScore = 0;
        Quad box = {};
        int32_t charIndex = 0;  // the mark follows character charIndex
        int32_t clearance = 0;
        bool colon = false;
        bool standalone = true;
        bool insideChar = false;

        // (horizontalScore + verticalScore) / 2; 100 when measured in all 18 directions.
        int32_t ScoreMean() const { return (horizontalScore + verticalScore) / 2; }
    };

    struct GapSearch {
        int32_t a = 70;  // percent positions of the baseline segment's ends
        int32_t b = 70;
        const Quad* left = nullptr;
        const Quad* right = nullptr;
        bool forward = true;
        bool inverted = false;
        bool insideTest = false;
        bool dispersionTest = false;
    };

    struct RunProbe {
        Point first, second;  // the probe runs from first to second
        Point centre;
        int32_t length = 0;   // reference length L
        int32_t minimum = 0;  // percent of L; a maximum below 0 means none
        int32_t maximum = -1;
        bool inside = false;
        bool inverted = false;
    };

    // Decides which entries are removed.
    class IChecker {
    public:
        virtual bool Check(const Entry& entry) = 0;

    protected:
        ~IChecker() = default;
    };

    class CheckerColon final : public IChecker {
    public:
        bool Check(const Entry& entry) override;
    };

    class CheckerPoorQuality final : public IChecker {
    public:
        explicit CheckerPoorQuality(int32_t t) : threshold(t) {}
        bool Check(const Entry& entry) override;
        int32_t threshold;
    };

    class CheckerInCharRegion final : public IChecker {
    public:
        CheckerInCharRegion(OcrPeriod* p, const OcrCharRow* r, bool s) : period(p), row(r), strict(s) {}
        bool Check(const Entry& entry) override;
        OcrPeriod* period;
        const OcrCharRow* row;
        bool strict;
    };

    OcrPeriod();

    void Clear();
    void RemoveFirst();
    int32_t FindBetweenChars(const OcrCharRow& row, const OcrFont* font, bool inverted, bool forward, bool lower,
                             const OcrTimeLimit* limit);
    static int32_t RemoveAccepted(Entry* list, int32_t n, IChecker& checker);

    // The steps of the search, shared with the row cells and the dot-print check.
    Quad FitCharBox(const Quad& box);
    int32_t SearchGap(const GapSearch& search, Entry* out, int32_t max, bool lower);
    int32_t ScanForDots(Point p, Point q, Entry* out, int32_t max, int32_t h, const GapSearch& search);
    int32_t ScanSegment(Point p, Point q, int32_t minRun, int32_t threshold, const ProfileOptions& options,
                        bool cleanUp, int32_t colour);
    int32_t MeasureRun(const RunProbe& probe, const ProfileOptions& options, bool cleanUp, int32_t colour,
                       Point& end1, Point& end2);
    bool MeasureDot(Entry& entry, const ProfileOptions& options, bool dispersionTest);
    bool IsColon(const Quad& left, const Entry& entry, bool forward);
    void IsBlank(const Quad& region, const Quad& reference, bool inverted, bool& blank, bool& built);
    bool IsFreeStanding(const Entry& candidate, const Quad& a, const Quad& b);
    int32_t FindOverlapping(const Quad& box) const;

    static void DotProfileOptions(ProfileOptions& options, int32_t length);
    static Quad BoxAboveMark(const Line (&edges)[4], const Quad& mark);
    static int32_t Clearance(const Entry& entry, const Quad& left, const Quad& right);
    static bool AnyCornerInQuad(const Quad& corners, const Quad& region);
    static int32_t Variance(const int32_t* values, int32_t n, int32_t mean);
    static int32_t Dispersion(int32_t mean, int32_t variance);
    static void CopyEntry(Entry& destination, const Entry& source);
    static void SetEntryPoints(Entry& entry, Point top, Point right, Point bottom, Point left, Point centre,
                               bool inverted);

    OcrScanLine* scanLine = nullptr;
    OcrThresholdGrid grid;
    OcrPatch patch;
    OcrMatrixPattern glyph;
    Entry entries[kMaxEntries];
    int32_t count = 0;
    bool forward = true;

private:
    // Step 6 of FindBetweenChars: one more mark where a date should have a second one.
    void RecoverMissedMark(const OcrCharRow& row, const OcrFont* font, bool inverted, bool forward);
};

}  // namespace Velmora::Ocr
