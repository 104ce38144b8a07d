// A named timer on the runtime clock that can report each run into the debug log.
#pragma once

#include <cstdint>

namespace Velmora::Ocr {

class OcrStopwatch {
public:
    static constexpr int32_t kTextSize = 20;

    // The label's first 20 characters (none for null); suffix CR LF; reset on start and report on.
    constexpr explicit OcrStopwatch(const char* label) {
        if (label != nullptr) {
            while (labelLength < kTextSize && label[labelLength] != '\0') {
                this->label[labelLength] = label[labelLength];
                ++labelLength;
            }
        }
        SetSuffix("\r\n");
    }

    void InitUnlabelled();
    void Start(bool enabled);
    void StopAndReport();
    void Report(double seconds) const;

    double start = 0.0;  // seconds on the runtime clock
    double last = 0.0;
    double total = 0.0;
    int32_t count = 0;
    char label[kTextSize] = {};  // labelLength characters, not terminated
    int32_t labelLength = 0;
    char suffix[kTextSize] = {};  // suffixLength characters, not terminated
    int32_t suffixLength = 0;
    bool resetOnStart = true;
    bool report = true;

private:
    constexpr void SetSuffix(const char* text) {
        suffixLength = 0;
        while (suffixLength < kTextSize && text[suffixLength] != '\0') {
            suffix[suffixLength] = text[suffixLength];
            ++suffixLength;
        }
    }
};

}  // namespace Velmora::Ocr
