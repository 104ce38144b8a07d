#include "recognition/OcrMatrixPattern.h"

#include <cstring>

#include "geometry/BilinearSample.h"
#include "geometry/FilteredImage.h"
#include "geometry/GeometryWork.h"
#include "geometry/LinearStepper.h"

namespace Velmora::Ocr {

namespace {

uint8_t ReverseBits(uint8_t v)
{
    uint8_t r = 0;
    for (int32_t k = 0; k < 8; ++k)
        if ((v >> k) & 1)
            r = static_cast<uint8_t>(r | (0x80u >> k));
    return r;
}

// ((m - 1) a + i (b - a)) / (m - 1) per coordinate: position i of m along a -> b.
Point Interpolate(Point a, Point b, int32_t i, int32_t m)
{
    const int64_t d = int64_t{m} - 1;
    auto coord = [&](int32_t from, int32_t to) {
        return static_cast<int32_t>((d * from + int64_t{i} * (int64_t{to} - from)) / d);
    };
    return {coord(a.x, b.x), coord(a.y, b.y)};
}

// Reads grey values and thresholds the way the glyph samples: bilinear for sampler parameters
// up to 1, else the nearest pixel through the image's element.
struct InkReader {
    const OcrThresholdGrid& grid;
    const FilteredImage& image;
    int32_t sampler;
    bool inverted;
    bool single;         // one cell: one threshold for the whole test
    int32_t oneThreshold;

    InkReader(const OcrThresholdGrid& g, int32_t p, uint8_t inv)
        : grid(g), image(CurrentImage()), sampler(p), inverted(inv != 0), single(g.cellsX == 1 && g.cellsY == 1),
          oneThreshold(g.threshold[0][0]), cursor(g), pixels(image.pixels), stride(image.stride)
    {
    }

    // Neighbouring samples mostly share a threshold cell.
    mutable OcrThresholdCursor cursor;
    // The image's pixels held apart, so that writes of glyph cells do not make them be read again.
    const uint8_t* pixels;
    int32_t stride;

    // Set by Within: every point read lies where the bilinear read needs no bounds test.
    bool inside = false;

    // Whether every point between the quad's corners (any interpolation of them truncated toward
    // zero) reads plain pixels bilinearly with its four pixels inside the image.
    bool Within(const Quad& q)
    {
        const SmallKernel& k = image.kernel;
        inside = sampler <= 1 && (k.shape == 0 || k.count <= 1);
        for (int32_t c = 0; c < 4 && inside; ++c) {
            const Point p = q.corner[c];
            inside = p.x >= 0 && p.y >= 0 && int64_t{p.x} < int64_t{32} * (int64_t{image.width} - 1) &&
                     int64_t{p.y} < int64_t{32} * (int64_t{image.height} - 1);
        }
        return inside;
    }

    int32_t Grey(Point p) const
    {
        if (inside)
            return BilinearInside(pixels, stride, p.x, p.y);
        if (sampler <= 1)
            return SampleBilinear(image, p);
        return FilteredImage::GetPixel(image, (p.x + 16) / 32, (p.y + 16) / 32);
    }

    int32_t Threshold(Point p) const
    {
        return single ? oneThreshold : cursor.At(Point{p.x / 32, p.y / 32});
    }

    bool Ink(Point p) const
    {
        const bool dark = Grey(p) < Threshold(p);
        return inverted ? !dark : dark;
    }

    // Calls body(ink) with an ink test equal to Ink, made for the case at hand: with every point
    // inside, the bilinear read needs no tests, and one cell needs no threshold lookup.
    template <class Body>
    decltype(auto) WithInk(Body&& body) const
    {
        if (inside && single)
            return body([this](Point p) { return (BilinearInside(pixels, stride, p.x, p.y) < oneThreshold) != inverted; });
        if (inside)
            return body([this](Point p) {
                const Point pixel{static_cast<int32_t>(static_cast<uint32_t>(p.x) / 32u),
                                  static_cast<int32_t>(static_cast<uint32_t>(p.y) / 32u)};
                return (BilinearInside(pixels, stride, p.x, p.y) < cursor.At(pixel)) != inverted;
            });
        return body([this](Point p) { return Ink(p); });
    }

    // A run of ink long enough along a -> b (n samples): the k-th sample counts step times.
    bool RunTest(Point a, Point b, int32_t n, int32_t minRun) const
    {
        if (n < 1)
            return false;
        const int64_t step = sampler / 2 + 1;
        int64_t run = 0;
        // Sample k of n strictly between a and b, (a (n + 1) + (b - a) k) / (n + 1), for k = 1, 2, ...
        LinearStepper x(a.x, b.x, 1, 1, int64_t{n} + 1);
        LinearStepper y(a.y, b.y, 1, 1, int64_t{n} + 1);
        return WithInk([&](auto&& ink) {
            for (int64_t counter = 1; counter <= n; counter += step, x.Next(), y.Next()) {
                run = ink(Point{x.Value(), y.Value()}) ? run + 1 : 0;
                if (step * run >= minRun)
                    return true;
            }
            return false;
        });
    }

    // The mean grey along a -> b against the mean threshold.
    bool AverageTest(Point a, Point b, int32_t n) const
    {
        int64_t grey = 0;
        int64_t limit = 0;
        if (n < 1)
            return inverted;
        LinearStepper x(a.x, b.x, 1, 1, int64_t{n} + 1);
        LinearStepper y(a.y, b.y, 1, 1, int64_t{n} + 1);
        for (int32_t k = 1; k <= n; ++k, x.Next(), y.Next()) {
            const Point p{x.Value(), y.Value()};
            grey += Grey(p);
            limit += Threshold(p);
        }
        return inverted ? !(grey < limit) : grey < limit;
    }
};

// The first and the last of n lines (0 .. n - 1) that hold ink, each line's ends written by
// ends(k, e): from the front until a line holds ink, then from the back down to that line. The
// back pass needs no test of the line the front pass found, nor of any line when none held ink
// (it would then stop at line 0): each test answers the same again.
template <class Ends, class Test>
void FitLines(int32_t n, Ends&& ends, Test&& holdsInk, Point (&front)[2], Point (&back)[2])
{
    int32_t first = n;
    for (int32_t k = 0; k < n; ++k) {
        ends(k, front);
        if (holdsInk(front)) {
            first = k;
            break;
        }
    }
    if (first == n) {
        ends(0, back);
        return;
    }
    for (int32_t k = n - 1;; --k) {
        ends(k, back);
        if (k == first || holdsInk(back))
            return;
    }
}

// Rows of the quad from the top and from the bottom until one holds ink; the quad between them.
Quad FitRows(const Quad& q, int32_t rows, int32_t samples, InkReader& reader, int32_t minRun, bool average)
{
    reader.Within(q);
    const Point c0 = QuadCorner(q, 0), c1 = QuadCorner(q, 1);
    const Point c2 = QuadCorner(q, 2), c3 = QuadCorner(q, 3);
    Point top[2], bottom[2];
    FitLines(
        rows,
        [&](int32_t r, Point(&e)[2]) {
            e[0] = Interpolate(c0, c3, r, rows);
            e[1] = Interpolate(c1, c2, r, rows);
        },
        [&](const Point(&e)[2]) {
            return average ? reader.AverageTest(e[0], e[1], samples) : reader.RunTest(e[0], e[1], samples, minRun);
        },
        top, bottom);
    return QuadFromPoints(top[0], top[1], bottom[1], bottom[0]);
}

// Columns of the quad from the left and from the right until one holds a run of ink.
Quad FitColumns(const Quad& q, int32_t columns, int32_t samples, InkReader& reader, int32_t minRun)
{
    reader.Within(q);
    const Point c0 = QuadCorner(q, 0), c1 = QuadCorner(q, 1);
    const Point c2 = QuadCorner(q, 2), c3 = QuadCorner(q, 3);
    Point left[2], right[2];
    FitLines(
        columns,
        [&](int32_t c, Point(&e)[2]) {
            e[0] = Interpolate(c0, c1, c, columns);
            e[1] = Interpolate(c3, c2, c, columns);
        },
        [&](const Point(&e)[2]) { return reader.RunTest(e[0], e[1], samples, minRun); }, left, right);
    return QuadFromPoints(left[0], right[0], right[1], left[1]);
}

int32_t PositiveArea(const Quad& q)
{
    int32_t area = 0;
    return QuadArea(q, area) == 0 && area > 0 ? 0 : 1;
}

// Bits set in x, by halving sums (no popcount instruction is assumed on either build).
inline uint64_t PopCount64(uint64_t x)
{
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return (x * 0x0101010101010101ull) >> 56;
}

// Set bits of bytes [from, to) of a and b that differ.
int64_t DifferingBits(const uint8_t* a, const uint8_t* b, int32_t from, int32_t to)
{
    int64_t n = 0;
    int32_t i = from;
    for (; i + 8 <= to; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        n += static_cast<int64_t>(PopCount64(x ^ y));
    }
    for (; i < to; ++i)
        n += kPopCount[a[i] ^ b[i]];
    return n;
}

// Set bits of a ^ b over nWords 8-byte words, and of those the bits under the byte mask `doubled`
// (the same mask for every word, or all of the first `doubledWords` words when wholeWords is
// set). The byte counts of many words are summed lane by lane before they are added up.
struct WeightedBits {
    int64_t all = 0;
    int64_t doubled = 0;
};

WeightedBits CountDiffering(const uint8_t* a, const uint8_t* b, int32_t nWords, uint64_t doubledMask,
                            int32_t doubledWords)
{
    constexpr uint64_t k55 = 0x5555555555555555ull, k33 = 0x3333333333333333ull;
    constexpr uint64_t k0F = 0x0F0F0F0F0F0F0F0Full, k00FF = 0x00FF00FF00FF00FFull;
    WeightedBits out;
    int32_t w = 0;
    while (w < nWords) {
        // Each lane holds at most 8 per word: 31 words stay below 256.
        const int32_t stop = nWords - w > 31 ? w + 31 : nWords;
        uint64_t laneAll = 0, laneDoubled = 0;
        for (; w < stop; ++w) {
            uint64_t x, y;
            std::memcpy(&x, a + 8 * w, 8);
            std::memcpy(&y, b + 8 * w, 8);
            x ^= y;
            x = x - ((x >> 1) & k55);
            x = (x & k33) + ((x >> 2) & k33);
            x = (x + (x >> 4)) & k0F;
            laneAll += x;
            laneDoubled += x & (w < doubledWords ? ~0ull : doubledMask);
        }
        auto total = [](uint64_t lanes) {
            const uint64_t pairs = (lanes & k00FF) + ((lanes >> 8) & k00FF);
            return static_cast<int64_t>((pairs * 0x0001000100010001ull) >> 48);
        };
        out.all += total(laneAll);
        out.doubled += total(laneDoubled);
    }
    return out;
}

// The byte mask of a word whose bytes 0, 1, 4 and 5 count twice (rows of 4 bytes, left halves).
uint64_t LeftHalvesOfFourByteRows()
{
    const uint8_t bytes[8] = {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};
    uint64_t m;
    std::memcpy(&m, bytes, 8);
    return m;
}

bool IsNumberSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int32_t HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

const uint8_t kPopCount[256] = {
#define VMR_B2(n) n, n + 1, n + 1, n + 2
#define VMR_B4(n) VMR_B2(n), VMR_B2(n + 1), VMR_B2(n + 1), VMR_B2(n + 2)
#define VMR_B6(n) VMR_B4(n), VMR_B4(n + 1), VMR_B4(n + 1), VMR_B4(n + 2)
    VMR_B6(0), VMR_B6(1), VMR_B6(1), VMR_B6(2)
#undef VMR_B6
#undef VMR_B4
#undef VMR_B2
};

/*
 * OcrMatrixPattern: length 1, not inverted, 32 x 48 cells of value 1, density 0, no quad, fit
 * parameter 3, arm limit 500. The popcount table is constant data, ready before any glyph.
 */
OcrMatrixPattern::OcrMatrixPattern()
{
    text[0] = '\0';
    text[1] = '\0';
    text[2] = '\0';
}

/*
 * HasSampleableSize: width and height of at least 2 and at most 1536 cells in all (the fits
 * divide by width - 1 and height - 1; the cell arrays hold 1536 cells).
 */
bool OcrMatrixPattern::HasSampleableSize() const
{
    return width >= 2 && height >= 2 && CellCount() <= kMaxCells;
}

/*
 * SetCell: cell i becomes 1 when bit is non-zero, else 0. i must lie below 1536.
 */
void OcrMatrixPattern::SetCell(int32_t i, int32_t bit)
{
    const uint8_t mask = static_cast<uint8_t>(1u << (i & 7));
    if (bit != 0)
        cells[i >> 3] = static_cast<uint8_t>(cells[i >> 3] | mask);
    else
        cells[i >> 3] = static_cast<uint8_t>(cells[i >> 3] & ~mask);
}

/*
 * FitQuad: shrinks the source quad (1/32 pixel) to the ink it holds: rows from the top and the
 * bottom until one has a run of at least fitParameter ink samples, then columns of that quad
 * from the left and the right likewise. The glyph's quad becomes the result. Returns 0; 1 when
 * the result has no positive area or the glyph's size cannot be sampled.
 */
int32_t OcrMatrixPattern::FitQuad(const Quad& source, const OcrThresholdGrid& grid, int32_t sampler)
{
    if (!HasSampleableSize())
        return 1;
    InkReader reader(grid, sampler, inverted);
    const Quad rows = FitRows(source, height, width, reader, fitParameter, false);
    quad = FitColumns(rows, width, height, reader, fitParameter);
    return PositiveArea(quad);
}

/*
 * FitQuadReversed: as FitQuad with the order turned: columns on the source quad first, then
 * rows of the column-fitted quad, each row holding ink when its mean grey lies on the ink side
 * of its mean threshold. Same result rule as FitQuad.
 */
int32_t OcrMatrixPattern::FitQuadReversed(const Quad& source, const OcrThresholdGrid& grid,
                                          int32_t sampler)
{
    if (!HasSampleableSize())
        return 1;
    InkReader reader(grid, sampler, inverted);
    const Quad columns = FitColumns(source, width, height, reader, fitParameter);
    quad = FitRows(columns, height, width, reader, fitParameter, true);
    return PositiveArea(quad);
}

/*
 * Sample: FitQuad, then the side lengths of the fitted quad, every cell (value on ink, else 0)
 * from the grid of width x height points spanning the fitted quad, and the turned cells.
 * Returns 0; 1 when the fit fails (the cells keep their content).
 */
int32_t OcrMatrixPattern::Sample(const Quad& source, const OcrThresholdGrid& grid, int32_t sampler)
{
    if (FitQuad(source, grid, sampler) != 0)
        return 1;
    const Point c0 = QuadCorner(quad, 0), c1 = QuadCorner(quad, 1);
    const Point c2 = QuadCorner(quad, 2), c3 = QuadCorner(quad, 3);
    sideHeight = VectorLength(c3 - c0);
    sideWidth = VectorLength(c1 - c0);
    InkReader reader(grid, sampler, inverted);
    reader.Within(quad);
    const int32_t w = width;
    const int32_t h = height;
    // Cells are gathered eight at a time into their byte (cell i is bit i % 8 of byte i / 8);
    // bits past the last cell keep their content.
    const uint32_t one = value != 0 ? 1u : 0u;
    uint32_t byte = 0;
    int32_t i = 0;
    reader.WithInk([&](auto&& ink) {
        for (int32_t r = 0; r < h; ++r) {
            const Point left = Interpolate(c0, c3, r, h);
            const Point right = Interpolate(c1, c2, r, h);
            // Interpolate (left, right, c, w) for c = 0 .. w - 1.
            LinearStepper x(left.x, right.x, 0, 1, int64_t{w} - 1);
            LinearStepper y(left.y, right.y, 0, 1, int64_t{w} - 1);
            for (int32_t c = 0; c < w; ++c, ++i, x.Next(), y.Next()) {
                if (ink(Point{x.Value(), y.Value()}))
                    byte |= one << (i & 7);
                if ((i & 7) == 7) {
                    cells[i >> 3] = static_cast<uint8_t>(byte);
                    byte = 0;
                }
            }
        }
    });
    if ((i & 7) != 0) {
        const uint32_t kept = 0xFFu << (i & 7);
        cells[i >> 3] = static_cast<uint8_t>((cells[i >> 3] & kept) | byte);
    }
    const int32_t n = CellCount() / 8;
    for (int32_t b = 0; b < n; ++b)
        turnedCells[n - 1 - b] = ReverseBits(cells[b]);
    return 0;
}

/*
 * IsVetoedBy: the comparisons a one-byte reference forbids: "7" with an input taller than its
 * width times armLimit / 100; "I" of density above 95 with an input less than 5 times as tall
 * as wide; "l" with an input less than 1.7 times as tall as wide.
 */
bool OcrMatrixPattern::IsVetoedBy(const OcrMatrixPattern& reference) const
{
    if (reference.length != 1)
        return false;
    switch (reference.text[0]) {
    case '7':
        return int64_t{armLimit} * sideWidth < int64_t{100} * sideHeight;
    case 'I':
        return reference.density > 95 && int64_t{sideHeight} < int64_t{5} * sideWidth;
    case 'l':
        return int64_t{100} * sideHeight < int64_t{170} * sideWidth;
    default:
        return false;
    }
}

/*
 * Similarity: 0.0 when the reference vetoes the comparison; else the weighted share of agreeing
 * cells over the input's width x height / 8 bytes (the turned cells when turned is set): the top
 * half weighs 2 against a one-byte "1" or "7", the left half of every row against "3", "4" or
 * "8". The result is (sum of weight x agreeing bits) / (8 x sum of weights), 0.0 without weight.
 */
double OcrMatrixPattern::Similarity(const OcrMatrixPattern& reference, uint8_t turned) const
{
    if (IsVetoedBy(reference))
        return 0.0;
    int32_t n = CellCount() / 8;
    n = n > kCellBytes ? kCellBytes : n;
    const uint8_t* g = turned != 0 ? turnedCells : cells;
    const uint8_t* f = reference.cells;
    const char c = reference.length == 1 ? reference.text[0] : '\0';
    int64_t weights = 0;
    int64_t differing = 0;  // weighted
    const bool halves = c == '1' || c == '7';
    const bool leftHalves = (c == '3' || c == '4' || c == '8') && width / 8 >= 2;
    // Whole words: the top half in whole words, or rows of 4 bytes; the same sums word by word.
    if (n % 8 == 0 && (halves ? (n / 2) % 8 == 0 : !leftHalves || width / 8 == 4)) {
        const int32_t words = n / 8;
        const WeightedBits bits = halves ? CountDiffering(g, f, words, 0, words / 2)
                                  : leftHalves ? CountDiffering(g, f, words, LeftHalvesOfFourByteRows(), 0)
                                               : CountDiffering(g, f, words, 0, 0);
        differing = bits.all + bits.doubled;
        weights = halves ? int64_t{2} * (n / 2) + (n - n / 2) : leftHalves ? int64_t{3} * (n / 2) : n;
    } else if (halves) {
        const int32_t half = n / 2;
        weights = int64_t{2} * half + (n - half);
        differing = 2 * DifferingBits(g, f, 0, half) + DifferingBits(g, f, half, n);
    } else if ((c == '3' || c == '4' || c == '8') && width / 8 >= 2) {
        const int32_t q = width / 8;
        for (int32_t b0 = 0; b0 < n; b0 += q) {
            const int32_t mid = b0 + q / 2 < n ? b0 + q / 2 : n;
            const int32_t end = b0 + q < n ? b0 + q : n;
            weights += int64_t{2} * (mid - b0) + (end - mid);
            differing += 2 * DifferingBits(g, f, b0, mid) + DifferingBits(g, f, mid, end);
        }
    } else {
        weights = n;
        differing = DifferingBits(g, f, 0, n);
    }
    if (weights == 0)
        return 0.0;
    return static_cast<double>(8 * weights - differing) / static_cast<double>(8 * weights);
}

/*
 * Density: (ink cells x 100) / (width x height); 0 for a glyph without cells.
 */
int32_t OcrMatrixPattern::Density() const
{
    int32_t total = CellCount();
    total = total > kMaxCells ? kMaxCells : total;
    if (total < 1)
        return 0;
    int64_t ink = 0;
    const int32_t whole = total / 8;
    for (int32_t b = 0; b < whole; ++b)
        ink += kPopCount[cells[b]];
    for (int32_t i = whole * 8; i < total; ++i)
        ink += CellAt(i);
    return static_cast<int32_t>(ink * 100 / total);
}

/*
 * ParseCellsDecimal: fills cells 0, 1, ... from a comma-separated text of one-digit values (a
 * value is one digit after optional white space; anything else reads as 0), stopping at the end
 * of the text. Returns 0; 1, with the cells up to width x height written, when the text holds
 * more values than the glyph has cells.
 */
int32_t OcrMatrixPattern::ParseCellsDecimal(const char* cellText, int32_t textLength)
{
    if (cellText == nullptr)
        return 0;
    int32_t limit = CellCount();
    limit = limit > kMaxCells ? kMaxCells : limit;
    int32_t pos = 0;
    for (int32_t cell = 0; pos < textLength; ++cell) {
        int32_t p = pos;
        while (p < textLength && IsNumberSpace(cellText[p]))
            ++p;
        if (p >= textLength)
            break;
        if (cell >= limit)
            return 1;
        SetCell(cell, cellText[p] >= '0' && cellText[p] <= '9' ? cellText[p] - '0' : 0);
        const void* comma = std::memchr(cellText + pos, ',', static_cast<size_t>(textLength - pos));
        pos = comma != nullptr ? static_cast<int32_t>(static_cast<const char*>(comma) - cellText) + 1
                               : textLength;
    }
    return 0;
}

/*
 * ParseCellsHex: fills 8 cells per value from a text of two-digit hex values, the most
 * significant bit first; values follow each other every 2 characters (comma 0) or after each
 * ',' (comma 1). A value without a hex digit reads as 0. Returns 0; 1, writing nothing past the
 * glyph's cells (rounded up to whole bytes), when the text holds more values than that.
 */
int32_t OcrMatrixPattern::ParseCellsHex(const char* cellText, int32_t textLength, uint8_t comma)
{
    if (cellText == nullptr)
        return 0;
    int32_t limit = CellCount();
    limit = limit > kMaxCells ? kMaxCells : limit;
    int32_t pos = 0;
    for (int32_t byte = 0; pos < textLength; ++byte) {
        int32_t p = pos;
        while (p < textLength && IsNumberSpace(cellText[p]))
            ++p;
        if (p >= textLength)
            break;
        if (byte * 8 >= limit)
            return 1;
        int32_t v = 0;
        for (int32_t k = 0; k < 2 && p < textLength && HexDigit(cellText[p]) >= 0; ++k, ++p)
            v = v * 16 + HexDigit(cellText[p]);
        cells[byte] = ReverseBits(static_cast<uint8_t>(v));
        if (comma == 0) {
            pos += 2;
        } else {
            const void* c = std::memchr(cellText + pos, ',', static_cast<size_t>(textLength - pos));
            pos = c != nullptr ? static_cast<int32_t>(static_cast<const char*>(c) - cellText) + 1
                               : textLength;
        }
    }
    return 0;
}

}  // namespace Velmora::Ocr
