#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/BoundedText.h"

using namespace Velmora;

namespace {

// A buffer whose bytes beyond the stated size must keep their first values, to catch writes
// past the size a writer was given.
struct Guarded {
    char bytes[64];
    char initial[64];
    explicit Guarded(const char* start = "") {
        std::memset(bytes, '#', sizeof bytes);
        std::strcpy(bytes, start);
        std::memcpy(initial, bytes, sizeof bytes);
    }
    bool GuardIntact(int32_t size) const {
        for (size_t i = static_cast<size_t>(size < 0 ? 0 : size); i < sizeof bytes; ++i) {
            if (bytes[i] != initial[i]) return false;
        }
        return true;
    }
};

}  // namespace

TEST(BoundedText, CopyTextFitsOrWritesNothing) {
    struct Case {
        int32_t size;
        const char* source;
        int32_t count;
        int32_t status;
        const char* result;  // buffer text afterwards; it starts as "old"
    } cases[] = {
        {1, "abc", 0, 0, ""},
        {0, "abc", 0, 1, "old"},
        {4, "abc", 3, 0, "abc"},
        {3, "abc", 3, 1, "old"},      // no room for the terminator
        {10, "abc", 5, 1, "old"},     // source shorter than the count
        {10, "abcdef", 2, 0, "ab"},
        {10, "abc", -1, 1, "old"},
        {10, nullptr, 0, 1, "old"},
    };
    for (const auto& c : cases) {
        Guarded g("old");
        EXPECT_EQ(CopyText(g.bytes, c.size, c.source, c.count), c.status) << c.size << " " << c.count;
        EXPECT_STREQ(g.bytes, c.result) << c.size << " " << c.count;
    }
    EXPECT_EQ(CopyText(nullptr, 10, "a", 1), 1);
}

TEST(BoundedText, CopyAndAppendWholeTexts) {
    struct Case {
        const char* start;
        int32_t size;
        const char* source;
        int32_t copyStatus;
        int32_t appendStatus;
        const char* appended;
    } cases[] = {
        {"abc", 6, "de", 0, 0, "abcde"},
        {"abc", 5, "de", 0, 1, "abc"},
        {"", 1, "", 0, 0, ""},
        {"abc", 4, "", 0, 0, "abc"},
        {"ab", 3, "xyz", 1, 1, "ab"},
    };
    for (const auto& c : cases) {
        Guarded g(c.start);
        EXPECT_EQ(AppendText(g.bytes, c.size, c.source), c.appendStatus) << c.start << "+" << c.source;
        EXPECT_STREQ(g.bytes, c.appended);
        EXPECT_TRUE(g.GuardIntact(c.size));
        Guarded h(c.start);
        EXPECT_EQ(CopyTextZ(h.bytes, c.size, c.source), c.copyStatus) << c.source;
    }
    char b[8] = "ab";
    EXPECT_EQ(AppendText(b, 8, nullptr), 1);
    EXPECT_EQ(AppendText(nullptr, 8, "x"), 1);
    EXPECT_EQ(CopyTextZ(b, 8, nullptr), 1);
    // A buffer that holds no terminator within its size holds no text to append to.
    char full[4] = {'w', 'x', 'y', 'z'};
    EXPECT_EQ(AppendText(full, 4, ""), 1);
}

TEST(BoundedText, AppendTextNCountsOnlyWhatItTakes) {
    Guarded g("ab");
    EXPECT_EQ(AppendTextN(g.bytes, 5, "cdef", 2), 0);
    EXPECT_STREQ(g.bytes, "abcd");
    EXPECT_EQ(AppendTextN(g.bytes, 5, "e", 1), 1);  // 4 + 1 is not below 5
    EXPECT_EQ(AppendTextN(g.bytes, 20, "e", 2), 1);  // source shorter than the count
    EXPECT_EQ(AppendTextN(g.bytes, 20, "e", -1), 1);
    EXPECT_STREQ(g.bytes, "abcd");
    EXPECT_TRUE(g.GuardIntact(5));
}

TEST(BoundedText, FormatUnsignedAndDigitCount) {
    struct Case {
        uint64_t value;
        int32_t minDigits;
        int32_t size;
        int32_t result;
        const char* text;  // "" when nothing is written (buffer starts as "old")
    } cases[] = {
        {7, 2, 10, 2, "07"},
        {0, 0, 10, 1, "0"},
        {123, 0, 3, 0, "old"},
        {123, 0, 4, 3, "123"},
        {5, 4, 4, 0, "old"},
        {18446744073709551615ull, 0, 21, 20, "18446744073709551615"},
        {42, -3, 10, 2, "42"},
    };
    for (const auto& c : cases) {
        Guarded g("old");
        EXPECT_EQ(FormatUnsigned(g.bytes, c.size, c.value, c.minDigits), c.result) << c.value;
        EXPECT_STREQ(g.bytes, c.text) << c.value;
        EXPECT_TRUE(g.GuardIntact(c.size));
    }
    EXPECT_EQ(DecimalDigitCount(0), 1);
    EXPECT_EQ(DecimalDigitCount(9), 1);
    EXPECT_EQ(DecimalDigitCount(10), 2);
    EXPECT_EQ(DecimalDigitCount(18446744073709551615ull), 20);
}

TEST(BoundedText, FormatIntCountsDigitsWithoutTheSign) {
    struct Case {
        int32_t value;
        int32_t minDigits;
        int32_t size;
        int32_t result;
        const char* text;
    } cases[] = {
        {-45, 0, 10, 2, "-45"},
        {45, 3, 10, 3, "045"},
        {-45, 0, 3, 0, "-"},   // the lone sign stays
        {-45, 0, 1, 0, ""},
        {INT32_MIN, 0, 12, 10, "-2147483648"},
        {0, 0, 2, 1, "0"},
    };
    for (const auto& c : cases) {
        Guarded g("old");
        EXPECT_EQ(FormatInt(g.bytes, c.size, c.value, c.minDigits), c.result) << c.value;
        EXPECT_STREQ(g.bytes, c.text) << c.value;
        EXPECT_TRUE(g.GuardIntact(c.size));
    }
    Guarded g("old");
    EXPECT_EQ(FormatInt(g.bytes, 0, 5, 0), 0);
    EXPECT_STREQ(g.bytes, "old");  // a size of 0 writes nothing, not even a terminator
}

TEST(BoundedText, FormatFixedTruncatesDigits) {
    struct Case {
        double value;
        int32_t decimals;
        int32_t size;
        int32_t result;
        const char* text;
    } cases[] = {
        {12.3456, 3, 10, 6, "12.345"},
        {12.3456, 3, 6, 0, "12"},      // the integer part stays
        {12.3456, 3, 7, 6, "12.345"},
        {2.71828, 3, 30, 5, "2.718"},
        {0.5, 5, 30, 7, "0.50000"},
        {1234.0, 3, 30, 8, "1234.000"},
        {12345.6, 1, 4, 0, ""},        // the integer part does not fit: no stray ".6"
        {3e10, 3, 30, 0, ""},          // beyond the 32-bit integer part
        {1.5, -1, 30, 0, ""},
    };
    for (const auto& c : cases) {
        Guarded g("old");
        EXPECT_EQ(FormatFixed(g.bytes, c.size, c.value, c.decimals), c.result) << c.value;
        EXPECT_STREQ(g.bytes, c.text) << c.value;
        EXPECT_TRUE(g.GuardIntact(c.size));
    }
    char b[30];
    EXPECT_EQ(FormatFixed(b, 30, -1.25, 2), 5);
    EXPECT_STREQ(b, "-1.25");
}

TEST(BoundedText, ParseDecimalAndHex) {
    EXPECT_EQ(ParseDecimal("0042", 4), 42u);
    EXPECT_EQ(ParseDecimal("4a", 2), 0u);
    EXPECT_EQ(ParseDecimal("", 0), 0u);
    EXPECT_EQ(ParseDecimal("12", 5), 0u);   // the terminator is not a digit
    EXPECT_EQ(ParseDecimal("123", 2), 12u);
    EXPECT_EQ(ParseDecimal("-1", 2), 0u);
    EXPECT_EQ(ParseDecimal(nullptr, 2), 0u);
    EXPECT_EQ(ParseDecimal("18446744073709551616", 20), 0u);  // wraps at 64 bits

    EXPECT_EQ(ParseHex("1f", 2), 31);
    EXPECT_EQ(ParseHex("1F", 2), 31);
    EXPECT_EQ(ParseHex("1g", 2), -1);
    EXPECT_EQ(ParseHex("FFFFFFFF", 8), -1);
    EXPECT_EQ(ParseHex("123456789", 9), 0x23456789);  // only the last eight digits count
    EXPECT_EQ(ParseHex("7", 0), 0);
    EXPECT_EQ(ParseHex("A", 3), -1);
}

TEST(BoundedText, FindTextNeverLooksPastTheTerminator) {
    EXPECT_EQ(FindText("ABCD", 4, "BC", 2), 1);
    EXPECT_EQ(FindTextZ("ABCD", 4, "CD"), 2);
    EXPECT_EQ(FindText("ABCD", 4, "CDE", 3), -1);   // would run past the haystack's end
    EXPECT_EQ(FindText("ABCD", 2, "CD", 2), -1);    // not at a position below the count
    EXPECT_EQ(FindText("ABCD", 3, "CD", 2), 2);     // the match may run beyond the count
    EXPECT_EQ(FindText("AB", 4, "B", 2), -1);       // needle shorter than its stated length
    EXPECT_EQ(FindText("AB", 0, "A", 1), -1);
    EXPECT_EQ(FindTextZ("AB", 2, ""), -1);
    EXPECT_EQ(FindText(nullptr, 2, "A", 1), -1);
    // Bytes after the terminator are never examined, even when the count reaches them.
    const char hay[] = {'x', '\0', 'A', 'B', '\0'};
    EXPECT_EQ(FindText(hay, 5, "AB", 2), -1);

    EXPECT_TRUE(StartsWith("ABC", "ABD", 2));
    EXPECT_FALSE(StartsWith("ABC", "ABD", 3));
    EXPECT_FALSE(StartsWith("AB", "AB", 3));
    EXPECT_FALSE(StartsWith("AB", "AB", 0));
    EXPECT_FALSE(StartsWith(nullptr, "AB", 1));
}

TEST(BoundedText, ReadLine) {
    char line[kReadLineSize];
    const char src[] = "ab\r\ncd";
    EXPECT_EQ(ReadLine(line, src, 6, true), 2);
    EXPECT_STREQ(line, "ab");
    EXPECT_EQ(ReadLine(line, src, 6, false), 4);
    EXPECT_STREQ(line, "ab\r\n");
    EXPECT_EQ(ReadLine(line, "cd", 2, false), 2);
    EXPECT_STREQ(line, "cd");
    EXPECT_EQ(ReadLine(line, "\r\n", 2, true), 0);
    EXPECT_STREQ(line, "");
    EXPECT_EQ(ReadLine(line, "x", 0, false), 0);

    std::string longText(600, 'z');
    EXPECT_EQ(ReadLine(line, longText.c_str(), 600, false), 0);
    std::string exact(498, 'z');
    exact += '\n';  // the 499th character ends the line
    EXPECT_EQ(ReadLine(line, exact.c_str(), 499, false), 499);
    std::string tooLong(499, 'z');
    tooLong += '\n';
    EXPECT_EQ(ReadLine(line, tooLong.c_str(), 500, false), 0);
}

TEST(BoundedText, ArrayCopiesHandleOverlapAndCapacity) {
    uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(CopyBytes(bytes + 2, bytes, 4, 6), 0);  // destination above the source
    EXPECT_EQ(std::memcmp(bytes, "\x01\x02\x01\x02\x03\x04\x07\x08", 8), 0);
    EXPECT_EQ(CopyBytes(bytes, bytes + 2, 4, 8), 0);  // destination below the source
    EXPECT_EQ(std::memcmp(bytes, "\x01\x02\x03\x04\x03\x04\x07\x08", 8), 0);
    EXPECT_EQ(CopyBytes(bytes, bytes + 1, 7, 6), 1);
    EXPECT_EQ(CopyBytes(bytes, bytes + 1, -1, 6), 1);
    EXPECT_EQ(CopyBytes(nullptr, bytes, 1, 6), 1);
    EXPECT_EQ(CopyBytes(nullptr, nullptr, 0, 0), 0);

    int32_t ints[6] = {10, 20, 30, 40, 50, 60};
    EXPECT_EQ(CopyInts(ints + 2, ints, 4, 4), 0);  // a count equal to the capacity is allowed
    const int32_t expect[6] = {10, 20, 10, 20, 30, 40};
    EXPECT_EQ(std::memcmp(ints, expect, sizeof ints), 0);
    EXPECT_EQ(CopyInts(ints + 2, ints, 5, 4), 1);
    EXPECT_EQ(std::memcmp(ints, expect, sizeof ints), 0);

    const int32_t big[3] = {INT32_MAX, 1, 5};
    EXPECT_EQ(SumInts(big, 2), INT32_MIN);  // wraps
    EXPECT_EQ(SumInts(big, 0), 0);
    EXPECT_EQ(MinInt(-3, 2), -3);
}
