// The process-wide debug log: a fixed store of characters that only grows. Characters beyond its
// capacity are dropped; nothing in the library clears it or hands it out.
#pragma once

#include <cstdint>

namespace Velmora::Ocr {

class OcrDebugLog {
public:
    static constexpr int32_t kCapacity = 8000;

    constexpr OcrDebugLog() = default;

    void Append(char c);
    void Append(const char* text, int32_t count);
    int32_t Length() const { return position_; }
    const char* Text() const { return text_; }  // Length() characters, not terminated

private:
    char text_[kCapacity] = {};
    int32_t position_ = 0;
};

OcrDebugLog& DebugLog();

}  // namespace Velmora::Ocr
