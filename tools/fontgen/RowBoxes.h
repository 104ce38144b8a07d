// The character boxes a reading finder gives for a drawn row: references are sampled from the box
// a reading samples from, not from the tight ink box, so that margins and proportions agree.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/Quad.h"
#include "tools/labelgen/LabelRender.h"

namespace fontgen {

// The finder that finds a row of a style: the outline finder for solid print, the dot finder
// for dot print.
enum class RowFinderKind { Outline, Dots };

// Runs the finder over the picture (print of the polarity) along the scan line from..to (pixels)
// and gives, for each tight quad (1/32 pixel, its margin included), the found box whose centre
// lies in it (alone); where the finder missed (none or two found there) the tight quad stays and
// counts in misses.
void FindRowBoxes(const labelgen::Canvas& picture, Velmora::Ocr::Point from, Velmora::Ocr::Point to,
                  RowFinderKind kind, bool inverted, const std::vector<Velmora::Ocr::Quad>& tight,
                  std::vector<Velmora::Ocr::Quad>& out, int32_t& misses);

}  // namespace fontgen
