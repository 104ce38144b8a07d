// A time limit on the runtime clock that bounds a search.
#pragma once

namespace Velmora::Ocr {

// A plain record: the owner fills both fields when the limited work begins.
struct OcrTimeLimit {
    double start;  // seconds on the runtime clock
    double limit;  // allowed duration in seconds; negative: no limit

    bool IsExpired() const;
    bool IsExpiredAt(double now) const;
};

}  // namespace Velmora::Ocr
