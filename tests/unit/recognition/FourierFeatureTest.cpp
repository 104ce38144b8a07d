/*
 * Checks that outlines drawn in code become the right Fourier records, and that font text holding
 * such records loads or is refused. Fill draws a row into the finder's outline store; ExtractRow
 * reads that store and fills ownSet with the characters as found and a second set with them turned
 * by a further 180 degrees. The expected vectors are computed separately from the same contours
 * and compared without a tolerance. The loading test writes extracted records out as font text and
 * reads them back, both from memory and from a file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "FourierTestRow.h"
#include "geometry/Point.h"
#include "platform/File.h"
#include "recognition/OcrFourierDescriptor.h"
#include "recognition/OcrFourierFeature.h"

using namespace Velmora;
using namespace Velmora::Ocr;
using namespace Velmora::Ocr::FourierTest;

namespace {

// A feature with its own work areas, as the font gives them.
struct Work {
    OcrFourierDescriptor descriptor;
    ContourPolygon samples;
    OcrFourierCharSet turned;
    OcrFourierFeature feature;
    StoreFinder finder;

    // The feature is given the addresses of this object's own members, so a Work is built in place
    // on the heap and handed on by reference, not copied.
    Work()
    {
        feature.Attach(&descriptor, &samples, &turned);
        feature.store = &finder.outlines;
    }
};

// The vector of a store contour turned by `degrees`, computed on its own.
std::vector<float> VectorOf(const OcrContour& contour, int32_t degrees)
{
    auto c = std::make_unique<OcrContour>(contour);
    c->rotation += degrees;
    auto p = std::make_unique<ContourPolygon>();
    auto d = std::make_unique<OcrFourierDescriptor>();
    // The ASSERT macros return without a value and cannot stand in a function that returns a
    // vector, so a failure here is recorded and the computation goes on.
    EXPECT_EQ(SampleContour(*c, *p), 0);
    EXPECT_EQ(d->Compute(*p), 0);
    return std::vector<float>(d->vector, d->vector + 60);
}

std::vector<float> VectorOf(const OcrFourierChar& r)
{
    // Comparing two vectors also compares their lengths, so a record that does not hold exactly 60
    // coefficients fails against the vector computed above.
    return std::vector<float>(r.coefficients, r.coefficients + r.coefficientCount);
}

}  // namespace

// Each character as found and turned by 180 degrees more, both turned back by the row angle in
// whole degrees (truncated toward zero), which levels a tilted row.
TEST(FourierFeature, ExtractsTheRowAsFoundAndTurned)
{
    struct Case {
        int32_t rowAngle;  // 1/32 degree
        int32_t degrees;
    };
    // The angle is divided by 32 and negated: 320 gives -10, and -40 (1.25 degrees) gives 1. Both
    // 31 and -31 give 0, where rounding down would make a turn of one degree out of -31.
    for (const Case c : {Case{0, 0}, Case{320, -10}, Case{-40, 1}, Case{31, 0}, Case{-31, 0}, Case{-5760, 180}}) {
        SCOPED_TRACE(c.rowAngle);
        auto w = std::make_unique<Work>();
        w->finder.Fill({{&kBar, nullptr}, {&kEll, nullptr}, {&kTee, nullptr}});
        w->feature.rowAngle = c.rowAngle;
        ASSERT_EQ(w->feature.ExtractRow(), 0);
        ASSERT_EQ(w->feature.GetCharCount(), 3);
        ASSERT_EQ(w->feature.ownSet.GetCount(), 3);
        ASSERT_EQ(w->turned.GetCount(), 3);
        for (int32_t i = 0; i < 3; ++i) {
            const OcrContour& outer = w->finder.outlines.outlines[i].outer;
            EXPECT_EQ(VectorOf(w->feature.ownSet.records[i]), VectorOf(outer, c.degrees)) << i;
            EXPECT_EQ(VectorOf(w->turned.records[i]), VectorOf(outer, c.degrees + 180)) << i;
            EXPECT_EQ(w->feature.ownSet.records[i].holeCount, 0);
        }
        // An L looks different upside down, so this fails if both sets were filled from the same
        // turn.
        EXPECT_NE(VectorOf(w->feature.ownSet.records[1]), VectorOf(w->turned.records[1]));
    }
}

// A hole: hole count 1 and its offset from the outline's centroid, turned like the contours (back
// by the row angle) and divided by the outline's size.
TEST(FourierFeature, HolesAndTheirOffsets)
{
    auto w = std::make_unique<Work>();
    w->finder.Fill({{&kBox, &kHole}, {&kBar, nullptr}});
    w->feature.rowAngle = 320;
    ASSERT_EQ(w->feature.ExtractRow(), 0);
    const OcrFourierChar& r = w->feature.ownSet.records[0];
    ASSERT_EQ(r.holeCount, 1);
    EXPECT_EQ(w->feature.ownSet.records[1].holeCount, 0);

    const OcrCharOutline& o = w->finder.outlines.outlines[0];
    auto outer = std::make_unique<OcrContour>(o.outer);
    // The 10 is 320 / 32; turning a copy leaves the contour in the store as ExtractRow read it.
    outer->rotation -= 10;
    auto p = std::make_unique<ContourPolygon>();
    auto d = std::make_unique<OcrFourierDescriptor>();
    ASSERT_EQ(SampleContour(*outer, *p), 0);
    ASSERT_EQ(d->Compute(*p), 0);
    Point c0, ck;
    outer->Centroid(c0);
    o.holes[0].Centroid(ck);
    // Coordinates become pixels before the subtraction; the difference is then turned, divided by
    // the size of the levelled outline and narrowed to float last. The checks below are exact, so
    // the order of this arithmetic matters.
    const PointF offset = RotatePointF(PointF{ck.x / 32.0f - c0.x / 32.0f, ck.y / 32.0f - c0.y / 32.0f}, -10.0);
    EXPECT_EQ(r.holeOffsets[0][0], static_cast<float>(offset.x / d->size));
    EXPECT_EQ(r.holeOffsets[0][1], static_cast<float>(offset.y / d->size));
    // Two zeros would also agree in the checks above, so the offset must not be zero.
    EXPECT_NE(r.holeOffsets[0][0], 0.0f);
}

TEST(FourierFeature, RowsThatCannotBeExtracted)
{
    struct Case {
        const char* what;
        void (*spoil)(Work&);
    };
    // The spoiled hole belongs to the second character and the spoiled outline to the third, so
    // sound characters come before them, and the row must still end up with none.
    const Case cases[] = {
        {"no character store", [](Work& w) { w.feature.store = nullptr; }},
        {"a hole of 700 steps", [](Work& w) { w.finder.outlines.outlines[1].holes[0].codeCount = 700; }},
        {"an outline of 700 steps", [](Work& w) { w.finder.outlines.outlines[2].outer.codeCount = 700; }},
        {"more than 50 characters", [](Work& w) { w.finder.outlines.orderCount = 51; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = std::make_unique<Work>();
        w->finder.Fill({{&kBar, nullptr}, {&kBox, &kHole}, {&kTee, nullptr}});
        c.spoil(*w);
        EXPECT_EQ(w->feature.ExtractRow(), 1);
        EXPECT_EQ(w->feature.GetCharCount(), 0);
        EXPECT_EQ(w->feature.ownSet.GetCount(), 0);
    }
    // An empty row extracts as no character.
    auto w = std::make_unique<Work>();
    w->finder.Fill({});
    EXPECT_EQ(w->feature.ExtractRow(), 0);
    EXPECT_EQ(w->feature.GetCharCount(), 0);
}

// Loading: the header and the characters; a matrix text font is refused even when an XML font
// follows its first line.
TEST(FourierFeature, LoadsFontFilesAndRefusesMatrixTextFonts)
{
    auto w = std::make_unique<Work>();
    w->finder.Fill({{&kBar, nullptr}, {&kBox, &kHole}});
    ASSERT_EQ(w->feature.ExtractRow(), 0);
    const std::string good = FontText({{"1", &w->feature.ownSet.records[0]}, {"0", &w->feature.ownSet.records[1]}});
    // The XML after the first line is a complete Fourier font, so only that line can cause the
    // refusal.
    const std::string matrix = FontText({{"1", &w->feature.ownSet.records[0]}}, "T", "type:font_knn_matrix");
    std::string noTitle = good;
    // The second search has to see the string after the first replacement, which made it one
    // character shorter; C++17 evaluates the chained calls in that order.
    noTitle.replace(noTitle.find("<Title>"), 7, "<Name>").replace(noTitle.find("</Title>"), 8, "</Name>");

    struct Case {
        const char* what;
        std::string text;
        int32_t status;
    };
    const Case cases[] = {
        {"a Fourier font", good, 0},
        {"a matrix text font", matrix, 1},
        {"no title", noTitle, 1},
        {"nothing", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto ref = std::make_unique<Work>();
        EXPECT_EQ(ref->feature.LoadFromMemory(c.text.data(), static_cast<int32_t>(c.text.size())), c.status);
        {
            // The inner scope ends the File object before Load opens the same path.
            Platform::File f("ffe_font.xml", Platform::File::Mode::Write);
            ASSERT_TRUE(f.Write(c.text.data(), static_cast<int64_t>(c.text.size())));
        }
        auto fromFile = std::make_unique<Work>();
        EXPECT_EQ(fromFile->feature.Load("ffe_font.xml"), c.status);
        if (c.status != 0)
            continue;
        EXPECT_STREQ(fromFile->feature.GetTitle(), "Test font");
        EXPECT_STREQ(fromFile->feature.date, "2026-12-26");
        EXPECT_STREQ(fromFile->feature.GetNotes(), "drawn in code");
        ASSERT_EQ(fromFile->feature.ownSet.GetCount(), 2);
        // FontText prints nine significant digits, enough to restore a float exactly, so equality
        // can be asked for after the trip through text.
        EXPECT_EQ(VectorOf(fromFile->feature.ownSet.records[1]), VectorOf(w->feature.ownSet.records[1]));
        EXPECT_EQ(fromFile->feature.ownSet.records[1].holeCount, 1);
        EXPECT_EQ(fromFile->feature.ownSet.records[1].holeOffsets[0][1], w->feature.ownSet.records[1].holeOffsets[0][1]);
    }
    EXPECT_EQ(w->feature.Load("ffe_missing.xml"), 1);
}
