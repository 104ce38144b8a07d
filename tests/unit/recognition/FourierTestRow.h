// Rows of traced characters drawn in code for the Fourier tests: closed polygons walked in unit
// steps into the contours of an outline store, served by the shared test finder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "chars/OcrFinder.h"
#include "chars/OcrOutlineStore.h"
#include "recognition/OcrFourierCharSet.h"
#include "tests/unit/chars/TestFinder.h"

namespace Velmora::Ocr::FourierTest {

using Polygon = std::vector<std::pair<int32_t, int32_t>>;

// Shapes in a 20 x 30 box, each walked down its left side first.
inline const Polygon kBar = {{0, 0}, {0, 30}, {12, 30}, {12, 0}};
inline const Polygon kEll = {{0, 0}, {0, 30}, {20, 30}, {20, 24}, {6, 24}, {6, 0}};
inline const Polygon kTee = {{0, 0}, {0, 6}, {7, 6}, {7, 30}, {13, 30}, {13, 6}, {20, 6}, {20, 0}};
inline const Polygon kWedge = {{10, 0}, {0, 30}, {20, 30}};
inline const Polygon kBox = {{0, 0}, {0, 30}, {20, 30}, {20, 0}};
inline const Polygon kHole = {{6, 6}, {6, 24}, {14, 24}, {14, 6}};

inline int32_t Sign(int32_t v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// The polygon moved by (x, y), walked in unit steps (diagonal first) back to its first corner.
inline void Walk(OcrContour& c, const Polygon& polygon, int32_t x, int32_t y)
{
    c.Reset();
    c.recordCodes = 1;
    Point p{polygon[0].first + x, polygon[0].second + y};
    c.AddPoint(p);
    for (size_t k = 1; k <= polygon.size(); ++k) {
        const auto& v = polygon[k % polygon.size()];
        const Point target{v.first + x, v.second + y};
        while (p.x != target.x || p.y != target.y) {
            p = Point{p.x + Sign(target.x - p.x), p.y + Sign(target.y - p.y)};
            c.AddPoint(p);
        }
    }
}

struct Glyph {
    const Polygon* outline;
    const Polygon* hole;  // or null
};

// The shared test finder serving an outline store of its own, its row the boxes of the store's
// reading order.
class StoreFinder : public vmrtest::TestFinder {
public:
    OcrOutlineStore outlines;

    StoreFinder() { store = &outlines; }

    // Whether the finder offers its store (only the outline finder has one).
    void OfferStore(bool on) { store = on ? &outlines : nullptr; }

    // The glyphs side by side, 30 pixels apart, in reading order.
    void Fill(const std::vector<Glyph>& glyphs)
    {
        outlines.count = 0;
        outlines.orderCount = 0;
        count = 0;
        int32_t x = 20;
        for (const Glyph& g : glyphs) {
            OcrCharOutline& o = outlines.outlines[outlines.count];
            o.Reset();
            Walk(o.outer, *g.outline, x, 20);
            if (g.hole != nullptr) {
                Walk(o.holes[0], *g.hole, x, 20);
                o.holeCount = 1;
            }
            Quad box;
            Add(QuadToFixed(outlines.CharQuad(outlines.count, box)));
            outlines.order[outlines.orderCount++] = outlines.count;
            ++outlines.count;
            x += 30;
        }
    }
};

// A Fourier font file holding the given records' vectors and hole counts under the given texts.
inline std::string FontText(const std::vector<std::pair<std::string, const OcrFourierChar*>>& chars,
                            const char* title = "Test font", const char* firstLine = "<?xml version=\"1.0\"?>")
{
    std::string s = std::string(firstLine) + "\r\n<FourierFont>\r\n<Title>" + title +
                    "</Title>\r\n<Date>2026-12-26</Date>\r\n<Notes>drawn in code</Notes>\r\n";
    for (const auto& [text, r] : chars) {
        s += "<Character><Char>" + text + "</Char><Fourier><Connected><Feature>";
        for (int32_t i = 0; i < r->coefficientCount; ++i) {
            char number[40];
            std::snprintf(number, sizeof number, "%s%.9g", i ? "," : "", static_cast<double>(r->coefficients[i]));
            s += number;
        }
        s += "</Feature><HoleCount>" + std::to_string(r->holeCount) + "</HoleCount>";
        for (int32_t k = 0; k < r->holeCount && k < 3; ++k) {
            char pair[80];
            std::snprintf(pair, sizeof pair, "<Hole><Offset>%.9g,%.9g</Offset></Hole>",
                          static_cast<double>(r->holeOffsets[k][0]), static_cast<double>(r->holeOffsets[k][1]));
            s += pair;
        }
        s += "</Connected></Fourier></Character>\r\n";
    }
    return s + "</FourierFont>\r\n";
}

}  // namespace Velmora::Ocr::FourierTest
