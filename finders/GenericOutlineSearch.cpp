#include "finders/GenericOutlineSearch.h"

#include "chars/OcrFinder.h"
#include "finders/OcrFinderOutline.h"
#include "geometry/Point.h"
#include "geometry/Quad.h"
#include "text/OcrFormatSet.h"

namespace Velmora::Ocr {

/*
 * SetGenericSearchProfile: prepares the outline finder for a search of the generic kind.
 * Switches 1, 2, 3, 4, 6, 7, 8 and 9 on, 5 and 15 off, the tracer's line mode off, no extra
 * characters; the size factor 2 with variable length, else one more than the largest separator
 * run of the formats (at least 2); the size limit, the lap filter, the find-only switch off; the
 * counts 5 to 50 without the formats' counts when the length is variable, else the formats'
 * counts; the two polarities. A null format set counts as no separator.
 */
void SetGenericSearchProfile(OcrFinderOutline& finder, const GenericSearchSettings& settings,
                             const OcrFormatSet* formats)
{
    OcrOutlineSearchOptions& o = finder.options;
    o.traceHoles = 1;
    o.checkRowGeometry = 1;
    o.checkCharHeight = 1;
    o.checkCharSpacing = 1;
    o.deriveMinArea = 0;
    o.restartSeeds = 1;
    o.autoThresholdMode = 1;
    o.recordChainCodes = 1;
    o.skipVisitedBoxes = 1;
    o.nearestEdgeFirst = 0;
    finder.tracer.lineMode = 0;
    finder.countLimits.extraCount = 0;

    int32_t factor = 2;
    if (!settings.variableLength && formats != nullptr) {
        const int32_t gaps = formats->GetMaxGapCount() + 1;
        factor = gaps > 2 ? gaps : 2;
    }
    finder.SetSizeFactor(factor);

    finder.row.thresholds[3] = settings.sizeLimit;
    finder.SetLapFilter(settings.lapFilter);
    o.keepCharStore = 0;

    if (settings.variableLength) {
        finder.UseFormatCharCount(0);
        finder.countLimits.minCount = 5;
        finder.countLimits.maxCount = 50;
    } else {
        finder.UseFormatCharCount(1);
    }
    finder.EnablePositive(settings.positive);
    finder.EnableNegative(settings.negative);
}

/*
 * GenericRowAngle: the angle (degrees x 32) of the vector from the centre of the finder's first
 * character to that of its last, against the x axis; negated when the vector points up (the row
 * climbs); 0 for an empty row or a null vector.
 */
int32_t GenericRowAngle(const OcrFinder& finder)
{
    const int32_t n = finder.GetCount();
    if (n < 1)
        return 0;
    const Point a = QuadCentre(finder.GetCharQuad(0));
    const Point b = QuadCentre(finder.GetCharQuad(n - 1));
    const Point v{b.x - a.x, b.y - a.y};
    if (v.x == 0 && v.y == 0)
        return 0;
    const int32_t angle = VectorAngle(v, Point{32, 0});
    return v.y < 0 ? -angle : angle;
}

}  // namespace Velmora::Ocr
