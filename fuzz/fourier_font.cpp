// Fuzzes the Fourier font readers: the whole font file (first-line check, header, characters)
// from memory and from a file, and the character reader alone so that inputs without a header
// reach the records. A loaded font must keep every record within its arrays, with finite
// coefficients and a terminated text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "recognition/OcrFourierFeature.h"

namespace {

using Velmora::Ocr::OcrFourierChar;
using Velmora::Ocr::OcrFourierCharSet;

void CheckSet(const OcrFourierCharSet& set)
{
    if (set.count < 0 || set.count > OcrFourierCharSet::kCapacity)
        __builtin_trap();
    for (int32_t i = 0; i < set.count; ++i) {
        const OcrFourierChar& r = set.records[i];
        if (r.length != 1 || r.coefficientCount < 0 || r.coefficientCount > OcrFourierChar::kMaxCoefficients)
            __builtin_trap();
        if (std::memchr(r.text, '\0', sizeof r.text) == nullptr)
            __builtin_trap();
        for (int32_t k = 0; k < r.coefficientCount; ++k)
            if (!std::isfinite(r.coefficients[k]))
                __builtin_trap();
    }
}

void CheckFeature(const Velmora::Ocr::OcrFourierFeature& f)
{
    for (const char* text : {f.GetTitle(), f.GetNotes(), f.GetFileName(), static_cast<const char*>(f.date)})
        if (std::memchr(text, '\0', Velmora::Ocr::OcrFeature::kTextCapacity) == nullptr)
            __builtin_trap();
    CheckSet(f.ownSet);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Velmora::Ocr::OcrFourierFeature feature;
    static OcrFourierCharSet set;
    if (size >= 100000)
        return 0;
    const char* text = reinterpret_cast<const char*>(data);
    const int32_t length = static_cast<int32_t>(size);
    if (feature.LoadFromMemory(text, length) == 0)
        CheckFeature(feature);
    if (set.LoadXmlFromMemory(text, length) == 0)
        CheckSet(set);

    static const std::string name = "fuzz_fourier_font_" + std::to_string(getpid()) + ".xml";
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (f == nullptr)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    if (feature.Load(name.c_str()) == 0)
        CheckFeature(feature);
    std::remove(name.c_str());
    return 0;
}
