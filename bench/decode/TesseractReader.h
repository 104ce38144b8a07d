// Tesseract 5 in-process on the same grey pixels: one line or one block per kind, a character
// whitelist per kind, the LSTM engine on one thread.
#pragma once

#include <memory>
#include <string>

#include "bench/decode/LabelSet.h"

namespace tesseract {
class TessBaseAPI;
}

namespace benchdecode {

struct TesseractInit {
    bool ok = false;
    double ms = 0;
};

struct TesseractRead {
    std::string text;  // Tesseract's own text
    double ms = 0;     // SetImage, recognition and the text
};

class TesseractReader {
public:
    TesseractReader();
    ~TesseractReader();
    TesseractReader(const TesseractReader&) = delete;
    TesseractReader& operator=(const TesseractReader&) = delete;

    static std::string Version();

    // A fresh engine for the kind: timed Init with "eng", then its segmentation mode and whitelist.
    TesseractInit Prepare(Kind kind);
    TesseractRead Read(const Label& label);

    // Page segmentation: 7 (one line) for single-row kinds, 6 (one block) for rows and MRZ.
    static int PageSegMode(Kind kind);
    static const char* Whitelist(Kind kind);

private:
    std::unique_ptr<tesseract::TessBaseAPI> api_;
};

}  // namespace benchdecode
