/*
 * Runs Tesseract in-process, one engine per kind. Prepare must come before Read: it replaces the
 * engine and sets the kind's segmentation and whitelist, which every following Read uses. After a
 * failed Prepare there is no engine, and Read returns empty text with a time of 0.
 */
#include "bench/decode/TesseractReader.h"

#include <tesseract/baseapi.h>

#include <chrono>

namespace benchdecode {

namespace {

// The steady clock is unaffected by changes to the system time.
double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Scanner pictures of labels: small characters at a label scanner's resolution; stating it keeps
// Tesseract from guessing (and from warning on every picture).
constexpr int kResolution = 300;

}  // namespace

TesseractReader::TesseractReader() = default;

TesseractReader::~TesseractReader() {
    if (api_) api_->End();
}

std::string TesseractReader::Version() { return tesseract::TessBaseAPI::Version(); }

int TesseractReader::PageSegMode(Kind kind) {
    return kind == Kind::Rows || kind == Kind::Mrz ? tesseract::PSM_SINGLE_BLOCK : tesseract::PSM_SINGLE_LINE;
}

const char* TesseractReader::Whitelist(Kind kind) {
    switch (kind) {
        case Kind::Expiration: return "0123456789./-";
        case Kind::Voucher: return "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-";
        case Kind::Generic:
        case Kind::Rows:
        case Kind::MyNumber: return "0123456789";
        case Kind::Mrz: return "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ<";
    }
    return "";
}

TesseractInit TesseractReader::Prepare(Kind kind) {
    TesseractInit out;
    if (api_) api_->End();
    api_ = std::make_unique<tesseract::TessBaseAPI>();
    const auto start = std::chrono::steady_clock::now();
    // A null data path leaves Tesseract to find its language data itself; 0 means success.
    const int rc = api_->Init(nullptr, "eng");
    out.ms = Since(start);
    if (rc != 0) {
        api_.reset();
        return out;
    }
    // Variables are set after Init, as Tesseract requires, and outside the timed part.
    api_->SetVariable("debug_file", "/dev/null");
    api_->SetVariable("tessedit_char_whitelist", Whitelist(kind));
    api_->SetPageSegMode(tesseract::PageSegMode(PageSegMode(kind)));
    out.ok = true;
    return out;
}

TesseractRead TesseractReader::Read(const Label& label) {
    TesseractRead out;
    if (!api_) return out;
    const auto start = std::chrono::steady_clock::now();
    // One byte per pixel and rows without padding, so a row's stride equals the width.
    api_->SetImage(label.pixels.data(), label.width, label.height, 1, label.width);
    // Has to follow SetImage, since it applies to the current image.
    api_->SetSourceResolution(kResolution);
    // Recognition runs inside this call; the caller owns the returned array.
    char* text = api_->GetUTF8Text();
    out.ms = Since(start);
    if (text != nullptr) {
        out.text = text;
        delete[] text;
    }
    // Drops the image and results but keeps the loaded language for the next label.
    api_->Clear();
    return out;
}

}  // namespace benchdecode
