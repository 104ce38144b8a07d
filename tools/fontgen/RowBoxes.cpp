#include "tools/fontgen/RowBoxes.h"

#include <memory>

#include "finders/GenericOutlineSearch.h"
#include "finders/OcrFinderDot.h"
#include "finders/OcrFinderOutline.h"
#include "geometry/FilteredImage.h"
#include "geometry/GeometryWork.h"
#include "geometry/OcrScanLine.h"
#include "tools/fontgen/GlyphMaker.h"

namespace fontgen {

using Velmora::Ocr::Point;
using Velmora::Ocr::Quad;

namespace {

// The size limit the generic lists give the outline finder (any tag but "PelandorOcrFont").
constexpr int32_t kRowSizeLimit = 200;

// Runs the finder of the kind along the scan line; the found quads, empty when it finds no row.
std::vector<Quad> RunFinder(const labelgen::Canvas& picture, Point from, Point to, RowFinderKind kind, bool inverted)
{
    std::vector<Quad> found;
    Velmora::Ocr::OcrScanLine scan;
    if (scan.Sample(from, to) != 0)
        return found;
    std::unique_ptr<Velmora::Ocr::OcrFinder> finder;
    if (kind == RowFinderKind::Dots) {
        auto dots = std::make_unique<Velmora::Ocr::OcrFinderDot>();
        dots->UseFormatCharCount(0);
        dots->EnablePositive(inverted ? 0 : 1);
        dots->EnableNegative(inverted ? 1 : 0);
        finder = std::move(dots);
    } else {
        auto outline = std::make_unique<Velmora::Ocr::OcrFinderOutline>(nullptr);
        Velmora::Ocr::GenericSearchSettings settings;
        settings.sizeLimit = kRowSizeLimit;
        settings.positive = inverted ? 0 : 1;
        settings.negative = inverted ? 1 : 0;
        Velmora::Ocr::SetGenericSearchProfile(*outline, settings, nullptr);
        finder = std::move(outline);
    }
    finder->Reset(Velmora::Ocr::QuadFromCorners({0, 0}, {picture.width - 1, picture.height - 1}));
    if (finder->Find(scan, 1, nullptr, nullptr) != 0)
        return found;
    for (int32_t i = 0; i < finder->GetCount(); ++i)
        found.push_back(finder->GetCharQuad(i));
    return found;
}

}  // namespace

/*
 * FindRowBoxes: publishes the picture, lets the finder of the kind find the row of the polarity
 * along the scan line and pairs every tight quad with the one found box whose centre lies inside
 * it. A tight quad with no such found box, or with two, stays and is counted in misses. The
 * previous current image is published again.
 */
void FindRowBoxes(const labelgen::Canvas& picture, Point from, Point to, RowFinderKind kind, bool inverted,
                  const std::vector<Quad>& tight, std::vector<Quad>& out, int32_t& misses)
{
    out.clear();
    misses = 0;
    Velmora::Ocr::FilteredImage image;
    std::vector<Quad> found;
    if (Velmora::Ocr::FilteredImage::Init(image, picture.pixels.data(), picture.width, picture.height,
                                          picture.width) == 0) {
        const Velmora::Ocr::FilteredImage* previous = &Velmora::Ocr::CurrentImage();
        Velmora::Ocr::SetCurrentImage(&image);
        found = RunFinder(picture, from, to, kind, inverted);
        Velmora::Ocr::SetCurrentImage(previous);
    }
    for (const Quad& t : tight) {
        int32_t hits = 0;
        Quad match{};
        for (const Quad& q : found)
            if (Velmora::Ocr::PointInQuad(t, Velmora::Ocr::QuadCentre(q))) {
                match = q;
                ++hits;
            }
        out.push_back(hits == 1 ? match : t);
        misses += hits == 1 ? 0 : 1;
    }
}

}  // namespace fontgen
