#include "finders/OcrDateLayout.h"

#include "chars/CharCode.h"
#include "chars/OcrCharRow.h"
#include "rows/CharInSet.h"

namespace Velmora::Ocr {

namespace {

constexpr uint8_t kLayoutSet[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'Y', 'M', 'D', 'T', '/'};

bool Expired(const OcrTimeLimit* limit)
{
    return limit != nullptr && limit->IsExpired();
}

void ClearRecord(OcrDateLayout::CharRecord& record)
{
    record.matches = 0;
    record.code = 0;
    record.extra[0] = 0;
    record.extra[1] = 0;
}

}  // namespace

/*
 * OcrDateLayout: every field cleared (Clear); the fourth byte of each character record 0 too.
 */
OcrDateLayout::OcrDateLayout()
{
    for (CharRecord& record : chars)
        record.extra[2] = 0;
    Clear();
}

/*
 * OcrDateLayout::Clear: no characters, kind 8, positions, shift and slash count 0, forward,
 * year expected, and the first seven bytes of every character record 0.
 */
void OcrDateLayout::Clear()
{
    charCount = 0;
    kind = 8;
    yearPos = monthPos = dayPos = timePos = 0;
    shift = 0;
    slashCount = 0;
    forward = true;
    noYear = false;
    for (CharRecord& record : chars)
        ClearRecord(record);
}

/*
 * OcrDateLayout::ResetHeader: no characters, kind 8, the four positions -1, shift and slash count
 * 0, forward on and no-year off; the character records stay as they are.
 */
void OcrDateLayout::ResetHeader()
{
    charCount = 0;
    kind = 8;
    yearPos = monthPos = dayPos = timePos = -1;
    shift = 0;
    slashCount = 0;
    forward = true;
    noYear = false;
}

/*
 * OcrDateLayout::Analyse: classifies the row's characters against "0123456789YMDT/" with the
 * font's single-character recognition, one cleared record per character; that recognition names
 * no character, so no layout is ever found. Always 1 (kind 8): at once without a font or for a
 * row of 0 or more than 50 characters, and at the character where the time limit has run out.
 */
int32_t OcrDateLayout::Analyse(const OcrCharRow& row, OcrFont* font, const OcrTimeLimit* limit,
                               uint8_t inverted, bool forwardReading, bool noYearDate)
{
    yearPos = monthPos = dayPos = timePos = -1;
    charCount = 0;
    kind = 8;
    shift = 0;
    slashCount = 0;
    forward = forwardReading;
    noYear = noYearDate;
    if (font == nullptr || row.count < 1 || row.count > kMaxChars)
        return 1;
    for (int32_t i = 0; i < row.count; ++i) {
        if (Expired(limit))
            return 1;
        CharRecord& record = chars[charCount++];
        ClearRecord(record);
        CharCode code;
        RecognizeCharInSet(font, row.chars[i], code, kLayoutSet, static_cast<int32_t>(sizeof(kLayoutSet)),
                           inverted, limit);
    }
    kind = 8;
    return 1;
}

/*
 * OcrDateLayout::ExtractChars: the quads of the date's characters, the row's characters from
 * `shift` on (at most 20 and no further than the layout's characters), into out. Returns their
 * number; 0 without a layout (kind 8), with no character left, or when the limit has run out.
 */
int32_t OcrDateLayout::ExtractChars(Quad* out, const OcrCharRow& row, const OcrTimeLimit* limit) const
{
    if (out == nullptr || kind == 8 || Expired(limit))
        return 0;
    const int32_t end = charCount < row.count ? charCount : row.count;
    int32_t n = 0;
    for (int32_t i = shift < 0 ? 0 : shift; i < end && n < kMaxDateChars; ++i)
        out[n++] = row.chars[i];
    return n;
}

}  // namespace Velmora::Ocr
