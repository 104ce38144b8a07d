/*
 * Checks how many characters a reading may ask for and what request RecognizeCharInSet hands to a
 * font. The count limits are tested as a table. For the request, a recording font notes the call
 * and then gives the base class's neutral answer, so the caller sees no character found.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "recognition/OcrFont.h"
#include "rows/CharInSet.h"
#include "rows/OcrCountLimits.h"
#include "text/OcrFormatSet.h"

namespace {

using namespace Velmora::Ocr;

TEST(CountLimits, CappedCharCount)
{
    OcrFormatSet formats;
    ASSERT_EQ(0, formats.AddFormat("dddd", 4));
    ASSERT_EQ(0, formats.AddFormat("dddddddd", 8));
    // The count starts from the longer format, 8, or from maxCount when formats are off or null.
    // The extra is then added and the sum held to 50: 8 + 3 = 11, 8 + 45 gives 50. The cap is not
    // maxCount, since 12 + 2 gives 14.
    struct Case {
        OcrCountLimits limits;
        const OcrFormatSet* formats;
        int32_t expected;
    } const cases[] = {
        {{1, 0, 0, 50}, &formats, 8},   {{1, 3, 0, 50}, &formats, 11}, {{0, 0, 0, 12}, &formats, 12},
        {{0, 2, 0, 12}, &formats, 14},  {{0, 0, 0, 50}, &formats, 50}, {{0, 5, 0, 50}, &formats, 50},
        {{1, 45, 0, 50}, &formats, 50}, {{1, 0, 0, 20}, nullptr, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CappedCharCount(c.limits, c.formats));
    const OcrCountLimits defaults;
    EXPECT_EQ(1, defaults.useFormatCharCount);
    EXPECT_EQ(0, defaults.extraCount);
    EXPECT_EQ(0, defaults.minCount);
    EXPECT_EQ(50, defaults.maxCount);
}

// A font that counts its single-character calls and checks the request it is given.
class RequestFont : public OcrFont {
public:
    int32_t RecognizeChar(CharCode* out, int32_t* scores, int32_t maximum, const Quad& quad,
                          const OcrFontRequest* request, int32_t extra) override
    {
        ++calls;
        // Copied, because the request may be gone once the call returns. It must not be null here.
        seen = *request;
        seenMaximum = maximum;
        return OcrFont::RecognizeChar(out, scores, maximum, quad, request, extra);
    }
    int32_t calls = 0;
    int32_t seenMaximum = 0;
    OcrFontRequest seen;
};

TEST(CharInSet, NeverFindsACharacter)
{
    const uint8_t set[] = {'0', '1', 'O'};
    CharCode out;
    out.length = 1;
    out.bytes[0] = 'K';
    // A null font gives the same status 1 as a font that finds nothing.
    EXPECT_EQ(1, RecognizeCharInSet(nullptr, Quad{}, out, set, 3, 0, nullptr));
    RequestFont font;
    EXPECT_EQ(1, RecognizeCharInSet(&font, Quad{}, out, set, 3, 1, nullptr));
    EXPECT_EQ('K', out.bytes[0]);
    ASSERT_EQ(1, font.calls);
    // Equals the size of the set passed in.
    EXPECT_EQ(3, font.seenMaximum);
    EXPECT_EQ(1, font.seen.inverted);
    EXPECT_EQ(1, font.seen.reserved1);
    EXPECT_EQ(0, font.seen.fitParameter);
    EXPECT_EQ(1, font.seen.samplingMode);
    EXPECT_EQ(0, font.seen.fourierValue);
}

}  // namespace
