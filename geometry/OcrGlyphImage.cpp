#include "geometry/OcrGlyphImage.h"

#include <cstring>

namespace Velmora::Ocr {

namespace {

constexpr int32_t W = OcrGlyphImage::kWidth;
constexpr int32_t H = OcrGlyphImage::kHeight;
constexpr int32_t M = OcrGlyphImage::kMargin;

// Neighbours counter-clockwise from the right: right, upper right, above, upper left, left,
// lower left, below, lower right.
constexpr int32_t kNeighbourX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int32_t kNeighbourY[8] = {0, -1, -1, -1, 0, 1, 1, 1};

// Steps of the boundary walk, direction 0..7.
constexpr int32_t kWalkX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t kWalkY[8] = {1, 1, 0, -1, -1, -1, 0, 1};

// Pocket marks: background reachable from the seed, and other background.
constexpr uint8_t kReached = 10;
constexpr uint8_t kOther = 2;

constexpr int32_t At(int32_t x, int32_t y) { return y * W + x; }

// Number of positions i < n - 1 with c[i] == 0 and c[i + 1] != 0 (a closed sequence repeats its
// first value at the end).
int32_t Transitions(const uint8_t* c, int32_t n)
{
    int32_t t = 0;
    for (int32_t i = 0; i + 1 < n; ++i)
        if (c[i] == 0 && c[i + 1] != 0)
            ++t;
    return t;
}

// The eight neighbours of interior cell (x, y) of buffer as 0/1, closed by neighbour 0 again.
void ReadNeighbours(const uint8_t* buffer, int32_t x, int32_t y, uint8_t (&out)[9])
{
    for (int32_t i = 0; i < 8; ++i)
        out[i] = buffer[At(x + kNeighbourX[i], y + kNeighbourY[i])] != 0 ? 1 : 0;
    out[8] = out[0];
}

bool InsidePicture(int32_t x, int32_t y) { return x >= 0 && x < W && y >= 0 && y < H; }

}  // namespace

/*
 * OcrGlyphImage::Thin: thins pixels in place to a one-cell-wide skeleton and classifies its
 * cells. Passes run until one deletes nothing; each pass visits the interior row by row and
 * deletes an ink cell that has no ink neighbour, or 3..5 ink neighbours forming one run both in
 * the picture as the pass began and with this pass's deletions so far, provided that no already
 * visited neighbour (upper right, above, upper left, left) deleted in this pass would split the
 * run. Returns the result of FindFeaturePoints: 1 when a feature list overflowed, else 0.
 */
int32_t OcrGlyphImage::Thin()
{
    std::memcpy(work, pixels, sizeof(work));
    for (;;) {
        ++passCount;
        int32_t deleted = 0;
        for (int32_t y = M; y < M + kInnerHeight; ++y) {
            for (int32_t x = M; x < M + kInnerWidth; ++x) {
                const int32_t at = At(x, y);
                if (pixels[at] == 0)
                    continue;
                uint8_t n[9];
                uint8_t m[9];
                ReadNeighbours(pixels, x, y, n);
                ReadNeighbours(work, x, y, m);
                int32_t s = 0;
                for (int32_t i = 0; i < 8; ++i)
                    s += n[i];
                bool remove = s == 0;
                if (s >= 3 && s <= 5 && Transitions(n, 9) == 1 && Transitions(m, 9) == 1) {
                    remove = true;
                    for (int32_t i = 1; i <= 4 && remove; ++i) {
                        if (m[i] != 0)
                            continue;
                        uint8_t cut[9];
                        std::memcpy(cut, n, sizeof(cut));
                        cut[i] = 0;
                        cut[8] = cut[0];
                        remove = Transitions(cut, 9) == 1;
                    }
                }
                if (remove)
                    work[at] = 0;
                if (work[at] == 0)
                    ++deleted;
            }
        }
        std::memcpy(pixels, work, sizeof(pixels));
        if (deleted == 0)
            break;
    }
    return FindFeaturePoints(pixels);
}

/*
 * OcrGlyphImage::FindFeaturePoints: classifies each interior ink cell of a thinned buffer by the
 * number of runs in its 3 x 3 ring: one run an end point, three a branch point, four a crossing.
 * A cell with two runs that closes a 2 x 2 block with its left, lower-left and lower neighbours is
 * a crossing when its 4 x 4 ring shows four runs. A cell next to a point already listed is not
 * listed again. Returns 1 as soon as a list that already holds 5 points meets another cell of its
 * kind (the walk stops there), else 0.
 */
int32_t OcrGlyphImage::FindFeaturePoints(const uint8_t* buffer)
{
    if (buffer == nullptr)
        return 0;
    for (int32_t y = M; y < M + kInnerHeight; ++y) {
        for (int32_t x = M; x < M + kInnerWidth; ++x) {
            if (buffer[At(x, y)] == 0)
                continue;
            uint8_t r[9];
            ReadRing(r, 9, buffer, x - 1, y - 1, 3);
            const int32_t t = Transitions(r, 9);
            GlyphFeaturePoints* list = nullptr;
            if (t == 1) {
                list = &endPoints;
            } else if (t == 3) {
                list = &branchPoints;
            } else if (t == 4) {
                list = &crossPoints;
            } else if (t == 2 && r[1] != 0 && r[2] != 0 && r[3] != 0) {
                uint8_t big[13];
                ReadRing(big, 13, buffer, x - 1, y - 1, 4);
                if (Transitions(big, 13) == 4)
                    list = &crossPoints;
            }
            if (list != nullptr && AddFeaturePoint(*list, Point{x, y}) != 0)
                return 1;
        }
    }
    return 0;
}

/*
 * OcrGlyphImage::AddFeaturePoint: 1 when the list already holds 5 points (nothing added);
 * otherwise 0, the cell appended unless it is a listed point or one of their neighbours.
 */
int32_t OcrGlyphImage::AddFeaturePoint(GlyphFeaturePoints& list, Point cell)
{
    if (list.count >= GlyphFeaturePoints::kCapacity || list.count < 0)
        return 1;
    if (!IsNearListedPoint(list, cell))
        list.points[list.count++] = cell;
    return 0;
}

/*
 * OcrGlyphImage::IsNearListedPoint: true when a listed point p has
 * (p.x - x)^2 + (p.y - y)^2 < 4: the cell itself or one of its eight neighbours.
 */
bool OcrGlyphImage::IsNearListedPoint(const GlyphFeaturePoints& list, Point cell)
{
    const int32_t count = list.count < GlyphFeaturePoints::kCapacity ? list.count
                                                                      : GlyphFeaturePoints::kCapacity;
    for (int32_t i = 0; i < count; ++i) {
        const int64_t dx = int64_t{list.points[i].x} - cell.x;
        const int64_t dy = int64_t{list.points[i].y} - cell.y;
        // For whole cells dx^2 + dy^2 < 4 means |dx| <= 1 and |dy| <= 1; tested so, the squares
        // of cells far apart cannot overflow.
        if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1)
            return true;
    }
    return false;
}

/*
 * OcrGlyphImage::ReadRing: the border of the n x n square whose top-left cell is (x, y) of
 * buffer, as 4(n - 1) + 1 values: the left column downwards, the bottom row rightwards, the right
 * column upwards, the top row leftwards, then the first value again. Returns 0. When the square
 * does not lie inside the picture, n < 2, or out cannot take the values, writes capacity zeros
 * (when capacity > 0) and returns 1.
 */
int32_t OcrGlyphImage::ReadRing(uint8_t* out, int32_t capacity, const uint8_t* buffer, int32_t x,
                                int32_t y, int32_t n) const
{
    if (out == nullptr)
        return 1;
    const bool fits = buffer != nullptr && n >= 2 && n <= W && x >= 0 && y >= 0 &&
                      x + n - 1 < width && y + n - 1 < height && width <= W && height <= H &&
                      int64_t{4} * (n - 1) + 1 <= capacity;
    if (!fits) {
        if (capacity > 0)
            std::memset(out, 0, static_cast<size_t>(capacity));
        return 1;
    }
    int32_t k = 0;
    for (int32_t j = 0; j < n - 1; ++j)
        out[k++] = buffer[At(x, y + j)];
    for (int32_t i = 0; i < n - 1; ++i)
        out[k++] = buffer[At(x + i, y + n - 1)];
    for (int32_t j = n - 1; j > 0; --j)
        out[k++] = buffer[At(x + n - 1, y + j)];
    for (int32_t i = n - 1; i > 0; --i)
        out[k++] = buffer[At(x + i, y)];
    out[k] = out[0];
    return 0;
}

/*
 * OcrGlyphImage::MeasureStrokes: the O/Q tail test on the unthinned picture. Returns false (a Q)
 * when the inner gap of the rows narrows strongly towards the bottom, or when in the bottom rows
 * the diagonal running up-left from the rightmost ink (a tail running down to the right) is at
 * least Lmax + max(Lmax / 2, 2) long, Lmax being the longest diagonal up-right from the leftmost
 * ink; true otherwise.
 */
bool OcrGlyphImage::MeasureStrokes() const
{
    // Inner gaps: per row, the first background run that lies between two ink cells.
    int32_t gapA[H];
    int32_t gapB[H];
    int32_t k = 0;
    for (int32_t y = 0; y < H; ++y) {
        bool seenInk = false;
        int32_t a = -1;
        for (int32_t x = 0; x < W; ++x) {
            const bool ink = pixels[At(x, y)] != 0;
            if (!seenInk) {
                seenInk = ink;
            } else if (a < 0) {
                if (!ink)
                    a = x;
            } else if (ink) {
                gapA[k] = a;
                gapB[k] = x - 1;
                ++k;
                break;
            }
        }
    }

    // Narrowing from one recorded row to the next, summed up from index 6 on.
    int32_t d[H] = {};
    for (int32_t i = 0; i + 3 < k; ++i) {
        d[i] = (gapB[i] - gapA[i]) - (gapB[i + 1] - gapA[i + 1]);
        if (i >= 6)
            d[i] += d[i - 1];
    }
    const int32_t c = k > 9 ? k - 9 : 0;
    if (c >= H / 4) {
        int32_t sum = 0;
        for (int32_t i = 6; i <= 5 + c; ++i)
            sum += d[i];
        if (sum >= 16)
            return false;
    }

    // Diagonals of the bottom rows.
    int32_t lMax = 0;
    int32_t rMax = 0;
    for (int32_t y = 3 * H / 4 + 1; y <= H - 3; ++y) {
        int32_t x0 = -1;
        int32_t x1 = -1;
        for (int32_t x = 0; x < W; ++x) {
            if (pixels[At(x, y)] != 0) {
                if (x0 < 0)
                    x0 = x;
                x1 = x;
            }
        }
        if (x0 < 0)
            continue;
        int32_t l = 1;
        for (int32_t j = 1; x0 + j < W && y - j >= 0 && pixels[At(x0 + j, y - j)] != 0; ++j)
            ++l;
        int32_t r = 1;
        for (int32_t j = 1; x1 - j >= 0 && y - j >= 0 && pixels[At(x1 - j, y - j)] != 0; ++j)
            ++r;
        lMax = l > lMax ? l : lMax;
        rMax = r > rMax ? r : rMax;
    }
    const int32_t h = lMax / 2 > 2 ? lMax / 2 : 2;
    return lMax + h > rMax;
}

/*
 * OcrGlyphImage::CountBottomInk: out.n = n and, for each of the three lowest interior rows, the
 * ink cells of slice k = 0..n-1 (columns margin + 16k/n .. margin + 16(k+1)/n - 1) added to
 * counts[k]. An n outside 1..8 gives n = 0 and zero counts. Returns out.
 */
BottomInkCounts& OcrGlyphImage::CountBottomInk(BottomInkCounts& out, int32_t n) const
{
    out = BottomInkCounts{};
    if (n < 1 || n > 8)
        return out;
    out.n = n;
    for (int32_t y = M + kInnerHeight - 3; y < M + kInnerHeight; ++y) {
        for (int32_t s = 0; s < n; ++s) {
            for (int32_t x = M + kInnerWidth * s / n; x < M + kInnerWidth * (s + 1) / n; ++x)
                if (pixels[At(x, y)] != 0)
                    ++out.counts[s];
        }
    }
    return out;
}

/*
 * OcrGlyphImage::MarkBackgroundRun: marks with 10 the background run of interior row `row` (a
 * picture row) that contains `column`: from the column rightwards, then leftwards, stopping at
 * ink or at the interior's edge. Nothing is marked when the cell itself is ink or lies outside
 * the interior.
 */
void OcrGlyphImage::MarkBackgroundRun(uint8_t* marks, int32_t column, int32_t row) const
{
    if (marks == nullptr || row < M || row >= M + kInnerHeight || column < M ||
        column >= M + kInnerWidth || pixels[At(column, row)] != 0)
        return;
    for (int32_t x = column; x < M + kInnerWidth && pixels[At(x, row)] == 0; ++x)
        marks[x] = kReached;
    for (int32_t x = column - 1; x >= M && pixels[At(x, row)] == 0; --x)
        marks[x] = kReached;
}

/*
 * OcrGlyphImage::AnalyseShape: the widths, row by row, of the background pocket that holds the
 * centre column of interior row `row` (0..23). The seed run is out[0]; then the pocket is followed
 * downwards (mode 1 or 2) and upwards (mode 0 or 2), each row's reachable background counted,
 * until a row has none or capacity entries are written; after each direction the entries written
 * so far are reversed. Returns the number of entries: 0 when the centre cell is ink, when the seed
 * run touches either side of the interior, or for a row outside the interior or capacity < 1.
 */
int32_t OcrGlyphImage::AnalyseShape(int32_t mode, uint8_t* out, int32_t capacity, int32_t row) const
{
    if (out == nullptr || capacity < 1 || row < 0 || row >= kInnerHeight)
        return 0;
    uint8_t seed[W] = {};
    const int32_t seedRow = M + row;
    MarkBackgroundRun(seed, M + kInnerWidth / 2, seedRow);
    int32_t w = 0;
    for (int32_t x = 0; x < W; ++x)
        w += seed[x] == kReached ? 1 : 0;
    if (w == 0 || seed[M] == kReached || seed[M + kInnerWidth - 1] == kReached)
        return 0;
    out[0] = static_cast<uint8_t>(w);
    int32_t count = 1;

    const int32_t steps[2] = {1, -1};
    const bool runs[2] = {mode != 0, mode != 1};
    for (int32_t d = 0; d < 2; ++d) {
        if (!runs[d])
            continue;
        uint8_t previous[W];
        std::memcpy(previous, seed, sizeof(previous));
        for (int32_t y = seedRow + steps[d]; y >= M && y < M + kInnerHeight; y += steps[d]) {
            uint8_t current[W] = {};
            for (int32_t x = M; x < M + kInnerWidth; ++x)
                if (pixels[At(x, y)] == 0)
                    current[x] = previous[x] == kReached ? kReached : kOther;
            for (int32_t x = M + 1; x < M + kInnerWidth; ++x)
                if (current[x] == kOther && current[x - 1] == kReached)
                    current[x] = kReached;
            for (int32_t x = M + kInnerWidth - 2; x >= M; --x)
                if (current[x] == kOther && current[x + 1] == kReached)
                    current[x] = kReached;
            w = 0;
            for (int32_t x = M; x < M + kInnerWidth; ++x)
                w += current[x] == kReached ? 1 : 0;
            if (w == 0 || count >= capacity)
                break;
            out[count++] = static_cast<uint8_t>(w);
            std::memcpy(previous, current, sizeof(previous));
        }
        for (int32_t i = 0, j = count - 1; i < j; ++i, --j) {
            const uint8_t t = out[i];
            out[i] = out[j];
            out[j] = t;
        }
    }
    return count;
}

/*
 * OcrGlyphImage::Prepare: labels the pieces of ink of source (this picture's own size, w = 18,
 * h = 26) into work. A cell that starts a run (background to its left) opens a new label and is
 * traced from direction 7; a cell that ends a run (background to its right) takes the first label
 * found to its right in the row and is traced from direction 3; a second pass spreads each label
 * rightwards along its run. Sets labelCount and returns 0; returns 1 (work cleared, labelCount 0)
 * for another size or no source.
 */
int32_t OcrGlyphImage::Prepare(const uint8_t* source, int32_t w, int32_t h)
{
    std::memset(work, 0, sizeof(work));
    labelCount = 0;
    if (source == nullptr || w != W || h != H)
        return 1;
    int32_t counter = 0;
    for (int32_t y = 1; y <= h - 2; ++y) {
        for (int32_t x = 1; x <= w - 2; ++x) {
            if (source[At(x, y)] == 0 || work[At(x, y)] != 0)
                continue;
            if (source[At(x - 1, y)] == 0) {
                ++counter;
                TraceLabel(7, work, source, x, y, static_cast<uint8_t>(counter));
            } else if (source[At(x + 1, y)] == 0) {
                uint8_t label = 0;
                for (int32_t i = x + 1; i <= w - 2 && label == 0; ++i)
                    label = work[At(i, y)];
                TraceLabel(3, work, source, x, y, label);
            }
        }
    }
    for (int32_t y = 1; y <= h - 2; ++y)
        for (int32_t x = 1; x <= w - 1; ++x)
            if (source[At(x, y)] != 0 && work[At(x - 1, y)] != 0)
                work[At(x, y)] = work[At(x - 1, y)];
    labelCount = counter;
    return 0;
}

/*
 * OcrGlyphImage::TraceLabel: walks the boundary of a piece of ink of source from (x, y), writing
 * label into labels at every cell it moves onto. Looking one step in the current direction: onto
 * ink it moves and turns back by two (d + 6), onto background it turns on by one. The walk ends
 * when it moves onto the start cell (labelled too), after 8 misses in a row, or after as many
 * moves as the picture has cell-direction states: a walk that has not come back by then repeats
 * itself without end. Cells outside the picture are background.
 */
void OcrGlyphImage::TraceLabel(int32_t direction, uint8_t* labels, const uint8_t* source, int32_t x,
                               int32_t y, uint8_t label) const
{
    if (labels == nullptr || source == nullptr || !InsidePicture(x, y))
        return;
    int32_t d = direction & 7;
    int32_t cx = x;
    int32_t cy = y;
    int32_t misses = 0;
    for (int32_t moves = 0; moves < 8 * W * H && misses < 8;) {
        const int32_t nx = cx + kWalkX[d];
        const int32_t ny = cy + kWalkY[d];
        if (InsidePicture(nx, ny) && source[At(nx, ny)] != 0) {
            labels[At(nx, ny)] = label;
            cx = nx;
            cy = ny;
            d = (d + 6) & 7;
            misses = 0;
            ++moves;
            if (cx == x && cy == y)
                return;
        } else {
            d = (d + 1) & 7;
            ++misses;
        }
    }
}

}  // namespace Velmora::Ocr
