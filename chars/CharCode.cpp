#include "chars/CharCode.h"

#include <cstring>

namespace Velmora::Ocr {

/*
 * CharCodeFromIndex: out becomes length 0 with zero bytes, then, for an index of the table whose
 * text is at most two bytes long (every entry is), that text and its length. Returns out.
 */
CharCode& CharCodeFromIndex(CharCode& out, int32_t i)
{
    out = CharCode{};
    if (i < 0 || i >= kCharIndexCount)
        return out;
    const char* text = CharIndexTable[i];
    const size_t n = std::strlen(text);
    if (n <= 2) {
        std::memcpy(out.bytes, text, n);
        out.length = static_cast<int32_t>(n);
    }
    return out;
}

/*
 * CharIndexOf: the first index 0..73 whose text equals the NUL-terminated text; 0 (the index of
 * "0") when none does or no text is given.
 */
int32_t CharIndexOf(const char* text)
{
    if (text == nullptr)
        return 0;
    for (int32_t i = 0; i < kCharIndexCount; ++i)
        if (std::strcmp(CharIndexTable[i], text) == 0)
            return i;
    return 0;
}

/*
 * MakeCharCode: when text is given and 0 <= n <= 2, copies its n bytes into out and sets length
 * n; otherwise out stays as it was.
 */
void MakeCharCode(CharCode& out, const char* text, int32_t n)
{
    if (text == nullptr || n < 0 || n > 2)
        return;
    std::memcpy(out.bytes, text, static_cast<size_t>(n));
    out.length = n;
}

/*
 * HasNoMarkerCodes: false when one of the n bytes of text, looked up as a one-character text,
 * maps to a table entry whose single byte is 0, 1 or 2 (in effect the marker bytes 1 and 2);
 * true otherwise, and for n <= 0 or no text.
 */
bool HasNoMarkerCodes(const char* text, int32_t n)
{
    if (text == nullptr)
        return true;
    for (int32_t i = 0; i < n; ++i) {
        const char one[2] = {text[i], '\0'};
        const char* entry = CharIndexTable[CharIndexOf(one)];
        if (entry[0] != '\0' && entry[1] == '\0' && static_cast<unsigned char>(entry[0]) <= 2)
            return false;
    }
    return true;
}

/*
 * IsDigitToken: true for a one-byte code '0'..'9'.
 */
bool IsDigitToken(const CharCode& code)
{
    return code.length == 1 && code.bytes[0] >= '0' && code.bytes[0] <= '9';
}

}  // namespace Velmora::Ocr
