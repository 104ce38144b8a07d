// Fuzzes the matrix-pattern font readers: the text form "type:font_knn_matrix" and the XML form,
// from memory and from a file, and the font-list reader. A loaded font must keep every glyph
// within its cell arrays and every header text terminated.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "recognition/FontFileList.h"
#include "recognition/OcrMatrixPatternFeature.h"

namespace {

void CheckFeature(const Velmora::Ocr::OcrMatrixPatternFeature& f)
{
    using Velmora::Ocr::OcrMatrixPattern;
    for (const char* text : {f.GetTitle(), f.GetNotes(), f.GetFileName()})
        if (std::memchr(text, '\0', Velmora::Ocr::OcrFeature::kTextCapacity) == nullptr)
            __builtin_trap();
    if (f.set.count < 0 || f.set.count > Velmora::Ocr::OcrMatrixPatternSet::kMaxGlyphs)
        __builtin_trap();
    for (int32_t i = 0; i < f.set.count; ++i) {
        const OcrMatrixPattern& g = f.set.glyphs[i];
        if (g.CellCount() > OcrMatrixPattern::kMaxCells || g.density > 100)
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Velmora::Ocr::OcrMatrixPatternFeature feature;
    if (size >= 100000)
        return 0;
    const char* text = reinterpret_cast<const char*>(data);
    if (feature.LoadFromMemory(text, static_cast<int32_t>(size)) == 0)
        CheckFeature(feature);

    static const std::string name = "fuzz_matrix_font_" + std::to_string(getpid()) + ".txt";
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (f == nullptr)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    if (feature.Load(name.c_str()) == 0)
        CheckFeature(feature);
    char names[Velmora::Ocr::kMaxFontFiles][Velmora::Ocr::kFontFileNameSize];
    const int32_t n = Velmora::Ocr::ReadFontFileList("", name.c_str(), names);
    if (n < 0 || n > Velmora::Ocr::kMaxFontFiles)
        __builtin_trap();
    for (int32_t i = 0; i < n; ++i)
        if (std::memchr(names[i], '\0', Velmora::Ocr::kFontFileNameSize) == nullptr)
            __builtin_trap();
    std::remove(name.c_str());
    return 0;
}
