// The image searches of the separator search state: marks in the wide gaps and in the boxes of a
// row, periods in every gap, separators of one kind at the wide pitches, the final space search and
// the marks beyond the row's ends.
#include "chars/OcrCharRow.h"
#include "rows/OcrSeparatorRecognizer.h"
#include "rows/OcrSeparatorSearch.h"

namespace Velmora::Ocr {

namespace {

Point Mix(int64_t wa, Point a, int64_t wb, Point b, int64_t d)
{
    return Point{static_cast<int32_t>((wa * a.x + wb * b.x) / d), static_cast<int32_t>((wa * a.y + wb * b.y) / d)};
}

// G with each end drawn in by 10 % of its length along the top and the bottom side.
Quad DrawInEnds(const Quad& g)
{
    Quad r = g;
    const Point c0 = QuadCorner(g, 0), c1 = QuadCorner(g, 1), c2 = QuadCorner(g, 2), c3 = QuadCorner(g, 3);
    QuadCorner(r, 0) = Mix(90, c0, 10, c1, 100);
    QuadCorner(r, 1) = Mix(90, c1, 10, c0, 100);
    QuadCorner(r, 2) = Mix(90, c2, 10, c3, 100);
    QuadCorner(r, 3) = Mix(90, c3, 10, c2, 100);
    return r;
}

// BuildGrid over the area into the recogniser's grid, then Recognize in the region; 0 when a mark
// of the kind was named.
int32_t RecognizeOver(OcrSeparatorRecognizer& r, const Quad& area, const Quad& region, int32_t kind)
{
    if (OcrSeparatorRecognizer::BuildGrid(r.grid, r.thresholdBias, area) != 0)
        return 1;
    return r.Recognize(region, r.grid, kind);
}

bool IsMarkKind(int32_t k)
{
    return k == kSeparatorPeriod || k == kSeparatorSlash || k == kSeparatorHyphen || k == kSeparatorUnderscore;
}

}  // namespace

/*
 * Search: the full hyphen and underscore search over the characters (the row's cells, copied in
 * by the caller after Reset): marks in the wide gaps become boxes, boxes 1..count-2 that are
 * hyphens or underscores become mark positions, then either the run of characters that holds a
 * few marks is searched again for the marks' kind in its gaps, or the mark boxes become
 * separators in place; hyphens and underscores beyond the ends are looked for when asked, and the
 * groups are built. The marks (a second box per character) are used when at least as many are
 * given as there are characters. 1 when neither kind is enabled, the count lies outside the
 * limits or grouping fails.
 */
int32_t OcrSeparatorSearch::Search(OcrSeparatorRecognizer& recogniser, int32_t minimum, int32_t maximum,
                                   const Quad* /*cells*/, int32_t markCount, const Quad* marks, bool hyphenEnds,
                                   bool underscoreEnds)
{
    if (!found.IsKindEnabled(kSeparatorHyphen) && !found.IsKindEnabled(kSeparatorUnderscore))
        return 1;
    SearchWholeRow(recogniser);
    const bool useMarks = marks != nullptr && markCount >= charCount;
    for (int32_t i = 1; i + 1 < charCount; ++i) {
        int32_t status = 1;
        if (useMarks) {
            status = recogniser.Classify(characters[i], marks[i], nullptr, recogniser.hyphenTest != 0, true);
        } else {
            status = RecognizeOver(recogniser, characters[i], characters[i], kSeparatorAny);
        }
        const int32_t k = recogniser.foundKind;
        if (status != 0 || (k != kSeparatorHyphen && k != kSeparatorUnderscore) || !found.IsKindEnabled(k))
            continue;
        AddFromRecognizer(recogniser, i, characters[i]);
        if (found.count == maximum)
            break;
    }
    if (charCount > 1) {
        if (found.count < minimum || found.count > maximum)
            return 1;
        if (found.count > 0 && found.count < charCount / 2) {
            TrimToSeparatorRun();
            RemoveSeparatorChars();
            SearchKind(characters, charCount, found.kind[0], true, false);
        } else if (found.count > 0) {
            OcrSeparatorList marksFound;
            marksFound.CopyFrom(found);
            found.Clear();
            int32_t kept = 0;
            int32_t s = 0;
            for (int32_t i = 0; i < charCount; ++i) {
                if (s < marksFound.count && marksFound.position[s] == i) {
                    found.AddSeparator(characters[i], kept, marksFound.kind[s], 1, 1);
                    ++s;
                    continue;
                }
                characters[kept++] = characters[i];
            }
            charCount = kept;
        }
    }
    if (hyphenEnds && charCount > 0) {
        CheckEnd(characters[0], recogniser, 0, kSeparatorHyphen);
        CheckEnd(characters[charCount - 1], recogniser, charCount, kSeparatorHyphen);
    }
    if (underscoreEnds && charCount > 0) {
        recogniser.hyphenTest = 0;
        CheckEnd(ExtendDown(characters[0]), recogniser, 0, kSeparatorUnderscore);
        CheckEnd(ExtendDown(characters[charCount - 1]), recogniser, charCount, kSeparatorUnderscore);
        recogniser.hyphenTest = found.IsKindEnabled(kSeparatorHyphen) ? 1 : 0;
    }
    if (found.count < minimum)
        return 1;
    return BuildGroups(charCount);
}

/*
 * SearchWholeRow: every gap wider than half the median pitch is searched for a hyphen, an
 * underscore or a period (those enabled, in that order), in the blank between the two boxes with
 * its ends drawn in, or, when that blank is larger than either box, in the larger box placed
 * midway. Each mark found becomes a character box (the inner gap) and a separator at its mark
 * position. Always 0.
 */
int32_t OcrSeparatorSearch::SearchWholeRow(OcrSeparatorRecognizer& recogniser)
{
    if (FindWideGaps(characters, charCount, wideGaps, 16) != 0)
        return 0;
    int32_t kinds[WideGapList::kCapacity];
    int32_t gaps[WideGapList::kCapacity];
    int32_t noted = 0;
    for (int32_t w = 0; w < wideGaps.count; ++w) {
        const int32_t g = wideGaps.positions[w];
        const Quad& a = characters[g];
        const Quad& b = characters[g + 1];
        Quad gap = QuadFromPoints(QuadCorner(a, 1), QuadCorner(b, 0), QuadCorner(b, 3), QuadCorner(a, 2));
        const int32_t areaA = SeparatorArea(a), areaB = SeparatorArea(b);
        if ((areaA > areaB ? areaA : areaB) < SeparatorArea(gap))
            gap = OcrSeparatorRecognizer::PlaceQuadBetween(areaA > areaB ? a : b, a, b);
        const Quad r = DrawInEnds(gap);
        int32_t kind = kSeparatorAny;
        if (found.IsKindEnabled(kSeparatorHyphen) && RecognizeOver(recogniser, r, r, kSeparatorHyphen) == 0)
            kind = kSeparatorHyphen;
        if (kind == kSeparatorAny && found.IsKindEnabled(kSeparatorUnderscore)) {
            const Quad x = ExtendDown(r);
            if (RecognizeOver(recogniser, x, x, kSeparatorUnderscore) == 0)
                kind = kSeparatorUnderscore;
        }
        if (kind == kSeparatorAny && found.IsKindEnabled(kSeparatorPeriod) &&
            RecognizeOver(recogniser, r, r, kSeparatorPeriod) == 0)
            kind = kSeparatorPeriod;
        if (kind != kSeparatorAny) {
            kinds[noted] = kind;
            gaps[noted++] = g;
        }
    }
    for (int32_t j = 0; j < noted && charCount < kMaxChars; ++j) {
        const int32_t at = gaps[j] + j + 1;
        const Quad box = OcrSeparatorRecognizer::InnerGapQuad(characters[at - 1], characters[at]);
        InsertCharacter(at, box);
        found.AddSeparator(box, at, kinds[j], 1, 1);
    }
    return 0;
}

/*
 * TrimToSeparatorRun: cuts the characters down to the run, bounded by gaps wider than the first
 * and the second gap factor allow, that holds the found marks; the found positions move with it.
 * A wide gap no wider than one and a half times the widest blank across a found mark is a
 * separator gap whose mark went unseen (blur, a faint stroke) and does not bound the run: cut
 * there, a date lost its last field and read as a shorter one. 1 with nothing changed when the
 * wide gaps cannot be measured (more than 50 characters).
 */
int32_t OcrSeparatorSearch::TrimToSeparatorRun()
{
    if (found.count <= 0)
        return 1;
    WideGapList second;
    if (FindWideGaps(characters, charCount, wideGaps, gapFactors[0]) != 0 ||
        FindWideGaps(characters, charCount, second, gapFactors[1]) != 0)
        return 1;
    const int32_t markBlank = WidestMarkBlank();
    const auto bounds = [this, markBlank](int32_t w) {
        return markBlank <= 0 || 2 * int64_t{Blank(w)} > 3 * int64_t{markBlank};
    };
    const int32_t first = found.position[0];
    const int32_t last = found.position[found.count - 1];
    int32_t start = 0;
    for (int32_t w = 0; w < wideGaps.count; ++w)
        if (wideGaps.positions[w] <= first - 2 && bounds(wideGaps.positions[w]))
            start = wideGaps.positions[w] + 1;
    int32_t end = charCount - 1;
    for (int32_t w = 0; w < second.count; ++w) {
        if (second.positions[w] >= last + 1 && bounds(second.positions[w])) {
            end = second.positions[w];
            break;
        }
    }
    const int32_t kept = start > end ? 0 : end - start + 1;
    for (int32_t i = 0; i < kept; ++i)
        characters[i] = characters[start + i];
    charCount = kept;
    for (int32_t s = 0; s < found.count; ++s)
        found.position[s] -= start;
    return 0;
}

/*
 * Blank: the max-norm length of the blank between character i's right side and character
 * i + 1's left side along their tops (0 outside the characters).
 */
int32_t OcrSeparatorSearch::Blank(int32_t i) const
{
    if (i < 0 || i + 1 >= charCount || i + 1 >= kMaxChars)
        return 0;
    return MaxNorm(QuadCorner(characters[i + 1], 0) - QuadCorner(characters[i], 1));
}

/*
 * WidestMarkBlank: the widest blank between the characters either side of a found mark (a mark
 * position names the mark's own box); 0 when no mark has a character on both sides.
 */
int32_t OcrSeparatorSearch::WidestMarkBlank() const
{
    int32_t widest = 0;
    const int32_t n = found.count < OcrSeparatorList::kCapacity ? found.count : OcrSeparatorList::kCapacity;
    for (int32_t s = 0; s < n; ++s) {
        const int32_t p = found.position[s];
        if (p < 1 || p + 1 >= charCount || p + 1 >= kMaxChars)
            continue;
        const int32_t b = MaxNorm(QuadCorner(characters[p + 1], 0) - QuadCorner(characters[p - 1], 1));
        if (b > widest)
            widest = b;
    }
    return widest;
}

/*
 * SearchKind: separators of one kind in the gaps of the quads (which become the characters after
 * Reset) whose centre pitch exceeds 1.5 times the smallest one, or in the widest gap only. With
 * keepPrevious the found list is kept as the previous one first and a gap holding one of its
 * marks takes that mark's kind and directions (an unnamed wide gap is a space); when the previous
 * list had at least n - 1 separators every gap is taken. 0 when a separator was added, else 1.
 */
int32_t OcrSeparatorSearch::SearchKind(const Quad* quads, int32_t n, int32_t kind, bool keepPrevious,
                                       bool widestOnly)
{
    if (keepPrevious)
        previous.CopyFrom(found);
    Reset();
    SetCharacters(quads, n);
    n = charCount;
    int32_t pitch[kMaxChars];
    for (int32_t i = 0; i + 1 < n; ++i)
        pitch[i] = MaxNorm(QuadCentre(characters[i + 1]) - QuadCentre(characters[i]));
    if (widestOnly) {
        int32_t best = -1;
        for (int32_t i = 0; i + 1 < n; ++i)
            if (best < 0 || pitch[i] > pitch[best])
                best = i;
        if (best >= 0)
            found.AddSeparator(OcrSeparatorRecognizer::InnerGapQuad(characters[best], characters[best + 1]),
                               best + 1, kind, 1, 1);
        return found.kind[0] == kSeparatorAny ? 1 : 0;
    }
    int32_t smallest = 0;
    for (int32_t i = 0; i + 1 < n; ++i)
        if (i == 0 || pitch[i] < smallest)
            smallest = pitch[i];
    const int32_t t = static_cast<int32_t>(int64_t{smallest} * 48 / 32);
    const bool everyGap = keepPrevious && n <= previous.count + 1;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const Quad r = OcrSeparatorRecognizer::InnerGapQuad(characters[i], characters[i + 1]);
        if (wideGapRequired != 0 && MaxNorm(QuadCorner(r, 1) - QuadCorner(r, 0)) < t / 3)
            continue;
        if (!everyGap && pitch[i] <= t)
            continue;
        if (!keepPrevious) {
            found.AddSeparator(r, i + 1, kind, 1, 1);
            continue;
        }
        const int32_t j = previous.FindInRegion(r);
        if (j >= 0 && (previous.kind[j] == kind || IsMarkKind(previous.kind[j])))
            found.AddSeparator(r, i + 1, previous.kind[j], previous.forward[j], previous.backward[j]);
        else
            found.AddSeparator(r, i + 1, kSeparatorSpace, 1, 1);
    }
    return found.kind[0] == kSeparatorAny ? 1 : 0;
}

/*
 * Finish: the final space search (the space or the none kind must be enabled, else 1); a row
 * without separators records none as its first kind. Answers BuildGroups(n).
 */
int32_t OcrSeparatorSearch::Finish(const Quad* quads, int32_t n, bool widestOnly)
{
    if (!found.IsKindEnabled(kSeparatorSpace) && !found.IsKindEnabled(kSeparatorNone))
        return 1;
    SearchKind(quads, n, kSeparatorSpace, false, widestOnly);
    if (found.count == 0)
        found.kind[0] = kSeparatorNone;
    return BuildGroups(n);
}

/*
 * SearchAllGaps: a period in every gap between neighbouring quads (in the inner gap, or with
 * `shaped` in the mean character shape placed midway when that is smaller), and with checkEnds
 * also beyond the first and the last quad; the periods are added to the found list. 1 when the
 * found count lies outside minimum..maximum or grouping fails, and at once without quads (callers
 * never pass none).
 */
int32_t OcrSeparatorSearch::SearchAllGaps(OcrSeparatorRecognizer& recogniser, int32_t minimum, int32_t maximum,
                                          const Quad* quads, int32_t n, bool checkEnds, bool shaped)
{
    if (quads == nullptr || n < 1)
        return 1;
    if (checkEnds)
        CheckEnd(quads[0], recogniser, 0, kSeparatorPeriod);
    Quad shape;
    MeanQuadShape(quads, n, shape);
    for (int32_t i = 0; i + 1 < n; ++i) {
        const int32_t status = shaped ? recogniser.RecognizeBetweenShaped(shape, quads[i], quads[i + 1])
                                      : recogniser.RecognizeBetween(quads[i], quads[i + 1]);
        if (status == 0 && recogniser.foundKind == kSeparatorPeriod)
            AddFromRecognizer(recogniser, i + 1, OcrSeparatorRecognizer::InnerGapQuad(quads[i], quads[i + 1]));
    }
    if (checkEnds)
        CheckEnd(quads[n - 1], recogniser, n, kSeparatorPeriod);
    if (found.count < minimum || found.count > maximum)
        return 1;
    return BuildGroups(n);
}

/*
 * CheckEnd: looks for a mark of the kind in a box two character widths wide whose near side lies
 * 0.2 widths beyond the end character E (on its left for p = 0, else on its right), with the grid
 * built over E; a mark found is added at position p. Always 0.
 */
int32_t OcrSeparatorSearch::CheckEnd(const Quad& end, OcrSeparatorRecognizer& recogniser, int32_t p, int32_t kind)
{
    const Point w = QuadCorner(end, 1) - QuadCorner(end, 0);
    const Point w2 = QuadCorner(end, 2) - QuadCorner(end, 3);
    Quad l = end;
    Point d;
    if (p == 0) {
        QuadCorner(l, 1) = QuadCorner(l, 1) + w;
        QuadCorner(l, 2) = QuadCorner(l, 2) + w2;
        d = QuadCorner(l, 0) - QuadCorner(l, 1);
    } else {
        QuadCorner(l, 0) = QuadCorner(l, 0) - w;
        QuadCorner(l, 3) = QuadCorner(l, 3) - w2;
        d = QuadCorner(l, 1) - QuadCorner(l, 0);
    }
    const Point move{static_cast<int32_t>(110 * int64_t{d.x} / 100), static_cast<int32_t>(110 * int64_t{d.y} / 100)};
    for (Point& c : l.corner)
        c = c + move;
    if (OcrSeparatorRecognizer::BuildGrid(recogniser.grid, recogniser.thresholdBias, end) != 0)
        return 0;
    if (recogniser.Recognize(l, recogniser.grid, kind) == 0 && recogniser.foundKind == kind)
        AddFromRecognizer(recogniser, p, l);
    return 0;
}

}  // namespace Velmora::Ocr
