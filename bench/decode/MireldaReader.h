// Mirelda in-process through its exported functions only: the shared library is loaded at run time
// and its exports looked up by name, as a host application does.
#pragma once

#include <cstdint>
#include <string>

#include "bench/decode/LabelSet.h"

namespace benchdecode {

struct MireldaInit {
    bool exported = false;        // the library has VmrOcr_Initialize
    bool commandAccepted = false;  // the kind's command string was taken
    int32_t result = -1;
    int32_t error = 0;
    double ms = 0;
};

struct MireldaRead {
    int32_t result = -1;  // the decode's return value: answer length or -1
    int32_t error = 0;    // VmrOcrErrorCode after the decode
    std::string answer;   // the answer without its header
    std::string decoder;  // the decoder the header names, empty without a header
    double ms = 0;
};

class MireldaReader {
public:
    explicit MireldaReader(const std::string& libraryPath);
    ~MireldaReader();
    MireldaReader(const MireldaReader&) = delete;
    MireldaReader& operator=(const MireldaReader&) = delete;

    bool Loaded() const { return handle_ != nullptr; }
    const std::string& LoadError() const { return loadError_; }
    std::string Version() const;

    // The kind's command string (decoder kind, answer header on, answer form), then a timed
    // VmrOcr_Initialize with the data folder, whose font lists follow the kind.
    MireldaInit Prepare(Kind kind, const std::string& dataFolder);
    // The label's own settings (the printed date order); false when the command was refused.
    bool Configure(const Label& label);
    // One timed VmrOcrDecodeBw of the label's grey pixels.
    MireldaRead Decode(const Label& label);

    // The command string that selects a kind's decoder and answer form.
    static std::string KindCommand(Kind kind);

private:
    using InitFn = int32_t (*)(const char*);
    using CodeFn = int32_t (*)();
    using CommandFn = int32_t (*)(const char*);
    using DecodeBwFn = int32_t (*)(char*, int32_t, const uint8_t*, int32_t, int32_t, int32_t);
    using TextFn = int32_t (*)(char*, int32_t);

    void* handle_ = nullptr;
    std::string loadError_;
    InitFn init_ = nullptr;
    CodeFn errorCode_ = nullptr;
    CommandFn command_ = nullptr;
    DecodeBwFn decodeBw_ = nullptr;
    TextFn version_ = nullptr;
};

// Splits "[TK1.20.20:12.345ms:OCR_Voucher]text" into the decoder's name and the text; an answer
// without the header is all text.
void SplitAnswerHeader(const std::string& answer, std::string& decoder, std::string& text);

}  // namespace benchdecode
