// A synthetic 838 x 640 grey label: an uneven bright ground, rows of dark block characters and
// a little noise, built the same way on every run.
#pragma once

#include <cstdint>
#include <vector>

namespace vmrbench {

constexpr int32_t kLabelWidth = 838;
constexpr int32_t kLabelHeight = 640;

// Row-major pixels, stride = width.
const std::vector<uint8_t>& LabelPixels();

}  // namespace vmrbench
