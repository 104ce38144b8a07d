#include "recognition/OcrFeature.h"

#include "base/BoundedText.h"
#include "recognition/OcrCharSet.h"
#include "text/OcrFormatSet.h"

namespace Velmora::Ocr {

namespace {

// Integer scores of positions first .. first + n - 1 of the set: the integer part of the
// similarity times the set's scale.
void ReadScores(const OcrCharSet& set, int32_t first, int32_t n, int32_t* s)
{
    const double scale = set.GetScoreScale();
    for (int32_t p = 0; p < n; ++p)
        s[p] = static_cast<int32_t>(set.GetScore(first + p) * scale);
}

}  // namespace

/*
 * OcrFeature base slots: Reset and the setters do nothing; ExtractRow, Load, LoadFromMemory and
 * Recognize answer 1; MatchFormats 0; GetUseFormat false; GetCharCount 0; GetScoreScale 0.0.
 */
void OcrFeature::Reset() {}

int32_t OcrFeature::ExtractRow()
{
    return 1;
}

int32_t OcrFeature::Load(const char*)
{
    return 1;
}

int32_t OcrFeature::LoadFromMemory(const char*, int32_t)
{
    return 1;
}

int32_t OcrFeature::Recognize(int32_t)
{
    return 1;
}

int32_t OcrFeature::MatchFormats(CharCode*, int32_t, const OcrFormatSet*, int32_t, int32_t, int32_t)
{
    return 0;
}

void OcrFeature::SetBackward(uint8_t) {}

void OcrFeature::SetProfiling(uint8_t) {}

void OcrFeature::SetUseFormat(uint8_t) {}

bool OcrFeature::GetUseFormat() const
{
    return false;
}

int32_t OcrFeature::GetCharCount() const
{
    return 0;
}

const char* OcrFeature::GetTitle() const
{
    return title;
}

/*
 * OcrFeature::SetTitle: copies exactly n characters of the text and a terminator into the title;
 * 1 (title unchanged) when the text is shorter than n or n characters do not fit in 200 with
 * the terminator.
 */
int32_t OcrFeature::SetTitle(const char* text, int32_t n)
{
    return CopyText(title, kTextCapacity, text, n);
}

const char* OcrFeature::GetNotes() const
{
    return notes;
}

/*
 * OcrFeature::SetNotes: as SetTitle, into the notes.
 */
int32_t OcrFeature::SetNotes(const char* text, int32_t n)
{
    return CopyText(notes, kTextCapacity, text, n);
}

const char* OcrFeature::GetFileName() const
{
    return fileName;
}

/*
 * OcrFeature::GetScore: score[index] / GetScoreScale; 0.0 for an index outside the 200 scores
 * or a zero scale.
 */
double OcrFeature::GetScore(int32_t index) const
{
    const double scale = GetScoreScale();
    if (index < 0 || index >= kMaxScores || scale == 0.0)
        return 0.0;
    return score[index] / scale;
}

/*
 * OcrFeature::GetMeanScore: with n = GetCharCount (at most 200), 0.0 when n < 1; else the
 * integer (2 sum + 1) / (2 n) over score[0..n-1], divided by the scale.
 */
double OcrFeature::GetMeanScore() const
{
    const int32_t n = GetCharCount() < kMaxScores ? GetCharCount() : kMaxScores;
    const double scale = GetScoreScale();
    if (n < 1 || scale == 0.0)
        return 0.0;
    int64_t sum = 0;
    for (int32_t i = 0; i < n; ++i)
        sum += score[i];
    return static_cast<double>((2 * sum + 1) / (2 * int64_t{n})) / scale;
}

/*
 * OcrFeature::GetMaxScore, GetMinScore: the largest (smallest) of score[0..n-1], n =
 * GetCharCount at most 200, starting from score[0] (so score[0] for an empty row), divided by
 * the scale; 0.0 for a zero scale.
 */
double OcrFeature::GetMaxScore() const
{
    const int32_t n = GetCharCount() < kMaxScores ? GetCharCount() : kMaxScores;
    const double scale = GetScoreScale();
    if (scale == 0.0)
        return 0.0;
    int32_t best = score[0];
    for (int32_t i = 1; i < n; ++i)
        best = score[i] > best ? score[i] : best;
    return best / scale;
}

double OcrFeature::GetMinScore() const
{
    const int32_t n = GetCharCount() < kMaxScores ? GetCharCount() : kMaxScores;
    const double scale = GetScoreScale();
    if (scale == 0.0)
        return 0.0;
    int32_t best = score[0];
    for (int32_t i = 1; i < n; ++i)
        best = score[i] < best ? score[i] : best;
    return best / scale;
}

double OcrFeature::GetScoreScale() const
{
    return 0.0;
}

/*
 * OcrFeature::ChooseCharacters: ChooseByFormat when the format switch is on, else
 * ChooseWithoutFormat. The caller has set the reference set to the input's direction.
 */
int32_t OcrFeature::ChooseCharacters(CharCode* out, int32_t capacity, const OcrFormatSet* formats, OcrCharSet& set,
                                     int32_t first, int32_t count)
{
    if (GetUseFormat())
        return ChooseByFormat(out, capacity, formats, set, first, count);
    return ChooseWithoutFormat(out, capacity, set, first, count);
}

/*
 * OcrFeature::ChooseByFormat: 0 with the scores untouched when there is no format set. Else
 * every score is cleared and each element that SelectRange accepts over first .. first + count
 * - 1 (and, in a strict set, whose gaps equal the row's measured gaps in the set's direction) is
 * rated by its smallest score m and its average a; the first element with the best (m, a), m
 * then a, above (0, 0) gives its chosen codes to out (none when count lies outside
 * 0..capacity) and its scores to score[first..] (when they fit in the 200). Answers the number
 * of codes written for the best element, 0 when none was chosen.
 */
int32_t OcrFeature::ChooseByFormat(CharCode* out, int32_t capacity, const OcrFormatSet* formats, OcrCharSet& set,
                                   int32_t first, int32_t count)
{
    if (formats == nullptr)
        return 0;
    for (int32_t& v : score)
        v = 0;
    if (count > kMaxScores)
        return 0;
    int32_t s[kMaxScores] = {};
    int32_t bestMin = 0;
    int32_t bestAverage = 0;
    int32_t written = 0;
    const int32_t elements = formats->count < OcrFormatSet::kMaxFormats ? formats->count : OcrFormatSet::kMaxFormats;
    for (int32_t k = 0; k < elements; ++k) {
        const OcrFormatElement& e = formats->formats[k];
        if (set.SelectRange(&e, first, count) != 0)
            continue;
        if (formats->strict && !OcrFormatElement::SameGaps(e.gaps, formats->GetGapPattern(set.IsBackward())))
            continue;
        const int32_t n = count > 0 ? count : 0;
        ReadScores(set, first, n, s);
        int32_t m = s[0];
        int64_t sum = 0;
        for (int32_t p = 0; p < n; ++p) {
            m = s[p] < m ? s[p] : m;
            sum += s[p];
        }
        const int32_t a = n < 1 ? 0 : static_cast<int32_t>((2 * sum + 1) / (2 * int64_t{n}));
        if (m > bestMin || (m == bestMin && a > bestAverage)) {
            bestMin = m;
            bestAverage = a;
            written = CopyChosenChars(out, set, capacity, first, count);
            if (first >= 0 && count >= 0 && count <= kMaxScores - first)
                for (int32_t p = 0; p < count; ++p)
                    score[first + p] = s[p];
        }
    }
    return written;
}

/*
 * OcrFeature::ChooseWithoutFormat: clears every score, takes the top candidate of positions
 * first .. first + count - 1 (SelectRange without element; 0 when it fails), stores their scores
 * at score[first..] when they fit in the 200, and copies their codes to out; answers the number
 * written (0 when count lies outside 0..capacity).
 */
int32_t OcrFeature::ChooseWithoutFormat(CharCode* out, int32_t capacity, OcrCharSet& set, int32_t first,
                                        int32_t count)
{
    for (int32_t& v : score)
        v = 0;
    if (set.SelectRange(nullptr, first, count) != 0)
        return 0;
    if (first >= 0 && count >= 0 && count <= kMaxScores - first) {
        int32_t s[kMaxScores] = {};
        ReadScores(set, first, count, s);
        for (int32_t p = 0; p < count; ++p)
            score[first + p] = s[p];
    }
    return CopyChosenChars(out, set, capacity, first, count);
}

}  // namespace Velmora::Ocr
