#include "tools/fontgen/FourierMaker.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "finders/GenericOutlineSearch.h"
#include "finders/OcrFinderOutline.h"
#include "geometry/FilteredImage.h"
#include "geometry/GeometryWork.h"
#include "recognition/OcrFontRequest.h"
#include "recognition/OcrFourierFont.h"
#include "tools/fontgen/FontText.h"

namespace fontgen {

using Velmora::Ocr::OcrFourierChar;
using Velmora::Ocr::Point;
using Velmora::Ocr::Quad;


/*
 * TraceFourierRow: publishes the picture, traces the row along the scan line with the outline
 * finder set up by the generic kind's search profile (variable length, the size limit of a list
 * not tagged "PelandorOcrFont", both polarities), and lets an empty Fourier font decode it with
 * the generic Fourier decoder's request (flags 0, 0, 1; 0; 1; the row angle). The font finds no
 * reference and fails, but describes every character first; the records are copied out in the
 * order of the characters' positions along the row. Returns false unless n characters were
 * found and described.
 */
bool TraceFourierRow(const labelgen::Canvas& picture, Point from, Point to, int32_t n, std::vector<OcrFourierChar>& out)
{
    out.clear();
    Velmora::Ocr::FilteredImage image;
    if (Velmora::Ocr::FilteredImage::Init(image, picture.pixels.data(), picture.width, picture.height,
                                          picture.width) != 0)
        return false;
    const Velmora::Ocr::FilteredImage* previous = &Velmora::Ocr::CurrentImage();
    Velmora::Ocr::SetCurrentImage(&image);
    auto finder = std::make_unique<Velmora::Ocr::OcrFinderOutline>(nullptr);
    finder->Reset(Velmora::Ocr::QuadFromCorners({0, 0}, {picture.width - 1, picture.height - 1}));
    Velmora::Ocr::GenericSearchSettings settings;
    settings.sizeLimit = kFourierSizeLimit;
    Velmora::Ocr::SetGenericSearchProfile(*finder, settings, nullptr);
    Velmora::Ocr::OcrScanLine scan;
    bool ok = scan.Sample(from, to) == 0 && finder->Find(scan, 1, nullptr, nullptr) == 0 && finder->GetCount() == n;
    if (ok) {
        auto font = std::make_unique<Velmora::Ocr::OcrFourierFont>();
        const int32_t angle = Velmora::Ocr::GenericRowAngle(*finder);
        Velmora::Ocr::OcrFontRequest request;
        Velmora::Ocr::InitFontRequest(request, 0, 0, 1, &angle, finder.get(), nullptr, 0, nullptr);
        font->Decode(nullptr, &request);  // fails: no reference font; the row is described
        const Velmora::Ocr::OcrFourierCharSet& set = font->input.ownSet;
        ok = set.count == n;
        // Reading order along the row: the finder may list the row either way.
        std::vector<std::pair<int64_t, int32_t>> order;
        const Point d{to.x - from.x, to.y - from.y};
        for (int32_t i = 0; ok && i < n; ++i) {
            const Point c = Velmora::Ocr::QuadCentre(finder->GetCharQuad(i));
            order.emplace_back(int64_t{c.x} * d.x + int64_t{c.y} * d.y, i);
        }
        std::sort(order.begin(), order.end());
        for (const auto& [along, i] : order)
            out.push_back(set.records[i]);
    }
    Velmora::Ocr::SetCurrentImage(previous);
    return ok;
}

/*
 * MakeFourierReferences: draws the characters dark on light paper with a third of the size
 * between them and traces them along a line through the middle of the capitals.
 */
bool MakeFourierReferences(TypefaceCache& faces, const DrawStyle& style, const std::vector<FontChar>& chars,
                           std::vector<OcrFourierChar>& out)
{
    const int32_t extent = CharExtent(style, style.size);
    const int32_t pad = 24;
    labelgen::InkMask mask(static_cast<int32_t>(chars.size()) * extent + 2 * pad, extent + 2 * pad);
    int32_t x = pad;
    int32_t top = mask.height, bottom = 0;
    for (const FontChar& c : chars) {
        const labelgen::TextBox box = DrawChar(faces, mask, style, c.drawn, x, pad);
        if (box.right <= box.left)
            return false;
        top = std::min(top, box.top);
        bottom = std::max(bottom, box.bottom);
        x = box.right + style.size / 3 + 2;
    }
    Embolden(mask, style.embolden);
    const labelgen::Canvas picture = labelgen::Compose(mask, kPaper, kInk);
    // Through the middle of the capitals (below the ascenders of a row with none).
    const int32_t y = pad + style.size / 3 + style.size / 2;
    return TraceFourierRow(picture, {2, y}, {std::min(x + pad, picture.width - 3), y},
                           static_cast<int32_t>(chars.size()), out) &&
           (top < bottom);
}

/*
 * FourierFontXml: the font with its header and one Character element per record: the shape
 * vector, the hole count and each hole's offset, numbers with 9 significant digits (floats read
 * back exactly).
 */
std::string FourierFontXml(const std::string& title, const std::string& notes,
                           const std::vector<std::pair<char, OcrFourierChar>>& records)
{
    std::string s = "<?xml version=\"1.0\" encoding=\"shift_jis\" standalone=\"yes\"?>\n<FourierFont>\n";
    s += "<Title>" + title + "</Title>\n<Date>" + std::string(kFontDate) + "</Date>\n<Notes>" + notes + "</Notes>\n";
    for (const auto& [code, r] : records) {
        s += std::string("<Character><Char>") + code + "</Char><Fourier><Connected><Feature>";
        for (int32_t i = 0; i < r.coefficientCount; ++i) {
            char number[40];
            std::snprintf(number, sizeof number, "%s%.9g", i ? "," : "", static_cast<double>(r.coefficients[i]));
            s += number;
        }
        s += "</Feature><HoleCount>" + std::to_string(r.holeCount) + "</HoleCount>";
        for (int32_t k = 0; k < r.holeCount && k < OcrFourierChar::kMaxHoles; ++k) {
            char pair[80];
            std::snprintf(pair, sizeof pair, "<Hole><Offset>%.9g,%.9g</Offset></Hole>",
                          static_cast<double>(r.holeOffsets[k][0]), static_cast<double>(r.holeOffsets[k][1]));
            s += pair;
        }
        s += "</Connected></Fourier></Character>\n";
    }
    return s + "</FourierFont>\n";
}

}  // namespace fontgen
