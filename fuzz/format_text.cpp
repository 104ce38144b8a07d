// Fuzzes the format language: any text as a format string, and the format's queries, position
// tests and separated output over a text built from the same input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "text/JudgeForMrz.h"
#include "text/OcrFormatSet.h"
#include "text/OcrGroupSet.h"

using namespace Velmora::Ocr;

// Splits the input into an option byte, a format string and a read text, and adds the format to a
// fresh set. A rejected format ends the run; an accepted one goes through matching, position and
// row queries and separated output. The query results are dropped, while position count, gap
// count, output length and source length abort the run when wrong.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 400)
        return 0;
    const uint8_t options = data[0];
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const size_t restSize = size - 1;
    // The format is the part up to the first NUL byte (or all of it), the read text what follows.
    const size_t formatSize = strnlen(rest, restSize);
    // The size limit leaves at most 399 format bytes, so the zero fill always keeps a NUL after
    // the copy.
    char format[401] = {};
    std::memcpy(format, rest, formatSize);
    const char* text = formatSize < restSize ? rest + formatSize + 1 : "";
    // The separating NUL belongs to neither part: with 4 bytes "AB", NUL, "X", formatSize is 2 and
    // textLength is 4 - 2 - 1 = 1. The text has no terminator of its own, so its length must
    // travel with it.
    const int32_t textLength =
        formatSize < restSize ? static_cast<int32_t>(restSize - formatSize - 1) : 0;

    static Velmora::Menu::OcrGroupSet groups = [] {
        Velmora::Menu::OcrGroupSet g;
        const uint8_t digits[] = {0xF, 0xF, 0xC};
        const uint8_t all[18] = {0xF, 0xF, 0xF, 0xF, 0xF, 0xF, 0xF, 0xF, 0xF,
                                 0xF, 0xF, 0xF, 0xF, 0xF, 0xF, 0xF, 0xF, 0xF};
        g.AddGroup(digits, 3);
        g.AddGroup(all, 18);
        return g;
    }();
    static OcrMrzParser::JudgeForMrz mrzJudge;

    OcrFormatSet set(options & 1 ? &groups : nullptr);
    if (options & 2)
        set.SetJudge(&mrzJudge);
    set.strict = (options & 4) != 0;
    if (set.AddFormat(format, static_cast<int32_t>(formatSize)) != 0)
        return 0;
    const OcrFormatElement& e = set.formats[0];
    // One gap before each position plus one after the last gives positions + 1.
    if (e.positions < 1 || e.positions > OcrFormatElement::kMaxPositions || e.gaps.count != e.positions + 1)
        std::abort();

    OcrGapPattern measured;
    measured.count = textLength < kGapEntryCapacity ? textLength : kGapEntryCapacity;
    for (int32_t i = 0; i < measured.count; ++i)
        measured.entries[i] = static_cast<uint8_t>(text[i]);
    set.SetGapPattern(measured);
    set.Match(text, textLength, (options & 8) != 0);
    set.CountMatched(false);
    set.GetMatchedFormat(true, 0);
    OcrFormatElement::SameGaps(e.gaps, measured);

    // Runs past both ends on purpose, so out-of-range positions are queried too; 'A' stands in
    // where the text has no character.
    for (int32_t p = -1; p <= e.positions + 1; ++p) {
        e.CheckCharAt(p < textLength && p >= 0 ? text[p] : 'A', p);
        e.GetGapCount(p);
    }
    for (int32_t r = -1; r <= e.rows; ++r) {
        e.RowLength(r);
        e.SegmentCount(r, (options & 16) != 0);
        for (int32_t k = 0; k < 4; ++k) {
            e.SegmentLength(r, k);
            e.GapWidth(r, k);
        }
    }
    set.GetMinRowLength();
    set.GetMaxRowLength();
    set.GetMaxGapCount();
    set.IsNumericOnly();
    set.HasGapKind(options >> 5);
    set.HasEdgeGapKind(options >> 5);
    set.NeedsLowerCase();
    set.GetMinSegmentCount();

    char out[OcrFormatElement::kSeparatedCapacity];
    const int32_t n = e.InsertSeparators(out, text, textLength, options >> 4);
    if (n < 0 || n > OcrFormatElement::kMaxPositions)
        std::abort();
    char source[OcrFormatElement::kTextCapacity];
    // The source must come back at the full length that was added.
    if (e.GetSource(source, sizeof(source)) != static_cast<int32_t>(formatSize))
        std::abort();
    return 0;
}
