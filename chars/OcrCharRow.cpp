#include "chars/OcrCharRow.h"

#include "chars/QuadFunctions.h"
#include "geometry/FixedPoint.h"

namespace Velmora::Ocr {

namespace {

// q with every corner moved by d.
Quad MovedQuad(const Quad& q, Point d)
{
    Quad out = q;
    for (Point& c : out.corner)
        c = c + d;
    return out;
}

// a <= b <= c with the products in 64 bits.
bool Within(int64_t low, int64_t value, int64_t high)
{
    return low <= value && value <= high;
}

}  // namespace

/*
 * OcrCharRow::OcrCharRow: an empty row: options all 1, thresholds 130, 70, 50, 200, 50, 150, 20,
 * every quad, centre, work value and flag 0, the medians 0, rowLine kind 2 and referenceQuad 0.
 */
OcrCharRow::OcrCharRow()
    : options{1, 1, 1, 1},
      thresholds{130, 70, 50, 200, 50, 150, 20},
      chars{},
      centres{},
      work{},
      fitsRow{},
      lineFlagA{},
      lineFlagB{},
      count(0),
      medianHeight(0),
      medianWidth(0),
      medianPitch(0),
      rowLine{},
      referenceQuad{}
{
}

/*
 * OcrCharRow::Clear: count and the three medians 0 and every flag byte 0; quads, centres,
 * rowLine, referenceQuad, options and thresholds are kept.
 */
void OcrCharRow::Clear()
{
    count = 0;
    medianHeight = 0;
    medianWidth = 0;
    medianPitch = 0;
    for (int32_t i = 0; i < kCapacity; ++i) {
        fitsRow[i] = 0;
        lineFlagA[i] = 0;
        lineFlagB[i] = 0;
    }
}

/*
 * OcrCharRow::CopyFrom: copies every field of the source, stale entries included.
 */
void OcrCharRow::CopyFrom(const OcrCharRow& source)
{
    if (&source != this)
        *this = source;
}

/*
 * OcrCharRow::Append: the quad becomes character count with its fitsRow byte 0 (the other two
 * flags keep what the slot held); 1 and nothing changed when 50 characters are held.
 */
int32_t OcrCharRow::Append(const Quad& quad)
{
    if (count < 0 || count >= kCapacity)
        return 1;
    chars[count] = quad;
    fitsRow[count] = 0;
    ++count;
    return 0;
}

/*
 * OcrCharRow::AppendRect: Append of a quad in whole pixels, converted with QuadToFixed.
 */
int32_t OcrCharRow::AppendRect(const Quad& pixelQuad)
{
    return Append(QuadToFixed(pixelQuad));
}

/*
 * OcrCharRow::InsertAt: characters i..count-1 move up one place with their flags, the quad
 * becomes character i (its flags keep the values of the character that was at i); 1 and nothing
 * changed when 50 are held or i lies outside 0..count.
 */
int32_t OcrCharRow::InsertAt(int32_t i, const Quad& quad)
{
    if (count < 0 || count >= kCapacity || i < 0 || i > count)
        return 1;
    for (int32_t k = count; k > i; --k) {
        chars[k] = chars[k - 1];
        fitsRow[k] = fitsRow[k - 1];
        lineFlagA[k] = lineFlagA[k - 1];
        lineFlagB[k] = lineFlagB[k - 1];
    }
    chars[i] = quad;
    ++count;
    return 0;
}

/*
 * OcrCharRow::SetAt: replaces the quad of character i, flags and count unchanged. Callers pass
 * 0 <= i < Held(); any other index answers 1 and writes nothing.
 */
int32_t OcrCharRow::SetAt(int32_t i, const Quad& quad)
{
    if (i < 0 || i >= count || i >= kCapacity)
        return 1;
    chars[i] = quad;
    return 0;
}

// The number of characters held, within the arrays whatever an owner wrote into count.
int32_t OcrCharRow::Held() const
{
    return count < 0 ? 0 : (count > kCapacity ? kCapacity : count);
}

// Characters from + by .. count - 1 move down by places, with their flags; count - by.
void OcrCharRow::MoveDown(int32_t from, int32_t by)
{
    for (int32_t k = from; k + by < count; ++k) {
        chars[k] = chars[k + by];
        fitsRow[k] = fitsRow[k + by];
        lineFlagA[k] = lineFlagA[k + by];
        lineFlagB[k] = lineFlagB[k + by];
    }
    count -= by;
}

/*
 * OcrCharRow::RemoveAt: removes character i, the later ones moving down with their flags;
 * nothing for i outside 0..count-1.
 */
void OcrCharRow::RemoveAt(int32_t i)
{
    if (i < 0 || i >= count || count > kCapacity)
        return;
    MoveDown(i, 1);
}

/*
 * OcrCharRow::RemoveRange: removes characters i..i+n-1; 1 and nothing changed when the row is
 * empty, i lies outside 0..count-1, n < 0 or n > count - i.
 */
int32_t OcrCharRow::RemoveRange(int32_t i, int32_t n)
{
    if (count <= 0 || count > kCapacity || i < 0 || i >= count || n < 0 || n > count - i)
        return 1;
    if (n > 0)
        MoveDown(i, n);
    return 0;
}

/*
 * OcrCharRow::RemoveUnmarked: removes every character whose fitsRow byte is 0, keeping the
 * order of the others.
 */
void OcrCharRow::RemoveUnmarked()
{
    int32_t kept = 0;
    const int32_t n = count < kCapacity ? count : kCapacity;
    for (int32_t i = 0; i < n; ++i) {
        if (fitsRow[i] == 0)
            continue;
        chars[kept] = chars[i];
        fitsRow[kept] = fitsRow[i];
        lineFlagA[kept] = lineFlagA[i];
        lineFlagB[kept] = lineFlagB[i];
        ++kept;
    }
    count = kept;
}

/*
 * OcrCharRow::CopyQuads: copies the count quads in order into out (room for count) and answers
 * count.
 */
int32_t OcrCharRow::CopyQuads(Quad* out) const
{
    for (int32_t i = 0; i < Held(); ++i)
        out[i] = chars[i];
    return Held();
}

/*
 * OcrCharRow::CountUnmarked: the number of characters whose fitsRow byte is 0.
 */
int32_t OcrCharRow::CountUnmarked() const
{
    int32_t n = 0;
    for (int32_t i = 0; i < Held(); ++i)
        n += fitsRow[i] == 0 ? 1 : 0;
    return n;
}

/*
 * OcrCharRow::IndexOfUnmarked: the index of the n-th (from 0) character whose fitsRow byte is 0;
 * -1 when n < 0 or there are not n + 1 of them.
 */
int32_t OcrCharRow::IndexOfUnmarked(int32_t n) const
{
    if (n < 0)
        return -1;
    for (int32_t i = 0; i < Held(); ++i) {
        if (fitsRow[i] != 0)
            continue;
        if (n == 0)
            return i;
        --n;
    }
    return -1;
}

int32_t OcrCharRow::HeightAt(int32_t i) const
{
    return MaxNorm(QuadCorner(chars[i], 3) - QuadCorner(chars[i], 0));
}

int32_t OcrCharRow::WidthAt(int32_t i) const
{
    return MaxNorm(QuadCorner(chars[i], 1) - QuadCorner(chars[i], 0));
}

int32_t OcrCharRow::PitchAt(int32_t i) const
{
    return MaxNorm(QuadCentre(chars[i + 1]) - QuadCentre(chars[i]));
}

int32_t OcrCharRow::GapAt(int32_t i) const
{
    return MaxNorm(QuadCorner(chars[i + 1], 0) - QuadCorner(chars[i], 1));
}

// The median of work[0..n-1] (the lower middle for even n); the first work value for n < 1.
int32_t OcrCharRow::Median(int32_t n) const
{
    if (n < 1)
        return work[0];
    int32_t scratch[kCapacity];
    return SelectMedian(work, n, scratch, kCapacity);
}

/*
 * OcrCharRow::MaxSideLength, MaxTopLength: the largest height (width) of the characters, via
 * the work array; the first work value for an empty row. Answer &out.
 */
int32_t* OcrCharRow::MaxSideLength(int32_t& out)
{
    for (int32_t i = 0; i < Held(); ++i)
        work[i] = HeightAt(i);
    out = work[0];
    for (int32_t i = 1; i < Held(); ++i)
        out = work[i] > out ? work[i] : out;
    return &out;
}

int32_t* OcrCharRow::MaxTopLength(int32_t& out)
{
    for (int32_t i = 0; i < Held(); ++i)
        work[i] = WidthAt(i);
    out = work[0];
    for (int32_t i = 1; i < Held(); ++i)
        out = work[i] > out ? work[i] : out;
    return &out;
}

/*
 * OcrCharRow::MedianSideLength, MedianTopLength, MedianPitch: the median (lower middle for an
 * even count) of the heights, widths, or the count - 1 pitches; the work array holds the
 * values. Answer &out.
 */
int32_t* OcrCharRow::MedianSideLength(int32_t& out)
{
    for (int32_t i = 0; i < Held(); ++i)
        work[i] = HeightAt(i);
    out = Median(Held());
    return &out;
}

int32_t* OcrCharRow::MedianTopLength(int32_t& out)
{
    for (int32_t i = 0; i < Held(); ++i)
        work[i] = WidthAt(i);
    out = Median(Held());
    return &out;
}

int32_t* OcrCharRow::MedianPitch(int32_t& out)
{
    const int32_t n = Held() > 1 ? Held() - 1 : 0;
    for (int32_t i = 0; i < n; ++i)
        work[i] = PitchAt(i);
    out = Median(n);
    return &out;
}

/*
 * OcrCharRow::ReducePitch: the count - 1 pitches go into the work array and reducer(result,
 * work, work, count - 1) is called; its result is copied into out. A null reducer leaves out
 * unchanged. Answers &out.
 */
int32_t* OcrCharRow::ReducePitch(int32_t& out, Reducer reducer)
{
    const int32_t n = Held() > 1 ? Held() - 1 : 0;
    for (int32_t i = 0; i < n; ++i)
        work[i] = PitchAt(i);
    if (reducer == nullptr)
        return &out;
    int32_t value = out;
    const int32_t* result = reducer(&value, work, work, n);
    if (result != nullptr)
        out = *result;
    return &out;
}

/*
 * OcrCharRow::MinGap: the smallest gap (corner 1 of a character to corner 0 of the next, max
 * norm); 0 for fewer than two characters. Answers &out.
 */
int32_t* OcrCharRow::MinGap(int32_t& out)
{
    if (Held() < 2) {
        out = 0;
        return &out;
    }
    for (int32_t i = 0; i + 1 < Held(); ++i)
        work[i] = GapAt(i);
    out = work[0];
    for (int32_t i = 1; i + 1 < Held(); ++i)
        out = work[i] < out ? work[i] : out;
    return &out;
}

/*
 * OcrCharRow::TiltAngle: the direction of the least-squares line through the centres (about
 * the origin), turned to run from the first character toward the last, as an angle to +x in
 * 1/32 degree, negative when the row rises to the right. 1 (out unchanged) for fewer than two
 * characters or a failed fit.
 */
int32_t OcrCharRow::TiltAngle(int32_t& out) const
{
    const int32_t n = Held();
    if (n < 2)
        return 1;
    Point c[kCapacity];
    for (int32_t i = 0; i < Held(); ++i)
        c[i] = QuadCentre(chars[i]);
    Line line;
    if (Line::FitLeastSquares(c, n, Point{0, 0}, line) != 0)
        return 1;
    Point u = line.kind == 0 ? Point{32768, line.slope} : line.kind == 1 ? Point{line.slope, 32768} : Point{0, 0};
    const Point v = c[n - 1] - c[0];
    const int64_t dot = AddWrap(MulWrap(u.x, v.x), MulWrap(u.y, v.y));
    if (DivideWide(dot, 32) < 1)
        u = Point{-u.x, -u.y};
    int32_t a = VectorAngle(u, Point{3200, 0});
    if (u.y < 1)
        a = -a;
    out = a;
    return 0;
}

/*
 * OcrCharRow::FitCentreLine: out becomes kind 2, the centres are stored, then the least-squares
 * line through them about the centre of character count / 2; with fewer than two characters
 * (or coinciding centres) out stays kind 2.
 */
void OcrCharRow::FitCentreLine(Line& out)
{
    out = Line{};
    const int32_t n = count < kCapacity ? count : kCapacity;
    for (int32_t i = 0; i < n; ++i)
        centres[i] = QuadCentre(chars[i]);
    if (n < 2)
        return;
    Line fitted;
    if (Line::FitLeastSquares(centres, n, centres[n / 2], fitted) == 0)
        out = fitted;
}

/*
 * OcrCharRow::ExtensionQuadBefore, ExtensionQuadAfter: a character-sized quad one scaled pitch
 * (factor in 1/32, 32 = one pitch) before the first or after the last character. Empty row: the
 * zero quad. One character: the character moved by its top edge scaled by the factor (first
 * corner kept). Otherwise the mean shape centred on the first (last) centre, moved by the
 * scaled first-to-last span divided by count - 1.
 */
void OcrCharRow::ExtensionQuadBefore(Quad& out, int32_t factor) const
{
    const int32_t n = Held();
    if (n <= 0) {
        out = Quad{};
        return;
    }
    if (n == 1) {
        Point s = QuadCorner(chars[0], 1) - QuadCorner(chars[0], 0);
        ScalePoint(s, factor);
        out = MovedQuad(chars[0], Point{0, 0} - s);
        return;
    }
    Quad m;
    MeanQuadShape(chars, n, m);
    const Point first = QuadCentre(chars[0]);
    Point s = QuadCentre(chars[n - 1]) - first;
    ScalePoint(s, factor);
    const Point step{s.x / (n - 1), s.y / (n - 1)};
    out = MovedQuad(m, (first - QuadCentre(m)) - step);
}

void OcrCharRow::ExtensionQuadAfter(Quad& out, int32_t factor) const
{
    const int32_t n = Held();
    if (n <= 0) {
        out = Quad{};
        return;
    }
    if (n == 1) {
        Point s = QuadCorner(chars[0], 1) - QuadCorner(chars[0], 0);
        ScalePoint(s, factor);
        out = MovedQuad(chars[0], s);
        return;
    }
    Quad m;
    MeanQuadShape(chars, n, m);
    const Point last = QuadCentre(chars[n - 1]);
    Point s = last - QuadCentre(chars[0]);
    ScalePoint(s, factor);
    const Point step{s.x / (n - 1), s.y / (n - 1)};
    out = MovedQuad(m, (last - QuadCentre(m)) + step);
}

/*
 * OcrCharRow::IsNarrowPitch: true when the median pitch is below 30 % of the median height:
 * (pitch x 3200) / 32 < (height x 960) / 32 in 64 bits. Recomputes both medians.
 */
bool OcrCharRow::IsNarrowPitch()
{
    int32_t height = 0;
    int32_t pitch = 0;
    MedianSideLength(height);
    MedianPitch(pitch);
    return int64_t{pitch} * 3200 / 32 < int64_t{height} * 960 / 32;
}

/*
 * OcrCharRow::IsSideLengthRegular: true when the height test is off, or t[4] M <= 100 h <=
 * t[3] M with h the height of character i and M the stored median height.
 */
bool OcrCharRow::IsSideLengthRegular(int32_t i) const
{
    if (options[2] == 0)
        return true;
    const int64_t m = medianHeight;
    return Within(thresholds[4] * m, 100 * int64_t{HeightAt(i)}, thresholds[3] * m);
}

/*
 * OcrCharRow::IsTopLengthRegular: true when the width test is off, or t[6] M <= 100 w <= t[5] M
 * with the stored median width M.
 */
bool OcrCharRow::IsTopLengthRegular(int32_t i) const
{
    if (options[3] == 0)
        return true;
    const int64_t m = medianWidth;
    return Within(thresholds[6] * m, 100 * int64_t{WidthAt(i)}, thresholds[5] * m);
}

/*
 * OcrCharRow::IsRegularPitchAt: t[1] P <= 100 p <= t[0] P with p the pitch between characters
 * i and i + 1 and P the stored median pitch; false for i outside 0..count-2.
 */
bool OcrCharRow::IsRegularPitchAt(int32_t i) const
{
    if (i < 0 || i > Held() - 2)
        return false;
    const int64_t m = medianPitch;
    return Within(thresholds[1] * m, 100 * int64_t{PitchAt(i)}, thresholds[0] * m);
}

/*
 * OcrCharRow::IsPitchRegularNear: true when the pitch before or after character i is regular;
 * otherwise true only when the pitch test is off.
 */
bool OcrCharRow::IsPitchRegularNear(int32_t i) const
{
    const int32_t from = i - 1 > 0 ? i - 1 : 0;
    const int32_t to = i < Held() - 2 ? i : Held() - 2;
    for (int32_t j = from; j <= to; ++j)
        if (IsRegularPitchAt(j))
            return true;
    return options[0] == 0;
}

/*
 * OcrCharRow::IsNearRowLine: true when the row-line test is off, or d x 10000 <= ((M x M / 32)
 * / 32) x t[2] x t[2] in 64 bits, d the squared distance (whole pixels) of character i's centre
 * from rowLine and M the stored median height.
 */
bool OcrCharRow::IsNearRowLine(int32_t i) const
{
    if (options[1] == 0)
        return true;
    const int64_t d = Line::Distance(rowLine, QuadCentre(chars[i]));
    const int64_t m = medianHeight;
    const int64_t t = thresholds[2];
    return MulWrap(d, 10000) <= MulWrap(MulWrap((MulWrap(m, m) / 32) / 32, t), t);
}

/*
 * OcrCharRow::UpdateGeometry: stores the median height, width and pitch, the centre line and
 * the mean shape, then marks each character that passes the four tests in fitsRow. 1 with
 * nothing changed for an empty row, else 0.
 */
int32_t OcrCharRow::UpdateGeometry()
{
    if (count < 1 || count > kCapacity)
        return 1;
    MedianSideLength(medianHeight);
    MedianTopLength(medianWidth);
    MedianPitch(medianPitch);
    FitCentreLine(rowLine);
    MeanQuadShape(chars, count, referenceQuad);
    for (int32_t i = 0; i < Held(); ++i) {
        const bool fits = IsSideLengthRegular(i) && IsTopLengthRegular(i) && IsPitchRegularNear(i) &&
                          IsNearRowLine(i);
        fitsRow[i] = fits ? 1 : 0;
    }
    return 0;
}

/*
 * OcrCharRow::Configure: sets the row-line and height test switches, switches the pitch and
 * width tests off and runs UpdateGeometry. Answers 1 when every character fits the row, 0 when
 * the row is empty or some character does not (a flag, not a status).
 */
int32_t OcrCharRow::Configure(uint8_t lineTest, uint8_t heightTest)
{
    options[1] = lineTest;
    options[2] = heightTest;
    options[0] = 0;
    options[3] = 0;
    if (UpdateGeometry() != 0)
        return 0;
    for (int32_t i = 0; i < Held(); ++i)
        if (fitsRow[i] == 0)
            return 0;
    return 1;
}

/*
 * OcrCharRow::Rotate: turns every character quad about its centre by whole degrees
 * (RotateQuad).
 */
void OcrCharRow::Rotate(int32_t degrees)
{
    for (int32_t i = 0; i < Held(); ++i)
        RotateQuad(chars[i], degrees);
}

/*
 * OcrCharRow::Deskew: turns every quad by the row's tilt rounded to whole degrees (halves away
 * from zero), so that its top edge follows the row; nothing when the tilt cannot be computed.
 */
void OcrCharRow::Deskew()
{
    int32_t t = 0;
    if (TiltAngle(t) != 0)
        return;
    const int32_t magnitude = ((t < 0 ? -t : t) + 16) / 32;
    const int32_t a = t < 0 ? -magnitude : magnitude;
    Rotate(-a);
}

/*
 * OcrCharRow::RotateToLocalDirection: turns each quad by the direction of the centres around it
 * (an inner character: its two neighbours; the ends: the nearest three), in whole degrees
 * rounded; nothing for fewer than three characters.
 */
void OcrCharRow::RotateToLocalDirection()
{
    const int32_t n = count < kCapacity ? count : kCapacity;
    if (n < 3)
        return;
    Point c[kCapacity];
    for (int32_t i = 0; i < n; ++i)
        c[i] = QuadCentre(chars[i]);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t j = i == 0 ? 0 : (i - 1 < n - 3 ? i - 1 : n - 3);
        const Point v = c[j + 2] - c[j];
        int32_t a = (VectorAngle(v, Point{3200, 0}) + 16) / 32;
        if (v.y > 0)
            a = -a;
        RotateQuad(chars[i], a);
    }
}

/*
 * OcrCharRow::Reverse: reverses the order of the quads (the flags stay at their indices); with
 * turn set every quad's first-corner index also grows by 2, a half turn of its corner labels.
 */
void OcrCharRow::Reverse(uint8_t turn)
{
    const int32_t n = count < kCapacity ? count : kCapacity;
    for (int32_t i = 0; i < n / 2; ++i)
        SwapQuads(chars[i], chars[n - 1 - i]);
    if (turn == 0)
        return;
    for (int32_t i = 0; i < n; ++i)
        chars[i].start = AddWrap32(chars[i].start, 2);
}

/*
 * OcrCharRow::RecentreMisplaced: for each inner character in order, when the midpoint of its
 * neighbours' centres lies outside it, the character becomes referenceQuad centred on that
 * midpoint; a replaced quad's centre counts for the next test.
 */
void OcrCharRow::RecentreMisplaced()
{
    const int32_t n = count < kCapacity ? count : kCapacity;
    for (int32_t i = 1; i + 1 < n; ++i) {
        const Point a = QuadCentre(chars[i - 1]);
        const Point b = QuadCentre(chars[i + 1]);
        const Point m{static_cast<int32_t>((int64_t{a.x} + b.x) / 2), static_cast<int32_t>((int64_t{a.y} + b.y) / 2)};
        if (PointInQuad(chars[i], m))
            continue;
        chars[i] = MovedQuad(referenceQuad, m - QuadCentre(referenceQuad));
    }
}

/*
 * MeanQuadShape: the mean of (corner k - corner 0), k = 1..3, over the n quads (each in its own
 * corner labels), truncated toward zero; out has first corner 0 and corner 0 at the origin. The
 * zero quad for n < 1.
 */
void MeanQuadShape(const Quad* quads, int32_t n, Quad& out)
{
    out = Quad{};
    if (quads == nullptr || n < 1)
        return;
    for (int32_t k = 1; k < 4; ++k) {
        int64_t sx = 0;
        int64_t sy = 0;
        for (int32_t i = 0; i < n; ++i) {
            const Point d = QuadCorner(quads[i], k) - QuadCorner(quads[i], 0);
            sx += d.x;
            sy += d.y;
        }
        out.corner[k] = Point{static_cast<int32_t>(sx / n), static_cast<int32_t>(sy / n)};
    }
}

}  // namespace Velmora::Ocr
