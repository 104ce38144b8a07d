#include "tools/fontgen/CheckSamples.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "tools/fontgen/FontPlan.h"
#include "tools/fontgen/FontText.h"
#include "tools/fontgen/GlyphMaker.h"
#include "tools/labelgen/LabelRender.h"

namespace fontgen {

namespace {

using Velmora::Ocr::Quad;

// One way of rendering a sample row: a fresh size, and what happens to the picture.
struct Variant {
    const char* name;
    int32_t faceSize;   // cap height of typefaces
    int32_t dotPitch;   // dot pitch and radius of dot print
    int32_t dotRadius;
    int32_t blur;       // box blur radius (one pass)
    double noise;       // grey-level deviation
    bool inverted;      // light print on dark ground
    double tilt;        // degrees
};

const Variant kVariants[] = {
    {"plain", 30, 5, 2, 0, 0.0, false, 0.0},
    {"blur", 52, 7, 3, 1, 4.0, false, 0.0},
    {"inverse", 34, 5, 3, 0, 3.0, true, 0.0},
    {"tilt", 44, 7, 3, 0, 3.0, false, 3.0},
};

constexpr int32_t kRowChars = 20;  // characters per sample row
constexpr int32_t kMargin = 3;     // paper around each character box

// The corner p of the picture after labelgen::Rotate by degrees, in 1/32 pixel.
Velmora::Ocr::Point Turned(double x, double y, const labelgen::Canvas& c, double degrees)
{
    const double a = degrees * 3.14159265358979323846 / 180.0;
    const double cs = std::cos(a), sn = std::sin(a);
    const double cx = (c.width - 1) / 2.0, cy = (c.height - 1) / 2.0;
    const double dx = (x - cx) * cs - (y - cy) * sn;
    const double dy = (x - cx) * sn + (y - cy) * cs;
    return {static_cast<int32_t>(std::lround((cx + dx) * 32.0)), static_cast<int32_t>(std::lround((cy + dy) * 32.0))};
}

// Draws one sample row; false when a character has no ink.
bool DrawRow(TypefaceCache& faces, const DrawStyle& style, const std::vector<FontChar>& chars, const Variant& v,
             uint64_t seed, labelgen::Canvas& picture, std::vector<Quad>& quads, Velmora::Ocr::Point (&scan)[2])
{
    const int32_t size = style.kind == DrawKind::Dots ? v.dotPitch : v.faceSize;
    const int32_t extent = CharExtent(style, size);
    const int32_t pad = 24;
    const int32_t width = static_cast<int32_t>(chars.size()) * extent + 2 * pad;
    // A tilted row needs room above and below for its ends (a 20th of the width per degree).
    const int32_t lift = static_cast<int32_t>(std::ceil(std::fabs(v.tilt) * width / 60.0));
    labelgen::InkMask mask(width, extent + 2 * pad + 2 * lift);
    std::vector<labelgen::TextBox> boxes;
    int32_t x = pad;
    for (const FontChar& c : chars) {
        const labelgen::TextBox box = DrawChar(faces, mask, style, c.drawn, x, pad + lift, size, v.dotRadius);
        if (box.right <= box.left || box.bottom <= box.top)
            return false;
        boxes.push_back(box);
        x = box.right + size / 2 + 6;
    }
    // An emboldened style is checked with strokes grown in proportion to the sample's size.
    const int32_t grow = style.kind == DrawKind::Face && style.embolden > 0
                             ? std::max(1, static_cast<int32_t>(std::lround(1.0 * style.embolden * size / style.size)))
                             : 0;
    if (grow > 0) {
        Embolden(mask, grow);
        for (labelgen::TextBox& b : boxes)
            b = {b.left - grow, b.top - grow, b.right + grow, b.bottom + grow};
    }
    // Only as wide as the row needs.
    labelgen::InkMask used(std::min(mask.width, x + pad), mask.height);
    for (int32_t y = 0; y < used.height; ++y)
        for (int32_t px = 0; px < used.width; ++px)
            used.coverage[static_cast<size_t>(y) * static_cast<size_t>(used.width) + static_cast<size_t>(px)] =
                mask.coverage[static_cast<size_t>(y) * static_cast<size_t>(mask.width) + static_cast<size_t>(px)];
    picture = labelgen::Compose(used, kPaper, kInk);
    if (v.blur > 0)
        labelgen::Blur(picture, v.blur, 1);
    if (v.tilt != 0.0)
        picture = labelgen::Rotate(picture, v.tilt, kPaper);
    labelgen::Random random(seed);
    if (v.noise > 0.0)
        labelgen::AddNoise(picture, random, v.noise);
    if (v.inverted)
        labelgen::Invert(picture);
    // A scan line through the middle of the capitals, as a decoder's scan would cross the row.
    const double mid = pad + lift + size / 3 + size / 2;
    const double ends[2] = {pad / 2.0, picture.width - 1 - pad / 2.0};
    for (int32_t k = 0; k < 2; ++k) {
        const Velmora::Ocr::Point p = Turned(ends[k], mid, picture, v.tilt);
        scan[k] = {(p.x + 16) / 32, (p.y + 16) / 32};
    }
    quads.clear();
    for (const labelgen::TextBox& b : boxes) {
        const double l = b.left - kMargin, t = b.top - kMargin, r = b.right - 1 + kMargin, d = b.bottom - 1 + kMargin;
        if (v.tilt == 0.0) {
            quads.push_back(BoxQuad(b, kMargin));
        } else {
            quads.push_back(Velmora::Ocr::QuadFromPoints(Turned(l, t, picture, v.tilt), Turned(r, t, picture, v.tilt),
                                                         Turned(r, d, picture, v.tilt), Turned(l, d, picture, v.tilt)));
        }
    }
    return true;
}

// The styles of a font, one per typeface or dot grid (emboldened parts share their typeface).
std::vector<std::pair<const DrawStyle*, std::vector<FontChar>>> Sources(const FontFilePlan& f)
{
    std::vector<std::pair<const DrawStyle*, std::vector<FontChar>>> out;
    std::set<std::string> seen;
    for (const FontPart& p : f.parts) {
        const std::string key = p.style->kind == DrawKind::Dots ? "dots" + std::to_string(p.style->columns)
                                                                 : std::string(p.style->face);
        if (seen.insert(key).second)
            out.emplace_back(p.style, p.chars);
    }
    return out;
}

}  // namespace

/*
 * WriteCheckSamples: for every font of every list, every typeface or dot grid it was made from
 * and every variant, rows of at most 20 of its characters as BMP pictures, and the manifest
 * naming each picture with its list, polarity, text and character quads (the found row boxes
 * where the fonts were sampled from them, see UsesRowBoxes). Returns false when a
 * character has no ink or a file cannot be written.
 */
bool WriteCheckSamples(const std::string& folder, bool rowBoxes)
{
    TypefaceCache faces;
    std::string manifest, fourier;
    uint64_t seed = 1;
    int32_t picture = 0;
    for (const ListPlan& list : DataPlan()) {
        for (const FontFilePlan& font : list.fonts) {
            for (const auto& [style, chars] : Sources(font)) {
                for (const Variant& v : kVariants) {
                    for (size_t first = 0; first < chars.size(); first += kRowChars) {
                        const size_t n = std::min(chars.size() - first, static_cast<size_t>(kRowChars));
                        const std::vector<FontChar> row(chars.begin() + static_cast<std::ptrdiff_t>(first),
                                                        chars.begin() + static_cast<std::ptrdiff_t>(first + n));
                        labelgen::Canvas canvas;
                        std::vector<Quad> quads;
                        Velmora::Ocr::Point scan[2];
                        if (!DrawRow(faces, *style, row, v, seed++, canvas, quads, scan)) {
                            std::fprintf(stderr, "fontgen: no ink drawing a %s sample of %s\n", v.name, font.file.c_str());
                            return false;
                        }
                        // Sampled from the boxes the references were sampled from.
                        if (UsesRowBoxes(font, *style, rowBoxes)) {
                            std::vector<Quad> found;
                            int32_t misses = 0;
                            FindRowBoxes(canvas, scan[0], scan[1], RowFinderOf(*style), v.inverted, quads, found,
                                         misses);
                            quads = found;
                        }
                        char name[64];
                        std::snprintf(name, sizeof name, "sample%04d.bmp", static_cast<int>(picture++));
                        if (!labelgen::WriteBmp(canvas, folder + "/" + name)) {
                            std::fprintf(stderr, "fontgen: cannot write %s/%s\n", folder.c_str(), name);
                            return false;
                        }
                        std::string text;
                        for (const FontChar& c : row)
                            text += c.code;
                        std::string line = std::string(name) + " " + list.listFile + " " + font.file + " " +
                                           style->name + "_" + v.name + " " + (v.inverted ? "1" : "0") + " " + text;
                        if (font.fourier) {
                            for (const auto& p : scan)
                                line += " " + std::to_string(p.x) + " " + std::to_string(p.y);
                            fourier += line + "\n";
                            continue;
                        }
                        line += " " + std::to_string(n);
                        for (const Quad& q : quads)
                            for (const auto& p : q.corner)
                                line += " " + std::to_string(p.x) + " " + std::to_string(p.y);
                        manifest += line + "\n";
                    }
                }
            }
        }
    }
    if (!WriteFileBytes(folder + "/" + kFourierManifestName, fourier))
        return false;
    return WriteFileBytes(folder + "/" + kManifestName, manifest);
}

}  // namespace fontgen
