// Recognised character codes and the fixed table of the 74 character texts that the recognisers
// index: digits, upper- and lower-case letters, a few symbols and three marker bytes.
#pragma once

#include <cstdint>

namespace Velmora::Ocr {

// One recognised character of one or two bytes (Shift_JIS double-byte characters included).
struct CharCode {
    int32_t length = 0;
    char bytes[3] = {};
};

// Number of texts in the character index table.
inline constexpr int32_t kCharIndexCount = 74;

// The character index table: 0..9 "0".."9", 10..35 "A".."Z", 36..61 "a".."z", 62 "<", 63 ">",
// 64 "*", 65 "+", 66 "#", 67 "(", 68 ")", 69 "/", 70 the backslash, 71..73 the marker bytes 1..3.
inline constexpr const char* CharIndexTable[kCharIndexCount] = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "<", ">", "*", "+", "#", "(", ")", "/", "\\", "\x01", "\x02", "\x03",
};

CharCode& CharCodeFromIndex(CharCode& out, int32_t i);
int32_t CharIndexOf(const char* text);
void MakeCharCode(CharCode& out, const char* text, int32_t n);
bool HasNoMarkerCodes(const char* text, int32_t n);
bool IsDigitToken(const CharCode& code);

/*
 * CopyChosenChars: copies the chosen code of positions first .. first + n - 1 of a character set
 * (its GetChosen(out, position)) into out[0..n-1] and returns n; returns 0 and copies nothing when
 * n < 0 or n > max.
 */
template <class CharSet>
int32_t CopyChosenChars(CharCode* out, const CharSet& set, int32_t max, int32_t first, int32_t n)
{
    if (out == nullptr || n < 0 || n > max)
        return 0;
    for (int32_t i = 0; i < n; ++i)
        set.GetChosen(out[i], static_cast<int32_t>(static_cast<uint32_t>(first) + static_cast<uint32_t>(i)));
    return n;
}

}  // namespace Velmora::Ocr
