/*
 * Checks the voucher decoder at two levels. Drawn rows of digits go through the whole path, from
 * the canvas by way of the outline finder and a matrix font built from the same shapes to the
 * answer text, its check digit and its separators. The configuration and query tests run no scan
 * and use a scripted font instead. In the reading tests the order matters: the decoder is
 * configured from a settings record, then given its format set, and only then run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/OcrFileList.h"
#include "decoders/OcrDecoderVoucher.h"
#include "finders/OcrFinderOutline.h"
#include "geometry/GeometryWork.h"
#include "recognition/OcrMatrixPatternFont.h"
#include "settings/OcrMyNumberSetting.h"
#include "settings/OcrRowsSetting.h"
#include "settings/OcrVoucherSetting.h"
#include "text/OcrMrzSetting.h"
#include "unit/decoders/DecoderAnswer.h"
#include "unit/decoders/ScriptedFont.h"
#include "unit/geometry/TestImage.h"
#include "unit/recognition/MatrixFontBuilder.h"

using namespace Velmora;
using namespace Velmora::Ocr;
using vmrtest::Data;
using vmrtest::Status;

// A drawn row of digits read by the voucher finder and a matrix font built from the same shapes.
TEST(VoucherDecoder, ReadsADrawnRow)
{
    vmrtest::MatrixFontBuilder builder;
    builder.samplingMode = 0;
    const std::string text = builder.Build("Test digits", vmrtest::SegmentChars("0123456789"));
    OcrMatrixPatternFont font;
    ASSERT_EQ(font.LoadFontFromMemory(text.data(), static_cast<int32_t>(text.size())), 0);
    vmrtest::Canvas canvas(520, 140);
    canvas.DrawRow("31415926", vmrtest::SegmentShapeOf, 40, 40, 30, 60, 12);

    OcrFinderOutline outline(nullptr);
    OcrDecoderVoucher decoder(&outline, nullptr, &font);
    Menu::OcrVoucherSetting settings;
    settings.algorithm = 0;
    settings.lengthMin = 5;  // the menu's limits (the record's 0 and 0 admit no row)
    settings.lengthMax = 50;
    decoder.ConfigureVoucher(settings);
    decoder.SetFormatSet(&settings.formatSet);
    OcrScanLine scan;
    // The region's corners are inclusive, so 519 and 139 cover the whole 520 by 140 canvas.
    ASSERT_EQ(RunDecoder(decoder, CurrentImage(), scan, {0, 0}, {519, 139}), 0) << Status(decoder);
    EXPECT_EQ(Data(decoder), "31415926");
    EXPECT_TRUE(decoder.IsOk());
    EXPECT_EQ(decoder.GetCharCount(), 8);
    Point tl;
    decoder.GetTopLeft(tl);
    // The row is drawn from x = 40; the found corner may lie up to 8 pixels to either side.
    EXPECT_NEAR(tl.x, 40, 8);
}

namespace {

// The decoder holds the addresses of the outline finder and the font, so both are declared before
// it: members are built in this order and destroyed in reverse.
struct DrawnRow {
    OcrMatrixPatternFont font;
    vmrtest::Canvas canvas{520, 140};
    OcrFinderOutline outline{nullptr};
    OcrDecoderVoucher decoder{&outline, nullptr, &font};
    Menu::OcrVoucherSetting settings;
    OcrScanLine scan;

    explicit DrawnRow(const std::string& digits)
    {
        vmrtest::MatrixFontBuilder builder;
        builder.samplingMode = 0;
        const std::string text = builder.Build("Test digits", vmrtest::SegmentChars("0123456789"));
        font.LoadFontFromMemory(text.data(), static_cast<int32_t>(text.size()));
        canvas.DrawRow(digits, vmrtest::SegmentShapeOf, 40, 40, 30, 60, 12);
        settings.algorithm = 0;
        settings.lengthMin = 5;
        settings.lengthMax = 50;
    }
    // Configures on every call, so a test may change settings after construction and still have
    // them take effect.
    int32_t Run()
    {
        decoder.ConfigureVoucher(settings);
        decoder.SetFormatSet(&settings.formatSet);
        return RunDecoder(decoder, CurrentImage(), scan, {0, 0}, {519, 139});
    }
};

}  // namespace

// The check digit (mod 11, weights 2 to 7): a right one passes and mode 1 removes it; a wrong one
// is no read, unless errors are output, when the text is answered unverified. The switch is the
// one of the last configuration.
TEST(VoucherDecoder, CheckDigitAndUnverifiedAnswers)
{
    struct Case {
        const char* digits;
        int32_t mode;
        bool outputError;
        int32_t result;
        const char* answer;
        bool ok;
    };
    // For 3141592 the weights 2 to 7 run from the right and start again at 2: 4 + 27 + 20 + 5 + 24
    // + 7 + 6 = 93. That leaves 5 modulo 11, and 11 - 5 = 6, so 31415926 is right and 31415927 is
    // wrong. The last case keeps all eight digits although mode 1 removes a right check digit.
    const Case cases[] = {
        {"31415926", 1, false, 0, "3141592", true},
        {"31415926", 2, false, 0, "31415926", true},
        {"31415927", 1, false, 1, "", false},
        {"31415927", 1, true, 0, "31415927", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.digits) + " mode " + std::to_string(c.mode));
        DrawnRow row(c.digits);
        row.settings.checkDigitMode = c.mode;
        row.settings.outputError = c.outputError;
        EXPECT_EQ(row.Run(), c.result);
        EXPECT_EQ(Data(row.decoder), c.answer);
        EXPECT_EQ(std::strlen(row.decoder.GetData()), std::strlen(c.answer));  // terminated
        EXPECT_EQ(row.decoder.IsOk(), c.ok);
    }
    // The record's switch changed after the configuration is not seen until the next one, or
    // until the engine refreshes the copy.
    DrawnRow row("31415927");
    row.settings.checkDigitMode = 1;
    row.decoder.ConfigureVoucher(row.settings);
    row.settings.outputError = true;
    row.decoder.SetFormatSet(&row.settings.formatSet);
    // Calls RunDecoder() directly, because Run() would configure again and so pick up the changed
    // switch.
    EXPECT_EQ(RunDecoder(row.decoder, CurrentImage(), row.scan, {0, 0}, {519, 139}), 1);
    row.decoder.SetOutputError(true);
    EXPECT_EQ(RunDecoder(row.decoder, CurrentImage(), row.scan, {0, 0}, {519, 139}), 0);
    EXPECT_FALSE(row.decoder.IsOk());
}

// Fixed length: the space between the groups is the format's gap, written in the configured
// style.
TEST(VoucherDecoder, FixedLengthWithSeparators)
{
    DrawnRow row("3141 5926");
    row.settings.enableVariableLength = false;
    row.settings.delimiterKind = 1;
    // The second argument is the length of the format text: 10 characters here.
    ASSERT_EQ(row.settings.formatSet.AddFormat("dddd20dddd", 10), 0);
    ASSERT_EQ(row.Run(), 0) << Status(row.decoder);
    // Delimiter kind 1 writes the gap as a hyphen, so the drawn space does not appear in the
    // answer.
    EXPECT_EQ(Data(row.decoder), "3141-5926");
    // The test never sets strict itself; it is expected to be on once a fixed-length run is over.
    EXPECT_TRUE(row.settings.formatSet.strict);
}

// One decoder takes all the configurations in turn, so a value left over from the record before
// would show up as a failure. Null finders are enough, as nothing is scanned.
TEST(VoucherDecoder, ConfigureCopiesTheRecordOfTheKind)
{
    vmrtest::ScriptedFont font;
    OcrDecoderVoucher decoder(nullptr, nullptr, &font);
    Menu::OcrVoucherSetting voucher;
    struct VoucherCase {
        bool variable;
        int32_t algorithm;
        const char* format;
        bool noRetry;
    };
    // With variable length, noRetry is expected for algorithm 0 but not for 1 or 2. With fixed
    // length and algorithm 0 the format decides: digits (dddd) set it, letters (llll) do not. The
    // expected values go from true to false and back, so the flag must be written both ways.
    for (const VoucherCase c : {VoucherCase{true, 0, nullptr, true}, VoucherCase{true, 1, nullptr, false},
                                VoucherCase{true, 2, nullptr, false}, VoucherCase{false, 0, "dddd", true},
                                VoucherCase{false, 0, "llll", false}}) {
        Menu::OcrVoucherSetting v;
        v.enableVariableLength = c.variable;
        v.algorithm = c.algorithm;
        if (c.format != nullptr)
            v.formatSet.AddFormat(c.format, 4);
        v.displayMode = 2;
        v.threshold = 8;
        decoder.ConfigureVoucher(v);
        EXPECT_EQ(decoder.noRetry, c.noRetry) << c.algorithm << " " << (c.format ? c.format : "");
        EXPECT_EQ(decoder.displayMode, 2);
        EXPECT_EQ(decoder.threshold, 8);
        EXPECT_EQ(decoder.algorithm, c.algorithm);
        EXPECT_EQ(decoder.UsesLineFinder(), c.algorithm != 2);
    }
    Menu::OcrRowsSetting rows;
    rows.algorithm = 0;
    decoder.ConfigureRows(rows);
    EXPECT_TRUE(decoder.noRetry);
    // This record has had no format added, and fixed length without one is expected to leave
    // noRetry off.
    rows.enableVariableLength = false;
    decoder.ConfigureRows(rows);
    EXPECT_FALSE(decoder.noRetry);

    Menu::OcrMyNumberSetting my;
    // Turned on here so that the check after ConfigureMrz() shows the switch being cleared again.
    my.outputError = true;
    decoder.ConfigureMyNumber(my);
    EXPECT_TRUE(decoder.noRetry);
    EXPECT_FALSE(decoder.variableLength);
    EXPECT_FALSE(decoder.ruleFilter);
    // The voucher records above left 2 here, so this configuration has to write its own value.
    EXPECT_EQ(decoder.displayMode, 1);
    EXPECT_EQ(decoder.algorithm, 0);
    EXPECT_TRUE(decoder.outputError);

    Menu::OcrMrzSetting mrz;
    mrz.enabled = false;
    decoder.ConfigureMrz(mrz);
    EXPECT_FALSE(decoder.noRetry);
    EXPECT_FALSE(decoder.IsEnabled());
    EXPECT_FALSE(decoder.outputError);
}

TEST(VoucherDecoder, SearchAreasFontTagAndEmptyAnswers)
{
    vmrtest::TestImage image(640, 480, 200);
    vmrtest::ScriptedFont font;
    OcrDecoderVoucher decoder(nullptr, nullptr, &font);
    decoder.algorithm = 2;
    OcrSearchAreas areas;
    // A marker: the fixed area must leave the mode untouched, while the several-rows case below
    // must overwrite it with 1.
    areas.mode[0] = 7;
    decoder.GetSearchAreas(areas);
    EXPECT_TRUE(areas.useFixed);
    EXPECT_EQ(areas.mode[0], 7);
    // The expected area is a quarter of each image side, centred: 640 / 4 = 160 wide from (640 -
    // 160) / 2 = 240 to 399, and 480 / 4 = 120 high from 180 to 299.
    EXPECT_EQ(QuadCorner(areas.fixed, 0), (Point{240, 180}));
    EXPECT_EQ(QuadCorner(areas.fixed, 2), (Point{399, 299}));
    // The same areas object is passed again, so useFixed has to be cleared and not merely left
    // alone.
    decoder.severalRows = true;
    decoder.GetSearchAreas(areas);
    EXPECT_FALSE(areas.useFixed);
    EXPECT_EQ(areas.mode[0], 1);

    OcrFileList files;
    // Different case, an extra character and another name are all refused. The scripted font's own
    // load status is 0, so the 1 comes from the decoder's check of the tag.
    for (const char* tag : {"deliveryocrfont", "DeliveryOcrFont2", "ExpirationOcrFont"}) {
        std::strcpy(files.fontTag, tag);
        EXPECT_EQ(decoder.LoadFont(".", files, 0), 1) << tag;
    }
    std::strcpy(files.fontTag, "DeliveryOcrFont");
    EXPECT_EQ(decoder.LoadFont(".", files, 0), 0);

    // Nothing read: no characters, corners at the origin, no character under any point.
    Point p{4, 4};
    // The point starts at (4, 4), so reading the origin back proves that it was written.
    decoder.GetBottomLeft(p);
    EXPECT_EQ(p, (Point{0, 0}));
    EXPECT_EQ(decoder.GetCharIndexAt({10, 10}), -1);
    std::string name;
    for (int32_t i = 0; i < decoder.GetNameLength(); ++i)
        name += decoder.GetNameChar(i);
    EXPECT_EQ(name, "OCR_Voucher");
    // Without a font these queries must still answer: not forward, and no match index.
    OcrDecoderVoucher bare(nullptr, nullptr, nullptr);
    EXPECT_FALSE(bare.IsForward());
    EXPECT_EQ(bare.GetMatchIndex(), -1);
}
