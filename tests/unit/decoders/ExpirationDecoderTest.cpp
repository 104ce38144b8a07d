/*
 * Runs the expiration date decoder against scripted fonts, which leaves the finder, the formats
 * and the answer's text and corners as the things under test. Full reads go through RunDecoder on
 * a drawn or blank image with a real outline finder. The other tests call Setup, LoadFont or the
 * search area methods directly, or fill the finder's date record by hand. The decoder holds a
 * pointer to the settings, and several tests change them between calls on the same decoder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/OcrFileList.h"
#include "decoders/OcrDecoderExpiration.h"
#include "finders/OcrFinderOutline.h"
#include "text/OcrExpirationSetting.h"
#include "unit/decoders/DecoderAnswer.h"
#include "unit/decoders/ScriptedFont.h"
#include "unit/finders/OutlineFinderLabels.h"
#include "unit/finders/ScriptedDateFont.h"
#include "unit/geometry/TestImage.h"

using namespace Velmora;
using namespace Velmora::Ocr;
using vmrtest::Status;
using Velmora::Menu::OcrExpirationSetting;

namespace {

constexpr int32_t kCell = 4;

// "25.12.31" in blocky digits with square dots, and a font scripted to read the drawn boxes.
struct DateLabel {
    vmrtest::Label label;
    std::unique_ptr<vmrtest::TestImage> image;
    vmrtest::ScriptedDateFont font;
    std::vector<Quad> boxes;

    // Each group takes 2 * 6 * 4 = 48 pixels and each dot 3 * 4 = 12, so the groups start at x =
    // 30, 90 and 150 and the dots at 78 and 138. A dot fills the lowest of the seven cell rows, y
    // = 64 to 68. Dots are not added to boxes, so the font is given no entry for them.
    explicit DateLabel(bool light) : label(360, 120, light)
    {
        const std::string groups[3] = {"25", "12", "31"};
        std::string codes;
        int32_t x = 30;
        for (int32_t g = 0; g < 3; ++g) {
            const std::vector<Quad> drawn = label.Text(groups[g], x, 40, kCell, 0.0);
            boxes.insert(boxes.end(), drawn.begin(), drawn.end());
            codes += groups[g];
            x += 2 * 6 * kCell;
            if (g < 2) {
                label.Box(x, 40 + 7 * kCell - kCell, kCell, kCell);
                x += 3 * kCell;
            }
        }
        image = std::make_unique<vmrtest::TestImage>(label.width, label.height, label.Pixel());
        for (size_t i = 0; i < boxes.size(); ++i) {
            Quad q = boxes[i];
            // The font's entry is larger than the drawn box on all four sides: corner 0 moves up
            // and left, corner 2 down and right. The copy q is changed, because the test compares
            // the answer's corners with the untouched boxes.
            q.corner[0] = q.corner[0] - Point{64, 64};
            q.corner[1] = q.corner[1] + Point{64, -64};
            q.corner[2] = q.corner[2] + Point{64, 64};
            q.corner[3] = q.corner[3] + Point{-64, 64};
            // boxes and codes are filled group by group in the same order, so index i means the
            // same character in both.
            font.label.push_back({q, codes[i], '8', 90000});
        }
    }
};

}  // namespace

TEST(ExpirationDecoder, ReadsADrawnDateInBothPolarities)
{
    for (const bool light : {false, true}) {
        SCOPED_TRACE(light ? "light print" : "dark print");
        DateLabel date(light);
        OcrExpirationSetting settings;
        OcrFinderOutline outline(nullptr);
        OcrDecoderExpiration decoder(&date.font, &settings, &outline, nullptr);
        OcrScanLine scan;
        ASSERT_EQ(RunDecoder(decoder, date.image->image(), scan, {0, 0}, {359, 119}), 0);
        // The print reads 25.12.31, which could also be 25 December 2031. The expected answer
        // takes the first group as the year, widens it to four digits and joins the parts with
        // hyphens, so index 4 is the first hyphen.
        EXPECT_EQ(std::string(decoder.GetData(), static_cast<size_t>(decoder.GetDataLength())), "2025-12-31");
        EXPECT_EQ(decoder.GetDataChar(4), '-');
        EXPECT_EQ(Status(decoder), 5);
        EXPECT_TRUE(decoder.IsOk());
        EXPECT_EQ(decoder.IsInverted(), light);
        EXPECT_TRUE(decoder.IsForward());
        EXPECT_EQ(decoder.GetCharCount(), decoder.finder.dateRecord.charCount);
        ASSERT_GT(decoder.GetCharCount(), 0);
        // Corner 0 from the first character's quad, corner 2 from the last's, in whole pixels.
        Point tl, br;
        decoder.GetTopLeft(tl);
        decoder.GetBottomRight(br);
        const Quad first = QuadToPixels(date.boxes.front());
        EXPECT_NEAR(tl.x, QuadCorner(first, 0).x, 3);
        EXPECT_NEAR(tl.y, QuadCorner(first, 0).y, 3);
        // This must match exactly, since both sides come from the decoder. The top left is
        // compared with the drawing instead, where tracing may be off by up to 3 pixels.
        EXPECT_EQ(br, QuadCorner(decoder.GetCharQuad(decoder.GetCharCount() - 1), 2));
        std::string name;
        for (int32_t i = 0; i < decoder.GetNameLength(); ++i)
            name += decoder.GetNameChar(i);
        EXPECT_EQ(name, "OCR_Expiration");
    }
}

// No date: the scan lines and one region search fail; nothing decoded, status 0, corners at the
// origin.
TEST(ExpirationDecoder, NothingFound)
{
    vmrtest::TestImage image(300, 100, 210);
    vmrtest::ScriptedDateFont font;
    OcrExpirationSetting settings;
    OcrFinderOutline outline(nullptr);
    OcrDecoderExpiration decoder(&font, &settings, &outline, nullptr);
    OcrScanLine scan;
    EXPECT_EQ(RunDecoder(decoder, image.image(), scan, {0, 0}, {299, 99}), 1);
    EXPECT_TRUE(decoder.regionTried);
    EXPECT_GT(decoder.passIndex, 1);  // every scan line of the region was tried
    EXPECT_EQ(Status(decoder), 0);
    EXPECT_FALSE(decoder.IsOk());
    EXPECT_FALSE(decoder.IsDecoded());
    EXPECT_EQ(decoder.GetDataLength(), 0);
    // Starts away from the origin, so the check shows that GetTopRight really writes the zero
    // point.
    Point p{3, 3};
    decoder.GetTopRight(p);
    EXPECT_EQ(p, (Point{0, 0}));

    // Without a font, or with an empty one, no search runs.
    OcrDecoderExpiration bare(nullptr, &settings, &outline, nullptr);
    EXPECT_EQ(RunDecoder(bare, image.image(), scan, {0, 0}, {299, 99}), 1);
    EXPECT_FALSE(bare.regionTried);
    // The reason for the failure is reported through the match text, which callers can read after
    // RunDecoder returns 1.
    EXPECT_STREQ(bare.GetMatchText(), "Pointer to the font shall not be null.");
    EXPECT_STREQ(bare.GetFontTitle(0), "Anonymous");
    EXPECT_EQ(bare.GetFontCount(), 0);
}

TEST(ExpirationDecoder, BuiltInFormatsAtEveryRegion)
{
    OcrExpirationSetting settings;
    vmrtest::ScriptedFont font;
    OcrDecoderExpiration decoder(&font, &settings, nullptr, nullptr);
    for (const bool noYear : {false, true}) {
        settings.enableNoYear = noYear;
        decoder.Setup();
        // Allowing dates without a year appends the two-position format at the end and leaves the
        // order of the others alone. The second Setup must give 7 formats, not 6 + 7 = 13, so the
        // list is rebuilt rather than extended.
        const std::vector<int32_t> want = noYear ? std::vector<int32_t>{8, 6, 4, 5, 7, 3, 2}
                                                 : std::vector<int32_t>{8, 6, 4, 5, 7, 3};
        ASSERT_EQ(decoder.formats.count, static_cast<int32_t>(want.size()));
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_EQ(decoder.formats.formats[i].positions, want[i]) << i;
    }
    // The font is set from the record at every region.
    settings.threshold = 7;
    // outputError reaches the font as its retry switch.
    settings.outputError = true;
    settings.enableBackward = false;
    decoder.Setup();
    EXPECT_EQ(font.threshold, 7);
    EXPECT_TRUE(font.retry);
    EXPECT_TRUE(font.useFormat);
    EXPECT_FALSE(font.backwardOn);
}

TEST(ExpirationDecoder, FontTagMustBeExact)
{
    OcrExpirationSetting settings;
    vmrtest::ScriptedFont font;
    OcrDecoderExpiration decoder(&font, &settings, nullptr, nullptr);
    OcrFileList files;
    // Wrong case, one letter too many and one too few are all refused, so neither a prefix match
    // nor a comparison that ignores case would do.
    for (const char* tag : {"expirationocrfont", "ExpirationOcrFontX", "ExpirationOcrFon", ""}) {
        std::strcpy(files.fontTag, tag);
        EXPECT_EQ(decoder.LoadFont(".", files, 0), 1) << tag;
    }
    std::strcpy(files.fontTag, "ExpirationOcrFont");
    EXPECT_EQ(decoder.LoadFont(".", files, 0), 0);
    // LoadFont fills in the six built-in formats itself; Setup has not been called on this
    // decoder.
    EXPECT_EQ(decoder.formats.count, 6);
    // The tag is still right and the font still loads, so the missing format file is what makes
    // this call fail.
    std::strcpy(files.formatFile, "no_such_expiration_formats.xml");
    EXPECT_EQ(decoder.LoadFont(".", files, 1), 1);
    font.loadStatus = 1;
    EXPECT_EQ(decoder.LoadFont(".", files, 0), 1);
}

TEST(ExpirationDecoder, SearchAreasImageVariantsAndTheFinderSize)
{
    vmrtest::TestImage image(640, 480, 200);
    OcrExpirationSetting settings;
    vmrtest::ScriptedFont font;
    OcrDecoderExpiration decoder(&font, &settings, nullptr, nullptr);
    struct Case {
        int32_t algorithm;
        bool dotPrint, variants, fixed;
    };
    // Image variants need both algorithm 0 and dot print: algorithm 1 with dot print on has none.
    // Only algorithm 2 asks for the fixed area.
    for (const Case c : {Case{0, true, true, false}, Case{0, false, false, false}, Case{1, true, false, false},
                         Case{2, true, false, true}}) {
        settings.algorithm = c.algorithm;
        settings.enableFontDotPrint = c.dotPrint;
        EXPECT_EQ(decoder.UseImageVariants(), c.variants) << c.algorithm;
        OcrSearchAreas areas;
        // A marker value that shows whether GetSearchAreas wrote the mode or left it alone.
        areas.mode[0] = 9;
        decoder.GetSearchAreas(areas);
        EXPECT_EQ(areas.count, 1);
        EXPECT_EQ(areas.useFixed, c.fixed);
        if (c.fixed) {
            EXPECT_EQ(areas.mode[0], 9);  // left as it was
            // The fixed area is the centred half of the 640 x 480 image, with inclusive corners:
            // 160 + 320 - 1 = 479 and 120 + 240 - 1 = 359.
            EXPECT_EQ(QuadCorner(areas.fixed, 0), (Point{160, 120}));
            EXPECT_EQ(QuadCorner(areas.fixed, 2), (Point{479, 359}));
        } else {
            EXPECT_EQ(areas.mode[0], 1);
        }
    }
    // The size of the last image pass persists across regions until a plain decode sets 1.
    decoder.SetImageVariant(6, true);
    decoder.Setup();
    EXPECT_EQ(decoder.finder.fitOption, 6);
    EXPECT_EQ(decoder.finder.maskSwitch, 1);
    decoder.SetPlainDecode();
    decoder.Setup();
    EXPECT_EQ(decoder.finder.fitOption, 1);
}

// A date read backward: character 0 is the record's last quad, turned so that corner 0 is the
// reader's top left; indices outside the date give the zero quad.
TEST(ExpirationDecoder, CharQuadsOfADateReadBackward)
{
    OcrExpirationSetting settings;
    OcrDecoderExpiration decoder(nullptr, &settings, nullptr, nullptr);
    DateRecord& r = decoder.finder.dateRecord;
    r.forward = 0;
    r.charCount = 3;
    // The record holds fixed-point quads in image order, left to right: x from 10 to 25, 30 to 45
    // and 50 to 65, each with y from 5 to 30. GetCharQuad answers in whole pixels.
    for (int32_t i = 0; i < 3; ++i)
        r.quads[i] = QuadToFixed(QuadFromCorners({10 + 20 * i, 5}, {25 + 20 * i, 30}));
    const Quad q = decoder.GetCharQuad(0);
    // Character 0 is record quad 2, x from 50 to 65. The half turn makes its old corner 2, (65,
    // 30), the new corner 0.
    EXPECT_EQ(QuadCorner(q, 0), (Point{65, 30}));
    EXPECT_EQ(QuadCorner(q, 2), (Point{50, 5}));
    Point tr;
    decoder.GetTopRight(tr);
    // The reader's last character is record quad 0, whose old corner 3, (10, 30), becomes the top
    // right after the half turn.
    EXPECT_EQ(tr, (Point{10, 30}));
    EXPECT_EQ(QuadCorner(decoder.GetCharQuad(3), 0), (Point{0, 0}));
    EXPECT_EQ(QuadCorner(decoder.GetCharQuad(-1), 0), (Point{0, 0}));
}
