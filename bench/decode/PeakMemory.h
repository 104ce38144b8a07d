// Peak resident memory of one stretch of work: the process's high-water mark is reset at the start
// (Linux clear_refs 5) and read at the end; where the reset is not allowed, the growth of
// getrusage's maxrss stands in, which only shows a stretch that sets a new peak.
#pragma once

#include <cstdint>

namespace benchdecode {

class PeakMemory {
public:
    // Starts a stretch.
    void Start();
    // KiB the peak rose above the resident size at Start.
    int64_t GrowthKiB() const { return PeakKiB() > base_ ? PeakKiB() - base_ : 0; }
    // The peak since Start and the resident size at Start, in KiB.
    int64_t PeakKiB() const;
    int64_t BaseKiB() const { return base_; }
    // True when the high-water mark could be reset, so that every stretch is measured alone.
    bool Exact() const { return exact_; }

private:
    bool exact_ = false;
    int64_t base_ = 0;
};

}  // namespace benchdecode
