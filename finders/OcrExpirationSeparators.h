// The separators of an expiration date and the groups that hold its year, month and day: the
// expiration finder's separator context drives the separator search in one of four modes, reads
// date marks and slashes with the separator font, and checks that the groups form a date in the
// configured order, choosing how many characters each field takes.
#pragma once

#include <cstdint>

#include "geometry/Quad.h"
#include "recognition/OcrFontRequest.h"
#include "rows/OcrExpirationSeparatorState.h"
#include "rows/OcrSeparatorSearch.h"

namespace Velmora::Ocr {

class OcrFont;
class OcrPeriod;
class OcrSeparatorRecognizer;
struct OcrDateLayout;

// Year forms of a layout check: 0 four-digit year, 1 two-digit year, 2 no year.
int32_t YearLength(int32_t yearForm);

// Indices, inside a window of groups, of the year, month and day fields (-1 when absent).
struct DateFieldOrder {
    int32_t year = -1;
    int32_t month = -1;
    int32_t day = -1;
};

struct OcrExpirationSeparators {
    int32_t inputOrder = 1;  // 0 and 1 year-month-day, 2 day-month-year, 3 month-day-year
    OcrSeparatorRecognizer* recognizer = nullptr;
    OcrSeparatorSearch search;
    OcrExpirationSeparatorState separatorState;

    // The kind shared by the found separators whose centre lies in q (at most the first 3):
    // 6 when none does, 8 when they differ.
    int32_t KindInside(const Quad& q) const;
};

// The expiration finder's name for its separator context.
using ExpirationSeparatorRecord = OcrExpirationSeparators;

int32_t FindExpirationSeparators(OcrExpirationSeparators& context, int32_t mode, OcrFont* font,
                                 const OcrFontRequest* request, int32_t* kind, int32_t n,
                                 const Quad* quads);
int32_t SetExpirationSeparators(OcrExpirationSeparators& context, const OcrPeriod& periods, int32_t m,
                                int32_t n, const Quad* quads);
int32_t RepeatExpirationSeparators(OcrExpirationSeparators& context, const OcrDateLayout& layout,
                                   const Quad* quads, int32_t n);
int32_t CheckExpirationLayout(OcrExpirationSeparators& context, int32_t yearForm, bool reverse,
                              bool shortForms);

// Inner steps, open for tests.
int32_t SearchSeparatorGlyph(OcrExpirationSeparators& context, OcrFont* font,
                             const OcrFontRequest* request, int32_t n, const Quad* quads,
                             int32_t& kind);
int32_t CheckDateCharSeparators(OcrExpirationSeparators& context, int32_t n, const Quad* quads);
int32_t FindSlashSeparators(OcrExpirationSeparators& context, int32_t n, const Quad* quads,
                            OcrFont* font = nullptr, const OcrFontRequest* request = nullptr);
int32_t CheckUnseparatedDate(OcrExpirationSeparators& context, int32_t yearForm, bool reverse);
int32_t SetExpectedGroups(OcrExpirationSeparators& context, int32_t yearForm, bool reverse);
int32_t SearchGroupPattern(OcrExpirationSeparators& context, int32_t yearForm, bool reverse, bool noDay,
                           bool noYear);
int32_t BuildDateGroups(OcrExpirationSeparators& context, const DateFieldOrder& order, int32_t window,
                        int32_t start, int32_t yearForm, bool noDay, bool noYear);
int32_t MonthWidth(const OcrSeparatorSearch& search, int32_t monthGroup, int32_t groupStart, bool noDay);
DateFieldOrder GetFieldOrder(int32_t inputOrder, bool noDay, bool noYear, bool reverse);

}  // namespace Velmora::Ocr
