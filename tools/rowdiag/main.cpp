// rowdiag: reads labels with the row kinds (voucher, rows, My Number) in process and prints, for
// the last reading, the voucher finder's cells, each reference font's text and scores, the
// candidates of every position and the sampled glyphs, so a misread can be traced to its step.
//
//   rowdiag <data folder> "<commands>" <image.bmp>... [-g]
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/OcrProcess.h"
#include "platform/Export.h"

VMR_EXPORT int32_t VMR_CALL VmrOcr_ExecuteCommand(const char* command);
VMR_EXPORT int32_t VMR_CALL VmrOcr_Initialize(const char* folder);
VMR_EXPORT int32_t VMR_CALL VmrOcrDecode(char* answer, int32_t size, const char* path);
VMR_EXPORT int32_t VMR_CALL VmrOcrErrorCode(void);

using namespace Velmora::Ocr;

namespace {

// Packs two glyph rows into one line of text, so y steps by 2: # means both cells are set, ' only
// the upper, . only the lower, and a space neither. A glyph 5 rows high prints 3 lines, from rows
// 0-1, 2-3 and 4.
void PrintGlyph(const OcrMatrixPattern& g)
{
    for (int32_t y = 0; y < g.height; y += 2) {
        std::printf("      ");
        for (int32_t x = 0; x < g.width; ++x) {
            const int32_t a = g.CellAt(y * g.width + x);
            // With an odd height the last row has no partner; taking 0 for it keeps the index
            // inside the glyph.
            const int32_t b = y + 1 < g.height ? g.CellAt((y + 1) * g.width + x) : 0;
            std::fputs(a != 0 && b != 0 ? "#" : a != 0 ? "'" : b != 0 ? "." : " ", stdout);
        }
        std::printf("\n");
    }
}

// Takes its data from the shared process object rather than from arguments, so it must run after a
// decode and before the next one.
void Report(bool glyphs)
{
    OcrProcess& p = Process();
    OcrFinderVoucher& f = p.voucher.finder;
    OcrMatrixPatternFont& font = p.matrixFont;
    std::printf("  finder: count %d inverted %d mode %d varlen %d digits %d firstRead %d\n", f.count, f.inverted,
                f.settings.mode, f.settings.variableLength, f.settings.digitsOnly, f.firstReadIndex);
    for (int32_t i = 0; i < f.count; ++i) {
        const Quad& q = f.cells[i];
        // Corners are held in 1/32 units; dividing by 32.0 instead of 32 keeps the fraction, so a
        // stored 80 prints as 2.5.
        std::printf("    cell %2d: (%.1f,%.1f) (%.1f,%.1f) (%.1f,%.1f) (%.1f,%.1f)\n", i, q.corner[QuadIndex(q, 0)].x / 32.0,
                    q.corner[QuadIndex(q, 0)].y / 32.0, q.corner[QuadIndex(q, 1)].x / 32.0, q.corner[QuadIndex(q, 1)].y / 32.0, q.corner[QuadIndex(q, 2)].x / 32.0, q.corner[QuadIndex(q, 2)].y / 32.0,
                    q.corner[QuadIndex(q, 3)].x / 32.0, q.corner[QuadIndex(q, 3)].y / 32.0);
    }
    const OcrFontMatch& m = font.matcher;
    std::printf("  matcher: accepted %d chosen fw %d font %d text '%s'\n", m.accepted, m.chosen->forward,
                m.chosen->fontIndex, m.chosen->text);
    std::printf("  ranking (sorted keys by rank):");
    // Here k is a rank and order[k] gives the font at that rank, while in the loop below k is the
    // font index itself.
    for (int32_t k = 0; k < font.fontCount; ++k)
        std::printf(" font %d avg %d min %d;", m.order[k], m.averages[k], m.minimums[k]);
    std::printf("\n");
    for (int32_t k = 0; k < font.fontCount; ++k) {
        std::printf("  font %d %-40s text '%s'\n", k, font.GetFontTitle(k), m.texts[k]);
        const OcrMatrixPatternSet& s = font.references[k].set;
        const OcrCandidateTable& t = s.table0;
        for (int32_t i = 0; i < t.positions; ++i) {
            std::printf("    pos %2d:", i);
            for (int32_t c = 0; c < t.kept; ++c) {
                const int32_t idx = t.candidate[i][c];
                // An index at or beyond s.count has no glyph to name, so it prints as "?" with its
                // score still shown.
                std::printf("  %s %.3f", idx < s.count ? s.glyphs[idx].text : "?", t.score[i][c]);
            }
            std::printf("\n");
        }
    }
    if (glyphs) {
        const OcrMatrixPatternSet& in = font.input.set;
        for (int32_t i = 0; i < in.count; ++i) {
            std::printf("    input glyph %d (%dx%d, density %d):\n", i, in.glyphs[i].width, in.glyphs[i].height,
                        in.glyphs[i].density);
            PrintGlyph(in.glyphs[i]);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fputs("usage: rowdiag <data folder> \"<commands>\" <image.bmp>... [-g]\n", stderr);
        return 2;
    }
    bool glyphs = false;
    // Searched in a pass of its own, so that -g applies to every image wherever it stands among
    // them.
    for (int i = 3; i < argc; ++i)
        glyphs = glyphs || std::strcmp(argv[i], "-g") == 0;
    // Commands are executed before initialisation, and a nonzero result from either call ends the
    // run with exit code 1 before an image is read.
    if (VmrOcr_ExecuteCommand(argv[2]) != 0) {
        std::fprintf(stderr, "command refused\n");
        return 1;
    }
    if (VmrOcr_Initialize(argv[1]) != 0) {
        std::fprintf(stderr, "initialisation failed: %d\n", VmrOcrErrorCode());
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "-g") == 0)
            continue;
        // Cleared for each image, so text from an earlier label can't show up in this one's
        // answer.
        char answer[2048] = {};
        const int32_t n = VmrOcrDecode(answer, sizeof answer, argv[i]);
        std::printf("%s: %s\n", argv[i], n < 0 ? "<failed>" : answer);
        if (n < 0)
            std::printf("  code %d\n", VmrOcrErrorCode());
        // Also runs after a failed decode, when the intermediate state is most useful; a failure
        // doesn't stop the remaining images or change the exit code.
        Report(glyphs);
    }
    return 0;
}
