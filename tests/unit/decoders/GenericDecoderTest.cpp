#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/OcrFileList.h"
#include "decoders/OcrDecoderFourier.h"
#include "decoders/OcrDecoderGeneric.h"
#include "decoders/OcrDecoderMatrix.h"
#include "finders/OcrFinderOutline.h"
#include "geometry/GeometryWork.h"
#include "recognition/OcrMatrixPatternFont.h"
#include "settings/OcrGenericSetting.h"
#include "unit/decoders/DecoderAnswer.h"
#include "unit/decoders/ScriptedFont.h"
#include "unit/finders/LearnedFourierFont.h"
#include "unit/finders/OutlineFinderLabels.h"
#include "unit/geometry/TestImage.h"
#include "unit/recognition/MatrixFontBuilder.h"

using namespace Velmora;
using namespace Velmora::Ocr;
using vmrtest::Data;
using vmrtest::Status;
using Velmora::Menu::OcrGenericSetting;
using vmrtest::ScriptedFont;

namespace {

// A stand-in for the strip finder: a served row, retry hints, and the line filter of each call.
class HintFinder : public vmrtest::TestFinder {
public:
    bool HasRetryHint1() const override { return hint; }
    bool HasRetryHint2() const override { return false; }
    void SetLineFilter(uint8_t on) override { filters += on ? '1' : '0'; }
    int32_t DecodeRegion(const Quad& q, OcrFormatSet* f, const OcrTimeLimit* l) override
    {
        const int32_t r = vmrtest::TestFinder::DecodeRegion(q, f, l);
        if (failFirst && regionCalls == 1)
            return 1;
        return r;
    }
    bool hint = false;
    bool failFirst = false;
    std::string filters;
};

void ServeBoxes(vmrtest::TestFinder& finder, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        finder.Add(QuadToFixed(QuadFromCorners({20 + 30 * i, 40}, {44 + 30 * i, 80})));
}

struct MatrixRig {
    OcrGenericSetting settings;
    ScriptedFont font;
    HintFinder finder;
    OcrDecoderMatrix decoder{&font, nullptr, &settings};
    vmrtest::TestImage image{400, 120, 200};
    OcrScanLine scan;

    MatrixRig() { decoder.finder = &finder; }
    int32_t Run() { return RunDecoder(decoder, image.image(), scan, {0, 0}, {399, 119}); }
};

}  // namespace

// The real strip finder and a matrix font built from the drawn digits read a drawn row; many scan
// lines of the region make one region decode.
TEST(MatrixDecoder, ReadsADrawnRowWithTheStripFinder)
{
    vmrtest::MatrixFontBuilder builder;
    builder.samplingMode = 0;
    const std::string text = builder.Build("Test font", vmrtest::SegmentChars("0123456789"));
    OcrMatrixPatternFont font;
    ASSERT_EQ(font.LoadFontFromMemory(text.data(), static_cast<int32_t>(text.size())), 0);

    vmrtest::Canvas canvas(420, 140);
    canvas.DrawRow("20261231", vmrtest::SegmentShapeOf, 30, 40, 30, 60, 12);
    OcrGenericSetting settings;
    OcrDecoderMatrix decoder(&font, nullptr, &settings);
    OcrScanLine scan;
    ASSERT_EQ(RunDecoder(decoder, CurrentImage(), scan, {0, 0}, {419, 139}), 0);
    EXPECT_EQ(Data(decoder), "20261231");
    EXPECT_TRUE(decoder.IsOk());
    EXPECT_EQ(Status(decoder), 5);
    EXPECT_TRUE(decoder.IsForward());
    EXPECT_EQ(decoder.GetCharCount(), 8);
    Point tl, br;
    decoder.GetTopLeft(tl);
    decoder.GetBottomRight(br);
    EXPECT_NEAR(tl.x, 30, 6);
    EXPECT_NEAR(tl.y, 40, 6);
    EXPECT_NEAR(br.x, 30 + 7 * 42 + 30, 6);
    EXPECT_NEAR(br.y, 100, 6);
    EXPECT_EQ(decoder.passIndex, 0);  // read on the first scan line
}

TEST(MatrixDecoder, SecondPassOnlyAfterARetryHint)
{
    struct Case {
        bool hint, failFirst;
        int32_t status;  // the finder's answer
        const char* filters;
        int32_t result;
    };
    const Case cases[] = {
        {false, false, 0, "1", 0},   // read at once: no second pass
        {false, false, 1, "1", 1},   // failed without a hint: one pass
        {true, false, 1, "10", 1},   // failed twice: never a third pass
        {true, true, 0, "10", 0},    // the second pass without the line filter reads it
    };
    for (const Case& c : cases) {
        MatrixRig rig;
        ServeBoxes(rig.finder, 6);
        rig.finder.hint = c.hint;
        rig.finder.failFirst = c.failFirst;
        rig.finder.searchStatus = c.status;
        rig.font.SetResult("123456");
        EXPECT_EQ(rig.Run(), c.result) << c.filters;
        EXPECT_EQ(rig.finder.filters, c.filters);
        EXPECT_EQ(rig.finder.regionCalls, static_cast<int32_t>(std::string(c.filters).size()));
        EXPECT_EQ(Status(rig.decoder), c.result == 0 ? 5 : 1);
    }
}

// Fixed length: the answer carries the matched format's separators, terminated; a separated text
// that does not fit in 50 characters is no read.
TEST(MatrixDecoder, SeparatedAnswerAndOneThatDoesNotFit)
{
    MatrixRig rig;
    rig.settings.enableVariableLength = false;
    rig.settings.delimiterKind = 1;
    rig.settings.formatSet.AddFormat("dddd2Ddddd", 10);
    ServeBoxes(rig.finder, 8);
    rig.font.SetResult("12345678");
    ASSERT_EQ(rig.Run(), 0);
    EXPECT_EQ(Data(rig.decoder), "1234-5678");
    EXPECT_EQ(std::string(rig.decoder.GetData()), "1234-5678");
    EXPECT_TRUE(rig.font.useFormat);

    // Seven digit groups with six hyphens: 45 + 6 characters.
    MatrixRig wide;
    wide.settings.enableVariableLength = false;
    wide.settings.delimiterKind = 1;
    const std::string format = "ddddddd2Dddddddd2Dddddddd2Ddddddd2Dddddd2Dddddd2Ddddddd";
    ASSERT_EQ(wide.settings.formatSet.AddFormat(format.c_str(), static_cast<int32_t>(format.size())), 0);
    ServeBoxes(wide.finder, 12);
    wide.font.SetResult(std::string(45, '7'));
    EXPECT_EQ(wide.Run(), 1);
    EXPECT_FALSE(wide.decoder.IsDecoded());
    EXPECT_EQ(wide.decoder.GetDataLength(), 0);

    // Characters four pitches apart where the format puts no separator: the spacing is refused
    // although the font read the text.
    for (const int32_t jump : {0, 90}) {
        MatrixRig spaced;
        spaced.settings.enableVariableLength = false;
        spaced.settings.formatSet.AddFormat("dddddd", 6);
        for (int32_t i = 0; i < 6; ++i) {
            const int32_t x = 20 + 30 * i + (i >= 3 ? jump : 0);
            spaced.finder.Add(QuadToFixed(QuadFromCorners({x, 40}, {x + 24, 80})));
        }
        spaced.font.SetResult("123456");
        EXPECT_EQ(spaced.Run(), jump == 0 ? 0 : 1) << jump;
    }

    // A text that matches no format is refused although the font read it.
    MatrixRig none;
    none.settings.enableVariableLength = false;
    none.settings.formatSet.AddFormat("dddd2Ddddd", 10);
    ServeBoxes(none.finder, 8);
    none.font.SetResult("ABCDEFGH");
    EXPECT_EQ(none.Run(), 1);
}

// With errors output, characters found but not read are answered unverified: decoded, not OK.
TEST(MatrixDecoder, UnverifiedTextWithOutputError)
{
    for (const bool outputError : {false, true}) {
        MatrixRig rig;
        rig.settings.outputError = outputError;
        ServeBoxes(rig.finder, 6);
        rig.font.SetResult("12E456");
        rig.font.decodeStatus = 1;
        EXPECT_EQ(rig.Run(), outputError ? 0 : 1);
        EXPECT_EQ(rig.decoder.IsDecoded(), outputError);
        EXPECT_FALSE(rig.decoder.IsOk());
        EXPECT_EQ(Status(rig.decoder), 3);
        EXPECT_EQ(Data(rig.decoder), outputError ? "12E456" : "");
        EXPECT_EQ(rig.font.retry, outputError);
    }
    // Nothing found (status 1): nothing to answer, even with errors output.
    MatrixRig rig;
    rig.settings.outputError = true;
    rig.finder.searchStatus = 1;
    EXPECT_EQ(rig.Run(), 1);
    EXPECT_FALSE(rig.decoder.IsDecoded());
}

TEST(MatrixDecoder, CornersReadBackwardAndOfAnEmptyRow)
{
    MatrixRig rig;
    ServeBoxes(rig.finder, 3);
    rig.font.SetResult("123", false);
    ASSERT_EQ(rig.Run(), 0);
    // Read backward: character 0 is the finder's last, turned so corner 0 is the reader's top left.
    const Quad q = rig.decoder.GetCharQuad(0);
    EXPECT_EQ(QuadCorner(q, 0), (Point{104, 80}));
    Point tl, tr;
    rig.decoder.GetTopLeft(tl);
    rig.decoder.GetTopRight(tr);
    EXPECT_EQ(tl, (Point{104, 80}));
    EXPECT_EQ(tr, (Point{20, 80}));

    // No character held: every corner at the origin.
    MatrixRig empty;
    empty.finder.searchStatus = 1;
    EXPECT_EQ(empty.Run(), 1);
    for (void (Decoder::*get)(Point&) const :
         {&Decoder::GetTopLeft, &Decoder::GetTopRight, &Decoder::GetBottomRight, &Decoder::GetBottomLeft}) {
        Point p{7, 7};
        (empty.decoder.*get)(p);
        EXPECT_EQ(p, (Point{0, 0}));
    }
}

TEST(MatrixDecoder, EnabledNamesAndAreas)
{
    MatrixRig rig;
    EXPECT_TRUE(rig.decoder.IsEnabled());
    rig.settings.enableDecoderMatrix = false;
    EXPECT_FALSE(rig.decoder.IsEnabled());
    EXPECT_EQ(rig.Run(), 1);
    EXPECT_EQ(rig.finder.regionCalls, 0);
    std::string name;
    for (int32_t i = 0; i < rig.decoder.GetNameLength(); ++i)
        name += rig.decoder.GetNameChar(i);
    EXPECT_EQ(name, "OCR_Matrix");
    OcrSearchAreas areas;
    areas.count = 2;
    areas.useFixed = true;
    rig.decoder.GetSearchAreas(areas);
    EXPECT_EQ(areas.count, 1);
    EXPECT_EQ(areas.mode[0], 1);
    EXPECT_FALSE(areas.useFixed);
    EXPECT_TRUE(rig.decoder.UsesLineFinder());
    EXPECT_EQ(std::string(rig.decoder.GetAimId()), "]X0");
}

namespace {

struct FourierRig {
    OcrGenericSetting settings;
    ScriptedFont font;
    OcrFinderOutline finder{nullptr};
    OcrDecoderFourier decoder{&font, &finder, &settings};
    vmrtest::Label label{400, 120, false};
    std::unique_ptr<vmrtest::TestImage> image;
    OcrScanLine scan;

    void Draw(int32_t n)
    {
        label.BoxRow(n, 30, 40, 14, 24, 22);
        image = std::make_unique<vmrtest::TestImage>(label.width, label.height, label.Pixel());
    }
    int32_t Run() { return RunDecoder(decoder, image->image(), scan, {0, 0}, {399, 119}); }
};

}  // namespace

// The real outline finder traces a row of boxes; the scripted font decides the read.
TEST(FourierDecoder, ReadsTheTracedRowAndReportsHowFarItCame)
{
    {
        FourierRig rig;
        rig.Draw(6);
        rig.font.SetResult("IIIIII");
        ASSERT_EQ(rig.Run(), 0);
        EXPECT_EQ(Data(rig.decoder), "IIIIII");
        EXPECT_EQ(Status(rig.decoder), 5);
        EXPECT_TRUE(rig.decoder.IsOk());
        EXPECT_EQ(rig.decoder.GetCharCount(), 6);
        // Boxes in whole pixels, reading order, from the finder's store.
        const Quad first = rig.decoder.GetCharQuad(0);
        EXPECT_NEAR(QuadCorner(first, 0).x, 30, 2);
        EXPECT_NEAR(QuadCorner(first, 0).y, 40, 2);
        Point br;
        rig.decoder.GetBottomRight(br);
        EXPECT_NEAR(br.x, 30 + 5 * 22 + 13, 2);
        EXPECT_EQ(rig.font.lastRequest.fitParameter, 0);
        EXPECT_EQ(rig.font.lastRequest.samplingMode, 1);
        EXPECT_EQ(rig.font.decodes, 1);
    }
    {
        // Characters found, not read: status 3, no answer.
        FourierRig rig;
        rig.Draw(6);
        rig.font.decodeStatus = 1;
        EXPECT_EQ(rig.Run(), 1);
        EXPECT_EQ(Status(rig.decoder), 3);
        EXPECT_FALSE(rig.decoder.IsDecoded());
    }
    {
        // Nothing to trace: status 1 and the corners at the origin.
        FourierRig rig;
        rig.Draw(0);
        EXPECT_EQ(rig.Run(), 1);
        EXPECT_EQ(Status(rig.decoder), 1);
        EXPECT_EQ(rig.decoder.GetCharCount(), 0);
        Point p{5, 5};
        rig.decoder.GetTopRight(p);
        EXPECT_EQ(p, (Point{0, 0}));
        rig.decoder.GetBottomLeft(p);
        EXPECT_EQ(p, (Point{0, 0}));
        EXPECT_EQ(rig.font.decodes, 0);
    }
}

// A drawn read through the real outline finder and a real Fourier font learned from level print:
// rows tilted either way are read, because the decoder hands the font the angle of the row it
// traced and the outlines are described level; the answer's corners are those of the row.
TEST(FourierDecoder, ReadsTiltedDrawnRowsThroughALearnedFont)
{
    auto font = vmrtest::LearnedFourierFont("2034718");
    ASSERT_NE(font, nullptr);
    const std::string text = "74102";
    for (const double degrees : {-6.0, -3.0, 0.0, 3.0, 6.0}) {
        SCOPED_TRACE(degrees);
        OcrGenericSetting settings;  // variable length, both polarities and directions
        auto finder = std::make_unique<OcrFinderOutline>(nullptr);
        auto decoder = std::make_unique<OcrDecoderFourier>(font.get(), finder.get(), &settings);
        vmrtest::Label label(460, 200, false);
        const std::vector<Quad> drawn = label.Text(text, 60, 80, 4, degrees);
        vmrtest::TestImage image(label.width, label.height, label.Pixel());
        OcrScanLine scan;
        ASSERT_EQ(RunDecoder(*decoder, image.image(), scan, {0, 0}, {459, 199}), 0);
        EXPECT_EQ(Data(*decoder), text);
        EXPECT_TRUE(decoder->IsOk());
        Point tl, br;
        decoder->GetTopLeft(tl);
        decoder->GetBottomRight(br);
        const Point first = FixedToPixels(QuadCorner(drawn.front(), 0));
        const Point last = FixedToPixels(QuadCorner(drawn.back(), 2));
        EXPECT_NEAR(tl.x, first.x, 2);
        EXPECT_NEAR(tl.y, first.y, 2);
        EXPECT_NEAR(br.x, last.x, 2);
        EXPECT_NEAR(br.y, last.y, 2);
    }
}

TEST(FourierDecoder, FixedLengthWritesSeparatorsAndChecksQuietZones)
{
    FourierRig rig;
    rig.Draw(6);
    rig.settings.enableVariableLength = false;
    rig.settings.delimiterKind = 1;
    rig.settings.formatSet.AddFormat("ddd2Dddd", 8);
    rig.font.SetResult("123456");
    ASSERT_EQ(rig.Run(), 0);
    EXPECT_EQ(std::string(rig.decoder.GetData()), "123-456");
    EXPECT_EQ(rig.decoder.GetDataLength(), 7);  // the finder counts by the formats

    // Two groups of three, each with clear margins, pass the quiet zones group by group; six
    // evenly spaced characters put ink in the margins of both groups and fail.
    for (const bool inked : {false, true}) {
        // Textured ground: the margin test compares grey histograms.
        vmrtest::Canvas canvas(400, 120);
        for (int32_t i = 0; i < 3; ++i) {
            canvas.Draw(vmrtest::FullShape(), 30 + 22 * i, 40, 14, 24);
            canvas.Draw(vmrtest::FullShape(), 30 + (inked ? 66 : 88) + 22 * i, 40, 14, 24);
        }
        OcrGenericSetting settings;
        ScriptedFont font;
        OcrFinderOutline finder(nullptr);
        OcrDecoderFourier decoder(&font, &finder, &settings);
        settings.enableVariableLength = false;
        settings.enableQuietZone = true;
        settings.formatSet.AddFormat("ddd2Dddd", 8);
        font.SetResult("123456");
        OcrScanLine scan;
        EXPECT_EQ(RunDecoder(decoder, CurrentImage(), scan, {0, 0}, {399, 119}), inked ? 1 : 0) << inked;
        EXPECT_GT(font.decodes, 0);
    }
}

TEST(FourierDecoder, SizeLimitFromTheFontTagAndThePairsFiles)
{
    OcrGenericSetting settings;
    ScriptedFont fourierFont, matrixFont;
    OcrFinderOutline outline(nullptr);
    OcrDecoderGeneric pair(&fourierFont, &matrixFont, &outline, nullptr, &settings);
    EXPECT_EQ(pair.fourier.sizeLimit, 130);
    OcrFileList files;
    std::strcpy(files.fontTag, "GenericOcrFont");
    std::strcpy(files.formatFile, "no_such_generic_format.xml");
    EXPECT_EQ(pair.fourier.LoadFont(".", files, 0), 0);
    EXPECT_EQ(pair.fourier.sizeLimit, 200);
    std::strcpy(files.fontTag, "PelandorOcrFont");
    EXPECT_EQ(pair.fourier.LoadFont(".", files, 0), 0);
    EXPECT_EQ(pair.fourier.sizeLimit, 130);
    fourierFont.loadStatus = 1;
    EXPECT_EQ(pair.fourier.LoadFont(".", files, 0), 1);

    // Neither font: 1 before the format file is looked at; one font and no format file: its
    // status, and the record keeps no file.
    matrixFont.loadStatus = 1;
    EXPECT_EQ(pair.LoadFiles(".", files), 1);
    matrixFont.loadStatus = 0;
    EXPECT_NE(pair.LoadFiles(".", files), 0);
    EXPECT_FALSE(settings.hasFormatFile);
}
