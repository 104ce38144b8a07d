/*
 * Checks the number parsers and the runtime clock. A parser returns how many characters it used,
 * leading spaces included; 0 means failure and leaves the output untouched.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

#include "platform/Clock.h"
#include "platform/NumberParse.h"

using namespace Velmora::Platform;

namespace {

struct DoubleCase {
    const char* text;
    int32_t used;
    double value;
};

void CheckDoubles() {
    const DoubleCase cases[] = {
        {"1.5", 3, 1.5},       {"  -0.25x", 7, -0.25}, {"+2e3", 4, 2000.0},
        {"1,5", 1, 1.0},       {"7", 1, 7.0},          {"abc", 0, -9.0},
        {"", 0, -9.0},         {"+-1", 0, -9.0},       {"1e999", 0, -9.0},
    };
    for (const auto& c : cases) {
        // A refused text must leave this start value, which is why those cases expect -9.
        double v = -9.0;
        EXPECT_EQ(ParseDouble(c.text, static_cast<int32_t>(std::strlen(c.text)), &v), c.used) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

}  // namespace

TEST(NumberParse, DoublesUseTheDotWhateverTheLocale) {
    CheckDoubles();
    // A host that switched to a locale with a decimal comma must not change the results.
    const char* names[] = {"de_DE.UTF-8", "de_DE", "fr_FR.UTF-8", "German"};
    for (const char* name : names) {
        // The first installed locale is enough; with none installed, only the run above counts.
        if (std::setlocale(LC_ALL, name) != nullptr) {
            CheckDoubles();
            break;
        }
    }
    // Restores the startup locale for later tests in this process.
    std::setlocale(LC_ALL, "C");
}

TEST(NumberParse, Int32RangeAndLength) {
    struct Case {
        const char* text;
        int32_t length;
        int32_t used;
        int32_t value;
    } cases[] = {
        {"42", 2, 2, 42},          {"-2147483648", 11, 11, INT32_MIN},
        {"2147483648", 10, 0, -1}, {"123", 2, 2, 12},  // only the given length is read
        {" 9;", 3, 2, 9},          {"x1", 2, 0, -1},
    };
    // One past the largest value, 2147483648 is refused whole rather than clipped.
    for (const auto& c : cases) {
        int32_t v = -1;
        EXPECT_EQ(ParseInt32(c.text, c.length, &v), c.used) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    int32_t v = 5;
    EXPECT_EQ(ParseInt32(nullptr, 3, &v), 0);
    EXPECT_EQ(ParseInt32("1", 1, nullptr), 0);
}

TEST(Clock, NeverRunsBackwards) {
    int64_t a = RuntimeMilliseconds();
    int64_t b = RuntimeMilliseconds();
    EXPECT_GE(a, 0);
    EXPECT_GE(b, a);
    // Read after b, so it cannot be smaller if both clocks share a start.
    EXPECT_GE(RuntimeSeconds(), static_cast<double>(b) / 1000.0);
}
