// The matrix-pattern character set: up to 100 glyphs (the characters of one font file, or the
// glyphs sampled from the current row), the candidate tables that rank reference glyphs for every
// input position, the choice of characters against a format, and the XML font reader.
#pragma once

#include <cstdint>

#include "geometry/OcrThresholdGrid.h"
#include "geometry/Quad.h"
#include "recognition/OcrCandidateTable.h"
#include "recognition/OcrCharSet.h"
#include "recognition/OcrMatrixPattern.h"

namespace Velmora::Ocr {

class OcrMask;

// The threshold-grid settings of the glyph sampling modes, in the grid's own terms.
struct MatrixSamplingGrid {
    // Grid sampling (modes other than 3): method from the mode, one requested cell each way, the
    // region enlarged by the factors 64 and 32, and samples per cell 8, then 16 on a retry.
    static constexpr int32_t kEnlargeA = 64;
    static constexpr int32_t kEnlargeB = 32;
    static constexpr int32_t kFirstDensity = 8;
    static constexpr int32_t kRetryDensity = 16;
    // The local patch of mode 3: bins of 4 grey levels, 16 samples per cell, factors 48 and 32.
    static constexpr int32_t kPatchBinWidth = 4;
    static constexpr int32_t kPatchDensity = 16;
    static constexpr int32_t kPatchEnlargeA = 48;
    static constexpr int32_t kPatchEnlargeB = 32;

    static int32_t MethodForMode(int32_t mode) { return mode == 0 ? 0 : mode == 2 ? 2 : 1; }
    // Sets the grid up for the mode's first build (density 8).
    static void Configure(OcrThresholdGrid& grid, int32_t mode);
    static void SetDensity(OcrThresholdGrid& grid, int32_t density);
};

class OcrMatrixPatternSet : public OcrCharSet {
public:
    static constexpr int32_t kMaxGlyphs = 100;
    static constexpr int32_t kMaxKept = 3;
    static constexpr int32_t kXmlLimit = 80000;  // a text from memory is shorter than this

    explicit OcrMatrixPatternSet(OcrThresholdGrid& grid);
    ~OcrMatrixPatternSet() override = default;
    OcrMatrixPatternSet(const OcrMatrixPatternSet&) = delete;
    OcrMatrixPatternSet& operator=(const OcrMatrixPatternSet&) = delete;

    int32_t SetCount(int32_t n) override;
    void Clear() override;
    int32_t SelectRange(const OcrFormatElement* element, int32_t first, int32_t n) override;
    int32_t Select(const OcrFormatElement* element) override;
    int32_t LoadXml(const char* path) override;
    int32_t LoadXmlFromMemory(const char* text, int32_t length) override;
    void SetProfiling(uint8_t on) override;
    int32_t GetCount() const override;
    double GetScore(int32_t position) const override;
    double GetScoreScale() const override;
    CharCode& GetChosen(CharCode& out, int32_t position) const override;
    OcrMask* GetMask() const override;
    bool IsBackward() const override;

    int32_t ExtractGlyph(int32_t i, const Quad& quad, int32_t sampler);
    int32_t RecognizeAll(OcrMatrixPatternSet& input, const char* title);
    int32_t RankCandidates(OcrCandidateTable& table, OcrMatrixPatternSet& input, int32_t i);
    int32_t RecognizePosition(OcrMatrixPatternSet& input, int32_t i, const char* title);
    OcrMatrixPattern& GlyphAt(int32_t i);
    const OcrMatrixPattern& GlyphAt(int32_t i) const;
    bool HasLowerCase() const;

    OcrCandidateTable& CurrentTable() { return backward != 0 ? table180 : table0; }
    const OcrCandidateTable& CurrentTable() const { return backward != 0 ? table180 : table0; }

    int32_t count = 0;
    OcrMatrixPattern glyphs[kMaxGlyphs];
    OcrCandidateTable table0;
    OcrCandidateTable table180;
    OcrThresholdGrid& grid;
    int32_t samplingMode = 1;
    OcrMask* mask = nullptr;
    uint8_t backward = 0;
    uint8_t inverted = 0;
    uint8_t profiling = 0;

private:
    int32_t ReadXmlBuffer();
    static void Demote(OcrCandidateTable& table, int32_t position, int32_t t);
};

}  // namespace Velmora::Ocr
