#include "rows/OcrStripUtil.h"

#include "text/OcrFormatSet.h"

namespace Velmora::Ocr {

namespace {

bool Expired(const OcrTimeLimit* limit) { return limit != nullptr && limit->IsExpired(); }

}  // namespace

/*
 * OcrStripUtil::DecodeFunc::Decode: the base reader accepts nothing (1).
 */
int32_t OcrStripUtil::DecodeFunc::Decode(OcrCharRow& /*row*/, OcrFormatSet* /*formats*/, uint8_t /*inverted*/,
                                         const OcrTimeLimit* /*limit*/)
{
    return 1;
}

/*
 * OcrStripUtil: a scanner with the owner's separator recogniser and no line finder (so without
 * the line filter), avoid-repeat and re-centre on and a gap factor of 3; both polarities, two
 * seeds per line and polarity, lengths from the format set; no reader installed.
 */
OcrStripUtil::OcrStripUtil(OcrSeparatorRecognizer* recognizer) : scanner(recognizer, nullptr)
{
    scanner.avoidRepeat = 1;
    scanner.recentre = 1;
    scanner.gapFactor = 3;
}

/*
 * FindAndDecode: four lines across the region (whole pixels), from k/6 of the way along the edge
 * from corner 0 to corner 1 to the same fraction of the edge from corner 3 to corner 2, k = 1..4;
 * strips found along each are handed to the reader. 0 at the first strip the reader accepts; 1
 * when every line is exhausted, no reader is installed or the limit expires.
 */
int32_t OcrStripUtil::FindAndDecode(const Quad& region, OcrFormatSet* formats, int32_t fitOption,
                                    const OcrTimeLimit* limit)
{
    scanner.searchQuad = region;
    scanner.searchedAreas.count = 0;
    inverted = 0;
    const Point c0 = QuadCorner(region, 0), c1 = QuadCorner(region, 1);
    const Point c2 = QuadCorner(region, 2), c3 = QuadCorner(region, 3);
    for (int32_t k = 1; k <= 4; ++k) {
        if (Expired(limit))
            return 1;
        const int64_t m = 6 - k;
        const Point s{static_cast<int32_t>((m * c0.x + k * int64_t{c1.x}) / 6),
                      static_cast<int32_t>((m * c0.y + k * int64_t{c1.y}) / 6)};
        const Point e{static_cast<int32_t>((m * c3.x + k * int64_t{c2.x}) / 6),
                      static_cast<int32_t>((m * c3.y + k * int64_t{c2.y}) / 6)};
        if (SearchLine(s, e, formats, fitOption, limit) == 0)
            return 0;
    }
    return 1;
}

/*
 * SearchLine: the seeds along the line from start to end, tried per enabled polarity, then (with
 * the centre search and positive print) the line's midpoint as a seed without avoid-repeat.
 */
int32_t OcrStripUtil::SearchLine(Point start, Point end, OcrFormatSet* formats, int32_t fitOption,
                                 const OcrTimeLimit* limit)
{
    scanner.avoidRepeat = 1;
    const Point across = scanner.AcrossVector();
    const Point walk = PixelsToFixed(end - start);
    if (scanner.Prepare(start, end, across) != 0)
        return 1;
    if (positive != 0 && SearchSeeds(across, walk, formats, 0, fitOption, limit) == 0)
        return 0;
    if (negative != 0 && SearchSeeds(across, walk, formats, 1, fitOption, limit) == 0)
        return 0;
    if (centreSearch != 0 && positive != 0) {
        scanner.avoidRepeat = 0;
        const Point middle{static_cast<int32_t>((int64_t{start.x} + end.x) / 2),
                           static_cast<int32_t>((int64_t{start.y} + end.y) / 2)};
        return ReadStrip(middle, across, walk, formats, 0, fitOption, limit);
    }
    return 1;
}

/*
 * SearchSeeds: the scanner options of a seed search, then a strip read at each of up to the seed
 * count (at most 5) of the line's darkest (polarity 0) or lightest (1) points. 0 at the first
 * strip accepted.
 */
int32_t OcrStripUtil::SearchSeeds(Point across, Point walk, OcrFormatSet* formats, int32_t polarity,
                                  int32_t fitOption, const OcrTimeLimit* limit)
{
    scanner.singleMiss = 1;
    scanner.heightSmoothing = 1;
    scanner.stepTiming = timing;
    scanner.rowFit = 0;
    Point seeds[kMaxSeedsPerLine];
    const int32_t n = scanner.CopyPoints(seedCount < kMaxSeedsPerLine ? seedCount : kMaxSeedsPerLine, seeds, polarity);
    for (int32_t i = 0; i < n; ++i)
        if (ReadStrip(FixedToPixels(seeds[i]), across, walk, formats, polarity, fitOption, limit) == 0)
            return 0;
    return 1;
}

/*
 * ReadStrip: one strip scan at the seed with the length limits of the format set (or the stored
 * ones) and 4 more at most, capped at 50; a strip with a hyphen beyond an end that is not allowed,
 * or of 2 or more characters that do not all fit the row geometry, is skipped; the rest goes to
 * the reader, whose answer is returned.
 */
int32_t OcrStripUtil::ReadStrip(Point seed, Point across, Point walk, OcrFormatSet* formats, int32_t polarity,
                                int32_t fitOption, const OcrTimeLimit* limit)
{
    if (callback == nullptr || Expired(limit))
        return 1;
    extraLength = 4;
    int32_t low = minLength, high = maxLength;
    if (useFormatCounts != 0) {
        low = formats != nullptr ? formats->GetMinRowLength() : 0;
        high = formats != nullptr ? formats->GetMaxRowLength() : 0;
    }
    const int64_t wanted = int64_t{high} + extraLength;
    const int32_t scanMax = wanted < OcrStripScanner::kMaxBoxes ? static_cast<int32_t>(wanted) : OcrStripScanner::kMaxBoxes;
    scanner.strict = 0;
    if (scanner.Scan(low, scanMax, seed, across, walk, polarity, fitOption, limit) != 0)
        return 1;
    if ((scanner.separatorBefore != 0 && separatorBeforeAllowed == 0) ||
        (scanner.separatorAfter != 0 && separatorAfterAllowed == 0))
        return 1;
    inverted = static_cast<uint8_t>(polarity);
    row.CopyFrom(scanner.rows[0]);
    if (row.count >= 2 && row.Configure(1, 1) != 1)
        return 1;
    return callback->Decode(row, formats, inverted, limit);
}

}  // namespace Velmora::Ocr
