// The rows reader serves one decode after another: each set it builds starts without the matches
// of the reading before it.
#include <gtest/gtest.h>

#include <cstring>

#include "decoders/OcrDecoderVoucher.h"
#include "decoders/OcrRowsReader.h"
#include "finders/OcrFinderOutline.h"
#include "recognition/OcrMatrixPatternFont.h"

using namespace Velmora::Ocr;

namespace {

// A voucher decoder holding a read row: the font reads without formats (variable length), so it
// leaves the set's match flags as it found them.
void HoldRow(OcrDecoderVoucher& decoder, const char* text)
{
    const int32_t n = static_cast<int32_t>(std::strlen(text));
    std::memcpy(decoder.answer, text, static_cast<size_t>(n) + 1);
    decoder.answerLength = n;
}

}  // namespace

// A two-row label read after a one whose first row was six digits: the second decode's first row
// of eight digits is matched as eight digits, not as the format the earlier reading matched.
TEST(RowsReaderReuse, EverySetStartsWithoutTheLastReadingsMatches)
{
    OcrMatrixPatternFont font;
    OcrFinderOutline outline(nullptr);
    OcrDecoderVoucher decoder(&outline, nullptr, &font);
    ASSERT_TRUE(decoder.IsForward());

    OcrRowsReader reader(nullptr);
    const char* texts[] = {"dddddd", "dddddddd"};
    const uint8_t gaps[] = {0, 0};
    ASSERT_EQ(reader.AddGroup(texts, 2, gaps), 0);

    // The first decode: its first row of six digits is matched against the set.
    OcrFormatSet& first = reader.BuildFormatSet();
    HoldRow(decoder, "976075");
    const OcrFormatElement* f = OcrRowsReader::MatchedRowFormat(first, decoder);
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->source, "dddddd");

    // Each set built afterwards, for the next decode and for the rows beside the first.
    struct Build {
        const char* name;
        OcrFormatSet& (OcrRowsReader::*build)();
    };
    const Build builds[] = {{"first row", &OcrRowsReader::BuildFormatSet},
                           {"six digits", &OcrRowsReader::SetSixDigitFormat},
                           {"below", &OcrRowsReader::BuildBelowFormats},
                           {"above", &OcrRowsReader::BuildAboveFormats}};
    for (const Build& b : builds) {
        first.Match("976075", 6, false);
        OcrFormatSet& set = (reader.*b.build)();
        EXPECT_EQ(set.CountMatched(false), 0) << b.name;
        EXPECT_EQ(set.CountMatched(true), 0) << b.name;
    }

    reader.BuildFormatSet();
    HoldRow(decoder, "79137443");
    first.Match("976075", 6, false);
    OcrFormatSet& again = reader.BuildFormatSet();
    const OcrFormatElement* g = OcrRowsReader::MatchedRowFormat(again, decoder);
    ASSERT_NE(g, nullptr);
    EXPECT_STREQ(g->source, "dddddddd");
}
