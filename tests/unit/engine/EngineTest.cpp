#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "decoders/OcrDecoderExpiration.h"
#include "decoders/OcrDecoderVoucher.h"
#include "engine/OcrMulti.h"
#include "engine/OcrProcess.h"
#include "finders/OcrFinderOutline.h"
#include "geometry/GeometryWork.h"
#include "recognition/OcrMatrixPatternFont.h"
#include "menu/OcrMultiMenu.h"
#include "unit/decoders/ScriptedDecoder.h"

using namespace Velmora::Ocr;
using Velmora::Ocr::Testing::ScriptedDecoder;

namespace {

// An engine over a fresh menu with a scripted voucher decoder and no other decoder.
struct Engine {
    std::unique_ptr<Velmora::Menu::OcrMultiMenu> menu = std::make_unique<Velmora::Menu::OcrMultiMenu>();
    ScriptedDecoder voucher;
    std::unique_ptr<OcrMulti> engine;
    std::vector<uint8_t> pixels;

    Engine() : engine(std::make_unique<OcrMulti>(menu.get(), nullptr, nullptr, nullptr, nullptr))
    {
        engine->voucher = &voucher;
        menu->common.decoderKind = 1;
        menu->voucher.batchEnabled = false;
    }
    int32_t Decode(int32_t w, int32_t h)
    {
        pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 220);
        return engine->Decode(pixels.data(), w, h, w);
    }
    std::string Answer() const
    {
        std::string s;
        for (int32_t i = 0; i < engine->result.Length(); ++i) {
            s += engine->result.CharAt(i);
        }
        return s;
    }
};

void WriteList(const std::string& folder, const std::string& name, const std::string& font)
{
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out << "<OcrFiles><OcrFont><FileName>" << font
        << "</FileName><TagName>DeliveryOcrFont</TagName></OcrFont>"
           "<OcrFormat><FileName>none.xml</FileName><TagName>none</TagName></OcrFormat></OcrFiles>";
}

}  // namespace

TEST(Engine, SearchQuadsByMode)
{
    OcrSearchAreas areas;
    struct Case {
        int32_t mode, w, h;
        Point tl, br;
    };
    for (const Case& c : {Case{0, 640, 480, {240, 120}, {400, 360}}, Case{1, 640, 480, {160, 120}, {480, 360}},
                          Case{1, 640, 100, {160, 0}, {480, 99}}, Case{7, 640, 480, {0, 0}, {639, 479}}}) {
        areas.mode[0] = c.mode;
        const Quad q = GetSearchQuad(areas, c.w, c.h, 0);
        EXPECT_EQ(q.corner[0], c.tl) << c.mode << " " << c.h;
        EXPECT_EQ(q.corner[2], c.br) << c.mode << " " << c.h;
    }
    areas.useFixed = true;
    areas.fixed = {0, {{1, 2}, {3, 2}, {3, 4}, {1, 4}}};
    EXPECT_EQ(GetSearchQuad(areas, 640, 480, 0).corner[2], (Point{3, 4}));
}

TEST(Engine, ReadsTheFirstRowIntoTheAnswerWithImageMargins)
{
    Engine e;
    e.voucher.decodeAtLine = 0;
    e.menu->image.roiHorizontal = 2;
    e.menu->image.roiVertical = 1;
    ASSERT_EQ(e.Decode(640, 480), 0);
    EXPECT_EQ(e.Answer(), "12345");
    EXPECT_EQ(e.engine->current, &e.voucher);
    EXPECT_EQ(e.engine->image.width, 160);
    EXPECT_EQ(e.engine->image.height, 240);
    EXPECT_EQ(e.engine->image.pixels, e.pixels.data() + 120 * 640 + 240);
    const Quad q = e.engine->result.GetRowQuad(0);
    EXPECT_EQ(q.corner[0], (Point{250, 140}));
    EXPECT_EQ(q.corner[2], (Point{350, 160}));
    // The voucher kind searches with the voucher record's formats.
    EXPECT_EQ(e.voucher.formats, &e.menu->voucher.formatSet);
}

TEST(Engine, FailedReadsLeaveAnEmptyResult)
{
    {
        Engine e;  // nothing read
        EXPECT_EQ(e.Decode(320, 200), 1);
        EXPECT_EQ(e.engine->result.length, 0);
        EXPECT_EQ(e.engine->result.rowCount, 0);
    }
    {
        Engine e;  // a decoder that reports success with no text: a separated answer that did not fit
        e.voucher.decodeAtLine = 0;
        e.voucher.data[0] = '\0';
        EXPECT_EQ(e.Decode(320, 200), 1);
        EXPECT_EQ(e.engine->result.rowCount, 0);
    }
    {
        Engine e;  // kind 4 has no format set
        e.menu->common.decoderKind = 4;
        e.voucher.decodeAtLine = 0;
        EXPECT_EQ(e.Decode(320, 200), 1);
    }
    {
        Engine e;  // a disabled decoder: no image work and no answer composed
        e.voucher.enabled = false;
        e.menu->common.enableOutputError = true;
        EXPECT_EQ(e.Decode(320, 200), 1);
        EXPECT_EQ(e.voucher.setups, 0);
        EXPECT_EQ(e.engine->result.answerDecoder, nullptr);
        EXPECT_EQ(e.engine->result.Length(), 0);
    }
    {
        Engine e;  // the engine switched off
        e.menu->common.enabled = false;
        e.voucher.decodeAtLine = 0;
        EXPECT_EQ(e.Decode(320, 200), 1);
        EXPECT_EQ(e.voucher.setups, 0);
    }
}

TEST(Engine, AimerTestInImagePixels)
{
    // Aimer model 2 on 640 x 480: the point (343, 240), the window 10 pixels around it.
    struct Case {
        int32_t roiH;
        Point tl, br;  // the row's corners in region pixels
        int32_t expected;
    };
    for (const Case& c : {Case{0, {300, 230}, {400, 250}, 0},   // covers the point
                          Case{0, {345, 245}, {400, 260}, 0},   // covers a window corner only
                          Case{0, {10, 20}, {110, 40}, 1},      // far from both
                          Case{1, {100, 230}, {200, 250}, 0},   // (100..200) + 160 covers 343
                          Case{2, {100, 230}, {110, 250}, 0},   // (100..110) + 240
                          Case{2, {300, 230}, {400, 250}, 1}}) {  // covers 343 only in region pixels
        Engine e;
        e.voucher.decodeAtLine = 0;
        e.menu->image.aimCheck = true;
        e.menu->image.roiHorizontal = c.roiH;
        e.voucher.corners[0] = c.tl;
        e.voucher.corners[1] = {c.br.x, c.tl.y};
        e.voucher.corners[2] = c.br;
        e.voucher.corners[3] = {c.tl.x, c.br.y};
        EXPECT_EQ(e.Decode(640, 480), c.expected) << c.roiH << " " << c.tl.x;
        EXPECT_EQ(e.engine->result.rowCount, c.expected == 0 ? 1 : 0);
    }
}

TEST(Engine, AnswerFormsFollowTheSwitchesAtTheDecode)
{
    Engine e;
    e.voucher.decodeAtLine = 0;
    e.voucher.name = "OCR_Voucher";
    e.menu->common.outputHeader = true;
    ASSERT_EQ(e.Decode(320, 200), 0);
    const std::string a = e.Answer();
    EXPECT_EQ(a.rfind("[TK1.20.20:", 0), 0u) << a;
    EXPECT_NE(a.find("ms:OCR_Voucher]12345"), std::string::npos) << a;
    // A switch changed after the decode does not change that answer.
    e.menu->common.outputHeader = false;
    EXPECT_EQ(e.Answer(), a);
    e.menu->common.enableOutputError = true;
    e.voucher.reads = 0;
    ASSERT_EQ(e.Decode(320, 200), 0);
    EXPECT_EQ(e.Answer().rfind("<Result>\r\n<Status>OK</Status>", 0), 0u);
}

TEST(Engine, SeveralRowKindsNeedTheRowsReader)
{
    for (int32_t kind : {3, 5, 6}) {
        Engine e;
        e.menu->common.decoderKind = kind;
        e.voucher.decodeAtLine = 0;
        EXPECT_TRUE(e.engine->ReadsSeveralRows());
        EXPECT_EQ(e.Decode(320, 200), 1) << kind;
    }
    Engine e;
    e.menu->voucher.batchEnabled = true;
    EXPECT_TRUE(e.engine->ReadsSeveralRows());
}

TEST(Engine, ListChoiceByKind)
{
    Engine e;
    struct Case {
        int32_t kind;
        bool variable;
        int32_t algorithm;
        bool digits;
    };
    for (const Case& c : {Case{0, false, 0, true}, Case{1, true, 0, true}, Case{1, true, 2, false},
                          Case{1, true, 1, false}, Case{3, true, 3, true}, Case{3, true, 1, false},
                          Case{3, false, 0, false}, Case{2, true, 0, true}, Case{5, true, 0, false},
                          Case{6, true, 0, false}}) {
        e.menu->common.decoderKind = c.kind;
        e.menu->voucher.enableVariableLength = c.variable;
        e.menu->voucher.algorithm = c.algorithm;
        e.menu->rows.enableVariableLength = c.variable;
        e.menu->rows.algorithm = c.algorithm;
        e.menu->generic.enableVariableLength = c.variable;
        EXPECT_EQ(e.engine->IsDigitsOnly(), c.digits) << c.kind << " " << c.algorithm;
    }
    e.menu->common.decoderKind = 1;
    e.menu->voucher.enableVariableLength = false;
    EXPECT_EQ(e.engine->IsDigitsOnly(), e.menu->voucher.formatSet.IsNumericOnly());
    e.menu->common.decoderKind = 3;
    e.menu->rows.enableFontCustom = true;
    EXPECT_TRUE(e.engine->UsesCustomFont());
    e.menu->common.decoderKind = 5;
    EXPECT_FALSE(e.engine->UsesCustomFont());
}

TEST(Engine, InitialisationFallsBackFromTheCustomLists)
{
    const std::string folder = "engine_lists";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    WriteList(folder, "voucher_digit_ocr_files.txt", "digit.xml");
    WriteList(folder, "voucher_alpha_ocr_files.txt", "alpha.xml");
    WriteList(folder, "expiration_ocr_files.txt", "expiration.xml");
    {
        Engine e;  // the voucher record's custom switch is on by default; no custom list exists
        e.menu->voucher.algorithm = 0;
        EXPECT_EQ(e.engine->Initialize(folder.c_str()), 0);
        EXPECT_EQ(e.voucher.loadedFonts, (std::vector<std::string>{"digit.xml"}));
    }
    {
        Engine e;  // the custom lists when they are there, both of them
        WriteList(folder, "custom_ocr_files.txt", "custom.xml");
        WriteList(folder, "custom_fourier_ocr_files.txt", "custom_fourier.xml");
        EXPECT_EQ(e.engine->Initialize(folder.c_str()), 0);
        EXPECT_EQ(e.voucher.loadedFonts, (std::vector<std::string>{"custom.xml", "custom_fourier.xml"}));
        std::filesystem::remove(folder + "/custom_ocr_files.txt");
        std::filesystem::remove(folder + "/custom_fourier_ocr_files.txt");
    }
    {
        Engine e;  // the expiration kind's list goes to the expiration decoder, missing here
        e.menu->common.decoderKind = 0;
        EXPECT_EQ(e.engine->Initialize(folder.c_str()), 1);
        EXPECT_TRUE(e.voucher.loadedFonts.empty());
    }
    {
        Engine e;  // a decoder that refuses every list fails the initialisation
        e.voucher.loadResult = 1;
        EXPECT_EQ(e.engine->Initialize(folder.c_str()), 1);
    }
    {
        Engine e;  // the MRZ list is missing
        e.menu->common.decoderKind = 6;
        EXPECT_EQ(e.engine->Initialize(folder.c_str()), 1);
        EXPECT_TRUE(e.voucher.loadedFonts.empty());
    }
    {
        // A kind whose decoder is missing reads no list.
        auto menu = std::make_unique<Velmora::Menu::OcrMultiMenu>();
        OcrMulti engine(menu.get(), nullptr, nullptr, nullptr, nullptr);
        for (int32_t kind : {0, 1, 2}) {
            menu->common.decoderKind = kind;
            EXPECT_EQ(engine.Initialize(folder.c_str()), 1) << kind;
            std::vector<uint8_t> pixels(100, 0);
            EXPECT_EQ(engine.Decode(pixels.data(), 10, 10, 10), 1);
        }
    }
    std::filesystem::remove_all(folder);
}

// Dot print in the plain algorithm is read over three image passes, which leave the expiration
// finder at the last pass's size; a later decode without passes reads at size 1 again.
TEST(Engine, ExpirationPassesAndThePlainDecodeSize)
{
    auto menu = std::make_unique<Velmora::Menu::OcrMultiMenu>();
    auto font = std::make_unique<OcrMatrixPatternFont>();
    auto outline = std::make_unique<OcrFinderOutline>(nullptr);
    auto decoder = std::make_unique<OcrDecoderExpiration>(font.get(), &menu->expiration, outline.get(), nullptr);
    auto engine = std::make_unique<OcrMulti>(menu.get(), nullptr, nullptr, decoder.get(), nullptr);
    EXPECT_EQ(decoder->finder.medicineFinder, &engine->medicineFinder);
    menu->common.decoderKind = 0;
    std::vector<uint8_t> blank(200u * 80u, 230);
    menu->expiration.enableFontDotPrint = true;
    menu->expiration.algorithm = 0;
    ASSERT_TRUE(decoder->UseImageVariants());
    EXPECT_EQ(engine->Decode(blank.data(), 200, 80, 200), 1);
    EXPECT_EQ(decoder->finder.fitOption, 6);
    EXPECT_EQ(decoder->finder.maskSwitch, 1);
    EXPECT_EQ(engine->image.kernel.size, 6);
    menu->expiration.enableFontDotPrint = false;
    ASSERT_FALSE(decoder->UseImageVariants());
    EXPECT_EQ(engine->Decode(blank.data(), 200, 80, 200), 1);
    EXPECT_EQ(decoder->finder.fitOption, 1);
    EXPECT_EQ(decoder->finder.maskSwitch, 1);
}

// Reads no date; notes whether the current image of some scan line reads the whole middle row
// of the region as ink (every pixel at most the dots' grey for dark print, at least it for light).
class GapProbe : public OcrDecoderExpiration {
public:
    using OcrDecoderExpiration::OcrDecoderExpiration;
    int32_t DecodeScanLine(const OcrScanLine& /*scan*/, uint8_t /*forward*/) override
    {
        const FilteredImage& image = CurrentImage();
        const int32_t y = image.height / 2;
        bool ink = image.width > 20;
        for (int32_t x = 10; x < image.width - 10 && ink; ++x) {
            const int32_t g = FilteredImage::GetPixel(image, x, y);
            ink = lightDots ? g >= dotGrey : g <= dotGrey;
        }
        gapsClosed = gapsClosed || ink;
        throughMaximum = throughMaximum || (image.kernel.size > 1 && image.kernel.mode != 0);
        return 1;
    }
    bool lightDots = false;
    int32_t dotGrey = 0;
    bool gapsClosed = false;
    bool throughMaximum = false;
};

// Dot print in the plain algorithm: an image pass closes the gaps between the dots of the print
// the record allows: a minimum for dark dots, a maximum for light dots (a minimum erases them),
// the maximum only over a dark ground (it erases dark print).
TEST(Engine, ImagePassesCloseTheGapsOfDotPrintInEitherPolarity)
{
    struct Case {
        bool lightDots;
        bool negativeAllowed;
        bool closed;
        bool maximum;
    };
    const Case cases[] = {
        {false, true, true, false},
        {false, false, true, false},
        {true, true, true, true},
        {true, false, false, false},
    };
    for (const Case& c : cases) {
        auto menu = std::make_unique<Velmora::Menu::OcrMultiMenu>();
        auto font = std::make_unique<OcrMatrixPatternFont>();
        auto outline = std::make_unique<OcrFinderOutline>(nullptr);
        auto decoder = std::make_unique<GapProbe>(font.get(), &menu->expiration, outline.get(), nullptr);
        auto engine = std::make_unique<OcrMulti>(menu.get(), nullptr, nullptr, decoder.get(), nullptr);
        menu->common.decoderKind = 0;
        menu->expiration.enableFontDotPrint = true;
        menu->expiration.algorithm = 0;
        menu->expiration.enableNegativeLabel = c.negativeAllowed;
        const uint8_t ground = c.lightDots ? 30 : 225;
        const uint8_t dot = c.lightDots ? 225 : 30;
        decoder->lightDots = c.lightDots;
        decoder->dotGrey = dot;
        // One-pixel dots 3 pixels apart each way.
        const int32_t w = 240, h = 90;
        std::vector<uint8_t> label(static_cast<size_t>(w) * static_cast<size_t>(h), ground);
        for (int32_t y = 0; y < h; y += 3)
            for (int32_t x = 0; x < w; x += 3)
                label[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = dot;
        ASSERT_TRUE(decoder->UseImageVariants());
        EXPECT_EQ(engine->Decode(label.data(), w, h, w), 1);
        EXPECT_EQ(decoder->gapsClosed, c.closed) << "light " << c.lightDots << " negative " << c.negativeAllowed;
        EXPECT_EQ(decoder->throughMaximum, c.maximum) << "light " << c.lightDots << " negative " << c.negativeAllowed;
    }
}

// The voucher decoder takes the current kind's record at initialisation (setters only, no
// command string) and every apply; the error-output switch reaches its copy at once.
TEST(Engine, VoucherDecoderFollowsTheRecords)
{
    auto menu = std::make_unique<Velmora::Menu::OcrMultiMenu>();
    auto font = std::make_unique<OcrMatrixPatternFont>();
    auto outline = std::make_unique<OcrFinderOutline>(nullptr);
    auto voucher = std::make_unique<OcrDecoderVoucher>(outline.get(), nullptr, font.get());
    auto engine = std::make_unique<OcrMulti>(menu.get(), nullptr, nullptr, nullptr, voucher.get());
    menu->common.decoderKind = 1;
    menu->common.enableOutputError = true;
    engine->RefreshOutputError();
    EXPECT_TRUE(voucher->outputError);
    EXPECT_TRUE(menu->voucher.outputError);
    menu->common.enableOutputError = false;
    engine->RefreshOutputError();
    EXPECT_FALSE(voucher->outputError);
    EXPECT_FALSE(menu->rows.outputError);

    struct Case {
        int32_t kind;
        bool severalRows;
    };
    for (const Case& c : {Case{3, true}, Case{6, true}, Case{5, false}, Case{1, false}}) {
        menu->common.decoderKind = c.kind;
        (void)engine->Initialize("no-such-folder");
        EXPECT_EQ(voucher->severalRows, c.severalRows) << c.kind;
    }
    // The record's length limits are the menu's from load on.
    EXPECT_EQ(menu->voucher.lengthMin, 5);
    EXPECT_EQ(menu->voucher.lengthMax, 50);
}

// The process-wide objects hold the ones built before them.
TEST(Engine, ProcessWideObjectsAreWiredInOrder)
{
    OcrProcess& p = Process();
    EXPECT_EQ(p.engine.menu, &p.menu);
    EXPECT_EQ(p.engine.lineFinder, &p.lineFinder);
    EXPECT_EQ(p.engine.generic, &p.generic);
    EXPECT_EQ(p.engine.expiration, &p.expiration);
    EXPECT_EQ(p.engine.voucher, &p.voucher);
    EXPECT_EQ(p.engine.voucherSettings, &p.voucher);
    EXPECT_EQ(p.generic.settings, &p.menu.generic);
    EXPECT_EQ(p.expiration.settings, &p.menu.expiration);
    EXPECT_EQ(p.expiration.font, &p.matrixFont);
    EXPECT_EQ(p.expiration.finder.medicineFinder, &p.engine.medicineFinder);
    // Members are built in declaration order: each object lies behind those it is given.
    const auto at = [](const void* o) { return reinterpret_cast<uintptr_t>(o); };
    EXPECT_LT(at(&p.menu), at(&p.lineFinder));
    EXPECT_LT(at(&p.lineFinder), at(&p.outlineFinder));
    EXPECT_LT(at(&p.outlineFinder), at(&p.dotFinder));
    EXPECT_LT(at(&p.dotFinder), at(&p.matrixFont));
    EXPECT_LT(at(&p.matrixFont), at(&p.fourierFont));
    EXPECT_LT(at(&p.fourierFont), at(&p.generic));
    EXPECT_LT(at(&p.generic), at(&p.expiration));
    EXPECT_LT(at(&p.expiration), at(&p.voucher));
    EXPECT_LT(at(&p.voucher), at(&p.engine));
}
