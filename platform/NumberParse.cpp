#include "platform/NumberParse.h"

#include <charconv>
#include <system_error>

namespace Velmora::Platform {

namespace {

// Leading blanks and a '+' are skipped, as the C library's strtol and strtod do; std::from_chars
// accepts neither.
int32_t SkipLead(const char* text, int32_t length) {
    int32_t i = 0;
    while (i < length && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    if (i + 1 < length && text[i] == '+' && text[i + 1] != '-') ++i;
    return i;
}

template <typename T>
int32_t ParseNumber(const char* text, int32_t length, T* value) {
    if (text == nullptr || value == nullptr || length < 1) return 0;
    int32_t start = SkipLead(text, length);
    T parsed{};
    auto [end, ec] = std::from_chars(text + start, text + length, parsed);
    if (ec != std::errc()) return 0;
    *value = parsed;
    return static_cast<int32_t>(end - text);
}

}  // namespace

/*
 * ParseInt32 (text, length, value): reads a decimal integer from the first length characters of
 * the text (leading blanks and one '+' or '-' allowed). Returns the number of characters used,
 * blanks included, and stores the value; returns 0 and leaves the value unchanged when no number
 * starts there or it does not fit in 32 bits.
 */
int32_t ParseInt32(const char* text, int32_t length, int32_t* value) {
    return ParseNumber(text, length, value);
}

/*
 * ParseDouble (text, length, value): the same for a decimal floating-point number with a '.'
 * as the decimal point and an optional exponent, never the host locale's separator. Out-of-range
 * values return 0.
 */
int32_t ParseDouble(const char* text, int32_t length, double* value) {
    return ParseNumber(text, length, value);
}

}  // namespace Velmora::Platform
