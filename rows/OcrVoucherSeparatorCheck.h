// The separators of a voucher or serial-number row and the character groups between them, which
// the voucher format code compares with the gap patterns of its formats.
#pragma once

#include <cstdint>

#include "geometry/Quad.h"
#include "rows/OcrSeparatorSearch.h"

namespace Velmora::Ocr {

class OcrSeparatorRecognizer;

class OcrVoucherSeparatorCheck {
public:
    explicit OcrVoucherSeparatorCheck(OcrSeparatorRecognizer* recogniser);

    int32_t Run(const Quad* marks, const Quad* cells, int32_t n, bool dots);
    int32_t CheckGroups();
    int32_t SplitGroups();

    OcrSeparatorRecognizer* recogniser;  // the voucher finder's, not owned
    OcrSeparatorSearch search;
    int32_t minGroups = 2;
    int32_t maxGroups = 26;
    uint8_t hyphenEnds = 0;
    uint8_t periodEnds = 0;
    uint8_t underscoreEnds = 0;
};

}  // namespace Velmora::Ocr
