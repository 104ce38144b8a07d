#include "decoders/OcrRowsReader.h"

#include <cstring>

#include "base/BoundedText.h"
#include "text/OcrFormatElement.h"

namespace Velmora::Ocr {

namespace {

struct PresetRow {
    const char* text;
    uint8_t gapAfter;
};

struct PresetGroup {
    const PresetRow* rows;
    int32_t count;
};

// Batch presets, top row first. Preset 6 holds the machine-readable zones: two lines of 44
// (0x50 is 'P'), three of 30 and two of 36 characters; position 21 of the second line is the
// sex field, a letter (or the filler) in every form.
constexpr PresetRow kP1a[] = {{"dd", 1}, {"dddddd", 0}};
constexpr PresetRow kP1b[] = {{"ddd", 1}, {"dddddd", 0}};
constexpr PresetRow kP2[] = {{"llldddd3C3C3C3C3Cdddd23", 1}, {"lllldddddd3C3C3C3Cdd23", 0}};
constexpr PresetRow kP3a[] = {{"llldddd", 1}, {"lldddd", 0}, {"ddddddddd", 0}, {"dddd2Edd2Edd", 0}};
constexpr PresetRow kP3b[] = {{"dddddddddd3C3C3C", 1}, {"ddddddddd", 0}, {"llll2Dlll2Ddd", 0}, {"lldddd", 0}};
constexpr PresetRow kP4[] = {{"dddd2Ddddd2Ddddd", 1}, {"dddd2Ddddd2Ddddd", 0},
                             {"dddd2Ddddd2Ddddd2Ddddd", 0}, {"dddd2Ddddd2Ddddd2Ddddd", 0}};
constexpr PresetRow kP5[] = {{"ddddddddddddddddddddddddddddddddddddddd", 1},
                             {"dddddddddddddddddddddddddddddddddddddddddddd", 0}};
constexpr PresetRow kP6a[] = {{"50lllllllllllllllllllllllllllllllllllllllllll", 1},
                              {"aaaaaaaaadllldddddddldddddddaaaaaaaaaaaaaadd", 0}};
constexpr PresetRow kP6b[] = {{"lllllaaaaaaaaadaaaaaaaaaaaaaaa", 1},
                              {"dddddddldddddddaaaaaaaaaaaaaad", 0},
                              {"llllllllllllllllllllllllllllll", 0}};
constexpr PresetRow kP6c[] = {{"llllllllllllllllllllllllllllllllllll", 1},
                              {"aaaaaaaaadllldddddddldddddddaaaaaaad", 0}};
constexpr PresetRow kP7[] = {{"4953424Ed2Dddddd2Dddd2Da", 1}, {"43dddd2050dddd45", 0}};

constexpr PresetGroup kPreset1[] = {{kP1a, 2}, {kP1b, 2}};
constexpr PresetGroup kPreset2[] = {{kP2, 2}};
constexpr PresetGroup kPreset3[] = {{kP3a, 4}, {kP3b, 4}};
constexpr PresetGroup kPreset4[] = {{kP4, 4}};
constexpr PresetGroup kPreset5[] = {{kP5, 2}};
constexpr PresetGroup kPreset6[] = {{kP6a, 2}, {kP6b, 3}, {kP6c, 2}};
constexpr PresetGroup kPreset7[] = {{kP7, 2}};

struct Preset {
    const PresetGroup* groups;
    int32_t count;
};

constexpr Preset kPresets[] = {{kPreset1, 2}, {kPreset2, 1}, {kPreset3, 2}, {kPreset4, 1},
                               {kPreset5, 1}, {kPreset6, 3}, {kPreset7, 1}};

Point Add(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point Sub(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point Scale(Point a, int32_t n) { return {a.x * n, a.y * n}; }

int32_t Clamp(int32_t v, int32_t low, int32_t high)
{
    return v < low ? low : (v > high ? high : v);
}

}  // namespace

/*
 * NextRowQuad: with P0..P3 the row's corners (top-left, top-right, bottom-right, bottom-left) and
 * the side vectors L = P0 - P3, R = P1 - P2 (halved, truncating, when halve is set), the quad
 * P0 + L, P1 + R, P2 - R, P3 - L; one-sided, only its top (upward) or only its bottom moves.
 * The result also carries the full L.
 */
OcrNextRowQuad NextRowQuad(const Quad& row, bool halve, bool oneSided, bool upward)
{
    const Point p0 = QuadCorner(row, 0), p1 = QuadCorner(row, 1), p2 = QuadCorner(row, 2),
                p3 = QuadCorner(row, 3);
    const Point l = Sub(p0, p3);
    const Point r = Sub(p1, p2);
    const Point lh = halve ? Point{l.x * 50 / 100, l.y * 50 / 100} : l;
    const Point rh = halve ? Point{r.x * 50 / 100, r.y * 50 / 100} : r;
    const bool top = !oneSided || upward;
    const bool bottom = !oneSided || !upward;
    OcrNextRowQuad out;
    out.quad = QuadFromPoints(top ? Add(p0, lh) : p0, top ? Add(p1, rh) : p1, bottom ? Sub(p2, rh) : p2,
                              bottom ? Sub(p3, lh) : p3);
    out.side = l;
    return out;
}

/*
 * MatchRow: matches a row found step rows from the first into the group. The first row found
 * names the anchor hypotheses (the rows whose format is its text); later rows count for each
 * hypothesis whose row at that step has their format. 0 when some row matched, 1 otherwise or
 * when the group is complete.
 */
int32_t MatchRow(OcrRowGroup& g, const char* text, int32_t step)
{
    std::memset(g.matched, 0, sizeof g.matched);
    if (g.found >= OcrRowGroup::kMaxRows || g.found >= g.rowCount || text == nullptr)
        return 1;
    const int32_t n = g.rowCount < OcrRowGroup::kMaxRows ? g.rowCount : OcrRowGroup::kMaxRows;
    uint8_t m[OcrRowGroup::kMaxRows] = {};
    for (int32_t i = 0; i < n; ++i)
        m[i] = std::strcmp(g.rowFormats[i], text) == 0 ? 1 : 0;
    if (g.found == 0)
        std::memcpy(g.anchorCandidates, m, sizeof m);
    bool any = false;
    for (int32_t i = 0; i < n; ++i) {
        if (!g.anchorCandidates[i])
            continue;
        const int32_t j = i + step;
        if (j >= 0 && j < n && m[j]) {
            g.matched[j] = 1;
            ++g.hits[i];
            any = true;
        }
    }
    if (!any)
        return 1;
    ++g.found;
    return 0;
}

/*
 * UpdateGroup: MatchRow, then the rows matched become the pending rows of the search direction
 * (both directions for the first row).
 */
void UpdateGroup(OcrRowGroup& g, const char* text, int32_t step)
{
    MatchRow(g, text, step);
    if (step >= 0)
        std::memcpy(g.pendingBelow, g.matched, sizeof g.matched);
    if (step <= 0)
        std::memcpy(g.pendingAbove, g.matched, sizeof g.matched);
}

/*
 * NextBelowCandidate: the row after the k-th pending-below row, with the gap after that row;
 * empty text and gap -1 without one.
 */
const OcrRowGroup::Candidate& NextBelowCandidate(OcrRowGroup& g, int32_t k)
{
    g.below = {};
    int32_t seen = 0;
    for (int32_t i = 0; i <= g.rowCount - 2 && i < OcrRowGroup::kMaxRows - 1; ++i) {
        if (!g.pendingBelow[i])
            continue;
        if (seen++ == k) {
            CopyTextZ(g.below.text, OcrRowGroup::kRowTextSize, g.rowFormats[i + 1]);
            g.below.gap = g.gapAfter[i];
            break;
        }
    }
    return g.below;
}

/*
 * NextAboveCandidate: the row before the k-th pending-above row, with the gap after it; empty
 * text and gap -1 without one.
 */
const OcrRowGroup::Candidate& NextAboveCandidate(OcrRowGroup& g, int32_t k)
{
    g.above = {};
    int32_t seen = 0;
    for (int32_t i = 1; i <= g.rowCount - 1 && i < OcrRowGroup::kMaxRows; ++i) {
        if (!g.pendingAbove[i])
            continue;
        if (seen++ == k) {
            CopyTextZ(g.above.text, OcrRowGroup::kRowTextSize, g.rowFormats[i - 1]);
            g.above.gap = g.gapAfter[i - 1];
            break;
        }
    }
    return g.above;
}

int32_t CountPendingBelow(const OcrRowGroup& g)
{
    int32_t n = 0;
    for (int32_t i = 0; i <= g.rowCount - 2 && i < OcrRowGroup::kMaxRows - 1; ++i)
        n += g.pendingBelow[i] ? 1 : 0;
    return n;
}

int32_t CountPendingAbove(const OcrRowGroup& g)
{
    int32_t n = 0;
    for (int32_t i = 1; i <= g.rowCount - 1 && i < OcrRowGroup::kMaxRows; ++i)
        n += g.pendingAbove[i] ? 1 : 0;
    return n;
}

OcrRowsReader::OcrRowsReader(const Menu::OcrGroupSet* groupSet) : formats(groupSet)
{
}

/*
 * ClearGroups: no group held.
 */
void OcrRowsReader::ClearGroups()
{
    for (OcrRowGroup& g : groups)
        g.Clear();
    groupCount = 0;
}

void OcrRowsReader::BeginLoad()
{
    formats.SetJudge(nullptr);
    ClearGroups();
    result.rowCount = 0;
}

/*
 * AddGroup: appends a group of up to 5 row formats with the empty lines after each; a text of
 * more than 150 characters is skipped. 1 when 4 groups are held already.
 */
int32_t OcrRowsReader::AddGroup(const char* const* texts, int32_t n, const uint8_t* gapsAfter)
{
    if (groupCount >= kMaxGroups)
        return 1;
    OcrRowGroup& g = groups[groupCount++];
    g.Clear();
    for (int32_t i = 0; i < n && g.rowCount < OcrRowGroup::kMaxRows; ++i) {
        if (texts[i] == nullptr ||
            CopyText(g.rowFormats[g.rowCount], OcrRowGroup::kRowTextSize, texts[i], TextLength(texts[i])) != 0)
            continue;
        g.gapAfter[g.rowCount] = gapsAfter != nullptr ? gapsAfter[i] : 0;
        ++g.rowCount;
    }
    return 0;
}

/*
 * LoadPreset: the groups of batch preset 1 to 7; preset 6 also installs the machine-readable
 * zones' character classes. 1 (and no group) for any other number.
 */
int32_t OcrRowsReader::LoadPreset(int32_t n)
{
    BeginLoad();
    if (n < 1 || n > 7)
        return 1;
    const Preset& p = kPresets[n - 1];
    for (int32_t k = 0; k < p.count; ++k) {
        const char* texts[OcrRowGroup::kMaxRows] = {};
        uint8_t gaps[OcrRowGroup::kMaxRows] = {};
        for (int32_t i = 0; i < p.groups[k].count; ++i) {
            texts[i] = p.groups[k].rows[i].text;
            gaps[i] = p.groups[k].rows[i].gapAfter;
        }
        AddGroup(texts, p.groups[k].count, gaps);
    }
    if (n == 6)
        formats.SetJudge(&mrzJudge);
    return 0;
}

/*
 * LoadRowsFormat: one group per group of the rows settings.
 */
int32_t OcrRowsReader::LoadRowsFormat(const OcrRowsFormat& rows)
{
    BeginLoad();
    for (int32_t k = 0; k < rows.groupCount && k < OcrRowsFormat::kMaxGroups; ++k) {
        const OcrRowGroup& src = rows.groups[k];
        const char* texts[OcrRowGroup::kMaxRows] = {};
        const int32_t n = src.rowCount < OcrRowGroup::kMaxRows ? src.rowCount : OcrRowGroup::kMaxRows;
        for (int32_t i = 0; i < n; ++i)
            texts[i] = src.rowFormats[i];
        AddGroup(texts, n, src.gapAfter);
    }
    return 0;
}

/*
 * LoadSingleFormat: one group of the single row, one empty line after it.
 */
int32_t OcrRowsReader::LoadSingleFormat(const char* text)
{
    BeginLoad();
    const uint8_t gap = 1;
    return AddGroup(&text, 1, &gap);
}

/*
 * BuildFormatSet: the formats of the first row: every row format of every group, in order (at
 * most 20).
 */
OcrFormatSet& OcrRowsReader::BuildFormatSet()
{
    StartSet();
    for (int32_t k = 0; k < groupCount; ++k)
        for (int32_t i = 0; i < groups[k].rowCount; ++i)
            formats.AddFormat(groups[k].rowFormats[i], TextLength(groups[k].rowFormats[i]));
    return formats;
}

/*
 * SetSixDigitFormat: the formats holding only "dddddd".
 */
OcrFormatSet& OcrRowsReader::SetSixDigitFormat()
{
    StartSet();
    formats.AddFormat("dddddd", 6);
    return formats;
}

/*
 * StartSet: the set emptied together with what it matched last: a font that reads without the
 * formats leaves the flags of an earlier reading, which would name formats of the new set.
 */
void OcrRowsReader::StartSet()
{
    formats.Clear();
    std::memset(formats.matchState.forward, 0, sizeof formats.matchState.forward);
    std::memset(formats.matchState.backward, 0, sizeof formats.matchState.backward);
}

void OcrRowsReader::AddGap(int32_t gap)
{
    for (int32_t i = 0; i < gapListCount; ++i)
        if (gapList[i] == gap)
            return;
    if (gapListCount < kMaxGaps)
        gapList[gapListCount++] = gap;
}

/*
 * BuildBelowFormats, BuildAboveFormats: the formats of every candidate for the next row below
 * (above), and the distinct gaps before them in the gap list.
 */
OcrFormatSet& OcrRowsReader::BuildBelowFormats()
{
    StartSet();
    gapListCount = 0;
    for (int32_t k = 0; k < groupCount; ++k) {
        const int32_t n = Ocr::CountPendingBelow(groups[k]);
        for (int32_t j = 0; j < n; ++j) {
            const OcrRowGroup::Candidate& c = NextBelowCandidate(groups[k], j);
            AddGap(c.gap);
            formats.AddFormat(c.text, TextLength(c.text));
        }
    }
    return formats;
}

OcrFormatSet& OcrRowsReader::BuildAboveFormats()
{
    StartSet();
    gapListCount = 0;
    for (int32_t k = 0; k < groupCount; ++k) {
        const int32_t n = Ocr::CountPendingAbove(groups[k]);
        for (int32_t j = 0; j < n; ++j) {
            const OcrRowGroup::Candidate& c = NextAboveCandidate(groups[k], j);
            AddGap(c.gap);
            formats.AddFormat(c.text, TextLength(c.text));
        }
    }
    return formats;
}

int32_t OcrRowsReader::CountPendingBelow() const
{
    int32_t n = 0;
    for (int32_t k = 0; k < groupCount; ++k)
        n += Ocr::CountPendingBelow(groups[k]);
    return n;
}

int32_t OcrRowsReader::CountPendingAbove() const
{
    int32_t n = 0;
    for (int32_t k = 0; k < groupCount; ++k)
        n += Ocr::CountPendingAbove(groups[k]);
    return n;
}

/*
 * AddFoundRow: records the decoder's row under the key step (the result keeps the rows in key
 * order) and matches its format into every group. 1, with the groups untouched, when the result
 * refuses the row (a tenth row, too long a text, a row read again).
 */
int32_t OcrRowsReader::AddFoundRow(const OcrDecoder& decoder, const char* formatText, int32_t step)
{
    if (result.AddRow(decoder, step) != 0)
        return 1;
    for (int32_t k = 0; k < groupCount; ++k)
        UpdateGroup(groups[k], formatText, step);
    return 0;
}

/*
 * BeginRows: the first row, read by the decoder with the format firstFormat, recorded at step 0;
 * the searches start from its corners.
 */
void OcrRowsReader::BeginRows(const OcrDecoder& decoder, const char* firstFormat)
{
    unfitRows = 0;
    AddFoundRow(decoder, firstFormat, 0);
    region = DecoderRowQuad(decoder);
}

/*
 * ReadRows: the rows below the first, then those above it. knownGap is the number of empty lines
 * between rows, or negative to try the gaps of the candidates; forward is the reading direction
 * of the first row, which every further row must share. Returns 0.
 */
int32_t OcrRowsReader::ReadRows(OcrDecoder& decoder, const FilteredImage& image, int32_t knownGap, bool forward)
{
    SearchBelow(decoder, image, knownGap, forward);
    SearchAbove(decoder, image, knownGap, forward);
    return 0;
}

int32_t OcrRowsReader::SearchBelow(OcrDecoder& decoder, const FilteredImage& image, int32_t knownGap, bool forward)
{
    return Search(decoder, image, knownGap, forward, true);
}

int32_t OcrRowsReader::SearchAbove(OcrDecoder& decoder, const FilteredImage& image, int32_t knownGap, bool forward)
{
    return Search(decoder, image, knownGap, forward, false);
}

int32_t OcrRowsReader::Search(OcrDecoder& decoder, const FilteredImage& image, int32_t knownGap, bool forward,
                              bool below)
{
    const Quad start = region;
    for (int32_t n = 1;; ++n) {
        if ((below ? CountPendingBelow() : CountPendingAbove()) <= 0)
            break;
        OcrFormatSet& set = below ? BuildBelowFormats() : BuildAboveFormats();
        if (ReadNextRow(decoder, image, below ? n : -n, knownGap, set, forward) != 0)
            break;
        region = DecoderRowQuad(decoder);
    }
    region = start;
    return 0;
}

int32_t OcrRowsReader::TryQuad(OcrDecoder& decoder, const FilteredImage& image, Quad quad, bool forward)
{
    if (!forward)
        quad.start += 2;  // the rows read backward stand upside down in the image
    const int32_t w = image.width > 0 ? image.width - 1 : 0;
    const int32_t h = image.height > 0 ? image.height - 1 : 0;
    const Point a = QuadCorner(quad, 0);
    const Point b = QuadCorner(quad, 2);
    const Point p{Clamp(a.x, 0, w), Clamp(a.y, 0, h)};
    const Point q{Clamp(b.x, 0, w), Clamp(b.y, 0, h)};
    if (RunDecoder(decoder, image, scan, p, q) != 0)
        return 1;
    return decoder.IsForward() == forward ? 0 : 1;
}

/*
 * ReadNextRow: one row step rows from the first (negative: above), searched with the formats set
 * in a quad beside the current row: with a known gap, three row heights tall and gap + 1 row
 * heights away; otherwise for each gap of the candidates, smallest first, a quad of two row
 * heights (the first grown toward the search only) gap + 1 row heights away. A row counts when
 * the decoder reads it in the direction of the first row and it fits one of the formats; it is
 * then recorded (AddFoundRow). 1 when no attempt reads a row; when an attempt read a row that
 * fit none of the formats, the unfit count goes up by one.
 */
int32_t OcrRowsReader::ReadNextRow(OcrDecoder& decoder, const FilteredImage& image, int32_t step,
                                   int32_t knownGap, OcrFormatSet& set, bool forward)
{
    decoder.SetFormatSet(&set);
    const bool upward = step < 0;
    const int32_t sign = upward ? 1 : -1;  // the side vector points up

    int32_t gaps[kMaxGaps];
    int32_t attempts = 0;
    if (knownGap >= 0) {
        gaps[attempts++] = knownGap;
    } else {
        for (int32_t i = 0; i < gapListCount; ++i)
            gaps[attempts++] = gapList[i];
        for (int32_t i = 1; i < attempts; ++i)  // ascending
            for (int32_t j = i; j > 0 && gaps[j - 1] > gaps[j]; --j) {
                const int32_t t = gaps[j];
                gaps[j] = gaps[j - 1];
                gaps[j - 1] = t;
            }
    }

    bool unfit = false;
    for (int32_t k = 0; k < attempts; ++k) {
        const int32_t g = gaps[k];
        if (g < 0)
            continue;
        const OcrNextRowQuad next = knownGap >= 0 ? NextRowQuad(region, false, false, upward)
                                                  : NextRowQuad(region, true, k == 0, upward);
        const Point shift = Scale(next.side, (g + 1) * sign);
        Quad quad = next.quad;
        for (Point& c : quad.corner)
            c = Add(c, shift);
        if (TryQuad(decoder, image, quad, forward) != 0)
            continue;
        const OcrFormatElement* format = MatchedRowFormat(set, decoder);
        if (format == nullptr) {
            unfit = unfit || !HoldsRowOf(decoder);
            continue;  // a row that fits none of the candidates is not one of them
        }
        return AddFoundRow(decoder, format->source, step);
    }
    if (unfit)
        ++unfitRows;
    return 1;
}

/*
 * HoldsRowOf: whether the decoder's row is one the result holds already (read again from a
 * search quad beside it): its centre lies in a held row or a held row's centre lies in it.
 */
bool OcrRowsReader::HoldsRowOf(const OcrDecoder& decoder) const
{
    const Quad quad = DecoderRowQuad(decoder);
    const Point centre = QuadCentre(quad);
    const int32_t n = result.rowCount < Menu::OcrRowsResult::kMaxRows ? result.rowCount : Menu::OcrRowsResult::kMaxRows;
    for (int32_t i = 0; i < n; ++i) {
        const Quad& held = result.rowQuads[i];
        if (PointInQuadByTriangles(held, centre) || PointInQuadByTriangles(quad, QuadCentre(held)))
            return true;
    }
    return false;
}

/*
 * MatchedRowFormat: the first format the row matched in the decoder's reading direction; when
 * the font matched none, the decoder's text matched against the set (gaps lenient).
 */
const OcrFormatElement* OcrRowsReader::MatchedRowFormat(OcrFormatSet& set, const OcrDecoder& decoder)
{
    const bool backward = !decoder.IsForward();
    if (set.CountMatched(backward) == 0) {
        const char* text = decoder.GetData();
        if (text == nullptr)
            return nullptr;
        set.MatchText(set.matchState, text, decoder.GetDataLength(), false, backward);
    }
    return set.CountMatched(backward) > 0 ? set.GetMatchedFormat(backward, 0) : nullptr;
}

/*
 * CompleteGroupRowCount: the row count n of the first group with an anchor hypothesis that all
 * n rows confirmed, when the result holds exactly n rows; 0 otherwise.
 */
int32_t OcrRowsReader::CompleteGroupRowCount() const
{
    for (int32_t k = 0; k < groupCount; ++k) {
        const OcrRowGroup& g = groups[k];
        const int32_t n = g.rowCount;
        if (n != result.rowCount)
            continue;
        for (int32_t i = 0; i < n && i < OcrRowGroup::kMaxRows; ++i)
            if (g.hits[i] == n)
                return n;
    }
    return 0;
}

}  // namespace Velmora::Ocr
