// fontgen: makes the default data folder. It draws the reference characters of every font with
// FreeType (and dot-matrix tables), samples them with the engine's own matrix-pattern font as the
// reading of each list does, writes the fonts in the text form and copies the list files, font
// lists and the generic format file from the source folder beside them.
//
//   fontgen --source data --out build/data [--samples build/fontcheck] [--checksums list.txt]
//           [--write-source] [--row-boxes]
//
// --write-source writes the list files and font lists of the plan into the source folder;
// --checksums writes the checksum list of the generated fonts. --row-boxes samples the solid-print
// references (and the check renderings) from the boxes the outline finder gives for a drawn row
// instead of the tight ink boxes, and prints per font how far those boxes lie from the tight ones
// and how many characters the finder missed; the default folder is made without it (see README).
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tools/fontgen/CheckSamples.h"
#include "tools/fontgen/FontPlan.h"
#include "tools/fontgen/FontText.h"
#include "tools/fontgen/FourierMaker.h"
#include "tools/fontgen/GlyphMaker.h"

namespace {

constexpr int32_t kMaxGlyphsPerFont = 100;
constexpr size_t kMaxFontsPerList = 5;
constexpr int32_t kMaxFourierRecords = 50;

// The label generator's held-out print (Liberation Mono, FreeMono, sharp OCR-B): a reference drawn
// from one of them would read its own print, and the accuracy figures would say nothing.
const char* const kHeldOutFaces[] = {"/usr/share/fonts/truetype/liberation/", "/usr/share/fonts/truetype/freefont/",
                                     "/usr/share/fonts/opentype/ocr-b/OCRBS.otf"};

bool IsHeldOut(const std::string& face)
{
    for (const char* held : kHeldOutFaces)
        if (face.compare(0, std::strlen(held), held) == 0)
            return true;
    return false;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "fontgen: %s\n", message.c_str());
    return 1;
}

// Copies a source file into the output folder; it must read as the plan would write it.
bool CopySource(const std::string& source, const std::string& out, const std::string& name, const std::string* expected)
{
    std::string bytes;
    if (!fontgen::ReadFileBytes(source + "/" + name, bytes)) {
        std::fprintf(stderr, "fontgen: cannot read %s/%s\n", source.c_str(), name.c_str());
        return false;
    }
    if (expected != nullptr && bytes != *expected) {
        std::fprintf(stderr, "fontgen: %s/%s differs from the plan (fontgen --write-source rewrites it)\n",
                     source.c_str(), name.c_str());
        return false;
    }
    return fontgen::WriteFileBytes(out + "/" + name, bytes);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string source, out, samples, checksums;
    bool writeSource = false;
    bool rowBoxes = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--write-source")
            writeSource = true;
        else if (a == "--row-boxes")
            rowBoxes = true;
        else if (i + 1 < argc && a == "--source")
            source = argv[++i];
        else if (i + 1 < argc && a == "--out")
            out = argv[++i];
        else if (i + 1 < argc && a == "--samples")
            samples = argv[++i];
        else if (i + 1 < argc && a == "--checksums")
            checksums = argv[++i];
        else
            return Fail("unknown argument " + a);
    }
    if (source.empty())
        return Fail("--source is needed");
    const std::vector<fontgen::ListPlan>& plan = fontgen::DataPlan();

    if (writeSource) {
        for (const fontgen::ListPlan& l : plan)
            if (!fontgen::WriteFileBytes(source + "/" + l.listFile, fontgen::OcrListXml(l)) ||
                !fontgen::WriteFileBytes(source + "/" + l.fontList, fontgen::FontListXml(l)))
                return Fail("cannot write the list files into " + source);
        if (out.empty())
            return 0;
    }
    if (out.empty())
        return Fail("--out is needed");
    for (const std::string& face : fontgen::PlanTypefaces()) {
        if (IsHeldOut(face))
            return Fail(face + " is label print held out from the references");
        fontgen::TypefaceCache probe;
        if (probe.Get(face) == nullptr)
            return Fail("cannot load " + face + " (scripts/install-deps.sh installs the font packages)");
    }

    fontgen::TypefaceCache faces;
    std::string sums;
    for (const fontgen::ListPlan& l : plan) {
        if (l.fonts.empty() || l.fonts.size() > kMaxFontsPerList)
            return Fail(l.listFile + ": a list names 1 to 5 fonts");
        for (const fontgen::FontFilePlan& f : l.fonts) {
            if (f.GlyphCount() > kMaxGlyphsPerFont)
                return Fail(f.file + ": more than 100 glyphs");
            std::string text;
            if (f.fourier) {
                if (f.GlyphCount() > kMaxFourierRecords)
                    return Fail(f.file + ": more than 50 Fourier records");
                std::vector<std::pair<char, Velmora::Ocr::OcrFourierChar>> records;
                for (const fontgen::FontPart& p : f.parts) {
                    std::vector<Velmora::Ocr::OcrFourierChar> traced;
                    if (!fontgen::MakeFourierReferences(faces, *p.style, p.chars, traced))
                        return Fail(f.file + ": the outline finder does not find the row in " + p.style->name);
                    for (size_t k = 0; k < traced.size(); ++k)
                        records.emplace_back(p.chars[k].code, traced[k]);
                }
                text = fontgen::FourierFontXml(f.title, f.notes, records);
            } else {
                std::vector<std::pair<char, fontgen::GlyphCells>> glyphs;
                fontgen::BoxTally tally;
                for (const fontgen::FontPart& p : f.parts) {
                    if (fontgen::UsesRowBoxes(f, *p.style, rowBoxes)) {
                        std::vector<fontgen::GlyphCells> cells;
                        if (!fontgen::MakeRowReferences(faces, *p.style, p.chars, f.fitParameter, f.samplingMode,
                                                        cells, tally))
                            return Fail(f.file + ": cannot sample the rows of " + p.style->name);
                        for (size_t k = 0; k < cells.size(); ++k)
                            glyphs.emplace_back(p.chars[k].code, std::move(cells[k]));
                        continue;
                    }
                    for (const fontgen::FontChar& c : p.chars) {
                        fontgen::GlyphCells g;
                        if (!fontgen::MakeReference(faces, *p.style, c, f.fitParameter, f.samplingMode, g))
                            return Fail(f.file + ": cannot sample '" + c.drawn + "' in " + p.style->name);
                        glyphs.emplace_back(c.code, std::move(g));
                    }
                }
                if (tally.glyphs > 0) {
                    const double n = 32.0 * tally.glyphs;
                    std::fprintf(stderr,
                                 "fontgen: %s: %d of %d references from tight boxes; found edges minus tight "
                                 "(px): left %+.2f top %+.2f right %+.2f bottom %+.2f\n",
                                 f.file.c_str(), tally.misses, tally.glyphs, tally.edgeShift[0] / n,
                                 tally.edgeShift[1] / n, tally.edgeShift[2] / n, tally.edgeShift[3] / n);
                }
                text = fontgen::FontText(f, glyphs);
            }
            if (!fontgen::WriteFileBytes(out + "/" + f.file, text))
                return Fail("cannot write " + out + "/" + f.file);
            char line[160];
            std::snprintf(line, sizeof line, "%016" PRIx64 "  %s\n", fontgen::Fnv1a64(text), f.file.c_str());
            sums += line;
        }
        const std::string listText = fontgen::OcrListXml(l);
        const std::string fontListText = fontgen::FontListXml(l);
        if (!CopySource(source, out, l.listFile, &listText) || !CopySource(source, out, l.fontList, &fontListText))
            return 1;
    }
    if (!CopySource(source, out, fontgen::GenericFormatFile(), nullptr))
        return 1;
    if (!checksums.empty() && !fontgen::WriteFileBytes(checksums, sums))
        return Fail("cannot write " + checksums);
    if (!samples.empty() && !fontgen::WriteCheckSamples(samples, rowBoxes))
        return 1;
    return 0;
}
