// A grey image built in code and published as the current image for the lifetime of the object.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "geometry/FilteredImage.h"
#include "geometry/GeometryWork.h"

namespace vmrtest {

class TestImage {
public:
    // width x height pixels, each set by value(x, y); the stride may be wider than a row.
    TestImage(int32_t width, int32_t height, const std::function<uint8_t(int32_t, int32_t)>& value,
              int32_t padding = 3)
        : stride_(width + padding), pixels_(static_cast<size_t>(stride_) * (height > 0 ? height : 0), 0xEE)
    {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                pixels_[static_cast<size_t>(y) * stride_ + x] = value(x, y);
        Velmora::Ocr::FilteredImage::Init(image_, pixels_.data(), stride_, height, width);
        Velmora::Ocr::SetCurrentImage(&image_);
    }
    TestImage(int32_t width, int32_t height, uint8_t grey = 0)
        : TestImage(width, height, [grey](int32_t, int32_t) { return grey; })
    {
    }
    ~TestImage() { Velmora::Ocr::SetCurrentImage(nullptr); }
    TestImage(const TestImage&) = delete;
    TestImage& operator=(const TestImage&) = delete;

    Velmora::Ocr::FilteredImage& image() { return image_; }
    void Set(int32_t x, int32_t y, uint8_t v) { pixels_[static_cast<size_t>(y) * stride_ + x] = v; }

private:
    int32_t stride_;
    std::vector<uint8_t> pixels_;
    Velmora::Ocr::FilteredImage image_;
};

}  // namespace vmrtest
