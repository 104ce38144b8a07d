// Strips: straight runs of character boxes found from a seed of strong ink on a line that crosses
// the text. The scanner picks seeds along the line, measures a first box at a seed and steps from
// box to box both ways; the boxes become a character row in reading order, cleaned by the row
// geometry and, when ruled lines are known, levelled to them.
//
// Coordinates: the search quad, seeds handed to Scan and the line ends are whole pixels; boxes,
// seed points of the lists and vectors are 1/32 pixel.
#pragma once

#include <cstdint>

#include "base/OcrTimeLimit.h"
#include "chars/OcrCharRow.h"
#include "chars/OcrQuadList.h"
#include "geometry/OcrGrayHistogram.h"
#include "geometry/OcrScanLine.h"
#include "geometry/Profile.h"
#include "geometry/Quad.h"
#include "rows/OcrRowTracker.h"

namespace Velmora::Ocr {

class OcrLineFinder;
class OcrSeparatorRecognizer;

// Sorts values[0..n-1] ascending, moving each point (when points is not null) with its value.
void QuickSortWithPoints(int32_t* values, Point* points, int32_t n);

class OcrStripScanner {
public:
    static constexpr int32_t kMaxSeeds = 100;
    static constexpr int32_t kMaxBoxes = 50;

    OcrStripScanner(OcrSeparatorRecognizer* recognizer, OcrLineFinder* lineFinder);

    Point AcrossVector() const;
    int32_t Prepare(Point start, Point end, Point across);
    int32_t CopyPoints(int32_t n, Point* out, int32_t polarity) const;
    int32_t MeasureBox(Quad& box, Point centre, Point cross, Point walk, uint8_t direction, int32_t polarity,
                       bool firstBox, int32_t fitOption);
    int32_t FindNextBox(const Quad& current, Quad& next, uint8_t direction, int32_t polarity, bool firstStep,
                        int32_t fitOption);
    int32_t Scan(int32_t minLength, int32_t maxLength, Point seed, Point across, Point walk, int32_t polarity,
                 int32_t fitOption, const OcrTimeLimit* limit);

    Quad searchQuad = {};
    int32_t profileLength = 50;
    Profile profile;
    int32_t samplingMode = 0;
    int32_t modeParameter = 0;
    int32_t sampleCount = 0;
    ProfileSampleFunc sampler = nullptr;
    int32_t darkValues[kMaxSeeds] = {};
    Point darkPoints[kMaxSeeds] = {};
    int32_t lightValues[kMaxSeeds] = {};
    Point lightPoints[kMaxSeeds] = {};
    int32_t seedCount = 0;
    OcrGrayHistogram histogram;
    int32_t gapFactor = 2;
    Quad boxes[kMaxBoxes] = {};
    OcrCharRow rows[2];
    int32_t spanMin = 0;
    int32_t spanMax = 0;
    int32_t walkMin = 10;
    int32_t walkMax = 150;
    int32_t acrossMin = 10;
    int32_t acrossMax = 150;
    int32_t previousHeight = 50;
    int32_t lastDark = 0;
    int32_t lastLight = 0;
    int32_t threshold = 0;
    int32_t rowIndex = 0;
    uint8_t strict = 0;
    uint8_t rowFit = 0;
    uint8_t singleMiss = 0;
    OcrSeparatorRecognizer* recognizer = nullptr;
    OcrQuadList searchedAreas;
    uint8_t avoidRepeat = 0;
    uint8_t heightSmoothing = 1;
    uint8_t stepTiming = 0;
    uint8_t lineFilter = 0;
    uint8_t direction = 1;
    uint8_t recentre = 1;
    uint8_t rowTracking = 0;
    uint8_t dotEdgeSearch = 0;
    uint8_t separatorBefore = 0;
    uint8_t separatorAfter = 0;
    OcrLineFinder* lineFinder = nullptr;
    // Ruled lines met by the boxes of the last strip: per box the line index on side 1 (corners 0
    // and 1) and on side 2 (corners 3 and 2), -1 for none.
    int8_t lineIndex1[kMaxBoxes] = {};
    int8_t lineIndex2[kMaxBoxes] = {};
    int32_t lineBoxCount = 0;
    int32_t currentLine1 = -1;
    int32_t currentLine2 = -1;
    int32_t lineState1 = 0;  // 0 no line seen, 1 a line seen, 2 changed to one seen more often
    int32_t lineState2 = 0;
    OcrScanLine scanLine;
    OcrRowTracker rowTracker;

private:
    struct EdgeEnds {
        Point first;   // end on the negative side of the search direction, whole pixels
        Point second;  // end on the positive side
        bool firstEnded = false;   // the side ended on missing ink (not at the span limit)
        bool secondEnded = false;
        bool sampled = true;       // every profile could be sampled
    };

    // Line indices of the last adjustment and of the last measured box, -1 for none.
    int32_t pendingLine1 = -1;
    int32_t pendingLine2 = -1;
    int32_t measuredLine1 = -1;
    int32_t measuredLine2 = -1;

    int32_t SampleSegment(Point a, Point b, int32_t& darkest, int32_t& lightest);
    int32_t EdgeSearch(Point centre, Point walk, Point cross, int32_t polarity, int32_t minSpan, int32_t maxSpan,
                       int32_t confirm, EdgeEnds& ends);
    int32_t ConfirmCount() const { return singleMiss != 0 ? 1 : 2; }
    void UpdateThreshold(const Quad& box, int32_t polarity);
    int32_t AdjustToLines(Point& side1, Point& side2);
    void RecordLines(int32_t index1, int32_t index2);
    int32_t WalkAngle() const;
    bool ProbeSide(Point centre, Point half, Point step, int32_t polarity);
    bool IsConsistent(const Quad& previous, const Quad& next) const;
    bool IsHyphenAt(const Quad& box, int32_t polarity, int32_t fitOption);
    bool IsPeriodAt(const Quad& box, int32_t polarity, int32_t fitOption);
    int32_t MeasureAtLines(Quad& box, Point centre, Point cross, Point walk, int32_t polarity, bool line1,
                           bool line2, int32_t fitOption);
    int32_t CleanRow(int32_t minLength);
    int32_t RemoveIrregularPitch(int32_t minLength);
    int32_t LevelToLines();
    void FindSeparatorsBeyond(int32_t polarity, int32_t fitOption);
};

}  // namespace Velmora::Ocr
