// A finder serving a given row of quads, for tests of the code that reads a finder's row: the
// polarity, the reading directions and an optional outline store are set by the test; Find and
// DecodeRegion count their calls and answer a set status.
#pragma once

#include <cstdint>

#include "chars/OcrFinder.h"

namespace vmrtest {

class TestFinder : public Velmora::Ocr::OcrFinder {
public:
    TestFinder() = default;

    // Serves quads[0..n-1] (at most 50) as the found row.
    void SetQuads(const Velmora::Ocr::Quad* quads, int32_t n)
    {
        count = n < 0 ? 0 : (n > kMaxChars ? kMaxChars : n);
        for (int32_t i = 0; i < count; ++i)
            row[i] = quads[i];
    }

    // Appends one quad; false when 50 are held.
    bool Add(const Velmora::Ocr::Quad& q)
    {
        if (count >= kMaxChars)
            return false;
        row[count++] = q;
        return true;
    }

    int32_t Find(const Velmora::Ocr::OcrScanLine&, uint8_t, Velmora::Ocr::OcrFormatSet*,
                 const Velmora::Ocr::OcrTimeLimit*) override
    {
        ++findCalls;
        ExpireNow();
        return searchStatus;
    }
    int32_t DecodeRegion(const Velmora::Ocr::Quad&, Velmora::Ocr::OcrFormatSet*,
                         const Velmora::Ocr::OcrTimeLimit*) override
    {
        ++regionCalls;
        ExpireNow();
        return searchStatus;
    }
    int32_t GetCount() const override { return count; }
    Velmora::Ocr::Quad GetCharQuad(int32_t i) const override
    {
        return i >= 0 && i < count ? row[i] : Velmora::Ocr::Quad{};
    }
    const Velmora::Ocr::OcrOutlineStore* GetCharStore() const override { return store; }
    bool IsInverted() const override { return inverted; }
    bool CanReadForward() const override { return forward; }
    bool CanReadBackward() const override { return backward; }

    Velmora::Ocr::Quad row[kMaxChars] = {};
    int32_t count = 0;
    bool inverted = false;
    bool forward = true;
    bool backward = true;
    const Velmora::Ocr::OcrOutlineStore* store = nullptr;
    int32_t searchStatus = 0;        // what Find and DecodeRegion answer
    int32_t findCalls = 0;
    int32_t regionCalls = 0;
    Velmora::Ocr::OcrTimeLimit* expireDuringSearch = nullptr;  // run out during the search

private:
    void ExpireNow()
    {
        if (expireDuringSearch != nullptr) {
            expireDuringSearch->start = -1.0e9;
            expireDuringSearch->limit = 0.0;
        }
    }
};

}  // namespace vmrtest
