#include "recognition/OcrFontMatch.h"

#include "chars/ScoreSort.h"
#include "recognition/OcrFeature.h"
#include "recognition/OcrFont.h"
#include "recognition/RankOrder.h"
#include "text/OcrFormatSet.h"

namespace Velmora::Ocr {

namespace {

// The integer part of a similarity times the scale; values outside 32 bits (and NaN) cannot come
// from a similarity and read as 0 rather than overflow the conversion.
int32_t IntegerPart(double value)
{
    if (!(value > -2147483648.0 && value < 2147483648.0))
        return 0;
    return static_cast<int32_t>(value);
}

int32_t IntegerScore(OcrFont& font, int32_t i)
{
    return IntegerPart(font.GetCharScore(i) * font.GetScoreScale());
}

int32_t FontsInRange(OcrFont& font)
{
    const int32_t n = font.GetFontCount();
    if (n < 0)
        return 0;
    return n < OcrFontMatch::kMaxFonts ? n : OcrFontMatch::kMaxFonts;
}

}  // namespace

/*
 * OcrMatchResult::Clear: forward 1, font index -1, score and minimum 0, empty text, flags 0 and
 * count 0. The character scores keep their values.
 */
void OcrMatchResult::Clear()
{
    forward = 1;
    fontIndex = -1;
    score = 0;
    minimum = 0;
    for (char& c : text)
        c = '\0';
    for (uint8_t& f : charFlags)
        f = 0;
    count = 0;
}

/*
 * OcrFontMatch: nothing settled, no positions, nothing accepted, both results cleared and the
 * forward one chosen, every code empty.
 */
OcrFontMatch::OcrFontMatch()
{
    forwardResult.Clear();
    backwardResult.Clear();
}

/*
 * ReadDirectionFlags (font): a direction is settled at once unless the font both enables it and
 * can read it.
 */
void OcrFontMatch::ReadDirectionFlags(OcrFont& font)
{
    forwardSettled = (font.IsForwardEnabled() && font.CanReadForward()) ? 0 : 1;
    backwardSettled = (font.IsBackwardEnabled() && font.CanReadBackward()) ? 0 : 1;
}

/*
 * ClearCandidates: nothing accepted; every candidate text empty with average, minimum and length
 * 0, and the rank order back to font order.
 */
void OcrFontMatch::ClearCandidates()
{
    accepted = -1;
    acceptedMinimum = 0;
    reportedScore = 0;
    for (int32_t i = 0; i < kMaxFonts; ++i) {
        texts[i][0] = '\0';
        averages[i] = 0;
        minimums[i] = 0;
        textLengths[i] = 0;
        order[i] = i;
    }
}

/*
 * Match (formats, useFormat, font): reads the row over all its characters in each direction the
 * font enables and can read, keeps the accepted reading of each, and chooses the one with the
 * higher score (a tie keeps forward). Returns 0 when a result was accepted; otherwise 1 with both
 * results cleared and the forward one chosen.
 */
int32_t OcrFontMatch::Match(OcrFormatSet* formats, uint8_t useFormat, OcrFont& font)
{
    stretch_ = false;
    return MatchDirections(formats, useFormat, font);
}

/*
 * MatchWithRetry (formats, useFormat, font): Match at the font's level; when that fails, Match
 * once more at level 0 and, when it accepts a reading, replace every character of the chosen
 * text whose score is below the first level's threshold by '*'. The level is restored. Returns 0
 * only when the first match accepted; a marked reading from the second still answers 1.
 */
int32_t OcrFontMatch::MatchWithRetry(OcrFormatSet* formats, uint8_t useFormat, OcrFont& font)
{
    stretch_ = false;
    return RetryMatch(formats, useFormat, font);
}

int32_t OcrFontMatch::RetryMatch(OcrFormatSet* formats, uint8_t useFormat, OcrFont& font)
{
    uint8_t level = 5;
    font.GetThresholdLevel(level);
    const int32_t t = IntegerPart(font.GetThreshold() * font.GetScoreScale());
    if (MatchDirections(formats, useFormat, font) == 0)
        return 0;
    uint8_t zero = 0;
    font.SetThresholdLevel(zero);
    if (MatchDirections(formats, useFormat, font) == 0) {
        for (int32_t j = 0; j < chosen->count && j < OcrMatchResult::kMaxChars; ++j) {
            if (chosen->charScores[j] < t)
                chosen->text[j] = '*';
        }
    }
    font.SetThresholdLevel(level);
    return 1;
}

/*
 * MatchRange (formats, useFormat, font, firstChar, n, retry, input): the match of Match, or of
 * MatchWithRetry when retry is set, over characters firstChar .. firstChar + n - 1 alone: the
 * candidate texts, their statistics, the format test and the result scores cover that stretch,
 * which begins at firstChar in the found order and at (row count - firstChar - n) read turned.
 * With the font's input feature the stretch's characters are chosen for the stretch itself
 * (against formats of its own length); without it they are cut from the choice for the whole
 * row. Returns 1 at once, reading nothing, unless 0 <= firstChar, 1 <= n and firstChar + n <=
 * GetCharCount.
 */
int32_t OcrFontMatch::MatchRange(OcrFormatSet* formats, uint8_t useFormat, OcrFont& font, int32_t firstChar,
                                 int32_t n, bool retry, OcrFeature* input)
{
    const int32_t rowCount = font.GetCharCount();
    if (firstChar < 0 || n < 1 || firstChar > rowCount - n)
        return 1;
    first = firstChar;
    count = n;
    stretch_ = true;
    stretchInput_ = input;
    const int32_t status = retry ? RetryMatch(formats, useFormat, font) : MatchDirections(formats, useFormat, font);
    stretch_ = false;
    stretchInput_ = nullptr;
    return status;
}

// First position of the matched stretch in direction d: the whole row starts at 0.
int32_t OcrFontMatch::StretchStart(int32_t d, int32_t rowCount) const
{
    if (!stretch_)
        return 0;
    return d == 0 ? first : rowCount - first - count;
}

// Where the score rows of direction d begin the matched characters: the stretch's start when its
// characters were cut from the whole row's, else 0.
int32_t OcrFontMatch::ScoreStart(int32_t d, int32_t rowCount) const
{
    return stretch_ && stretchInput_ == nullptr ? StretchStart(d, rowCount) : 0;
}

/*
 * ReadStretch (input, d, i, start, formats, out): the stretch of direction d read against
 * reference font i through the input feature, as the fonts read a whole row: ranked for every
 * position, then its count characters from start chosen (against the formats when the format
 * switch is on). Returns the number of codes written; 0 for a row of no character or more than
 * 200 and when the ranking fails.
 */
int32_t OcrFontMatch::ReadStretch(OcrFeature& input, int32_t d, int32_t i, int32_t start, const OcrFormatSet* formats,
                                  CharCode* out)
{
    input.SetBackward(static_cast<uint8_t>(d));
    const int32_t rowCount = input.GetCharCount();
    if (rowCount < 1 || rowCount > OcrFeature::kMaxScores || input.Recognize(i) != 0)
        return 0;
    return input.MatchFormats(out, kCodeCapacity, formats, i, start, count);
}

int32_t OcrFontMatch::MatchDirections(OcrFormatSet* formats, uint8_t useFormat, OcrFont& font)
{
    const bool forwardOn = font.IsForwardEnabled();
    const bool backwardOn = font.IsBackwardEnabled();
    const bool forwardReadable = font.CanReadForward();
    const bool backwardReadable = font.CanReadBackward();
    for (int32_t d = 0; d < 2; ++d) {
        OcrMatchResult& result = d == 0 ? forwardResult : backwardResult;
        result.Clear();
        const bool on = d == 0 ? (forwardOn && forwardReadable) : (backwardOn && backwardReadable);
        if (!on || MatchWholeRow(d, formats, useFormat, font) != 0)
            continue;
        const int32_t n = textLengths[accepted];
        result.forward = d == 0 ? 1 : 0;
        result.fontIndex = accepted;
        result.score = reportedScore;
        result.minimum = acceptedMinimum;
        if (n > 0 && n <= OcrMatchResult::kMaxChars) {
            const int32_t start = ScoreStart(d, font.GetCharCount());
            for (int32_t j = 0; j < n; ++j) {
                const int32_t p = start + j;
                result.charScores[j] = p < kCodeCapacity ? scores[d][accepted][p] : 0;
            }
            for (int32_t j = 0; j <= n; ++j)
                result.text[j] = texts[accepted][j];
            result.count = n;
        }
        for (int32_t j = 0; j < count && j < OcrMatchResult::kMaxChars; ++j)
            result.charFlags[j] = font.GetCharFlag(first + j) ? 1 : 0;
    }
    if (forwardResult.score == 0 && backwardResult.score == 0) {
        forwardResult.Clear();
        backwardResult.Clear();
        chosen = &forwardResult;
        return 1;
    }
    chosen = backwardResult.score > forwardResult.score ? &backwardResult : &forwardResult;
    return chosen->fontIndex == -1 ? 1 : 0;
}

/*
 * MatchWholeRow (d, formats, useFormat, font): reads the row in direction d (0 forward, 1 turned)
 * with every enabled reference font into candidate texts and score rows, marks the direction
 * settled, and accepts a candidate. Returns 0 when one was accepted.
 */
int32_t OcrFontMatch::MatchWholeRow(int32_t d, OcrFormatSet* formats, uint8_t useFormat, OcrFont& font)
{
    ClearCandidates();
    const int32_t rowCount = font.GetCharCount();
    const int32_t start = StretchStart(d, rowCount);
    for (int32_t i = 0; i < FontsInRange(font); ++i) {
        if (!font.IsFontEnabled(i))
            continue;
        CharCode* out = codes[d][i];
        const bool ownStretch = stretch_ && stretchInput_ != nullptr;
        int32_t n = ownStretch ? ReadStretch(*stretchInput_, d, i, start, formats, out)
                               : font.RecognizeRow(out, kCodeCapacity, formats, static_cast<uint8_t>(d), i);
        if (n < 0)
            n = 0;
        if (n > kCodeCapacity)
            n = kCodeCapacity;
        // The text of the codes read (a stretch cut from the whole row: of its codes alone), as far
        // as it fits.
        int32_t from = 0;
        int32_t to = n;
        if (stretch_ && !ownStretch) {
            from = start;
            to = start + count < n ? start + count : n;
        }
        int32_t length = 0;
        for (int32_t j = from; j < to; ++j) {
            const int32_t bytes = out[j].length < 0 ? 0 : (out[j].length > 3 ? 3 : out[j].length);
            if (length + bytes > kTextCapacity - 1)
                break;
            for (int32_t b = 0; b < bytes; ++b)
                texts[i][length++] = out[j].bytes[b];
        }
        texts[i][length] = '\0';
        textLengths[i] = length;
        if (ownStretch) {
            for (int32_t j = 0; j < count && j < kCodeCapacity; ++j)
                scores[d][i][j] = IntegerScore(font, start + j);
        } else {
            for (int32_t j = 0; j < rowCount && j < kCodeCapacity; ++j)
                scores[d][i][j] = IntegerScore(font, j);
        }
    }
    if (d == 0)
        forwardSettled = 1;
    else
        backwardSettled = 1;
    if (stretch_)
        Statistics(font, d, ScoreStart(d, rowCount), count);
    else
        Statistics(font, d, 0, rowCount);
    return Accept(d, formats, useFormat, font);
}

/*
 * Statistics (font, d, start, n): the average (rounded half up) and the minimum of each enabled
 * font's character scores start .. start + n - 1 in direction d; average 0 for n < 1. Positions
 * beyond the score rows are not read.
 */
void OcrFontMatch::Statistics(OcrFont& font, int32_t d, int32_t start, int32_t n)
{
    if (start < 0)
        start = 0;
    if (n > kCodeCapacity - start)
        n = kCodeCapacity - start;
    for (int32_t i = 0; i < FontsInRange(font); ++i) {
        if (!font.IsFontEnabled(i))
            continue;
        const int32_t* s = scores[d][i] + start;
        if (n < 1) {
            averages[i] = 0;
            minimums[i] = s[0];
            continue;
        }
        int64_t sum = 0;
        int32_t m = s[0];
        for (int32_t j = 0; j < n; ++j) {
            sum += s[j];
            if (s[j] < m)
                m = s[j];
        }
        averages[i] = static_cast<int32_t>((2 * sum + 1) / (2 * int64_t{n}));
        minimums[i] = m;
    }
}

/*
 * Rank (font): sorts the font count's keys (the minimums when the font ranks by minimum, else the
 * averages) ascending with the font order as payload, then reverses both, best first. Equal keys
 * keep the order that the sort and the reversal give.
 */
void OcrFontMatch::Rank(OcrFont& font)
{
    const int32_t n = FontsInRange(font);
    int32_t* keys = font.RanksByMinimum() == 1 ? minimums : averages;
    QuickSortWithPayload(keys, order, n);
    ReverseRanking(keys, order, n);
}

/*
 * Accept (d, formats, useFormat, font): ranks the candidates and accepts the first, in rank
 * order, that fits the format set (when useFormat is set; no set then accepts nothing) and whose
 * minimum exceeds the threshold of the font's level. Returns 0 when one was accepted.
 */
int32_t OcrFontMatch::Accept(int32_t d, OcrFormatSet* formats, uint8_t useFormat, OcrFont& font)
{
    Rank(font);
    const bool byMinimum = font.RanksByMinimum() == 1;
    const int32_t t = IntegerPart(font.GetThreshold() * font.GetScoreScale());
    const int32_t n = FontsInRange(font);
    int32_t k = 0;
    for (; k < n; ++k) {
        const int32_t f = order[k];
        if (f < 0 || f >= kMaxFonts)
            continue;
        const int32_t m = byMinimum ? minimums[k] : minimums[f];
        if (useFormat) {
            if (formats == nullptr)
                continue;
            if (formats->Match(texts[f], textLengths[f], d == 1) != 0)
                continue;
        }
        if (m > t) {
            accepted = f;
            acceptedMinimum = m;
            break;
        }
    }
    if (accepted == -1) {
        reportedScore = 0;
        return 1;
    }
    reportedScore = byMinimum ? minimums[k] : averages[k];
    return 0;
}

}  // namespace Velmora::Ocr
