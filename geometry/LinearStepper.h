// (a n + (b - a) t) / n toward zero, the point t / n of the way from a to b, for t = t0, t0 + step,
// t0 + 2 step, ... without a division per point: the quotient is stepped as floor quotient and
// remainder and turned toward zero where it is negative, so every value is the division's own.
#pragma once

#include <cstdint>

namespace Velmora::Ocr {

class LinearStepper {
public:
    // n must be positive.
    LinearStepper(int32_t a, int32_t b, int64_t t0, int64_t step, int64_t n) : n_(n)
    {
        const int64_t d = int64_t{b} - a;
        FloorDivide(int64_t{a} * n + d * t0, n, q_, r_);
        FloorDivide(d * step, n, dq_, dr_);
    }
    int32_t Value() const { return static_cast<int32_t>(q_ < 0 && r_ != 0 ? q_ + 1 : q_); }
    void Next()
    {
        q_ += dq_;
        r_ += dr_;
        if (r_ >= n_) {
            r_ -= n_;
            ++q_;
        }
    }

private:
    static void FloorDivide(int64_t v, int64_t n, int64_t& q, int64_t& r)
    {
        q = v / n;
        r = v - q * n;
        if (r < 0) {
            r += n;
            --q;
        }
    }

    int64_t n_;
    int64_t q_ = 0, r_ = 0;
    int64_t dq_ = 0, dr_ = 0;
};

}  // namespace Velmora::Ocr
