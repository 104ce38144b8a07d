// The dot finder's refinement of a row found by any finder: every box refitted as dot print,
// overlaps with the neighbours resolved by cutting a box back or merging two halves of one
// character, and the row levelled.
#include "base/OcrTimeLimit.h"
#include "chars/QuadArrays.h"
#include "chars/QuadFunctions.h"
#include "finders/OcrFinderDot.h"

namespace Velmora::Ocr {

namespace {

int32_t Width(const Quad& q)
{
    return MaxNorm(QuadCorner(q, 1) - QuadCorner(q, 0));
}

int32_t Height(const Quad& q)
{
    return MaxNorm(QuadCorner(q, 3) - QuadCorner(q, 0));
}

Point Mid(Point a, Point b)
{
    return {static_cast<int32_t>((int64_t{a.x} + b.x) / 2), static_cast<int32_t>((int64_t{a.y} + b.y) / 2)};
}

// (wa a + wb b) / 100 per coordinate, toward zero.
Point Mix(Point a, Point b, int32_t wa, int32_t wb)
{
    return {static_cast<int32_t>((int64_t{wa} * a.x + int64_t{wb} * b.x) / 100),
            static_cast<int32_t>((int64_t{wa} * a.y + int64_t{wb} * b.y) / 100)};
}

Quad Plain(const Quad& q)
{
    return QuadFromPoints(QuadCorner(q, 0), QuadCorner(q, 1), QuadCorner(q, 2), QuadCorner(q, 3));
}

// w's left side (corners 0 and 3) becomes from's right side (corners 1 and 2).
void LeftToRightOf(Quad& w, const Quad& from)
{
    w = Plain(w);
    w.corner[0] = QuadCorner(from, 1);
    w.corner[3] = QuadCorner(from, 2);
}

// w's right side (corners 1 and 2) becomes from's left side (corners 0 and 3).
void RightToLeftOf(Quad& w, const Quad& from)
{
    w = Plain(w);
    w.corner[1] = QuadCorner(from, 0);
    w.corner[2] = QuadCorner(from, 3);
}

int64_t Abs64(int64_t v)
{
    return v < 0 ? -v : v;
}

}  // namespace

/*
 * OcrFinderDot::RefineCharAsDot: refits w (1/32 pixel) as dot print: a candidate for its middle
 * column (offset 6 pixels along the row, width 2, strict ground rule), its left and right sides
 * walked out to ground (the flags tell which walk succeeded), the height and once more the
 * width fitted; a fit much taller than refHeight and much wider than refWidth falls back to the
 * box between the walked sides. A fit more than 10 % wider than w loses a stray stroke half; the
 * result is tightened along (top and bottom). Answers 0 when the fit succeeded, 1 when w became
 * the fit's fallback (w itself when the candidate or a walk failed).
 */
int32_t OcrFinderDot::RefineCharAsDot(Quad& w, int32_t refHeight, int32_t refWidth, int32_t polarity,
                                      uint8_t& leftFound, uint8_t& rightFound, DotCandidate& c)
{
    leftFound = 1;
    rightFound = 1;
    const Point top = FixedToPixels(Mid(QuadCorner(w, 0), QuadCorner(w, 1)));
    const Point bottom = FixedToPixels(Mid(QuadCorner(w, 3), QuadCorner(w, 2)));
    Point v{};
    ExtendAlongDirection(QuadCorner(w, 1) - QuadCorner(w, 0), 192, v);
    if (MakeCandidate(top, bottom, FixedToPixels(v), 2, polarity, c) != 0)
        return 1;
    c.meanRule = 0;
    c.strictRule = 1;

    const Quad wp = QuadToPixels(w);
    Point l0, l3, r1, r2;
    leftFound = WalkSideToGround(wp.corner[0], wp.corner[3], c, 1, polarity, l0, l3) == 0 ? 1 : 0;
    rightFound = WalkSideToGround(wp.corner[1], wp.corner[2], c, 0, polarity, r1, r2) == 0 ? 1 : 0;
    if (leftFound == 0 || rightFound == 0 || l0 == r1 || l3 == r2)
        return 1;
    const Quad b0 = QuadToFixed(QuadFromPoints(l0, r1, r2, l3));
    Quad bh, bw;
    if (FitCharHeight(QuadFromPoints(l0, r1, r2, l3), c, polarity, bh) != 0 ||
        FitCharWidth(bh, c, polarity, bw) != 0) {
        w = b0;
        return 1;
    }
    bh = QuadToFixed(bh);
    bw = QuadToFixed(bw);
    Quad fitted = bw;
    if (int64_t{Height(bw)} * 100 > int64_t{refHeight} * 120) {
        const int64_t limit = refWidth > Width(bh) ? refWidth : Width(bh);
        if (int64_t{Width(bw)} * 100 > limit * 150)
            fitted = b0;
    }
    Quad chosen = fitted;
    if (int64_t{Width(fitted)} * 100 > int64_t{Width(w)} * 110) {
        uint8_t found = 0;
        const Quad trimmed = TrimStrokeHalf(fitted, c, polarity, found);
        if (found != 0)
            chosen = trimmed;
    }
    w = RefineCharBox(chosen, polarity, 0, 1, 1);
    return 0;
}

/*
 * OcrFinderDot::HasSplitStroke: whether w took in, on the side toward character i - 1 or toward
 * i + 1, a strip wider than half of box i that beside box i splits off at 40 % and tightens to a
 * stroke piece: the refit grabbed a stroke of the neighbour.
 */
bool OcrFinderDot::HasSplitStroke(const OcrCharRow& row, int32_t i, const Quad& w, const DotCandidate& c,
                                  int32_t polarity)
{
    const Quad q = Plain(row.chars[i]);
    const Quad wq = Plain(w);
    for (int32_t side = 0; side < 2; ++side) {
        Point fromTop, fromBottom, toTop, toBottom;
        int32_t yTop, yBottom;
        if (side == 0) {
            yTop = wq.corner[0].y;
            yBottom = wq.corner[3].y;
            fromTop = wq.corner[0];
            fromBottom = wq.corner[3];
            if (i > 0 && PointInQuad(wq, QuadCentre(row.chars[i - 1]))) {
                fromTop = QuadCorner(row.chars[i - 1], 1);
                fromBottom = QuadCorner(row.chars[i - 1], 2);
            }
            toTop = q.corner[0];
            toBottom = q.corner[3];
        } else {
            yTop = wq.corner[1].y;
            yBottom = wq.corner[2].y;
            fromTop = q.corner[1];
            fromBottom = q.corner[2];
            toTop = wq.corner[1];
            toBottom = wq.corner[2];
            if (i + 1 < row.count && PointInQuad(wq, QuadCentre(row.chars[i + 1]))) {
                toTop = QuadCorner(row.chars[i + 1], 0);
                toBottom = QuadCorner(row.chars[i + 1], 3);
            }
        }
        const Quad g = QuadFromPoints(Point{fromTop.x, yTop}, Point{toTop.x, yTop}, Point{toBottom.x, yBottom},
                                      Point{fromBottom.x, yBottom});
        if (int64_t{Width(g)} * 100 <= int64_t{Width(q)} * 50)
            continue;
        Quad m = q;
        if (side == 0) {
            m.corner[0] = q.corner[0] + q.corner[0] - q.corner[1];
            m.corner[3] = q.corner[3] + q.corner[3] - q.corner[2];
        } else {
            m.corner[1] = q.corner[1] + q.corner[1] - q.corner[0];
            m.corner[2] = q.corner[2] + q.corner[2] - q.corner[3];
        }
        Quad l, r;
        if (FindSplitColumn(m, 40, c, polarity, l, r) != 0)
            continue;
        const Point a0 = Mix(g.corner[0], g.corner[1], 90, 10), a1 = Mix(g.corner[1], g.corner[0], 90, 10);
        const Point a2 = Mix(g.corner[2], g.corner[3], 90, 10), a3 = Mix(g.corner[3], g.corner[2], 90, 10);
        const Quad reshaped = QuadFromPoints(Mix(a0, a3, 110, -10), Mix(a1, a2, 110, -10), Mix(a2, a1, 110, -10),
                                             Mix(a3, a0, 110, -10));
        if (IsStrokePiece(reshaped, RefineCharBox(reshaped, polarity, 0, 1, 1)))
            return true;
    }
    return false;
}

/*
 * OcrFinderDot::RefineRow: refits every character of the row as dot print (inverted: the row's
 * polarity), in order, and resolves the overlaps of each refitted box with its neighbours: a box
 * over the previous character starts at that character's right side; a box over the next one is
 * cut back at it, or, when together they fit the row's pitch better, becomes their merged box and
 * the next character goes. Boxes that overlap on both sides keep their quads. At the end every
 * box is turned by the row's tilt, rounded to whole degrees. Answers 0 for fewer than 2
 * characters (nothing done) or a row running one way; 1 for a row whose steps turn back, or when
 * the time runs out (the boxes written so far stay). The font is not used.
 */
int32_t OcrFinderDot::RefineRow(OcrFont* /*font*/, const OcrTimeLimit* limit, OcrCharRow& row, uint8_t inverted)
{
    if (row.count > OcrCharRow::kCapacity)
        row.count = OcrCharRow::kCapacity;
    if (row.count < 2)
        return 0;
    const int32_t polarity = inverted != 0 ? 1 : 0;
    int32_t p = 0, w = 0, h = 0;
    row.MedianPitch(p);
    row.MedianTopLength(w);
    row.MedianSideLength(h);
    for (int32_t i = 0; i < row.count; ++i) {
        if (limit != nullptr && limit->IsExpired())
            return 1;
        const Quad qi = row.chars[i];
        Quad wq = qi;
        const int32_t before = i == 0 ? h : Height(row.chars[i - 1]);
        const int32_t refHeight = Height(wq) > before ? Height(wq) : before;
        const int32_t refWidth = w > p ? w : p;
        uint8_t leftFound = 0, rightFound = 0;
        DotCandidate c;
        RefineCharAsDot(wq, refHeight, refWidth, polarity, leftFound, rightFound, c);
        if (HasSplitStroke(row, i, wq, c, polarity) || leftFound == 0 || rightFound == 0)
            wq = qi;

        bool prev = i > 0 && QuadsOverlap(row.chars[i - 1], wq);
        const bool next = i + 1 < row.count && QuadsOverlap(wq, row.chars[i + 1]);
        if (prev && (SimilarLength(Height(wq), Height(row.chars[i - 1])) || SimilarLength(Height(row.chars[i - 1]), h))) {
            LeftToRightOf(wq, row.chars[i - 1]);
            prev = false;
        }
        if (prev)
            continue;  // over the previous character, cut or not: the box stays as it was
        bool merge = false;
        if (next) {
            const Quad& following = row.chars[i + 1];
            int32_t partner = -1;
            if (i + 2 < row.count) {
                partner = i + 2;
                if (i >= 2 && CentreDistance(qi, row.chars[i - 1]) < CentreDistance(row.chars[i + 2], qi))
                    partner = i - 1;
            } else if (i >= 2) {
                partner = i - 1;
            }
            bool far = false;
            if (partner >= 0) {
                const Quad pq = row.chars[partner];
                if (partner == i + 2)
                    far = QuadsOverlap(wq, pq);
                if (QuadsOverlap(wq, pq)) {
                    if (partner == i - 1) {
                        LeftToRightOf(wq, pq);
                    } else {
                        const int64_t ww = int64_t{Width(wq)} * 100;
                        Quad l, r;
                        if (int64_t{p} * 150 < ww && ww < int64_t{p} * 250 &&
                            FindSplitColumn(wq, 25, c, polarity, l, r) == 0)
                            RightToLeftOf(wq, r);
                        else
                            RightToLeftOf(wq, pq);
                    }
                }
                wq = RefineCharBox(wq, polarity, 1, 0, 1);
                const int64_t dA = CentreDistance(following, qi);
                const int64_t d = CentreDistance(pq, wq);
                const int64_t a = (int64_t{Width(following)} + Width(qi)) / 2;
                const int64_t m = w > p ? w : p;
                const int64_t t = 2 * int64_t{w} > int64_t{p} * 41 / 32 ? 2 * int64_t{w} : int64_t{p} * 41 / 32;
                merge = Abs64(d - p) < Abs64(dA - p) && Width(wq) < t && a < m &&
                        (Width(wq) < m || !IsTwoChars(wq, polarity));
            }
            if (!merge) {
                if (!SimilarLength(Height(wq), Height(following)) && !SimilarLength(Height(following), h))
                    continue;
                if (far) {
                    wq = Plain(wq);
                    wq.corner[1] = QuadCorner(following, 1);
                    wq.corner[2] = QuadCorner(following, 2);
                }
                Quad l, r;
                if (int64_t{Width(wq)} > 2 * int64_t{w} && FindSplitColumn(wq, 25, c, polarity, l, r) == 0)
                    RightToLeftOf(wq, r);
                else
                    RightToLeftOf(wq, following);
            }
        }
        row.SetAt(i, wq);
        if (merge)
            row.RemoveAt(i + 1);
    }
    int32_t angle = 0;
    if (row.TiltAngle(angle) == 0) {
        const int32_t magnitude = ((angle < 0 ? -angle : angle) + 16) / 32;
        const int32_t turn = angle < 0 ? magnitude : -magnitude;
        for (int32_t i = 0; i < row.count; ++i)
            RotateQuad(row.chars[i], turn);
    }
    return IsRowMonotonic(row) ? 0 : 1;
}

}  // namespace Velmora::Ocr
