// A finder that serves a row of character quads given by its caller: the generator hands the
// boxes of drawn characters to the font this way, and the data self-test its sample rows.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "chars/OcrFinder.h"
#include "geometry/Quad.h"

namespace fontgen {

class QuadRowFinder : public Velmora::Ocr::OcrFinder {
public:
    QuadRowFinder() = default;
    explicit QuadRowFinder(std::vector<Velmora::Ocr::Quad> q, bool inv = false) : quads(std::move(q)), inverted(inv) {}

    int32_t GetCount() const override { return static_cast<int32_t>(quads.size()); }
    Velmora::Ocr::Quad GetCharQuad(int32_t i) const override
    {
        return i >= 0 && i < GetCount() ? quads[static_cast<size_t>(i)] : Velmora::Ocr::Quad{};
    }
    bool IsInverted() const override { return inverted; }
    bool CanReadForward() const override { return true; }
    bool CanReadBackward() const override { return true; }

    std::vector<Velmora::Ocr::Quad> quads;
    bool inverted = false;
};

}  // namespace fontgen
