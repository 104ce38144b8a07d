// Bounded text over fixed-size character buffers: copies, appends, number formatters, parsers,
// searches and array copies. Nothing here allocates or throws.
//
// Writers return 0 when the whole text was written and 1 when it was not (a missing argument or a
// destination that is too small). Number formatters return the number of characters written and 0
// when the text does not fit. A size is always the size of the whole destination buffer,
// terminator included; a length never counts the terminator.
#pragma once

#include <cstdint>

namespace Velmora {

int32_t TextLength(const char* text);

int32_t CopyText(char* destination, int32_t size, const char* source, int32_t count);
int32_t CopyTextZ(char* destination, int32_t size, const char* source);
int32_t AppendText(char* destination, int32_t size, const char* source);
int32_t AppendTextN(char* destination, int32_t size, const char* source, int32_t count);

int32_t DecimalDigitCount(uint64_t value);
int32_t FormatUnsigned(char* destination, int32_t size, uint64_t value, int32_t minDigits);
int32_t FormatInt(char* destination, int32_t size, int32_t value, int32_t minDigits);
int32_t FormatFixed(char* destination, int32_t size, double value, int32_t decimals);

uint64_t ParseDecimal(const char* text, int32_t count);
int32_t ParseHex(const char* text, int32_t count);
int32_t FindText(const char* haystack, int32_t haystackCount, const char* needle, int32_t needleLength);
int32_t FindTextZ(const char* haystack, int32_t haystackCount, const char* needle);
bool StartsWith(const char* a, const char* b, int32_t count);

// Size of the destination that ReadLine fills.
inline constexpr int32_t kReadLineSize = 500;
int32_t ReadLine(char* destination, const char* source, int32_t sourceLength, bool strip);

int32_t CopyBytes(uint8_t* destination, const uint8_t* source, int32_t count, int32_t capacity);
int32_t CopyInts(int32_t* destination, const int32_t* source, int32_t count, int32_t capacity);
int32_t SumInts(const int32_t* values, int32_t count);
int32_t MinInt(int32_t a, int32_t b);

}  // namespace Velmora
