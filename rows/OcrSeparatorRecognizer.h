// Separator marks of a printed row: a small region (normally the blank between two character boxes)
// is searched for one mark, which is fitted tightly with a matrix-pattern glyph and named a period,
// a hyphen or an underscore by its size, its proportions and where its centre lies in the region.
//
// Quads are in 1/32 pixel; for the boxes of a row read left to right corner 0 is top left, 1 top
// right, 2 bottom right and 3 bottom left.
#pragma once

#include <cstdint>

#include "geometry/OcrThresholdGrid.h"
#include "geometry/Quad.h"
#include "recognition/OcrMatrixPattern.h"

namespace Velmora::Ocr {

// The separator kinds every separator operation and the voucher format code share.
enum SeparatorKind : int32_t {
    kSeparatorPeriod = 0,
    kSeparatorSlash = 1,
    kSeparatorHyphen = 2,
    kSeparatorUnderscore = 3,
    kSeparatorSpace = 4,
    kSeparatorComma = 5,
    kSeparatorNone = 6,
    kSeparatorCharMark = 7,
    kSeparatorAny = 8,
};

// The text of a separator kind: ".", "/", "-", "_", " ", ",", "" (none), "?" (a date mark), ""
// (any); the empty text for every other value.
const char* SeparatorKindText(int32_t kind);

class OcrSeparatorRecognizer {
public:
    OcrSeparatorRecognizer();

    int32_t RecognizeBetween(const Quad& a, const Quad& b);
    int32_t RecognizeBetweenShaped(const Quad& shape, const Quad& a, const Quad& b);
    int32_t Recognize(const Quad& region, OcrThresholdGrid& grid, int32_t kind);
    int32_t Classify(const Quad& region, const Quad& mark, OcrThresholdGrid* grid, bool hyphenAllowed,
                     bool wideAllowed);

    static int32_t BuildGrid(OcrThresholdGrid& grid, int32_t bias, const Quad& area);
    static Quad InnerGapQuad(const Quad& a, const Quad& b);
    static Quad CentreSpanQuad(const Quad& a, const Quad& b);
    static Quad PlaceQuadBetween(const Quad& shape, const Quad& a, const Quad& b);
    static bool IsGapAreaLargeEnough(const Quad& character, const Quad& gap);

    OcrMatrixPattern glyph;
    OcrThresholdGrid grid;
    int32_t foundKind = kSeparatorAny;
    uint8_t lowDot = 0;
    Quad lastRegion = {};
    Quad fittedMark = {};
    uint8_t dotTest = 1;
    uint8_t hyphenTest = 1;
    uint8_t underscoreTest = 1;
    uint8_t wideHyphen = 1;
    int32_t fitOption = 1;
    int32_t thresholdBias = 1;

private:
    int32_t RecognizeInGap(const Quad& gap, const Quad& a, const Quad& b);
};

// The area of a quad that a comparison of areas uses: QuadArea, or -1 when it cannot be formed or
// the quad runs back to front (a gap between overlapping boxes).
int32_t SeparatorArea(const Quad& q);

bool IsDotMark(const Quad& region, const Quad& mark, uint8_t& low);
bool TestGap(const Quad& region, const Quad& mark, bool wideAllowed);
bool IsCentreInMiddleBand(const Quad& region, int32_t percent, const Quad& mark);
bool IsCentreInLowerBand(const Quad& region, const Quad& mark);
bool IsFlatMark(const Quad& a, const Quad& b);

}  // namespace Velmora::Ocr
