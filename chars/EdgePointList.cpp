#include "chars/EdgePointList.h"

namespace Velmora::Ocr {

/*
 * EdgePointList::Clear: count, firstColour and every point 0.
 */
void EdgePointList::Clear()
{
    *this = EdgePointList{};
}

/*
 * EdgePointList::FromScanLine: the end points of the scan line's first runs (at most 10) along
 * its segment, and firstColour 1 when its first run is dark. The end of the last run is the end
 * of the line, not an edge: when every run gave a point, the last one is not counted.
 */
void EdgePointList::FromScanLine(const OcrScanLine& scan)
{
    int32_t n = OcrScanLine::RunsToPoints(scan.runs, points, kCapacity, scan.start, scan.end);
    firstColour = scan.runs.firstColour != 0 ? 1 : 0;
    if (scan.runs.count <= n)
        n = scan.runs.count - 1;
    count = n < 0 ? 0 : n;
}

}  // namespace Velmora::Ocr
