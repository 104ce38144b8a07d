#include "recognition/OcrMatrixPatternSet.h"

#include <cstring>

#include "base/BoundedText.h"
#include "base/TextFile.h"
#include "base/XmlDocument.h"
#include "chars/ScoreSort.h"
#include "chars/ShortEntryList.h"
#include "geometry/OcrPatch.h"
#include "recognition/LookAlikeRules.h"
#include "recognition/OcrMask.h"
#include "recognition/OcrScore.h"
#include "text/OcrFormatElement.h"

namespace Velmora::Ocr {

namespace {

// The decimal value of an element's whole text (digits only, else 0).
uint64_t ElementNumber(const XmlNode* node)
{
    return ParseDecimal(node->value(), static_cast<int32_t>(node->value_size()));
}

}  // namespace

/*
 * MatrixSamplingGrid::Configure: the grid settings of glyph sampling in modes other than 3: the
 * threshold method of the mode (0 for mode 0, 2 for mode 2, else 1), one requested cell each
 * way, the region enlarged by the factors 64 and 32, and 8 samples per cell side.
 */
void MatrixSamplingGrid::Configure(OcrThresholdGrid& grid, int32_t mode)
{
    grid.method = MethodForMode(mode);
    grid.requestedCellsX = 1;
    grid.requestedCellsY = 1;
    grid.enlarge = true;
    grid.enlargeFactorA = kEnlargeA;
    grid.enlargeFactorB = kEnlargeB;
    SetDensity(grid, kFirstDensity);
}

void MatrixSamplingGrid::SetDensity(OcrThresholdGrid& grid, int32_t density)
{
    grid.densityX = density;
    grid.densityY = density;
}

/*
 * OcrMatrixPatternSet: no glyphs in use, both tables cleared, sampling mode 1, no mask; the grid
 * is the owner's and must outlive the set.
 */
OcrMatrixPatternSet::OcrMatrixPatternSet(OcrThresholdGrid& g) : grid(g)
{
    table0.Clear();
    table180.Clear();
}

/*
 * SetCount: n glyphs in use, each with length 1 and value 1. Returns 0 and changes nothing for
 * n <= 0; 1 for n above 100.
 */
int32_t OcrMatrixPatternSet::SetCount(int32_t n)
{
    if (n <= 0)
        return 0;
    if (n > kMaxGlyphs)
        return 1;
    count = n;
    for (int32_t i = 0; i < n; ++i) {
        glyphs[i].length = 1;
        glyphs[i].value = 1;
    }
    return 0;
}

void OcrMatrixPatternSet::Clear()
{
    count = 0;
}

void OcrMatrixPatternSet::SetProfiling(uint8_t on)
{
    profiling = on;
}

int32_t OcrMatrixPatternSet::GetCount() const
{
    return count;
}

double OcrMatrixPatternSet::GetScoreScale() const
{
    return kScoreScale;
}

OcrMask* OcrMatrixPatternSet::GetMask() const
{
    return mask;
}

bool OcrMatrixPatternSet::IsBackward() const
{
    return backward != 0;
}

/*
 * GetScore: the current table's similarity of the position's chosen candidate, of candidate 0
 * when the choice is not one of the kept candidates; 0.0 for a position outside the table.
 */
double OcrMatrixPatternSet::GetScore(int32_t position) const
{
    const OcrCandidateTable& t = CurrentTable();
    if (position < 0 || position >= OcrCandidateTable::kPositions)
        return 0.0;
    const int32_t c = t.chosen[position] < t.kept ? t.chosen[position] : 0;
    return t.score[position][c];
}

/*
 * GetChosen: the current table's code of the position (an empty code outside the table).
 */
CharCode& OcrMatrixPatternSet::GetChosen(CharCode& out, int32_t position) const
{
    if (position < 0 || position >= OcrCandidateTable::kPositions)
        out = CharCode{};
    else
        out = CurrentTable().code[position];
    return out;
}

/*
 * GlyphAt: glyph i when 0 <= i < count, else glyph 0.
 */
OcrMatrixPattern& OcrMatrixPatternSet::GlyphAt(int32_t i)
{
    return i >= 0 && i < count ? glyphs[i] : glyphs[0];
}

const OcrMatrixPattern& OcrMatrixPatternSet::GlyphAt(int32_t i) const
{
    return i >= 0 && i < count ? glyphs[i] : glyphs[0];
}

/*
 * HasLowerCase: some glyph in use has length 1 and a text byte 'a'..'z'.
 */
bool OcrMatrixPatternSet::HasLowerCase() const
{
    for (int32_t i = 0; i < count; ++i)
        if (glyphs[i].length == 1 && glyphs[i].text[0] >= 'a' && glyphs[i].text[0] <= 'z')
            return true;
    return false;
}

/*
 * ExtractGlyph: samples glyph i (0..99) from the character quad (1/32 pixel) with the set's
 * inverted byte. Mode 3 thresholds the quad with a local patch; the other modes build the set's
 * grid over the quad, with 8 and then 16 samples per cell side. Returns the sampling's status;
 * 1 when the quad leaves the current image, no threshold can be found or i is out of range.
 */
int32_t OcrMatrixPatternSet::ExtractGlyph(int32_t i, const Quad& quad, int32_t sampler)
{
    if (i < 0 || i >= kMaxGlyphs || !QuadInImage(quad))
        return 1;
    OcrMatrixPattern& g = glyphs[i];
    if (samplingMode == 3) {
        OcrPatch patch(MatrixSamplingGrid::kPatchBinWidth);
        MatrixSamplingGrid::SetDensity(patch.grid, MatrixSamplingGrid::kPatchDensity);
        patch.grid.enlarge = true;
        patch.grid.enlargeFactorA = MatrixSamplingGrid::kPatchEnlargeA;
        patch.grid.enlargeFactorB = MatrixSamplingGrid::kPatchEnlargeB;
        if (OcrThresholdGrid::RegionThreshold(patch, quad) != 0)
            return 1;
        g.inverted = inverted;
        return g.Sample(quad, patch.grid, sampler);
    }
    MatrixSamplingGrid::Configure(grid, samplingMode);
    if (grid.Build(quad) != 0) {
        MatrixSamplingGrid::SetDensity(grid, MatrixSamplingGrid::kRetryDensity);
        if (grid.Build(quad) != 0)
            return 1;
    }
    g.inverted = inverted;
    return g.Sample(quad, grid, sampler);
}

/*
 * RankCandidates: called on a reference set; ranks every reference glyph against input glyph i
 * (the mirrored glyph n - 1 - i, turned, when this set is read backward) into position i of the
 * table: similarity x 100000, 0 for a glyph the input's mask excludes at that glyph's position,
 * sorted ascending with the glyph indexes and reversed; the best min(3, count) are kept.
 * Returns 0; 1 when either set is empty or i lies outside the table.
 */
int32_t OcrMatrixPatternSet::RankCandidates(OcrCandidateTable& table, OcrMatrixPatternSet& input,
                                            int32_t i)
{
    const int32_t m = count;
    const int32_t n = input.count;
    if (m < 1 || n < 1 || i < 0 || i >= OcrCandidateTable::kPositions || i >= n)
        return 1;
    table.kept = m < kMaxKept ? m : kMaxKept;
    table.positions = n;
    table.chosen[i] = 0;
    table.code[i] = CharCode{};
    for (int32_t t = 0; t < table.kept; ++t) {
        table.score[i][t] = 0.0f;
        table.candidate[i][t] = 0;
    }
    const int32_t j = backward != 0 ? n - 1 - i : i;
    const OcrMatrixPattern& in = input.glyphs[j];
    const ShortEntryList* excluded = nullptr;
    if (input.mask != nullptr)
        excluded = backward != 0 ? input.mask->GetExcludedBackward(j) : input.mask->GetExcluded(j);
    if (excluded != nullptr && excluded->count <= 0)
        excluded = nullptr;  // an empty list excludes nothing
    // The list's one-byte entries as a table by byte; two-byte entries are searched for.
    bool excludedByte[256];
    bool twoByteEntries = false;
    if (excluded != nullptr) {
        for (bool& b : excludedByte)
            b = false;
        const int32_t entries = excluded->count < ShortEntryList::kCapacity ? excluded->count : ShortEntryList::kCapacity;
        for (int32_t e = 0; e < entries; ++e) {
            const char* t = excluded->entries[e];
            if (t[0] != '\0' && t[1] == '\0')
                excludedByte[static_cast<uint8_t>(t[0])] = true;
            else if (t[0] != '\0')
                twoByteEntries = true;
        }
    }
    int32_t scores[kMaxGlyphs];
    uint8_t indexes[kMaxGlyphs];
    for (int32_t c = 0; c < m; ++c) {
        const OcrMatrixPattern& ref = glyphs[c];
        // An excluded glyph scores 0 whatever its similarity: it is not compared.
        const bool out = excluded != nullptr &&
                         (ref.length == 1 ? excludedByte[static_cast<uint8_t>(ref.text[0])]
                                          : ref.length == 2 && twoByteEntries &&
                                                ContainsShortEntry(*excluded, ref.text, ref.length));
        scores[c] = out ? 0 : static_cast<int32_t>(in.Similarity(ref, input.backward) * kScoreScale);
        indexes[c] = static_cast<uint8_t>(c);
    }
    QuickSortScores(scores, indexes, m);
    for (int32_t a = 0, b = m - 1; a < b; ++a, --b) {
        const int32_t s = scores[a];
        scores[a] = scores[b];
        scores[b] = s;
        const uint8_t x = indexes[a];
        indexes[a] = indexes[b];
        indexes[b] = x;
    }
    for (int32_t t = 0; t < table.kept; ++t) {
        table.score[i][t] = static_cast<float>(scores[t] / kScoreScale);
        table.candidate[i][t] = indexes[t];
    }
    return 0;
}

/*
 * Demote: candidate t of the position goes to the last kept place with score 0.0; the candidates
 * after it move up one place.
 */
void OcrMatrixPatternSet::Demote(OcrCandidateTable& table, int32_t position, int32_t t)
{
    const uint8_t moved = table.candidate[position][t];
    for (int32_t k = t; k + 1 < table.kept; ++k) {
        table.candidate[position][k] = table.candidate[position][k + 1];
        table.score[position][k] = table.score[position][k + 1];
    }
    table.candidate[position][table.kept - 1] = moved;
    table.score[position][table.kept - 1] = 0.0f;
}

/*
 * RecognizePosition: ranks input position i into the current table, then re-checks the
 * candidates by the font's title: for "HN font" and "KN font" every kept candidate that the
 * zero-or-Q rule contradicts is demoted; for "MS-OCRB" and "OCR-B Lower Case" the first candidate
 * when the look-alike rule contradicts it. Returns the ranking's status.
 */
int32_t OcrMatrixPatternSet::RecognizePosition(OcrMatrixPatternSet& input, int32_t i, const char* title)
{
    OcrCandidateTable& table = CurrentTable();
    const int32_t status = RankCandidates(table, input, i);
    if (status != 0 || title == nullptr)
        return status;
    const int32_t titleLength = TextLength(title);
    auto begins = [&](const char* prefix) {
        const int32_t n = TextLength(prefix);
        return titleLength >= n && StartsWith(title, prefix, n);
    };
    if (begins("HN font") || begins("KN font")) {
        for (int32_t t = table.kept - 1; t >= 0; --t) {
            const OcrMatrixPattern& g = GlyphAt(table.candidate[i][t]);
            if (g.length == 1 && CheckZeroOrQAt(input, i, g.text[0]) == 1)
                Demote(table, i, t);
        }
    } else if (begins("MS-OCRB") || begins("OCR-B Lower Case")) {
        const OcrMatrixPattern& g = GlyphAt(table.candidate[i][0]);
        if (g.length == 1 && CheckLookAlikeAt(input, i, g.text[0]) == 1)
            Demote(table, i, 0);
    }
    return status;
}

/*
 * RecognizeAll: called on a reference set; ranks every input position into the current table.
 * Returns 0; 1, with the current table cleared, when a position cannot be ranked.
 */
int32_t OcrMatrixPatternSet::RecognizeAll(OcrMatrixPatternSet& input, const char* title)
{
    for (int32_t i = 0; i < input.count; ++i) {
        if (RecognizePosition(input, i, title) != 0) {
            CurrentTable().Clear();
            return 1;
        }
    }
    return 0;
}

/*
 * SelectRange: for positions first .. first + n - 1 of the current table, the first kept
 * candidate whose character the element allows at format position p (any, without an element):
 * chosen and code are written (code keeps the last candidate tried when none is allowed).
 * Returns 0; 1 at the first position without kept candidates, with a candidate of 3 or more text
 * bytes, outside the table or without an allowed candidate (earlier positions keep their
 * choice), and, with an element, when its position count differs from n.
 */
int32_t OcrMatrixPatternSet::SelectRange(const OcrFormatElement* element, int32_t first, int32_t n)
{
    OcrCandidateTable& table = CurrentTable();
    for (int32_t p = 0; p < n; ++p) {
        const int64_t q64 = int64_t{first} + p;
        if (q64 < 0 || q64 >= OcrCandidateTable::kPositions)
            return 1;
        const int32_t q = static_cast<int32_t>(q64);
        table.chosen[q] = 255;
        if (table.kept < 1)
            return 1;
        bool found = false;
        for (int32_t t = 0; t < table.kept && !found; ++t) {
            const OcrMatrixPattern& g = GlyphAt(table.candidate[q][t]);
            if (g.length >= 3)
                return 1;
            CharCode code{};
            code.length = g.length;
            for (int32_t b = 0; b < g.length && b < 2; ++b)
                code.bytes[b] = g.text[b];
            table.code[q] = code;
            if (element == nullptr || element->CheckCharAt(code.bytes[0], p) == 0) {
                table.chosen[q] = static_cast<uint8_t>(t);
                found = true;
            }
        }
        if (!found)
            return 1;
    }
    if (element != nullptr && element->positions != n)
        return 1;
    return 0;
}

int32_t OcrMatrixPatternSet::Select(const OcrFormatElement* element)
{
    return SelectRange(element, 0, CurrentTable().positions);
}

/*
 * LoadXml: reads the Character records of an XML font file. Returns 0; 1 when the file cannot be
 * read (or does not fit the shared text buffer) or the records are refused (ReadXmlBuffer).
 */
int32_t OcrMatrixPatternSet::LoadXml(const char* path)
{
    if (ReadTextFile(path) != 0)
        return 1;
    return ReadXmlBuffer();
}

/*
 * LoadXmlFromMemory: the same from a text of fewer than 80000 bytes.
 */
int32_t OcrMatrixPatternSet::LoadXmlFromMemory(const char* text, int32_t length)
{
    if (text == nullptr || length < 0 || length >= kXmlLimit || LoadXmlBuffer(text, length) != 0)
        return 1;
    return ReadXmlBuffer();
}

/*
 * ReadXmlBuffer: parses the shared text buffer and fills glyph i from the i-th Character element
 * under the root: Char (one or two bytes), Matrix with ValueMax, Width, Height (decimal; width
 * and height 2..255, at most 1536 cells) and Feature (one digit per cell) or FeatureByte (hex
 * bytes); density from the cells. Returns 0; 1 when the text is no XML, more than 100 characters
 * are held, an element is missing, a value is out of bounds or a cell text holds more cells than
 * the glyph (the glyphs read before stay).
 */
int32_t OcrMatrixPatternSet::ReadXmlBuffer()
{
    XmlDocument document;
    if (ParseXmlBuffer(document) != 0)
        return 1;
    const XmlNode* root = document.first_node();
    if (root == nullptr)
        return 1;
    if (SetCount(CountCharacterElements(root)) != 0)
        return 1;
    int32_t i = 0;
    for (const XmlNode* c = root->first_node("Character"); c != nullptr;
         c = c->next_sibling("Character"), ++i) {
        const XmlNode* ch = c->first_node("Char");
        const XmlNode* matrix = c->first_node("Matrix");
        if (ch == nullptr || matrix == nullptr || i >= kMaxGlyphs)
            return 1;
        const XmlNode* valueMax = matrix->first_node("ValueMax");
        const XmlNode* width = matrix->first_node("Width");
        const XmlNode* height = matrix->first_node("Height");
        const XmlNode* feature = matrix->first_node("Feature");
        const XmlNode* featureByte = matrix->first_node("FeatureByte");
        if (valueMax == nullptr || width == nullptr || height == nullptr ||
            (feature == nullptr && featureByte == nullptr))
            return 1;
        if (ch->value_size() > 2)
            return 1;
        const uint64_t w = ElementNumber(width);
        const uint64_t h = ElementNumber(height);
        if (w < 2 || w > 255 || h < 2 || h > 255 || w * h > OcrMatrixPattern::kMaxCells)
            return 1;
        OcrMatrixPattern& g = glyphs[i];
        std::memset(g.text, 0, sizeof g.text);
        std::memcpy(g.text, ch->value(), ch->value_size());
        g.value = static_cast<uint8_t>(ElementNumber(valueMax) & 0xff);
        g.width = static_cast<uint8_t>(w);
        g.height = static_cast<uint8_t>(h);
        const XmlNode* cells = feature != nullptr ? feature : featureByte;
        const int32_t length = static_cast<int32_t>(cells->value_size());
        const int32_t status = feature != nullptr ? g.ParseCellsDecimal(cells->value(), length)
                                                  : g.ParseCellsHex(cells->value(), length, 1);
        if (status != 0)
            return 1;
        g.density = static_cast<uint8_t>(g.Density());
    }
    return 0;
}

}  // namespace Velmora::Ocr
