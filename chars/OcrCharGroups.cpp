#include "chars/OcrCharGroups.h"

#include <cstring>

#include "geometry/FixedPoint.h"

namespace Velmora::Ocr {

namespace {

// (dx^2 + dy^2) / 32 of a vector, the squares in 64 bits.
int64_t ScaledSquare(Point v)
{
    return AddWrap(MulWrap(v.x, v.x), MulWrap(v.y, v.y)) / 32;
}

}  // namespace

/*
 * OcrCharGroups::OcrCharGroups: no groups, group counts 1..26, zero quads, digits not enforced,
 * then Clear.
 */
OcrCharGroups::OcrCharGroups()
{
    Clear();
}

/*
 * OcrCharGroups::Clear: every group text empty, no quads, every group end 0.
 */
void OcrCharGroups::Clear()
{
    std::memset(texts, 0, sizeof(texts));
    quadCount = 0;
    std::memset(quadEnds, 0, sizeof(quadEnds));
}

/*
 * OcrCharGroups::GroupEnds: with k = layout.groupCount - 1, writes the last text position of each
 * of the first k groups to ends[0..k-1] (ends[0] = L(0) - 1, ends[i] = ends[i-1] + L(i)), L(i)
 * being the length of layout group i when forward and of group k - i otherwise (the groups taken
 * from the end). Returns k; returns 0 and writes nothing when limit < k or k > 25 (the layout
 * holds at most 26 groups), and -1 for a layout without groups. ends must hold k entries.
 */
int32_t OcrCharGroups::GroupEnds(int32_t* ends, int32_t limit, const OcrGroupLayout& layout,
                                 bool forward)
{
    if (layout.groupCount < 1)
        return -1;
    const int32_t k = layout.groupCount - 1;
    if (limit < k || k > kMaxGroups - 1)
        return 0;
    if (k > 0 && (ends == nullptr || layout.lengths == nullptr))
        return 0;
    for (int32_t i = 0; i < k; ++i) {
        const int32_t l = layout.lengths[forward ? i : k - i];
        ends[i] = i == 0 ? SubWrap32(l, 1) : AddWrap32(ends[i - 1], l);
    }
    return k;
}

/*
 * OcrCharGroups::Split: cuts text[0..length-1] into `groups` groups at the ends that the layout
 * gives (GroupEnds; the last group runs to the end of the text), copying each character and its
 * quad: the layout's quad p for text position p when forward, quad count - p - 1 otherwise. With
 * digitOnly set, a non-digit ends the last group (the rest of the text is ignored) and fails the
 * split anywhere else. Returns 0; returns 1 when the layout's group count lies outside
 * minGroups..maxGroups, `groups` lies outside 1..26, a group would pass 50 characters, the quads
 * would reach 100, a position lies outside the text or its quad outside the layout's quads, or a
 * group stays empty. A failed split leaves the groups partly filled.
 */
int32_t OcrCharGroups::Split(const char* text, int32_t length, bool forward,
                             const OcrGroupLayout& layout, int32_t groups)
{
    int32_t ends[kMaxGroups] = {};
    const int32_t limit = (maxGroups < kMaxGroups ? maxGroups : kMaxGroups) - 1;
    const int32_t k = GroupEnds(ends, limit, layout, forward);
    if (k < 0 || k + 1 < minGroups || k + 1 > maxGroups)
        return 1;
    if (groups < 1 || groups > kMaxGroups || text == nullptr || length < 0)
        return 1;
    const int32_t layoutQuads = layout.quads == nullptr ? 0
                                : layout.quadCount < kMaxQuads ? layout.quadCount
                                                               : kMaxQuads;
    groupCount = groups;
    Clear();
    ends[k] = length - 1;

    bool textEnded = false;
    for (int32_t g = 0; g < groups && !textEnded; ++g) {
        int32_t j = 0;
        const int32_t first = g == 0 ? 0 : AddWrap32(ends[g - 1], 1);
        for (int32_t p = first; p <= ends[g]; ++p) {
            if (p < 0 || p >= length)
                return 1;
            if (digitOnly != 0 && (text[p] < '0' || text[p] > '9')) {
                if (g == groups - 1 && p > 0) {
                    textEnded = true;
                    break;
                }
                return 1;
            }
            const int32_t q = forward ? p : layout.quadCount - p - 1;
            if (q < 0 || q >= layoutQuads)
                return 1;
            if (j > kTextCapacity - 1 || quadCount >= kMaxQuads)
                return 1;
            texts[g][j++] = text[p];
            quads[quadCount++] = layout.quads[q];
            quadEnds[g] = static_cast<uint8_t>(quadCount);
        }
        if (j > kTextCapacity - 1)
            return 1;
        texts[g][j] = '\0';
        if (quadCount >= kMaxQuads)
            return 1;
        quads[quadCount] = Quad{};
    }
    for (int32_t g = 0; g < groups; ++g)
        if (texts[g][0] == '\0')
            return 1;
    return 0;
}

/*
 * OcrCharGroups::TextLength: the length of group g's text; 0 for g outside 0..25.
 */
int32_t OcrCharGroups::TextLength(int32_t g) const
{
    if (g < 0 || g >= kMaxGroups)
        return 0;
    const void* end = std::memchr(texts[g], '\0', kTextCapacity);
    return end == nullptr ? kTextCapacity
                          : static_cast<int32_t>(static_cast<const char*>(end) - texts[g]);
}

/*
 * OcrCharGroups::HasWideGap: true when two adjacent characters of group g lie more than three
 * character heights apart: (dx^2 + dy^2) / 32 of the vector between their centres exceeds
 * 9 * ((hx^2 + hy^2) / 32) of the first one's left side (corner 0 to corner 3). False for g
 * outside 0..25.
 */
bool OcrCharGroups::HasWideGap(int32_t g) const
{
    if (g < 0 || g >= kMaxGroups)
        return false;
    const int32_t first = g == 0 ? 0 : quadEnds[g - 1];
    const int32_t end = quadEnds[g] < kMaxQuads ? quadEnds[g] : kMaxQuads;
    for (int32_t i = first; i + 1 < end; ++i) {
        const Point step = QuadCentre(quads[i + 1]) - QuadCentre(quads[i]);
        const Point side = QuadCorner(quads[i], 3) - QuadCorner(quads[i], 0);
        if (ScaledSquare(step) > 9 * ScaledSquare(side))
            return true;
    }
    return false;
}

/*
 * OcrCharGroups::GapVector: out = MaxNorm of the vector from the centre of group g's last quad to
 * the centre of group g + 1's first quad (1/32 pixel). out = 0 when either group has no quad.
 * Returns out.
 */
int32_t& OcrCharGroups::GapVector(int32_t g, int32_t& out) const
{
    out = 0;
    if (g < 0 || g + 1 >= kMaxGroups)
        return out;
    const int32_t last = quadEnds[g] - 1;
    const int32_t next = quadEnds[g];
    const int32_t firstOfG = g == 0 ? 0 : quadEnds[g - 1];
    if (last < firstOfG || next >= quadEnds[g + 1] || next >= kMaxQuads)
        return out;
    out = MaxNorm(QuadCentre(quads[next]) - QuadCentre(quads[last]));
    return out;
}

}  // namespace Velmora::Ocr
