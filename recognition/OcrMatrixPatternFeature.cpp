#include "recognition/OcrMatrixPatternFeature.h"

#include <cstring>

#include "base/BoundedText.h"
#include "base/FileHeader.h"
#include "chars/OcrFinder.h"
#include "platform/File.h"
#include "text/OcrFormatSet.h"

namespace Velmora::Ocr {

namespace {

constexpr char kTypeLine[] = "type:font_knn_matrix";
constexpr int32_t kTypeLength = static_cast<int32_t>(sizeof kTypeLine) - 1;
constexpr int32_t kIndexOfSeven = 7;

// Length without trailing CR and LF characters.
int32_t StrippedLength(const char* line, int32_t length)
{
    while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == '\n'))
        --length;
    return length;
}

bool IsTypeLine(const char* line, int32_t length)
{
    return length == kTypeLength && std::memcmp(line, kTypeLine, kTypeLength) == 0;
}

// Position of the first occurrence of key in the first length characters of the line (which
// need not be terminated), or -1.
int32_t FindKey(const char* line, int32_t length, const char* key)
{
    const int32_t n = TextLength(key);
    for (int32_t i = 0; i + n <= length; ++i)
        if (std::memcmp(line + i, key, static_cast<size_t>(n)) == 0)
            return i;
    return -1;
}

// Reads the next piece of a file line: up to 499 characters, or through its line feed. Returns
// the characters read (0 at the end of the file).
int32_t ReadFilePiece(Platform::File& file, char* buffer, int32_t limit)
{
    int32_t n = 0;
    while (n < limit) {
        const int32_t c = file.ReadTextChar();
        if (c < 0)
            break;
        buffer[n++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    return n;
}

}  // namespace

/*
 * OcrMatrixPatternFeature: an empty set over the feature's own grid, an all-zero check, the
 * check character "7", no finder and no references; format use on, sampler parameter 1.
 */
OcrMatrixPatternFeature::OcrMatrixPatternFeature() : set(grid)
{
    CharCodeFromIndex(checkChar, kIndexOfSeven);
}

void OcrMatrixPatternFeature::Reset()
{
    ForgetRankings();
    set.Clear();
    set.SetProfiling(profiling);
}

void OcrMatrixPatternFeature::SetBackward(uint8_t on)
{
    backward = on;
    set.backward = on;
}

void OcrMatrixPatternFeature::SetProfiling(uint8_t on)
{
    profiling = on;
}

void OcrMatrixPatternFeature::SetUseFormat(uint8_t on)
{
    useFormat = on;
}

bool OcrMatrixPatternFeature::GetUseFormat() const
{
    return useFormat != 0;
}

int32_t OcrMatrixPatternFeature::GetCharCount() const
{
    return charCount;
}

double OcrMatrixPatternFeature::GetScoreScale() const
{
    return set.GetScoreScale();
}

/*
 * ExtractRow: samples every character quad of the finder into the set. Returns 0; 1 without a
 * finder, at the first character that cannot be sampled (those before stay sampled), and for a
 * row of more than 50 characters, which is then left empty (no character count, no glyphs).
 */
int32_t OcrMatrixPatternFeature::ExtractRow()
{
    Reset();
    charCount = 0;
    if (finder == nullptr)
        return 1;
    const int32_t n = finder->GetCount();
    if (n > kMaxRowChars)
        return 1;
    charCount = n;
    set.SetCount(n);
    for (int32_t i = 0; i < n; ++i)
        if (set.ExtractGlyph(i, finder->GetCharQuad(i), samplerParameter) != 0)
            return 1;
    return 0;
}

/*
 * ArmLimit: the first slot's second value of the delivered check while that slot is enabled;
 * the glyph default 500 otherwise (no check delivered, or one that is switched off).
 */
int32_t OcrMatrixPatternFeature::ArmLimit() const
{
    return check.slots[0].enabled != 0 ? check.slots[0].value2 : OcrMatrixPattern::kDefaultArmLimit;
}

/*
 * Recognize: ranks the set's glyphs against reference feature i in this feature's direction,
 * every input glyph with the arm limit of the check. Returns the ranking's status; 1 for a font
 * index without a reference.
 */
int32_t OcrMatrixPatternFeature::Recognize(int32_t fontIndex)
{
    if (fontIndex < 0 || fontIndex >= referenceCount || references[fontIndex] == nullptr)
        return 1;
    OcrMatrixPatternFeature& ref = *references[fontIndex];
    ref.SetBackward(backward);
    ref.set.SetProfiling(profiling);
    const int32_t limit = ArmLimit();
    for (OcrMatrixPattern& g : set.glyphs)
        g.armLimit = limit;
    KeptRanking& kept = rankings_[fontIndex][backward != 0 ? 1 : 0];
    OcrCandidateTable& table = ref.set.CurrentTable();
    const int32_t n = set.count < OcrCandidateTable::kPositions ? set.count : OcrCandidateTable::kPositions;
    if (holdRankings_ && kept.valid && kept.armLimit == limit) {
        // What RecognizeAll writes: a failed ranking clears the table; a ranked row sets every
        // position's kept candidates and leaves none chosen.
        if (kept.status != 0) {
            table.Clear();
            return kept.status;
        }
        table.kept = kept.kept;
        table.positions = kept.positions;
        for (int32_t i = 0; i < n; ++i) {
            table.chosen[i] = 0;
            table.code[i] = CharCode{};
            for (int32_t t = 0; t < kept.kept; ++t) {
                table.score[i][t] = kept.score[i][t];
                table.candidate[i][t] = kept.candidate[i][t];
            }
        }
        return 0;
    }
    const int32_t status = ref.set.RecognizeAll(set, ref.GetTitle());
    if (holdRankings_) {
        kept.valid = true;
        kept.armLimit = limit;
        kept.status = status;
        kept.kept = table.kept;
        kept.positions = table.positions;
        for (int32_t i = 0; i < n && status == 0; ++i) {
            for (int32_t t = 0; t < table.kept; ++t) {
                kept.score[i][t] = table.score[i][t];
                kept.candidate[i][t] = table.candidate[i][t];
            }
        }
    }
    return status;
}

void OcrMatrixPatternFeature::HoldRankings(bool on)
{
    ForgetRankings();
    holdRankings_ = on;
}

void OcrMatrixPatternFeature::ForgetRankings()
{
    for (auto& font : rankings_)
        for (KeptRanking& kept : font)
            kept.valid = false;
}

/*
 * MatchFormats: the shared choice of characters, except that a reference font holding a lower
 * case letter gives no text when formats are used and none of them needs one.
 */
int32_t OcrMatrixPatternFeature::MatchFormats(CharCode* out, int32_t capacity, const OcrFormatSet* formats,
                                              int32_t fontIndex, int32_t first, int32_t n)
{
    if (useFormat != 0 && formats != nullptr && !formats->NeedsLowerCase() && fontIndex >= 0 &&
        fontIndex < referenceCount && references[fontIndex] != nullptr &&
        references[fontIndex]->set.HasLowerCase())
        return 0;
    if (fontIndex < 0 || fontIndex >= referenceCount || references[fontIndex] == nullptr)
        return 0;
    references[fontIndex]->SetBackward(backward);
    return ChooseCharacters(out, capacity, formats, references[fontIndex]->set, first, n);
}

/*
 * SetCharCheck: copies the first of the n checks whose kind is 0 and whose character is "7"
 * (same length and bytes); no such check leaves the feature's check as it was.
 */
void OcrMatrixPatternFeature::SetCharCheck(const OcrCharCheck* checks, int32_t n)
{
    if (checks == nullptr)
        return;
    for (int32_t k = 0; k < n; ++k) {
        const OcrCharCheck& c = checks[k];
        if (c.kind != 0 || c.character.length != checkChar.length || checkChar.length < 0 ||
            checkChar.length > 3 ||
            std::memcmp(c.character.bytes, checkChar.bytes, static_cast<size_t>(checkChar.length)) != 0)
            continue;
        check = c;
        return;
    }
}

/*
 * ReadTextFormLine: one line of the text form (trailing CR and LF removed): the first key of
 * title, date, notes, char_count, value_max, width and height found anywhere in it takes the
 * rest of the line; any other line with a ':' after one or more characters is the next
 * character record once char_count, value_max, width and height are positive.
 */
void OcrMatrixPatternFeature::ReadTextFormLine(TextFormState& st, const char* line, int32_t length)
{
    static constexpr const char* kKeys[] = {"title:", "date:", "notes:", "char_count:",
                                            "value_max:", "width:", "height:"};
    for (int32_t k = 0; k < 7; ++k) {
        const int32_t at = FindKey(line, length, kKeys[k]);
        if (at < 0)
            continue;
        const char* v = line + at + TextLength(kKeys[k]);
        const int32_t n = length - at - TextLength(kKeys[k]);
        switch (k) {
        case 0: if (n < kTextCapacity) CopyText(title, kTextCapacity, v, n); break;
        case 1: if (n < kTextCapacity) CopyText(date, kTextCapacity, v, n); break;
        case 2: SetNotes(v, n); break;
        case 3: {
            const uint64_t c = ParseDecimal(v, n);
            if (c > static_cast<uint64_t>(OcrMatrixPatternSet::kMaxGlyphs))
                st.failed = true;
            else if (c > 0)
                set.SetCount(static_cast<int32_t>(c));
            break;
        }
        case 4: st.value = ParseDecimal(v, n); break;
        case 5: st.width = ParseDecimal(v, n); break;
        default: st.height = ParseDecimal(v, n); break;
        }
        return;
    }
    const void* colon = std::memchr(line, ':', static_cast<size_t>(length));
    if (colon == nullptr || set.count <= 0 || st.value == 0 || st.width == 0 || st.height == 0)
        return;
    const int32_t textLength = static_cast<int32_t>(static_cast<const char*>(colon) - line);
    if (textLength < 1)
        return;
    if (st.width < 2 || st.width > 255 || st.height < 2 || st.height > 255 ||
        st.width * st.height > static_cast<uint64_t>(OcrMatrixPattern::kMaxCells)) {
        st.failed = true;
        return;
    }
    OcrMatrixPattern& g = set.glyphs[st.records < set.count ? st.records : 0];
    if (textLength <= 2) {
        std::memset(g.text, 0, sizeof g.text);
        std::memcpy(g.text, line, static_cast<size_t>(textLength));
    }
    g.value = static_cast<uint8_t>(st.value & 0xff);
    g.width = static_cast<uint8_t>(st.width);
    g.height = static_cast<uint8_t>(st.height);
    if (g.ParseCellsHex(line + textLength + 1, length - textLength - 1, 0) != 0) {
        st.failed = true;
        return;
    }
    g.density = static_cast<uint8_t>(g.Density());
    ++st.records;
}

int32_t OcrMatrixPatternFeature::FinishTextForm(const TextFormState& st) const
{
    return !st.failed && set.count >= 1 && st.records == set.count ? 0 : 1;
}

/*
 * LoadXmlForm: the XML font: its Title, Date and Notes, then the set's Character records, from
 * the file at path or, when path is null, from the text in memory.
 */
int32_t OcrMatrixPatternFeature::LoadXmlForm(const char* path, const char* text, int32_t length)
{
    FileHeader header;
    const int32_t status = path != nullptr ? ReadFileHeader(header, path)
                                           : ReadFileHeaderFromMemory(header, text, length);
    if (status != 0)
        return 1;
    CopyTextZ(title, kTextCapacity, header.title);
    CopyTextZ(date, kTextCapacity, header.date);
    CopyTextZ(notes, kTextCapacity, header.notes);
    Reset();
    return path != nullptr ? set.LoadXml(path) : set.LoadXmlFromMemory(text, length);
}

/*
 * Load: a font file in the text form (first line exactly "type:font_knn_matrix"; lines read in
 * pieces of at most 499 characters, empty ones skipped) or else in the XML form. Returns 0; 1
 * when the file cannot be opened or its records are refused.
 */
int32_t OcrMatrixPatternFeature::Load(const char* path)
{
    char line[kLineLimit + 1];
    {
        Platform::File file(path, Platform::File::Mode::Read);
        if (!file.IsOpen())
            return 1;
        const int32_t first = StrippedLength(line, ReadFilePiece(file, line, kLineLimit));
        if (IsTypeLine(line, first)) {
            Reset();
            TextFormState st;
            for (;;) {
                const int32_t got = ReadFilePiece(file, line, kLineLimit);
                if (got == 0 || st.failed)
                    break;
                const int32_t n = StrippedLength(line, got);
                if (n > 0)
                    ReadTextFormLine(st, line, n);
            }
            return FinishTextForm(st);
        }
    }
    return LoadXmlForm(path, nullptr, 0);
}

/*
 * LoadFromMemory: the same from a text in memory: a line ends after its line feed or at the end
 * of the text; a first line of more than 499 characters makes the text XML; in the text form an
 * empty line or one of more than 499 characters ends the reading.
 */
int32_t OcrMatrixPatternFeature::LoadFromMemory(const char* text, int32_t length)
{
    if (text == nullptr || length < 0)
        return 1;
    auto next = [&](int32_t pos, int32_t& content) {
        const void* lf = std::memchr(text + pos, '\n', static_cast<size_t>(length - pos));
        const int32_t end = lf != nullptr ? static_cast<int32_t>(static_cast<const char*>(lf) - text) + 1 : length;
        content = end - pos - (lf != nullptr ? 1 : 0);
        return end;
    };
    int32_t content = 0;
    int32_t pos = next(0, content);
    if (content > kLineLimit || !IsTypeLine(text, StrippedLength(text, content)))
        return LoadXmlForm(nullptr, text, length);
    Reset();
    TextFormState st;
    while (pos < length && !st.failed) {
        const int32_t start = pos;
        pos = next(start, content);
        const int32_t n = StrippedLength(text + start, content);
        if (content > kLineLimit || n == 0)
            break;
        ReadTextFormLine(st, text + start, n);
    }
    return FinishTextForm(st);
}

}  // namespace Velmora::Ocr
