// A Fourier font learned in code: a level row of blocky digits is drawn, traced by the outline
// finder and described by a Fourier font's input feature, and the records become the font's
// characters, so drawn rows can be read through the real finder and font.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "finders/OcrFinderOutline.h"
#include "geometry/OcrScanLine.h"
#include "recognition/OcrFourierFont.h"
#include "unit/finders/OutlineFinderLabels.h"
#include "unit/geometry/TestImage.h"
#include "unit/recognition/FourierTestRow.h"

namespace vmrtest {

// The font text of the level traced row of `learned` (cells of 4 pixels); empty when the row is
// not found whole.
inline std::string LearnedFourierFontText(const std::string& learned)
{
    using namespace Velmora::Ocr;
    Label label(420, 120, false);
    label.Text(learned, 30, 40, 4, 0.0);
    TestImage image(label.width, label.height, label.Pixel());
    auto finder = std::make_unique<OcrFinderOutline>(nullptr);
    finder->Reset(QuadFromCorners({0, 0}, {label.width - 1, label.height - 1}));
    finder->UseFormatCharCount(0);
    OcrScanLine scan;
    if (scan.Sample({5, 54}, {414, 54}) != 0 || finder->Find(scan, 1, nullptr, nullptr) != 0 ||
        finder->GetCount() != static_cast<int32_t>(learned.size()))
        return {};
    auto reader = std::make_unique<OcrFourierFont>();
    reader->finder = finder.get();
    if (reader->PrepareInput() != 0 || reader->input.ownSet.count != static_cast<int32_t>(learned.size()))
        return {};
    std::vector<std::pair<std::string, const OcrFourierChar*>> chars;
    for (size_t i = 0; i < learned.size(); ++i)
        chars.emplace_back(std::string(1, learned[i]), &reader->input.ownSet.records[i]);
    return FourierTest::FontText(chars);
}

// The learned font loaded, format use off; null when the row or the load fails.
inline std::unique_ptr<Velmora::Ocr::OcrFourierFont> LearnedFourierFont(const std::string& learned)
{
    const std::string text = LearnedFourierFontText(learned);
    auto font = std::make_unique<Velmora::Ocr::OcrFourierFont>();
    if (text.empty() || font->LoadFontFromMemory(text.data(), static_cast<int32_t>(text.size())) != 0)
        return nullptr;
    font->SetUseFormat(0);
    return font;
}

}  // namespace vmrtest
