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

// The exports the reader calls. The exports take the platform's default convention on Linux.
struct MireldaExports {
    int32_t (*init)(const char*) = nullptr;  // VmrOcr_Initialize (may be missing)
    int32_t (*errorCode)() = nullptr;
    int32_t (*command)(const char*) = nullptr;
    int32_t (*decodeBw)(char*, int32_t, const uint8_t*, int32_t, int32_t, int32_t) = nullptr;
    int32_t (*version)(char*, int32_t) = nullptr;  // may be missing
};

class MireldaReader {
public:
    // Loads the shared library with dlopen and looks its exports up by name.
    explicit MireldaReader(const std::string& libraryPath);
    // Calls the given exports (a program linked with the library itself); nothing is loaded.
    explicit MireldaReader(const MireldaExports& exports);
    ~MireldaReader();
    MireldaReader(const MireldaReader&) = delete;
    MireldaReader& operator=(const MireldaReader&) = delete;

    bool Loaded() const { return loaded_; }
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
    void* handle_ = nullptr;
    bool loaded_ = false;
    std::string loadError_;
    MireldaExports x_;
};

// Splits "[TK1.20.20:12.345ms:OCR_Voucher]text" into the decoder's name and the text; an answer
// without the header is all text.
void SplitAnswerHeader(const std::string& answer, std::string& decoder, std::string& text);

}  // namespace benchdecode
