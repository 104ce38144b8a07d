#include "base/BoundedText.h"

#include <cmath>
#include <cstring>

namespace Velmora {

namespace {

// True when the text holds at least count characters before its terminator; reads no further
// than count characters.
bool HasAtLeast(const char* text, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (text[i] == '\0') return false;
    }
    return true;
}

// Length of the text held in a buffer of the given size, or -1 when the buffer holds no
// terminator (then it holds no text, and nothing may be appended to it).
int32_t HeldLength(const char* buffer, int32_t size) {
    if (size < 1) return -1;
    const void* end = std::memchr(buffer, '\0', static_cast<size_t>(size));
    return end == nullptr ? -1 : static_cast<int32_t>(static_cast<const char*>(end) - buffer);
}

}  // namespace

/*
 * TextLength (text): the number of characters before the terminator; 0 for a null text.
 */
int32_t TextLength(const char* text) {
    if (text == nullptr) return 0;
    size_t n = std::strlen(text);
    return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
}

/*
 * CopyText (destination, size, source, count): writes the first count characters of the source
 * and a terminator at the start of the destination. Returns 1, writing nothing, when either
 * pointer is null, count is negative, size is not greater than count, or the source is shorter
 * than count characters. Source and destination may overlap.
 */
int32_t CopyText(char* destination, int32_t size, const char* source, int32_t count) {
    if (destination == nullptr || source == nullptr || count < 0 || size <= count) return 1;
    if (!HasAtLeast(source, count)) return 1;
    std::memmove(destination, source, static_cast<size_t>(count));
    destination[count] = '\0';
    return 0;
}

/*
 * CopyTextZ (destination, size, source): CopyText of the whole source.
 */
int32_t CopyTextZ(char* destination, int32_t size, const char* source) {
    if (source == nullptr) return 1;
    return CopyText(destination, size, source, TextLength(source));
}

/*
 * AppendTextN (destination, size, source, count): writes the first count characters of the
 * source after the text the destination holds, then a terminator. Returns 1, writing nothing,
 * when either pointer is null, count is negative, the source is shorter than count, the buffer
 * holds no terminated text, or size is not greater than the held length plus count.
 */
int32_t AppendTextN(char* destination, int32_t size, const char* source, int32_t count) {
    if (destination == nullptr || source == nullptr || count < 0) return 1;
    int32_t held = HeldLength(destination, size);
    if (held < 0 || int64_t{size} <= int64_t{held} + count) return 1;
    return CopyText(destination + held, size - held, source, count);
}

/*
 * AppendText (destination, size, source): AppendTextN with the whole source.
 */
int32_t AppendText(char* destination, int32_t size, const char* source) {
    if (source == nullptr) return 1;
    return AppendTextN(destination, size, source, TextLength(source));
}

/*
 * DecimalDigitCount (value): the number of decimal digits of the value; 1 for 0.
 */
int32_t DecimalDigitCount(uint64_t value) {
    int32_t n = 1;
    while (value >= 10) {
        value /= 10;
        ++n;
    }
    return n;
}

/*
 * FormatUnsigned (destination, size, value, minDigits): writes the value in decimal, padded
 * with '0' on the left to at least minDigits digits, and a terminator. Returns the number of
 * digits n; returns 0 and writes nothing when size is not greater than n.
 */
int32_t FormatUnsigned(char* destination, int32_t size, uint64_t value, int32_t minDigits) {
    if (destination == nullptr) return 0;
    int32_t n = DecimalDigitCount(value);
    if (minDigits > n) n = minDigits;
    if (size <= n) return 0;
    destination[n] = '\0';
    for (int32_t i = n - 1; i >= 0; --i) {
        destination[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return n;
}

/*
 * FormatInt (destination, size, value, minDigits): makes the destination empty, writes "-" for a
 * negative value, then the magnitude with FormatUnsigned in the space that remains. Returns the
 * digit count (the "-" not counted), 0 when the text does not fit; a lone "-" may then remain.
 * A size below 1 writes nothing.
 */
int32_t FormatInt(char* destination, int32_t size, int32_t value, int32_t minDigits) {
    if (destination == nullptr || size < 1) return 0;
    destination[0] = '\0';
    if (value >= 0) return FormatUnsigned(destination, size, static_cast<uint64_t>(value), minDigits);
    if (size <= 1) return 0;
    destination[0] = '-';
    destination[1] = '\0';
    uint64_t magnitude = static_cast<uint64_t>(-static_cast<int64_t>(value));
    return FormatUnsigned(destination + 1, size - 1, magnitude, minDigits);
}

/*
 * FormatFixed (destination, size, value, decimals): writes the integer part (FormatInt), '.',
 * and decimals digits, truncated, never rounded (2.71828 with 3 decimals gives "2.718"). Returns
 * the number of characters written, or 0 when the text does not fit; the integer part can then
 * remain in the destination. A value that is not finite or whose integer part exceeds 32 bits,
 * and a negative number of decimals, give 0 and an empty destination.
 */
int32_t FormatFixed(char* destination, int32_t size, double value, int32_t decimals) {
    if (destination == nullptr || size < 1) return 0;
    destination[0] = '\0';
    if (decimals < 0 || !std::isfinite(value) || value >= 2147483648.0 || value <= -2147483649.0) return 0;
    double whole = std::trunc(value);
    if (FormatInt(destination, size, static_cast<int32_t>(whole), 0) == 0) return 0;
    // The '-' of a negative value is part of the written text.
    int32_t k = TextLength(destination);
    if (int64_t{size} <= int64_t{k} + decimals + 1) return 0;
    destination[k] = '.';
    double working = value;
    for (int32_t i = 1; i <= decimals; ++i) {
        working *= 10.0;
        // fmod of the truncated value is exact and stays defined where a 64-bit cast would not.
        double digit = std::fabs(std::fmod(std::trunc(working), 10.0));
        destination[k + i] = static_cast<char>('0' + static_cast<int32_t>(digit));
    }
    destination[k + 1 + decimals] = '\0';
    return k + 1 + decimals;
}

/*
 * ParseDecimal (text, count): the value of exactly count decimal digits, wrapping at 64 bits;
 * 0 when count is below 1, the text is null or any of the count characters is not '0'..'9'.
 * Reading stops at the first non-digit, so the terminator is never passed.
 */
uint64_t ParseDecimal(const char* text, int32_t count) {
    if (text == nullptr || count < 1) return 0;
    uint64_t value = 0;
    for (int32_t i = 0; i < count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

/*
 * ParseHex (text, count): the value of exactly count hexadecimal digits of either case, in
 * 32 bits (only the last eight digits count, so "FFFFFFFF" gives -1 like an error); -1 when any
 * of them is another character or the text is null, 0 when count is below 1.
 */
int32_t ParseHex(const char* text, int32_t count) {
    if (count < 1) return 0;
    if (text == nullptr) return -1;
    uint32_t value = 0;
    for (int32_t i = 0; i < count; ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
        uint32_t digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            return -1;
        }
        value = (value << 4) | digit;
    }
    return static_cast<int32_t>(value);
}

/*
 * FindText (haystack, haystackCount, needle, needleLength): the first position i below
 * haystackCount at which the haystack's text begins with the first needleLength characters of
 * the needle; -1 when there is none, when a count is below 1, or when a text is null or the
 * needle is shorter than needleLength. Nothing after the haystack's terminator is examined.
 */
int32_t FindText(const char* haystack, int32_t haystackCount, const char* needle, int32_t needleLength) {
    if (haystack == nullptr || needle == nullptr || haystackCount < 1 || needleLength < 1) return -1;
    if (!HasAtLeast(needle, needleLength)) return -1;
    for (int32_t i = 0; i < haystackCount && haystack[i] != '\0'; ++i) {
        int32_t j = 0;
        // A needle character is never the terminator, so a mismatch stops at the haystack's end.
        while (j < needleLength && haystack[i + j] == needle[j]) ++j;
        if (j == needleLength) return i;
    }
    return -1;
}

/*
 * FindTextZ (haystack, haystackCount, needle): FindText with the needle's whole length.
 */
int32_t FindTextZ(const char* haystack, int32_t haystackCount, const char* needle) {
    return FindText(haystack, haystackCount, needle, TextLength(needle));
}

/*
 * StartsWith (a, b, count): true when both texts are non-null, count is at least 1, and both
 * begin with the same count characters (so both are at least count characters long).
 */
bool StartsWith(const char* a, const char* b, int32_t count) {
    if (a == nullptr || b == nullptr || count < 1) return false;
    for (int32_t i = 0; i < count; ++i) {
        if (a[i] == '\0' || a[i] != b[i]) return false;
    }
    return true;
}

/*
 * ReadLine (destination, source, sourceLength, strip): copies the source's first line, its '\n'
 * included, or the whole source when it holds no '\n', into a destination of kReadLineSize bytes
 * and terminates it. Returns the number of characters copied; with strip, trailing CR and LF are
 * removed first and the remaining length returned. A line of 499 characters or more without its
 * end, a source length below 1 or a null pointer give 0 and leave the destination unterminated.
 */
int32_t ReadLine(char* destination, const char* source, int32_t sourceLength, bool strip) {
    if (destination == nullptr || source == nullptr || sourceLength < 1) return 0;
    int32_t n = 0;
    for (int32_t i = 0; i < kReadLineSize - 1; ++i) {
        destination[i] = source[i];
        if (source[i] == '\n' || i == sourceLength - 1) {
            n = i + 1;
            break;
        }
    }
    if (n == 0) return 0;
    destination[n] = '\0';
    if (strip) {
        while (n > 0 && (destination[n - 1] == '\r' || destination[n - 1] == '\n')) destination[--n] = '\0';
    }
    return n;
}

/*
 * CopyBytes (destination, source, count, capacity): copies count bytes, correct for overlapping
 * arrays. Returns 1 and copies nothing when count is negative or above the capacity, or when a
 * pointer is null and count is not 0.
 */
int32_t CopyBytes(uint8_t* destination, const uint8_t* source, int32_t count, int32_t capacity) {
    if (count < 0 || count > capacity) return 1;
    if (count == 0) return 0;
    if (destination == nullptr || source == nullptr) return 1;
    std::memmove(destination, source, static_cast<size_t>(count));
    return 0;
}

/*
 * CopyInts (destination, source, count, capacity): CopyBytes for 32-bit integers; capacity
 * and count are in elements.
 */
int32_t CopyInts(int32_t* destination, const int32_t* source, int32_t count, int32_t capacity) {
    if (count < 0 || count > capacity) return 1;
    if (count == 0) return 0;
    if (destination == nullptr || source == nullptr) return 1;
    std::memmove(destination, source, static_cast<size_t>(count) * sizeof(int32_t));
    return 0;
}

/*
 * SumInts (values, count): their sum, wrapping at 32 bits; 0 for a count below 1 or a null array.
 */
int32_t SumInts(const int32_t* values, int32_t count) {
    if (values == nullptr || count < 1) return 0;
    uint32_t sum = 0;
    for (int32_t i = 0; i < count; ++i) sum += static_cast<uint32_t>(values[i]);
    return static_cast<int32_t>(sum);
}

/*
 * MinInt (a, b): the smaller one.
 */
int32_t MinInt(int32_t a, int32_t b) { return a < b ? a : b; }

}  // namespace Velmora
